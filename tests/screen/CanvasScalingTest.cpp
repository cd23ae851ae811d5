/*
 * Checks two ways of setting a canvas scale factor, one from the screen's density and one from its
 * shorter side, by changing the simulated screen and stepping frames.
 */
#include <gtest/gtest.h>

#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "screen/CanvasDPIScaler.h"
#include "screen/CanvasScalerMobile.h"
#include "screen/ScreenWatcher.h"
#include "tests/support/EngineTest.h"

namespace {

using testing_support::StepFrames;

class CanvasScalingTest : public testing_support::EngineTest {};

TEST_F(CanvasScalingTest, TheDensityScalerFollowsTheScreensDensityOnEveryResolutionChange) {
    quorrix::ScreenWatcher::Instance();
    engine::Screen::SetDpi(489.0f);
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<quorrix::CanvasDPIScaler>();
    // The factor is the density divided by 326, so 489 gives 1.5 and 163 gives 0.5. It is already
    // set here, before any frame has run.
    EXPECT_FLOAT_EQ(scaler->scaleFactor, 1.5f);
    engine::Screen::SetDpi(163.0f);
    // The new density is picked up through a resolution change, so the size has to change too.
    engine::Screen::SetSize(640, 480);
    StepFrames(2);
    EXPECT_FLOAT_EQ(scaler->scaleFactor, 0.5f);
}

TEST_F(CanvasScalingTest, TheMobileScalerFollowsTheShorterSideOnlyWhenTheSizeChanges) {
    auto* scaler = engine::SceneObject::Create("Canvas")->AddComponent<engine::CanvasScaler>();
    auto* mobile = engine::SceneObject::Create("Scaling")->AddComponent<quorrix::CanvasScalerMobile>();
    mobile->canvasScaler = scaler;
    engine::Screen::SetSize(1080, 2400);
    StepFrames(1);
    // The shorter side divided by 250: 1080 / 250 = 4.32, where the longer side would give 9.6.
    EXPECT_FLOAT_EQ(scaler->scaleFactor, 4.32f);
    // A marker value: a scaler that recomputed on every frame would overwrite it with 4.32.
    scaler->scaleFactor = 2.0f;
    StepFrames(3);
    EXPECT_FLOAT_EQ(scaler->scaleFactor, 2.0f) << "the same size is left alone";
    engine::Screen::SetSize(2400, 1080);
    StepFrames(1);
    EXPECT_FLOAT_EQ(scaler->scaleFactor, 4.32f);
}

}  // namespace
