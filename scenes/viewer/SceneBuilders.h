#pragma once

#include "engine/scene/Scene.h"

namespace quorrix {

class CommunicationWithNative;

// The object of the start scene that carries the host bridge; the host's messages are addressed to it.
inline constexpr const char* bridgeObjectName = "CommunicationWithNative";
// Where the hosted viewer waits for the host's first switch, after the start scene.
inline constexpr const char* hostedWaitingSceneName = "hostedViewerWaiting";

// Gives the bridge it creates.
CommunicationWithNative& BuildStartupScene(engine::Scene& scene);
void BuildHostedWaitingScene(engine::Scene& scene);
void BuildStudioScene(engine::Scene& scene);
void BuildARViewScene(engine::Scene& scene);

}  // namespace quorrix
