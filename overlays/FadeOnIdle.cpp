/*
 * Fades a canvas group out after delayToFade seconds without input and back in at the next input.
 * Each update first adjusts the idle timer and may start a fade, then advances the fade in
 * progress. isActive_ holds the direction last chosen, so a fade starts once per change rather
 * than on every frame.
 */
#include "overlays/FadeOnIdle.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <glm/common.hpp>

namespace quorrix {
namespace {

bool AnyInput() {
    using engine::Input;
    return Input::anyKey() || Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2) ||
           Input::GetAxis("Mouse X") != 0.0f || Input::GetAxis("Mouse Y") != 0.0f;
}

}  // namespace

void FadeOnIdle::OnCreate() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void FadeOnIdle::StartLerping(float from, float to) {
    isLerping_ = true;
    timeStartedLerping_ = engine::Time::time();
    lerpStartPosition_ = from;
    lerpEndPosition_ = to;
}

void FadeOnIdle::OnUpdate() {
    if (AnyInput()) {
        idleTime_ = 0.0f;
        if (!isActive_) {
            isActive_ = true;
            StartLerping(0.0f, 1.0f);
        }
    } else {
        idleTime_ += static_cast<float>(engine::Time::deltaTime());
        if (idleTime_ >= delayToFade && isActive_) {
            isActive_ = false;
            idleTime_ = 0.0f;
            StartLerping(1.0f, 0.0f);
        }
    }
    if (!isLerping_) return;
    // Progress comes from the start time, not from summed frames: with totalLerpTime 2, half a
    // second gives 0.25. The clamp makes a late frame land on the end value.
    const float done =
        std::clamp(static_cast<float>(engine::Time::time() - timeStartedLerping_) / totalLerpTime, 0.0f, 1.0f);
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = glm::mix(lerpStartPosition_, lerpEndPosition_, done);
    // Cleared only after alpha is written, so the last frame still applies the end value.
    if (done >= 1.0f) isLerping_ = false;
}

}  // namespace quorrix
