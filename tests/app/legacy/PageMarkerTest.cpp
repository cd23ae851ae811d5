/*
 * Checks the arithmetic of a position in a paged list, held as a page number and a zero-based
 * index. A marker can carry an action that runs when a move changes the page, and Counted records
 * those runs by direction. The tests cover moving, clamping, stepping toward a target, comparing
 * and printing.
 */
#include <gtest/gtest.h>

#include "app/legacy/PageMarker.h"

namespace {

using quorrix::PageMarker;

// A marker whose action counts its calls per direction.
struct Counted {
    int forward = 0, back = 0;
    PageMarker At(int page, int scan) {
        // The action keeps a pointer to this Counted, so the object has to outlive its markers and
        // stay at its address.
        return PageMarker(page, scan, [this](bool next) { ++(next ? forward : back); });
    }
};

TEST(PageMarkerTest, MovesAcrossPagesRunningItsActionOncePerMove) {
    struct Case {
        int page, scan;
        bool increase;
        int amount;
        int wantPage, wantScan, wantForward, wantBack;
    };
    // With twenty to a page, 18 + 45 = 63 is three pages and index 3, so page 1 becomes page 4
    // with a single run of the action. Going back, 3 - 5 = -2 borrows twenty and gives index 18 on
    // the page before. Decrease does not stop at page 1: the sixth case ends on page 0.
    const Case cases[] = {
        {1, 18, true, 5, 2, 3, 1, 0},  {1, 18, true, 45, 4, 3, 1, 0}, {1, 3, true, 5, 1, 8, 0, 0},
        {1, 0, true, 20, 2, 0, 1, 0},  {2, 3, false, 5, 1, 18, 0, 1}, {1, 2, false, 5, 0, 17, 0, 1},
        {3, 5, false, 2, 3, 3, 0, 0},  {3, 5, false, 40, 1, 5, 0, 1}, {3, 5, false, 45, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Counted counted;
        PageMarker marker = counted.At(c.page, c.scan);
        if (c.increase) marker.Increase(c.amount, 20);
        else marker.Decrease(c.amount, 20);
        SCOPED_TRACE(PageMarker(c.page, c.scan).ToString() + (c.increase ? " + " : " - ") + std::to_string(c.amount));
        EXPECT_EQ(marker.page, c.wantPage);
        EXPECT_EQ(marker.currentScan, c.wantScan);
        EXPECT_EQ(counted.forward, c.wantForward);
        EXPECT_EQ(counted.back, c.wantBack);
    }
}

TEST(PageMarkerTest, AClampOnALaterPageTakesTheWholeBoundAndOnTheSamePageOnlyItsIndex) {
    Counted mine, bound;
    PageMarker later = mine.At(3, 5);
    later.ClampMax(bound.At(2, 10));
    EXPECT_EQ(later, PageMarker(2, 10));
    later.Increase(20, 20);
    EXPECT_EQ(bound.forward, 1) << "the bound's action came with it";
    EXPECT_EQ(mine.forward, 0);

    PageMarker samePage = mine.At(2, 15);
    samePage.ClampMax(bound.At(2, 10));
    EXPECT_EQ(samePage, PageMarker(2, 10));
    samePage.Increase(20, 20);
    EXPECT_EQ(mine.forward, 1) << "its own action stays";

    PageMarker earlier = mine.At(1, 2);
    earlier.ClampMin(PageMarker(2, 4));
    EXPECT_EQ(earlier, PageMarker(2, 4));
    PageMarker before = mine.At(2, 1);
    // Three back from (2, 1) is (1, 18), which lies below the bound, so the result is raised to
    // (1, 19).
    before.DecreaseClamped(3, 20, PageMarker(1, 19));
    EXPECT_EQ(before, PageMarker(1, 19));
}

TEST(PageMarkerTest, LerpStepsTowardTheTargetAndStopsOnIt) {
    PageMarker marker(1, 18);
    marker.Lerp(PageMarker(2, 0), 20, 1);
    EXPECT_EQ(marker, PageMarker(1, 19));
    // Five steps would reach (2, 4), but the marker is held at the target.
    marker.Lerp(PageMarker(2, 0), 20, 5);
    EXPECT_EQ(marker, PageMarker(2, 0));
    marker.Lerp(PageMarker(2, 0), 20, 1);
    EXPECT_EQ(marker, PageMarker(2, 0));
    marker.Lerp(PageMarker(1, 10), 20, 3);
    EXPECT_EQ(marker, PageMarker(1, 17));
}

TEST(PageMarkerTest, OrdersByPageThenIndexAndComparesPositionApartFromTheAction) {
    EXPECT_LT(PageMarker(1, 19), PageMarker(2, 0));
    EXPECT_GT(PageMarker(2, 1), PageMarker(2, 0));
    EXPECT_LE(PageMarker(2, 3), PageMarker(2, 3));
    Counted counted;
    const PageMarker withAction = counted.At(2, 3);
    EXPECT_EQ(withAction, PageMarker(2, 3));
    EXPECT_FALSE(withAction.Equals(PageMarker(2, 3)));
    EXPECT_TRUE(PageMarker(2, 3).Equals(PageMarker(2, 3)));
}

TEST(PageMarkerTest, WritesItsTextAndTheCellsDebugLabel) {
    EXPECT_EQ(PageMarker(2, 3).ToString(), "Page 2, Scan #3");
    // The label shows the index counted from one, then the running number at twenty a page: (2 -
    // 1) * 20 + 3 + 1 = 24.
    EXPECT_EQ(PageMarker(2, 3).DebugText(), "02:04\n#0024");
    EXPECT_EQ(PageMarker(12, 19).DebugText(), "12:20\n#0240");
}

}  // namespace
