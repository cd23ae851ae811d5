#pragma once

#include "motion/retarget/DynamicBoneColliderBase.h"

namespace quorrix {

// A sphere, or a capsule when its height exceeds its diameter, in its object's space (placed, turned and
// scaled with the object, the scale taken from x).
class DynamicBoneCollider final : public DynamicBoneColliderBase {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    glm::vec3 m_Center{0.0f};
    float m_Radius = 0.5f;
    float m_Height = 0.0f;
    Direction m_Direction = Direction::Y;

    void Prepare() override;
    void Collide(glm::vec3& particlePosition, float particleRadius) override;

private:
    // The shape in the world: its axis from start to end, its radius and its up; not usable when not finite.
    glm::vec3 start_{0.0f};
    glm::vec3 end_{0.0f};
    glm::vec3 up_{0.0f, 1.0f, 0.0f};
    float radius_ = 0.0f;
    bool usable_ = false;
    bool warnedNotFinite = false;
};

}  // namespace quorrix
