#pragma once

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

// Moves its content inside its viewport by dragging and the scroll wheel, kept within the content's edges.
// The normalised position is (0, 0) at the bottom left of the content and (1, 1) at its top right.
class ScrollRect final : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                         public IScrollHandler {
public:
    Ref<RectTransform> content;
    // Its own rectangle when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Canvas units per wheel notch.
    float scrollSensitivity = 30.0f;
    Event<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    bool dragging() const { return dragging_; }

    // Content and viewport bounds in the viewport's coordinates.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnLateUpdate() override;

private:
    RectTransform* view() const;
    void MoveContent(glm::vec2 canvasDelta);
    void Clamp();
    void NotifyIfMoved();

    bool dragging_ = false;
    glm::vec2 lastNotified_{-1.0f};
};

}  // namespace engine
