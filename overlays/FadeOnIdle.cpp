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
    isLerping = true;
    timeStartedLerping = engine::Time::time();
    lerpStartPosition = from;
    lerpEndPosition = to;
}

void FadeOnIdle::OnUpdate() {
    if (AnyInput()) {
        idleTime = 0.0f;
        if (!isActive) {
            isActive = true;
            StartLerping(0.0f, 1.0f);
        }
    } else {
        idleTime += static_cast<float>(engine::Time::deltaTime());
        if (idleTime >= delayToFade && isActive) {
            isActive = false;
            idleTime = 0.0f;
            StartLerping(1.0f, 0.0f);
        }
    }
    if (!isLerping) return;
    const float done =
        std::clamp(static_cast<float>(engine::Time::time() - timeStartedLerping) / totalLerpTime, 0.0f, 1.0f);
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = glm::mix(lerpStartPosition, lerpEndPosition, done);
    if (done >= 1.0f) isLerping = false;
}

}  // namespace quorrix
