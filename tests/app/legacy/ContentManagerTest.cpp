#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "app/feeds/ExploreSceneModule.h"
#include "app/legacy/ContentManager.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::ContentManager;
using quorrix::ExploreSceneInfo;
using quorrix::PageMarker;
using Manager = ContentManager<ExploreSceneInfo>;
using Cell = Manager::Cell;

constexpr int kPerPage = 20;
constexpr int kPages = 8;
constexpr int kLastPageItems = 7;

int IdAt(int page, int index) { return (page - 1) * kPerPage + index + 1; }

// A result of eight pages (the last one short) whose pages arrive when the test hands them over, with a
// cached preview per scan so no cell goes to the network.
Manager::Page PageOf(int number) {
    Manager::Page page;
    page.number = number;
    page.total = kPages;
    const int items = number == kPages ? kLastPageItems : kPerPage;
    for (int i = 0; i < items; ++i) {
        auto record = std::make_shared<ExploreSceneInfo>();
        record->scan_id = IdAt(number, i);
        page.scans.push_back(record);
        Cell::previewCache()[record->scan_id] = std::make_shared<engine::Texture2D>();
    }
    return page;
}

// The grid of the settings' example: content 1000 wide with cells 300 x 250 and spacing 10 in a view 1200
// high gives 3 columns and 4 + 4 rows.
class ContentManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Cell::previewCache().clear();
        area_ = &engine::NewUiObject("Area");
        area_->sizeDelta = {1000.0f, 1200.0f};
        content_ = &engine::NewUiObject("Content", &area_->transform());
        content_->anchorMin = {0.0f, 1.0f};
        content_->anchorMax = {1.0f, 1.0f};
        content_->pivot = {0.5f, 1.0f};
        auto* layout = content_->sceneObject().AddComponent<engine::GridLayoutGroup>();
        layout->cellSize = {300.0f, 250.0f};
        layout->spacing = {0.0f, 10.0f};
        Manager::Parts parts{content_, area_, layout,
                             {[this](engine::Transform& content) -> Cell& {
                                  ++made_;
                                  engine::RectTransform& root = engine::NewUiObject("Cell", &content);
                                  auto* cell = root.sceneObject().AddComponent<quorrix::ExploreSceneModule>();
                                  cell->preview = root.sceneObject().AddComponent<engine::RawImage>();
                                  return *cell;
                              },
                              250.0f},
                             nullptr};
        grid_ = std::make_shared<Manager>(std::move(parts), Manager::GridSettings{kPerPage, 4, 2, 1});
        grid_->onRequestPage = [this](int page) { asked_.push_back(page); };
        grid_->Initialize();
        testing_support::StepFrames(2);
    }

    void TearDown() override {
        grid_.reset();
        Cell::previewCache().clear();
        EngineTest::TearDown();
    }

    // One frame of the list screen: the grid's step, the pages asked for so far handed over.
    void Frame() {
        grid_->Update();
        while (!asked_.empty()) {
            served_.push_back(asked_.front());
            grid_->AddPage(PageOf(asked_.front()));
            asked_.pop_front();
        }
        testing_support::StepFrames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // The content moved by `delta` over a few frames, then frames until the fills are done.
    void Scroll(float delta) {
        for (int i = 0; i < 4; ++i) {
            content_->anchoredPosition.y = std::max(0.0f, content_->anchoredPosition.y + delta / 4.0f);
            Frame();
        }
        Frames(30);
    }

    // The ids the active cells show, in child order.
    std::vector<int> Shown() const {
        std::vector<int> ids;
        for (Cell* cell : grid_->Cells(false))
            if (cell->sceneObject().activeSelf() && cell->Info()) ids.push_back(cell->Info()->Id());
        return ids;
    }

    std::vector<int> LoadedNumbers() const {
        std::vector<int> numbers;
        for (const auto& page : grid_->LoadedPages()) numbers.push_back(page.Number());
        return numbers;
    }

    engine::RectTransform* area_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    std::shared_ptr<Manager> grid_;
    std::deque<int> asked_;
    std::vector<int> served_;
    int made_ = 0;
};

TEST_F(ContentManagerTest, SizesItsPoolFromTheViewAndFillsItFromTheFirstItemOneCellPerFrame) {
    EXPECT_EQ(grid_->ContentSize(), glm::ivec2(3, 8));
    EXPECT_EQ(grid_->TotalItems(), 24);
    EXPECT_EQ(grid_->RequiredPages(), 3);
    EXPECT_EQ(made_, 24);
    EXPECT_EQ(grid_->Cells(false).front()->sceneObject().name(), "Scan #000");
    EXPECT_TRUE(Shown().empty()) << "the first settings pass fills nothing";

    grid_->RefreshScans();
    Frames(3);
    EXPECT_EQ(Shown().size(), 3u) << "one cell a frame";
    Frames(30);
    std::vector<int> expected;
    for (int i = 0; i < 24; ++i) expected.push_back(i + 1);
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(served_, (std::vector<int>{1, 2})) << "the fill asks for the pages it reaches";
}

TEST_F(ContentManagerTest, ScrollingMovesRowsAcrossThePoolAndThePageWindowFollows) {
    grid_->RefreshScans();
    Frames(30);
    const float pitch = grid_->RowPitch();

    Scroll(2.0f * pitch - 20.0f);
    EXPECT_EQ(grid_->StartMarker(), PageMarker(1, 0)) << "short of two rows, no row moves";
    Scroll(40.0f);
    EXPECT_EQ(grid_->StartMarker(), PageMarker(1, 3));
    EXPECT_NEAR(content_->anchoredPosition.y, pitch + 20.0f, 0.01f) << "the content gave back one row";
    EXPECT_EQ(Shown().front(), 4);
    EXPECT_EQ(Shown().back(), 27);
    EXPECT_EQ(made_, 24) << "no cell is made while scrolling";

    // Row by row down to page 6: pages are asked for as the shown window reaches them, and those that fall
    // more than two pages behind are dropped with their previews.
    while (grid_->StartMarker().page < 6) Scroll(pitch);
    EXPECT_EQ(made_, 24);
    EXPECT_EQ(Shown().size(), 24u);
    EXPECT_EQ(Shown().front(), IdAt(grid_->StartMarker().page, grid_->StartMarker().currentScan));
    const std::vector<int> loaded = LoadedNumbers();
    EXPECT_GT(loaded.front(), 1);
    EXPECT_LT(loaded.size(), served_.size()) << "pages behind were dropped";
    EXPECT_FALSE(Cell::previewCache().contains(IdAt(1, 0))) << "an evicted page's previews are released";
    EXPECT_TRUE(Cell::previewCache().contains(Shown().front()));

    // To the end: the last item is the last shown, and no further row moves down.
    for (int i = 0; i < 20; ++i) Scroll(pitch);
    EXPECT_EQ(grid_->EndMarker(), PageMarker(kPages, kLastPageItems - 1));
    EXPECT_EQ(Shown().back(), IdAt(kPages, kLastPageItems - 1));
    const PageMarker start = grid_->StartMarker();
    Scroll(pitch);
    EXPECT_EQ(grid_->StartMarker(), start);

    // And back up: the dropped pages are asked for again and the rows refill with earlier items.
    while (content_->anchoredPosition.y > 0.0f && grid_->StartMarker() > PageMarker(1, 0)) Scroll(-pitch);
    for (int i = 0; i < 60 && grid_->StartMarker() > PageMarker(1, 0); ++i) Scroll(-pitch);
    EXPECT_EQ(grid_->StartMarker(), PageMarker(1, 0));
    Frames(30);
    EXPECT_EQ(Shown().front(), 1);
    EXPECT_EQ(std::count(served_.begin(), served_.end(), 1), 2) << "page 1 came back after it was dropped: " << ::testing::PrintToString(served_);
    EXPECT_EQ(made_, 24);
}

TEST_F(ContentManagerTest, APageWhoseRequestGotNoAnswerIsNotAskedForAgain) {
    grid_->onRequestPage = [this](int page) { served_.push_back(page); };
    grid_->RefreshScans();
    Frames(5);
    grid_->RequestPage(1);
    EXPECT_EQ(served_, (std::vector<int>{1}));
    EXPECT_EQ(grid_->RequestedPages(), (std::vector<int>{1}));
}

TEST_F(ContentManagerTest, AnEmptyPageAfterAFullOneEndsTheResultOnThePageBefore) {
    std::vector<int> held;
    grid_->onRequestPage = [&held](int page) { held.push_back(page); };
    grid_->RefreshScans();
    Manager::Page first = PageOf(1);
    first.total = 2;  // a bare array answer promises one more page
    grid_->AddPage(first);
    Frames(25);
    ASSERT_EQ(held, (std::vector<int>{1, 2}));
    Manager::Page empty;
    empty.number = 2;
    empty.total = 1;
    grid_->AddPage(empty);
    Frames(30);
    EXPECT_EQ(grid_->EndAbsolute(), PageMarker(1, kPerPage - 1));
    EXPECT_EQ(Shown().size(), static_cast<std::size_t>(kPerPage));
    EXPECT_TRUE(grid_->RequestedPages().empty()) << ::testing::PrintToString(grid_->RequestedPages());
}

}  // namespace
