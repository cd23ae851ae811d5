#pragma once

#include <memory>

#include "scenes/app/SceneBuilders.h"

namespace quorrix {

// The standalone app's start scene: the account forms, then the five pages behind the bottom bar.
inline constexpr const char* appStartSceneName = "standaloneAppStart";

// Sets the app's build order; its scenes talk to the service through `router`, which outlives them, as does
// the feeds' hub. Without status sets of its own, the app keeps one for as long as its build order stands.
void RegisterAppScenes(std::shared_ptr<QuorrixAPIRouter> router, FeedAssets feeds = {});

}  // namespace quorrix
