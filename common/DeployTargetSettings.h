/*
 * Pairs a deploy target with the switches for what it shows, each with a default, so a setup
 * states only what differs.
 */
#pragma once

#include "common/DeployTargetId.h"

#include <glm/vec3.hpp>

namespace quorrix {

// The feature flags of one deploy target.
struct DeployTargetSettings {
    // The lookup key; an entry that leaves it unset counts as the mobile app's.
    DeployTargetId deployTargetId = DeployTargetId::VisualizerMobileApp;
    bool showPerformanceIndicator = true;
    bool showQuorrixWatermarkButton = true;
    // The one flag that is off by default.
    bool showSwitchToARButton = false;
    bool socialButtonTriggersVideoRecording = true;
    bool showArmatureInputWithRootMotion = true;
    bool showArmatureReconstructedWithRootMotion = true;
    bool showInputWithRootMotion = true;
    bool showReconstructedWithRootMotion = true;
    bool showInputWithoutRootMotion = true;
    bool showReconstructedWithoutRootMotion = true;
    glm::vec3 offsetReconstructed{0.0f};
};

}  // namespace quorrix
