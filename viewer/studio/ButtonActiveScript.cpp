/*
 * Switches between the automatic tour and the manual camera and colours the two mode buttons to
 * match. JustClicked passes the choice on to JumpAnimation, while SetButtons changes the look
 * alone; both end in ColourButtons, which reads buttonActive.
 */
#include "viewer/studio/ButtonActiveScript.h"

#include "engine/ui/UiImage.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {
namespace {

void Colour(const engine::Ref<engine::SceneObject>& button, glm::vec4 colour) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::UiImage>()) image->color = colour;
}

}  // namespace

void ButtonActiveScript::OnStart() {
    controller = JumpAnimation::instance();
    // SetButtons also writes StartPressed, so a state set before the start survives this line.
    buttonActive = !StartPressed;
    playbackController = PlaybackController::instance();
    ColourButtons();
}

void ButtonActiveScript::JustClicked(int targetIndex) {
    // Index 0 gives false here and true for SetCameraMovementMode; index 1 gives the reverse.
    buttonActive = targetIndex > 0;
    if (JumpAnimation* transport = controller.get()) transport->SetCameraMovementMode(targetIndex <= 0);
    ColourButtons();
}

void ButtonActiveScript::SetButtons(bool activ) {
    StartPressed = activ;
    buttonActive = !activ;
    // Looked up again because this can be called before OnStart has found the controller.
    if (!playbackController) playbackController = PlaybackController::instance();
    ColourButtons();
}

void ButtonActiveScript::ColourButtons() const {
    const PlaybackController* playback = playbackController.get();
    if (!playback || playback->isARScene) return;
    const BottomPanelReferences* panel = playback->CurrentBottomPanel();
    if (!panel) return;
    Colour(panel->buttonAnim, buttonActive ? unPressedColor : pressedColor);
    Colour(panel->buttonManual, buttonActive ? pressedColor : unPressedColor);
}

}  // namespace quorrix
