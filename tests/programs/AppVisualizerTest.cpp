#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/programs/AppWindowTest.h"
#include "tests/support/XdoTool.h"
#include "tests/viewer/visualizer/ScanMedia.h"

namespace {

using testing_support::XdoTool;

constexpr int kScan = 1101;

// A part of the phone window in window pixels: the visualizer's panels are laid out in pixels.
struct Region {
    int left, top, right, bottom;
};
// Between the top bar and the scan's information, where the characters stand beside the screen.
constexpr Region kContent{0, 60, 400, 570};
// The bottom bar's time label and seek slider, centred 70 pixels above the window's foot.
constexpr Region kTimeLabel{264, 717, 384, 743};
constexpr int kSliderLeft = 122, kSliderRight = 254, kSliderY = 730;
// The top bar's back button left of its word, in the panels' quiet colour.
constexpr Region kBackButton{17, 10, 25, 46};
constexpr glm::vec3 kQuietColour{0.30f, 0.32f, 0.37f};

// The app started on one scan: the scan's clip and video are on the fake service.
class AppVisualizerTest : public program_test::AppWindowTest {
protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        media_ = new testing_support::TempFolder();
        ASSERT_TRUE(visualizer_test::ServeScanMedia(*service_, kScan, media_->path()));
    }
    static void TearDownTestSuite() {
        delete media_;
        media_ = nullptr;
        AppWindowTest::TearDownTestSuite();
    }

    std::vector<std::uint8_t> RegionPixels(const Region& region) const {
        const engine::Image shot = render_test::XScreenshot();
        std::vector<std::uint8_t> pixels;
        if (shot.width == 0) return pixels;
        for (int y = region.top; y < region.bottom; ++y)
            for (int x = region.left; x < region.right; ++x) {
                const glm::u8vec4 p = shot.GetPixel(window_->x() + x, window_->y() + y);
                pixels.insert(pixels.end(), {p.r, p.g, p.b});
            }
        return pixels;
    }

    bool Shows(const Region& region, glm::vec3 colour) const {
        const std::vector<std::uint8_t> pixels = RegionPixels(region);
        if (pixels.empty()) return false;
        glm::vec3 sum(0.0f);
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) sum += glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]);
        return glm::length(sum / (static_cast<float>(pixels.size() / 3) * 255.0f) - colour) < 0.04f;
    }

    // Pixels of the two shots that differ clearly.
    static int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int count = 0;
        for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
            const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            count += d > 60 ? 1 : 0;
        }
        return count;
    }

    // Polls until the condition holds; the deadline only guards against a hang.
    static bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return condition();
    }

    // The region once two shots a second and more apart agree (the time label shows whole seconds); empty
    // when it never settles.
    std::vector<std::uint8_t> SettledPixels(const Region& region) const {
        std::vector<std::uint8_t> last = RegionPixels(region);
        for (int attempt = 0; attempt < 30; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            std::vector<std::uint8_t> now = RegionPixels(region);
            if (now == last) return now;
            last = std::move(now);
        }
        return {};
    }

    glm::ivec2 OnScreen(int x, int y) const { return {window_->x() + x, window_->y() + y}; }

    static inline testing_support::TempFolder* media_ = nullptr;
};

TEST_F(AppVisualizerTest, AScanOpenedAtStartPlaysOnTheCharactersAndIsCachedForTheNextStart) {
    const std::vector<std::string> args{"--open-scan", std::to_string(kScan)};
    const std::string fbx = visualizer_test::FbxRoute(kScan);
    const std::string video = visualizer_test::VideoRoute(kScan);
    Start(args);
    if (HasFatalFailure()) return;
    SubmitLogin();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return !service_->ReceivedAt(video).empty(); })) << "the video was never asked for";
    EXPECT_EQ(service_->ReceivedAt(fbx).size(), 1u);

    // The video plays: once the app's page has made way, the characters and the screen change from one
    // shot to the next.
    ASSERT_TRUE(WaitFor([&] { return Shows(kBackButton, kQuietColour); })) << "the visualizer never showed";
    const std::vector<std::uint8_t> before = RegionPixels(kContent);
    EXPECT_TRUE(WaitFor([&] { return Differing(before, RegionPixels(kContent)) > 2000; }))
        << "the content region showed no other pose";

    // Held, the seek slider stops the scan and the time label stands still; let go at four fifths of the
    // scan, the label shows that place.
    const int fourFifths = kSliderLeft + (kSliderRight - kSliderLeft) * 4 / 5;
    ASSERT_TRUE(XdoTool::Press(OnScreen(kSliderLeft + 4, kSliderY), OnScreen(fourFifths, kSliderY)));
    const std::vector<std::uint8_t> held = SettledPixels(kTimeLabel);
    ASSERT_TRUE(XdoTool::Release());
    ASSERT_FALSE(held.empty()) << "the time label did not stand still while the slider was held";
    EXPECT_TRUE(WaitFor([&] { return Differing(held, RegionPixels(kTimeLabel)) > 20; }))
        << "letting the slider go did not change the time label";
    Quit();

    // The saved login opens the scan again, from the cached clip.
    const std::size_t videoRequests = service_->ReceivedAt(video).size();
    Start(args);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WaitFor([&] { return service_->ReceivedAt(video).size() > videoRequests; }))
        << "the second start did not open the scan";
    EXPECT_EQ(service_->ReceivedAt(fbx).size(), 1u) << "the cached clip is used";
    Quit();
}

}  // namespace
