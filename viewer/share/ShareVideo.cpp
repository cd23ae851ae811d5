/*
 * Films the view for the length of the video and shares the result. StartRecording() rewinds the
 * video and lines up the camera, RecordCoroutine() creates the texture and brackets the take with
 * Start() and Stop(), and OnLateUpdate() supplies pictures in between. OnRecorded() then releases
 * the camera, keeps the path and shares the file.
 */
#include "viewer/share/ShareVideo.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/Screen.h"
#include "engine/scene/Transform.h"
#include "overlays/ShowErrorMessage.h"
#include "viewer/share/ShareRecordedFile.h"

namespace quorrix {

double ShareVideo::VideoLength() const { return videoController ? videoController->player().Length() : 0.0; }

void ShareVideo::StartRecording() {
    engine::Log::Info("RecordingInitiate");
    if (!recordedPath_.empty()) Share(recordedPath_);
    if (IsRecording()) return;
    if (videoSliderForRecordingSlider) videoSliderForRecordingSlider->SetValue(0.0f);
    if (videoController) {
        videoController->player().SetTime(0.0);
        videoController->player().Play();
    }
    // A tour already running is left alone rather than switched on again.
    if (visualizerCamera && !visualizerCamera->isAnimationOn()) visualizerCamera->SetCameraMovementMode(true);
    if (!mainCam) mainCam = engine::Camera::main();
    // The field of view is taken once, here; position and rotation are followed every frame while
    // recording.
    if (recordingCamera && mainCam) recordingCamera->fieldOfView = mainCam->fieldOfView;
    FollowMainCamera();
    StopRoutine(routine_);
    routine_ = StartRoutine(RecordCoroutine());
}

engine::Routine ShareVideo::RecordCoroutine() {
    engine::Log::Info("RecordCoroutine Started");
    const std::optional<std::filesystem::path> folder = ViewRecording::WritableFolder();
    // Nothing has been attached to the camera yet, so there is nothing to undo.
    if (!folder) co_return;
    const int width = std::max(2, engine::Screen::width());
    const int height = std::max(2, engine::Screen::height());
    texture_ = std::make_shared<engine::RenderTexture>(width, height, 24, 2);
    if (recordingCamera) {
        recordingCamera->targetTexture = texture_;
        recordingCamera->SetEnabled(true);
    }
    startedAt_ = engine::Time::time();
    recorder_.Start(width, height, *folder, [this](const engine::Result<std::string>& path) { OnRecorded(path); });
    // With no video the length is 0, so the take is stopped with no slots to fill up.
    co_await engine::WaitSeconds{VideoLength()};
    recorder_.Stop(VideoLength());
}

void ShareVideo::OnLateUpdate() {
    if (!recorder_.IsRecording()) return;
    recorder_.Tick();
    FollowMainCamera();
    const double length = VideoLength();
    // Without a length there is no progress to divide out, and the slider keeps its value. Five
    // seconds into 20 give 0.25.
    if (videoSliderForRecordingSlider && length > 0.0)
        videoSliderForRecordingSlider->SetValue(static_cast<float>((engine::Time::time() - startedAt_) / length));
    if (texture_) recorder_.CopyFrame(*texture_);
}

void ShareVideo::FollowMainCamera() {
    if (!recordingCamera || !mainCam) return;
    recordingCamera->transform().SetPosition(mainCam->transform().position());
    recordingCamera->transform().SetRotation(mainCam->transform().rotation());
}

// The camera is released on success and failure alike. After a failure recordedPath_ still names
// the last file that succeeded, if there was one.
void ShareVideo::OnRecorded(const engine::Result<std::string>& path) {
    engine::Log::Info("RecordCompleted");
    ResetCamera();
    if (!path) {
        ShowErrorMessage("The recording could not be saved: " + path.error());
        return;
    }
    recordedPath_ = *path;
    Share(recordedPath_);
}

void ShareVideo::Share(const std::string& path) {
    // The callback captures nothing, so it may run after this object is gone.
    ShareRecordedFile(path, [] { engine::Log::Info("ShareCompleted"); });
}

void ShareVideo::ResetCamera() {
    if (!recordingCamera) return;
    recordingCamera->SetEnabled(false);
    recordingCamera->targetTexture.reset();
}

// The coroutine stops first, so it can't start or stop a take afterwards; the camera is released
// here because a cancelled take never reaches OnRecorded().
void ShareVideo::CancelRecording() {
    StopRoutine(routine_);
    recorder_.Cancel();
    ResetCamera();
}

void ShareVideo::OnDestroy() { CancelRecording(); }

}  // namespace quorrix
