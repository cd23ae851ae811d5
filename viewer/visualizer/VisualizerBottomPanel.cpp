/*
 * Links the panel's controls to the hub's scan, the video player, the like request and the
 * screen's orientation. OnCreate subscribes to the hub, the orientation, the progress and the
 * slider; if it finds no hub, subscribed_ stays false and the other engine callbacks do nothing.
 * Progress flows from VideoController to slider and clock, and a drag flows back to the player
 * while seeking_ is set. The two panel groups slide in and out together, on the fullscreen switch
 * or a turn of the screen.
 */
#include "viewer/visualizer/VisualizerBottomPanel.h"

#include <cstdio>

#include "api/RateScanResponse.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumber.h"
#include "engine/json/JsonRecord.h"
#include "engine/ui/CanvasGroup.h"
#include "screen/ScreenWatcher.h"

namespace quorrix {
namespace {

constexpr glm::vec4 kWhite{1.0f};

void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

// A panel group takes clicks again once its slide has ended.
void CatchInput(const engine::Ref<CanvasGroupSlider>& slider) {
    if (!slider) return;
    if (auto* group = slider->sceneObject().GetComponent<engine::CanvasGroup>()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

}  // namespace

// Drops the fraction and splits the whole seconds: 3725.9 becomes 3725, then 1 hour, 62 % 60 = 2
// minutes and 5 seconds, giving "01:02:05". Zero and negative input give "00:00:00". Hours are not
// wrapped, so 100 hours print with three digits.
std::string VisualizerBottomPanel::TimeText(double seconds) {
    const long total = seconds > 0.0 ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

void VisualizerBottomPanel::OnCreate() {
    VisualizerController* hub = VisualizerController::ForSceneComponent(visualizer, sceneObject(), debugLevel);
    if (!hub) return;
    // Set once a hub is found; OnStart, OnEnable and OnDestroy rely on it.
    subscribed_ = true;
    orientationSubscription_ = ScreenWatcher::Instance().OnOrientationChange.Subscribe(
        *this, [this](engine::ScreenOrientation orientation) { FullscreenOrientation(orientation); });
    sceneSubscription_ =
        hub->OnSetScene.Subscribe(*this, [this](const VisualizerController::Scan& scan) { SetSceneInfo(scan); });
    if (videoController)
        progressSubscription_ = videoController->OnVideoProgress.Subscribe(
            *this, [this](engine::VideoPlayer& player, float fraction) { UpdateVideoControls(player, fraction); });
    if (videoSlider) videoSlider->onValueChanged.Subscribe(*this, [this](float value) { SeekVideo(value); });
}

void VisualizerBottomPanel::OnStart() {
    if (!subscribed_) return;
    FullscreenOrientation(ScreenWatcher::Instance().GetOrientation());
    // VideoController has no player until its own OnCreate has run, so the player is asked for
    // here and not in this panel's OnCreate.
    engine::VideoPlayer* player = videoController ? videoController->Player() : nullptr;
    if (!player) return;
    // Playback can also start without the play button, as after preparation, so the buttons follow
    // the player's event.
    player->started.Subscribe(*this, [this](engine::VideoPlayer&) {
        SetInteractable(playButton, true);
        SetShown(pauseButton ? &pauseButton->sceneObject() : nullptr, true);
        SetShown(playButton ? &playButton->sceneObject() : nullptr, false);
    });
}

// Catches up with a scan that the hub received before the panel was listening.
void VisualizerBottomPanel::OnEnable() {
    if (subscribed_ && visualizer && visualizer->LoadedScene()) SetSceneInfo(visualizer->LoadedScene());
}

void VisualizerBottomPanel::OnDestroy() {
    if (!subscribed_) return;
    if (visualizer) visualizer->OnSetScene.Unsubscribe(sceneSubscription_);
    if (videoController) videoController->OnVideoProgress.Unsubscribe(progressSubscription_);
    // Asked for only while it exists, since the watcher may be gone before the panel.
    if (ScreenWatcher::HasInstance()) ScreenWatcher::Instance().OnOrientationChange.Unsubscribe(orientationSubscription_);
}

// Also ends a successful like request: it shows the service's counts and makes the like button
// usable again.
void VisualizerBottomPanel::SetSceneInfo(const VisualizerController::Scan& scan) {
    if (!scan) return;
    if (labelScanTitle) labelScanTitle->text = scan->Title();
    if (labelUsername) labelUsername->text = scan->Username();
    if (labelViews) labelViews->text = scan->Views();
    if (labelLikes) labelLikes->text = scan->Likes();
    if (likeImage) likeImage->color = scan->IsLiked() ? likeActive : kWhite;
    SetInteractable(likeButton, true);
    SetInteractable(shareButton, true);
}

// Exactly one of the two buttons is shown, even when there is no player to act on.
void VisualizerBottomPanel::SetPlayback(bool play) {
    SetShown(playButton ? &playButton->sceneObject() : nullptr, !play);
    SetShown(pauseButton ? &pauseButton->sceneObject() : nullptr, play);
    engine::VideoPlayer* player = videoController ? videoController->Player() : nullptr;
    if (!player) return;
    if (play) player->Play();
    else player->Pause();
}

// The flag must change first, because SeekVideo obeys it. On press the video pauses and jumps to
// the slider's place; on release it plays on and the last call does nothing, as the drag has
// already set the time.
void VisualizerBottomPanel::SetSeekingVideo(bool seeking) {
    seeking_ = seeking;
    SetPlayback(!seeking);
    if (videoSlider) SeekVideo(videoSlider->value());
}

// Slider changes outside a drag are ignored. The fraction is a share of the length: 0.25 of a 40 s
// video seeks to 10 s.
void VisualizerBottomPanel::SeekVideo(float fraction) {
    engine::VideoPlayer* player = videoController ? videoController->Player() : nullptr;
    if (seeking_ && player) player->SetTime(player->Length() * fraction);
}

void VisualizerBottomPanel::UpdateVideoControls(const engine::VideoPlayer& player, float fraction) {
    // Set without notice, so that reported progress does not come back as a slider change.
    if (videoSlider) videoSlider->SetValueWithoutNotify(fraction);
    if (labelTime) labelTime->text = TimeText(player.Length() * fraction);
}

void VisualizerBottomPanel::ToggleLike() {
    VisualizerController* hub = visualizer.get();
    if (!hub || !hub->LoadedScene() || !quorrixAPI) return;
    const VisualizerController::Scan scan = hub->LoadedScene();
    const bool wasLiked = scan->IsLiked();
    // Blocks a second request until this one is answered; restore or SetSceneInfo enables the
    // button again.
    SetInteractable(likeButton, false);
    // The new state shows before the service answers.
    if (likeImage) likeImage->color = wasLiked ? kWhite : likeActive;
    // The answer may come after the panel is gone, so the callbacks hold a Ref and test it.
    engine::Ref<VisualizerBottomPanel> self = this;
    // Shared by a failed request and an unreadable answer: both put back the colour from before
    // the press.
    const auto restore = [self, wasLiked] {
        if (!self) return;
        if (self->likeImage) self->likeImage->color = wasLiked ? self->likeActive : kWhite;
        SetInteractable(self->likeButton, true);
    };
    quorrixAPI->SendLikeRequest(
        std::to_string(scan->Id()), [restore](const ErrorResponse&) { restore(); },
        [self, scan, restore](const engine::WebRequest& response) {
            const engine::Result<RateScanResponse> reply = engine::FromJson<RateScanResponse>(response.Text());
            if (!reply) {
                engine::Log::Warning("The like answer cannot be read: " + reply.error());
                return restore();
            }
            // The record is updated even if the panel is gone, because the callback holds the scan
            // itself.
            scan->SetLikes(reply->likes_count);
            // A text that is not a whole number counts as 0, so as not liked.
            scan->SetIsLiked(engine::ParseWholeNumber<std::int32_t>(reply->is_scan_liked).value_or(0));
            if (self) self->SetSceneInfo(scan);
        });
}

// One shown group is enough, and an unassigned slider counts as not shown.
bool VisualizerBottomPanel::AnyGroupShown() const {
    return (staticGroupSlider && staticGroupSlider->IsActive()) ||
           (playbackControlGroupSlider && playbackControlGroupSlider->IsActive());
}

void VisualizerBottomPanel::SlideGroups(bool in) {
    // Handed to each slider in both directions, so it may run twice for one slide; setting the
    // same flags again does no harm.
    const auto done = [self = engine::Ref<VisualizerBottomPanel>(this)] {
        if (!self) return;
        CatchInput(self->staticGroupSlider);
        CatchInput(self->playbackControlGroupSlider);
    };
    for (const auto& slider : {staticGroupSlider, playbackControlGroupSlider}) {
        if (!slider) continue;
        if (in) slider->TransitionToActive(done);
        else slider->TransitionToInactive(done);
    }
}

void VisualizerBottomPanel::ToggleFullscreen() {
    // If just one group is shown, both are sent out, which brings them back in step.
    if (AnyGroupShown()) return SlideGroups(false);
    engine::Log::Info("active");
    SlideGroups(true);
}

// Landscape hides both switch icons and slides out whatever is shown, leaving the picture free;
// any other orientation brings the groups in.
void VisualizerBottomPanel::FullscreenOrientation(engine::ScreenOrientation orientation) {
    const bool landscape = orientation == engine::ScreenOrientation::LandscapeLeft ||
                           orientation == engine::ScreenOrientation::LandscapeRight;
    if (!landscape) {
        const bool staticShown = staticGroupSlider && staticGroupSlider->IsActive();
        SetShown(expandFullscreen.get(), !staticShown);
        SetShown(shrinkFullscreen.get(), staticShown);
        SlideGroups(true);
        return;
    }
    SetShown(expandFullscreen.get(), false);
    SetShown(shrinkFullscreen.get(), false);
    if (AnyGroupShown()) SlideGroups(false);
}

// Each object follows its own flag, so a scan with both flags shows both warnings and a scan with
// one hides the other. With neither flag the objects are left untouched.
void VisualizerBottomPanel::Alert() {
    const VisualizerController::Scan scan = visualizer ? visualizer->LoadedScene() : nullptr;
    if (!scan) return;
    const bool estimated = scan->WarningEstimatedSensor();
    const bool multiple = scan->WarningMultiplePeople();
    if (!estimated && !multiple) return;
    SetShown(warningEstimated.get(), estimated);
    SetShown(warningMultiplePeople.get(), multiple);
}


}  // namespace quorrix
