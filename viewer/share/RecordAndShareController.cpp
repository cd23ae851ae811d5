/*
 * Runs a recording as a chain of coroutines and callbacks. The kick-off coroutine rewinds the
 * video, points the recording cameras at a new texture, starts the recorder and stops it after the
 * video's length; meanwhile OnLateUpdate() advances the recorder's clock and copies a band of that
 * texture. The finished file comes back through OnEncoderFinished() to OnRecording(), which stores
 * the path and starts ShareCo(). A result is accepted only while isInRecordingCycle_ is set, and
 * CancelRecording() clears that flag and stops both coroutines.
 */
#include "viewer/share/RecordAndShareController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweener.h"
#include "overlays/ShowErrorMessage.h"
#include "viewer/share/ShareRecordedFile.h"

namespace quorrix {
namespace {

// Added to the main camera's field of view, so the recording sees wider than the screen: 60
// becomes 80.
constexpr float kRecordingFieldOfViewExtra = 20.0f;
constexpr float kNoticeFade = 0.5f;
constexpr float kNoticeShown = 4.0f;
constexpr double kShareDelay = 0.5;

}  // namespace

RecordAndShareController* RecordAndShareController::instance() {
    return engine::FindObjectOfType<RecordAndShareController>();
}

// A 1080 x 1920 screen gives a 675 x 1200 texture and a 4:3 video 506 high (506.25 floored). That
// is 42.17 percent of the texture's height, so scaleY is about 0.42. A 1920 x 1080 screen gives
// 1200 x 675 and a video height of 900, so scaleY is about 1.33 and the caller has to limit it.
RecordAndShareController::Geometry RecordAndShareController::GeometryFor(int screenWidth, int screenHeight) {
    Geometry geometry;
    geometry.textureWidth = static_cast<int>(std::floor(static_cast<float>(screenWidth) / kScreenDivisor));
    geometry.textureHeight = static_cast<int>(std::floor(static_cast<float>(screenHeight) / kScreenDivisor));
    geometry.videoHeight = static_cast<int>(std::floor(static_cast<float>(geometry.textureWidth) * 3.0f * 0.25f));
    const float percentOfTexture =
        static_cast<float>(geometry.videoHeight) / (static_cast<float>(geometry.textureHeight) / 100.0f);
    geometry.scaleY = (100.0f - (100.0f - percentOfTexture)) / 100.0f;
    return geometry;
}

// Solves the height from an aspect ratio: 4 and 3 with a current width of 800 give 600.
float RecordAndShareController::GetRelativeHeight(float ratioWidth, float ratioHeight, float currentWidth) {
    return ratioHeight * currentWidth / ratioWidth;
}

// Scene references may be left unset, so an empty one is skipped.
void RecordAndShareController::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

CommunicationWithNative* RecordAndShareController::Bridge() {
    if (!communicationWithNative_) communicationWithNative_ = engine::FindObjectOfType<CommunicationWithNative>();
    return communicationWithNative_.get();
}

std::string RecordAndShareController::CurrentScanId() {
    return Bridge() ? Bridge()->viewerSettings().scanId : std::string();
}

double RecordAndShareController::VideoLength() const {
    return videoController ? videoController->player().Length() : 0.0;
}

void RecordAndShareController::OnStart() {
    Bridge();
    if (!visualizerCamera) visualizerCamera = JumpAnimation::instance();
    SetActive(backButtonGO, false);
    SetActive(popupBg, false);
    SetActive(VideoSliderForRecording, false);
    SetActive(interactionBlockerOverlayBg, false);
    if (videoSliderForRecordingSlider) videoSliderForRecordingSlider->SetValue(0.0f);
    if (!mainCam) mainCam = engine::Camera::main();
    if (autoStartRecordingOnStartup) recordRoutine_ = StartRoutine(RecordAndShareKickOffCoroutine());
}

void RecordAndShareController::OnDestroy() { CancelRecording(); }

void RecordAndShareController::TriggerRecordAndShare() {
    // A short or missing video is only logged; the recording goes ahead.
    if (VideoLength() <= 1.0) engine::Log::Warning("Video too small to record!");
    // A finished file is shared again only for the scan it was filmed from. The cycle flag goes up
    // first because OnRecording() ignores results outside a cycle. Without a bridge the scan can't
    // be compared, so the view is filmed anew.
    if (!recordedPath_.empty() && Bridge() && lastRecordedScanId_ == CurrentScanId()) {
        isInRecordingCycle_ = true;
        OnRecording(recordedPath_);
        return;
    }
    // A share still waiting from the last recording must not wake during this one: it would find
    // the path cleared and switch the recording cameras off.
    StopRoutine(shareRoutine_);
    StopRoutine(recordRoutine_);
    recordRoutine_ = StartRoutine(RecordAndShareKickOffCoroutine());
}

engine::Routine RecordAndShareController::RecordAndShareKickOffCoroutine() {
    if (videoSliderForRecordingSlider) videoSliderForRecordingSlider->SetValue(0.0f);
    const std::optional<std::filesystem::path> folder = ViewRecording::WritableFolder();
    // WritableFolder() has told the user already; leaving here keeps the earlier recording's path
    // and scan id.
    if (!folder) co_return;
    isInRecordingCycle_ = true;
    // Cleared up front, so a cancelled recording leaves no older file to be shared in its place.
    recordedPath_.clear();
    if (Bridge()) lastRecordedScanId_ = CurrentScanId();

    if (videoController) {
        engine::VideoPlayer& video = videoController->player();
        video.SetTime(0.0);
        video.Play();
    }
    if (visualizerCamera && !visualizerCamera->isAnimationOn()) visualizerCamera->SetCameraMovementMode(true);

    SetActive(backButtonGO, true);
    SetActive(VideoSliderForRecording, true);
    SetActive(interactionBlockerOverlayBg, true);

    geometry_ = GeometryFor(engine::Screen::width(), engine::Screen::height());
    // On a screen wider than high the band would reach past the top of the view: it then takes the whole view.
    bandScaleY_ = std::min(geometry_.scaleY, 1.0f);
    // Offset plus scale must not pass 1, or the band would leave the texture: a scale of 0.42
    // keeps the offset at 0.28, while 0.8 lowers it to 0.2.
    bandOffsetY_ = std::min(kBandOffsetY, 1.0f - bandScaleY_);
    recordingTexture_ = std::make_shared<engine::RenderTexture>(std::max(2, geometry_.textureWidth),
                                                               std::max(2, geometry_.textureHeight), 24, 2);
    if (blitToScreen) blitToScreen->targetTexture = recordingTexture_;
    if (!mainCam) mainCam = engine::Camera::main();
    for (const engine::Ref<engine::Camera>& camera : {recordingMainCamera, recordingGroundCamera}) {
        if (!camera) continue;
        camera->targetTexture = recordingTexture_;
        camera->SetEnabled(true);
    }
    if (recordingMainCamera && mainCam) {
        recordingMainCamera->fieldOfView = mainCam->fieldOfView + kRecordingFieldOfViewExtra;
        // The viewer changes what its camera draws and clears per scan (the ground drawn by its own camera).
        recordingMainCamera->cullingMask = mainCam->cullingMask;
        recordingMainCamera->clearFlags = mainCam->clearFlags;
    }
    // Has to follow the block above: the ground camera takes the widened angle, so both cameras'
    // views match.
    if (recordingGroundCamera && recordingMainCamera) recordingGroundCamera->fieldOfView = recordingMainCamera->fieldOfView;
    toBeRecordedTexture_ = recordingTexture_;

    ShowNotice();
    FollowMainCamera();

    // The cameras, already in place, get two frames on the new texture before the recorder and the
    // progress time start.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    engine::Log::Info("targeRenderTextureWidth:" + std::to_string(geometry_.textureWidth) +
                      ",targeVideoHeight:" + std::to_string(geometry_.videoHeight));
    videoRecordingStartedTime_ = engine::Time::time();
    // The encoder gets the video's height, not the texture's; CopyFrame() later supplies the band
    // that fits it.
    mediaRecorder_.Start(geometry_.textureWidth, geometry_.videoHeight, *folder,
                         [this](const engine::Result<std::string>& path) { OnEncoderFinished(path); });
    alreadyCreatedAudioRecorder_ = true;

    co_await engine::WaitSeconds{VideoLength()};

    // The path arrives later, through OnEncoderFinished(). The interaction blocker is lifted now,
    // while the slider and back button stay until OnRecording() resets them.
    mediaRecorder_.Stop(VideoLength());
    SetActive(interactionBlockerOverlayBg, false);
}

void RecordAndShareController::OnEncoderFinished(const engine::Result<std::string>& path) {
    // A recording ended outside a cycle (its encoder stopped on its own) is never shared, and its file goes.
    if (!isInRecordingCycle_) {
        if (path) {
            std::error_code ignored;
            std::filesystem::remove(*path, ignored);
        }
        return;
    }
    if (!path) {
        engine::Log::Error("The recording failed: " + path.error());
        ShowErrorMessage("The recording could not be saved: " + path.error());
    }
    // A failure goes on as an empty path, so the cameras and overlays are still reset; ShareCo()
    // then shares nothing.
    OnRecording(path ? *path : std::string());
}

void RecordAndShareController::OnLateUpdate() {
    if (!mediaRecorder_.IsRecording()) return;
    // The clock moves before the copy below, which chooses its frame slot by it.
    mediaRecorder_.Tick();
    const double length = VideoLength();
    // Three seconds into a 12-second video give 0.25. A zero length counts as complete, which also
    // avoids dividing by it, and the floor keeps the value above zero at the start.
    progressbarValue_ = std::max(0.001f, length > 0.0 ? static_cast<float>((engine::Time::time() - videoRecordingStartedTime_) / length) : 1.0f);
    if (videoSliderForRecordingSlider) videoSliderForRecordingSlider->SetValue(progressbarValue_);
    FollowMainCamera();
    // The frame the encoder was made in has not been drawn into the recording yet.
    if (!aFramePassedSinceStartedRecording_) {
        // Skipping this frame loses no video time: the next picture also fills the slots before
        // it.
        aFramePassedSinceStartedRecording_ = true;
        return;
    }
    if (toBeRecordedTexture_) mediaRecorder_.CopyFrame(*toBeRecordedTexture_, {1.0f, bandScaleY_}, {0.0f, bandOffsetY_});
}

void RecordAndShareController::FollowMainCamera() {
    if (!recordingMainCamera || !mainCam) return;
    recordingMainCamera->transform().SetPosition(mainCam->transform().position());
    recordingMainCamera->transform().SetRotation(mainCam->transform().rotation());
}

// Accepts one result per cycle: the flag falls at once, so a second call does nothing until a new
// cycle begins. The path is stored before ShareCo() starts, because that coroutine reads it after
// its delay.
void RecordAndShareController::OnRecording(const std::string& path) {
    if (!isInRecordingCycle_) return;
    isInRecordingCycle_ = false;
    engine::Log::Info("RecordAndShareController: OnRecording(),path:" + path);
    aFramePassedSinceStartedRecording_ = false;
    recordedPath_ = path;
    ResetCamerasAndTextures();
    StopRoutine(shareRoutine_);
    shareRoutine_ = StartRoutine(ShareCo());
}

engine::Routine RecordAndShareController::ShareCo() {
    co_await engine::WaitSeconds{kShareDelay};
    if (recordedPath_.empty()) {
        ResetCamerasAndTextures();
        co_return;
    }
    // The callback may come after this controller is gone, so it tests a reference instead of
    // using a bare pointer.
    engine::Ref<RecordAndShareController> self(this);
    ShareRecordedFile(recordedPath_, [self] {
        if (self) self->OnShare();
    });
}

void RecordAndShareController::OnShare() {
    engine::Log::Info("RecordAndShareController:  OnShare() : User shared recording!");
    ResetCamerasAndTextures();
}

// The notice fades in over 0.5 s, stays for 4 s, then fades out from 4.5 s to 5 s. Tweens of an
// earlier notice are killed first, or they would pull the same alpha in another direction. The
// background object stays active, merely transparent, until the reset.
void RecordAndShareController::ShowNotice() {
    for (int id : noticeTweens_) engine::Tweener::Kill(id);
    noticeTweens_.clear();
    SetActive(popupBg, true);
    if (!popupCanvasGroup) return;
    popupCanvasGroup->alpha = 0.0f;
    noticeTweens_.push_back(engine::Tweener::Alpha(*popupCanvasGroup, 1.0f, kNoticeFade).id());
    noticeTweens_.push_back(
        engine::Tweener::Alpha(*popupCanvasGroup, 0.0f, kNoticeFade).SetDelay(kNoticeFade + kNoticeShown).id());
}

// Undoes the camera and overlay setup of the kick-off coroutine, except the interaction blocker,
// which is lifted elsewhere. One recording can reach this several times, after the result, after
// sharing and on cancel, so it has to bear repeated calls.
void RecordAndShareController::ResetCamerasAndTextures() {
    if (blitToScreen) blitToScreen->targetTexture.reset();
    for (const engine::Ref<engine::Camera>& camera : {recordingMainCamera, recordingGroundCamera}) {
        if (!camera) continue;
        camera->SetEnabled(false);
        camera->targetTexture.reset();
    }
    for (int id : noticeTweens_) engine::Tweener::Kill(id);
    noticeTweens_.clear();
    SetActive(popupBg, false);
    SetActive(backButtonGO, false);
    SetActive(VideoSliderForRecording, false);
}

// The record coroutine stops before the recorder is cancelled, so it can neither start a take
// after its two-frame wait nor stop one later. Cancel() drops the take, so no result reaches
// OnEncoderFinished().
void RecordAndShareController::CancelRecording() {
    aFramePassedSinceStartedRecording_ = false;
    isInRecordingCycle_ = false;
    StopRoutine(recordRoutine_);
    mediaRecorder_.Cancel();
    ResetCamerasAndTextures();
    SetActive(interactionBlockerOverlayBg, false);
    SetActive(VideoSliderForRecording, false);
    StopRoutine(shareRoutine_);
}

// Ends the take at its own clock instead of the video's length; the shortened file still completes
// and is reported. The waiting coroutine's later Stop() then finds no encoder to end.
void RecordAndShareController::StopAudioRecorder() {
    if (!IsRecording()) return;
    mediaRecorder_.Stop(mediaRecorder_.clock());
    alreadyCreatedAudioRecorder_ = false;
}

}  // namespace quorrix
