#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "tests/programs/AppWindowTest.h"
#include "tests/support/XdoTool.h"
#include "tests/viewer/visualizer/ScanMedia.h"

// Last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
namespace layout = quorrix::app_layout;
using quorrix::MenuScreens;
using testing_support::FakeService;
using testing_support::XdoTool;

constexpr int kFeedScans = 300;
const std::string kExplorePath = std::string(FakeService::kApiPath) + "v4/explore/";
const std::string kMyScenesPath = std::string(FakeService::kApiPath) + "v4/user/previews";
const std::string kScenePath = std::string(FakeService::kApiPath) + "v2/getviewersettings/";
const std::vector<std::string> kDesktopTarget = {"--deploy-target", "VisualizerStandaloneDesktopApp"};

// A part of cell `cell` of row `row` of a wide window's feed whose rows hold `perRow` cells, scrolled to its top.
layout::UiRect InDesktopCell(int perRow, int row, int cell, layout::UiRect part) {
    const layout::UiRect list = layout::DesktopFeedList(perRow);
    return {list.x + layout::feedCellWidth * static_cast<float>(cell) + part.x,
            list.y + layout::feedCellHeight * static_cast<float>(row) + part.y, part.width, part.height};
}

// Takes the keyboard focus from every window, as another program's window would.
void FocusNothing() {
    ::Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

std::string PreviewRoute(int id) { return "/images/" + std::to_string(id) + ".png"; }

glm::vec4 PreviewColour(int id) {
    const std::string png = FakeService::PreviewOf(id);
    const auto image = engine::ImageCodec::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    const glm::u8vec4 p = image->GetPixel(0, 0);
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1.0f};
}

// The app's feeds against a service holding a few hundred public scans, three to a page.
class AppFeedsTest : public program_test::AppWindowTest {
protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        service_->SetPageSize(3);
        newest_ = service_->AddFeedScans("dancer", kFeedScans).back();
        media_ = new testing_support::TempFolder();
        ASSERT_TRUE(visualizer_test::ServeScanMedia(*service_, newest_, media_->path()));
    }
    static void TearDownTestSuite() {
        delete media_;
        media_ = nullptr;
        AppWindowTest::TearDownTestSuite();
    }

    // Polls until the condition holds; the deadline only guards against a hang.
    static bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return condition();
    }

    std::size_t LikesOf(int id) const {
        for (const FakeService::Scan& scan : service_->Scans())
            if (scan.id == id) return scan.likedBy.size();
        return 0;
    }

    bool PreviewShown(int row, int id) const {
        return WaitUntilShown(layout::InFeedCell(row, layout::cellPreview), PreviewColour(id));
    }

    glm::ivec2 OnScreen(layout::UiRect rect, float fx, float fy) const {
        const auto [x, y] = Point(rect, fx, fy);
        return {window_->x() + x, window_->y() + y};
    }

    // With QUORRIX_TEST_SHOT_DIR set, keeps the screen as <name>.png there for a person to look at.
    static void KeepShot(const std::string& name) {
        const char* folder = std::getenv("QUORRIX_TEST_SHOT_DIR");
        if (!folder) return;
        const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(render_test::XScreenshot());
        std::ofstream(fs::path(folder) / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // Logged in, with the my-scenes page open.
    void StartOnMyScenes() {
        Start();
        if (HasFatalFailure()) return;
        LogIn();
        if (HasFatalFailure()) return;
        ClickTab(MenuScreens::Scenes);
        ASSERT_TRUE(WaitForPage(MenuScreens::Scenes));
    }

    fs::path CachedPreview(int id) const { return folder_.path() / "cache" / "quorrix" / (std::to_string(id) + ".jpg"); }

    static inline int newest_ = 0;
    static inline testing_support::TempFolder* media_ = nullptr;
};

TEST_F(AppFeedsTest, ExploreFillsPageByPageShowsPreviewsLikesScrollsAndOpensAClickedScan) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;

    // The chain of small pages goes on, and the newest scan's preview fills the first row.
    EXPECT_TRUE(WaitFor([&] { return service_->ReceivedAt(kExplorePath).size() >= 10; }))
        << "the explore feed stopped after " << service_->ReceivedAt(kExplorePath).size() << " pages";
    ASSERT_TRUE(PreviewShown(0, newest_)) << "the first row never showed its preview";
    EXPECT_TRUE(PreviewShown(1, newest_ - 1));
    KeepShot("explore");

    // The like button toggles the service's counter.
    const std::size_t likes = LikesOf(newest_);
    Click(layout::InFeedCell(0, layout::cellLike));
    EXPECT_TRUE(WaitFor([&] { return LikesOf(newest_) == likes + 1; })) << "the like never reached the service";

    // Dragged up, the list shows later scans, whose previews are then fetched.
    const int deeper = newest_ - 6;
    for (int drag = 0; drag < 3 && service_->ReceivedAt(PreviewRoute(deeper)).empty(); ++drag) {
        WaitUntilStill();
        ASSERT_TRUE(XdoTool::Drag(OnScreen(layout::feedList, 0.3f, 0.9f), OnScreen(layout::feedList, 0.3f, 0.1f), 12));
        WaitFor([&] { return !service_->ReceivedAt(PreviewRoute(deeper)).empty(); });
    }
    EXPECT_FALSE(service_->ReceivedAt(PreviewRoute(deeper)).empty()) << "scrolling showed no later scans";
    KeepShot("explore-scrolled");
    // Dragged down until the newest scan is back on top: a slow machine's frames take fewer of each drag's steps.
    const auto atTop = [this] {
        return Shows(render_test::XScreenshot(), layout::InFeedCell(0, layout::cellPreview), PreviewColour(newest_));
    };
    for (int drag = 0; drag < 12; ++drag) {
        WaitUntilStill();
        if (atTop()) break;
        ASSERT_TRUE(XdoTool::Drag(OnScreen(layout::feedList, 0.3f, 0.1f), OnScreen(layout::feedList, 0.3f, 0.9f), 12));
    }
    ASSERT_TRUE(PreviewShown(0, newest_)) << "the list did not come back to its top";

    // A click on a row opens that scan in the visualizer.
    Click(layout::InFeedCell(0, layout::cellPreview));
    EXPECT_TRUE(WaitFor([&] { return !service_->ReceivedAt(visualizer_test::VideoRoute(newest_)).empty(); }))
        << "the clicked scan was never opened";
    EXPECT_EQ(service_->ReceivedAt(visualizer_test::FbxRoute(newest_)).size(), 1u);
    EXPECT_TRUE(WaitFor([&] {
        const engine::Image shot = render_test::XScreenshot();
        return shot.width > 0 && !Shows(shot, layout::pageHeader, layout::PageHeaderColour(2));
    }))
        << "the explore page never made way for the visualizer";
    KeepShot("explore-opened");
    Quit();
}

TEST_F(AppFeedsTest, MyScenesShowsTheNewestFirstWithTheirStatusOverlays) {
    StartOnMyScenes();
    if (HasFatalFailure()) return;
    // The seeded scans 1012 (unpaid), 1011 (failed) and 1010 (processing) are the newest three.
    EXPECT_TRUE(WaitUntilShown(layout::InFeedCell(0, layout::cellStatus), layout::failedColour));
    EXPECT_TRUE(WaitUntilShown(layout::InFeedCell(1, layout::cellStatus), layout::failedColour));
    EXPECT_TRUE(WaitUntilShown(layout::InFeedCell(2, layout::cellStatus), layout::processingColour));
    KeepShot("my-scenes");
    Quit();
}

TEST_F(AppFeedsTest, TheFilterPanelsChoicesGoWithTheNextExploreRequests) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    const auto inPanel = [](layout::UiRect part) {
        return layout::UiRect{layout::filtersPanel.x + part.x, layout::filtersPanel.y + part.y, part.width, part.height};
    };
    Click(layout::filtersButton);
    Click(inPanel(layout::FilterToggle(1, 0)));  // liked by me
    Click(inPanel(layout::FilterToggle(1, 1)));  // most viewed
    Click(inPanel(layout::FilterToggle(2, 2)));  // this week
    KeepShot("explore-filters");
    service_->ClearReceived();
    Click(inPanel({188, 240, 156, 50}));  // apply
    // The page chain may still be on its way: the reload starts over from the first page once it answers.
    const auto firstPage = [&]() -> std::optional<testing_support::ReceivedRequest> {
        for (const testing_support::ReceivedRequest& request : service_->ReceivedAt(kExplorePath))
            if (request.QueryValue("paged") == "1") return request;
        return std::nullopt;
    };
    ASSERT_TRUE(WaitFor([&] { return firstPage().has_value(); })) << "apply sent no request";
    const testing_support::ReceivedRequest first = *firstPage();
    EXPECT_EQ(first.QueryValue("fav"), "1");
    EXPECT_EQ(first.QueryValue("qrx"), "0");
    EXPECT_EQ(first.QueryValue("most"), "viewed");
    EXPECT_EQ(first.QueryValue("time"), "week");
    Quit();
}

TEST_F(AppFeedsTest, PreviewsComeFromTheDiskCacheOnTheNextStartAndACorruptFileIsFetchedAgain) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PreviewShown(0, newest_));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(CachedPreview(newest_)); }));
    Quit();

    // The saved login opens the feed again: its previews come from the disk.
    service_->ClearReceived();
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    EXPECT_TRUE(PreviewShown(0, newest_));
    EXPECT_TRUE(PreviewShown(1, newest_ - 1));
    EXPECT_TRUE(service_->ReceivedAt(PreviewRoute(newest_)).empty());
    EXPECT_TRUE(service_->ReceivedAt(PreviewRoute(newest_ - 1)).empty());
    Quit();

    std::ofstream(CachedPreview(newest_), std::ios::binary | std::ios::trunc) << "not a picture at all";
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    EXPECT_TRUE(PreviewShown(0, newest_));
    EXPECT_EQ(service_->ReceivedAt(PreviewRoute(newest_)).size(), 1u) << "the corrupt file was not fetched again";
    EXPECT_EQ(visualizer_test::FileText(CachedPreview(newest_)), FakeService::PreviewOf(newest_));
    Quit();
}

TEST_F(AppFeedsTest, AWideWindowListsTheExploreFeedTwoScansARowAndMyScenesThreeARow) {
    Start(kDesktopTarget);
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    // Newest first, left to right, then the next row.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(WaitUntilShown(InDesktopCell(2, i / 2, i % 2, layout::cellPreview), PreviewColour(newest_ - i)))
            << "scan " << newest_ - i << " is not in row " << i / 2 << ", cell " << i % 2;
    KeepShot("explore-wide");

    // The seeded 1012 (unpaid), 1011 (failed) and 1010 (processing) fill the first row of three.
    ClickTab(MenuScreens::Scenes);
    ASSERT_TRUE(WaitForPage(MenuScreens::Scenes));
    EXPECT_TRUE(WaitUntilShown(InDesktopCell(3, 0, 0, layout::cellStatus), layout::failedColour));
    EXPECT_TRUE(WaitUntilShown(InDesktopCell(3, 0, 1, layout::cellStatus), layout::failedColour));
    EXPECT_TRUE(WaitUntilShown(InDesktopCell(3, 0, 2, layout::cellStatus), layout::processingColour));
    KeepShot("my-scenes-wide");

    // Back on explore, a click on a row's second cell opens that cell's scan.
    ClickTab(MenuScreens::Explore);
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    ASSERT_TRUE(WaitUntilShown(InDesktopCell(2, 0, 1, layout::cellPreview), PreviewColour(newest_ - 1)));
    const auto asked = [&] {
        for (const testing_support::ReceivedRequest& request : service_->ReceivedAt(kScenePath))
            if (request.QueryValue("scan_id") == std::to_string(newest_ - 1)) return true;
        return false;
    };
    Click(InDesktopCell(2, 0, 1, layout::cellPreview));
    EXPECT_TRUE(WaitFor(asked)) << "the second cell's scan was not asked for";
    Quit();
}

// Adds a scan to the tester's account: declared last, so the tests above see the seeded ones only.
TEST_F(AppFeedsTest, MyScenesAreFetchedAgainWhenTheWindowGetsTheFocusBack) {
    StartOnMyScenes();
    if (HasFatalFailure()) return;
    const layout::UiRect newest = layout::InFeedCell(0, layout::cellStatus);
    ASSERT_TRUE(WaitUntilShown(newest, layout::failedColour));

    // The user turns to another window; a scan made meanwhile on another device is listed once the user
    // comes back.
    FocusNothing();
    if (HasFatalFailure()) return;
    service_->AddFeedScans("tester", 1, "processing");
    const std::size_t asked = service_->ReceivedAt(kMyScenesPath).size();
    ASSERT_TRUE(window_->Focus());
    EXPECT_TRUE(WaitFor([&] { return service_->ReceivedAt(kMyScenesPath).size() > asked; }))
        << "the focus brought no request";
    EXPECT_TRUE(WaitUntilShown(newest, layout::processingColour)) << "the new scan is not listed";
    Quit();
}

// The visualizer's settings panel, in window pixels: its menu button at the top right, the delete button at
// the foot of the owner's controls.
constexpr int kDetailsX = 339, kDetailsY = 28;
constexpr int kDeleteX = 250, kDeleteY = 588;

// Adds two scans to the tester's account and deletes one: declared last, like the test above.
TEST_F(AppFeedsTest, AScanDeletedInTheVisualizerLeavesMyScenesAtOnce) {
    const std::vector<int> added = service_->AddFeedScans("tester", 2);
    const int older = added[0], deleted = added[1];
    ASSERT_TRUE(visualizer_test::ServeScanMedia(*service_, deleted, media_->path()));
    StartOnMyScenes();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PreviewShown(0, deleted)) << "the newest scan is not listed first";
    ASSERT_TRUE(PreviewShown(1, older));

    Click(layout::InFeedCell(0, layout::cellPreview));
    ASSERT_TRUE(WaitFor([&] { return !service_->ReceivedAt(visualizer_test::VideoRoute(deleted)).empty(); }))
        << "the clicked scan was never opened";
    ASSERT_TRUE(WaitFor([&] {
        const engine::Image shot = render_test::XScreenshot();
        return shot.width > 0 && !Shows(shot, layout::pageHeader, layout::PageHeaderColour(1));
    })) << "the page never made way for the visualizer";
    WaitUntilStill();
    ASSERT_TRUE(window_->Click(kDetailsX, kDetailsY));
    WaitUntilStill();
    KeepShot("visualizer-settings");
    const std::size_t asked = service_->ReceivedAt(kMyScenesPath).size();
    ASSERT_TRUE(window_->Click(kDeleteX, kDeleteY));
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<FakeService::Scan> scans = service_->Scans();
        return std::none_of(scans.begin(), scans.end(), [&](const FakeService::Scan& scan) { return scan.id == deleted; });
    })) << "the delete never reached the service";

    // Back on its page, without a restart, the feed lists the scan below it first.
    EXPECT_TRUE(WaitForPage(MenuScreens::Scenes)) << "the visualizer did not go back";
    EXPECT_TRUE(WaitFor([&] { return service_->ReceivedAt(kMyScenesPath).size() > asked; }))
        << "the feed was not fetched again";
    EXPECT_TRUE(PreviewShown(0, older)) << "the deleted scan is still listed";
    KeepShot("my-scenes-after-delete");
    Quit();
}

}  // namespace
