/*
 * Keeps the play button's sprite and the transport in step. Click flips isClicked and then resumes
 * or pauses JumpAnimation, whereas ShowStoppedState and ShowPlayingState change the look and the
 * flag without touching playback.
 */
#include "viewer/studio/ButtonStateHandler.h"

#include "engine/ui/UiImage.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

void ButtonStateHandler::OnStart() {
    const PlaybackController* controller = PlaybackController::instance();
    // A button that is already assigned is kept, and in an AR scene none is looked up.
    if (myBtn || !controller || controller->isARScene) return;
    if (const BottomPanelReferences* panel = controller->CurrentBottomPanel()) myBtn = panel->playButton;
}

void ButtonStateHandler::Click() {
    const bool wasShownStopped = isClicked;
    isClicked = !isClicked;
    JumpAnimation* transport = jumpAnimation ? jumpAnimation.get() : JumpAnimation::instance();
    if (wasShownStopped) {
        Show(Pause);
        if (!transport) return;
        // Set before ResumePlay because pressing the scrub slider on a paused video leaves this
        // flag false.
        transport->videoWasPlayingBeforeScrubbing = true;
        transport->ResumePlay();
    } else {
        Show(Play);
        if (transport) transport->Pause();
    }
}

void ButtonStateHandler::ShowStoppedState() {
    Show(Play);
    isClicked = true;
}

void ButtonStateHandler::ShowPlayingState() {
    Show(Pause);
    isClicked = false;
}

void ButtonStateHandler::Show(const std::shared_ptr<engine::Sprite>& sprite) const {
    const engine::Button* button = myBtn.get();
    // Without a button the sprite is skipped, but the callers still update isClicked.
    if (!button) return;
    if (auto* image = button->GetComponent<engine::UiImage>()) image->sprite = sprite;
}

}  // namespace quorrix
