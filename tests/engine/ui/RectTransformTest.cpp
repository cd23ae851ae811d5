/*
 * Checks how anchors, pivot, offsets and canvas scale combine into a rectangle. Cases set these on
 * elements under an 800 x 600 canvas and read back sizes, corners or scale at once, without
 * stepping a frame. Sizes and offsets are in canvas units, while corners and hit points are in
 * screen pixels, so the scale factor separates the two.
 */
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

class RectTransformTest : public ui_test::UiTest {};

TEST_F(RectTransformTest, CornersFollowAnchorsPivotAndCanvasScale) {
    CanvasScaler* scaler = canvas->sceneObject().AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2.0f;  // the canvas is 400 x 300 units
    RectTransform& panel = Element("Panel", {0, 0}, {0, 0});
    panel.anchorMin = {0.0f, 0.5f};
    panel.anchorMax = {0.5f, 1.0f};
    // The anchors span x 0..200 and y 150..300 in canvas units. Offsets pull the edges inwards
    // from there, giving x 10..190 and y 170..280.
    panel.SetOffsetMin({10, 20});
    panel.SetOffsetMax({-10, -20});
    RectTransform& child = Element("Child", {5, 5}, {20, 10}, &panel);
    child.pivot = {0.0f, 0.0f};
    child.anchorMin = child.anchorMax = {0.0f, 0.0f};

    EXPECT_EQ(panel.size(), glm::vec2(200 - 20, 150 - 40));
    const auto corners = child.GetWorldCorners();
    // Panel's lower left is (10, 170) canvas units; the child sits 5 units in from it.
    EXPECT_EQ(glm::vec2(corners[0]), glm::vec2(30, 350));
    EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(70, 370));
    EXPECT_TRUE(child.ContainsScreenPoint({50, 360}));
    EXPECT_FALSE(child.ContainsScreenPoint({75, 360}));
}

TEST_F(RectTransformTest, OffsetsAndSizeAgreeWithAnchoredPositionAndSizeDelta) {
    RectTransform& rt = Element("R", {30, -40}, {100, 60});
    rt.pivot = {0.25f, 0.75f};
    // The pivot splits the size: 0.25 * 100 = 25 lies to its left and 0.75 * 60 = 45 below it.
    EXPECT_EQ(rt.offsetMin(), glm::vec2(30 - 25, -40 - 45));
    EXPECT_EQ(rt.offsetMax(), glm::vec2(30 + 75, -40 + 15));
    // Moving one corner must leave the opposite one in place, so the width grows by 10 while
    // offsetMin stays at (5, -85).
    rt.SetOffsetMax(rt.offsetMax() + glm::vec2(10, 0));
    EXPECT_EQ(rt.sizeDelta, glm::vec2(110, 60));
    EXPECT_EQ(rt.offsetMin(), glm::vec2(5, -85));
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 20);
    EXPECT_EQ(rt.size(), glm::vec2(110, 20));
}

TEST_F(RectTransformTest, ScaleWithScreenSizeMatchesTheChosenSide) {
    CanvasScaler* scaler = canvas->sceneObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {400, 600};
    scaler->matchWidthOrHeight = 0.0f;
    // Match 0 uses the width, 800 / 400 = 2; match 1 uses the height, 600 / 600 = 1.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    scaler->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->rectTransform().size(), glm::vec2(800, 600));
}

TEST_F(RectTransformTest, LocalScaleShrinksAroundThePivot) {
    RectTransform& rt = Element("R", {0, 0}, {100, 100});
    rt.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    const Rect screen = rt.ScreenRect();
    // The pivot is at the centre, (400, 300), so half of 100 leaves 25 pixels on each side of it.
    EXPECT_EQ(screen.min(), glm::vec2(375, 275));
    EXPECT_EQ(screen.size(), glm::vec2(50, 50));
}

}  // namespace
