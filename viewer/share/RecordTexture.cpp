/*
 * Films into a texture of the screen's size for a fixed time and writes progress to a label.
 * RecordRoutine() starts and stops the recorder, OnLateUpdate() feeds it while it runs, and
 * OnRecording() receives the file and starts the delayed share. The recording camera is switched
 * on for the take and released when the result arrives.
 */
#include "viewer/share/RecordTexture.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/os/Screen.h"
#include "engine/scene/Transform.h"
#include "overlays/ShowErrorMessage.h"
#include "viewer/share/ShareRecordedFile.h"

namespace quorrix {
namespace {

constexpr double kShareDelay = 0.5;

std::string WallClockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The format gives 19 characters for a four-digit year, so the buffer also holds the
    // terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

void RecordTexture::OnStart() {
    if (!mainCam) mainCam = engine::Camera::main();
    if (autoStartRecordingOnStartup) recordRoutine_ = StartRoutine(RecordRoutine());
}

void RecordTexture::TriggerRecordAndShare() {
    // An older routine left waiting would stop the new take before its time.
    StopRoutine(recordRoutine_);
    recordRoutine_ = StartRoutine(RecordRoutine());
}

engine::Routine RecordTexture::RecordRoutine() {
    const std::optional<std::filesystem::path> folder = ViewRecording::WritableFolder();
    if (!folder) co_return;
    const int width = std::max(2, engine::Screen::width());
    const int height = std::max(2, engine::Screen::height());
    texture_ = std::make_shared<engine::RenderTexture>(width, height, 24);
    if (!mainCam) mainCam = engine::Camera::main();
    if (recordingMainCamera) {
        recordingMainCamera->targetTexture = texture_;
        recordingMainCamera->SetEnabled(true);
    }
    SetStatus("started recording screen, time: " + WallClockNow());
    recorder_.Start(width, height, *folder, [this](const engine::Result<std::string>& path) { OnRecording(path); });
    co_await engine::WaitSeconds{kLengthSeconds};
    // Ten seconds at 30 frames per second end the file at slot 299, the 300th picture.
    recorder_.Stop(kLengthSeconds);
}

void RecordTexture::OnLateUpdate() {
    if (!recorder_.IsRecording()) return;
    // Must come before CopyFrame(), which picks the frame slot from this clock.
    recorder_.Tick();
    if (recordingMainCamera && mainCam) {
        recordingMainCamera->transform().SetPosition(mainCam->transform().position());
        recordingMainCamera->transform().SetRotation(mainCam->transform().rotation());
        // Copied each frame, so a zoom of the main camera shows in the recording.
        recordingMainCamera->fieldOfView = mainCam->fieldOfView;
    }
    if (texture_) recorder_.CopyFrame(*texture_);
}

// The camera is released before the result is looked at, so a failure doesn't leave it drawing
// into the texture.
void RecordTexture::OnRecording(const engine::Result<std::string>& path) {
    if (recordingMainCamera) {
        recordingMainCamera->SetEnabled(false);
        recordingMainCamera->targetTexture.reset();
    }
    if (!path) {
        SetStatus("recording failed: " + path.error());
        ShowErrorMessage("The recording could not be saved: " + path.error());
        return;
    }
    engine::Log::Info("OnRecording(),path:" + *path);
    SetStatus("recorded: " + *path);
    StopRoutine(shareRoutine_);
    shareRoutine_ = StartRoutine(ShareRoutine(*path));
}

// Takes the path by value: the coroutine resumes after its delay, when the caller's string may be
// gone.
engine::Routine RecordTexture::ShareRoutine(std::string path) {
    co_await engine::WaitSeconds{kShareDelay};
    AppendStatus("\nsharing media");
    // Sharing can outlast this object, so the callback checks the reference before touching the
    // label.
    engine::Ref<RecordTexture> self(this);
    ShareRecordedFile(path, [self] {
        engine::Log::Info("User shared recording!");
        if (self) self->AppendStatus("\ncompleted share");
    });
}

void RecordTexture::SetStatus(const std::string& text) {
    if (statusLabel) statusLabel->text = text;
}

void RecordTexture::AppendStatus(const std::string& text) {
    if (statusLabel) statusLabel->text += text;
}

// Both routines stop first, so neither resumes on a destroyed object; cancelling then drops the
// take and its report.
void RecordTexture::OnDestroy() {
    StopRoutine(recordRoutine_);
    StopRoutine(shareRoutine_);
    recorder_.Cancel();
}

}  // namespace quorrix
