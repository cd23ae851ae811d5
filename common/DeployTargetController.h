#pragma once

#include "common/ApplicationMode.h"
#include "common/DeployTargetId.h"
#include "common/DeployTargetSettings.h"

#include <vector>

namespace quorrix {

// The build's flavour: which deploy target it is, in which mode the studio runs, and each target's flags.
struct DeployTargetController {
    DeployTargetId currentDeployTargetId = DeployTargetId::VisualizerMobileApp;
    ApplicationMode currentApplicationMode = ApplicationMode::Visualizer;
    std::vector<DeployTargetSettings> allDeployTargets;

    // The first entry for the current target, or null when the list has none: callers must test for it.
    const DeployTargetSettings* currentDeploySettings() const;
};

}  // namespace quorrix
