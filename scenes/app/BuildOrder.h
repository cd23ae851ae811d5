#pragma once

#include <memory>

namespace quorrix {

class QuorrixAPIRouter;

// The standalone app's start scene: the account forms, then the five pages behind the bottom bar.
inline constexpr const char* appStartSceneName = "standaloneAppStart";

// Sets the app's build order; its scenes talk to the service through `router`, which outlives them.
void RegisterAppScenes(std::shared_ptr<QuorrixAPIRouter> router);

}  // namespace quorrix
