#include "viewer/orbit/VertPivot_Sphere.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "viewer/orbit/OrbitInput.h"
#include "viewer/studio/JumpAnimation.h"

namespace quorrix::Quorrix {

using engine::Input;

void VertPivot_Sphere::OnStart() {
    originalRotation_ = transform().localRotation();
    jumpAnimation_ = JumpAnimation::instance();
}

void VertPivot_Sphere::OnUpdate() {
    if (Input::GetMouseButton(1) || HaveAlternativeModifierInput() || PointerOnInterface() ||
        TransportHoldsCamera(jumpAnimation_.get()))
        return;
    if (Input::GetMouseButton(0)) ++holdTimer_;
    if (holdTimer_ > kHoldFramesBeforeOrbit) {
        vertSpeed_ = -Input::GetAxis("Mouse Y");
        horiSpeed_ = Input::GetAxis("Mouse X");
    } else {
        const float ease = std::clamp(static_cast<float>(engine::Time::deltaTime()) * lerpSpeed, 0.0f, 1.0f);
        vertSpeed_ = glm::mix(vertSpeed_, 0.0f, ease);
        horiSpeed_ = glm::mix(horiSpeed_, 0.0f, ease);
    }
    if (Input::GetMouseButtonUp(0)) holdTimer_ = 0;
    rotationY_ = ClampAngle(rotationY_ + vertSpeed_ * rotationSpeed * -0.8f, -maximumTilt, -minimumTilt);
    // The turn about the vertical is kept from frame to frame: the tilt is set afresh each frame, and a turn
    // applied on top of it alone would spring back as soon as the pointer stops.
    yaw_ += horiSpeed_ * rotationSpeed;
    transform().SetLocalRotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0.0f, 1.0f, 0.0f)) * originalRotation_ *
                                 glm::angleAxis(glm::radians(rotationY_), glm::vec3(-1.0f, 0.0f, 0.0f)));
}

}  // namespace quorrix::Quorrix
