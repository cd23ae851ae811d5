#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

namespace quorrix::VisualiationTool {

// One character of the tool and where it stood when the tool started, so each new clip starts there.
struct AnimatorInfo {
    engine::Ref<engine::Animator> animator;
    glm::vec3 initialRootPosition{0.0f};
    glm::quat initialRootRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace quorrix::VisualiationTool
