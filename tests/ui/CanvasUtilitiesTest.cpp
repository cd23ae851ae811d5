/*
 * Checks two UI helpers: a snapshot of a rectangle's layout that can be written back and printed,
 * and a component that fills a slider over a set time. The first test works on the rectangle
 * directly without stepping frames. The second advances the frame loop by known time steps and
 * compares the slider with the share of time passed.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"
#include "ui/RectTransformInfo.h"
#include "ui/SimulateProgress.h"

namespace {

using testing_support::StepFrames;

class CanvasUtilitiesTest : public testing_support::EngineTest {};

TEST_F(CanvasUtilitiesTest, ASnapshotWrittenBackRestoresTheRectangleExactly) {
    engine::RectTransform& parent = engine::NewUiObject("Parent");
    parent.sizeDelta = {400.0f, 300.0f};
    engine::RectTransform& rect = engine::NewUiObject("Rect", &parent.transform());
    rect.anchorMin = {0.1f, 0.2f};
    rect.anchorMax = {0.7f, 0.9f};
    rect.pivot = {0.25f, 0.75f};
    rect.SetAnchoredPosition3D({12.0f, -8.0f, 3.0f});
    rect.sizeDelta = {-20.0f, 15.0f};
    // The offsets in the text below follow from position, pivot and size. Across, the minimum is
    // 12 - 0.25 * -20 = 17 and the maximum 12 + 0.75 * -20 = -3.
    const quorrix::RectTransformInfo snapshot(rect);

    // Each value the snapshot should restore is changed first, so a write-back that missed one
    // would show.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0.0f, 0.0f};
    rect.SetAnchoredPosition3D({-90.0f, 40.0f, 0.0f});
    rect.sizeDelta = {5.0f, 5.0f};
    snapshot.SetRectTransform(rect);

    EXPECT_EQ(rect.anchorMin, glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(rect.anchorMax, glm::vec2(0.7f, 0.9f));
    EXPECT_EQ(rect.pivot, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(rect.anchoredPosition3D(), glm::vec3(12.0f, -8.0f, 3.0f));
    EXPECT_NEAR(rect.sizeDelta.x, -20.0f, 1e-4f);
    EXPECT_NEAR(rect.sizeDelta.y, 15.0f, 1e-4f);
    // The maximum anchor comes before the minimum one.
    EXPECT_EQ(snapshot.ToString(),
              "RectTransform Info: Position (12, -8, 3), Anchor Max (0.7, 0.9), Anchor Min (0.1, 0.2), Pivot (0.25, 0.75), "
              "Offset Min (17, -19.25) and Offset Max (-3, -4.25)");
}

TEST_F(CanvasUtilitiesTest, TheSimulatedProgressFillsOverItsTimeAndEndsAtTheSlidersEnd) {
    auto* slider = engine::NewUiObject("Slider").sceneObject().AddComponent<engine::Slider>();
    // Starts away from 0, so that the emptying can be seen.
    slider->SetValue(0.6f);
    auto* progress = engine::SceneObject::Create("Progress")->AddComponent<quorrix::SimulateProgress>();
    progress->slider = slider;
    progress->simulationTime = 2.0f;
    StepFrames(1);
    EXPECT_EQ(slider->value(), 0.0f) << "emptied as it starts";
    progress->Simulate();
    // 59 frames are about 0.98 of the 2 seconds, a share of 0.49, which the tolerance allows.
    StepFrames(59, 1.0 / 60.0);
    EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
    // 129 frames in all make 2.15 seconds, past the end.
    StepFrames(70, 1.0 / 60.0);
    EXPECT_EQ(slider->value(), 1.0f) << "a last share past the end is clamped";
}

}  // namespace
