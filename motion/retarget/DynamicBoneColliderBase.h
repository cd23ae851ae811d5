#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Behaviour.h"

namespace quorrix {

// A shape that spring-bone particles must stay out of.
class DynamicBoneColliderBase : public engine::Behaviour {
public:
    // Moves a particle of that radius (world space) out of the shape.
    virtual void Collide(glm::vec3& particlePosition, float particleRadius) = 0;

protected:
    DynamicBoneColliderBase() = default;
};

}  // namespace quorrix
