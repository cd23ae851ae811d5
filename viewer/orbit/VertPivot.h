#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {
class JumpAnimation;
}

namespace quorrix::Quorrix {

// The studio camera's pan pivot, below the yaw pivot: two fingers, the secondary button or a shift-drag move
// it in its own plane by the pointer's travel in fractions of the cameras' rectangle; beyond the rotation
// thresholds the vertical part of the drag also tilts it.
class VertPivot : public engine::Behaviour {
public:
    // Scene data.
    bool affectRotation = true;
    float cameraTopLimit = 0.0f;     // shown on the tuning panel only
    float cameraBottomLimit = 0.0f;  // shown on the tuning panel only
    float moveSpeed = 0.0f;          // shown on the tuning panel only
    float thresholdTop = 0.0f;       // world heights beyond which the pan also tilts
    float thresholdBottom = 0.0f;
    float rotationSpeed = 0.0f;
    float lerpSpeed = 0.0f;
    bool showGUI = true;
    float minimumTilt = -30.0f;
    float maximumTilt = 30.0f;
    float panSpeed = 4.0f;

    float rotationY() const { return rotationY_; }

    // The pan measures from the pointer's position now.
    void UpdateMouseOrigin();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Pan(bool updating);
    void Tilt();
    void ReportPan(bool updating);

    engine::Ref<JumpAnimation> jumpAnimation_;
    glm::quat originalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 mouseOrigin_{0.0f};
    glm::vec2 lastMousePosition_{0.0f};
    int holdTimer_ = 0;
    int lastTouch_ = 0;
    float xSpeed_ = 0.0f;
    float ySpeed_ = 0.0f;
    float rotationY_ = 0.0f;
    bool hadAlternativeModifierInput_ = false;
    bool hadOrbitInput_ = false;
    bool alreadyStartedSettingMouseOriginForThisCycle_ = false;
    glm::vec3 panned_{0.0f};
    bool wasPanning_ = false;
};

}  // namespace quorrix::Quorrix
