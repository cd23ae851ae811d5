#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "capture/WebCamController.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoFrameTexture.h"
#include "engine/video/VideoPlayerComponent.h"
#include "motion/live/AIEngineController.h"
#include "motion/live/AIOutputPlayback.h"
#include "motion/live/AIOutputRecorder.h"
#include "ui/RectTransformInfo.h"
#include "viewer/visualizer/VisualizerCamera.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The on-premises demo screen: the live camera beside the 3D view of the on-premises setup, the end of a
// camera recording, and the recording replayed with its poses.
//
// realtime (camera and 3D view, one large and one small) -> recording end (the camera image and the end panel)
// when the recorder finishes -> check-your-scene (the recorded video large, its poses in the 3D view, both
// looping) -> new scan (the views hidden); StartRealtime returns from any of them.
class DemoCanvasOnPrem : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<VisualizerController> visualizer;
    engine::Ref<engine::SceneObject> renderGroup, newSceneGroup, checkYourSceneGroup, modelSelectionGroup,
        controlGroup, parentChildGroup, splitGroup, cameraOnlyGroup, recordingEnd;
    engine::Ref<engine::RectTransform> renderTransform;
    engine::Ref<engine::RawImage> childImage, parentImage, outputImage, sourceImage, cameraImage;
    engine::Ref<AIOutputRecorder> aIOutputRecorder;
    RectTransformInfo defaultResolution, fullscreenResolution;
    glm::ivec2 streamingCameraResolution{1280, 720};
    // Started with the camera: it feeds the camera's frames to the pose engine.
    engine::Ref<AIEngineController> engineController;

    void StartRealtime();
    void SwapParentChild();
    void SetSourceRender(engine::RawImage& image);
    void SetCurrentImage(engine::RawImage& target);
    void SetFullscreen(bool value);
    void ShowRecordingEnd(const std::string& videoPath);
    void CheckYourScene();
    void NewScan();
    void RequestResolution(const engine::Rect& rect);

    engine::RawImage* CurrentImage() const { return currentImage_.get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine LoadSetupNextFrame();
    void SetupCamera();
    void LoadCameraRender(const std::shared_ptr<engine::RenderTexture>& render);
    void VideoEndReached();
    // Reads the last pose recording and plays it from its first frame; nothing without one.
    void ReplayPoses();
    // The 3D view, or its loading indicator while the setup loads.
    void ShowRender(engine::RawImage& image);
    static void SetActive(const engine::Ref<engine::SceneObject>& group, bool active);

    engine::Ref<WebCamController> webcam_;
    engine::Ref<engine::VideoPlayerComponent> videoPlayer_;
    engine::Ref<AIOutputPlayback> aIOutputPlayback_;
    engine::Ref<VisualizerCamera> camera_;
    std::shared_ptr<engine::RenderTexture> visualizerRender_;
    engine::Ref<engine::RawImage> currentImage_;
    // The replayed video's pictures, shown in the large image.
    engine::VideoFrameTexture videoPicture_;
    bool showingVideo_ = false;
    int loadedSubscription_ = 0;
    int renderSubscription_ = 0;
};

}  // namespace quorrix
