/*
 * Keeps one value and mirrors it in the anchors of a fill and a handle. Changes from code and
 * pointer all go through Set(), which stores the value, updates the anchors and then notifies.
 * Writing the limits or the direction directly moves nothing until the next Set() or OnEnable().
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
int AxisOf(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1; }

}  // namespace

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    // Equal limits give 0 instead of a division by zero. Swapped limits work: from 10 to 0, value
    // 8 gives -2 / -10 = 0.2.
    return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

void Slider::Set(float value, bool notify) {
    // Sorted because std::clamp needs the lower bound first, and minValue may be the larger.
    float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) clamped = std::round(clamped);
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    // Comes last, so a listener finds the new value and anchors in place.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // The cross axis keeps 0 to 1. At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when
        // reversed.
        glm::vec2 lo(0.0f), hi(1.0f);
        if (Reversed(direction)) lo[axis] = 1.0f - n;
        else hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = Reversed(direction) ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    if (!IsInteractable()) return;
    const auto local = rectTransform().ScreenToLocal(screen);
    if (!local) return;
    const Rect r = rectTransform().rect();
    const int axis = AxisOf(direction);
    const float size = r.size()[axis];
    if (size <= 0.0f) return;
    // Measures from the edge, not the pivot: local 0 on a 200 wide slider with a centred pivot
    // gives 100 / 200 = 0.5.
    float n = std::clamp(((*local)[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
    if (Reversed(direction)) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace engine
