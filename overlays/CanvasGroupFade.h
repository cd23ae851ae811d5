#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class CanvasGroup;
}

namespace quorrix {

// Fades a group in when it is clear and out otherwise; can hand over to another fade when done.
class CanvasGroupFade : public engine::Behaviour {
public:
    float slideTime = 1.0f;
    engine::AnimationCurve slideCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::CanvasGroup> group;

    // Several calls run side by side.
    void Transition(CanvasGroupFade* targetGroup = nullptr);

private:
    engine::Routine Fade(engine::Ref<CanvasGroupFade> targetGroup);
};

}  // namespace quorrix
