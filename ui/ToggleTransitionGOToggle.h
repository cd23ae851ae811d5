#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Toggle.h"

namespace quorrix {

// A toggle drawn as two objects, one shown while it is on and one while it is off, with a hover layer.
class ToggleTransitionGOToggle : public engine::Behaviour,
                                 public engine::IPointerEnterHandler,
                                 public engine::IPointerExitHandler {
public:
    static constexpr float kHoverAlpha = 0.5f;

    engine::Ref<engine::SceneObject> offObject;
    engine::Ref<engine::SceneObject> onObject;
    engine::Ref<engine::CanvasGroup> onHoverCanvasGroup;
    engine::Ref<engine::Toggle> m_Toggle;

    // Shows the object of the toggle's current state.
    void ToggleValueChanged();

    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;

protected:
    void OnStart() override;
};

}  // namespace quorrix
