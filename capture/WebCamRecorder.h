#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/media/BackgroundMp4Encoder.h"
#include "engine/media/Mp4EncoderSettings.h"
#include "engine/os/Screen.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace quorrix {

class ModalCanvas;

// Records the live camera into an MP4 file beside the camera page: landscape only, after an optional
// countdown, for at most 30 seconds, without sound. Frames are taken only when the camera delivered a new
// one and are stamped by the real-time clock.
class WebCamRecorder : public engine::Behaviour {
public:
    using VideoRecordingAction = engine::Event<const std::string&>;

    static inline VideoRecordingAction OnWebCamStartRecording;
    // With the path, once the file is complete.
    static inline VideoRecordingAction OnWebCamFinishRecording;
    static inline VideoRecordingAction OnWebCamCancelRecording;
    static inline bool IsVideoRecordingAlive = false;
    static constexpr float maxRecordingTime = 30.0f;

    // Scene data.
    std::vector<engine::Ref<engine::SceneObject>> disableWhenRecording;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> currentTimerStamp;
    engine::Ref<engine::UiImage> timerButton;
    glm::vec4 timerColor{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Ref<engine::SceneObject> countdownOptions;
    engine::Ref<engine::SceneObject> recordingRedFlag;
    engine::Ref<engine::SceneObject> recordingTimerParent;
    engine::Ref<engine::Text> recordingTimerText;
    // Turns the frames upside down on their way into the file.
    bool flipRecording = false;

    float currentRecordingTime = 0.0f;
    int countdownTimer = 5;

    // The encoder settings shared by every recording of the program, at a given size and sound.
    static engine::Mp4EncoderSettings EncoderSettings(int width, int height);

    void RecordButton();
    void TimerButtonToggle();
    void SetTimerCountdown(int seconds);
    void FinishRecording();
    void CancelRecording();

    static bool IsLandscape();
    bool IsRecording() const { return take_.encoder != nullptr && isRecording_; }
    bool IsOnCountdown() const { return isOnCountdown_; }
    int RemainingRecordingTime() const;
    static const std::string& OnPremVideoPath() { return onPremVideoPath_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    // Each recording's file stays or goes by its own flag, so that a cancel never takes the file of an
    // earlier recording that is still being completed.
    struct Take {
        int id = 0;
        std::unique_ptr<engine::BackgroundMp4Encoder> encoder;
        std::shared_ptr<bool> kept;
    };

    engine::Routine StartRecording();
    void BeginEncoding();
    void CopyFrame();
    void EndTake();
    void OnOrientationChange(engine::ScreenOrientation orientation);
    void ShowLandscapeMessage();
    void RefreshBusyDisplay();
    void ShowRemainingTime();
    void OnFinishRecording(int take, const engine::Result<std::string>& path, bool kept);
    static ModalCanvas* FindModalCanvas();

    static inline std::string onPremVideoPath_;

    bool isRecording_ = false;
    bool isOnCountdown_ = false;
    bool isShowingMessage_ = false;
    engine::RoutineHandle recordingCoroutine_;
    double recordingClockStart_ = 0;
    Take take_;
    int takes_ = 0;
    // Disposed encoders, kept until their file is complete.
    std::map<int, std::unique_ptr<engine::BackgroundMp4Encoder>> finishing_;
    engine::Ref<engine::UiImage> recordingButtonImage_;
    ModalCanvas* modalCanvas_ = nullptr;
};

}  // namespace quorrix
