/*
 * Runs the camera rig, its preset tour and the mode button over stepped frames and checks yaw,
 * pitch and zoom. Load opens a setup scene whose build function creates the rig and fills the
 * fixture's pointers, so these are null until then. Input goes through Frame, which stores a
 * function that a hook runs in the next frame's input phase. With steps of 0.1 seconds, ten frames
 * make one second of glide or pause.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"
#include "viewer/visualizer/VisualizerCamera.h"
#include "viewer/visualizer/VisualizerCameraAnimation.h"
#include "viewer/visualizer/VisualizerCameraSettings.h"

namespace {

using quorrix::CameraPosition;
using quorrix::VisualizerCameraMode;
using quorrix::VisualizerController;
using quorrix::VisualizerSetup;

// The pivot's starting point and the look point of both presets, so the tour changes angles and
// zoom but does not move the pivot.
constexpr glm::vec3 kLookPoint{0.0f, 1.0f, 0.0f};

// A camera rig in a setup scene of its own, with two tour presets and a mode button.
class VisualizerCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hub = std::make_unique<VisualizerController>(
            std::array<std::string, 5>{"lightweight", "onprem", "studio", "ar", "vr"}, VisualizerSetup::None);
        const auto build = [this](engine::Scene&) { BuildRig(); };
        // Two of the hub's five scene names get a builder, so tests can load the lightweight and
        // studio setups. The builder captures the fixture, which must outlive the scenes.
        engine::SceneRegistry::SetBuildOrder({{"lightweight", build}, {"studio", build}});
        // Without a display nothing frames the input: the hook does what the display's event step does.
        runtime().AddHook(engine::FramePhase::Input, "test input", [this] {
            // The input frame is opened before the feed runs, so the fed events count for this
            // frame.
            engine::Input::BeginFrame(static_cast<float>(engine::Time::deltaTime()));
            if (feed) feed();
            // Cleared after use, so one call to Frame feeds one frame and later steps run without
            // input.
            feed = nullptr;
        });
    }
    // The rig's components hold plain pointers to the hub, so the scenes go first, then the hub,
    // then the engine.
    void TearDown() override {
        engine::SceneManager::Reset();
        hub.reset();
        EngineTest::TearDown();
    }

    // Nests camera in pitch in yaw. The yaw object sits on the look point and the camera 10 units
    // behind it, so turning the parents swings the camera around that point and the camera's local
    // distance is the zoom.
    void BuildRig() {
        engine::SceneObject* yaw = engine::SceneObject::Create("Yaw");
        yaw->transform().SetPosition(kLookPoint);
        engine::SceneObject* pitch = engine::SceneObject::Create("Pitch", &yaw->transform());
        engine::SceneObject* object = engine::SceneObject::Create("Camera", &pitch->transform());
        object->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        object->AddComponent<engine::Camera>();
        camera = object->AddComponent<quorrix::VisualizerCamera>();
        camera->visualizer = hub.get();
        // The pivots are named after the axis they turn about: verticalPivot is the Yaw object and
        // horizontalPivot the Pitch object.
        camera->verticalPivot = &yaw->transform();
        camera->horizontalPivot = &pitch->transform();
        camera->cameraTransform = &object->transform();
        // The upper value, 15, is the zoom limit that the pinch test runs into.
        camera->constraintFOV = {5.0f, 15.0f};
        tour = object->AddComponent<quorrix::VisualizerCameraAnimation>();
        tour->visualizerController = hub.get();
        // Each preset holds pitch, yaw, look point and zoom, in that order: the second one is
        // pitch 20, yaw 90 and zoom 8.
        tour->animationPositions = {{10.0f, 0.0f, kLookPoint, 10.0f}, {20.0f, 90.0f, kLookPoint, 8.0f}};
        engine::SceneObject* button = engine::SceneObject::Create("ModeButton");
        settings = button->AddComponent<quorrix::VisualizerCameraSettings>();
        settings->visualizerController = hub.get();
        settings->manualFlag = engine::SceneObject::Create("ManualFlag", &button->transform());
        settings->animatedFlag = engine::SceneObject::Create("AnimatedFlag", &button->transform());
    }

    // The frame after the request lets the scene be built, so camera, tour and settings can be
    // used on return.
    void Load(VisualizerSetup setup) {
        hub->LoadVisualizer(setup, engine::LoadSceneMode::Single);
        testing_support::StepFrames(1);
    }
    // One frame with input fed as the platform would.
    void Frame(std::function<void()> input) {
        feed = std::move(input);
        testing_support::StepFrames(1, 0.1);
    }
    // Takes three frames. The touch ends where it moved to, so the whole distance falls into the
    // middle frame.
    void Drag(glm::vec2 by) {
        Frame([] { engine::Input::FeedTouch(1, engine::TouchPhase::Began, {100, 100}); });
        Frame([by] { engine::Input::FeedTouch(1, engine::TouchPhase::Moved, glm::vec2(100, 100) + by); });
        Frame([by] { engine::Input::FeedTouch(1, engine::TouchPhase::Ended, glm::vec2(100, 100) + by); });
    }
    // Brings a negative angle into the 0 to 360 range, so -5 reads as 355. The small margin keeps
    // rounding noise just below zero from turning into almost 360.
    float Pitch() const {
        const float x = camera->horizontalPivot->localEulerAngles().x;
        return x < -1e-3f ? x + 360.0f : x;
    }
    float Yaw() const { return camera->verticalPivot->localEulerAngles().y; }

    std::unique_ptr<VisualizerController> hub;
    quorrix::VisualizerCamera* camera = nullptr;
    quorrix::VisualizerCameraAnimation* tour = nullptr;
    quorrix::VisualizerCameraSettings* settings = nullptr;
    std::function<void()> feed;
};

TEST_F(VisualizerCameraTest, TheLightweightTourGlidesAtOnceThenPausesBetweenPresets) {
    Load(VisualizerSetup::Lightweight);
    EXPECT_EQ(camera->CameraMode(), VisualizerCameraMode::Animated);
    EXPECT_TRUE(settings->animatedFlag->activeSelf());
    EXPECT_EQ(tour->animationPositionIndex(), 1) << "the first glide leaves the current preset";
    testing_support::StepFrames(1, 0.1);
    EXPECT_TRUE(tour->isLerping());
    // Counted from the end of Load: at 1.2 s the glide is over, at 2.7 s the tour still pauses,
    // and at 3.4 s the next glide is running, with the index wrapped from 1 to 0.
    testing_support::StepFrames(11, 0.1);
    EXPECT_FALSE(tour->isLerping());
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    EXPECT_NEAR(Pitch(), 20.0f, 0.01f);
    EXPECT_NEAR(camera->Zoom(), 8.0f, 1e-4f);
    testing_support::StepFrames(15, 0.1);
    EXPECT_FALSE(tour->isLerping()) << "a pause of two seconds";
    testing_support::StepFrames(7, 0.1);
    EXPECT_TRUE(tour->isLerping());
    EXPECT_EQ(tour->animationPositionIndex(), 0);
}

TEST_F(VisualizerCameraTest, TouchesOnlyMoveTheRigInManualMode) {
    Load(VisualizerSetup::Lightweight);
    // Four seconds reach the second pause. The tour must be at rest here, or its own motion would
    // change the yaw during the drag.
    testing_support::StepFrames(40, 0.1);
    ASSERT_FALSE(tour->isLerping());
    const float yaw = Yaw();
    Drag({40.0f, 0.0f});
    EXPECT_NEAR(Yaw(), yaw, 1e-3f) << "the tour ignores touches";
    settings->ToggleCameraMode();
    EXPECT_EQ(camera->CameraMode(), VisualizerCameraMode::Manual);
    EXPECT_TRUE(settings->manualFlag->activeSelf());
    EXPECT_FALSE(settings->animatedFlag->activeSelf());
    // Lets the glide that follows the switch to manual finish before the yaw is read.
    testing_support::StepFrames(12, 0.1);
    const float before = Yaw();
    // The middle frame turns the rig by 30 pixels x 10 degrees x 0.1 s = 30 degrees.
    Drag({30.0f, 0.0f});
    EXPECT_NEAR(Yaw(), before + 30.0f, 0.01f) << "10 degrees per pixel per second, 0.1 s frames";
}

TEST_F(VisualizerCameraTest, PitchStaysWithinItsLimits) {
    Load(VisualizerSetup::Lightweight);
    tour->SetModeToManual();
    testing_support::StepFrames(12, 0.1);
    // The first drag is stopped at the lower limit, 0, and the second starts from there and is
    // stopped at 25. A pitch that slipped below zero would read close to 360 and fail the check.
    Drag({0.0f, -20.0f});
    EXPECT_NEAR(Pitch(), 0.0f, 0.01f);
    Drag({0.0f, 40.0f});
    EXPECT_NEAR(Pitch(), 25.0f, 0.01f);
}

TEST_F(VisualizerCameraTest, PinchingZoomsWithinLimitsAndStopsAGlide) {
    Load(VisualizerSetup::Lightweight);
    tour->SetModeToManual();
    // No frame has been stepped since the switch, so the glide is still running when the fingers
    // come down.
    EXPECT_TRUE(tour->isLerping());
    Frame([] {
        engine::Input::FeedTouch(1, engine::TouchPhase::Began, {100, 100});
        engine::Input::FeedTouch(2, engine::TouchPhase::Began, {200, 100});
    });
    // The fingers spread from 100 to 110 pixels apart, which is enough to end the glide.
    Frame([] {
        engine::Input::FeedTouch(1, engine::TouchPhase::Moved, {95, 100});
        engine::Input::FeedTouch(2, engine::TouchPhase::Moved, {205, 100});
    });
    EXPECT_FALSE(tour->isLerping());
    const float spread = camera->Zoom();
    // The fingers close from 110 to 20 pixels. The expectation counts these 90 pixels as 45 units
    // of zoom, which from a start between 5 and 15 goes past the limit, so the camera rests at 15.
    Frame([] {
        engine::Input::FeedTouch(1, engine::TouchPhase::Moved, {140, 100});
        engine::Input::FeedTouch(2, engine::TouchPhase::Moved, {160, 100});
    });
    EXPECT_NEAR(camera->Zoom(), std::min(spread + 45.0f, 15.0f), 1e-4f) << "pinching in moves away, to the limit";
}

TEST_F(VisualizerCameraTest, KeyTwoGlidesToTheBackViewAndKeyOneBack) {
    Load(VisualizerSetup::Lightweight);
    tour->SetModeToManual();
    testing_support::StepFrames(12, 0.1);
    // The key is pressed in one frame and released in the next, then eleven frames let the glide
    // finish.
    Frame([] { engine::Input::FeedKey(engine::KeyCode::Alpha2, true); });
    Frame([] { engine::Input::FeedKey(engine::KeyCode::Alpha2, false); });
    testing_support::StepFrames(11, 0.1);
    // Half a turn may be reported as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(Yaw()), 180.0f, 0.01f);
    EXPECT_NEAR(camera->Zoom(), 15.0f, 1e-4f);
    // The back view also moves the pivot off the look point, so its position is checked as well as
    // its angle.
    EXPECT_NEAR(glm::distance(camera->verticalPivot->position(), glm::vec3(0.0f, -1.0f, -5.0f)), 0.0f, 1e-4f);
    Frame([] { engine::Input::FeedKey(engine::KeyCode::Alpha1, true); });
    Frame([] { engine::Input::FeedKey(engine::KeyCode::Alpha1, false); });
    testing_support::StepFrames(11, 0.1);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
    EXPECT_NEAR(camera->Zoom(), 10.0f, 1e-4f);
}

TEST_F(VisualizerCameraTest, OtherSetupsStartManualAndIgnoreTouches) {
    Load(VisualizerSetup::Studio);
    EXPECT_EQ(camera->CameraMode(), VisualizerCameraMode::Manual);
    testing_support::StepFrames(12, 0.1);
    // The mode is manual here too, so it is the setup, not the mode, that keeps the rig from
    // taking input.
    Drag({30.0f, 10.0f});
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    EXPECT_FALSE(camera->AcceptsInput());
}

TEST_F(VisualizerCameraTest, SwitchingToManualDuringAPauseGlidesOnlyBackToTheStart) {
    Load(VisualizerSetup::Lightweight);
    // At 1.3 s the first glide is over and the pause has begun.
    testing_support::StepFrames(13, 0.1);
    ASSERT_FALSE(tour->isLerping());
    tour->SetModeToManual();
    // Four seconds are enough for a tour still counting its pause to set off again, so standing at
    // yaw 0 shows that the pause was dropped.
    testing_support::StepFrames(40, 0.1);
    EXPECT_FALSE(tour->isLerping());
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
    EXPECT_NEAR(camera->Zoom(), 10.0f, 1e-4f);
}

}  // namespace
