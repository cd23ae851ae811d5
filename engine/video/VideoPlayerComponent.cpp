#include "engine/video/VideoPlayerComponent.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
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
        const double dt = Time::deltaTime();
        const std::vector<VideoPlayerComponent*> players = Players();
        for (VideoPlayerComponent* p : players)
            if (std::find(Players().begin(), Players().end(), p) != Players().end() && p->isActiveAndEnabled())
                p->player().Update(dt);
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
