#pragma once

#include <cstdint>

#include "api/QuorrixAPIRouter.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// Opens a scan from the service in the lightweight setup: fetches its record, caches its animation file,
// makes it the hub's scan and loads the setup on top of the current scenes. A failure at any step reaches
// onFailure and loads nothing.
void OpenScan(VisualizerController& hub, QuorrixAPIRouter& router, std::int32_t id,
              QuorrixAPIRouter::FailureCallback onFailure, QuorrixAPIRouter::ProgressCallback onProgress = {});

}  // namespace quorrix
