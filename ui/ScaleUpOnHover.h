#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventHandlers.h"

namespace quorrix {

// Grows its target with a small overshoot and shrinks it back; the scene binds ScaleUp and ScaleDown to
// whichever pointer events it likes.
class ScaleUpOnHover : public engine::Behaviour, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    static constexpr float kDuration = 0.6f;

    engine::Ref<engine::SceneObject> targetGO;
    float defaultScale = 1.0f;
    float scaledUpScale = 1.1f;
    float targetScale = 1.0f;

    void ScaleUp();
    void ScaleDown();

    void OnPointerEnter(engine::PointerEventData&) override {}
    void OnPointerExit(engine::PointerEventData&) override {}

private:
    void TweenTo(float scale);
};

}  // namespace quorrix
