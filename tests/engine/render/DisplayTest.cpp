/*
 * Checks the life of the one headless display: opening it, reading its size and picture, refusing
 * a second one, and how rendering calls behave when there is none. Display::Current is
 * process-wide state, so each test has to release the display it opened before another can rely on
 * its absence. The failing open runs in a child process, which keeps its changed environment away
 * from the other tests.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/os/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace {

using namespace engine;

// With no GL vendor for EGL to load, opening the headless display must fail with one message that names the
// packages, not crash.
TEST(DisplayDeathTest, MissingDriverGivesOneClearError) {
    // This style runs the test binary again for the child, so no EGL state loaded by an earlier
    // test is inherited and the variable set below takes effect.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string nowhere = std::string(QUORRIX_BINARY_DIR) + "/no-such-egl-vendor.json";
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", nowhere.c_str(), 1);
            DisplayOptions options;
            options.headless = true;
            try {
                auto display = Display::Open(options);
            } catch (const std::runtime_error& error) {
                // The death test matches its pattern against stderr, so the message has to be
                // printed there. Exit code 3 marks the caught error; an open that succeeds would
                // exit with 0 and fail the test.
                std::fprintf(stderr, "%s\n", error.what());
                std::exit(3);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(3), "libegl-mesa0 and libgl1-mesa-dri");
}

TEST(DisplayTest, HeadlessDisplayDrawsWithMesa) {
    Runtime runtime;
    DisplayOptions options;
    options.width = 32;
    options.height = 16;
    options.headless = true;
    auto display = Display::Open(options);
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->headless());
    EXPECT_EQ(Display::Current(), display.get());
    EXPECT_NE(Display::DeviceName().find("Mesa"), std::string::npos) << Display::DeviceName();
    Image screen = display->ReadScreen();
    EXPECT_EQ(screen.width, 32);
    EXPECT_EQ(screen.height, 16);
    EXPECT_EQ(Screen::width(), 32);  // layouts and input read the display's size
    EXPECT_EQ(Screen::height(), 16);
    EXPECT_THROW(Display::Open(options), std::runtime_error) << "one display at a time";
    display.reset();
    EXPECT_EQ(Display::Current(), nullptr);
}

// Creating, reading, drawing, blitting and binding must all return without a GL context.
// ReadPixels still gives a picture of the target's size, so callers need no special case for its
// dimensions.
TEST(DisplayTest, WithoutADisplayNothingIsDrawn) {
    ASSERT_EQ(Display::Current(), nullptr);
    RenderTexture target(8, 8);
    EXPECT_FALSE(target.Create());
    EXPECT_EQ(target.glTexture(), 0u);
    Image picture = target.ReadPixels();
    EXPECT_EQ(picture.width, 8);
    Renderer::RenderFrame();
    Renderer::Blit(target, nullptr);
    Mesh mesh;
    EXPECT_FALSE(mesh.Bind());
}

}  // namespace
