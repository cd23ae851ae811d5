#pragma once

#include <cstdint>

#include "api/QuorrixAPIRouter.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// For a program asked to open one scan at start: adds the setup scenes to the build order, waits for the
// login, then opens scan `id` in the lightweight setup on top of the program's scenes. A failure shows as
// an "Error" message. Until the app's page navigation goes back from the visualizer, its back button
// unloads the setup here. `hub` and `router` outlive the runtime's frames.
void OpenScanOnStart(VisualizerController& hub, QuorrixAPIRouter& router, std::int32_t id);

}  // namespace quorrix
