#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

#include <functional>
#include <glm/vec2.hpp>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace quorrix {

// The shared panel transition: the panel slides (and with `fade` also fades) between its active place and
// an inactive one off screen, over slideTime along slideCurve. A transition always runs from the opposite
// state: the panel jumps there first.
class CanvasGroupSlider : public engine::Behaviour {
public:
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    engine::AnimationCurve slideCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float slideTime = 0.25f;
    bool fade = false;
    // Where the panel rests (their anchored positions); without them the start position and one canvas
    // height or width away from it in slideDirection.
    engine::Ref<engine::RectTransform> inactivePosition;
    engine::Ref<engine::RectTransform> activePosition;
    Direction slideDirection = Direction::Down;

    bool IsActive() const { return isActive_; }
    const engine::AnimationCurve& SlideCurve() const { return slideCurve; }
    float SlideTime() const { return slideTime; }

    void TransitionToActive(std::function<void()> onComplete = nullptr);
    // Nothing at all, not even the completion, while the panel is not active in the hierarchy.
    void TransitionToInactive(std::function<void()> onComplete = nullptr);
    void SetActiveState();
    void SetInactiveState();

protected:
    void OnCreate() override;

private:
    void FindReferences();
    glm::vec2 ActivePlace() const;
    glm::vec2 InactivePlace() const;
    engine::Routine Transition(glm::vec2 target, std::function<void()> onComplete, bool toActive);

    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::RectTransform> canvasRect_;
    engine::Ref<engine::CanvasGroup> group_;
    engine::RoutineHandle transition_;
    glm::vec2 startPos_{0.0f};
    bool isActive_ = false;
};

}  // namespace quorrix
