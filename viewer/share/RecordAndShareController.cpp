#include "viewer/share/RecordAndShareController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/Screen.h"
#include "engine/os/ShareSheet.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweener.h"
#include "overlays/ShowErrorMessage.h"

namespace quorrix {
namespace {

constexpr float kRecordingFieldOfViewExtra = 20.0f;
constexpr float kNoticeFade = 0.5f;
constexpr float kNoticeShown = 4.0f;
constexpr double kShareDelay = 0.5;

std::filesystem::path RecordingFolder() {
    const std::string folder = engine::Settings::GetOr(RecordAndShareController::folderSetting, "");
    return folder.empty() ? engine::AppFolders::TemporaryCache() : std::filesystem::path(folder);
}

// Whether a file can be made in `folder`: found before the recording rather than after a whole run.
bool CanWriteIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path probe = folder / ".recording-probe";
    FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) return false;
    std::fclose(file);
    std::filesystem::remove(probe, error);
    return true;
}

}  // namespace

RecordAndShareController* RecordAndShareController::instance() {
    return engine::FindObjectOfType<RecordAndShareController>();
}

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

float RecordAndShareController::GetRelativeHeight(float ratioWidth, float ratioHeight, float currentWidth) {
    return ratioHeight * currentWidth / ratioWidth;
}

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
    audioTap_ = engine::AudioOutput::Instance().AddTap(
        [this](const float* interleaved, std::size_t frames, int channels) { OnAudio(interleaved, frames, channels); });
    if (autoStartRecordingOnStartup) recordRoutine_ = StartRoutine(RecordAndShareKickOffCoroutine());
}

void RecordAndShareController::OnDestroy() {
    engine::AudioOutput::Instance().RemoveTap(audioTap_);
    CancelRecording();
    finishing_.reset();
}

void RecordAndShareController::TriggerRecordAndShare() {
    if (VideoLength() <= 1.0) engine::Log::Warning("Video too small to record!");
    if (!recordedPath_.empty() && Bridge() && lastRecordedScanId_ == CurrentScanId()) {
        isInRecordingCycle_ = true;
        OnRecording(recordedPath_);
        return;
    }
    StopRoutine(shareRoutine_);
    StopRoutine(recordRoutine_);
    recordRoutine_ = StartRoutine(RecordAndShareKickOffCoroutine());
}

engine::Routine RecordAndShareController::RecordAndShareKickOffCoroutine() {
    if (videoSliderForRecordingSlider) videoSliderForRecordingSlider->SetValue(0.0f);
    const std::filesystem::path folder = RecordingFolder();
    if (!CanWriteIn(folder)) {
        engine::Log::Warning("Recording not started: " + folder.string() + " is not writable");
        ShowErrorMessage("The recording cannot be saved: the folder " + folder.string() + " is not writable.");
        co_return;
    }
    isInRecordingCycle_ = true;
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
    if (recordingGroundCamera && recordingMainCamera) recordingGroundCamera->fieldOfView = recordingMainCamera->fieldOfView;
    toBeRecordedTexture_ = recordingTexture_;

    ShowNotice();
    FollowMainCamera();

    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    recordingClockStart_ = engine::Time::unscaledTime();
    clock_ = 0.0;
    engine::Log::Info("targeRenderTextureWidth:" + std::to_string(geometry_.textureWidth) +
                      ",targeVideoHeight:" + std::to_string(geometry_.videoHeight));
    videoRecordingStartedTime_ = engine::Time::time();
    CreateEncoder();

    co_await engine::WaitSeconds{VideoLength()};

    FillSlotsTo(static_cast<std::int64_t>(std::ceil(VideoLength() * kFrameRate)) - 1);
    DisposeEncoder();
    SetActive(interactionBlockerOverlayBg, false);
}

void RecordAndShareController::CreateEncoder() {
    engine::AudioOutput& output = engine::AudioOutput::Instance();
    if (!output.HasDevice()) engine::Log::Info("No audio device: the recording takes the scene's sound from the silent output");
    engine::Mp4EncoderSettings settings;
    settings.width = geometry_.textureWidth;
    settings.height = geometry_.videoHeight;
    settings.frameRate = kFrameRate;
    settings.sampleRate = output.SampleRate();
    settings.channels = output.Channels();
    settings.folder = RecordingFolder();
    const int take = ++take_;
    engine::Ref<RecordAndShareController> self(this);
    auto encoder = std::make_unique<engine::BackgroundMp4Encoder>(
        settings, [self, take](const engine::Result<std::string>& path) {
            if (self) {
                self->OnEncoderFinished(take, path);
            } else if (path) {
                std::error_code ignored;
                std::filesystem::remove(*path, ignored);
            }
        });
    lastFrameSlot_ = -1;
    lastFrame_ = engine::Image();
    frameSurface_ = std::make_unique<engine::RenderTexture>(std::max(2, encoder->Width()), std::max(2, encoder->Height()));
    std::lock_guard lock(recorderMutex_);
    mediaRecorder_ = std::move(encoder);
    isRecording_ = true;
    alreadyCreatedAudioRecorder_ = true;
}

void RecordAndShareController::DisposeEncoder() {
    std::lock_guard lock(recorderMutex_);
    isRecording_ = false;
    if (!mediaRecorder_) return;
    mediaRecorder_->Dispose();
    finishing_ = std::move(mediaRecorder_);
}

void RecordAndShareController::OnEncoderFinished(int take, const engine::Result<std::string>& path) {
    // A cancelled take (or one replaced by a newer one) is never shared, and its file goes.
    const bool current = take == take_ && isInRecordingCycle_;
    if (!current) {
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
    OnRecording(path ? *path : std::string());
}

void RecordAndShareController::OnAudio(const float* interleaved, std::size_t frames, int channels) {
    std::lock_guard lock(recorderMutex_);
    if (!mediaRecorder_ || !isRecording_) return;
    mediaRecorder_->CommitSamples({interleaved, frames * static_cast<std::size_t>(channels)}, clock_.load());
}

void RecordAndShareController::OnLateUpdate() {
    if (!mediaRecorder_ || !isRecording_) return;
    clock_ = engine::Time::unscaledTime() - recordingClockStart_;
    const double length = VideoLength();
    progressbarValue_ = std::max(0.001f, length > 0.0 ? static_cast<float>((engine::Time::time() - videoRecordingStartedTime_) / length) : 1.0f);
    if (videoSliderForRecordingSlider) videoSliderForRecordingSlider->SetValue(progressbarValue_);
    FollowMainCamera();
    // The frame the encoder was made in has not been drawn into the recording yet.
    if (!aFramePassedSinceStartedRecording_) {
        aFramePassedSinceStartedRecording_ = true;
        return;
    }
    CopyFrame(clock_.load());
}

void RecordAndShareController::FollowMainCamera() {
    if (!recordingMainCamera || !mainCam) return;
    recordingMainCamera->transform().SetPosition(mainCam->transform().position());
    recordingMainCamera->transform().SetRotation(mainCam->transform().rotation());
}

void RecordAndShareController::CopyFrame(double timestamp) {
    const auto slot = static_cast<std::int64_t>(std::floor(timestamp * kFrameRate));
    // Drawn faster than the video's rate: this frame's slot is filled already.
    if (slot <= lastFrameSlot_ || !toBeRecordedTexture_ || !frameSurface_) return;
    engine::Renderer::Blit(*toBeRecordedTexture_, frameSurface_.get(), {1.0f, bandScaleY_}, {0.0f, bandOffsetY_});
    lastFrame_ = frameSurface_->ReadPixels();
    FillSlotsTo(slot);
}

// Drawn slower than the video's rate: the last picture stands for the slots it spans, so the file keeps a
// constant 30 frames per second and its length follows the clock.
void RecordAndShareController::FillSlotsTo(std::int64_t slot) {
    if (lastFrame_.empty() || !mediaRecorder_) return;
    for (std::int64_t next = lastFrameSlot_ + 1; next <= slot; ++next)
        mediaRecorder_->CommitFrame(lastFrame_.pixels, static_cast<double>(next) / kFrameRate);
    lastFrameSlot_ = std::max(lastFrameSlot_, slot);
}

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
    // Hosted, the host application shares; on its own, the desktop does.
    if (Bridge() && Bridge()->ShareFile(recordedPath_, "")) {
        OnShare();
        co_return;
    }
    engine::Ref<RecordAndShareController> self(this);
    engine::ShareSheet::Share(recordedPath_, "", [self](const std::string& failure) {
        if (!self) return;
        if (!failure.empty()) ShowErrorMessage(failure);
        self->OnShare();
    });
}

void RecordAndShareController::OnShare() {
    engine::Log::Info("RecordAndShareController:  OnShare() : User shared recording!");
    ResetCamerasAndTextures();
}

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

void RecordAndShareController::CancelRecording() {
    aFramePassedSinceStartedRecording_ = false;
    isInRecordingCycle_ = false;
    StopRoutine(recordRoutine_);
    DisposeEncoder();
    ResetCamerasAndTextures();
    SetActive(interactionBlockerOverlayBg, false);
    SetActive(VideoSliderForRecording, false);
    StopRoutine(shareRoutine_);
}

void RecordAndShareController::StopAudioRecorder() {
    if (!IsRecording()) return;
    DisposeEncoder();
    alreadyCreatedAudioRecorder_ = false;
}

}  // namespace quorrix
