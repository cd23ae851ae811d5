#include "engine/video/VideoPlayerComponent.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"

#include <vector>

namespace engine {
namespace {

struct PlayerList {
    std::vector<VideoPlayerComponent*> players;
    bool soundInUse = false;  // the sound output opens with the first player
};

PlayerList& Players() { return Installed<PlayerList>::Get("engine::VideoPlayerComponent"); }

}  // namespace

void VideoPlayerComponent::AdvanceAll() {
    PlayerList& list = Players();
    if (!list.soundInUse) return;
    // By index: players leave the list only when destroyed at the end of a frame; ones created by an event
    // meanwhile start next frame.
    const double dt = Time::deltaTime();
    const std::size_t count = list.players.size();
    for (std::size_t i = 0; i < count; ++i)
        if (list.players[i]->isActiveAndEnabled()) list.players[i]->player().Update(dt);
    AudioOutput::Instance().Advance(Time::unscaledDeltaTime());
}

void VideoPlayerComponent::OnCreate() {
    PlayerList& list = Players();
    list.soundInUse = true;
    list.players.push_back(this);
}

void VideoPlayerComponent::OnEnable() { player_.SetEnabled(true); }
void VideoPlayerComponent::OnDisable() { player_.SetEnabled(false); }

void VideoPlayerComponent::OnDestroy() { std::erase(Players().players, this); }

SystemState VideoPlayerComponent::NewSystem() { return SystemState::Make<PlayerList>(); }

}  // namespace engine
