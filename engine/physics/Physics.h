#pragma once

#include <limits>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    // The nearest hit among the enabled colliders on active objects; the direction need not be unit length.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace engine
