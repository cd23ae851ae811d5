/*
 * Moves a panel between its first position and the target's with a routine that advances once a
 * frame. OnCreate must come first, as it finds the panel's transform and records where it started.
 * Follow slides out, Restore slides back, and the RestoreIf methods call Restore when their fields
 * meet a condition.
 */
#include "app/FollowAnchor.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace quorrix {

namespace {

bool IsEmpty(const engine::InputField* field) { return !field || field->text().empty(); }

}  // namespace

void FollowAnchor::OnCreate() {
    rectTransform_ = sceneObject().GetComponent<engine::RectTransform>();
    if (rectTransform_) startPos_ = rectTransform_->anchoredPosition;
}

void FollowAnchor::Follow() {
    if (!rectTransform_ || !target) return;
    StopRoutine(routine_);
    routine_ = {};
    if (rectTransform_->anchoredPosition != target->anchoredPosition)
        StartSlide(startPos_, target->anchoredPosition);
}

void FollowAnchor::Restore() {
    if (rectTransform_ && target) StartSlide(target->anchoredPosition, startPos_);
}

void FollowAnchor::RestoreIfFilled(const engine::InputField* inputField) {
    if (!IsEmpty(inputField)) Restore();
}

void FollowAnchor::RestoreIfNull(const engine::InputField* inputField) {
    if (!inputField) inputField = sceneObject().GetComponent<engine::InputField>();
    if (IsEmpty(inputField)) Restore();
}

void FollowAnchor::RestoreIfNullDependencies(const FollowAnchor* reference) {
    const std::vector<engine::Ref<engine::InputField>>& fields = (reference ? reference : this)->dependencies;
    // An empty list must stop here, since all_of is true for no elements and would slide the panel
    // back.
    if (fields.empty()) return;
    if (std::all_of(fields.begin(), fields.end(), [](const engine::Ref<engine::InputField>& f) { return IsEmpty(f.get()); }))
        Restore();
}

void FollowAnchor::StartSlide(glm::vec2 from, glm::vec2 to) { routine_ = StartRoutine(Slide(from, to)); }

engine::Routine FollowAnchor::Slide(glm::vec2 from, glm::vec2 to) {
    const float span = glm::distance(from, to);
    // A panel part of the way there has only the rest of the time left.
    const float covered = span > 0.0f ? 1.0f - glm::distance(rectTransform_->anchoredPosition, to) / span : 1.0f;
    // Sliding from (0, 0) to (0, 200) and now at (0, 50), the panel has covered 1 - 150/200 =
    // 0.25, so t starts at 0.0625 of 0.25 s. Already at the goal, covered is 1 and the loop is
    // skipped.
    float t = followDuration * covered;
    while (t < followDuration) {
        t += static_cast<float>(engine::Time::deltaTime());
        // The last step can carry t past the duration; the clamp keeps the panel between both
        // ends.
        const float blend = std::clamp(curve.Evaluate(t / followDuration), 0.0f, 1.0f);
        if (rectTransform_) rectTransform_->anchoredPosition = from + (to - from) * blend;
        co_await engine::EndOfFrame{};
    }
}

}  // namespace quorrix
