/*
 * Tests pose engines and the speed check without a real model. The vendor cases check which
 * graphics vendors one engine accepts and how it answers a frame while it is not ready. The
 * simulated engine is checked for its ready event, its rate and its random output. The rate cases
 * run the speed test over stepped time and compare what its screen shows with the expected
 * verdict. Both sets of cases are small structs fed to a single test body.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiObject.h"
#include "motion/live/AIKorbeltEngineWin.h"
#include "motion/live/AISimulatedEngine.h"
#include "motion/live/AISpeedTest.h"

namespace {

using testing_support::StepFrames;

class PoseEngineTest : public testing_support::EngineTest {};

// A graphics vendor's name and whether the engine should accept it.
struct Vendor {
    const char* name;
    bool compatible;
};

class KorbeltVendors : public PoseEngineTest, public ::testing::WithParamInterface<Vendor> {};

TEST_P(KorbeltVendors, CompatibleOnlyOnNvidiaAndNeverReady) {
    quorrix::AIKorbeltEngineWin engine(GetParam().name);
    EXPECT_EQ(engine.IsCompatible(), GetParam().compatible);
    if (GetParam().compatible) {
        EXPECT_NO_THROW(engine.Initialize());
        EXPECT_NO_THROW(engine.InitializeAsync());
    } else {
        // Written out with try and catch because the message is checked as well as the type;
        // FAIL() ends the test at once if nothing was thrown.
        try {
            engine.Initialize();
            FAIL() << "an incompatible engine initialised";
        } catch (const quorrix::PlatformNotSupported& error) {
            EXPECT_STREQ(error.what(), "LinuxPlayer Platform does not support this engine!");
        }
        EXPECT_THROW(engine.InitializeAsync(), quorrix::PlatformNotSupported);
    }
    // Not ready even for a compatible vendor, where Initialize() merely does not throw, so a frame
    // is answered with -1 and a log entry.
    EXPECT_FALSE(engine.IsReady());
    EXPECT_EQ(engine.ProcessFrame({}), -1.0f);
    EXPECT_TRUE(Logged("Cannot feed PoseNet until it's loaded"));
}

// Case does not matter, as "nvidia" shows, and an empty name counts as incompatible.
INSTANTIATE_TEST_SUITE_P(Names, KorbeltVendors,
                         ::testing::Values(Vendor{"NVIDIA Corporation", true}, Vendor{"nvidia", true},
                                           Vendor{"Mesa llvmpipe (LLVM 15.0.6, 256 bits)", false},
                                           Vendor{"AMD Radeon", false}, Vendor{"", false}));

TEST_F(PoseEngineTest, SimulatedEngineIsReadyAtOnceAndAnswersEachFrameWithARandomPose) {
    quorrix::AISimulatedEngine engine;
    int ready = 0;
    // Subscribed before Initialize(), because the event is raised during that call.
    engine.OnReady.Subscribe([&ready] { ++ready; });
    engine.Initialize();
    EXPECT_TRUE(engine.IsCompatible());
    EXPECT_TRUE(engine.IsReady());
    EXPECT_EQ(ready, 1);

    std::vector<std::vector<float>> outputs;
    engine.OnAIOutput.Subscribe([&outputs](std::span<const float> pose) { outputs.emplace_back(pose.begin(), pose.end()); });
    StepFrames(1, 1.0 / 50.0);
    // The rate is the inverse of the frame time: a step of 1/50 s gives 50.
    EXPECT_NEAR(engine.ProcessFrame({}), 50.0f, 0.01f);
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_EQ(outputs[0].size(), 95u);
    for (float value : outputs[0]) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
    engine.ProcessFrame({});
    // Two random poses of 95 values are practically certain to differ.
    EXPECT_NE(outputs[1], outputs[0]);
}

// A simulated rate with the colour, text and button state it should lead to; color indexes the
// colour arrays in the test body.
struct Verdict {
    int fps;
    int color;  // 0 great, 1 good, 2 bad
    const char* description;
    bool startEnabled;
};

class SpeedVerdicts : public PoseEngineTest, public ::testing::WithParamInterface<Verdict> {};

TEST_P(SpeedVerdicts, ShowTheColourTextAndButtonStateOfTheRate) {
    engine::SceneObject* root = engine::SceneObject::Create("SpeedTest");
    auto* test = root->AddComponent<quorrix::AISpeedTest>();
    test->loadingGroup = engine::SceneObject::Create("Loading", &root->transform());
    test->resultsGroup = engine::SceneObject::Create("Results", &root->transform());
    // Hidden at first, so that the later check shows the speed test itself bringing it up.
    test->resultsGroup->SetActive(false);
    test->rim = engine::NewUiObject("Rim", &root->transform()).sceneObject().AddComponent<engine::UiImage>();
    test->fpsText = engine::NewUiObject("Fps", &root->transform()).sceneObject().AddComponent<engine::Text>();
    test->description = engine::NewUiObject("Description", &root->transform()).sceneObject().AddComponent<engine::Text>();
    test->startButton = engine::NewUiObject("Start", &root->transform()).sceneObject().AddComponent<engine::Button>();
    // Off at first, so that a good or great rate has to switch it on.
    test->startButton->interactable = false;
    test->greatColor = {0.0f, 1.0f, 0.0f, 1.0f};
    test->goodColor = {1.0f, 0.5f, 0.0f, 1.0f};
    test->badColor = {1.0f, 0.0f, 0.0f, 1.0f};
    test->simulatedFps = GetParam().fps;
    test->calculationSeconds = 2;

    test->StartAITest();
    EXPECT_TRUE(test->loadingGroup->activeSelf());
    StepFrames(100, 0.01);  // one second: still measuring
    EXPECT_FALSE(test->resultsGroup->activeSelf());
    // With these steps 2.1 s have passed, just beyond the two seconds of calculationSeconds.
    StepFrames(110, 0.01);
    EXPECT_FALSE(test->loadingGroup->activeSelf());
    EXPECT_TRUE(test->resultsGroup->activeSelf());

    const glm::vec4 colors[] = {test->greatColor, test->goodColor, test->badColor};
    // The same colours as the text markup writes them: 0.5 x 255 = 127.5 is rounded up to 128, hex
    // 80.
    const char* hex[] = {"00FF00", "FF8000", "FF0000"};
    EXPECT_EQ(test->rim->color, colors[GetParam().color]);
    EXPECT_EQ(test->fpsText->text,
              "<color=#" + std::string(hex[GetParam().color]) + ">" + std::to_string(GetParam().fps) + " FPS</color>");
    EXPECT_EQ(test->description->text, GetParam().description);
    EXPECT_EQ(test->startButton->interactable, GetParam().startEnabled);
}

constexpr const char* kGreat = "Everything checks out! You can live animate perfectly.";
constexpr const char* kGood = "You are good to go. You may have to post process to achieve better results.";
constexpr const char* kBad = "Sorry, your device can't operate live animation. Please try post processing.";

// The values on both sides of a limit pin it down: 30 is great and 29 good, 20 is good and 19 bad.
// A bad rate, 0 included, leaves the start button off.
INSTANTIATE_TEST_SUITE_P(Rates, SpeedVerdicts,
                         ::testing::Values(Verdict{60, 0, kGreat, true}, Verdict{30, 0, kGreat, true},
                                           Verdict{29, 1, kGood, true}, Verdict{20, 1, kGood, true},
                                           Verdict{19, 2, kBad, false}, Verdict{0, 2, kBad, false}));

}  // namespace
