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
#include "tests/programs/LocalService.h"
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
// The like button at the right end of the scan's information, part of it past the window's edge; its face
// clear of its word.
constexpr int kLikeX = 383, kLikeY = 600;
constexpr Region kLikeFace{367, 630, 374, 642};
constexpr glm::vec3 kLikedColour{0.93f, 0.27f, 0.38f};
constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
// The top bar's AR button, under the back button.
constexpr int kARButtonX = 61, kARButtonY = 76;
// Below the top bar and above the characters' reach in the AR setup's view, where the wall meets the floor
// in the tour's: there only the camera changes what shows.
constexpr Region kStageEdge{2, 100, 398, 260};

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

    // Once a click has set another setup loading: its scene fades in from black, the top bar with it; true
    // once it has.
    bool SwitchedSetup() const {
        if (!WaitFor([&] { return !Shows(kBackButton, kQuietColour); })) return false;
        if (!WaitFor([&] { return Shows(kBackButton, kQuietColour); })) return false;
        // The last of the fade.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return true;
    }

    static std::size_t LikesOf(int id) {
        for (const testing_support::FakeService::Scan& scan : service_->Scans())
            if (scan.id == id) return scan.likedBy.size();
        return 0;
    }

    // Clicks and takes the pointer away, so that the button shows its own colour again.
    void ClickAway(int x, int y) const {
        ASSERT_TRUE(window_->Click(x, y));
        ASSERT_TRUE(XdoTool::MoveTo(OnScreen(200, 400)));
    }

    // Whether the region shows the same pixels for that long.
    bool StillFor(const Region& region, double seconds) const {
        const std::vector<std::uint8_t> first = RegionPixels(region);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (RegionPixels(region) != first) return false;
        }
        return !first.empty();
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

// The tester likes the scan: a click takes the like back at once, the service counts it; a like the service
// refuses leaves the icon as it was.
TEST_F(AppVisualizerTest, TheLikeButtonShowsAtOnceReachesTheServiceAndAFailedLikeKeepsTheIcon) {
    Start({"--open-scan", std::to_string(kScan)});
    if (HasFatalFailure()) return;
    SubmitLogin();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return Shows(kBackButton, kQuietColour); })) << "the visualizer never showed";
    ASSERT_TRUE(WaitFor([&] { return Shows(kLikeFace, kLikedColour); })) << "the tester's like is not shown";
    const std::size_t likes = LikesOf(kScan);
    const std::string rate = std::string(testing_support::FakeService::kApiPath) + "v1/ratescan/";

    ClickAway(kLikeX, kLikeY);
    EXPECT_TRUE(WaitFor([&] { return LikesOf(kScan) == likes - 1 && Shows(kLikeFace, kWhite); }))
        << "the like was not taken back";

    service_->Inject(rate, testing_support::FakeService::Injection::Status(500, R"({"message":"Busy"})"));
    ClickAway(kLikeX, kLikeY);
    ASSERT_TRUE(WaitFor([&] { return service_->ReceivedAt(rate).size() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return !SettledPixels(kLikeFace).empty() && Shows(kLikeFace, kWhite); }))
        << "the refused like did not restore the icon";
    EXPECT_EQ(LikesOf(kScan), likes - 1);

    ClickAway(kLikeX, kLikeY);
    EXPECT_TRUE(WaitFor([&] { return LikesOf(kScan) == likes && Shows(kLikeFace, kLikedColour); }))
        << "the button took no further like";
    Quit();
}

TEST_F(AppVisualizerTest, TheARButtonSwitchesToTheARSetupWhoseCameraStandsAndBack) {
    Start({"--open-scan", std::to_string(kScan)});
    if (HasFatalFailure()) return;
    SubmitLogin();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return Shows(kBackButton, kQuietColour); })) << "the visualizer never showed";

    // The lightweight setup makes way for the AR one, whose camera does not tour: once it has faded in, the
    // stage's edge stays as it is.
    ASSERT_TRUE(window_->Click(kARButtonX, kARButtonY));
    ASSERT_TRUE(SwitchedSetup()) << "the AR setup never faded in";
    EXPECT_TRUE(StillFor(kStageEdge, 4.0)) << "the AR setup's camera moved";

    // Pressed again, the button goes back to the lightweight setup, whose camera tours again.
    ASSERT_TRUE(XdoTool::MoveTo(OnScreen(200, 400)));
    ASSERT_TRUE(window_->Click(kARButtonX, kARButtonY));
    ASSERT_TRUE(SwitchedSetup()) << "the lightweight setup never faded in";
    EXPECT_FALSE(StillFor(kStageEdge, 4.0)) << "the lightweight setup's camera did not tour";
    Quit();
}

// The program a person runs in place of the service plays its scans from the demonstration scan.
TEST_F(AppVisualizerTest, TheLocalServiceProgramsScansPlayTheDemonstrationScan) {
    program_test::LocalService local;
    ASSERT_TRUE(local.started()) << local.Log();
    local.PointAt(environment_);
    Start({"--open-scan", std::to_string(kScan)});
    if (HasFatalFailure()) return;
    SubmitLogin();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return Shows(kBackButton, kQuietColour); })) << "the visualizer never showed: " << app_->PendingLog();
    const std::vector<std::uint8_t> before = RegionPixels(kContent);
    EXPECT_TRUE(WaitFor([&] { return Differing(before, RegionPixels(kContent)) > 2000; }))
        << "the content region showed no other pose";
    Quit();
    for (const std::string& line : log_) EXPECT_EQ(line.find("could not be read"), std::string::npos) << line;
    EXPECT_TRUE(service_->ReceivedAt(visualizer_test::FbxRoute(kScan)).empty()) << "the test's own service was asked";
}

}  // namespace
