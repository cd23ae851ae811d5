/*
 * Drives a material's alpha from an idle timer. Each update either clears the timer, on input or
 * on the flag a boundary change sets, or adds the frame time to it. Crossing the delay starts a
 * timed blend, and a separate step then writes the blended alpha. The alpha found at the start is
 * the visible end of the fades.
 */
#include "viewer/ar/ARFadePlane.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

using engine::Input;

// Set up at the start rather than at creation: the scene hands the plane over after adding the component.
void ARFadePlane::OnStart() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) material_ = &renderer->material();
    if (engine::ARPlane* detected = plane.get())
        detected->boundaryChanged.Subscribe(*this, [this](engine::ARPlane& changed) { ResetIdleTime(changed); });
    initialAlpha_ = tintAlpha();
}

float ARFadePlane::tintAlpha() const { return material_ ? material_->color.a : 0.0f; }

void ARFadePlane::OnUpdate() {
    const bool anyInput = Input::anyKey() || Input::GetMouseButton(0) || Input::GetMouseButton(1) ||
                          Input::GetMouseButton(2);
    if (anyInput || reset_) {
        idleTime_ = 0.0f;
        reset_ = false;
        if (!isActive_) {
            // Both ends of this blend are the initial alpha, so the tint is back with the LerpStep
            // below, in this same frame.
            TransitionToActive();
            isActive_ = true;
        }
    } else {
        idleTime_ += static_cast<float>(engine::Time::deltaTime());
        // Without the isActive_ test the fade would start again after each further delay.
        if (idleTime_ >= delayToFade && isActive_) {
            TransitionToInactive();
            isActive_ = false;
            idleTime_ = 0.0f;
        }
    }
    if (isLerping_) LerpStep();
}

void ARFadePlane::StartLerping(float from, float to) {
    isLerping_ = true;
    timeStartedLerping_ = engine::Time::time();
    lerpStartPosition_ = from;
    lerpEndPosition_ = to;
}

void ARFadePlane::LerpStep() {
    // A duration of zero or less finishes in one step instead of dividing by zero.
    const float t = totalLerpTime > 0.0f
                        ? static_cast<float>(engine::Time::time() - timeStartedLerping_) / totalLerpTime
                        : 1.0f;
    const float alpha = glm::mix(lerpStartPosition_, lerpEndPosition_, std::clamp(t, 0.0f, 1.0f));
    if (material_) material_->color = {1.0f, 1.0f, 1.0f, alpha};
    // Tested after the write, so the end value reaches the material before the steps stop.
    if (t >= 1.0f) isLerping_ = false;
}

}  // namespace quorrix
