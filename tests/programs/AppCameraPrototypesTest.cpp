#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/video/ProgramRun.h"
#include "tests/programs/AppWindowTest.h"

namespace {

namespace fs = std::filesystem;

// The camera prototypes' screen, on a landscape window, where the video-file camera is the second of two.
class CameraPrototypesWindowTest : public program_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        if (HasFatalFailure()) return;
        const fs::path video = folder_.path() / "camera.mp4";
        bool ok = false;
        const std::string made = engine::test::RunProgram(
            "ffmpeg -v error -f lavfi -i color=c=0x20c040:size=320x240:rate=30:duration=20 -c:v libx264 "
            "-pix_fmt yuv420p " + engine::test::Quoted(video.string()), ok);
        ASSERT_TRUE(ok) << made;
        environment_.push_back("QUORRIX_SYNTHETIC_CAMERA_VIDEO=" + video.string());
        Start({"--camera-prototypes", "--deploy-target", "VisualizerStandaloneDesktopApp"});
    }

    // Window pixels per unit of the screen's canvas, which keeps a 1280 x 720 layout's proportions.
    float Scale() const {
        return std::sqrt(static_cast<float>(window_->width()) / 1280.0f *
                         static_cast<float>(window_->height()) / 720.0f);
    }

    // A square of the canvas (the origin at its centre, y up) in window pixels.
    std::vector<glm::u8vec3> Square(float x, float y, float side) const {
        const float scale = Scale();
        const engine::Image shot = render_test::XScreenshot();
        std::vector<glm::u8vec3> pixels;
        const int left = static_cast<int>(static_cast<float>(window_->width()) / 2.0f + (x - side / 2.0f) * scale);
        const int top = static_cast<int>(static_cast<float>(window_->height()) / 2.0f - (y + side / 2.0f) * scale);
        const int size = static_cast<int>(side * scale);
        for (int py = top; py < top + size; ++py)
            for (int px = left; px < left + size; ++px) {
                const int sx = window_->x() + px, sy = window_->y() + py;
                if (sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height)
                    pixels.push_back(glm::u8vec3(shot.GetPixel(sx, sy)));
            }
        return pixels;
    }

    bool AllGreen(float x, float y) const {
        const std::vector<glm::u8vec3> pixels = Square(x, y, 40.0f);
        return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](glm::u8vec3 p) {
            return glm::length(glm::vec3(p) - glm::vec3(0x20, 0xc0, 0x40)) < 30.0f;
        });
    }

    // Screenshots until `holds`; the deadline only guards against a hang.
    static bool WaitFor(const std::function<bool()>& holds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (holds()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    }

    // The square's pixels change within a few screenshots: a camera streams there.
    bool Streams(float x, float y) const {
        return WaitFor([&] {
            const std::vector<glm::u8vec3> first = Square(x, y, 200.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return !first.empty() && first != Square(x, y, 200.0f);
        });
    }

    void ClickCanvas(float x, float y) const {
        const float scale = Scale();
        ASSERT_TRUE(window_->Click(static_cast<int>(static_cast<float>(window_->width()) / 2.0f + x * scale),
                                   static_cast<int>(static_cast<float>(window_->height()) / 2.0f - y * scale)));
    }
};

// Where the screen's parts stand on its canvas.
constexpr float kSwitcherX = -320.0f, kSwitcherY = 30.0f;
constexpr float kSwitchButtonY = -220.0f;
constexpr float kPanelX = 320.0f, kPanelY = 30.0f;

// The switcher opens on the front camera, the last of the list (the video), and a click switches to the back
// camera, the first (the moving pattern), and back again; the 3D panel streams the default camera, the first.
TEST_F(CameraPrototypesWindowTest, TheSwitcherChangesCamerasAndThePanelStreamsTheDefaultCamera) {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("webcam found")) << "the panel's camera was not found";
    EXPECT_TRUE(WaitFor([this] { return AllGreen(kSwitcherX, kSwitcherY); })) << "the front camera is not the video";
    EXPECT_FALSE(AllGreen(kPanelX, kPanelY));
    EXPECT_TRUE(Streams(kPanelX, kPanelY)) << "the 3D panel does not stream the pattern";

    ClickCanvas(kSwitcherX, kSwitchButtonY);
    EXPECT_TRUE(WaitFor([this] { return !AllGreen(kSwitcherX, kSwitcherY); })) << "the switch showed no other camera";
    EXPECT_TRUE(Streams(kSwitcherX, kSwitcherY)) << "the back camera, the pattern, does not move";

    ClickCanvas(kSwitcherX, kSwitchButtonY);
    EXPECT_TRUE(WaitFor([this] { return AllGreen(kSwitcherX, kSwitcherY); })) << "switching again did not come back";
    Quit();
}

}  // namespace
