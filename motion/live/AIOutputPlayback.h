#pragma once

#include <optional>

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "motion/live/AIOutputAnimation.h"
#include "motion/ai/AIPlayer.h"

namespace quorrix {

// Plays a pose recording into the scene's AI player once, each pose not before its time and at most one per
// rendered frame.
class AIOutputPlayback : public engine::Behaviour {
public:
    static constexpr float kFilledFrameRate = 30.0f;

    // Keeps the recording, gives every frame stamped exactly 0 the time i / 30 s, and starts playing it from
    // its first frame (a running playback stops first).
    void AssignAnimation(AIOutputAnimation animation);
    void StopStopPlayBack();

    const std::optional<AIOutputAnimation>& animation() const { return animation_; }
    bool IsPlaying() const { return playback_.IsRunning(); }

protected:
    void OnCreate() override;

private:
    engine::Routine Playback();

    engine::Ref<AIPlayer> player_;
    std::optional<AIOutputAnimation> animation_;
    engine::RoutineHandle playback_;
};

}  // namespace quorrix
