#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class UiImage;
}

namespace quorrix {

// Drives an image's opacity along a curve over `duration`, keeping its colour.
class LerpBG : public engine::Behaviour {
public:
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 0.25f;
    engine::Ref<engine::UiImage> targetImg;

    // Restarts the curve from its beginning.
    void LerpOpacity();

private:
    engine::Routine Lerp();

    engine::RoutineHandle routine_;
};

}  // namespace quorrix
