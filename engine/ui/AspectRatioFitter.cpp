/*
 * Sizes a rectangle to a width-to-height ratio, deriving one side from the other or fitting the
 * whole to its parent. Apply recomputes from the current sizes on enable and each late update.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void AspectRatioFitter::Apply() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || aspectRatio <= 0.0f || aspectMode == AspectMode::None) return;
    using Axis = RectTransform::Axis;
    const glm::vec2 size = rt->size();
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight: rt->SetSizeWithCurrentAnchors(Axis::Vertical, size.x / aspectRatio); break;
        case AspectMode::HeightControlsWidth: rt->SetSizeWithCurrentAnchors(Axis::Horizontal, size.y * aspectRatio); break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const glm::vec2 parent = rt->parentRect().size();
            if (parent.y <= 0.0f) return;
            const bool parentWider = parent.x / parent.y > aspectRatio;
            // Fitting takes the parent's height when the parent is the wider shape, enveloping
            // when it is not. With ratio 2 in a 300 by 100 parent, fitting gives 200 by 100 and
            // enveloping 300 by 150.
            const bool fitHeight = aspectMode == AspectMode::FitInParent ? parentWider : !parentWider;
            const glm::vec2 target = fitHeight ? glm::vec2(parent.y * aspectRatio, parent.y)
                                               : glm::vec2(parent.x, parent.x / aspectRatio);
            rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
            rt->anchoredPosition = glm::vec2(0.0f);
            rt->sizeDelta = target;
            break;
        }
        case AspectMode::None: break;
    }
}

}  // namespace engine
