#pragma once

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace quorrix {

class Tooltip;

// Shows its tooltip while the pointer is over its element.
class ShowTooltipOnHover : public engine::Behaviour, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    engine::Ref<Tooltip> tooltip;

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
};

}  // namespace quorrix
