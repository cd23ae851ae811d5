/*
 * Checks scrolling, virtual lists and layout groups by exact positions. The list cases build a
 * viewport, attach a virtual list and give it a delegate that supplies the row count, the row size
 * and the filled row views. They then scroll, reload or drag and check which rows have views,
 * whether views are reused and which rows were filled again. The layout cases place children under
 * a group, run the layout directly or through a frame, and compare the rectangles.
 */
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/VirtualScrollList.h"
#include "engine/ui/VirtualScrollListDelegate.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;
using testing_support::StepFrames;

namespace {

class ListsAndLayoutTest : public ui_test::UiTest {
protected:
    // A 300 x 400 viewport at the screen's centre with a content rectangle anchored at its top.
    ScrollRect* MakeScrollView(float contentHeight) {
        // Centred on (400, 300), the viewport covers x 250..550 and y 100..500 on screen.
        RectTransform& view = Element("Scroll View", {0, 0}, {300, 400});
        view.sceneObject().AddComponent<UiImage>();
        view.sceneObject().AddComponent<RectMask2D>();
        ScrollRect* scroll = view.sceneObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        RectTransform& content = Element("Content", {0, 0}, {0, contentHeight}, &view);
        // Anchored across the parent's full top edge, so a width of 0 means as wide as the
        // viewport. With the pivot on the top edge, anchoredPosition.y is 0 at the top and grows
        // as the content moves up, which is scrolling down.
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        scroll->content = &content;
        return scroll;
    }
};

// Rows that are buttons: each fill is noted, and so is each click, with the record its row shows.
class NumberedCells final : public VirtualScrollListDelegate {
public:
    int count = 10000;
    std::vector<int> filled, clicked;
    int GetNumberOfCells(VirtualScrollList&) override { return count; }
    float GetCellViewSize(VirtualScrollList&, int) override { return 50.0f; }
    RectTransform& GetCellView(VirtualScrollList& scroller, int dataIndex, int) override {
        // The callback builds a row when there is none to recycle. The row's text and handlers are
        // set below rather than in the callback, because a recycled row still carries those of the
        // record it showed before.
        RectTransform& cell = scroller.GetRecycledCell("row", [](Transform& content) -> RectTransform& {
            RectTransform& made = NewUiObject("Row", &content);
            made.sceneObject().AddComponent<UiImage>();
            made.sceneObject().AddComponent<Button>();
            return made;
        });
        cell.sceneObject().SetName("Scene " + std::to_string(dataIndex));
        filled.push_back(dataIndex);
        Button* button = cell.sceneObject().GetComponent<Button>();
        // Without this, a recycled row's button would also report the records it showed earlier.
        button->onClick.Clear();
        button->onClick.Subscribe([this, dataIndex] { clicked.push_back(dataIndex); });
        return cell;
    }
};

TEST_F(ListsAndLayoutTest, VirtualListOfTenThousandMakesOnlyTheCellsThatFit) {
    ScrollRect* scroll = MakeScrollView(0);
    VirtualScrollList* list = scroll->sceneObject().AddComponent<VirtualScrollList>();
    NumberedCells cells;
    list->SetDelegate(&cells);
    list->ReloadData();
    EXPECT_EQ(list->NumberOfCells(), 10000);
    EXPECT_EQ(list->ActiveCellCount(), 8);  // 400 / 50
    EXPECT_EQ(list->CreatedCellCount(), 8);
    // The distance that can be scrolled: the height of all rows less the viewport, 500000 - 400 =
    // 499600.
    EXPECT_FLOAT_EQ(list->ScrollSize(), 10000 * 50.0f - 400.0f);

    list->SetScrollPosition(25.0f);  // half a cell down: nine cells show
    EXPECT_EQ(list->ActiveCellCount(), 9);
    // Steps of 37 are smaller than a row and not a divisor of it, so rows enter and leave at many
    // different offsets. At most nine rows can show at once, and the created count must stay near
    // that however far the list moves.
    for (int step = 0; step < 50; ++step) list->SetScrollPosition(25.0f + 37.0f * static_cast<float>(step));
    EXPECT_LE(list->CreatedCellCount(), 10);
    list->JumpToDataIndex(9000);
    RectTransform* cell = list->GetCellViewAtDataIndex(9000);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->sceneObject().name(), "Scene 9000");
    // Rows are placed downwards from the content's top, so row 9000 is at -450000.
    EXPECT_EQ(cell->anchoredPosition.y, -9000 * 50.0f);
    EXPECT_LE(list->CreatedCellCount(), 10);
    // Cells that left the view draw nothing, and the mask keeps the rest inside the viewport.
    const UiDrawList drawn = UiRenderer::BuildDrawList();
    // One quad comes from the viewport's own image and one from each active row's image.
    EXPECT_EQ(drawn.quads.size(), 1u + static_cast<std::size_t>(list->ActiveCellCount()));
}

TEST_F(ListsAndLayoutTest, RecordsAddedAtTheEndComeIntoViewWithoutTheShownCellsBeingFilledAgain) {
    ScrollRect* scroll = MakeScrollView(0);
    VirtualScrollList* list = scroll->sceneObject().AddComponent<VirtualScrollList>();
    NumberedCells cells;
    cells.count = 12;
    list->SetDelegate(&cells);
    list->ReloadData();
    // The view covers 180..580 of the content, which is rows 3 to 11.
    list->SetScrollPosition(180.0f);  // at the end: 600 - 400 = 200 units to move
    const RectTransform* shown = list->GetCellViewAtDataIndex(5);
    ASSERT_NE(shown, nullptr);
    cells.filled.clear();
    cells.count = 30;
    // Rows 3 to 11 still fill the view after the count grows, so nothing new has to be filled and
    // row 5 keeps the same view object.
    list->ReloadSizes();
    EXPECT_EQ(list->NumberOfCells(), 30);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 180.0f);
    EXPECT_EQ(list->GetCellViewAtDataIndex(5), shown);
    EXPECT_TRUE(cells.filled.empty()) << "no shown cell is filled again";
    // Thirty rows are 1500 high and can scroll 1100, so 900 is now in range. The view then covers
    // 900..1300, and row 20 starts at 1000.
    list->SetScrollPosition(900.0f);
    EXPECT_NE(list->GetCellViewAtDataIndex(20), nullptr);
    cells.count = 3;
    list->ReloadSizes();
    EXPECT_EQ(list->GetCellViewAtDataIndex(20), nullptr) << "cells past the end are put away";
    // Three rows are 150 high, less than the viewport, so there is nothing to scroll and the
    // position falls back to 0.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
}

// A feed fills its shown cells again when a page of records lands, which may come while a button is held.
TEST_F(ListsAndLayoutTest, ShownCellsFilledAgainKeepTheirViewsAndAHeldClickLands) {
    ScrollRect* scroll = MakeScrollView(0);
    VirtualScrollList* list = scroll->sceneObject().AddComponent<VirtualScrollList>();
    NumberedCells cells;
    cells.count = 20;
    list->SetDelegate(&cells);
    list->ReloadData();
    std::vector<const RectTransform*> views;
    // The list is at the top, so the active rows are records 0 to 7 and the loop index serves as
    // the data index.
    for (int i = 0; i < list->ActiveCellCount(); ++i) views.push_back(list->GetCellViewAtDataIndex(i));
    const auto sameViews = [&] {
        for (int i = 0; i < static_cast<int>(views.size()); ++i)
            if (list->GetCellViewAtDataIndex(i) != views[static_cast<std::size_t>(i)]) return false;
        return true;
    };
    list->RefreshActiveCellViews();
    EXPECT_TRUE(sameViews()) << "after a refill";
    list->ReloadData();
    EXPECT_TRUE(sameViews()) << "after a reload at the top";

    // The second cell from the viewport's top, pressed, filled again, released.
    PointerFrame({400, 425}, true);
    // A click needs press and release on the same button. If the refill gave record 1 another
    // view, the release would miss the pressed one; the single entry also shows that the handler
    // was replaced and not added.
    list->RefreshActiveCellViews();
    PointerFrame({400, 425}, false);
    EXPECT_EQ(cells.clicked, std::vector<int>{1});
}

TEST_F(ListsAndLayoutTest, DraggingScrollsTheListAndReportsIt) {
    ScrollRect* scroll = MakeScrollView(0);
    VirtualScrollList* list = scroll->sceneObject().AddComponent<VirtualScrollList>();
    NumberedCells cells;
    cells.count = 100;
    list->SetDelegate(&cells);
    list->ReloadData();
    std::vector<float> positions;
    list->scrollerScrolled.Subscribe([&](VirtualScrollList&, float, float position) { positions.push_back(position); });
    Drag({400, 300}, {400, 420});
    // Dragging up by 120 moves the content up by 120. Rows 0 and 1 end at 50 and 100 and are gone,
    // while row 2 reaches 150 and still shows.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 120.0f);
    EXPECT_FALSE(positions.empty());
    EXPECT_EQ(list->GetCellViewAtDataIndex(0), nullptr);
    EXPECT_NE(list->GetCellViewAtDataIndex(2), nullptr);
    // Dragging down by 200 from 120 would give -80, which is clamped to 0. A normalised position
    // of 1 means the top.
    Drag({400, 300}, {400, 100});  // back past the top: held at the top
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ListsAndLayoutTest, ScrollRectNormalisedPositionMovesTheContent) {
    ScrollRect* scroll = MakeScrollView(1400);
    scroll->SetVerticalNormalizedPosition(0.0f);
    // The content can move 1400 - 400 = 1000 units; 0 is the bottom and 1 the top.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 1000.0f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 0.0f);
    Input::BeginFrame(1.0f / 60.0f);
    // The scroll goes to what is under the pointer, so the pointer is put over the viewport first.
    Input::FeedMouseMove({400, 300});
    Input::FeedScroll(-2.0f);  // towards the user: further down
    FrameLoop::RunFrame(1.0 / 60.0);
    // Two notches move the content 60 units, 30 for each.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 60.0f);
}

TEST_F(ListsAndLayoutTest, VerticalLayoutStacksChildrenFromTheTop) {
    RectTransform& column = Element("Column", {0, 0}, {200, 300});
    VerticalLayoutGroup* layout = column.sceneObject().AddComponent<VerticalLayoutGroup>();
    layout->padding = {10, 10, 5, 5};
    layout->spacing = 4;
    layout->childControlWidth = true;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    RectTransform& a = Element("A", {0, 0}, {50, 40}, &column);
    RectTransform& b = Element("B", {0, 0}, {50, 60}, &column);
    // Width is the widest child plus the side padding, 50 + 10 + 10. Height is both children, one
    // gap and the padding, 114.
    EXPECT_EQ(layout->PreferredSize(), glm::vec2(70, 5 + 40 + 4 + 60 + 5));
    layout->SetLayout();
    // Column spans x 300..500 and y 150..450 on screen.
    EXPECT_EQ(a.ScreenRect().min(), glm::vec2(310, 450 - 5 - 40));
    // The group sets the width, 200 less 20 of padding, but leaves the height at the child's own
    // 40.
    EXPECT_EQ(a.ScreenRect().size(), glm::vec2(180, 40));
    EXPECT_EQ(b.ScreenRect().min(), glm::vec2(310, 450 - 5 - 40 - 4 - 60));
}

TEST_F(ListsAndLayoutTest, HorizontalLayoutSharesSpareWidthWhenExpanding) {
    RectTransform& row = Element("Row", {0, 0}, {300, 50});
    HorizontalLayoutGroup* layout = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    RectTransform& a = Element("A", {0, 0}, {50, 10}, &row);
    RectTransform& b = Element("B", {0, 0}, {100, 10}, &row);
    // Here the layout is run by the frame instead of by a call to SetLayout.
    StepFrames(1);
    // The children take 150 of 300, and the spare 150 is split evenly, 75 each, whatever their own
    // widths. Their height is stretched to the row's 50.
    EXPECT_EQ(a.size(), glm::vec2(50 + 75, 50));
    EXPECT_EQ(b.size(), glm::vec2(100 + 75, 50));
    EXPECT_FLOAT_EQ(b.ScreenRect().x, 250 + 125);
}

TEST_F(ListsAndLayoutTest, GridFillsRowsOfFixedColumns) {
    RectTransform& grid = Element("Grid", {0, 0}, {300, 300});
    GridLayoutGroup* layout = grid.sceneObject().AddComponent<GridLayoutGroup>();
    layout->cellSize = {90, 40};
    layout->spacing = {10, 10};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Element("Cell", {0, 0}, {1, 1}, &grid));
    layout->SetLayout();
    // Cell 4 is in the second row, second column. It starts one cell and one gap, 100, from the
    // left edge at 250, and its top is one row and one gap, 50, below the grid's top at 450.
    EXPECT_EQ(cells[4]->ScreenRect().min(), glm::vec2(250 + 100, 450 - 50 - 40));
    EXPECT_EQ(cells[4]->ScreenRect().size(), glm::vec2(90, 40));
    // Three columns with two gaps are 3 * 90 + 2 * 10 = 290 wide; two rows with one gap are 2 * 40
    // + 10 = 90 high.
    EXPECT_EQ(layout->PreferredSize(), glm::vec2(290, 90));
}

}  // namespace
