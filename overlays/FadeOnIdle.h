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
    // Scene data; the group is this object's own, taken at creation.
    float delayToFade = 0.0f;
    float totalLerpTime = 1.0f;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void TransitionToActive() { StartLerping(0.0f, 1.0f); }
    void TransitionToInactive() { StartLerping(1.0f, 0.0f); }
    void StartLerping(float from, float to);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float idleTime_ = 0.0f;
    bool isActive_ = true;
    // The fade under way: from which alpha to which, since when.
    bool isLerping_ = false;
    double timeStartedLerping_ = 0.0;
    float lerpStartPosition_ = 0.0f;
    float lerpEndPosition_ = 0.0f;
};

}  // namespace quorrix
