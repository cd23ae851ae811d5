#include "engine/render/ScreenReadback.h"

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

class ScreenReadbackTest : public RenderTest {};

TEST_F(ScreenReadbackTest, PicturesComeBackInTheOrderTheyWereStartedWithTheirRowsFromTheBottom) {
    Camera* camera = MakeCamera("camera", {0, 0, -3}, {0, 0, 0}, {0, 0, 1, 1});
    // A red square in the picture's lower half only.
    SceneObject* square = MakeShape("square", PrimitiveType::Quad, {0, -0.5f, 0}, {1, 0, 0, 1});
    ScreenReadback readback;
    Renderer::RenderFrame();
    readback.Start(display());
    camera->backgroundColor = {0, 1, 0, 1};
    square->SetActive(false);
    Renderer::RenderFrame();
    readback.Start(display());
    // A third start while two wait is refused.
    readback.Start(display());

    Image first;
    ASSERT_TRUE(readback.Collect(first));
    ASSERT_EQ(first.width, kWidth);
    ASSERT_EQ(first.height, kHeight);
    // Stored rows from the bottom: the square shows in the first rows.
    EXPECT_TRUE(Near(first.GetPixel(kWidth / 2, kHeight / 4), {1, 0, 0, 1})) << "lower half";
    EXPECT_TRUE(Near(first.GetPixel(kWidth / 2, kHeight * 3 / 4), {0, 0, 1, 1})) << "upper half";
    Image second;
    ASSERT_TRUE(readback.Collect(second));
    EXPECT_TRUE(Near(second.GetPixel(kWidth / 2, kHeight / 4), {0, 1, 0, 1}));
    EXPECT_FALSE(readback.Collect(second));
}

// Screens that alternate: each picture is read from the screen it was presented on, while the next frame draws
// into the other.
class AlternatingScreensReadbackTest : public RenderTest {
protected:
    static void SetUpTestSuite() { OpenDisplay(true); }
};

TEST_F(AlternatingScreensReadbackTest, EachPictureIsTheFrameThatWasPresented) {
    Camera* camera = MakeCamera("camera", {0, 0, -3}, {0, 0, 0}, {1, 0, 0, 1});
    ScreenReadback readback;
    Image picture;
    Renderer::RenderFrame();
    display().Present();
    readback.Start(display());
    ASSERT_TRUE(readback.Collect(picture)) << "before the next frame";
    EXPECT_TRUE(Near(picture.GetPixel(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));

    readback.Start(display());
    camera->backgroundColor = {0, 1, 0, 1};
    Renderer::RenderFrame();
    display().Present();
    readback.Start(display());
    ASSERT_TRUE(readback.Collect(picture)) << "after the next frame";
    EXPECT_TRUE(Near(picture.GetPixel(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));
    camera->backgroundColor = {0, 0, 1, 1};
    Renderer::RenderFrame();
    display().Present();
    ASSERT_TRUE(readback.Collect(picture));
    EXPECT_TRUE(Near(picture.GetPixel(kWidth / 2, kHeight / 2), {0, 1, 0, 1})) << "while the third drew";
}

}  // namespace
