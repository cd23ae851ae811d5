#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

class JumpAnimation;
class PlaybackController;

// The automatic-tour and manual-camera buttons of the bottom panel: a click sets the camera mode, and the
// button of the mode in force takes the pressed colour.
class ButtonActiveScript : public engine::Behaviour {
public:
    bool StartPressed = true;
    // True while the manual button is the pressed one.
    bool buttonActive = false;
    glm::vec4 pressedColor{0.267f, 0.522f, 0.804f, 31.0f / 255.0f};
    glm::vec4 unPressedColor{0.19f, 0.19f, 0.19f, 31.0f / 255.0f};
    engine::Ref<JumpAnimation> controller;
    engine::Ref<PlaybackController> playbackController;

    // 0 the automatic tour, 1 the manual camera.
    void JustClicked(int targetIndex);
    void SetButtons(bool activ);
    void RemoteClicked() {}

protected:
    void OnStart() override;

private:
    void ColourButtons() const;
};

}  // namespace quorrix
