#pragma once

#include "engine/scene/Scene.h"

#include <memory>

namespace quorrix {

class CommunicationWithNative;
class QuorrixAPIRouter;

// The object of the start scene that carries the host bridge; the host's messages are addressed to it.
inline constexpr const char* bridgeObjectName = "CommunicationWithNative";
// Where the hosted viewer waits for the host's first switch, after the start scene.
inline constexpr const char* hostedWaitingSceneName = "hostedViewerWaiting";

// Gives the bridge it creates.
CommunicationWithNative& BuildStartupScene(engine::Scene& scene);
void BuildHostedWaitingScene(engine::Scene& scene);
// The viewers reach the service through `router`, which may be empty.
void BuildStudioScene(engine::Scene& scene, std::shared_ptr<QuorrixAPIRouter> router);
void BuildARViewScene(engine::Scene& scene, std::shared_ptr<QuorrixAPIRouter> router);
// The camera on a sphere about the characters, with the orbit rig's zoom.
void BuildSphereOrbitScene(engine::Scene& scene);

}  // namespace quorrix
