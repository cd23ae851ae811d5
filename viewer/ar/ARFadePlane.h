#pragma once

#include "engine/ar/ARPlane.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Fades a detected plane's tint out after `delayToFade` seconds without input or boundary change, and brings
// it back at once on either.
class ARFadePlane : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::ARPlane> plane;
    float delayToFade = 3.0f;
    float totalLerpTime = 1.0f;

    void TransitionToActive() { StartLerping(initialAlpha_, initialAlpha_); }
    void TransitionToInactive() { StartLerping(initialAlpha_, 0.0f); }
    void StartLerping(float from, float to);
    void ResetIdleTime(engine::ARPlane&) { reset_ = true; }

    bool isActive() const { return isActive_; }
    float tintAlpha() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void LerpStep();

    engine::Material* material_ = nullptr;
    float idleTime_ = 0.0f;
    float initialAlpha_ = 1.0f;
    bool isActive_ = true;
    bool reset_ = false;
    bool isLerping_ = false;
    double timeStartedLerping_ = 0.0;
    float lerpStartPosition_ = 0.0f;
    float lerpEndPosition_ = 0.0f;
};

}  // namespace quorrix
