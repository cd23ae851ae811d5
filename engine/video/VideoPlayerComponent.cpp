#include "engine/video/VideoPlayerComponent.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"

#include <vector>

namespace engine {
namespace {

std::vector<VideoPlayerComponent*>& Players() {
    static std::vector<VideoPlayerComponent*> players;
    return players;
}

// One hook for every player and the sound output, added with the first player.
void EnsureFrameHook() {
    static bool added = false;
    if (added) return;
    added = true;
    FrameLoop::AddHook(FramePhase::Input, "video players", [] {
        // By index: players leave the list only when destroyed at the end of a frame; ones created by an
        // event meanwhile start next frame.
        const double dt = Time::deltaTime();
        const std::size_t count = Players().size();
        for (std::size_t i = 0; i < count; ++i)
            if (Players()[i]->isActiveAndEnabled()) Players()[i]->player().Update(dt);
        AudioOutput::Instance().Advance(Time::unscaledDeltaTime());
    });
}

}  // namespace

void VideoPlayerComponent::OnCreate() {
    EnsureFrameHook();
    Players().push_back(this);
}

void VideoPlayerComponent::OnEnable() { player_.SetEnabled(true); }
void VideoPlayerComponent::OnDisable() { player_.SetEnabled(false); }

void VideoPlayerComponent::OnDestroy() { std::erase(Players(), this); }

}  // namespace engine
