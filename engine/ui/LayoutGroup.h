#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class RectTransform;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places its active children inside its rectangle, late in each frame and on SetLayout(). Placed children are
// anchored at the group's top left.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    // The size its children need, padding included.
    virtual glm::vec2 PreferredSize() const = 0;

protected:
    void OnLateUpdate() override { SetLayout(); }
    RectTransform& rectTransform() const;
    // The active children that take part in the layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Where the children's block of `blockSize` starts (top left, measured down from the top) for the alignment.
    glm::vec2 BlockOrigin(glm::vec2 blockSize) const;
    static glm::vec2 PreferredSizeOf(const RectTransform& child);
    static float FlexibleOf(const RectTransform& child, int axis);
    // Puts the child's rectangle at `topLeft` (x right, y down from the group's top left) with `size`.
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

}  // namespace engine
