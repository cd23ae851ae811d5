#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "ui/InspectorEvents.h"

namespace quorrix {

// A click on a link of its rich-text label raises onClick with the link's id (its target).
class TextMeshProLinkAction : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    TextEvent onClick;
    engine::Ref<engine::Text> textMesh;

    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void OnCreate() override;
};

}  // namespace quorrix
