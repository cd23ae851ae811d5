#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/CommunicationWithNative.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/BackgroundMp4Encoder.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayerComponent.h"
#include "viewer/props/BlitToScreen.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/RecordAndShareControls.h"

namespace quorrix {

// Films the 3D view with the scene's sound for exactly one run of the scan's video into an MP4 file, then
// hands the file to the share sheet. Pressing share again for the same scan shares the same file again.
class RecordAndShareController : public engine::Behaviour, public RecordAndShareControls {
public:
    // Where recordings go; the temporary cache folder when unset.
    static constexpr const char* folderSetting = "share_recording_folder";
    static constexpr float kScreenDivisor = 1.6f;
    // The video shows the band of the view that starts this far up.
    static constexpr float kBandOffsetY = 0.28f;
    static constexpr double kFrameRate = 30.0;

    // Scene data.
    bool autoStartRecordingOnStartup = false;
    engine::Ref<engine::VideoPlayerComponent> videoController;  // its length is the recording's
    engine::Ref<JumpAnimation> visualizerCamera;                // its tour runs while recording
    engine::Ref<engine::SceneObject> backButtonGO;
    engine::Ref<engine::SceneObject> VideoSliderForRecording;
    engine::Ref<engine::Slider> videoSliderForRecordingSlider;
    engine::Ref<BlitToScreen> blitToScreen;
    engine::Ref<engine::Camera> recordingMainCamera;
    engine::Ref<engine::Camera> recordingGroundCamera;
    engine::Ref<engine::Camera> mainCam;  // the scene's main camera when empty
    engine::Ref<engine::SceneObject> interactionBlockerOverlayBg;
    engine::Ref<engine::SceneObject> popupBg;
    engine::Ref<engine::CanvasGroup> popupCanvasGroup;

    static RecordAndShareController* instance();

    void TriggerRecordAndShare() override;
    void CancelRecording() override;
    bool IsInRecordingCycle() const override { return isInRecordingCycle_; }
    bool IsRecording() const { return mediaRecorder_ && isRecording_; }
    void OnRecording(const std::string& path);
    void OnShare();
    void StopAudioRecorder();
    static float GetRelativeHeight(float ratioWidth, float ratioHeight, float currentWidth);

    // The encoded size and the part of the recording texture it shows, for a screen of this size.
    struct Geometry {
        int textureWidth = 0;
        int textureHeight = 0;
        int videoHeight = 0;
        float scaleY = 1.0f;
    };
    static Geometry GeometryFor(int screenWidth, int screenHeight);

    const std::string& recordedPath() const { return recordedPath_; }
    float progressbarValue() const { return progressbarValue_; }

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine RecordAndShareKickOffCoroutine();
    engine::Routine ShareCo();
    void CreateEncoder();
    void DisposeEncoder();
    void OnEncoderFinished(int take, const engine::Result<std::string>& path);
    void FollowMainCamera();
    void CopyFrame(double timestamp);
    void FillSlotsTo(std::int64_t slot);
    void OnAudio(const float* interleaved, std::size_t frames, int channels);
    void ResetCamerasAndTextures();
    void ShowNotice();
    double VideoLength() const;
    // The host bridge, looked up until found: it may come up after this controller.
    CommunicationWithNative* Bridge();
    std::string CurrentScanId();
    static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);

    engine::Ref<CommunicationWithNative> communicationWithNative_;
    // The audio thread reads these while the main loop may dispose the encoder.
    std::mutex recorderMutex_;
    std::unique_ptr<engine::BackgroundMp4Encoder> mediaRecorder_;
    bool isRecording_ = false;
    // A disposed encoder finishes its file on its own thread; kept until it reports.
    std::unique_ptr<engine::BackgroundMp4Encoder> finishing_;
    int take_ = 0;
    int audioTap_ = 0;

    bool isInRecordingCycle_ = false;
    std::string lastRecordedScanId_;
    std::string recordedPath_;
    Geometry geometry_;
    float bandScaleY_ = 1.0f;
    float bandOffsetY_ = kBandOffsetY;
    // The last picture taken and the last frame slot (1/30 s) of the file it filled.
    engine::Image lastFrame_;
    std::int64_t lastFrameSlot_ = -1;
    double recordingClockStart_ = 0.0;
    // The recording's clock at the latest frame: the audio thread places its first block by it.
    std::atomic<double> clock_{0.0};
    double videoRecordingStartedTime_ = 0.0;
    float progressbarValue_ = 0.0f;
    bool aFramePassedSinceStartedRecording_ = false;
    bool alreadyCreatedAudioRecorder_ = false;
    std::shared_ptr<engine::RenderTexture> recordingTexture_;
    std::shared_ptr<engine::RenderTexture> toBeRecordedTexture_;
    std::unique_ptr<engine::RenderTexture> frameSurface_;
    std::vector<int> noticeTweens_;
    engine::RoutineHandle recordRoutine_;
    engine::RoutineHandle shareRoutine_;
};

}  // namespace quorrix
