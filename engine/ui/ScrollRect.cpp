/*
 * Scrolls by changing the content's anchoredPosition, and measures it by mapping its screen
 * corners into the viewport's coordinates. Drag and wheel input both go through MoveContent(),
 * which shifts the content, lets Clamp() pull it back to the viewport's edges and lets
 * NotifyIfMoved() report a new position. OnLateUpdate() repeats the last two steps, which catches
 * content moved or resized from elsewhere.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine {

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* v = view();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* v = view();
    const RectTransform* c = content.get();
    if (!v || !c) return {};
    // Inverted start values, so the first corner sets both ends.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : c->GetWorldCorners()) {
        const auto local = v->ScreenToLocal(glm::vec2(corner));
        if (!local) return {};
        lo = glm::min(lo, *local);
        hi = glm::max(hi, *local);
    }
    return Rect::MinMax(lo, hi);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    glm::vec2 n(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = c.size()[axis] - v.size()[axis];
        // Content that fits has nothing to scroll, so the division is avoided and the answer is 0
        // or 1.
        n[axis] = hidden <= 0.0f ? (v.min()[axis] > c.min()[axis] ? 1.0f : 0.0f)
                                 : (v.min()[axis] - c.min()[axis]) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    const float hidden = c.height - v.height;
    if (hidden <= 0.0f || !content) return;
    // With a view from -200 to 200 and content 1000 high, 600 is hidden: y = 0 wants the content's
    // bottom at -200, and y = 1 at -800, which brings its top to 200.
    const float wantedMin = v.y - y * hidden;
    content->anchoredPosition.y += (wantedMin - c.y) * (content->size().y / std::max(1e-6f, c.height));
    NotifyIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    const Rect c = ContentBounds();
    const Rect v = ViewBounds();
    const float hidden = c.width - v.width;
    if (hidden <= 0.0f || !content) return;
    const float wantedMin = v.x - x * hidden;
    content->anchoredPosition.x += (wantedMin - c.x) * (content->size().x / std::max(1e-6f, c.width));
    NotifyIfMoved();
}

void ScrollRect::MoveContent(glm::vec2 canvasDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) canvasDelta.x = 0.0f;
    if (!vertical) canvasDelta.y = 0.0f;
    c->anchoredPosition += canvasDelta;
    // Clamped before notifying, so listeners get the position after the correction.
    Clamp();
    NotifyIfMoved();
}

void ScrollRect::Clamp() {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect bounds = ContentBounds();
    const Rect v = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        float shift = 0.0f;
        if (bounds.size()[axis] <= v.size()[axis]) {
            // Short content rests at the top (vertical) or the left (horizontal).
            shift = axis == 1 ? v.max()[axis] - bounds.max()[axis] : v.min()[axis] - bounds.min()[axis];
        } else if (bounds.min()[axis] > v.min()[axis]) {
            // Closes a gap at the lower or left edge: content starting at -150 in a view starting
            // at -200 shifts by -50.
            shift = v.min()[axis] - bounds.min()[axis];
        } else if (bounds.max()[axis] < v.max()[axis]) {
            shift = v.max()[axis] - bounds.max()[axis];
        }
        c->anchoredPosition[axis] += shift;
    }
}

void ScrollRect::NotifyIfMoved() {
    const glm::vec2 now = normalizedPosition();
    if (now == lastNotified_) return;
    // Stored before the event, so a listener that calls back in at the same position does not set
    // it off again.
    lastNotified_ = now;
    onValueChanged.Invoke(now);
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* own = GetComponent<RectTransform>();
    const Canvas* root = own ? own->rootCanvas() : nullptr;
    // Turns screen pixels into canvas units: 30 pixels at scale 1.5 move the content by 20.
    const float scale = root ? root->scaleFactor() : 1.0f;
    MoveContent(e.delta / scale);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    glm::vec2 delta = e.scrollDelta;
    // Content that moves only sideways takes the vertical wheel, whose y MoveContent() would drop.
    if (!vertical && horizontal) delta = {delta.y, 0.0f};
    // The wheel turned away from the user shows what lies above.
    MoveContent(glm::vec2(-delta.x, -delta.y) * scrollSensitivity);
}

void ScrollRect::OnLateUpdate() {
    if (!content) return;
    Clamp();
    NotifyIfMoved();
}

}  // namespace engine
