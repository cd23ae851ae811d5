/*
 * Turns the studio's screen between wide and upright and follows the height of the camera buttons'
 * panel, both when it is open and when it is closed. The fixture loads the scene and lets it
 * settle, then the tests compare the panel's position with the target that the transport reports,
 * first one frame after a turn and again after the bottom panel has had time to rest.
 */
#include <gtest/gtest.h>

#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/viewer/studio/StudioSceneTest.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace {

using quorrix::JumpAnimation;
using testing_support::StepFrames;

constexpr int kSlideFrames = 90;  // the bottom panel's slide and more, at 60 frames a second

// The studio's transport: its camera buttons' panel as the screen turns.
class StudioOrientationLayoutTest : public studio_test::StudioSceneTest {
protected:
    void SetUp() override {
        StudioSceneTest::SetUp();
        LoadStudio(kSlideFrames);
        // A failed ASSERT inside LoadStudio leaves only that function, so setup has to stop here
        // before it uses instances that the scene should have made.
        if (HasFatalFailure()) return;
        transport_ = JumpAnimation::instance();
        ASSERT_NE(transport_, nullptr);
        const quorrix::BottomPanelReferences* panel = quorrix::PlaybackController::instance()->CurrentBottomPanel();
        ASSERT_TRUE(panel && panel->camButtons);
        camButtons_ = panel->camButtons->GetComponent<engine::RectTransform>();
        ASSERT_NE(camButtons_, nullptr);
    }

    // Steps a single frame, so a check right after it sees where the panel was put at once, before
    // a slide could have finished.
    void Turn(int width, int height) {
        engine::Screen::SetSize(width, height);
        StepFrames(1);
    }

    JumpAnimation* transport_ = nullptr;
    engine::RectTransform* camButtons_ = nullptr;
};

TEST_F(StudioOrientationLayoutTest, TheOpenPanelIsPutAboveTheCameraButtonAtOnceAndAgainOnceTheBottomPanelRests) {
    transport_->ChangeCameraPanelVisibility();
    StepFrames(60);
    const float wide = camButtons_->anchoredPosition.y;
    EXPECT_FLOAT_EQ(wide, transport_->camButtonsTargetY());

    Turn(720, 1280);
    EXPECT_FLOAT_EQ(camButtons_->anchoredPosition.y, transport_->camButtonsTargetY()) << "no slide: it is put there";
    StepFrames(kSlideFrames);
    const float upright = camButtons_->anchoredPosition.y;
    EXPECT_FLOAT_EQ(upright, transport_->camButtonsTargetY());
    // The margin of 50 makes sure that the target itself moved with the screen; matching the
    // target alone would also pass if it had stayed put.
    EXPECT_GT(upright, wide + 50.0f) << "upright, the open bottom panel lifts the camera button";

    Turn(1280, 720);
    StepFrames(kSlideFrames);
    // Back on the wide screen the first height must return exactly, so turning leaves no offset
    // behind.
    EXPECT_FLOAT_EQ(camButtons_->anchoredPosition.y, wide);
}

TEST_F(StudioOrientationLayoutTest, AClosedPanelStaysOutOfSightWhenTheScreenTurns) {
    Turn(720, 1280);
    // Checked after one frame and again after ninety, so neither the turn nor the bottom panel's
    // later slide may bring the closed panel up.
    EXPECT_FLOAT_EQ(camButtons_->anchoredPosition.y, -310.0f);
    StepFrames(kSlideFrames);
    EXPECT_FLOAT_EQ(camButtons_->anchoredPosition.y, -310.0f);
}

}  // namespace
