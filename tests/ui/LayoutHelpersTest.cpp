/*
 * Checks the helpers that size one rectangle from another: a component that follows a reference up
 * to a limit, and a function that fits an image into its parent. The component's results are read
 * after stepping frames, while the function gives its size at once. A texture that has dimensions
 * but no pixels stands behind the image, so the fit can be checked by arithmetic alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"
#include "ui/StretchWithLimit.h"
#include "ui/UIUtils.h"

namespace {

using testing_support::StepFrames;

// Supplies only a width and a height for the aspect ratio; its GL name is 0, as there is no image
// behind it.
class SizedTexture final : public engine::Texture {
public:
    SizedTexture(int width, int height) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    unsigned glTexture() override { return 0; }

private:
    int width_, height_;
};

class LayoutHelpersTest : public testing_support::EngineTest {};

TEST_F(LayoutHelpersTest, StretchWithLimitFollowsTheReferenceUpToItsLimit) {
    engine::RectTransform& root = engine::NewUiObject("Root", nullptr);
    engine::RectTransform& reference = engine::NewUiObject("Reference", &root.transform());
    engine::RectTransform& sized = engine::NewUiObject("Sized", &root.transform());
    reference.sizeDelta = {300.0f, 50.0f};
    sized.sizeDelta = {10.0f, 10.0f};
    auto* stretch = root.sceneObject().AddComponent<quorrix::StretchWithLimit>();
    stretch->fullyStretchedReferenceRect = &reference;
    stretch->myRect = &sized;
    stretch->doItForHeight = false;
    // The reference is 300 wide, so the limit decides. Later 150 lies below the limit and is taken
    // as it is, until the limit drops to 88.
    stretch->limitWidth = 205.1f;
    StepFrames(2);
    EXPECT_FLOAT_EQ(sized.sizeDelta.x, 205.1f);
    EXPECT_FLOAT_EQ(sized.sizeDelta.y, 10.0f) << "height is not managed";
    // Changed while the component runs, to show that it keeps following and does not measure just
    // once.
    reference.sizeDelta.x = 150.0f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(sized.sizeDelta.x, 150.0f);
    stretch->limitWidth = 88.0f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(sized.sizeDelta.x, 88.0f);
}

TEST_F(LayoutHelpersTest, StretchWithLimitAddsTheExtraHeightAfterLimiting) {
    engine::RectTransform& root = engine::NewUiObject("Root", nullptr);
    engine::RectTransform& reference = engine::NewUiObject("Reference", &root.transform());
    engine::RectTransform& sized = engine::NewUiObject("Sized", &root.transform());
    reference.sizeDelta = {40.0f, 300.0f};
    auto* stretch = root.sceneObject().AddComponent<quorrix::StretchWithLimit>();
    stretch->fullyStretchedReferenceRect = &reference;
    stretch->myRect = &sized;
    stretch->limitHeight = 120.0f;
    stretch->additionalHeight = 8.0f;
    StepFrames(2);
    // 300 is cut to 120 and then grows by 8. Adding first would give 308, cut back to 120. The
    // width has no limit set here and takes the reference's 40.
    EXPECT_FLOAT_EQ(sized.sizeDelta.y, 128.0f);
    EXPECT_FLOAT_EQ(sized.sizeDelta.x, 40.0f);
}

// A turn about z in degrees, and the size the image should get in a 400 by 300 parent.
struct FitCase {
    float rotation;
    glm::vec2 expected;
};

// The padding of 0.1 leaves 360 by 270. Upright, a 16:9 image takes the full 360 and is 360 * 9 /
// 16 = 202.5 high. Turned by 90 or 270 degrees its width runs along the parent's height, so it is
// 270 wide and 270 * 9 / 16 = 151.875 high.
TEST_F(LayoutHelpersTest, SizeToParentKeepsTheTextureAspectInsideTheParent) {
    for (const FitCase& c : {FitCase{0.0f, {360.0f, 202.5f}}, FitCase{90.0f, {270.0f, 151.875f}},
                             FitCase{270.0f, {270.0f, 151.875f}}, FitCase{180.0f, {360.0f, 202.5f}}}) {
        engine::RectTransform& parent = engine::NewUiObject("Parent", nullptr);
        parent.sizeDelta = {400.0f, 300.0f};
        engine::RectTransform& child = engine::NewUiObject("Image", &parent.transform());
        child.transform().SetLocalEulerAngles({0.0f, 0.0f, c.rotation});
        auto* image = child.sceneObject().AddComponent<engine::RawImage>();
        image->texture = std::make_shared<SizedTexture>(1920, 1080);
        const glm::vec2 size = quorrix::UIUtils::SizeToParent(*image, 0.1f, &parent);
        // The rotation is printed on failure to tell which case it was.
        EXPECT_NEAR(size.x, c.expected.x, 1e-3f) << c.rotation;
        EXPECT_NEAR(size.y, c.expected.y, 1e-3f) << c.rotation;
    }
}

TEST_F(LayoutHelpersTest, SizeToParentShrinksAnImageWithoutTexture) {
    engine::RectTransform& parent = engine::NewUiObject("Parent", nullptr);
    parent.sizeDelta = {400.0f, 300.0f};
    engine::RectTransform& child = engine::NewUiObject("Image", &parent.transform());
    child.sizeDelta = {50.0f, 60.0f};
    auto* image = child.sceneObject().AddComponent<engine::RawImage>();
    // Without a texture there is no aspect ratio to keep; the result is zero, whatever the image's
    // 50 by 60 was before.
    EXPECT_EQ(quorrix::UIUtils::SizeToParent(*image, 0.0f), glm::vec2(0.0f));
}

}  // namespace
