/*
 * Takes the camera's pictures through a countdown, a recording and a background completion.
 * RecordButton picks the step from isOnCountdown_ and isRecording_; StartRecording counts down and
 * BeginEncoding opens an encoder, which OnUpdate feeds with new frames until the time is up.
 * Finishing and cancelling both pass the encoder to finishing_, where it lives until its callback
 * arrives. The take's shared kept flag then decides whether the file is announced or deleted.
 */
#include "capture/WebCamRecorder.h"

#include "capture/ActiveWebCam.h"
#include "common/SingletonSlot.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "overlays/ModalCanvas.h"
#include "screen/ScreenWatcher.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace quorrix {
namespace {

constexpr const char* kLandscapeMessage = "Turn the device to landscape to record!";

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Splits seconds into hours, minutes and seconds: 30 gives 00:00:30, and 3725 gives 01:02:05.
std::string ClockText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// Copies whole rows of four bytes per pixel, row y landing at height - 1 - y: with three rows, 0
// and 2 swap and 1 stays. The buffer must hold at least width * height * 4 bytes, as the size is
// not checked.
std::vector<std::uint8_t> UpsideDown(const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::vector<std::uint8_t> flipped(pixels.size());
    const auto row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    }
    return flipped;
}

}  // namespace

engine::Mp4EncoderSettings WebCamRecorder::EncoderSettings(int width, int height) {
    engine::Mp4EncoderSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = 30.0;
    // No sample rate and no channels, since the recording has no sound. The output folder is left
    // for the caller to fill in.
    settings.sampleRate = 0;
    settings.channels = 0;
    settings.bitRate = 5'909'760;
    settings.keyframeIntervalSeconds = 3.0;
    return settings;
}

bool WebCamRecorder::IsLandscape() {
    return ScreenWatcher::GetOrientation(engine::Screen::currentResolution()) ==
           engine::ScreenOrientation::LandscapeLeft;
}

int WebCamRecorder::RemainingRecordingTime() const {
    // Rounds down, so 0.4 s into a take it gives 29, and it reaches 0 just after 29 s have passed,
    // which is when OnUpdate finishes the take.
    return static_cast<int>(std::floor(maxRecordingTime - currentRecordingTime));
}

void WebCamRecorder::OnCreate() {
    ScreenWatcher::Instance().OnOrientationChange.Subscribe(
        *this, [this](engine::ScreenOrientation turned) { OnOrientationChange(turned); });
    // Replaces any countdown set in the scene data and brings the label and button colour in line
    // with it.
    SetTimerCountdown(5);
}

void WebCamRecorder::OnStart() { modalCanvas_ = FindModalCanvas(); }

ModalCanvas* WebCamRecorder::FindModalCanvas() { return SingletonSlot<ModalCanvas>::Find(); }

void WebCamRecorder::RecordButton() {
    // Checked before anything else, so in portrait the button neither starts nor ends a take.
    if (!IsLandscape()) {
        ShowLandscapeMessage();
        return;
    }
    if (isRecording_) {
        FinishRecording();
    } else if (isOnCountdown_) {
        CancelRecording();
    } else {
        // The handle is kept so that CancelRecording can stop the routine during its countdown.
        recordingCoroutine_ = StartRoutine(StartRecording());
    }
    RefreshBusyDisplay();
}

void WebCamRecorder::ShowLandscapeMessage() {
    if (!modalCanvas_) modalCanvas_ = FindModalCanvas();
    if (modalCanvas_) modalCanvas_->ShowMessage(kLandscapeMessage, kLandscapeMessage, true);
    // Remembers that the notice is up, so that OnUpdate or OnOrientationChange hides it once the
    // screen is landscape.
    isShowingMessage_ = true;
}

void WebCamRecorder::TimerButtonToggle() {
    if (countdownOptions) {
        // Without assigned options, the first child of the timer button is toggled in their place.
        countdownOptions->SetActive(!countdownOptions->activeSelf());
    } else if (timerButton && !timerButton->transform().children().empty()) {
        engine::SceneObject& first = timerButton->transform().children().front()->sceneObject();
        first.SetActive(!first.activeSelf());
    }
}

// A value of 5 shows "5s" in timerColor. Zero clears the label, turns the button white and makes
// StartRecording skip the countdown.
void WebCamRecorder::SetTimerCountdown(int seconds) {
    countdownTimer = seconds;
    SetText(currentTimerStamp, seconds != 0 ? std::to_string(seconds) + "s" : "");
    if (timerButton) timerButton->color = seconds != 0 ? timerColor : glm::vec4(1.0f);
}

engine::Routine WebCamRecorder::StartRecording() {
    if (countdownTimer > 0) {
        isOnCountdown_ = true;
        // Zero is included: a countdown of 5 shows 5 to 1 and then a blank, each for a second, so
        // six waits pass before encoding begins.
        for (int i = countdownTimer; i >= 0; --i) {
            SetText(countdownText, i == 0 ? "" : std::to_string(i));
            co_await engine::WaitSeconds(1.0);
        }
    }
    co_await engine::EndOfFrame();
    BeginEncoding();
}

void WebCamRecorder::BeginEncoding() {
    const std::shared_ptr<WebCamTexture> camera = ActiveWebCam::Instance().Texture;
    SetText(countdownText, "");
    isOnCountdown_ = false;
    isRecording_ = true;
    // Frame timestamps are measured from this moment, so each file's time starts near zero.
    recordingClockStart_ = engine::Time::unscaledTime();
    engine::Mp4EncoderSettings settings = EncoderSettings(camera ? camera->width() : 0, camera ? camera->height() : 0);
    settings.folder = engine::AppFolders::TemporaryCache();
    take_.id = ++takes_;
    // Starts as false, so a take's file is deleted on completion unless FinishRecording has raised
    // the flag.
    take_.kept = std::make_shared<bool>(false);
    engine::Ref<WebCamRecorder> self(this);
    take_.encoder = std::make_unique<engine::BackgroundMp4Encoder>(
        settings, [self, id = take_.id, kept = take_.kept](const engine::Result<std::string>& path) {
            if (self) {
                self->OnFinishRecording(id, path, *kept);
            } else if (path && !*kept) {
                std::error_code ignored;
                std::filesystem::remove(*path, ignored);
            }
        });
    engine::Log::Info("Recording started at " + std::to_string(settings.width) + " x " +
                      std::to_string(settings.height));
    currentRecordingTime = 0.0f;
    SetText(recordingTimerText, ClockText(static_cast<int>(maxRecordingTime)));
    RefreshBusyDisplay();
    OnWebCamStartRecording.Invoke("");
}

void WebCamRecorder::OnUpdate() {
    if (isShowingMessage_ && IsLandscape()) {
        if (modalCanvas_) modalCanvas_->HideMessage();
        isShowingMessage_ = false;
    }
    if (isRecording_) {
        currentRecordingTime += static_cast<float>(engine::Time::deltaTime());
        ShowRemainingTime();
        // Finishing clears isRecording_, so the CopyFrame call below adds nothing to a take that
        // has just ended.
        if (RemainingRecordingTime() <= 0) FinishRecording();
    }
    CopyFrame();
}

void WebCamRecorder::ShowRemainingTime() {
    SetText(recordingTimerText, ClockText(std::max(0, RemainingRecordingTime())));
}

void WebCamRecorder::CopyFrame() {
    const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture;
    // Only new camera pictures are committed, so a display running faster than the camera does not
    // write duplicates.
    if (!take_.encoder || !isRecording_ || !camera || !camera->didUpdateThisFrame()) return;
    const double timestamp = engine::Time::unscaledTime() - recordingClockStart_;
    if (flipRecording) {
        take_.encoder->CommitFrame(UpsideDown(camera->pixels(), camera->width(), camera->height()), timestamp);
    } else {
        take_.encoder->CommitFrame(camera->pixels(), timestamp);
    }
}

void WebCamRecorder::EndTake() {
    if (!take_.encoder) return;
    take_.encoder->Dispose();
    // The encoder is moved rather than destroyed, since its file is still being completed.
    // take_.encoder is null afterwards, which makes a second call harmless until the next take
    // begins.
    finishing_[take_.id] = std::move(take_.encoder);
}

void WebCamRecorder::FinishRecording() {
    SetText(countdownText, "");
    isOnCountdown_ = false;
    isRecording_ = false;
    IsVideoRecordingAlive = true;
    // Must come before EndTake, because the encoder's callback reads this flag to decide the
    // file's fate.
    if (take_.kept) *take_.kept = true;
    if (take_.encoder) engine::Log::Info("Recording finished after " + std::to_string(currentRecordingTime) + " s");
    EndTake();
    if (!modalCanvas_) modalCanvas_ = FindModalCanvas();
    // Stays up until OnFinishRecording hides it for this kept take.
    if (modalCanvas_) modalCanvas_->ShowLoading();
    RefreshBusyDisplay();
}

void WebCamRecorder::CancelRecording() {
    engine::Log::Info("Cancel Recording Fired");
    if (!IsRecording() && !isOnCountdown_) return;
    engine::Log::Info("Cancel Recording Body");
    // Stops a countdown in progress, which would otherwise go on to BeginEncoding. In that case
    // there is no encoder yet and EndTake does nothing.
    recordingCoroutine_.Stop();
    SetText(countdownText, "");
    isRecording_ = false;
    isOnCountdown_ = false;
    IsVideoRecordingAlive = false;
    EndTake();
    RefreshBusyDisplay();
    OnWebCamCancelRecording.Invoke("");
    engine::Log::Info("Cancel Recording End");
}

void WebCamRecorder::OnFinishRecording(int take, const engine::Result<std::string>& path, bool kept) {
    finishing_.erase(take);
    // Only FinishRecording shows the loading display, so a cancelled take must not hide it: it may
    // belong to another take.
    if (ModalCanvas* modal = FindModalCanvas(); modal && kept) modal->HideLoading();
    if (!path) {
        // A cancelled recording may end with no frames at all; only a kept one is worth telling about.
        if (!kept) return;
        engine::Log::Error("Recording failed: " + path.error());
        if (ModalCanvas* modal = FindModalCanvas()) {
            modal->ShowMessage("Error", "The recording could not be saved: " + path.error(), true);
        }
        return;
    }
    if (kept) {
        engine::Log::Info("Recording saved: " + *path);
        // Stored before the event, so subscribers can already read the new path through
        // OnPremVideoPath.
        onPremVideoPath_ = *path;
        OnWebCamFinishRecording.Invoke(*path);
    } else {
        std::error_code ignored;
        // The error code overload keeps a failed deletion from throwing.
        std::filesystem::remove(*path, ignored);
    }
}

void WebCamRecorder::OnOrientationChange(engine::ScreenOrientation) {
    if (!IsLandscape() && (isRecording_ || isOnCountdown_)) {
        // A turn away from landscape discards the take or countdown first and then explains why.
        CancelRecording();
        ShowLandscapeMessage();
    }
    if (isShowingMessage_ && IsLandscape()) {
        if (modalCanvas_) modalCanvas_->HideMessage();
        isShowingMessage_ = false;
    }
}

void WebCamRecorder::RefreshBusyDisplay() {
    // The red flag is required: without it none of the display is updated, including the objects
    // in disableWhenRecording.
    if (!recordingRedFlag) return;
    const bool busy = isRecording_ || isOnCountdown_;
    for (const engine::Ref<engine::SceneObject>& object : disableWhenRecording) SetActive(object, !busy);
    // The button image is looked up once, on the flag's parent, and then reused.
    if (!recordingButtonImage_) {
        if (engine::Transform* parent = recordingRedFlag->transform().parent()) {
            recordingButtonImage_ = parent->sceneObject().GetComponent<engine::UiImage>();
        }
    }
    if (recordingButtonImage_) recordingButtonImage_->SetEnabled(!busy);
    recordingRedFlag->SetActive(busy);
    // The remaining time appears only during recording, whereas the red flag also covers the
    // countdown.
    SetActive(recordingTimerParent, isRecording_);
}

}  // namespace quorrix
