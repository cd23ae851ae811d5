/*
 * Drives the static input state with fed events and checks what a frame's reader would see.
 * BeginFrame opens each frame and advances time; events fed after it change that frame's phases,
 * deltas and button edges, which the next BeginFrame clears or settles. Touches, the mouse acting
 * as a touch, axes, keys and the pointer query all share this state, so the order of calls
 * matters.
 */
#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class InputTest : public testing_support::EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    Input::BeginFrame(kFrame);
    Input::FeedTouch(7, TouchPhase::Began, {100, 200});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

    // With no event in the new frame, a finger still down turns from Began to Stationary.
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::BeginFrame(kFrame);
    // Two moves in one frame add up: from (100, 200) to (120, 190) gives a delta of (20, -10), not
    // just the last step of (10, -5). Time advances only in BeginFrame, so the second move comes 0
    // seconds after the first.
    Input::FeedTouch(7, TouchPhase::Moved, {110, 195});
    Input::FeedTouch(7, TouchPhase::Moved, {120, 190});
    Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, glm::vec2(120, 190));
    EXPECT_EQ(moved.deltaPosition, glm::vec2(20, -10)) << "all of this frame's movement";
    EXPECT_NEAR(moved.deltaTime, 0.0f, 1e-6f) << "second event of the frame";

    // Two frames start without an event in the first, so the finger's next event comes 2/60 of a
    // second after its last move.
    Input::BeginFrame(kFrame);
    Input::BeginFrame(kFrame);
    Input::FeedTouch(7, TouchPhase::Ended, {120, 190});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2 * kFrame, 1e-6f) << "time since the finger's previous event";
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    // An ended touch stays readable for the frame in which it ended and is dropped when the next
    // one begins.
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersKeepTheirOrderAndIdentity) {
    Input::BeginFrame(kFrame);
    Input::FeedTouch(3, TouchPhase::Began, {10, 10});
    Input::FeedTouch(9, TouchPhase::Began, {50, 50});
    Input::BeginFrame(kFrame);
    Input::FeedTouch(9, TouchPhase::Moved, {60, 50});
    // Finger 9 moved last but stays at index 1, because touches keep the order in which they
    // began.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // A finger that was never down is ignored.
    Input::FeedTouch(4, TouchPhase::Moved, {0, 0});
    EXPECT_EQ(Input::touchCount(), 2);
    // An index past the end returns a touch with finger id 0 and logs a message.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(Logged("out of range"));
}

TEST_F(InputTest, MouseStandsInForOneTouchWhileItsButtonIsDown) {
    Input::BeginFrame(kFrame);
    // Moving the mouse with no button down makes no touch.
    Input::FeedMouseMove({40, 30});
    EXPECT_EQ(Input::touchCount(), 0);

    Input::BeginFrame(kFrame);
    Input::FeedMouseButton(0, true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::BeginFrame(kFrame);
    Input::FeedMouseMove({45, 20});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta runs from the pointer's earlier position: (45, 20) minus (40, 30) is (5, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, -10));

    Input::BeginFrame(kFrame);
    Input::FeedMouseButton(0, false);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::touchCount(), 0);

    // Real fingers take over from the mouse.
    Input::FeedMouseButton(0, true);
    Input::FeedTouch(1, TouchPhase::Began, {5, 5});
    Input::FeedTouch(2, TouchPhase::Began, {9, 9});
    // The pressed mouse is not counted beside the fingers, otherwise there would be 3 touches.
    EXPECT_EQ(Input::touchCount(), 2);
}

// A quick click, pressed and released between two frames, still reaches the interface as a touch.
TEST_F(InputTest, AClickWithinOneFrameBeginsThenEndsInTheNext) {
    Input::BeginFrame(kFrame);
    Input::FeedMouseMove({40, 30});
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The release is held back until the next frame, so a reader polling once per frame sees Began
    // and Ended separately.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Input::BeginFrame(kFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AxesHaveFixedScales) {
    Input::BeginFrame(kFrame);
    // This move sets the starting position in a frame of its own, so the next frame measures only
    // the step from (100, 100).
    Input::FeedMouseMove({100, 100});
    Input::BeginFrame(kFrame);
    Input::FeedMouseMove({130, 80});
    Input::FeedScroll(2);
    // Mouse axes are a tenth of the movement: 30 across gives 3 and -20 gives -2. Scroll uses the
    // same factor, 2 giving 0.2, while mouseScrollDelta keeps the raw 2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 2));

    Input::BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    // An unknown axis reads as 0 and its name is logged.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Logged("\"Horizontal\""));
}

TEST_F(InputTest, KeysReportDownHeldAndUp) {
    Input::BeginFrame(kFrame);
    Input::FeedKey(KeyCode::Alpha1, true);
    Input::FeedText("1");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Alpha1));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_EQ(Input::inputString(), "1");

    Input::BeginFrame(kFrame);
    Input::FeedKey(KeyCode::Alpha1, true);  // key repeat is no new press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Alpha1));
    // Typed text lasts for one frame, even though the key is still held.
    EXPECT_EQ(Input::inputString(), "");

    Input::BeginFrame(kFrame);
    Input::FeedKey(KeyCode::Alpha1, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Alpha1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Alpha1));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, PointerOverUIIsAnsweredByTheUILayer) {
    // Until a query is set, the pointer counts as not over the interface.
    EXPECT_FALSE(Input::IsPointerOverUI());
    // The query stands in for an interface covering the strip where y is below 50. It is asked
    // again on each call with the latest pointer position, or with the point passed in, so (300,
    // 10) is a hit while the mouse rests at (10, 80).
    Input::SetPointerOverUIQuery([](glm::vec2 p) { return p.y < 50; });
    Input::FeedMouseMove({10, 20});
    EXPECT_TRUE(Input::IsPointerOverUI());
    Input::FeedMouseMove({10, 80});
    EXPECT_FALSE(Input::IsPointerOverUI());
    EXPECT_TRUE(Input::IsPointerOverUI(glm::vec2(300, 10)));
}

}  // namespace
