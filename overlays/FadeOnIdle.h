#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace quorrix {

// Fades a group out after delayToFade seconds without input and back in at the next key, button or mouse move.
class FadeOnIdle : public engine::Behaviour {
public:
    float delayToFade = 0.0f;
    float totalLerpTime = 1.0f;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float idleTime = 0.0f;
    bool isActive = true;
    bool isLerping = false;
    double timeStartedLerping = 0.0;
    float lerpStartPosition = 0.0f;
    float lerpEndPosition = 0.0f;

    void TransitionToActive() { StartLerping(0.0f, 1.0f); }
    void TransitionToInactive() { StartLerping(1.0f, 0.0f); }
    void StartLerping(float from, float to);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace quorrix
