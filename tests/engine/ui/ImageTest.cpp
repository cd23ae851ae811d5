/*
 * Checks the quads that images add to the UI draw list. Each case sets up one graphic at the
 * canvas centre, builds the list directly without running a frame, and compares a single quad's
 * corners, colour or texture coordinates. Corner 0 is the lower left and corner 2 the upper right,
 * in screen pixels with y pointing up.
 */
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

class ImageTest : public ui_test::UiTest {};

// A sprite over a whole 200 x 100 texture, so its aspect ratio is 2:1.
std::shared_ptr<Sprite> WideSprite() {
    return Sprite::Whole("wide", std::make_shared<Texture2D>(Image(200, 100)));
}

TEST_F(ImageTest, FilledImageCoversItsShare) {
    struct Case {
        UiImage::FillMethod method;
        int origin;
        Rect expected;  // screen pixels
    };
    // The image spans x 350..450, y 250..350.
    const Case cases[] = {{UiImage::FillMethod::Horizontal, 0, {350, 250, 25, 100}},
                          {UiImage::FillMethod::Horizontal, 1, {425, 250, 25, 100}},
                          {UiImage::FillMethod::Vertical, 0, {350, 250, 100, 25}},
                          {UiImage::FillMethod::Vertical, 1, {350, 325, 100, 25}}};
    RectTransform& rt = Element("Fill", {0, 0}, {100, 100});
    UiImage* image = rt.sceneObject().AddComponent<UiImage>();
    image->type = UiImage::Type::Filled;
    image->fillAmount = 0.25f;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        const UiDrawList list = UiRenderer::BuildDrawList();
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_EQ(list.quads[0].corners[0], c.expected.min());
        EXPECT_EQ(list.quads[0].corners[2], c.expected.max());
    }
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteAndGroupsFadeIt) {
    RectTransform& rt = Element("Pic", {0, 0}, {100, 100});
    UiImage* image = rt.sceneObject().AddComponent<UiImage>();
    image->sprite = WideSprite();
    image->preserveAspect = true;
    image->color = {1, 0, 0, 0.8f};
    rt.sceneObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    const UiDrawList list = UiRenderer::BuildDrawList();
    ASSERT_EQ(list.quads.size(), 1u);
    // A 2:1 sprite in a 100 x 100 box is drawn 100 x 50 and centred, so y runs from 300 - 25 to
    // 300 + 25.
    EXPECT_EQ(list.quads[0].corners[0], glm::vec2(350, 275));
    EXPECT_EQ(list.quads[0].corners[2], glm::vec2(450, 325));
    // The image's own alpha is multiplied by the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(list.quads[0].color.a, 0.4f);
}

TEST_F(ImageTest, RawImageUsesItsUvRectAndAFitterKeepsTheRatio) {
    RectTransform& rt = Element("Raw", {0, 0}, {100, 100});
    RawImage* raw = rt.sceneObject().AddComponent<RawImage>();
    raw->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};
    AspectRatioFitter* fitter = rt.sceneObject().AddComponent<AspectRatioFitter>();
    fitter->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    fitter->aspectRatio = 2.0f;
    // Applied by hand because no frame is run here. The width stays 100 and the height becomes 100
    // / 2 = 50.
    fitter->Apply();
    EXPECT_EQ(rt.size(), glm::vec2(100, 50));
    const UiDrawList list = UiRenderer::BuildDrawList();
    ASSERT_EQ(list.quads.size(), 1u);
    // The rectangle is x, y, width, height, so u runs from 0.5 to 0.5 + 0.5 = 1.
    EXPECT_EQ(list.quads[0].uvs[0], glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(list.quads[0].uvs[2], glm::vec2(1.0f, 1.0f));
}

}  // namespace
