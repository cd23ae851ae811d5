/*
 * Renders a label, an image and a button through a real display and judges the result by the
 * pixels read back. One display serves the whole suite, while the scene and its camera are made
 * anew for each test. The camera clears to a known colour, so a drawn pixel is found by its
 * distance from that colour. The checks use ranges rather than exact pictures, which leaves room
 * for differences in glyph shapes and blending.
 */
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTest.h"

#include <cstdlib>

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const glm::u8vec4 kBackground{20, 30, 40, 255};

// Compares red, green and blue but not alpha. A channel that is off by exactly the tolerance still
// counts as equal, so 24 passes and 25 differs.
bool Differs(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 24) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return true;
    return false;
}

// Pixels inside a screen rectangle (y from the bottom) that differ from `color`.
int CountDiffering(const Image& image, const Rect& area, glm::u8vec4 color) {
    int count = 0;
    // The area counts y from the bottom and the image counts rows from the top, hence the flip
    // below: in a picture 240 high, y = 0 reads row 239. The upper bounds are exclusive, so a 30 x
    // 30 area covers 900 pixels.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
            if (Differs(image.GetPixel(x, image.height - 1 - y), color)) ++count;
    return count;
}

class UiRenderTest : public ui_test::UiTest {
protected:
    static void SetUpTestSuite() {
        DisplayOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        display_ = Display::Open(options);
    }
    // Closes the shared display when the suite ends instead of leaving it to static destruction.
    static void TearDownTestSuite() { display_.reset(); }
    void SetUp() override {
        UiTest::SetUp();
        // The base SetUp has just set its own 800 x 600 size, so the display's size must be set
        // after it.
        Screen::SetSize(kWidth, kHeight);
        Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        // The same bytes scaled to 0..1, so that an untouched pixel reads back as kBackground.
        camera->backgroundColor = glm::vec4(glm::vec3(kBackground) / 255.0f, 1.0f);
    }
    static inline std::unique_ptr<Display> display_;
};

TEST_F(UiRenderTest, LabelImageAndButtonShowWhereTheyAre) {
    RectTransform& labelRect = Element("Label", {-60, 60}, {180, 60});
    Text* label = labelRect.sceneObject().AddComponent<Text>();
    label->text = "<b>Hello</b> Wg";
    label->fontSize = 32;
    label->color = {1, 1, 1, 1};

    RectTransform& imageRect = Element("Image", {100, 60}, {60, 60});
    imageRect.sceneObject().AddComponent<UiImage>()->color = {1, 0, 0, 1};

    RectTransform& buttonRect = Element("Button", {0, -60}, {120, 40});
    buttonRect.sceneObject().AddComponent<UiImage>()->color = {0, 0, 1, 1};
    buttonRect.sceneObject().AddComponent<Button>();
    // The caption is a child of the button with the same size and no offset, so its centred text
    // lies over the button's image.
    RectTransform& captionRect = Element("Caption", {0, 0}, {120, 40}, &buttonRect);
    Text* caption = captionRect.sceneObject().AddComponent<Text>();
    caption->text = "OK";
    caption->fontSize = 24;
    caption->color = {1, 1, 1, 1};
    caption->horizontalAlignment = HorizontalAlignment::Center;
    caption->verticalAlignment = VerticalAlignment::Middle;

    Renderer::RenderFrame();
    const Image shot = display_->ReadScreen();
    ASSERT_EQ(shot.width, kWidth);

    // Glyphs: many pixels differ inside the label, but not all (the spaces between strokes stay background).
    const Rect labelArea = labelRect.ScreenRect();
    // At one pixel per unit the label covers 180 * 60 = 10800 pixels, so between 540 and 5400 of
    // them must be inked. A blank label fails the lower bound and a filled box fails the upper
    // one.
    const int labelPixels = static_cast<int>(labelArea.width * labelArea.height);
    const int inked = CountDiffering(shot, labelArea, kBackground);
    EXPECT_GT(inked, labelPixels / 20);
    EXPECT_LT(inked, labelPixels / 2);
    // Nothing drawn far from every element.
    EXPECT_EQ(CountDiffering(shot, {0, 0, 30, 30}, kBackground), 0);
    // The image is solid red at its centre; the button blue with white caption pixels inside.
    const glm::vec2 imageCentre = imageRect.ScreenRect().center();
    // GetPixel counts rows from the top, so the centre's y is flipped here as in CountDiffering.
    const glm::u8vec4 red = shot.GetPixel(static_cast<int>(imageCentre.x), kHeight - 1 - static_cast<int>(imageCentre.y));
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g, 15);
    const Rect buttonArea = buttonRect.ScreenRect();
    // The pixels that are not blue are those of the caption. At one pixel per unit the button has
    // 4800 pixels: more than 20 must differ, which shows the text, and fewer than 1600, which
    // shows that the blue still fills the rest.
    const int notBlue = CountDiffering(shot, buttonArea, {0, 0, 255, 255});
    EXPECT_GT(notBlue, 20);
    EXPECT_LT(notBlue, static_cast<int>(buttonArea.width * buttonArea.height) / 3);
}

}  // namespace
