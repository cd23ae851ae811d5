/*
 * Loads visualizer setups additively over a menu scene and checks which components each one brings
 * to life. The fixture builds a controller, registers the menu and the visualizer scenes with it,
 * and starts from the menu. The on-premises test then feeds a hand-made animation to the playback
 * and measures how far the hips turn. The VR test checks that the camera is there while the
 * animation controller and the AI player are not.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneManager.h"
#include "motion/live/AIOutputPlayback.h"
#include "motion/ai/AIPlayer.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/visualizer/VisualizerScenes.h"
#include "tests/support/EngineTest.h"
#include "viewer/visualizer/AnimationController.h"
#include "viewer/visualizer/VideoController.h"
#include "viewer/visualizer/VisualizerCamera.h"

namespace {

using quorrix::VisualizerController;
using quorrix::VisualizerSetup;
using testing_support::StepFrames;

// The on-premises and VR setups loaded over the app's interface layer.
class OnPremSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hub = std::make_unique<VisualizerController>(quorrix::VisualizerSceneNames(), VisualizerSetup::None);
        // The menu has to come first, since LoadScene(0) in SetUp and TearDown picks a scene by
        // its place in this list.
        std::vector<engine::SceneRegistry::Entry> order{{"menu", [](engine::Scene& scene) { quorrix::BuildInterfaceLayer(scene); }}};
        for (auto& entry : quorrix::VisualizerScenes(*hub)) order.push_back(std::move(entry));
        engine::SceneRegistry::SetBuildOrder(std::move(order));
        engine::SceneManager::LoadScene(0);
        StepFrames(1);
    }
    void TearDown() override {
        // The visualizer scenes were built with a reference to the hub, so they are replaced by
        // the menu and given two frames to go before the hub is destroyed.
        engine::SceneManager::LoadScene(0);
        StepFrames(2);
        hub.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<VisualizerController> hub;
};

TEST_F(OnPremSceneTest, TheAIPlayerDrivesTheCharactersAndNothingOfAScanIsShown) {
    std::shared_ptr<engine::RenderTexture> render;
    hub->LoadVisualizer(VisualizerSetup::OnPrem, engine::LoadSceneMode::Additive);
    StepFrames(2);
    ASSERT_TRUE(hub->IsLoaded());
    // The animation controller started the player, whose reader has no text of its own here.
    EXPECT_TRUE(Logged("The AI output reader has no text to read"));
    EXPECT_EQ(engine::FindObjectOfType<quorrix::VideoController>(), nullptr);
    ASSERT_NE(engine::FindObjectOfType<quorrix::AnimationController>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<quorrix::AnimationController>()->loadedObject(), nullptr);
    // The camera renders into a texture for the live-mode screen.
    auto* camera = engine::FindObjectOfType<quorrix::VisualizerCamera>();
    ASSERT_NE(camera, nullptr);
    // Subscribed before SetupSettings, because the texture is expected during that call: no frame
    // is stepped before it is checked.
    camera->OnRenderReady.Subscribe([&render](const std::shared_ptr<engine::RenderTexture>& made) { render = made; });
    camera->SetupSettings(VisualizerSetup::OnPrem);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->width(), 512);

    quorrix::AIPlayer& player = quorrix::AIPlayer::Instance();
    ASSERT_EQ(player.ActiveModels().size(), 1u);
    engine::Transform* hips = player.ActiveModels().front()->hipJoint.get();
    ASSERT_NE(hips, nullptr);
    const glm::quat rest = hips->rotation();
    quorrix::AIOutputAnimation turning;
    for (int i = 0; i < 30; ++i) {
        quorrix::PoseVector pose(quorrix::kPoseVectorSize, 0.0f);
        // Rotations start at index 3, four values each with w first, so a 1 at 3, 7, 11 and so on
        // makes every joint's rotation the identity.
        for (std::size_t group = 3; group < pose.size(); group += 4) pose[group] = 1.0f;
        const glm::quat turn = glm::angleAxis(glm::radians(3.0f * static_cast<float>(i)), glm::vec3(0.0f, 1.0f, 0.0f));
        // Only the first rotation turns, 3 degrees more per pose up to 87. The last pose has w =
        // cos(43.5°), about 0.725, and y of about -0.688, as the pose vector holds y with its sign
        // flipped.
        pose[3] = turn.w;
        pose[5] = -turn.y;
        turning.poses.push_back({pose, 0.0f});
    }
    engine::FindObjectOfType<quorrix::AIOutputPlayback>()->AssignAnimation(turning);
    StepFrames(90);
    EXPECT_GT(glm::degrees(glm::angle(hips->rotation() * glm::inverse(rest))), 30.0f);
}

TEST_F(OnPremSceneTest, TheVRSetupLoadsItsStageWithoutAnyPlayback) {
    hub->LoadVisualizer(VisualizerSetup::VR, engine::LoadSceneMode::Additive);
    StepFrames(2);
    EXPECT_TRUE(hub->IsLoaded());
    EXPECT_NE(engine::FindObjectOfType<quorrix::VisualizerCamera>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<quorrix::AnimationController>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<quorrix::AIPlayer>(), nullptr);
}

}  // namespace
