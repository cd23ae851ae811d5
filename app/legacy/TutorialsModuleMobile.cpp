/*
 * Runs two tutorial videos by number, 1 or 2, through one shared set of methods that pick the
 * right player, sound, flags and overlay. OnStart has to come first, since it fills the per-video
 * records the other methods read. A play button resets the other video, then a routine prepares
 * the player, starts it and hides the overlay a second later. OnUpdate copies frames to the page,
 * moves the slider and resets a video at its end. The isPlaying flags decide whether an overlay
 * may hide, and the controlsOn flags decide what a tap does.
 */
#include "app/legacy/TutorialsModuleMobile.h"

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayerComponent.h"

namespace quorrix {
namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->sceneObject().SetActive(shown);
}

}  // namespace

// The sources are made here, so OnStart already has them to hand to the players.
TutorialsModuleMobile::TutorialsModuleMobile()
    : sound1_(std::make_unique<engine::AudioSource>()), sound2_(std::make_unique<engine::AudioSource>()) {}

TutorialsModuleMobile::~TutorialsModuleMobile() {
    ReleaseSounds();
    // Cleared only when it still points here, so that destroying an older page does not drop a
    // newer one that has taken its place.
    if (instance.get() == this) instance = nullptr;
}

void TutorialsModuleMobile::OnStart() {
    instance = this;
    // The values are positional: their order must match the fields of VideoPlayerInfo.
    vid1_ = {videoPlayer_1, playBtn_video1, pauseBtn_video1, rawImage_video1, initialImg1, slider_video1, controls_video1};
    vid2_ = {videoPlayer_2, playBtn_video2, pauseBtn_video2, rawImage_video2, initialImg2, slider_video2, controls_video2};
    for (int video : {1, 2}) {
        VideoPlayerInfo& vid = Video(video);
        if (vid.videoPlayer) {
            engine::VideoPlayer& player = vid.videoPlayer->player();
            player.SetPlayOnEnable(false);
            player.SetAudioOutputMode(engine::VideoAudioOutputMode::AudioSource);
            // The player gets a bare pointer to a source this page owns, which is why
            // ReleaseSounds must take it back before the source is freed.
            player.SetTargetAudioSource(0, video == 1 ? sound1_.get() : sound2_.get());
        }
        // The number is captured by copy because the click comes long after the loop has ended.
        if (vid.playBtn) vid.playBtn->onClick.Subscribe(*this, [this, video] {
            PlayVideo(video);
            IsPlaying(video) = true;
        });
        if (vid.pauseBtn) vid.pauseBtn->onClick.Subscribe(*this, [this, video] {
            PauseVideo(video);
            IsPlaying(video) = false;
        });
    }
    if (videoArea1) videoArea1->onClick.Subscribe(*this, [this] { HandleControls_video1(); });
    if (videoArea2) videoArea2->onClick.Subscribe(*this, [this] { HandleControls_video2(); });
}

void TutorialsModuleMobile::OnDestroy() { ReleaseSounds(); }

// The players may outlive the page's sound sources: they let go of them first.
void TutorialsModuleMobile::ReleaseSounds() {
    // Called from OnDestroy and from the destructor; in the destructor the sources still exist, as
    // members are freed only after its body ends.
    for (const engine::Ref<engine::VideoPlayerComponent>& player : {videoPlayer_1, videoPlayer_2}) {
        if (!player) continue;
        player->player().Stop();
        player->player().SetTargetAudioSource(0, nullptr);
    }
}

void TutorialsModuleMobile::PlayVideo(int video) {
    // Resetting the other video first is what keeps one playing at a time: it stops that player
    // and its sound and clears its flag.
    ResetVideo(video == 1 ? 2 : 1);
    StartRoutine(PlayVideoCoroutine(video));
}

engine::Routine TutorialsModuleMobile::PlayVideoCoroutine(int video) {
    VideoPlayerInfo& vid = Video(video);
    if (!vid.videoPlayer) co_return;
    engine::VideoPlayer& player = vid.videoPlayer->player();
    // Preparing takes time, so the routine checks every half second and leaves the poster up until
    // the player is ready.
    player.Prepare();
    while (!player.IsPrepared()) co_await engine::WaitSeconds(0.5);
    Show(vid.playBtn, false);
    Show(vid.pauseBtn, true);
    if (vid.rawImg) vid.rawImg->SetEnabled(true);
    if (vid.initialImg) vid.initialImg->SetActive(false);
    player.Play();
    if (auto* sound = video == 1 ? sound1_.get() : sound2_.get()) sound->Play();
    const float start = vid.slider ? vid.slider->value() : 0.0f;
    // The slider value is a share of the whole video: 0.25 of 1000 frames starts at frame 250, and
    // without a slider playback starts at frame 0.
    player.SetFrame(static_cast<std::int64_t>(start * static_cast<float>(player.FrameCount())));
    co_await engine::WaitSeconds(1.0);
    // With forceOff the overlay hides only if the video still counts as playing, so one paused
    // within that second keeps its buttons.
    HandleControls(video, true);
}

void TutorialsModuleMobile::PauseVideo(int video) {
    // A pending hide would otherwise take away the play button that is about to be shown; the
    // timers of both videos are stopped.
    CancelHideControls();
    VideoPlayerInfo& vid = Video(video);
    if (vid.videoPlayer) vid.videoPlayer->player().Pause();
    if (auto* sound = video == 1 ? sound1_.get() : sound2_.get()) sound->Pause();
    Show(vid.pauseBtn, false);
    Show(vid.playBtn, true);
}

void TutorialsModuleMobile::OnUpdate() {
    for (int video : {1, 2}) {
        VideoPlayerInfo& vid = Video(video);
        if (!vid.videoPlayer) continue;
        const engine::VideoPlayer& player = vid.videoPlayer->player();
        engine::VideoFrameTexture& picture = video == 1 ? picture1_ : picture2_;
        if (vid.rawImg && picture.Update(player)) vid.rawImg->texture = picture.texture();
        // A frame count of 0 would divide by zero below and make the end test true at once.
        if (!IsPlaying(video) || player.FrameCount() == 0) continue;
        const auto count = static_cast<std::int64_t>(player.FrameCount());
        if (vid.slider) vid.slider->SetValueWithoutNotify(static_cast<float>(player.Frame()) / static_cast<float>(count));
        // Frames count from 0, so a video of 300 frames ends at frame 299, and the reset brings
        // back its poster and play button.
        if (player.Frame() >= count - 1) ResetVideo(video);
    }
}

void TutorialsModuleMobile::ResetVideo(int video) {
    VideoPlayerInfo& vid = Video(video);
    if (vid.slider) vid.slider->SetValueWithoutNotify(0.0f);
    Show(vid.playBtn, true);
    Show(vid.pauseBtn, false);
    if (vid.videoPlayer) vid.videoPlayer->player().Stop();
    if (auto* sound = video == 1 ? sound1_.get() : sound2_.get()) sound->Stop();
    IsPlaying(video) = false;
    ShowControls(video);
    if (vid.rawImg) vid.rawImg->SetEnabled(false);
    if (vid.initialImg) vid.initialImg->SetActive(true);
}

void TutorialsModuleMobile::ResetVideos() {
    ResetVideo1();
    ResetVideo2();
}

void TutorialsModuleMobile::ShowControls(int video) {
    if (auto& controls = Video(video).controls) {
        controls->alpha = 1.0f;
        controls->blocksRaycasts = true;
    }
}

void TutorialsModuleMobile::HideControls(int video) {
    if (auto& controls = Video(video).controls) {
        // Alpha alone would leave invisible buttons that still catch taps, so the overlay also
        // stops blocking raycasts and the picture beneath receives them.
        controls->alpha = 0.0f;
        controls->blocksRaycasts = false;
    }
}

void TutorialsModuleMobile::HideControls1() {
    HideControls(1);
    controlsOn_video1 = false;
}

void TutorialsModuleMobile::HideControls2() {
    HideControls(2);
    controlsOn_video2 = false;
}

void TutorialsModuleMobile::HandleTap(int video) {
    bool& controlsOn = ControlsOn(video);
    if (controlsOn) {
        // While the video is not playing the overlay stays, as it holds the way to start it.
        if (IsPlaying(video)) {
            HideControls(video);
            controlsOn = false;
        }
    } else {
        ShowControls(video);
        controlsOn = true;
    }
    if (!IsPlaying(video)) return;
    engine::RoutineHandle& hide = video == 1 ? hide1_ : hide2_;
    // Each tap during playback restarts the one-second wait, so an earlier timer cannot hide an
    // overlay that was just brought back.
    StopRoutine(hide);
    hide = StartRoutine(HideControlsLater(video));
}

engine::Routine TutorialsModuleMobile::HideControlsLater(int video) {
    co_await engine::WaitSeconds(1.0);
    if (video == 1) HideControls1();
    else HideControls2();
}

void TutorialsModuleMobile::CancelHideControls() {
    StopRoutine(hide1_);
    StopRoutine(hide2_);
}

void TutorialsModuleMobile::HandleControls(int video, bool forceOff) {
    bool& controlsOn = ControlsOn(video);
    if (!controlsOn && !forceOff) {
        ShowControls(video);
        controlsOn = true;
    } else if (IsPlaying(video)) {
        HideControls(video);
        controlsOn = false;
    }
}

}  // namespace quorrix
