/*
 * Checks that the video controller gives its player no link other than https, and that it switches
 * its object off in the on-premises setup. The tests go through the controller's hub: a scan set
 * there reaches the player.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/video/VideoPlayerComponent.h"
#include "tests/support/EngineTest.h"
#include "viewer/visualizer/VideoController.h"

namespace {

using quorrix::SceneInfo;
using quorrix::VisualizerController;
using quorrix::VisualizerSetup;

class VideoControllerTest : public testing_support::EngineTest {
protected:
    // The object stays inactive while it is put together, so that the player and the hub are in
    // place when activation starts the controller.
    quorrix::VideoController* MakeController(VisualizerController& hub) {
        engine::SceneObject* object = engine::SceneObject::Create("Video");
        object->SetActive(false);
        object->AddComponent<engine::VideoPlayerComponent>();
        auto* controller = object->AddComponent<quorrix::VideoController>();
        controller->visualizer = &hub;
        object->SetActive(true);
        return controller;
    }
};

TEST_F(VideoControllerTest, OnlyAnHttpsVideoLinkIsPlayed) {
    VisualizerController hub({}, VisualizerSetup::Lightweight);
    quorrix::VideoController* controller = MakeController(hub);
    for (const char* link : {"/etc/hostname", "http://127.0.0.1:1/v.mp4", "file:///etc/hostname", ""}) {
        logLines.clear();
        // The animation link keeps the record usable even when the video link is empty, so the
        // message comes from the video check.
        hub.SetVisualizerScene(*SceneInfo::CreateFromJson(nlohmann::json{{"video_url", link}, {"fbx_url", "https://127.0.0.1/a.fbx"}}.dump()));
        EXPECT_EQ(controller->Player()->Url(), "") << link;
        EXPECT_TRUE(Logged("Message \"Error\": The scan's video has no https link.")) << link;
    }
}

TEST_F(VideoControllerTest, TheOnPremisesSetupSwitchesTheScreenOff) {
    VisualizerController hub({}, VisualizerSetup::OnPrem);
    quorrix::VideoController* controller = MakeController(hub);
    // MakeController ends by activating the object, so the controller itself must have switched it
    // off again, without a frame being stepped.
    EXPECT_FALSE(controller->sceneObject().activeSelf());
}

}  // namespace
