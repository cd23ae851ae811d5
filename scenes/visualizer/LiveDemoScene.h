#pragma once

#include "engine/scene/Scene.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The on-premises demo screen: the live camera beside the 3D view, its characters posed by the simulated pose
// engine from the camera's frames, a camera recording and its replay.
inline constexpr const char* liveDemoSceneName = "liveModeDemoOnPrem";

// A start scene of its own: it builds the interface layer too. `hub` outlives every load of it; `back` is the
// scene its back button opens.
void BuildLiveDemoScene(engine::Scene& scene, VisualizerController& hub, const char* back);

}  // namespace quorrix
