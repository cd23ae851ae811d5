#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bridge/CommunicationWithNative.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayerComponent.h"
#include "viewer/props/BlitToScreen.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/share/ViewRecording.h"
#include "viewer/studio/RecordAndShareControls.h"

namespace quorrix {

// Films the 3D view with the scene's sound for exactly one run of the scan's video into an MP4 file, then
// hands the file to the share sheet. Pressing share again for the same scan shares the same file again.
class RecordAndShareController : public engine::Behaviour, public RecordAndShareControls {
public:
    static constexpr float kScreenDivisor = 1.6f;
    // The video shows the band of the view that starts this far up.
    static constexpr float kBandOffsetY = 0.28f;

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
    bool IsRecording() const { return mediaRecorder_.IsRecording(); }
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
    void OnEncoderFinished(const engine::Result<std::string>& path);
    void FollowMainCamera();
    void ResetCamerasAndTextures();
    void ShowNotice();
    double VideoLength() const;
    // The host bridge, looked up until found: it may come up after this controller.
    CommunicationWithNative* Bridge();
    std::string CurrentScanId();
    static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);

    engine::Ref<CommunicationWithNative> communicationWithNative_;
    ViewRecording mediaRecorder_;

    bool isInRecordingCycle_ = false;
    std::string lastRecordedScanId_;
    std::string recordedPath_;
    Geometry geometry_;
    float bandScaleY_ = 1.0f;
    float bandOffsetY_ = kBandOffsetY;
    double videoRecordingStartedTime_ = 0.0;
    float progressbarValue_ = 0.0f;
    bool aFramePassedSinceStartedRecording_ = false;
    bool alreadyCreatedAudioRecorder_ = false;
    std::shared_ptr<engine::RenderTexture> recordingTexture_;
    std::shared_ptr<engine::RenderTexture> toBeRecordedTexture_;
    std::vector<int> noticeTweens_;
    engine::RoutineHandle recordRoutine_;
    engine::RoutineHandle shareRoutine_;
};

}  // namespace quorrix
