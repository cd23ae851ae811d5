/*
 * Moves one screen between live camera, recording end and replay by switching groups of objects
 * and deciding which image shows which picture. One image at a time, kept as the current one,
 * carries the 3D view; the camera or the replayed video goes to another. The setup loads a frame
 * after the live mode starts, and its camera delivers a render target later still, so the current
 * image shows a loading indicator until both have arrived. In a replay, the end of the video
 * restarts the video and the poses together.
 */
#include "motion/live/DemoCanvasOnPrem.h"

#include "capture/ActiveWebCam.h"
#include "capture/WebCamRecorder.h"
#include "engine/core/Excerpt.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/UiImage.h"
#include "motion/ai/AIPlayer.h"
#include "motion/live/AIOutputAnimation.h"
#include "overlays/ShowErrorMessage.h"
#include "viewer/visualizer/VisualizerCameraInput.h"

namespace quorrix {
namespace {

constexpr int kStreamingFps = 30;

// The image's loading indicator: the first image below it.
engine::UiImage* LoadingIndicator(const engine::RawImage& image) {
    // Looks at direct children only, in their order. An image without such a child gives null, and
    // switching its indicator then does nothing.
    for (const engine::Transform* child : image.transform().children())
        if (auto* indicator = child->GetComponent<engine::UiImage>()) return indicator;
    return nullptr;
}

void SetLoading(const engine::RawImage& image, bool loading) {
    if (engine::UiImage* indicator = LoadingIndicator(image)) indicator->sceneObject().SetActive(loading);
}

void TellInput(const engine::RawImage& image, bool showsVisualizer) {
    if (auto* input = image.GetComponent<VisualizerCameraInput>()) input->IsRenderingVisualizer = showsVisualizer;
}

// Both sides are cast before the division: 1920 x 1080 gives about 1.78, where whole numbers would
// give 1.
void FitTo(const engine::RawImage& image, const engine::RenderTexture& render) {
    if (auto* fitter = image.GetComponent<engine::AspectRatioFitter>())
        fitter->aspectRatio = static_cast<float>(render.width()) / static_cast<float>(render.height());
}

}  // namespace

void DemoCanvasOnPrem::SetActive(const engine::Ref<engine::SceneObject>& group, bool active) {
    if (group) group->SetActive(active);
}

void DemoCanvasOnPrem::OnStart() {
    webcam_ = engine::FindObjectOfType<WebCamController>();
    WebCamRecorder::OnWebCamFinishRecording.Subscribe(*this, [this](const std::string& path) { ShowRecordingEnd(path); });
    videoPlayer_ = GetComponent<engine::VideoPlayerComponent>();
    if (videoPlayer_)
        videoPlayer_->player().loopPointReached.Subscribe(*this, [this](engine::VideoPlayer&) { VideoEndReached(); });
}

// A subscription number of 0 stands for never subscribed, which is the case when the screen goes
// before the setup was requested or its camera found.
void DemoCanvasOnPrem::OnDestroy() {
    if (VisualizerController* hub = visualizer.get(); hub && loadedSubscription_ != 0)
        hub->OnLoadedVisualizer.Unsubscribe(loadedSubscription_);
    if (camera_ && renderSubscription_ != 0) camera_->OnRenderReady.Unsubscribe(renderSubscription_);
}

void DemoCanvasOnPrem::OnUpdate() {
    // The flag comes first, so that outside a replay no video picture overwrites the camera's in
    // the large image.
    if (showingVideo_ && videoPlayer_ && parentImage && videoPicture_.Update(videoPlayer_->player()))
        parentImage->texture = videoPicture_.texture();
}

// Can follow any other state, so it first ends a replay, then sets every group it relies on
// instead of assuming what was visible. A camera that is absent or fails to open is reported but
// does not end the call: the 3D view is still laid out and loaded.
void DemoCanvasOnPrem::StartRealtime() {
    if (videoPlayer_) videoPlayer_->player().Stop();
    showingVideo_ = false;
    // Empty until the first replay. Stopping the playback comes before the reset, so that no
    // further recorded pose lands on the reset characters.
    if (aIOutputPlayback_) {
        aIOutputPlayback_->StopStopPlayBack();
        AIPlayer::Instance().ResetModelValues();
    }
    SetActive(renderGroup, true);
    SetActive(parentChildGroup, true);
    SetActive(controlGroup, true);
    for (const auto* group : {&splitGroup, &newSceneGroup, &cameraOnlyGroup, &modelSelectionGroup, &recordingEnd})
        SetActive(*group, false);

    // The device list is shared and filled only while empty. The second test is needed because the
    // listing itself may find no camera, and front() needs one.
    if (WebCamController::WebCamDevices.empty()) WebCamController::WebCamDevices = engine::CameraDevice::List();
    if (WebCamController::WebCamDevices.empty()) {
        ShowErrorMessage("No camera to stream from");
    } else if (const engine::Status started = ActiveWebCam::StartWebCamStream(
                   WebCamController::WebCamDevices.front(), streamingCameraResolution.x, streamingCameraResolution.y,
                   kStreamingFps);
               !started) {
        ShowErrorMessage("The camera cannot be opened: " + started.error());
    } else if (engineController) {
        engineController->StartPump();
    }
    // After the start: a new stream brings a new camera image.
    if (parentImage) SetSourceRender(*parentImage);
    if (childImage) SetCurrentImage(*childImage);
    StartRoutine(LoadSetupNextFrame());
}

// The hub is read after the wait, since it may have gone during that frame. With the setup already
// loaded there is nothing to do: its camera and render target are still held from the first time.
engine::Routine DemoCanvasOnPrem::LoadSetupNextFrame() {
    co_await engine::NextFrame();
    VisualizerController* hub = visualizer.get();
    if (!hub || hub->LoadedSetup() == VisualizerSetup::OnPrem) co_return;
    // Starting the live mode again before the setup has loaded comes through here twice; the test
    // keeps the camera from being set up twice for one load.
    if (loadedSubscription_ == 0) {
        loadedSubscription_ = hub->OnLoadedVisualizer.Subscribe(
            *this, [this](VisualizerSetup setup, const VisualizerController::Scan&) {
                if (setup == VisualizerSetup::OnPrem) SetupCamera();
            });
    }
    hub->LoadVisualizerAsync(VisualizerSetup::OnPrem, engine::LoadSceneMode::Additive);
}

// The image that holds the 3D view takes the camera, and the other takes the 3D view. With the
// small image current, the camera goes to the small one and the 3D view to the large one; a second
// call reverses it. If the current image is neither of the two, nothing changes.
void DemoCanvasOnPrem::SwapParentChild() {
    if (!parentImage || !childImage) return;
    if (currentImage_.get() == childImage.get()) {
        SetSourceRender(*childImage);
        SetCurrentImage(*parentImage);
    } else if (currentImage_.get() == parentImage.get()) {
        SetSourceRender(*parentImage);
        SetCurrentImage(*childImage);
    }
}

void DemoCanvasOnPrem::SetSourceRender(engine::RawImage& image) {
    image.color = glm::vec4(1.0f);
    SetLoading(image, false);
    if (webcam_) {
        auto* parent = image.transform().parent();
        // The camera is given the image and the rectangle around it; an image at the top of the
        // hierarchy has no parent and passes null.
        webcam_->SetStreamingGroup(&image, parent ? parent->sceneObject().GetComponent<engine::RectTransform>() : nullptr);
    }
    image.SetEnabled(true);
    TellInput(image, false);
}

// Makes `target` the one image that follows the 3D view from now on. The model selection is
// offered only where that view is the large or the output image.
void DemoCanvasOnPrem::SetCurrentImage(engine::RawImage& target) {
    SetActive(modelSelectionGroup, &target == parentImage.get() || &target == outputImage.get());
    // Cleared before the current image changes, as the old one would otherwise keep its indicator.
    // If old and new are the same, ShowRender below sets it again where needed.
    if (currentImage_) SetLoading(*currentImage_, false);
    currentImage_ = &target;
    target.color = glm::vec4(1.0f);
    ShowRender(target);
    target.SetEnabled(true);
    TellInput(target, true);
}

// Needs both the loaded setup and a target, because the setup is announced before its camera has
// been asked for one. Until then the texture is emptied, so no earlier picture stays behind the
// indicator.
void DemoCanvasOnPrem::ShowRender(engine::RawImage& image) {
    const bool loaded = visualizer && visualizer->LoadedSetup() == VisualizerSetup::OnPrem;
    if (!loaded || !visualizerRender_) {
        image.texture = nullptr;
        SetLoading(image, true);
        return;
    }
    SetLoading(image, false);
    image.texture = visualizerRender_;
    FitTo(image, *visualizerRender_);
}

void DemoCanvasOnPrem::SetFullscreen(bool value) {
    if (renderTransform) (value ? fullscreenResolution : defaultResolution).SetRectTransform(*renderTransform);
}

// The path is not used here: CheckYourScene asks the recorder for it. Streaming stops first, then
// the camera image is made the streaming target in place of the image in the hidden group.
void DemoCanvasOnPrem::ShowRecordingEnd(const std::string&) {
    if (webcam_) webcam_->StopStreaming();
    SetActive(parentChildGroup, false);
    SetActive(splitGroup, false);
    SetActive(controlGroup, false);
    SetActive(cameraOnlyGroup, true);
    SetActive(recordingEnd, true);
    if (cameraImage && webcam_) webcam_->SetStreamingGroup(cameraImage.get(), nullptr);
}

void DemoCanvasOnPrem::CheckYourScene() {
    SetActive(renderGroup, true);
    SetActive(parentChildGroup, true);
    if (videoPlayer_) {
        videoPlayer_->player().SetUrl(WebCamRecorder::OnPremVideoPath());
        videoPlayer_->player().Play();
    }
    if (parentImage) {
        // The camera no longer draws into it: the video takes its place.
        if (webcam_ && webcam_->StreamingImage() == parentImage.get()) webcam_->SetStreamingGroup(nullptr, nullptr);
        SetLoading(*parentImage, false);
        parentImage->color = glm::vec4(1.0f);
        parentImage->SetEnabled(true);
        TellInput(*parentImage, false);
    }
    // Starts from a fresh picture, so that nothing from an earlier replay carries over, and only
    // then lets OnUpdate copy pictures into the large image.
    videoPicture_ = engine::VideoFrameTexture();
    showingVideo_ = true;
    for (const auto* group : {&controlGroup, &splitGroup, &newSceneGroup, &cameraOnlyGroup, &modelSelectionGroup,
                              &recordingEnd})
        SetActive(*group, false);
    if (childImage) SetCurrentImage(*childImage);
    // Has to be looked up before the poses are replayed, since ReplayPoses returns at once without
    // it.
    aIOutputPlayback_ = engine::FindObjectOfType<AIOutputPlayback>();
    ReplayPoses();
}

// Both restart here, whatever the length of the pose recording, so the two begin each round
// together.
void DemoCanvasOnPrem::VideoEndReached() {
    ReplayPoses();
    if (videoPlayer_) videoPlayer_->player().Play();
}

// Runs once per round and reads the file anew each time, because the animation is moved into the
// playback. A file that cannot be read is reported, while the video plays on.
void DemoCanvasOnPrem::ReplayPoses() {
    const std::string path = aIOutputRecorder ? aIOutputRecorder->OnPremScanPath() : std::string();
    if (path.empty() || !aIOutputPlayback_) return;
    engine::Result<AIOutputAnimation> animation = AIOutputAnimation::FromFile(path);
    if (!animation) {
        ShowErrorMessage("The take's poses cannot be replayed: " + engine::Excerpt(animation.error(), 1024));
        return;
    }
    aIOutputPlayback_->AssignAnimation(std::move(*animation));
}

void DemoCanvasOnPrem::NewScan() {
    SetActive(renderGroup, false);
    SetActive(newSceneGroup, true);
}

void DemoCanvasOnPrem::SetupCamera() {
    camera_ = engine::FindObjectOfType<VisualizerCamera>();
    if (!camera_) return;
    // Subscribed before the size is requested, so that the target made for this request is not
    // missed.
    renderSubscription_ = camera_->OnRenderReady.Subscribe(
        *this, [this](const std::shared_ptr<engine::RenderTexture>& render) { LoadCameraRender(render); });
    camera_->SetRenderResolution(engine::Screen::width(), engine::Screen::height());
}

// The newest target, not the first: the setup's camera makes its own square one when it loads, after this
// screen's request, and draws only into the newest.
void DemoCanvasOnPrem::LoadCameraRender(const std::shared_ptr<engine::RenderTexture>& render) {
    // Kept even with no current image, so that an image chosen later can show it without a new
    // request.
    visualizerRender_ = render;
    if (currentImage_) ShowRender(*currentImage_);
}

// Fractions are cut off, so 640.9 becomes 640. Before the setup's camera is found the request is
// dropped, not remembered.
void DemoCanvasOnPrem::RequestResolution(const engine::Rect& rect) {
    if (camera_)
        camera_->SetRenderResolution(static_cast<int>(rect.width), static_cast<int>(rect.height));
}

}  // namespace quorrix
