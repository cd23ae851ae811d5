#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/SceneRegistry.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The scene of each setup, by the setup's value.
std::array<std::string, 5> VisualizerSceneNames();

// The build-order entries of the standalone viewer's setup scenes, each built
// around `hub`, which must outlive every load of them.
std::vector<engine::SceneRegistry::Entry> VisualizerScenes(VisualizerController& hub);
// Adds those entries to the running build order.
void AddVisualizerScenes(VisualizerController& hub);

}  // namespace quorrix
