#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/SceneRegistry.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The scene of each setup, by the setup's value; OnPrem and VR have no scene built yet.
std::array<std::string, 5> VisualizerSceneNames();

// The build-order entries of the standalone viewer's setup scenes (lightweight, studio, AR), each built
// around `hub`, which must outlive every load of them.
std::vector<engine::SceneRegistry::Entry> VisualizerScenes(VisualizerController& hub);

}  // namespace quorrix
