#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace quorrix {

// A press and a release on its object, as events a scene can bind.
class UIEventsListener : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Event<> onPointerDown;
    engine::Event<> onPointerUp;

    void OnPointerDown(engine::PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(engine::PointerEventData&) override { onPointerUp.Invoke(); }
};

}  // namespace quorrix
