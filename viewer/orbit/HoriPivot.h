#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {
class JumpAnimation;
}

namespace quorrix::Quorrix {

class VertPivot;

// The studio camera's yaw pivot: a primary-button drag (or one finger) held for a moment turns it about the
// world's vertical axis, and the turn eases out after release. Shift-drags and two-finger gestures are the
// pan pivot's; the rig stands still during the scrub, the camera tour and presses begun on the interface.
class HoriPivot : public engine::Behaviour {
public:
    static constexpr float kHoldBeforeOrbit = 0.1f;
    static constexpr float kHoldBeforeSwipe = 0.4f;

    // Scene data.
    engine::Ref<VertPivot> qrxVertPivot;
    float rotationSpeed = 2.0f;  // degrees per unit of the "Mouse X" axis
    float lerpSpeed = 2.0f;
    bool isEditor = false;

    // Read by the viewer to fade its interface while the user orbits.
    bool hasAlreadySwippedEnoughToOrbitFadeOutUI = false;
    bool isRotatingRightNow = false;

    float speed() const { return speed_; }
    // The sum of the turns made so far, in degrees (positive anticlockwise seen from above).
    float yaw() const { return yaw_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void TrackSwipe(int touches, float dt);
    void Turn(float dt);
    void ReportRest();

    engine::Ref<JumpAnimation> jumpAnimation_;
    bool isMobile_ = false;
    float speed_ = 0.0f;
    float xAxis_ = 0.0f;
    float holdTimer_ = 0.0f;
    int lastTouch_ = 0;
    float swipeDuration_ = 0.0f;
    float swipeDistance_ = 0.0f;
    float yaw_ = 0.0f;
    bool coasting_ = false;
};

}  // namespace quorrix::Quorrix
