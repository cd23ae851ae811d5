/*
 * Opens a real window, draws a red cube on dark blue for some frames and counts both colours in a
 * screenshot taken from the X server. This covers the last step, from the rendered frame to the
 * visible window, which reading back the renderer's own pixels would not. It needs a display
 * server and skips itself otherwise.
 */
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTest.h"
#include "tests/engine/render/XScreenshot.h"

namespace {

using namespace engine;
using namespace render_test;

// Derives from the plain engine fixture because the test opens its own display with a window.
class WindowDisplayTest : public testing_support::EngineTest {};

TEST_F(WindowDisplayTest, WindowShowsTheRenderedFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display server (the Xvfb run covers it)";
    DisplayOptions options;
    options.width = 320;
    options.height = 240;
    auto display = Display::Open(options);
    ASSERT_FALSE(display->headless());
    EXPECT_EQ(display->width(), 320);

    SceneObject* eye = SceneObject::Create("camera");
    eye->transform().SetPosition({0, 0, -3});
    Camera* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0.5f, 1};
    SceneObject* cube = SceneObject::Create("cube");
    cube->AddComponent<MeshFilter>()->mesh = Primitives::Get(PrimitiveType::Cube);
    auto* renderer = cube->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<Material>(glm::vec4(1, 0, 0, 1));
    renderer->sharedMaterial->unlit = true;

    // A frame handles events, draws and then presents, in that order; the picture reaches the
    // window only with Present.
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_TRUE(display->PumpEvents(1.0f / 60.0f));
        Renderer::RenderFrame();
        display->Present();
    }
    // The shot holds the whole X screen, not just the window. Colours are therefore counted
    // anywhere in it, and the window's position does not matter.
    Image shot = XScreenshot();
    ASSERT_FALSE(shot.empty());
    int red = 0, blue = 0;
    for (std::size_t i = 0; i < shot.pixels.size(); i += 4) {
        if (shot.pixels[i] > 230 && shot.pixels[i + 2] < 20) ++red;
        // The background's blue of 0.5 is about 128 in bytes, inside the accepted 111 to 144.
        if (shot.pixels[i] < 20 && shot.pixels[i + 2] > 110 && shot.pixels[i + 2] < 145) ++blue;
    }
    // The window's 320 x 240 on the screen: the cube in the middle of the dark blue background.
    EXPECT_GT(blue, 320 * 240 / 2);
    // The cube has to show at least 1601 red pixels, while the background needs more than 38400,
    // half of the window.
    EXPECT_GT(red, 40 * 40);
}

}  // namespace
