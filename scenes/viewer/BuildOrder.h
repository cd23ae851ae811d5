#pragma once

#include "engine/core/Object.h"

#include <memory>

namespace quorrix {

class CommunicationWithNative;
class QuorrixAPIRouter;

// What the start scene hands out once it is built.
struct StartScene {
    engine::Ref<CommunicationWithNative> bridge;
};

// Sets the viewer's build order: the start scene, the hosted waiting scene it moves on to, then the studio
// and AR viewers, which reach the service through `router` (none: no FBX download). The start scene's builder
// fills in the returned record.
std::shared_ptr<const StartScene> RegisterScenes(std::shared_ptr<QuorrixAPIRouter> router = nullptr);

}  // namespace quorrix
