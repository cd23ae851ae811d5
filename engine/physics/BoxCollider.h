#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box in its object's space (placed, turned and scaled with the object).
class BoxCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance) override;
};

}  // namespace engine
