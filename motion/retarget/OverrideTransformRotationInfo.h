#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Transform.h"

namespace quorrix {

// A node whose local rotation is forced after every retargeting pass.
struct OverrideTransformRotationInfo {
    engine::Ref<engine::Transform> targetTransform;
    glm::vec3 targetRotationInEuler{0.0f};  // degrees
};

}  // namespace quorrix
