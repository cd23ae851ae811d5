/*
 * Builds the desktop's live-mode screen and registers the scenes it can lead to. The AIVisualizer
 * on the root shows the 3D view and loads recordings, while a separate stream component repeats
 * the poses of a loaded recording. The two meet in the loop button, which copies the poses from
 * the playback into the stream's data. OpenLiveMode is the way in: it registers every scene under
 * its name before loading the first.
 */
#include "scenes/visualizer/LiveModeScene.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "motion/live/AIOutputPlayback.h"
#include "motion/live/AIVisualizer.h"
#include "motion/live/OnPremDummyStream.h"
#include "overlays/ShowErrorMessage.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/parts/Widgets.h"
#include "scenes/visualizer/LiveDemoScene.h"
#include "scenes/visualizer/RigDebugButtons.h"
#include "scenes/visualizer/SpeedTestPanel.h"
#include "scenes/visualizer/VisualizerScenes.h"

namespace quorrix {

void BuildLiveModeScene(engine::Scene& scene, VisualizerController& hub) {
    BuildInterfaceLayer(scene);
    engine::SceneObject* root = engine::SceneObject::Create("AIVisualizer");
    widgets::ScreenCanvas(*root, 0);
    auto* view = widgets::Element("LiveView", root->transform(), widgets::Box::Fill()).sceneObject().AddComponent<engine::RawImage>();
    // The pointer goes through the picture to the camera's orbit.
    view->raycastTarget = false;
    engine::Button& load = widgets::TextButton("LoadJsonButton", root->transform(),
                                               widgets::Box::At({0.0f, 1.0f}, {24.0f, -24.0f}, {220.0f, 56.0f}),
                                               "Load recording");
    auto* screen = root->AddComponent<AIVisualizer>();
    screen->view = view;
    screen->visualizerController = &hub;
    load.onClick.Subscribe(*screen, [screen] { screen->LoadJson(); });
    engine::Button& loadText = widgets::TextButton("LoadAIOutputButton", root->transform(),
                                                   widgets::Box::At({0.0f, 1.0f}, {24.0f, -240.0f}, {220.0f, 56.0f}),
                                                   "Load AI output");
    loadText.onClick.Subscribe(*screen, [screen] { screen->LoadAIOutput(); });

    // The stored stream loops the poses of the recording loaded last; its loop starts once and takes new poses
    // at its next round.
    engine::Button& loop = widgets::TextButton("StartStreamButton", root->transform(),
                                               widgets::Box::At({0.0f, 1.0f}, {24.0f, -168.0f}, {220.0f, 56.0f}),
                                               "Loop recording");
    auto* stream = root->AddComponent<OnPremDummyStream>();
    stream->streamData = std::make_shared<OnPremDummyData>();
    // The screen knows the stream as well, since both send poses to the same characters.
    screen->loopedStream = stream;
    loop.onClick.Subscribe(*stream, [stream, started = false]() mutable {
        // Looked up at each click, because the playback sits on the AI player of the setup scene
        // and not on this screen. If there is none, or it has no recording yet, the user is told
        // and a running loop is left as it was.
        auto* playback = engine::FindObjectOfType<AIOutputPlayback>();
        if (!playback || !playback->animation()) {
            ShowErrorMessage("Load a pose recording first");
            return;
        }
        // Playback and AI output are both halted first, so that they do not pose the characters
        // against the loop.
        playback->StopStopPlayBack();
        AIVisualizer::StopAIOutput();
        // Emptied before filling, or the new poses would be appended to those of the last
        // recording: after 100 old and 50 new frames the loop would run through 150.
        stream->streamData->WipeResults();
        for (const AIOutputFrame& frame : playback->animation()->poses) stream->streamData->AddEntry(frame.pose);
        // Later clicks only exchange the data. The flag lives in the handler, so a reloaded scene
        // starts again at false together with its new stream.
        if (!started) stream->StartStream();
        started = true;
    });
    BuildSpeedTestPanel(root->transform());
    BuildRigDebugButtons(root->transform());
    widgets::TextButton("CameraDemoButton", root->transform(),
                        widgets::Box::At({0.0f, 1.0f}, {24.0f, -456.0f}, {220.0f, 56.0f}), "Camera demo")
        .onClick.Subscribe(*screen, [] { engine::SceneManager::LoadScene(liveDemoSceneName); });
}

// The registered builders keep a reference to the hub and run at every load, so it must outlive
// the registry's use of them. The demo is given this screen's name as the scene to go back to.
void OpenLiveMode(VisualizerController& hub) {
    AddVisualizerScenes(hub);
    engine::SceneRegistry::Add(liveModeSceneName, [&hub](engine::Scene& scene) { BuildLiveModeScene(scene, hub); });
    engine::SceneRegistry::Add(liveDemoSceneName,
                               [&hub](engine::Scene& scene) { BuildLiveDemoScene(scene, hub, liveModeSceneName); });
    engine::SceneManager::LoadScene(liveModeSceneName);
}

}  // namespace quorrix
