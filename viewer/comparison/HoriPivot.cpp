/*
 * Keeps a turning speed between frames: a held drag overwrites it with the horizontal pointer
 * axis, and without the button it is blended towards zero, so one rotation step at the end serves
 * both dragging and easing out.
 */
#include "viewer/comparison/HoriPivot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/ui/ImmediateGui.h"
#include "viewer/orbit/OrbitInput.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace quorrix::VisualiationTool {

void HoriPivot::OnUpdate() {
    if (Quorrix::HaveAlternativeModifierInput() || engine::ImmediateGui::HoldsPointer()) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const int touches = engine::Input::touchCount();
    const bool primary = engine::Input::GetMouseButton(0);
    if (touches == 0 && !primary) holdTimer_ = 0.0f;
    // Testing lastTouch_ too blocks the first frame after a gesture drops to one finger.
    if (touches > 1 || lastTouch_ > 1) {
        lastTouch_ = touches;
        speed_ = 0.0f;
        return;
    }
    lastTouch_ = touches;
    if (primary) {
        holdTimer_ += dt;
        if (holdTimer_ > kHoldBeforeOrbit) speed_ = engine::Input::GetAxis("Mouse X");
    } else {
        // The clamp makes a long frame stop the turn rather than reverse it: at lerpSpeed 2, a dt
        // of 0.5 or more gives 0.
        speed_ = glm::mix(speed_, 0.0f, glm::clamp(dt * lerpSpeed, 0.0f, 1.0f));
    }
    if (engine::Input::GetMouseButtonUp(0)) holdTimer_ = 0.0f;
    const glm::quat turn = glm::angleAxis(glm::radians(speed_ * rotationSpeed), glm::vec3(0.0f, 1.0f, 0.0f));
    transform().SetRotation(turn * transform().rotation());
}

}  // namespace quorrix::VisualiationTool
