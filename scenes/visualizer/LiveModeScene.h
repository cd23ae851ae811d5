#pragma once

#include "engine/scene/Scene.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The desktop's live-mode screen: the on-premises setup's 3D view, buttons that play a pose recording once or
// loop it as a stored stream, that play an AI output text, the speed test, the rig's lines and the way to the
// camera demo.
inline constexpr const char* liveModeSceneName = "liveModeDesktop";

// A start scene of its own: it builds the interface layer too. `hub` outlives every load of it.
void BuildLiveModeScene(engine::Scene& scene, VisualizerController& hub);
// Adds the setup scenes and the live-mode screen to the build order, then loads the screen.
void OpenLiveMode(VisualizerController& hub);

}  // namespace quorrix
