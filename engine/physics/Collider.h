#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A shape that rays can hit while it is enabled on an active object.
class Collider : public Behaviour {
public:
    // The nearest hit of the ray (unit direction, world space) within maxDistance.
    virtual std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance) = 0;

protected:
    Collider() = default;
};

}  // namespace engine
