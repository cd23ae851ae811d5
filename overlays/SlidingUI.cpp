/*
 * Moves a panel between its resting position and a point outside the canvas. OnStart records the
 * resting position, derives the outside one from it and places the panel without animation. After
 * that SetVisible does the moving, and it ignores requests for the state already held.
 */
#include "overlays/SlidingUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace quorrix {

void SlidingUI::OnStart() {
    const engine::RectTransform* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    visiblePos = rt->anchoredPosition;
    ComputeOffScreenPosition();
    // Set to the opposite of the wanted state, or SetVisible would return early and never place
    // the panel.
    isVisible = !visibleOnStart;
    SetVisible(visibleOnStart, false);
}

// Only the hiding place changes; the panel itself moves at the next change of visibility.
void SlidingUI::SetDirection(Direction direction) {
    slideToScreenEdge = direction;
    ComputeOffScreenPosition();
}

void SlidingUI::ComputeOffScreenPosition() {
    const engine::RectTransform* rt = GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!rt || !canvas) return;
    const auto corners = rt->GetCanvasCorners();  // bottom-left, top-left, top-right, bottom-right
    const glm::vec2 size = canvas->size();
    const float m = Overshoot + 0.5f;
    switch (slideToScreenEdge) {
        case Direction::Up: offScreenPos = {visiblePos.x, size.y * m - corners[0].y + visiblePos.y}; break;
        case Direction::Down: offScreenPos = {visiblePos.x, -corners[1].y - size.y * m + visiblePos.y}; break;
        case Direction::Left: offScreenPos = {visiblePos.x + (-size.x * m - corners[2].x), visiblePos.y}; break;
        case Direction::Right: offScreenPos = {visiblePos.x + (size.x * m - corners[0].x), visiblePos.y}; break;
    }
}

void SlidingUI::SetVisible(bool onoff, bool isAnimated) {
    if (isVisible == onoff) return;
    isVisible = onoff;
    engine::RectTransform* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    const glm::vec2 target = onoff ? visiblePos : offScreenPos;
    // Ends a slide still running, which would otherwise go on pulling the panel towards the old
    // target.
    engine::Tweener::Kill(*rt);
    if (!isAnimated) {
        rt->anchoredPosition = target;
        return;
    }
    engine::Tween& move = engine::Tweener::AnchoredMove(*rt, target, animDuration)
                              .SetEase(onoff ? engine::Ease::OutExpo : engine::Ease::InExpo);
    // With the default 0.3 seconds, a delayed show starts after 0.3 and ends at 0.6; hiding never
    // waits.
    if (onoff && delayedShow) move.SetDelay(animDuration);
}

}  // namespace quorrix
