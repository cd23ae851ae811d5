/*
 * Runs the Explore and My Scenes lists on a scroll view against the fake service, from paging to
 * clicks, likes and pushes. A test adds a list with AddList or Explore, sets its prefabs and
 * optional overlays, and calls Initialize, which asks for the first page. Answers arrive while
 * frames run, so the tests wait with RunUntil for the data and for LoadingPage to end. Expected
 * counts are taken from the service's own scans and from the requests it has received, not from
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/feeds/ExploreDesktopList.h"
#include "app/feeds/ExploreMobileList.h"
#include "app/feeds/ScenesMobileList.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/VirtualScrollList.h"
#include "tests/api/RouterFixture.h"

namespace {

using quorrix::ExploreDesktopList;
using quorrix::ExploreMobileList;
using quorrix::ExploreSceneInfo;
using quorrix::ExploreSceneModule;
using quorrix::MySceneModule;
using quorrix::NotificationData;
using quorrix::ScenesMobileList;
using testing_support::FakeService;

// The view is exactly three cells high, which the limits on created cells and the scroll distances
// below are worked out from.
constexpr float kCellHeight = 200.0f;
constexpr float kViewHeight = 600.0f;

// Builds a push with just the fields the list reads in these tests; a scan id is text here because
// that is how it arrives.
NotificationData Push(const std::string& type, const std::string& scanId, const std::string& url = "",
                      const std::string& preview = "") {
    NotificationData push;
    push.type_v3 = type;
    push.scan_id = scanId;
    push.quorrix_url = url;
    push.preview_img = preview;
    return push;
}

// Builds a cell by hand with the parts both scene modules share, so one template serves the
// Explore and the My Scenes lists. The two sprites are separate objects, and a test can tell the
// liked state by comparing pointers.
template <class Cell>
Cell& MakeCell(engine::Transform& content) {
    engine::RectTransform& root = engine::NewUiObject("Cell", &content);
    auto* cell = root.sceneObject().AddComponent<Cell>();
    cell->preview = engine::NewUiObject("Preview", &root.transform()).sceneObject().AddComponent<engine::RawImage>();
    cell->likes = engine::NewUiObject("Likes", &root.transform()).sceneObject().AddComponent<engine::Text>();
    cell->likesButton = root.sceneObject().AddComponent<engine::Button>();
    cell->like = engine::NewUiObject("Like", &root.transform()).sceneObject().AddComponent<engine::UiImage>();
    cell->likeActive = std::make_shared<engine::Sprite>();
    cell->likeInactive = std::make_shared<engine::Sprite>();
    return *cell;
}

// A list on a scroll view of three cells' height, on the fake service; three scans to a page.
class FeedListsTest : public router_test::RouterTest {
protected:
    static void SetUpTestSuite() {
        RouterTest::SetUpTestSuite();
        // A small page makes even a short feed take several requests, so the chain from page to
        // page is exercised.
        service->SetPageSize(3);
        service->AddFeedScans("dancer", 20);
    }

    void SetUp() override {
        RouterTest::SetUp();
        LogIn();
        engine::Screen::SetSize(800, 600);
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::SceneObject& canvas = engine::NewUiObject("Canvas").sceneObject();
        canvas.AddComponent<engine::Canvas>();
        view_ = &engine::NewUiObject("List", &canvas.transform());
        view_->sizeDelta = {400.0f, kViewHeight};
        auto* scroll = view_->sceneObject().AddComponent<engine::ScrollRect>();
        engine::RectTransform& content = engine::NewUiObject("Content", &view_->transform());
        // Anchored to the top edge and hung from its top pivot, the content grows downwards as
        // cells are added, and scroll position 0 is the top of the list.
        content.anchorMin = {0.0f, 1.0f};
        content.anchorMax = {1.0f, 1.0f};
        content.pivot = {0.5f, 1.0f};
        scroll->content = &content;
        view_->sceneObject().AddComponent<engine::VirtualScrollList>();
    }

    // Leaves Initialize to the caller, because prefabs, overlays and status data have to be
    // assigned before the first page arrives.
    template <class List>
    List& AddList() {
        auto* list = view_->sceneObject().AddComponent<List>();
        list->router = router.get();
        list->scroller = view_->sceneObject().GetComponent<engine::VirtualScrollList>();
        return *list;
    }

    ExploreMobileList& Explore() {
        ExploreMobileList& list = AddList<ExploreMobileList>();
        list.scenePrefab = {[](engine::Transform& content) -> ExploreSceneModule& {
                                ExploreSceneModule& cell = MakeCell<ExploreSceneModule>(content);
                                return cell;
                            },
                            kCellHeight};
        return list;
    }

    // Counts the scans that Explore should list by applying its conditions to the service's data,
    // so the tests hold for whatever scans the suite has added.
    static std::size_t ExploreListed() {
        std::size_t count = 0;
        for (const FakeService::Scan& scan : service->Scans())
            count += scan.isPublic && scan.isDiscovered && scan.status == "completed" ? 1 : 0;
        return count;
    }

    // Page numbers in the order the requests came in; a number that appears twice means the page
    // was asked for twice.
    static std::vector<std::string> PagesAsked(const std::string& path) {
        std::vector<std::string> pages;
        for (const auto& request : service->ReceivedAt(Api(path))) pages.push_back(request.QueryValue("paged"));
        return pages;
    }

    // The mouse pressed at `from`, moved to `to` and let go, in screen pixels from the lower left.
    static void Drag(glm::vec2 from, glm::vec2 to) {
        // One frame of input. The button is fed only when its state changes, so the drag has a
        // single press and a single release with plain movement in between.
        const auto frame = [](glm::vec2 at, bool down) {
            engine::Input::BeginFrame(1.0f / 60.0f);
            engine::Input::FeedMouseMove(at);
            if (down != engine::Input::GetMouseButton(0)) engine::Input::FeedMouseButton(0, down);
            engine::FrameLoop::RunFrame(1.0 / 60.0);
        };
        frame(from, true);
        // Six equal steps turn the jump into a movement: a drag of 250 pixels moves about 42 in a
        // frame. The release follows in a frame of its own at the end point.
        for (int i = 1; i <= 6; ++i) frame(from + (to - from) * (static_cast<float>(i) / 6.0f), true);
        frame(to, false);
    }

    engine::RectTransform* view_ = nullptr;
};

TEST_F(FeedListsTest, ExploreFetchesEveryPageUntilAnEmptyOneAndShowsOnlyAScreenfulOfCells) {
    ExploreMobileList& list = Explore();
    list.Initialize();
    const std::size_t listed = ExploreListed();
    // Rounds up to whole pages and adds the empty one: 20 scans give 22 / 3 = 7 pages and 8
    // requests, and 21 scans give 8 as well.
    const std::size_t pages = (listed + 2) / 3 + 1;  // the last one empty
    RunUntil([&] { return PagesAsked("v4/explore/").size() == pages && !list.LoadingPage(); });
    // Further frames after the chain has ended, so that a request past the empty page would be
    // seen.
    testing_support::StepFrames(10);
    EXPECT_EQ(PagesAsked("v4/explore/").size(), pages) << "the chain goes no further than the empty page";
    EXPECT_EQ(list.Data().size(), listed);
    EXPECT_EQ(PagesAsked("v4/explore/").front(), "1");
    EXPECT_EQ(list.scroller->NumberOfCells(), static_cast<int>(listed)) << "every page reaches the list";
    // Three cells fill the view and two more may be partly in sight or kept ready, so at most 5
    // exist however long the list is.
    EXPECT_LE(list.scroller->CreatedCellCount(), static_cast<int>(kViewHeight / kCellHeight) + 2);
    const testing_support::ReceivedRequest query = service->ReceivedAt(Api("v4/explore/")).front();
    EXPECT_EQ(query.QueryValue("most"), "liked");
    EXPECT_EQ(query.QueryValue("time"), "all");
}

// Rows of several cells: as many rows as it takes, the last row's cells past the end hidden; a click on a
// cell of a refilled row opens that cell's scan, once.
TEST_F(FeedListsTest, ADesktopFeedListsRowsOfCellsAndAClickOpensTheCellsOwnScan) {
    const int records = static_cast<int>(ExploreListed());
    // Looks for the smallest row width from 2 up that does not divide the number of records, so
    // that the last row has a cell to hide. With 20 records 2 fits evenly and 3 is taken.
    int perRow = 2;
    while (records % perRow == 0) ++perRow;
    ExploreDesktopList& list = AddList<ExploreDesktopList>();
    list.scenesPerRow = perRow;
    const auto cell = [](engine::Transform& content) -> ExploreSceneModule& { return MakeCell<ExploreSceneModule>(content); };
    list.scenePrefab = {cell, kCellHeight};
    // The row maker holds its own copies of the cell maker and the width, since rows are made
    // later, whenever the scroller needs one. Its modules are the cells' objects, in order from
    // the left.
    list.rowPrefab = {[cell, perRow](engine::Transform& content) -> quorrix::ModulesRow<ExploreSceneInfo>& {
                          engine::RectTransform& root = engine::NewUiObject("Row", &content);
                          auto* row = root.sceneObject().AddComponent<quorrix::ModulesRow<ExploreSceneInfo>>();
                          for (int i = 0; i < perRow; ++i) row->modules.emplace_back(&cell(root.transform()).sceneObject());
                          return *row;
                      },
                      kCellHeight};
    std::vector<int> opened;
    list.onItemClicked.Subscribe([&](engine::SceneObject& object) {
        // Reads the record at the moment of the click, so a cell that was refilled reports the
        // scan it shows now.
        opened.push_back(object.GetComponent<ExploreSceneModule>()->Info()->Id());
    });
    list.Initialize();
    RunUntil([&] { return static_cast<int>(list.Data().size()) == records && !list.LoadingPage(); });
    // Rounds up to whole rows: 20 records at 3 to a row make 22 / 3 = 7.
    const int rows = (records + perRow - 1) / perRow;
    EXPECT_EQ(list.scroller->NumberOfCells(), rows);
    // Rows shown while later pages came (part-filled at first, three scans to a page) are full now.
    for (int shown = 0; shown < 3; ++shown) {
        engine::RectTransform* view = list.scroller->GetCellViewAtDataIndex(shown);
        ASSERT_TRUE(view) << "row " << shown << " is not shown";
        const auto& cells = view->sceneObject().GetComponent<quorrix::ModulesRow<ExploreSceneInfo>>()->modules;
        for (int i = 0; i < perRow; ++i)
            EXPECT_EQ(cells[static_cast<std::size_t>(i)]->GetComponent<ExploreSceneModule>()->Info(),
                      list.Data()[static_cast<std::size_t>(shown * perRow + i)])
                << "row " << shown << ", cell " << i;
    }

    // Asks the list for its last row directly, without scrolling there, so the row is filled
    // whether or not it is in view.
    engine::RectTransform& last = list.GetCellView(*list.scroller, rows - 1, 0);
    const int first = (rows - 1) * perRow;
    // The name gives the full width of the row even where records run out: with 20 records at 3 to
    // a row, the last one is called Scenes 18 to 20 although record 20 does not exist.
    EXPECT_EQ(last.sceneObject().name(), "Scenes " + std::to_string(first) + " to " + std::to_string(first + perRow - 1));
    auto& row = *last.sceneObject().GetComponent<quorrix::ModulesRow<ExploreSceneInfo>>();
    const auto& modules = row.modules;
    EXPECT_EQ(modules[0]->GetComponent<ExploreSceneModule>()->Info(), list.Data()[static_cast<std::size_t>(first)]);
    EXPECT_FALSE(modules.back()->activeSelf()) << "a cell past the end is hidden";
    modules[0]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<int>{list.Data()[static_cast<std::size_t>(first)]->Id()});

    // The same row refilled with the first scans: its cells open their new scans only.
    opened.clear();
    row.SetInfos(list.Data(), 0, [&list](engine::SceneObject& object) { list.onItemClicked.Invoke(object); });
    ASSERT_TRUE(modules.back()->activeSelf());
    // The row is at least two cells wide, so cell 1 is there, and filled from index 0 it holds
    // record 1. One id in `opened` shows that the click handler of the earlier filling is gone.
    modules[1]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<int>{list.Data()[1]->Id()});
}

// The answer on its way may have been asked with other filters: it is dropped and the reload starts over,
// so no record is listed twice.
TEST_F(FeedListsTest, AReloadWhileAPageIsOnItsWayDropsThatAnswerAndListsEveryScanOnce) {
    ExploreMobileList& list = Explore();
    list.Initialize();
    // Called before any frame has run, so the first page's answer is still outstanding when the
    // list starts over.
    list.ReloadScenes(false);
    EXPECT_TRUE(list.Data().empty());
    // Waits for at least the expected number, so a list with duplicates would end the wait and
    // fail the checks below instead of hanging here.
    RunUntil([&] { return list.Data().size() >= ExploreListed() && !list.LoadingPage(); });
    testing_support::StepFrames(10);
    std::vector<int> ids;
    for (const auto& record : list.Data()) ids.push_back(record->Id());
    // Sorting puts equal ids side by side, which is what adjacent_find needs to find a duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "a scan is listed twice";
    EXPECT_EQ(ids.size(), ExploreListed());
    const std::vector<std::string> pages = PagesAsked("v4/explore/");
    // Page 1 was asked for twice, by Initialize and by the reload; the first of these answers is
    // the dropped one.
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "1"), 2);
}

TEST_F(FeedListsTest, APullPastTheTopRefreshesAndADragFromFurtherDownDoesNot) {
    ExploreMobileList& list = Explore();
    list.loading = &engine::NewUiObject("Loading").sceneObject();
    list.Initialize();
    RunUntil([&] { return list.Data().size() == ExploreListed() && !list.LoadingPage(); });
    // A refresh starts again at page 1, so the number of requests for that page tells how often
    // the list was loaded.
    const auto firstPages = [] {
        const std::vector<std::string> pages = PagesAsked("v4/explore/");
        return std::count(pages.begin(), pages.end(), "1");
    };
    ASSERT_EQ(firstPages(), 1);

    list.scroller->SetScrollPosition(300.0f);
    Drag({400.0f, 400.0f}, {400.0f, 150.0f});  // down by 250: still short of the top
    // Moving the pointer down by 250 takes the scroll position from 300 to 50.
    EXPECT_FLOAT_EQ(list.scroller->ScrollPosition(), 50.0f);
    testing_support::StepFrames(5);
    EXPECT_EQ(firstPages(), 1) << "a drag that did not start at the top arms no refresh";

    list.scroller->SetScrollPosition(0.0f);
    Drag({400.0f, 500.0f}, {400.0f, 480.0f});  // too short a pull
    testing_support::StepFrames(5);
    EXPECT_EQ(firstPages(), 1);

    // A pull of 200 pixels from the top refreshes where the 20 above did not, so the threshold
    // lies between the two.
    Drag({400.0f, 500.0f}, {400.0f, 300.0f});
    EXPECT_TRUE(list.loading->activeSelf());
    RunUntil([&] { return firstPages() == 2 && list.Data().size() == ExploreListed() && !list.LoadingPage(); });
}

TEST_F(FeedListsTest, AFailedPageShowsTheEmptyOverlayAndAnUnreadableOneToo) {
    ExploreMobileList& list = Explore();
    list.emptyScans = &engine::NewUiObject("Empty").sceneObject();
    bool initialized = false;
    // One answer fails by its status, the other has status 200 but a body that is no page; both
    // must leave the list empty and say so.
    for (const FakeService::Injection& injection :
         {FakeService::Injection::Status(500, R"({"message": "down"})"), FakeService::Injection::Status(200, "<html>")}) {
        // Hidden again for each round, otherwise the overlay of the first failure would satisfy
        // the wait of the second.
        list.emptyScans->SetActive(false);
        // Has to be in place before the list sends its request, as it decides the answer to that
        // path.
        service->Inject(Api("v4/explore/"), injection);
        if (initialized) list.ReloadScenes(false);
        else list.Initialize();
        initialized = true;
        RunUntil([&] { return list.emptyScans->activeSelf() && !list.LoadingPage(); });
        EXPECT_TRUE(list.Data().empty());
    }
}

TEST_F(FeedListsTest, ALikeDisablesTheButtonUntilTheServiceAnswersAndTakesItsCount) {
    ExploreMobileList& list = Explore();
    list.Initialize();
    RunUntil([&] { return list.Data().size() == ExploreListed() && !list.LoadingPage(); });
    // Cell 0 shows the first record, so the cell and list.Data().front() can be compared below.
    auto* cell = list.scroller->GetCellViewAtDataIndex(0)->sceneObject().GetComponent<ExploreSceneModule>();
    // MakeCell leaves this reference empty, and Like needs it to send its request.
    cell->quorrixAPI = router.get();
    const int id = cell->Info()->Id();
    // Reads the count on the service's side, so the test can tell a like that arrived from one
    // that was merely shown.
    const auto likesOf = [id] {
        for (const FakeService::Scan& scan : service->Scans())
            if (scan.id == id) return scan.likedBy.size();
        return std::size_t{0};
    };
    const std::size_t before = likesOf();
    cell->Like();
    EXPECT_FALSE(cell->likesButton->interactable);
    EXPECT_EQ(cell->likes->text, std::to_string(before + 1)) << "shown at once";
    // The button coming back is the sign that the answer has been handled; until then the cell
    // shows its own guess at the count.
    RunUntil([&] { return cell->likesButton->interactable; });
    EXPECT_EQ(likesOf(), before + 1);
    EXPECT_TRUE(list.Data().front()->IsLiked()) << "the list's record took the new state";
    EXPECT_EQ(list.Data().front()->Likes(), std::to_string(before + 1));
    EXPECT_EQ(cell->like->sprite, cell->likeActive);
    // A second like on the same scan takes the first one back, so the count, the flag and the
    // sprite return to where they were.
    cell->Like();
    RunUntil([&] { return cell->likesButton->interactable; });
    EXPECT_EQ(likesOf(), before);
    EXPECT_FALSE(list.Data().front()->IsLiked());
    EXPECT_EQ(cell->like->sprite, cell->likeInactive);
}

TEST_F(FeedListsTest, MyScenesAreNewestFirstFeedTheStatusSetsAndFollowPushes) {
    quorrix::SceneStatusData status;
    ScenesMobileList& list = AddList<ScenesMobileList>();
    list.sceneStatusData = &status;
    list.scenePrefab = {[](engine::Transform& content) -> MySceneModule& { return MakeCell<MySceneModule>(content); },
                        kCellHeight};
    list.Initialize();
    RunUntil([&] { return !list.Data().empty() && !list.LoadingPage(); });
    // Unlike Explore, this list does not fetch on by itself: it stops at the page of three
    // although more scans exist.
    ASSERT_EQ(list.Data().size(), 3u) << "only the first page";
    EXPECT_TRUE(std::is_sorted(list.Data().begin(), list.Data().end(),
                               [](const auto& a, const auto& b) { return a->Id() > b->Id(); }));
    for (const auto& record : list.Data()) {
        const bool processing = record->status == "processing";
        // A scan being processed must be in the set once, and a finished one not at all.
        EXPECT_EQ(std::count(status.ProcessingScenesIDs.begin(), status.ProcessingScenesIDs.end(), record->Id()),
                  processing ? 1 : 0);
    }

    // A push about a listed scan updates it in place; one about another scan reloads the list.
    const int listed = list.Data().front()->Id();
    // Forgets the requests made so far, so that any request to the previews path from here on was
    // caused by a push.
    service->ClearReceived();
    list.UpdateList(Push("preview_is_ready", std::to_string(listed), "https://example.org/scan/", "https://example.org/p.jpg"));
    EXPECT_EQ(list.Data().front()->QuorrixUrl(), "https://example.org/scan/");
    EXPECT_EQ(list.Data().front()->Preview(), "https://example.org/p.jpg");
    testing_support::StepFrames(5);
    EXPECT_TRUE(service->ReceivedAt(Api("v4/user/previews")).empty());
    // No listed scan has this id, so there is nothing to update in place and the list has to ask
    // the service again.
    list.UpdateList(Push("scan_failed", "999999"));
    RunUntil([&] { return !service->ReceivedAt(Api("v4/user/previews")).empty() && !list.LoadingPage(); });
    // An unknown type with an id that is no number must be survived without an exception.
    list.UpdateList(Push("bad", "x"));
    EXPECT_FALSE(list.UpdateSceneData(Push("scan_failed", "not a number")));
}

}  // namespace
