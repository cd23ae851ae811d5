/*
 * Tests the label components and the camera rig of the comparison viewer by feeding input and
 * stepping whole frames. PointerFrame feeds one frame of mouse and shift state, and Drag chains
 * such frames into a press, a straight movement and a release. The label tests move transforms
 * between frames and read the pose afterwards. The zoom tests feed wheel notches or touches and
 * read the camera's field of view, which carries over from one gesture to the next, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include "viewer/comparison/CameraFacingBillboard.h"
#include "viewer/comparison/FollowTransform.h"
#include "viewer/comparison/HoriPivot.h"
#include "viewer/comparison/PinchZoom.h"
#include "viewer/comparison/VertPivot.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/viewer/comparison/CompareRig.h"
#include "tests/support/EngineTest.h"

namespace {

using compare_test::Frames;
using engine::Input;
using engine::SceneObject;
using namespace quorrix::VisualiationTool;

constexpr float kStep = 1.0f / 60.0f;

// Feeds the button and the shift key only when they differ from the state the input already holds.
// A drag of many frames therefore has one press and one release, not one per frame.
void PointerFrame(glm::vec2 position, bool down, bool shift = false) {
    Input::BeginFrame(kStep);
    Input::FeedMouseMove(position);
    if (down != Input::GetMouseButton(0)) Input::FeedMouseButton(0, down);
    if (shift != Input::GetKey(engine::KeyCode::LeftShift)) Input::FeedKey(engine::KeyCode::LeftShift, shift);
    engine::FrameLoop::RunFrame(kStep);
}

// Hovers one frame at the start, holds the button for 21 frames and lets go at the end. The first
// held frame has not moved yet; from {300, 300} to {500, 300} the other twenty move 10 pixels
// each.
void Drag(glm::vec2 from, glm::vec2 to, bool shift) {
    PointerFrame(from, false, shift);
    for (int i = 0; i <= 20; ++i) PointerFrame(from + (to - from) * (static_cast<float>(i) / 20.0f), true, shift);
    PointerFrame(to, false, shift);
}

class LabelsAndRigTest : public testing_support::EngineTest {};

TEST_F(LabelsAndRigTest, ALabelKeepsItsOffsetFromItsTargetInEachMode) {
    struct Case {
        bool local;
        glm::vec3 extra;
        glm::vec3 expected;
    };
    // The offset is target minus label at the start: (0, 0, 0) - (1, 2, 0) = (-1, -2, 0). With the
    // target at (3, 0, 0) the label belongs at (3, 0, 0) - (-1, -2, 0) = (4, 2, 0). World mode
    // adds the extra (0, 1, 0) and gives (4, 3, 0); local mode leaves it out.
    for (const Case& c : {Case{false, {0, 1, 0}, {4, 3, 0}}, Case{true, {0, 1, 0}, {4, 2, 0}}}) {
        SceneObject* target = SceneObject::Create("Target");
        SceneObject* label = SceneObject::Create("Label");
        label->transform().SetPosition({1, 2, 0});
        auto* follow = label->AddComponent<FollowTransform>();
        follow->useLocalPosAndRot = c.local;
        follow->additionalOffset = c.extra;
        follow->transformToFollow = &target->transform();
        Frames(1);
        EXPECT_EQ(follow->initialOffset(), glm::vec3(-1, -2, 0));
        target->transform().SetPosition({3, 0, 0});
        Frames(1);
        EXPECT_EQ(label->transform().position(), c.expected) << (c.local ? "local" : "world");
        SceneObject::Destroy(target);
        SceneObject::Destroy(label);
        Frames(1);
    }
}

TEST_F(LabelsAndRigTest, WithoutATargetALabelStaysOrReturnsToItsStart) {
    for (bool reset : {false, true}) {
        SceneObject* label = SceneObject::Create("Label");
        // Placed before the component is added, so (1, 2, 3) is the start pose. With the flag set
        // the label goes back there from (9, 9, 9); without it the later move stands.
        label->transform().SetPosition({1, 2, 3});
        auto* follow = label->AddComponent<FollowTransform>();
        follow->resetToInitialPosAndRotWhenMissingTransformToFollow = reset;
        Frames(1);
        EXPECT_FALSE(follow->initialized());
        label->transform().SetPosition({9, 9, 9});
        Frames(1);
        EXPECT_EQ(label->transform().position(), reset ? glm::vec3(1, 2, 3) : glm::vec3(9, 9, 9));
        SceneObject::Destroy(label);
    }
}

TEST_F(LabelsAndRigTest, ABillboardTurnsItsContainerBackAtTheCameraAndKeepsItsPlace) {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    SceneObject* parent = SceneObject::Create("Character");
    SceneObject* label = SceneObject::Create("Label", &parent->transform());
    label->transform().SetPosition({0, 2, 0});
    auto* billboard = label->AddComponent<CameraFacingBillboard>();
    // The container is there as soon as the component is added, before a frame has run. It takes
    // the label's name and its place under the parent, and the label becomes its child.
    ASSERT_NE(billboard->container(), nullptr);
    EXPECT_EQ(billboard->container()->name(), "Label");
    EXPECT_EQ(billboard->container()->transform().parent(), &parent->transform());
    EXPECT_EQ(label->transform().parent(), &billboard->container()->transform());
    Frames(1);
    const glm::vec3 forward = billboard->container()->transform().forward();
    // The dot product of two unit vectors is 1 only when they point the same way. As the camera is
    // turned by 30 degrees, this holds for a container set against the camera's view direction,
    // but not for one aimed at the camera's position.
    EXPECT_NEAR(glm::dot(forward, -cameraObject->transform().forward()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(label->transform().position(), glm::vec3(0, 2, 0)), 0.0f, 1e-5f);
}

TEST_F(LabelsAndRigTest, APlainDragOrbitsAndAShiftDragPansNeverBelowTheFloorLimit) {
    SceneObject* yaw = SceneObject::Create("HoriPivot");
    auto* orbit = yaw->AddComponent<HoriPivot>();
    SceneObject* pan = SceneObject::Create("VertPivot", &yaw->transform());
    pan->AddComponent<VertPivot>()->affectRotation = false;
    Frames(1);
    Drag({300, 300}, {500, 300}, false);
    EXPECT_GT(glm::degrees(glm::angle(yaw->transform().rotation())), 5.0f);
    EXPECT_EQ(pan->transform().position(), glm::vec3(0.0f));
    // Five seconds for the orbit to ease out. The shift-drag below compares the rotation exactly,
    // so the yaw must have come to rest first.
    Frames(300);
    EXPECT_NEAR(orbit->speed(), 0.0f, 0.01f);

    const glm::quat turned = yaw->transform().rotation();
    Drag({300, 300}, {300, 700}, true);  // upwards: the node goes down
    EXPECT_EQ(yaw->transform().rotation(), turned);
    // The test sets no limit itself, so -0.5 is the one VertPivot comes with; a drag of 400 pixels
    // is long enough to reach it.
    EXPECT_FLOAT_EQ(pan->transform().position().y, -0.5f);
    // Dragging down lifts the node again, which shows that the limit stops it without holding it
    // there.
    Drag({300, 300}, {300, 200}, true);
    EXPECT_GT(pan->transform().position().y, -0.5f);
}

TEST_F(LabelsAndRigTest, TheWheelZoomsWithinItsLimits) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    cameraObject->AddComponent<PinchZoom>();
    const auto wheel = [](float notches) {
        Input::BeginFrame(kStep);
        Input::FeedScroll(notches);
        engine::FrameLoop::RunFrame(kStep);
    };
    // A notch is 3 degrees: 30 to 27, then two back to 33. Ten more would give 63 but end at 40,
    // and twenty the other way would give -20 but end at 15.
    wheel(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 27.0f);
    wheel(-1.0f);
    wheel(-1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 33.0f);
    for (int i = 0; i < 10; ++i) wheel(-1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    for (int i = 0; i < 20; ++i) wheel(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 15.0f);
}

TEST_F(LabelsAndRigTest, APinchOfTwoFastFingersZoomsByThreeDegreesAFrame) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    cameraObject->AddComponent<PinchZoom>();
    // Both fingers from `from` pixels either side of the middle to `to`, in one movement.
    const auto pinch = [](float from, float to) {
        // `apart` is the distance of each finger from the middle, so going from 50 to 100 widens
        // the gap from 100 to 200 pixels.
        const auto frame = [](engine::TouchPhase phase, float apart) {
            Input::BeginFrame(kStep);
            Input::FeedTouch(0, phase, {400.0f - apart, 300.0f});
            Input::FeedTouch(1, phase, {400.0f + apart, 300.0f});
            engine::FrameLoop::RunFrame(kStep);
        };
        frame(engine::TouchPhase::Began, from);
        // Only one frame moves the fingers, so a whole pinch is worth a single step of 3 degrees,
        // however far they travel.
        frame(engine::TouchPhase::Moved, to);
        frame(engine::TouchPhase::Ended, to);
    };
    pinch(50.0f, 100.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 27.0f);
    pinch(100.0f, 50.0f);
    pinch(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 33.0f);
    // Ten steps from 33 would reach 3; the lower limit holds the view at 15.
    for (int i = 0; i < 10; ++i) pinch(50.0f, 100.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 15.0f);
}

}  // namespace
