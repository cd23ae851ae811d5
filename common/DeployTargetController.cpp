/*
 * Finds the current target's settings by linear search and returns a pointer into
 * allDeployTargets, which is valid only until that vector reallocates or drops the entry.
 */
#include "common/DeployTargetController.h"

#include <algorithm>

namespace quorrix {

const DeployTargetSettings* DeployTargetController::currentDeploySettings() const {
    const auto it = std::find_if(allDeployTargets.begin(), allDeployTargets.end(),
                                 [this](const DeployTargetSettings& s) { return s.deployTargetId == currentDeployTargetId; });
    return it == allDeployTargets.end() ? nullptr : &*it;
}

}  // namespace quorrix
