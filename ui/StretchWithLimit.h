#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace quorrix {

// Sizes its rectangle after a reference rectangle, never beyond a limit; other components change the
// limits directly, and the next frame follows.
class StretchWithLimit : public engine::Behaviour {
public:
    bool doItForWidth = true;
    bool doItForHeight = true;
    engine::Ref<engine::RectTransform> fullyStretchedReferenceRect;
    engine::Ref<engine::RectTransform> myRect;
    float limitWidth = 100.0f;
    float limitHeight = 100.0f;
    float additionalHeight = 0.0f;

    // The values last applied; -1 makes the next frame apply the sizes.
    float previousRefWidth = -1.0f;
    float previousRefHeight = -1.0f;
    float previousLimitWidth = -1.0f;
    float previousLimitHeight = -1.0f;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void RestartForcedApply();
    engine::Routine ForceApplyNextFrame();
    engine::RoutineHandle forcedApply_;
};

}  // namespace quorrix
