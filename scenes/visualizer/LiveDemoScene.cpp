/*
 * Lays out the live camera demo and connects camera, pose engine, recorder and 3D view. One root
 * object carries the controllers; below it lie four full-size groups, for the live view, the
 * camera alone, the end of a recording and the start page, which DemoCanvasOnPrem holds in order
 * to switch between them. Poses leave the engine through an event that feeds both the characters
 * and the pose recording. The buttons only forward to the controllers, apart from Back, which
 * stops the camera itself.
 */
#include "scenes/visualizer/LiveDemoScene.h"

#include <memory>

#include "capture/ActiveWebCam.h"
#include "capture/WebCamController.h"
#include "capture/WebCamRecorder.h"
#include "common/SingletonSlot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/video/VideoPlayerComponent.h"
#include "motion/ai/AIPlayer.h"
#include "motion/live/AIEngineController.h"
#include "motion/live/AIOutputRecorder.h"
#include "motion/live/AISimulatedEngine.h"
#include "motion/live/DemoCanvasOnPrem.h"
#include "motion/live/GettingRawDataExample.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/parts/Widgets.h"

namespace quorrix {
namespace {

using widgets::Box;

// The right-hand column of buttons, from the top.
Box ColumnButton(int row) { return Box::At({1.0f, 1.0f}, {-24.0f, -24.0f - 72.0f * static_cast<float>(row)}, {220.0f, 56.0f}); }

// A picture that keeps its aspect inside `frame`, with a loading indicator as its first child.
engine::RawImage& FramedImage(const std::string& name, engine::Transform& frame) {
    // The object fills its frame and the fitter then shrinks it to the aspect, 16:9 until another
    // is set. In the large frame of 1012 by 720 the width is the limit: the picture is 569.25
    // high, with about 75 units free above and below.
    engine::SceneObject& object = widgets::Element(name, frame, Box::Fill()).sceneObject();
    auto* fitter = object.AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = engine::AspectRatioFitter::AspectMode::FitInParent;
    fitter->aspectRatio = 16.0f / 9.0f;
    auto* image = object.AddComponent<engine::RawImage>();
    image->raycastTarget = false;
    engine::UiImage& loading = widgets::Image("Loading", object.transform(), Box::Fill(), widgets::kQuietColor);
    widgets::Label("Text", loading.transform(), Box::Fill(), "Loading the 3D view...");
    // Hidden at first; whoever waits for the view has to switch it on.
    loading.sceneObject().SetActive(false);
    return *image;
}

// Wraps a part of the screen in one object, so that a single SetActive shows or hides everything
// in it.
engine::SceneObject& Group(const std::string& name, engine::Transform& parent, const Box& box = Box::Fill()) {
    return widgets::Element(name, parent, box).sceneObject();
}

// The camera's frames go through the simulated engine into the characters, and into the take's pose recording
// while the camera records.
AIEngineController& AddPoseEngine(engine::SceneObject& root, AIOutputRecorder& poses) {
    // The controller shares ownership of the engine, which therefore lives on after this function
    // returns.
    auto engine = std::make_shared<AISimulatedEngine>();
    engine->Initialize();
    auto* controller = root.AddComponent<AIEngineController>();
    controller->engine = engine;
    // The player is looked up again for each pose, because it belongs to the 3D scene and may not
    // exist yet or may have been replaced. Without one the pose still goes to the recording.
    engine->OnAIOutput.Subscribe(*controller, [&poses](std::span<const float> pose) {
        if (AIPlayer* player = SingletonSlot<AIPlayer>::Find()) player->SampleFromValues(pose);
        poses.RecordFrame(pose);
    });
    // These events belong to the recorder class and not to one instance. The path of the camera
    // recording is passed on at both ends, which ties the pose file to its video.
    WebCamRecorder::OnWebCamStartRecording.Subscribe(poses, [&poses](const std::string& path) { poses.StartRecording(path); });
    WebCamRecorder::OnWebCamFinishRecording.Subscribe(poses, [&poses](const std::string& path) { poses.EndRecording(path); });
    return *controller;
}

}  // namespace

// Only the start page is visible when this returns, with the Live view and Back buttons over it;
// the other three groups are built in full and then made inactive.
void BuildLiveDemoScene(engine::Scene& scene, VisualizerController& hub, const char* back) {
    BuildInterfaceLayer(scene);
    engine::SceneObject* root = engine::SceneObject::Create("DemoCanvasOnPrem");
    widgets::ScreenCanvas(*root, 0);
    engine::Transform& canvas = root->transform();
    // No camera draws the screen itself: the backdrop covers what the views leave free.
    widgets::Image("Backdrop", canvas, Box::Fill(), {0.06f, 0.07f, 0.09f, 1.0f}).raycastTarget = false;

    // The camera page's controller: the screen starts the camera itself.
    auto* webcam = root->AddComponent<WebCamController>();
    webcam->autoStart = false;
    auto* recorder = root->AddComponent<WebCamRecorder>();
    auto* poses = root->AddComponent<AIOutputRecorder>();
    root->AddComponent<engine::VideoPlayerComponent>();
    auto* demo = root->AddComponent<DemoCanvasOnPrem>();
    demo->visualizer = &hub;
    demo->aIOutputRecorder = poses;
    // The pose recorder must exist by now, since the engine's handlers keep a reference to it.
    demo->engineController = &AddPoseEngine(*root, *poses);

    engine::SceneObject& render = Group("RenderGroup", canvas);
    demo->renderGroup = &render;
    engine::RectTransform& views = widgets::Element("ParentChildGroup", render.transform(),
                                                    Box::At({0.0f, 0.5f}, {0.0f, 0.0f}, {1012.0f, 720.0f}));
    demo->parentChildGroup = &views.sceneObject();
    demo->renderTransform = &views;
    // Both sizes are read from rectangles already laid out: 1012 by 720 for the normal view, and
    // the whole render group for full screen. Changing the box of the views above therefore
    // changes what leaving full screen restores.
    demo->defaultResolution = RectTransformInfo(views);
    demo->fullscreenResolution = RectTransformInfo(*render.GetComponent<engine::RectTransform>());
    demo->parentImage = &FramedImage("ParentImage", Group("ParentFrame", views.transform()).transform());
    // The frame of 384 by 216 is exactly 16:9, so the small picture fills it without bars.
    engine::RawImage& child = FramedImage(
        "ChildImage", Group("ChildFrame", views.transform(), Box::At({1.0f, 0.0f}, {-16.0f, 16.0f}, {384.0f, 216.0f})).transform());
    demo->childImage = &child;

    engine::SceneObject& controls = Group("ControlGroup", render.transform());
    demo->controlGroup = &controls;
    // The column's rows are 72 apart and 56 high, which leaves 16 units between buttons.
    widgets::TextButton("SwapButton", controls.transform(), ColumnButton(0), "Swap views")
        .onClick.Subscribe(*demo, [demo] { demo->SwapParentChild(); });
    widgets::TextButton("RecordButton", controls.transform(), ColumnButton(1), "Record")
        .onClick.Subscribe(*recorder, [recorder] { recorder->RecordButton(); });
    // The handler keeps its own flag, starting at false: the first click asks for full screen, the
    // second for the normal size, and so on in turn.
    widgets::TextButton("FullscreenButton", controls.transform(), ColumnButton(2), "Full screen")
        .onClick.Subscribe(*demo, [demo, full = false]() mutable { demo->SetFullscreen(full = !full); });
    recorder->countdownText = &widgets::Label("Countdown", controls.transform(), Box::Centered({400.0f, 120.0f}), "",
                                              {.fontSize = 64.0f});
    widgets::Label("RawDataLabel", controls.transform(), ColumnButton(4), "Raw camera data");
    widgets::Element("RawData", controls.transform(), Box::At({1.0f, 1.0f}, {-24.0f, -360.0f}, {220.0f, 124.0f}))
        .sceneObject()
        .AddComponent<GettingRawDataExample>();

    engine::SceneObject& cameraOnly = Group("CameraOnlyGroup", canvas);
    demo->cameraOnlyGroup = &cameraOnly;
    demo->cameraImage = &FramedImage("CameraImage", cameraOnly.transform());
    cameraOnly.SetActive(false);
    engine::SceneObject& ended = Group("RecordingEnd", canvas);
    demo->recordingEnd = &ended;
    widgets::Label("Title", ended.transform(), ColumnButton(0), "Recording finished");
    widgets::TextButton("CheckYourSceneButton", ended.transform(), ColumnButton(1), "Check your scene")
        .onClick.Subscribe(*demo, [demo] { demo->CheckYourScene(); });
    widgets::TextButton("NewScanButton", ended.transform(), ColumnButton(2), "New scan")
        .onClick.Subscribe(*demo, [demo] { demo->NewScan(); });
    ended.SetActive(false);

    engine::SceneObject& newScene = Group("NewSceneGroup", canvas);
    demo->newSceneGroup = &newScene;
    widgets::Label("Title", newScene.transform(), Box::Centered({800.0f, 60.0f}, {0.0f, 80.0f}),
                   "Live animation from your camera", {.fontSize = 32.0f});
    widgets::TextButton("StartRealtimeButton", newScene.transform(), Box::Centered({260.0f, 64.0f}), "Start live view")
        .onClick.Subscribe(*demo, [demo] { demo->StartRealtime(); });
    // The controls are children of this group and disappear with it, so they need no call of their
    // own.
    render.SetActive(false);

    // Live view from any state, and the way back, over everything else.
    widgets::TextButton("LiveViewButton", canvas, ColumnButton(7), "Live view")
        .onClick.Subscribe(*demo, [demo] { demo->StartRealtime(); });
    widgets::TextButton("BackButton", canvas, ColumnButton(8), "Back")
        .onClick.Subscribe(*demo, [back] {
            // The stream is reached through a static call and not through this scene's objects, so
            // it is stopped before the scene goes. The handler keeps the bare pointer to the scene
            // name, not a copy: the text must outlive the screen, as a constant does.
            ActiveWebCam::StopWebCamStream();
            engine::SceneManager::LoadScene(back);
        });
}

}  // namespace quorrix
