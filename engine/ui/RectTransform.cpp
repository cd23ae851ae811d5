/*
 * Turns anchors, pivot, offsets and the Transform's scale and z rotation into rectangles and
 * matrices. Nothing is cached: rect() asks parentRect(), which asks the parent's rect(), until a
 * root canvas or an element without a parent RectTransform ends the recursion. LocalToScreen()
 * chains LocalToParent() along the same path and finishes with the canvas's scale and pixel
 * offset. The corner, bounds and hit-test methods all build on that matrix, so a layout change
 * shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {
namespace {

glm::mat3 Translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm indexes columns first, so m[2] is the translation column.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 Scaling(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

glm::mat3 RotationZ(float degrees) {
    const float r = glm::radians(degrees);
    glm::mat3 m(1.0f);
    m[0][0] = std::cos(r);
    m[0][1] = std::sin(r);
    m[1][0] = -std::sin(r);
    m[1][1] = std::cos(r);
    return m;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// A root canvas's own rectangle is the whole canvas area, whatever its anchors say.
const Canvas* RootCanvasOn(const RectTransform& rt) {
    const Canvas* canvas = rt.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

}  // namespace

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

// Moves only the lower left corner: the pivot shift makes up for the new size, so offsetMax()
// stays put. With pivot 0.5, size 100 and position 0, offsetMin is -50; setting it to -30 gives
// size 80 and position 10, and offsetMax is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    const glm::vec2 change = offset - offsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 change = offset - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 position) {
    anchoredPosition = glm::vec2(position);
    glm::vec3 local = transform().localPosition();
    local.z = position.z;
    transform().SetLocalPosition(local);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = parentRect().size()[i];
    // The anchors already give a share of the parent, so only the rest is stored: width 300 with
    // anchors 0 to 0.5 in a parent 400 wide gives 300 - 200 = 100.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

// Looks one level up only: a parent object without a RectTransform gives null, and parentRect()
// then uses the canvas area.
RectTransform* RectTransform::parentRectTransform() const {
    const Transform* parent = transform().parent();
    return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* parent = parentRectTransform()) return parent->rect();
    const Canvas* root = rootCanvas();
    const glm::vec2 area = root ? root->size() : glm::vec2(0.0f);
    return {0.0f, 0.0f, area.x, area.y};
}

Rect RectTransform::rect() const {
    glm::vec2 size;
    if (const Canvas* canvas = RootCanvasOn(*this)) {
        size = canvas->size();
    } else {
        size = parentRect().size() * (anchorMax - anchorMin) + sizeDelta;
    }
    // A 200 wide element with pivot 0.25 runs from x = -50 to 150.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::mat3 RectTransform::LocalToParent() const {
    glm::vec2 pivotInParent;
    if (RootCanvasOn(*this)) {
        pivotInParent = pivot * rect().size();
    } else {
        const Rect parent = parentRect();
        // The point between the anchors is taken at the pivot's own fraction. parent.min() is
        // added because the parent's origin is its pivot, not its corner.
        const glm::vec2 anchorPoint = parent.min() + glm::mix(anchorMin, anchorMax, pivot) * parent.size();
        pivotInParent = anchorPoint + anchoredPosition;
    }
    const Transform& t = transform();
    // Applies right to left: scale, then rotate while the pivot is at the origin, then move. In
    // another order the offset would be turned or scaled too.
    return Translation(pivotInParent) * RotationZ(t.localEulerAngles().z) * Scaling(glm::vec2(t.localScale()));
}

glm::mat3 RectTransform::RootToScreen() const {
    const Canvas* root = rootCanvas();
    if (!root) return glm::mat3(1.0f);
    const Rect pixels = root->pixelRect();
    return Translation(pixels.min()) * Scaling(glm::vec2(root->scaleFactor()));
}

glm::mat3 RectTransform::LocalToScreen() const {
    glm::mat3 m = LocalToParent();
    const RectTransform* node = this;
    // Root canvas coordinates have their origin at the canvas area's lower left corner.
    while (!RootCanvasOn(*node)) {
        const RectTransform* parent = node->parentRectTransform();
        if (!parent) break;
        // The parent goes on the left because its transform applies after the child's.
        m = parent->LocalToParent() * m;
        node = parent;
    }
    return RootToScreen() * m;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const glm::mat3 m = LocalToScreen();
    const Rect r = rect();
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    std::array<glm::vec3, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = glm::vec3(Apply(m, corners[i]), 0.0f);
    return out;
}

std::array<glm::vec2, 4> RectTransform::GetCanvasCorners() const {
    const Canvas* root = rootCanvas();
    const glm::mat3 toRoot = glm::inverse(root ? root->rectTransform().LocalToScreen() : glm::mat3(1.0f));
    const auto world = GetWorldCorners();
    std::array<glm::vec2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) out[i] = Apply(toRoot, glm::vec2(world[i]));
    return out;
}

Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMax(lo, hi);
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const glm::mat3 m = LocalToScreen();
    // A zero scale anywhere in the chain makes the matrix impossible to invert. There is no local
    // point then, and ContainsScreenPoint() answers false.
    if (std::abs(glm::determinant(m)) < 1e-12f) return std::nullopt;
    return Apply(glm::inverse(m), screen);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const auto local = ScreenToLocal(screen);
    return local && rect().Contains(*local);
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* root = nullptr;
    // Does not stop at the first canvas, so a nested one is replaced by the one further up.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->sceneObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
