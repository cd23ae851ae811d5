#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Behaviour.h"

namespace quorrix {

// A shape that spring-bone particles must stay out of.
class DynamicBoneColliderBase : public engine::Behaviour {
public:
    // Reads where the shape is in the world, for the Collide calls that follow (one spring update's).
    virtual void Prepare() = 0;
    // Moves a particle of that radius (world space) out of the shape as Prepare last found it.
    virtual void Collide(glm::vec3& particlePosition, float particleRadius) = 0;

protected:
    DynamicBoneColliderBase() = default;
};

}  // namespace quorrix
