/*
 * Shared measuring and placing for the layout groups. A subclass's SetLayout collects
 * LayoutChildren, sizes them, asks BlockOrigin where their block starts and hands each rectangle
 * to Place. Positions run down from the top left until Place converts them to the upward y of
 * anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform& LayoutGroup::rectTransform() const { return *GetComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : transform().children()) {
        SceneObject& object = child->sceneObject();
        if (!object.activeSelf()) continue;
        RectTransform* rt = object.GetComponent<RectTransform>();
        const LayoutElement* element = object.GetComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its ignoreLayout does not take the child out.
        if (rt && !(element && element->enabled() && element->ignoreLayout)) children.push_back(rt);
    }
    return children;
}

glm::vec2 LayoutGroup::BlockOrigin(glm::vec2 blockSize) const {
    const glm::vec2 size = rectTransform().size();
    const glm::vec2 inner(size.x - padding.left - padding.right, size.y - padding.top - padding.bottom);
    // The anchors are listed in reading order, three to a row: MiddleRight is 5, so column 2 and
    // row 1, which puts all the spare width on the left and half the spare height above.
    const int column = static_cast<int>(childAlignment) % 3;
    const int row = static_cast<int>(childAlignment) / 3;
    return {padding.left + (inner.x - blockSize.x) * static_cast<float>(column) / 2.0f,
            padding.top + (inner.y - blockSize.y) * static_cast<float>(row) / 2.0f};
}

glm::vec2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
    glm::vec2 size = child.size();
    // Later sources override earlier ones: current size, then text, then the element's preferred
    // size. The minimum comes last as a floor, so preferred 30 with minimum 50 gives 50.
    if (const Text* text = child.GetComponent<Text>()) size = {text->preferredWidth(), text->preferredHeight()};
    if (const LayoutElement* e = child.GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0.0f) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) size.y = e->preferredHeight;
        if (e->minWidth >= 0.0f) size.x = std::max(size.x, e->minWidth);
        if (e->minHeight >= 0.0f) size.y = std::max(size.y, e->minHeight);
    }
    return size;
}

float LayoutGroup::FlexibleOf(const RectTransform& child, int axis) {
    const LayoutElement* e = child.GetComponent<LayoutElement>();
    if (!e || !e->enabled()) return 0.0f;
    // An unset value of -1 counts as no share.
    return std::max(0.0f, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    // The position is that of the pivot: top left (10, 20), size 100x40 and a centred pivot give
    // (60, -40).
    child.anchoredPosition = {topLeft.x + child.pivot.x * size.x, -(topLeft.y + (1.0f - child.pivot.y) * size.y)};
}

}  // namespace engine
