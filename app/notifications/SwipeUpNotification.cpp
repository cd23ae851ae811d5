/*
 * Each frame compares the single finger's position with where it went down, and asks the slider to
 * leave once the movement qualifies.
 */
#include "app/notifications/SwipeUpNotification.h"

#include "engine/input/Input.h"
#include "overlays/CanvasGroupSlider.h"

#include <cmath>

namespace quorrix {

void SwipeUpNotification::OnUpdate() {
    if (engine::Input::touchCount() != 1 || !slider || !slider->IsActive()) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        start_ = touch.position;
    } else if (touch.phase == engine::TouchPhase::Moved) {
        // 30 across and 90 up passes; 90 across and 85 up fails, because across exceeds up.
        const float across = std::abs(touch.position.x - start_.x), up = std::abs(touch.position.y - start_.y);
        // Screen y grows upward.
        if ((across > swipeDistance || up > swipeDistance) && across <= up && touch.position.y > start_.y)
            slider->TransitionToInactive();
    }
}

}  // namespace quorrix
