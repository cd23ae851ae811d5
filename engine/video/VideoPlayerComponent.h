#pragma once

#include "engine/core/SystemState.h"
#include "engine/scene/Behaviour.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

class Runtime;

// A video player on a scene object. Every player advances at the start of the frame, so the frame's
// updates see the picture that is on screen. Disabling the component stops the player; enabling plays it
// from the start when its play-on-enable is set.
class VideoPlayerComponent : public Behaviour {
public:
    VideoPlayer& player() { return player_; }
    const VideoPlayer& player() const { return player_; }

    // The runtime's step at the start of the frame: every active player, then the sound output, from the
    // runtime's first player on.
    static void AdvanceAll();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Runtime;
    static SystemState NewSystem();

    VideoPlayer player_;
};

}  // namespace engine
