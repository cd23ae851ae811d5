#include <gtest/gtest.h>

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

namespace {

namespace fs = std::filesystem;
namespace layout = quorrix::app_layout;
using quorrix::MenuScreens;
using testing_support::FakeService;
using testing_support::XdoTool;

constexpr int kFeedScans = 300;
const std::string kExplorePath = std::string(FakeService::kApiPath) + "v4/explore/";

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
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ClickTab(MenuScreens::Scenes);
    ASSERT_TRUE(WaitForPage(MenuScreens::Scenes));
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

}  // namespace
