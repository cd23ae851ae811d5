/*
 * Slides a panel between two resting places by moving its anchored position each frame, with an
 * optional fade. Both public transitions keep the same order: snap to the opposite state, stop the
 * earlier routine, start a new one. The routine ends by setting the final state outright, so
 * position, alpha and input flags are exact whatever value the curve ended on.
 */
#include "overlays/CanvasGroupSlider.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <glm/common.hpp>

namespace quorrix {

void CanvasGroupSlider::OnCreate() {
    FindReferences();
    isActive_ = group_ && group_->alpha == 1.0f;
    // Both default places are measured from this position, so it has to be read before anything
    // moves the panel.
    if (rect_) startPos_ = rect_->anchoredPosition;
}

void CanvasGroupSlider::FindReferences() {
    rect_ = GetComponent<engine::RectTransform>();
    group_ = GetComponent<engine::CanvasGroup>();
    if (!group_) group_ = sceneObject().AddComponent<engine::CanvasGroup>();
    // The search starts at the parent, so a Canvas on the panel's own object is not the one
    // measured.
    const engine::Transform* parent = transform().parent();
    const engine::Canvas* canvas = parent ? parent->sceneObject().GetComponentInParent<engine::Canvas>() : nullptr;
    canvasRect_ = canvas ? &canvas->rectTransform() : nullptr;
}

glm::vec2 CanvasGroupSlider::ActivePlace() const {
    if (const engine::RectTransform* place = activePosition.get()) return place->anchoredPosition;
    return startPos_;
}

glm::vec2 CanvasGroupSlider::InactivePlace() const {
    if (const engine::RectTransform* place = inactivePosition.get()) return place->anchoredPosition;
    // With startPos_ (0, 20) and a canvas 1080 high, Down gives (0, -1060). Without a canvas the
    // offset is zero and the default inactive place is startPos_ itself.
    const glm::vec2 canvas = canvasRect_ ? canvasRect_->size() : glm::vec2(0.0f);
    switch (slideDirection) {
        case Direction::Up: return startPos_ + glm::vec2(0.0f, canvas.y);
        case Direction::Down: return startPos_ - glm::vec2(0.0f, canvas.y);
        case Direction::Left: return startPos_ - glm::vec2(canvas.x, 0.0f);
        case Direction::Right: return startPos_ + glm::vec2(canvas.x, 0.0f);
    }
    return startPos_;
}

void CanvasGroupSlider::SetActiveState() {
    if (!group_ || !rect_) OnCreate();
    rect_->anchoredPosition = ActivePlace();
    group_->interactable = true;
    group_->blocksRaycasts = true;
    group_->alpha = 1.0f;
    isActive_ = true;
}

void CanvasGroupSlider::SetInactiveState() {
    if (!group_ || !rect_) OnCreate();
    rect_->anchoredPosition = InactivePlace();
    group_->interactable = false;
    group_->blocksRaycasts = false;
    // Without fade the panel stays opaque, and its position alone takes it out of view.
    group_->alpha = fade ? 0.0f : 1.0f;
    isActive_ = false;
}

void CanvasGroupSlider::TransitionToActive(std::function<void()> onComplete) {
    if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
    // The snap must come before the routine starts, because the routine takes its origin and
    // starting alpha from the panel. It also keeps input off until the slide in has finished.
    SetInactiveState();
    StopRoutine(transition_);
    transition_ = StartRoutine(Transition(ActivePlace(), std::move(onComplete), true));
}

void CanvasGroupSlider::TransitionToInactive(std::function<void()> onComplete) {
    if (!sceneObject().activeInHierarchy()) return;
    SetActiveState();
    StopRoutine(transition_);
    transition_ = StartRoutine(Transition(InactivePlace(), std::move(onComplete), false));
}

engine::Routine CanvasGroupSlider::Transition(glm::vec2 target, std::function<void()> onComplete, bool toActive) {
    float elapsed = 0.0f;
    const float originAlpha = group_->alpha;
    // With fade the snap has left alpha at 0 or 1, and this picks the other end. Without fade
    // alpha is 1 and the result goes unused.
    const float targetAlpha = originAlpha == 0.0f ? 1.0f : 0.0f;
    const glm::vec2 origin = rect_->anchoredPosition;
    while (elapsed < slideTime) {
        elapsed += static_cast<float>(engine::Time::deltaTime());
        const float k = std::clamp(slideCurve.Evaluate(elapsed / slideTime), 0.0f, 1.0f);
        rect_->anchoredPosition = glm::mix(origin, target, k);
        if (fade) group_->alpha = glm::mix(originAlpha, targetAlpha, k);
        co_await engine::NextFrame{};
    }
    if (toActive) SetActiveState();
    else SetInactiveState();
    if (onComplete) onComplete();
    transition_ = {};
}

}  // namespace quorrix
