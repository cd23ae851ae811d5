/*
 * Feeds synthetic touches to the placement gate one frame at a time and counts those it reports
 * through onTouchMayPlace. Frame stores a lambda, the hook set up for the input phase runs it
 * inside the next step, and the subscription raises the counter, so Frame's result is the rise
 * caused by that single frame. The tests cover the screen bands, several fingers, placing once,
 * touches on the interface and the message that a plane is ready.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/ar/ARSession.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "viewer/ar/PlaceOnPlaneARFoundation.h"

namespace {

using engine::Input;
using engine::TouchPhase;

constexpr int kScreenHeight = 1280;

class PlaceOnPlaneARFoundationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(720, kScreenHeight);
        // Without a display nothing frames the input: the hook does what the display's event step does.
        runtime().AddHook(engine::FramePhase::Input, "test input", [this] {
            Input::BeginFrame(static_cast<float>(engine::Time::deltaTime()));
            if (feed_) feed_();
            // Input is fed for one frame only. Without this reset a later StepFrames would send
            // the same touch event again.
            feed_ = nullptr;
        });
        gate = engine::SceneObject::Create("AR Session Origin")->AddComponent<quorrix::PlaceOnPlaneARFoundation>();
        gate->onTouchMayPlace.Subscribe([this](const engine::Touch& touch) {
            ++passed;
            lastPosition = touch.position;
        });
        // This frame runs before the test body, with feed_ still empty, which is one reason the
        // hook checks feed_ before calling it.
        testing_support::StepFrames(1);
    }

    // One frame with input fed as the platform would; the number of touches that passed the gate in it.
    int Frame(std::function<void()> input) {
        // The lambda runs and is dropped inside StepFrames, so callers may capture their locals by
        // reference.
        feed_ = std::move(input);
        const int before = passed;
        testing_support::StepFrames(1);
        return passed - before;
    }

    quorrix::PlaceOnPlaneARFoundation* gate = nullptr;
    int passed = 0;
    glm::vec2 lastPosition{0.0f};

private:
    std::function<void()> feed_;
};

TEST_F(PlaceOnPlaneARFoundationTest, OneTouchPassesOnlyOutsideTheBandsAlongTheBottomAndTopEdges) {
    struct Case {
        float y;
        bool passes;
    };
    // Both limits belong to the open area: at a height of 1280, y = 200 and y = 1080 pass, while
    // 199 and 1081 do not.
    const Case cases[] = {
        {150.0f, false}, {199.0f, false}, {200.0f, true}, {640.0f, true},
        {kScreenHeight - 200.0f, true}, {kScreenHeight - 199.0f, false}, {kScreenHeight - 10.0f, false},
    };
    int finger = 1;
    for (const Case& c : cases) {
        const glm::vec2 at{360.0f, c.y};
        EXPECT_EQ(Frame([&] { Input::FeedTouch(finger, TouchPhase::Began, at); }), c.passes ? 1 : 0) << c.y;
        // Lifting the finger and then stepping an empty frame ends the touch cycle, so the next
        // case starts with no finger down.
        Frame([&] { Input::FeedTouch(finger, TouchPhase::Ended, at); });
        Frame([] {});
        ++finger;
    }
    // The last touch to pass was the one at y = 1080. The two cases after it were refused, so they
    // must not have overwritten the position.
    EXPECT_EQ(lastPosition, glm::vec2(360.0f, kScreenHeight - 200.0f));
}

TEST_F(PlaceOnPlaneARFoundationTest, ASecondFingerClosesTheGateUntilEveryFingerIsLifted) {
    const glm::vec2 first{300.0f, 600.0f}, second{420.0f, 600.0f};
    EXPECT_EQ(Frame([&] { Input::FeedTouch(1, TouchPhase::Began, first); }), 1);
    EXPECT_EQ(Frame([&] { Input::FeedTouch(2, TouchPhase::Began, second); }), 0) << "two touches";
    EXPECT_TRUE(gate->moreThanOneFingerWasDownThisTouchCycle());
    Frame([&] { Input::FeedTouch(2, TouchPhase::Ended, second); });
    // Only one touch is left here, so a check of the current touch count alone would let it pass.
    // The gate has to remember the second finger.
    EXPECT_EQ(Frame([&] { Input::FeedTouch(1, TouchPhase::Moved, first + glm::vec2(5.0f)); }), 0)
        << "one finger left after the second lifted";
    Frame([&] { Input::FeedTouch(1, TouchPhase::Ended, first); });
    // The memory of the second finger is checked only after a frame without a single touch.
    Frame([] {});
    EXPECT_FALSE(gate->moreThanOneFingerWasDownThisTouchCycle());
    EXPECT_EQ(Frame([&] { Input::FeedTouch(3, TouchPhase::Began, first); }), 1) << "a fresh touch after all lifted";
}

TEST_F(PlaceOnPlaneARFoundationTest, OncePlacedTheGateStaysClosedUntilPlacingIsAllowedAgain) {
    const glm::vec2 at{360.0f, 640.0f};
    // Placing is reported by the caller. Passing a touch does not close the gate by itself, as the
    // band test shows by passing several in a row.
    gate->OnPlacedARContent();
    EXPECT_TRUE(gate->alreadyPlaced());
    EXPECT_EQ(Frame([&] { Input::FeedTouch(1, TouchPhase::Began, at); }), 0);
    Frame([&] { Input::FeedTouch(1, TouchPhase::Ended, at); });
    Frame([] {});
    gate->AllowPlacingAgain();
    EXPECT_EQ(Frame([&] { Input::FeedTouch(2, TouchPhase::Began, at); }), 1);

    // Finger 2 is still down from the step above, so this also shows that a Moved touch can pass,
    // not just a Began one.
    gate->onlyPlaceOnce = false;
    gate->OnPlacedARContent();
    EXPECT_EQ(Frame([&] { Input::FeedTouch(2, TouchPhase::Moved, at + glm::vec2(1.0f)); }), 1)
        << "placing again is allowed";
}

TEST_F(PlaceOnPlaneARFoundationTest, SaysOnceThatAPlaneIsReadyWhenItsSessionHasAWholeOne) {
    // This origin carries its own ARSession, unlike the one from SetUp. The count covers the log
    // lines of both gates, so a total of 1 also means that the gate without a session stayed
    // silent.
    engine::SceneObject* origin = engine::SceneObject::Create("Session Origin");
    origin->AddComponent<engine::ARSession>();
    origin->AddComponent<quorrix::PlaceOnPlaneARFoundation>();
    const auto said = [this] {
        return std::count(logLines.begin(), logLines.end(), quorrix::PlaceOnPlaneARFoundation::kPlaneReadyLog);
    };
    testing_support::StepFrames(60);
    EXPECT_EQ(said(), 0) << "detected, still growing";
    testing_support::StepFrames(60);
    EXPECT_EQ(said(), 1);
    // The checks fall after 60, 120 and 150 frames, and the last one catches a message repeated on
    // later frames.
    testing_support::StepFrames(30);
    EXPECT_EQ(said(), 1) << "once";
}

TEST_F(PlaceOnPlaneARFoundationTest, ATouchOnTheInterfaceDoesNotPass) {
    // At y = 640 the touch is well inside the open area, so only this query, which claims
    // everything left of x = 100, can be what stops it.
    Input::SetPointerOverUIQuery([](glm::vec2 position) { return position.x < 100.0f; });
    EXPECT_EQ(Frame([] {
                  Input::FeedMouseMove({50.0f, 640.0f});
                  Input::FeedTouch(1, TouchPhase::Began, {50.0f, 640.0f});
              }),
              0);
}

}  // namespace
