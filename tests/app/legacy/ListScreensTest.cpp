/*
 * Checks the reading of result pages and the behaviour of the my-uploads screen. The table test
 * calls ReadResultPage directly with page objects, bare arrays and bodies it must refuse. The
 * fixture builds a screen from MyUploadsModule, a content grid and a cell factory, on top of the
 * router tests' fake service. GetResults starts the loading, RunUntil waits until the grid shows
 * the user's scans, and the tests compare the ids in the cells with those the service holds after
 * a load, a deletion or a push.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/feeds/ExploreSceneInfo.h"
#include "app/feeds/MySceneModule.h"
#include "app/legacy/MyUploadsModule.h"
#include "app/legacy/ResultPage.h"
#include "app/notifications/FirebaseNotifications.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiObject.h"
#include "tests/api/RouterFixture.h"

namespace {

using quorrix::ExploreSceneInfo;
using quorrix::MySceneInfo;
using quorrix::MySceneModule;
using quorrix::MyUploadsModule;
using testing_support::FakeService;

TEST(ResultPageTest, ReadsThePageObjectOrWrapsTheServicesBareArray) {
    struct Case {
        std::string body;
        int askedPage;
        bool read;
        int number, total;
        std::size_t items;
    };
    const std::string twenty = [] {
        std::string items;
        for (int i = 1; i <= 20; ++i) items += (i > 1 ? "," : "") + std::string("{\"scan_id\": ") + std::to_string(i) + "}";
        return "[" + items + "]";
    }();
    // A page object without num_pages is refused. A bare array takes the asked page as its number:
    // with items the total is one more, so asking for 2 gives 3, and without items it is one less,
    // so asking for 4 gives 3 and asking for 1 gives 0.
    const Case cases[] = {
        {"{\"num_pages\": 3, \"paged\": 1, \"scans\": " + twenty + "}", 1, true, 1, 3, 20},
        {R"({"num_pages": 0, "paged": 1, "scans": []})", 1, true, 1, 0, 0},
        {twenty, 2, true, 2, 3, 20},                  // an array promises one more page
        {R"([{"scan_id": 5}, {"scan_id": "x"}])", 3, true, 3, 4, 2},  // a bad item stays empty
        {"[]", 1, true, 1, 0, 0},                     // nothing at all
        {"[]", 4, true, 4, 3, 0},                     // the result ended on the page before
        {R"({"paged": 1, "scans": []})", 1, false, 0, 0, 0},
        {"not json", 1, false, 0, 0, 0},
        {"17", 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto page = quorrix::ReadResultPage<ExploreSceneInfo>(c.body, quorrix::explorerPageKeys, c.askedPage);
        ASSERT_EQ(page.has_value(), c.read);
        if (!page) continue;
        EXPECT_EQ(page->Number(), c.number);
        EXPECT_EQ(page->Total(), c.total);
        EXPECT_EQ(page->Scans().size(), c.items);
    }
    // The item with a text id keeps its place in the list and reads as id 0.
    const auto mixed = quorrix::ReadResultPage<ExploreSceneInfo>(R"([{"scan_id": 5}, {"scan_id": "x"}])",
                                                                 quorrix::explorerPageKeys, 1);
    EXPECT_EQ(mixed->Scans()[0]->Id(), 5);
    EXPECT_EQ(mixed->Scans()[1]->Id(), 0);
}

// The my-uploads screen on the fake service: nine scans of the user, six to a page, in a grid of two
// columns and twelve rows.
class ListScreensTest : public router_test::RouterTest {
protected:
    // The service is shared by the whole suite, so a scan deleted in one test stays deleted in the
    // next; expectations are therefore worked out from OwnScans and not from the nine added here.
    static void SetUpTestSuite() {
        RouterTest::SetUpTestSuite();
        service->SetPageSize(6);
        const int first = service->AddFeedScans("tester", 9).front();
        for (const FakeService::Scan& scan : service->Scans())
            if (scan.id == first) owner_ = scan.ownerId;
    }

    void SetUp() override {
        RouterTest::SetUp();
        LogIn();
        engine::SceneObject& screen = engine::NewUiObject("Screen").sceneObject();
        // Kept inactive until the module has its router, page size and grid parts, which can be
        // assigned only after AddComponent has returned it.
        screen.SetActive(false);
        engine::RectTransform& area = engine::NewUiObject("Area", &screen.transform());
        // An area 400 wide takes two columns of 200. The tests wait for the user's scans to be
        // shown all at once, so these have to fit the grid's twenty-four cells.
        area.sizeDelta = {400.0f, 800.0f};
        engine::RectTransform& content = engine::NewUiObject("Content", &area.transform());
        content.anchorMin = {0.0f, 1.0f};
        content.anchorMax = {1.0f, 1.0f};
        content.pivot = {0.5f, 1.0f};
        auto* grid = content.sceneObject().AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {200.0f, 100.0f};
        list_ = screen.AddComponent<MyUploadsModule>();
        list_->router = router.get();
        // Has to match SetPageSize(6) on the service, so that the grid's count of items per page
        // agrees with what a full answer holds.
        list_->scansPerPage = 6;
        list_->gridParts = {&content, &area, grid,
                            {[](engine::Transform& parent) -> MyUploadsModule::Cell& {
                                 engine::RectTransform& root = engine::NewUiObject("Cell", &parent);
                                 auto* cell = root.sceneObject().AddComponent<MySceneModule>();
                                 cell->preview = root.sceneObject().AddComponent<engine::RawImage>();
                                 return *cell;
                             },
                             100.0f},
                            nullptr};
        screen.SetActive(true);
        testing_support::StepFrames(2);
    }

    std::vector<int> Shown() const {
        std::vector<int> ids;
        // A cell that is inactive or has no record yet is left out, so during loading the size
        // counts filled cells, which is what RunUntil waits on.
        for (auto* cell : list_->contentManager()->Cells(false))
            if (cell->sceneObject().activeSelf() && cell->Info()) ids.push_back(cell->Info()->Id());
        return ids;
    }

    static std::vector<int> Newest(std::vector<int> ids) {
        // Sorting through reverse iterators gives falling ids, so {3, 9, 5} becomes {9, 5, 3}; a
        // higher id is taken to be the newer scan.
        std::sort(ids.rbegin(), ids.rend());
        return ids;
    }

    // Every scan of the user, those the service starts with included.
    static std::vector<int> OwnScans() {
        std::vector<int> ids;
        for (const FakeService::Scan& scan : service->Scans())
            if (scan.ownerId == owner_) ids.push_back(scan.id);
        return ids;
    }

    static inline int owner_ = 0;
    MyUploadsModule* list_ = nullptr;
};

TEST_F(ListScreensTest, ShowsEveryPageOfTheUsersScansInTheGrid) {
    list_->GetResults();
    RunUntil([&] { return Shown().size() == OwnScans().size(); });
    EXPECT_EQ(Shown(), Newest(OwnScans()));
    std::vector<std::string> pages;
    for (const auto& request : service->ReceivedAt(Api("v4/user/previews"))) pages.push_back(request.QueryValue("paged"));
    // Equal values have to be neighbours for adjacent_find to see them. The order itself does not
    // matter, so sorting page numbers as text does no harm.
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(std::adjacent_find(pages.begin(), pages.end()), pages.end()) << "a page was asked for twice: " << ::testing::PrintToString(pages);
}

TEST_F(ListScreensTest, DeletingAScanRemovesItFromTheServiceAndTheGrid) {
    list_->GetResults();
    RunUntil([&] { return Shown().size() == OwnScans().size(); });
    const std::size_t before = Shown().size();
    auto* cell = list_->contentManager()->Cells(false)[1];
    // The id is copied before DeleteScan, as the cell may be gone or show another scan by the time
    // the checks run.
    const int deleted = cell->Info()->Id();
    list_->DeleteScan(cell->sceneObject());
    RunUntil([&] { return Shown().size() == before - 1; });
    const std::vector<int> left = OwnScans();
    EXPECT_EQ(std::find(left.begin(), left.end(), deleted), left.end()) << "the service still holds the scan";
    const std::vector<int> shown = Shown();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), deleted), shown.end()) << "the grid still shows it";
    EXPECT_EQ(shown, Newest(left));
    EXPECT_TRUE(Logged("delete scan success"));
}

TEST_F(ListScreensTest, AnUploadCompletedPushPutsAPlaceholderCellOnTop) {
    list_->GetResults();
    RunUntil([&] { return Shown().size() == OwnScans().size(); });
    quorrix::NotificationData push;
    push.type_v3 = "upload_completed";
    push.title = "Fresh take";
    push.preview_img = "https://127.0.0.1/none.png";
    quorrix::FirebaseNotifications::OnNotificationRecieved.Invoke(push);
    testing_support::StepFrames(5);
    // The pushed scan is not among the service's scans, so the one extra entry is the placeholder,
    // which sits first in the grid and shows "-" for its views and likes.
    EXPECT_EQ(Shown().size(), OwnScans().size() + 1);
    auto* first = list_->contentManager()->Cells(false).front();
    ASSERT_EQ(first, list_->processingScan.get());
    ASSERT_TRUE(first->Info());
    EXPECT_EQ(first->Info()->title, "Fresh take");
    EXPECT_EQ(first->Info()->views, "-");
    EXPECT_EQ(first->Info()->likes, "-");
    EXPECT_TRUE(Logged("AddNewProcessingScan()"));
}

}  // namespace
