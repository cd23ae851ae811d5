/*
 * Follows the studio's idle camera tour by counting frames of a sixtieth of a second, then checks
 * its time label and the frame rate indicator. The tour picks a viewpoint, moves the camera there
 * with a tween and rests, and the tests compare its chosen index with the place where the camera
 * really stands. Tweens are global state, so the tour's fixture clears them before and after each
 * test. SetUp already steps one frame, which counts towards the times below.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweener.h"
#include "tests/support/EngineTest.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PerformanceSliderController.h"

namespace {

using quorrix::JumpAnimation;
using testing_support::StepFrames;

constexpr double kStep = 1.0 / 60.0;

// A transport with nothing but its camera: the idle tour on the frame stepper.
class IdleTourTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Tweener::Clear();
        camera = engine::SceneObject::Create("Main Camera");
        tour = engine::SceneObject::Create("JumpAnimation")->AddComponent<JumpAnimation>();
        tour->mainCamera = camera;
        StepFrames(1, kStep);
    }
    void TearDown() override {
        // The tweens go before the scene does, so none is left to move a camera that has been
        // destroyed.
        engine::Tweener::Clear();
        EngineTest::TearDown();
    }

    // The tour's viewpoint the camera stands on, or -1 while it is between them.
    int StandingAt() const {
        // The small tolerance tells standing from passing: in mid-move the camera matches no
        // viewpoint and the result is -1.
        for (std::size_t i = 0; i < tour->cameraPositions.size(); ++i)
            if (glm::distance(camera->transform().position(), tour->cameraPositions[i]) < 1e-3f) return static_cast<int>(i);
        return -1;
    }

    engine::SceneObject* camera = nullptr;
    JumpAnimation* tour = nullptr;
};

TEST_F(IdleTourTest, WaitsThreeSecondsThenMovesForFiveAndRestsForTwo) {
    StepFrames(170, kStep);  // 2.85 s
    // -2 is the index before any viewpoint was chosen, distinct from the -1 that StandingAt gives
    // for a camera on its way.
    EXPECT_EQ(tour->currentPosition, -2) << "no move before the first wait is over";
    EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f));
    StepFrames(12, kStep);  // 3.05 s
    ASSERT_GE(tour->currentPosition, 0);
    const int first = tour->currentPosition;
    EXPECT_EQ(StandingAt(), -1) << "on the way";
    // Now 483 frames or 8.05 s have passed. The move began at about 3 s, so it has just ended.
    StepFrames(300, kStep);  // the five-second move is over
    EXPECT_EQ(StandingAt(), first);
    // At 583 frames, 9.72 s, the rest that began at about 8 s still has a little to run. The 30
    // frames further down lead to 10.22 s, past its end.
    StepFrames(100, kStep);  // resting
    EXPECT_EQ(tour->currentPosition, first);
    EXPECT_EQ(StandingAt(), first);
    StepFrames(30, kStep);  // the two-second rest is over
    EXPECT_NE(tour->currentPosition, first);
}

TEST_F(IdleTourTest, NeverChoosesTheSameViewpointTwiceInARowAndLooksAboveThePivot) {
    std::vector<int> visited;
    // With the frame from SetUp this is 181 frames, just after the first move has begun.
    StepFrames(180, kStep);
    for (int move = 0; move < 40; ++move) {
        visited.push_back(tour->currentPosition);
        // 420 frames are 7 s, five of moving and two of resting, so each sample falls at the same
        // point of the next cycle and no choice is missed or read twice.
        StepFrames(420, kStep);  // one move and one rest
    }
    for (std::size_t i = 1; i < visited.size(); ++i) EXPECT_NE(visited[i], visited[i - 1]) << "move " << i;
    EXPECT_EQ(tour->camDefaultLookAt, glm::vec3(0.0f, 10.0f, 0.0f)) << "no pivot in this scene: the origin's";
    const glm::vec3 forward = camera->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 towards = glm::normalize(tour->camDefaultLookAt - camera->transform().position());
    // The camera looks along its own +z. A dot product above 0.999 allows it to be off by about
    // 2.5 degrees.
    EXPECT_GT(glm::dot(forward, towards), 0.999f);
}

TEST_F(IdleTourTest, ManualModeStopsTheTourAndTheCameraRestsAtItsManualPlace) {
    // 3.35 s is inside the first move, so the switch to manual has to break off a tween that is
    // still running.
    StepFrames(200, kStep);
    // The argument is true for the tour and false for manual, the reverse of the value in the log
    // line.
    tour->SetCameraMovementMode(false);
    EXPECT_TRUE(Logged("SetCameraMovementMode(),manual: True"));
    EXPECT_FALSE(tour->isAnimationOn());
    StepFrames(90, kStep);
    EXPECT_LT(glm::distance(camera->transform().localPosition(), glm::vec3(0.0f, 10.0f, 30.0f)), 1e-3f);
    const int held = tour->currentPosition;
    // 15 s would hold two full cycles of the tour, so an index that has not changed means it has
    // stopped.
    StepFrames(900, kStep);
    EXPECT_EQ(tour->currentPosition, held) << "no more moves";
    EXPECT_FALSE(tour->isAnimationOn());

    tour->SetCameraMovementMode(true);
    EXPECT_TRUE(tour->isAnimationOn());
    // No frame is stepped after the switch, so the choice is made inside the call, without the
    // first three-second wait. It differs from the held index because a viewpoint is not chosen
    // twice in a row.
    EXPECT_NE(tour->currentPosition, held) << "a move at once";
}

TEST(JumpAnimationTimeLabel, ShowsMinutesSecondsAndHundredths) {
    struct Case {
        double seconds;
        const char* label;
    };
    // Hundredths are cut off, not rounded: 2.876 gives 87 and 599.999 stays at 09:59:99. Minutes
    // start over after an hour, so 3660 s, 61 minutes, shows as 01.
    for (const Case c : {Case{0.0, "00:00:00"}, Case{2.876, "00:02:87"}, Case{65.5, "01:05:50"}, Case{3660.0, "01:00:00"},
                         Case{599.999, "09:59:99"}})
        EXPECT_EQ(JumpAnimation::FormatTime(c.seconds), c.label) << c.seconds;
}

class FrameRateIndicatorTest : public testing_support::EngineTest {};

TEST_F(FrameRateIndicatorTest, HidesItselfAndColoursItsBandAsTheFrameRateFalls) {
    auto* indicator = engine::SceneObject::Create("Indicator")->AddComponent<quorrix::PerformanceSliderController>();
    // Checked before any frame is stepped: adding the component is enough to hide its object.
    EXPECT_FALSE(indicator->sceneObject().activeSelf());
    indicator->highPerformanceColor = {0, 1, 0, 1};
    indicator->mediumPerformanceColor = {1, 1, 0, 1};
    indicator->lowPerformanceColor = {1, 0, 0, 1};
    struct Case {
        double fps;
        float value;
        glm::vec4 colour;
        const std::string* text;
    };
    // The value is the share of 60 frames per second that is missing: (60 - 41) / 60 = 0.317 and
    // (60 - 20) / 60 = 0.667, held at 0 for 120. The rates 40 and 20 sit on the edges of the bands
    // and belong to the lower one.
    for (const Case c : {Case{41, 0.317f, {0, 1, 0, 1}, &indicator->highPerformanceText},
                         Case{40, 0.333f, {1, 1, 0, 1}, &indicator->mediumPerformanceText},
                         Case{20, 0.667f, {1, 0, 0, 1}, &indicator->lowPerformanceText},
                         Case{120, 0.0f, {0, 1, 0, 1}, &indicator->highPerformanceText}}) {
        // Show takes the length of a frame in seconds, so 40 frames per second go in as 0.025.
        indicator->Show(1.0 / c.fps);
        EXPECT_NEAR(indicator->value, c.value, 1e-3f) << c.fps;
        EXPECT_EQ(indicator->previousTargetColor, c.colour) << c.fps;
        EXPECT_EQ(indicator->targetText, *c.text) << c.fps;
    }
}

}  // namespace
