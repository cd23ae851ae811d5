#pragma once

#include <memory>
#include <string>

#include "common/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayerComponent.h"
#include "viewer/share/ViewRecording.h"
#include "viewer/studio/JumpAnimation.h"

namespace quorrix {

// The older, program-wide form of record-and-share: films the whole screen for one run of the scan's video,
// with its sound, and shares the file. No screen starts it.
class ShareVideo : public Singleton<ShareVideo> {
public:
    // Scene data.
    engine::Ref<engine::VideoPlayerComponent> videoController;  // its length is the recording's
    engine::Ref<JumpAnimation> visualizerCamera;                // its tour runs while recording
    engine::Ref<engine::Slider> videoSliderForRecordingSlider;
    engine::Ref<engine::Camera> recordingCamera;
    engine::Ref<engine::Camera> mainCam;  // the scene's main camera when empty

    void StartRecording();
    void CancelRecording();
    bool IsRecording() const { return recorder_.IsRecording(); }
    const std::string& recordedPath() const { return recordedPath_; }

protected:
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine RecordCoroutine();
    void OnRecorded(const engine::Result<std::string>& path);
    void Share(const std::string& path);
    void FollowMainCamera();
    void ResetCamera();
    double VideoLength() const;

    ViewRecording recorder_;
    std::shared_ptr<engine::RenderTexture> texture_;
    std::string recordedPath_;
    double startedAt_ = 0.0;
    engine::RoutineHandle routine_;
};

}  // namespace quorrix
