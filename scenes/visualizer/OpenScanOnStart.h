#pragma once

#include <cstdint>

#include "api/QuorrixAPIRouter.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// Adds the setup scenes to the build order of a program whose screens open scans through `hub`. Until the
// app's page navigation goes back from the visualizer, its back button unloads the setup here. `hub` and
// `router` outlive the runtime's frames.
void AddVisualizerScenes(VisualizerController& hub, QuorrixAPIRouter& router);

// For a program asked to open one scan at start (its setup scenes added): waits for the login, then opens
// scan `id` in the lightweight setup on top of the program's scenes. A failure shows as an "Error" message.
void OpenScanOnStart(VisualizerController& hub, QuorrixAPIRouter& router, std::int32_t id);

}  // namespace quorrix
