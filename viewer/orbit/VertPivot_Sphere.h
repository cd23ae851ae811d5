#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {
class JumpAnimation;
}

namespace quorrix::Quorrix {

// Orbit on a sphere: a primary-button drag held for a few frames tilts the pivot about its left axis within
// the tilt limits and turns it about the vertical axis, easing out after release. The secondary button and
// shift-drags are left alone.
class VertPivot_Sphere : public engine::Behaviour {
public:
    static constexpr int kHoldFramesBeforeOrbit = 3;

    // Scene data.
    float rotationSpeed = 2.0f;
    float lerpSpeed = 2.0f;
    float minimumTilt = -30.0f;
    float maximumTilt = 30.0f;

    float rotationY() const { return rotationY_; }
    float yaw() const { return yaw_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<JumpAnimation> jumpAnimation_;
    glm::quat originalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int holdTimer_ = 0;
    float vertSpeed_ = 0.0f;
    float horiSpeed_ = 0.0f;
    float rotationY_ = 0.0f;
    float yaw_ = 0.0f;
};

}  // namespace quorrix::Quorrix
