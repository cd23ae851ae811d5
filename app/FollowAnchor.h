#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class InputField;
class RectTransform;
}  // namespace engine

namespace quorrix {

// Slides its panel to a second anchor and back, for as long as a form needs the room.
class FollowAnchor : public engine::Behaviour {
public:
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float followDuration = 0.25f;
    engine::Ref<engine::RectTransform> target;
    std::vector<engine::Ref<engine::InputField>> dependencies;

    void Follow();
    void Restore();
    void RestoreIfFilled(const engine::InputField* inputField);
    // Without a field: the object's own field.
    void RestoreIfNull(const engine::InputField* inputField);
    // Without a reference: this panel's own dependencies.
    void RestoreIfNullDependencies(const FollowAnchor* reference);

    glm::vec2 startPosition() const { return startPos_; }
    bool IsSliding() const { return routine_.IsRunning(); }

protected:
    void OnCreate() override;

private:
    engine::Routine Slide(glm::vec2 from, glm::vec2 to);
    void StartSlide(glm::vec2 from, glm::vec2 to);

    engine::Ref<engine::RectTransform> rectTransform_;
    engine::RoutineHandle routine_;
    glm::vec2 startPos_{0.0f, 0.0f};
};

}  // namespace quorrix
