#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <array>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {

class Canvas;

// The rectangle of an interface element, beside its Transform: placed by anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own), the pivot's offset from the anchors and the size beyond them.
// The Transform's local scale and rotation about z apply around the pivot. Under a root canvas the units are
// canvas units (screen pixels divided by the canvas's scale factor); the root canvas's own rectangle is the
// whole canvas area.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Lower left and upper right corners relative to the anchors.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    // The anchored position with the Transform's local z as depth.
    glm::vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(glm::vec3 position);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent with no offsets.
    void Stretch();

    // In its own coordinates: the origin is the pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // The parent element's rectangle in the parent's coordinates (the canvas area for a root).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    glm::mat3 LocalToScreen() const;
    // Bottom-left, top-left, top-right, bottom-right in screen pixels (x, y, 0).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Its corners in the root canvas's own coordinates (origin at the canvas's pivot), same order.
    std::array<glm::vec2, 4> GetCanvasCorners() const;
    // The axis-aligned bounds of the corners in screen pixels.
    Rect ScreenRect() const;
    std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The topmost canvas at or above this element.
    Canvas* rootCanvas() const;

private:
    glm::mat3 LocalToParent() const;
    glm::mat3 RootToScreen() const;
};

}  // namespace engine
