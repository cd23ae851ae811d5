/*
 * Runs the clock of a single tween: Advance spends the delay, obtains the step from the start
 * function and feeds it eased progress. When time is up it only reports so, and the caller must
 * then call Complete, which makes the last step and notifies.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>

namespace engine {

Tween::Tween(int id, const Object* target, float duration, Start start)
    : id_(id),
      target_(target),
      targetOwner_(nullptr),
      targetLife_(target ? target->life() : nullptr),
      duration_(std::max(0.0f, duration)),
      start_(std::move(start)) {
    // The owner is noted now so that Targets can later compare plain addresses without reading
    // through the target.
    if (const auto* component = dynamic_cast<const Component*>(target)) targetOwner_ = &component->sceneObject();
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    return *this;
}

Tween& Tween::SetOnUpdate(std::function<void()> onUpdate) {
    onUpdate_ = std::move(onUpdate);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

bool Tween::Targets(const Object& target) const {
    return !TargetGone() && target_ && (target_ == &target || targetOwner_ == &target);
}

// A tween without a target has no life token and is never gone.
bool Tween::TargetGone() const { return targetLife_ && !targetLife_->alive; }

bool Tween::Advance(double scaledDelta, double unscaledDelta) {
    float delta = static_cast<float>(ignoreTimeScale_ ? unscaledDelta : scaledDelta);
    if (delay_ > 0.0f) {
        // What the delay leaves of a frame goes to the tween: with 0.02 s of delay left, a 0.05 s
        // frame advances it by 0.03 s.
        const float used = std::min(delay_, delta);
        delay_ -= used;
        delta -= used;
        if (delay_ > 0.0f) return false;
    }
    // The exchange empties start_, so the start value is read once, even on a frame that leaves no
    // time to advance.
    if (start_) step_ = std::exchange(start_, nullptr)();
    if (delta <= 0.0f) return false;
    elapsed_ += delta;
    // Frame times summed in floating point fall a hair short of a duration they add up to.
    constexpr float kTolerance = 1e-5f;
    // A zero duration also ends here, which keeps the division below from dividing by zero.
    if (elapsed_ + kTolerance >= duration_) return true;
    if (step_) step_(Evaluate(ease_, elapsed_ / duration_));
    if (onUpdate_) onUpdate_();
    return false;
}

void Tween::Complete() {
    if (start_) step_ = std::exchange(start_, nullptr)();
    if (step_) step_(Evaluate(ease_, 1.0f));
    if (onUpdate_) onUpdate_();
    if (onComplete_) onComplete_();
}

}  // namespace engine
