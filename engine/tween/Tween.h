#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace engine {

// One running tween: it waits its delay, then starts (reading its start value), calls its step with the eased
// progress each frame for its duration, and at the end calls the step with 1 and then its completion once.
// Made by Tweener.
class Tween {
public:
    using Step = std::function<void(float eased)>;
    // Reads the start value when the delay is over and gives the step that blends from it.
    using Start = std::function<Step()>;

    Tween(int id, const Object* target, float duration, Start start);

    int id() const { return id_; }
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetOnComplete(std::function<void()> onComplete);
    // Called after every step, the last one included.
    Tween& SetOnUpdate(std::function<void()> onUpdate);
    // Game time by default; unscaled time keeps running while the game is paused.
    Tween& SetIgnoreTimeScale(bool ignore);

    // Internal to Tweener: whether it belongs to the target (the component itself or any component of an object).
    bool Targets(const Object& target) const;
    bool TargetGone() const;
    // Advances by the frame's time; true when finished.
    bool Advance(double scaledDelta, double unscaledDelta);
    void Complete();

private:
    int id_;
    const Object* target_;
    const Object* targetOwner_;
    std::shared_ptr<LifeToken> targetLife_;
    float duration_;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    bool ignoreTimeScale_ = false;
    Ease ease_ = Ease::Linear;
    Start start_;
    Step step_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

}  // namespace engine
