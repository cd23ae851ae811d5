/*
 * Replays a recording against the clock. Assigning one fills in missing times and restarts the
 * routine, which hands each pose to the player once its timestamp has been reached.
 */
#include "motion/live/AIOutputPlayback.h"

#include "common/SingletonSlot.h"
#include "engine/core/Time.h"

namespace quorrix {

void AIOutputPlayback::OnCreate() { player_ = SingletonSlot<AIPlayer>::Find(); }

void AIOutputPlayback::AssignAnimation(AIOutputAnimation animation) {
    // Index 15 becomes 0.5 s, while index 0 stays at 0.
    for (std::size_t i = 0; i < animation.poses.size(); ++i)
        if (animation.poses[i].timestamp == 0.0f) animation.poses[i].timestamp = static_cast<float>(i) / kFilledFrameRate;
    animation_ = std::move(animation);
    // Two routines would otherwise read the same recording and both drive the player.
    StopStopPlayBack();
    playback_ = StartRoutine(Playback());
}

void AIOutputPlayback::StopStopPlayBack() {
    if (playback_.IsRunning()) StopRoutine(playback_);
}

engine::Routine AIOutputPlayback::Playback() {
    const double start = engine::Time::time();
    std::size_t i = 0;
    for (;;) {
        if (!animation_ || i >= animation_->poses.size()) co_return;
        const AIOutputFrame& frame = animation_->poses[i];
        // Late poses are played one per rendered frame and not skipped, so a recording denser than
        // the frame rate plays slower than it was taken.
        if (frame.timestamp <= engine::Time::time() - start) {
            // Without a player the recording still advances to its end.
            if (player_) player_->SampleFromValues(frame.pose);
            ++i;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace quorrix
