/*
 * Builds what the studio needs to record its 3D view: a second pair of cameras modelled on the
 * viewer's, a canvas laid over the interface, and the controller that ties them to the video. The
 * parts are created first and then handed over by filling the controller's public fields, so it
 * has its cameras and its interface once the build function returns. The viewer's own cameras
 * serve as patterns and are not changed here.
 */
#include "scenes/viewer/RecordAndShareRig.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "scenes/parts/Widgets.h"
#include "viewer/props/BlitToScreen.h"
#include "viewer/props/CopyTransform.h"
#include "viewer/share/RecordAndShareController.h"
#include "viewer/studio/JumpAnimation.h"

namespace quorrix {

namespace {

// Takes over the pattern's culling mask, depth and clearing, but not its position or field of
// view. The new camera is left disabled, so it draws nothing until it is enabled for a recording.
engine::Camera& RecordingCamera(const char* name, const engine::Camera& like, engine::Transform* parent) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->cullingMask = like.cullingMask;
    camera->depth = like.depth;
    camera->clearFlags = like.clearFlags;
    camera->backgroundColor = like.backgroundColor;
    camera->SetEnabled(false);
    return *camera;
}

// Drawn over the viewer's interface while recording: a blocker of touches, the recording's own back button, its
// progress and the notice that it records.
constexpr int kRecordingCanvasOrder = 20;

void BuildRecordingInterface(RecordAndShareController& controller) {
    using widgets::Box;
    engine::SceneObject* canvas = engine::SceneObject::Create("RecordingCanvas");
    widgets::ScreenCanvas(*canvas, kRecordingCanvasOrder);
    engine::Transform& ui = canvas->transform();

    // Fills the canvas with an alpha of zero: it is there to catch touches, not to be seen.
    engine::UiImage& blocker = widgets::Image("InteractionBlockerOverlayBg", ui, Box::Fill(), glm::vec4(0.0f));
    controller.interactionBlockerOverlayBg = &blocker.sceneObject();

    engine::Button& back = widgets::TextButton("RecordingBackButton", ui, Box::At({0.0f, 1.0f}, {20.0f, -20.0f}, {150.0f, 52.0f}),
                                               "Cancel", widgets::kQuietColor);
    back.onClick.Subscribe(controller, [target = &controller] { target->CancelRecording(); });
    controller.backButtonGO = &back.sceneObject();

    engine::RectTransform& sliderGroup = widgets::Element("VideoSliderForRecording", ui, Box::At({0.5f, 0.0f}, {0.0f, 24.0f}, {900.0f, 12.0f}));
    controller.videoSliderForRecordingSlider =
        &widgets::BarSlider("VideoSliderForRecordingSlider", sliderGroup.transform(), Box::Fill(), widgets::kAccentColor);
    controller.VideoSliderForRecording = &sliderGroup.sceneObject();

    engine::UiImage& notice = widgets::Image("RecordingNotice", ui, Box::At({0.5f, 1.0f}, {0.0f, -24.0f}, {520.0f, 56.0f}), widgets::kPanelColor);
    widgets::Label("Text", notice.transform(), Box::Fill(4.0f), "Recording the view for sharing...");
    controller.popupBg = &notice.sceneObject();
    // A canvas group's alpha applies to the notice and its text together, so the two can fade as
    // one.
    controller.popupCanvasGroup = notice.sceneObject().AddComponent<engine::CanvasGroup>();
}

}  // namespace

void BuildRecordAndShare(engine::Camera& mainCamera, engine::Camera& groundCamera, engine::VideoPlayerComponent& video) {
    engine::Camera& recordingMain = RecordingCamera("RecordingMainCamera", mainCamera, nullptr);
    engine::Camera& recordingGround = RecordingCamera("RecordingGroundCamera", groundCamera, &recordingMain.transform());
    // The ground camera rides on the recording camera as the viewer's rides on the main one.
    recordingGround.sceneObject().AddComponent<CopyTransform>()->transformToCopy = &groundCamera.sceneObject();

    auto* blit = recordingMain.sceneObject().AddComponent<BlitToScreen>();
    auto* controller = engine::SceneObject::Create("RecordAndShareController")->AddComponent<RecordAndShareController>();
    controller->videoController = &video;
    // Read once here, so the JumpAnimation has to exist before this function runs; one created
    // later would not reach the controller.
    controller->visualizerCamera = JumpAnimation::instance();
    controller->blitToScreen = blit;
    controller->recordingMainCamera = &recordingMain;
    controller->recordingGroundCamera = &recordingGround;
    controller->mainCam = &mainCamera;
    BuildRecordingInterface(*controller);
}

}  // namespace quorrix
