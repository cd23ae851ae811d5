/*
 * Tests the studio's camera pivots, its zoom and ClampAngle with mouse, touch, wheel and key
 * input. Frame stores a closure and steps the engine once; the hook in the input phase opens the
 * input frame and runs the closure, so components see the input in that same frame. OrbitRigTest
 * hangs yaw pivot, pan pivot and camera one under the other, while SphereOrbitTest has a single
 * pivot for both turns. Within a test the angles, the zoom and the held buttons carry over from
 * frame to frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "viewer/orbit/HoriPivot.h"
#include "viewer/orbit/OrbitInput.h"
#include "viewer/orbit/PinchZoom.h"
#include "viewer/orbit/VertPivot.h"
#include "viewer/orbit/VertPivot_Sphere.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using namespace quorrix::Quorrix;

// Frames with input fed as the platform would, on a 1000 x 800 screen.
class InputFrames : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1000, 800);
        // Without a display nothing frames the input: the hook does what the display's event step does.
        runtime().AddHook(engine::FramePhase::Input, "test input", [this] {
            // The input frame is opened first, so that what the closure feeds counts as new in
            // this frame.
            Input::BeginFrame(static_cast<float>(engine::Time::deltaTime()));
            if (feed_) feed_();
            // Dropped after one use. The closures refer to locals of the test, and a later frame
            // without input must not repeat the old one.
            feed_ = nullptr;
        });
    }

    // Steps the engine before it returns, so a closure may capture the caller's locals by
    // reference.
    void Frame(std::function<void()> input) {
        feed_ = std::move(input);
        testing_support::StepFrames(1);
    }

private:
    // Input for the next frame; empty when a frame is stepped without any, as in SetUp.
    std::function<void()> feed_;
};

// The rig as the studio hangs it, without the studio around it: no transport, no interface.
class OrbitRigTest : public InputFrames {
protected:
    void SetUp() override {
        InputFrames::SetUp();
        engine::SceneObject* yawObject = engine::SceneObject::Create("Camera-horizontalPivot");
        engine::SceneObject* panObject = engine::SceneObject::Create("Camera-verticalPivot", &yawObject->transform());
        engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera", &panObject->transform());
        cameraObject->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 30.0f;
        pan = panObject->AddComponent<VertPivot>();
        pan->showGUI = false;
        // The thresholds enclose the starting height of 0, so a pan begins in the range where it
        // does not tilt.
        pan->thresholdTop = 1.0f;
        pan->thresholdBottom = -1.0f;
        pan->rotationSpeed = 1.0f;
        yaw = yawObject->AddComponent<HoriPivot>();
        zoom = cameraObject->AddComponent<PinchZoom>();
        zoom->showGUI = false;
        // One frame without input, so the components have run once before a test feeds anything.
        testing_support::StepFrames(1);
    }

    engine::Camera* camera = nullptr;
    VertPivot* pan = nullptr;
    HoriPivot* yaw = nullptr;
    PinchZoom* zoom = nullptr;
};

TEST_F(OrbitRigTest, ADragTurnsOnlyAfterTheHoldAndEasesOutAfterRelease) {
    glm::vec2 at{500.0f, 400.0f};
    Frame([&] {
        Input::FeedMouseMove(at);
        Input::FeedMouseButton(0, true);
    });
    // Held for 5/60 s: not yet the 0.1 s an orbit waits for.
    for (int frame = 0; frame < 4; ++frame) Frame([&] { Input::FeedMouseMove(at += glm::vec2(10.0f, 0.0f)); });
    EXPECT_EQ(yaw->yaw(), 0.0f);
    // Past it, each frame turns by the movement's axis (10 pixels x 0.1) times the speed.
    const float step = 10.0f * 0.1f * yaw->rotationSpeed;
    // These are the sixth and seventh frames of the hold. Six frames of 1/60 s make just 0.1 s, so
    // rounding decides whether the sixth already turns; the check below accepts one step or two.
    for (int frame = 0; frame < 2; ++frame) Frame([&] { Input::FeedMouseMove(at += glm::vec2(10.0f, 0.0f)); });
    EXPECT_TRUE(yaw->yaw() == step || yaw->yaw() == 2.0f * step) << yaw->yaw();
    const float held = yaw->yaw();
    Frame([&] { Input::FeedMouseMove(at += glm::vec2(10.0f, 0.0f)); });
    EXPECT_FLOAT_EQ(yaw->yaw(), held + step);
    Frame([&] {
        Input::FeedMouseMove(at += glm::vec2(10.0f, 0.0f));
        Input::FeedMouseButton(0, false);
    });
    // Taken after the frame that both moves and releases, so whatever is added from here on comes
    // from the easing alone.
    const float released = yaw->yaw();
    Frame([] {});
    const float coasting = yaw->yaw();
    EXPECT_GT(coasting, released) << "the turn goes on after release";
    // Ten seconds without input, long enough for the speed to fall to almost nothing.
    for (int frame = 0; frame < 600; ++frame) Frame([] {});
    EXPECT_GT(yaw->yaw(), coasting);
    EXPECT_NEAR(yaw->speed(), 0.0f, 0.01f) << "and comes to rest";
    EXPECT_TRUE(Logged("Camera yaw at rest:"));
}

TEST_F(OrbitRigTest, APinchNeverTurnsTheYawPivotNotEvenWhenTheSecondFingerLifts) {
    Frame([] {
        Input::FeedTouch(1, TouchPhase::Began, {400.0f, 400.0f});
        Input::FeedTouch(2, TouchPhase::Began, {600.0f, 400.0f});
    });
    for (int frame = 1; frame <= 20; ++frame)
        Frame([frame] {
            Input::FeedTouch(1, TouchPhase::Moved, {400.0f - 8.0f * frame, 400.0f});
            Input::FeedTouch(2, TouchPhase::Moved, {600.0f + 8.0f * frame, 400.0f});
        });
    // After twenty frames of 8 pixels the fingers are at 240 and 760, and the second lifts where
    // it stands.
    Frame([] { Input::FeedTouch(2, TouchPhase::Ended, {760.0f, 400.0f}); });
    // The remaining finger moves from 240 to 300. It has been down for over 20/60 s, well past the
    // 0.1 s hold, so the hold alone would not keep this from counting as a drag.
    Frame([] { Input::FeedTouch(1, TouchPhase::Moved, {300.0f, 400.0f}); });
    Frame([] { Input::FeedTouch(1, TouchPhase::Ended, {300.0f, 400.0f}); });
    EXPECT_EQ(yaw->yaw(), 0.0f);
}

TEST_F(OrbitRigTest, SpreadingFingersNarrowTheViewThreeDegreesAFrameDownTo15AndClosingWidensItTo40) {
    const auto pinch = [this](float step, int frames) {
        // Half the gap between the fingers, which move evenly about x = 500. Closing by 4 for 12
        // frames leaves 100 - 48 = 52, so they never cross.
        float half = 100.0f;
        Frame([&] {
            Input::FeedTouch(1, TouchPhase::Began, {500.0f - half, 400.0f});
            Input::FeedTouch(2, TouchPhase::Began, {500.0f + half, 400.0f});
        });
        for (int frame = 0; frame < frames; ++frame) {
            half += step;
            Frame([&] {
                Input::FeedTouch(1, TouchPhase::Moved, {500.0f - half, 400.0f});
                Input::FeedTouch(2, TouchPhase::Moved, {500.0f + half, 400.0f});
            });
            // The first moving frame shows a single step: 30 - 3 = 27 when spreading, 15 + 3 = 18
            // when closing. The second value relies on the spreading pinch having run before and
            // ended at 15.
            if (frame == 0) {
                EXPECT_FLOAT_EQ(camera->fieldOfView, step > 0.0f ? 27.0f : 18.0f);
            }
        }
        Frame([&] {
            Input::FeedTouch(1, TouchPhase::Ended, {500.0f - half, 400.0f});
            Input::FeedTouch(2, TouchPhase::Ended, {500.0f + half, 400.0f});
        });
        // An empty frame between the lift and the next pinch, which uses the same finger ids
        // again.
        Frame([] {});
    };
    // Ten steps of 3 would bring 30 down to 0, so the limit of 15 is met on the way. The twelve
    // closing steps would reach 51 and stop at 40.
    pinch(4.0f, 10);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 15.0f);
    EXPECT_FLOAT_EQ(zoom->currentZoomLevel(), 15.0f);
    pinch(-4.0f, 12);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(OrbitRigTest, TheWheelZoomsByOneStepANotchWithinTheLimits) {
    Frame([] { Input::FeedScroll(1.0f); });
    EXPECT_FLOAT_EQ(camera->fieldOfView, 27.0f);
    // From 27, ten notches back would give 57; the upper limit holds at 40.
    for (int notch = 0; notch < 10; ++notch) Frame([] { Input::FeedScroll(-1.0f); });
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(OrbitRigTest, AShiftDragPansBetweenTheThresholdsWithoutTiltingAndBeyondThemTilts) {
    glm::vec2 at{500.0f, 400.0f};
    Frame([&] {
        // Shift goes down in the same frame as the button, so the drag is a pan from its start.
        Input::FeedKey(engine::KeyCode::LeftShift, true);
        Input::FeedMouseMove(at);
        Input::FeedMouseButton(0, true);
    });
    // 80 pixels up is a tenth of the screen: the pivot goes down by a tenth of its pan speed.
    Frame([&] { Input::FeedMouseMove(at += glm::vec2(0.0f, 80.0f)); });
    EXPECT_NEAR(pan->transform().localPosition().y, -0.4f, 1e-4f);
    EXPECT_EQ(pan->rotationY(), 0.0f) << "between the thresholds";
    EXPECT_EQ(yaw->yaw(), 0.0f) << "a shift-drag does not orbit";
    // At 0.4 a frame, three more would bring the pivot from -0.4 to about -1.6, past the bottom
    // threshold of -1. The pointer ends at y = 720, still on the screen.
    for (int frame = 0; frame < 3; ++frame) Frame([&] { Input::FeedMouseMove(at += glm::vec2(0.0f, 80.0f)); });
    EXPECT_LT(pan->transform().position().y, -1.0f);
    EXPECT_NE(pan->rotationY(), 0.0f) << "below the bottom threshold the pan tilts";
    EXPECT_GE(pan->rotationY(), 1.0f);
    EXPECT_LE(pan->rotationY(), 30.0f);
}

TEST(ClampAngle, BringsAnAngleIntoOneTurnThenLimitsIt) {
    struct Case {
        float angle, min, max, clamped;
    };
    // -370 and 370 lose one turn and become -10 and 10, while 45 and -45 are only limited. 720
    // loses just one turn as well and stays at 360, which the wide limits of 400 let through.
    for (const Case& c : {Case{-370.0f, -30.0f, 30.0f, -10.0f}, Case{370.0f, -30.0f, 30.0f, 10.0f},
                          Case{45.0f, -30.0f, 30.0f, 30.0f}, Case{-45.0f, -30.0f, 1.0f, -30.0f},
                          Case{720.0f, -400.0f, 400.0f, 360.0f}})
        EXPECT_FLOAT_EQ(ClampAngle(c.angle, c.min, c.max), c.clamped) << c.angle;
}

class SphereOrbitTest : public InputFrames {
protected:
    void SetUp() override {
        InputFrames::SetUp();
        sphere = engine::SceneObject::Create("Camera-spherePivot")->AddComponent<VertPivot_Sphere>();
        testing_support::StepFrames(1);
    }
    VertPivot_Sphere* sphere = nullptr;
};

TEST_F(SphereOrbitTest, TheTiltNeverLeavesItsLimitsAndTheTurnIsKept) {
    glm::vec2 at{500.0f, 100.0f};
    Frame([&] {
        Input::FeedMouseMove(at);
        Input::FeedMouseButton(0, true);
    });
    // Each frame moves sideways for the turn and upwards for the tilt. The 600 pixels up are more
    // than the tilt needs to reach its limit.
    for (int frame = 0; frame < 40; ++frame)
        Frame([&] { Input::FeedMouseMove(at += glm::vec2(5.0f, 15.0f)); });
    EXPECT_FLOAT_EQ(sphere->rotationY(), 30.0f);
    // Twice the way back, with no sideways movement: the tilt crosses its whole range from 30 to
    // -30 and the turn gets no new input.
    for (int frame = 0; frame < 80; ++frame)
        Frame([&] { Input::FeedMouseMove(at += glm::vec2(0.0f, -15.0f)); });
    EXPECT_FLOAT_EQ(sphere->rotationY(), -30.0f);
    const float turned = sphere->yaw();
    EXPECT_GT(turned, 0.0f);
    Frame([&] { Input::FeedMouseButton(0, false); });
    for (int frame = 0; frame < 300; ++frame) Frame([] {});
    EXPECT_GE(sphere->yaw(), turned) << "the turn stays where the drag left it";
    // A tilt alone would leave x at 0, so this reads the turn from the transform itself and not
    // just from the yaw value.
    const glm::vec3 forward = sphere->transform().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_GT(std::abs(forward.x), 0.01f) << "the pivot stays turned about the vertical";
}

}  // namespace
