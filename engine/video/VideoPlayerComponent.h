#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

// A video player on a scene object. Every player advances at the start of the frame, so the frame's
// updates see the picture that is on screen. Disabling the component stops the player; enabling plays it
// from the start when its play-on-enable is set.
class VideoPlayerComponent : public Behaviour {
public:
    VideoPlayer& player() { return player_; }
    const VideoPlayer& player() const { return player_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VideoPlayer player_;
};

}  // namespace engine
