// The arrangement's packer: the box helpers, and PackBoxes on the layouts the
// command meets: pieces kept apart by the gap inside the band, a piece taller
// than the strip alone in its column, equal areas in their order, turning, a
// strip of width 0, and many mixed sets (boxes of exactly a hole's area among
// them) that must all end without overlaps.
#include "app/document/ArrangeBoxes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

bool Overlap(const CRect& a, const CRect& b, int gap) {
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
}

// Every pair at least the gap apart; the boxes keep their sizes (turned or not).
void ExpectSeparated(const CArrangeBoxList& boxes, const std::vector<CRect>& rects, int gap) {
    ASSERT_EQ(boxes.size(), rects.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].m_nIndex, int(i));
        const int w = rects[i].right - rects[i].left, h = rects[i].bottom - rects[i].top;
        const long long size = boxes[i].Width() * 1000000LL + boxes[i].Height();
        EXPECT_EQ(size, boxes[i].m_bTurned ? h * 1000000LL + w : w * 1000000LL + h);
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i].m_rect, boxes[j].m_rect, gap)) << i << " and " << j;
    }
}

TEST(ArrangeBoxesTest, HelpersMakeGrowSortAndTurn) {
    CArrangeBoxList boxes = MakeBoxes({CRect(0, 0, 10, 30), CRect(5, 5, 25, 15), CRect(0, 0, 20, 10)});
    EXPECT_EQ(boxes[0].m_bTall, 1);
    EXPECT_EQ(boxes[1].m_bTall, 0);
    EXPECT_DOUBLE_EQ(boxes[0].m_dArea, 300.0);
    GrowBoxes(boxes, 2);
    EXPECT_EQ(boxes[1].m_rect, CRect(3, 3, 27, 17));
    EXPECT_DOUBLE_EQ(boxes[1].m_dArea, 24.0 * 14.0);
    GrowBoxes(boxes, -2);
    SortBoxesByArea(boxes);  // 300, then the two of 200 in their order
    EXPECT_EQ(boxes[0].m_nIndex, 0);
    EXPECT_EQ(boxes[1].m_nIndex, 1);
    EXPECT_EQ(boxes[2].m_nIndex, 2);
    // About the same centre, the old height as width.
    EXPECT_EQ(TurnBox(CRect(0, 0, 10, 4)), CRect(3, -3, 7, 7));
    EXPECT_EQ(TurnBox(CRect(-11, -5, 0, 0)), CRect(-7, -8, -2, 3));  // halves truncated towards zero
}

TEST(ArrangeBoxesTest, PiecesStayApartInsideTheBandLargestFirst) {
    const std::vector<CRect> rects = {CRect(0, 0, 300, 200), CRect(0, 0, 100, 100), CRect(0, 0, 400, 500),
                                      CRect(0, 0, 100, 100), CRect(0, 0, 50, 300)};
    for (const BOOL turning : {FALSE, TRUE}) {
        SCOPED_TRACE(turning);
        CArrangeBoxList boxes = MakeBoxes(rects);
        PackBoxes(1000, 10, boxes, turning);
        ExpectSeparated(boxes, rects, 10);
        for (const CArrangeBox& box : boxes) {
            EXPECT_LE(box.m_rect.bottom, -5);
            EXPECT_GE(box.m_rect.top, -1005);
            EXPECT_GE(box.m_rect.left, 5);
        }
        // The largest starts the first column at the top.
        EXPECT_EQ(boxes[2].m_rect.bottom, -5);
        EXPECT_EQ(boxes[2].m_rect.left, 5);
        // Equal areas keep their order: the first of the two lies higher.
        if (!turning) {
            EXPECT_GT(boxes[1].m_rect.bottom, boxes[3].m_rect.bottom);
        }
    }
}

TEST(ArrangeBoxesTest, APieceTallerThanTheStripIsAloneAndTheNextColumnFollows) {
    const std::vector<CRect> rects = {CRect(0, 0, 100, 50), CRect(0, 0, 120, 2000)};
    CArrangeBoxList boxes = MakeBoxes(rects);
    PackBoxes(1000, 0, boxes, FALSE);
    ExpectSeparated(boxes, rects, 0);
    EXPECT_EQ(boxes[1].m_rect, CRect(0, -2000, 120, 0));
    EXPECT_EQ(boxes[0].m_rect.left, 120);
    EXPECT_EQ(boxes[0].m_rect.bottom, 0);
}

TEST(ArrangeBoxesTest, AStripOfWidthZeroPutsEveryBoxInAColumnOfItsOwn) {
    const std::vector<CRect> rects = {CRect(0, 0, 10, 10), CRect(0, 0, 20, 30), CRect(0, 0, 5, 5)};
    for (const BOOL turning : {FALSE, TRUE}) {
        CArrangeBoxList boxes = MakeBoxes(rects);
        PackBoxes(0, 0, boxes, turning);
        ExpectSeparated(boxes, rects, 0);
        for (const CArrangeBox& box : boxes) EXPECT_EQ(box.m_rect.bottom, 0);
    }
}

// Sizes in steps of 100 make boxes of exactly a hole's area common; every set
// ends (the test's timeout would catch a phase that does not) without overlaps.
TEST(ArrangeBoxesTest, MixedSetsEndWithoutOverlaps) {
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<CRect> rects;
        const int count = 1 + next(12);
        for (int i = 0; i < count; ++i) rects.emplace_back(0, 0, 100 * (1 + next(6)), 100 * (1 + next(6)));
        const int strip = 100 * next(12);
        const int gap = next(3) * 10;
        const BOOL turning = next(2);
        SCOPED_TRACE(testing::Message() << "round " << round << " strip " << strip << " gap " << gap);
        CArrangeBoxList boxes = MakeBoxes(rects);
        PackBoxes(strip, gap, boxes, turning);
        ExpectSeparated(boxes, rects, gap);
        if (HasFailure()) return;
    }
}

// A band of 100: the 100 x 60 box, then the 50 x 30 one below it leave a
// hole of 50 x 40 at the right of the second, and the 50 x 40 box left over
// has exactly its area: it is never tried there (only smaller boxes are), the
// hole phase must still end, and the box goes on in the next column.
TEST(ArrangeBoxesTest, ABoxOfAHolesExactAreaEndsTheHolePhase) {
    const std::vector<CRect> rects = {CRect(0, 0, 100, 60), CRect(0, 0, 50, 40), CRect(0, 0, 50, 30)};
    CArrangeBoxList boxes = MakeBoxes(rects);
    PackBoxes(100, 0, boxes, FALSE);
    ExpectSeparated(boxes, rects, 0);
    EXPECT_EQ(boxes[0].m_rect, CRect(0, -60, 100, 0));
    EXPECT_EQ(boxes[2].m_rect, CRect(0, -90, 50, -60));
    EXPECT_EQ(boxes[1].m_rect.left, 100);
}

TEST(ArrangeBoxesTest, MergeHolesWithoutBoxesKeepsTheEnds) {
    CCornerList corners = {CPoint(100, 0), CPoint(100, -50), CPoint(60, -50), CPoint(60, -1000)};
    EXPECT_TRUE(MergeHoles(corners, {}, 300));
    EXPECT_EQ(corners, CCornerList({CPoint(100, 0), CPoint(60, -1000)}));
    EXPECT_FALSE(MergeHoles(corners, {}, 300));
}

// The hole phase worked by hand on a band of 100 with no gap: A (100 x 50)
// opens the column, B (40 x 40) goes below it, D (50 x 30) no longer fits
// the 10 left, so the column closes with the hole right of B, 60 wide and
// 50 high (area 3000). D (1500) is smaller and fits: it lands at the hole's
// top-left corner, its top on B's top. With turning, a box that fits only
// turned (25 x 55 in the 60 x 50 hole) lands there turned.
TEST(ArrangeBoxesTest, TheHolePhasePutsASmallerBoxRightOfAShortOne) {
    {
        const std::vector<CRect> rects = {CRect(0, 0, 100, 50), CRect(0, 0, 40, 40), CRect(0, 0, 50, 30)};
        CArrangeBoxList boxes = MakeBoxes(rects);
        PackBoxes(100, 0, boxes, FALSE);
        ExpectSeparated(boxes, rects, 0);
        EXPECT_EQ(boxes[0].m_rect, CRect(0, -50, 100, 0));
        EXPECT_EQ(boxes[1].m_rect, CRect(0, -90, 40, -50));
        EXPECT_EQ(boxes[2].m_rect, CRect(40, -80, 90, -50));
    }
    {
        const std::vector<CRect> rects = {CRect(0, 0, 100, 50), CRect(0, 0, 40, 40), CRect(0, 0, 25, 55)};
        CArrangeBoxList boxes = MakeBoxes(rects);
        PackBoxes(100, 0, boxes, TRUE);
        ExpectSeparated(boxes, rects, 0);
        EXPECT_EQ(boxes[0].m_rect, CRect(0, -50, 100, 0));
        EXPECT_EQ(boxes[1].m_rect, CRect(0, -90, 40, -50));
        EXPECT_EQ(boxes[2].m_bTurned, 1);
        EXPECT_EQ(boxes[2].m_rect, CRect(40, -75, 95, -50));
    }
}

// The hole merge worked by hand, C = 300: each row a corner list, the boxes
// left (their first smaller one is the reference), and the list afterwards.
TEST(ArrangeBoxesTest, MergeHolesFollowsItsRules) {
    const auto box = [](int w, int h) {
        return MakeBoxes({CRect(0, 0, w, h)}).front();
    };
    const struct {
        const char* rule;
        CCornerList corners;
        CArrangeBoxList remaining;
        CCornerList expected;
    } cases[] = {
        {"a hole smaller than the reference box takes the next one's x into f",
         {CPoint(100, 0), CPoint(100, -50), CPoint(60, -50), CPoint(60, -1000)},
         {box(150, 100)},
         {CPoint(100, 0), CPoint(100, -1000)}},
        {"... or a takes e's x when e lies further right",
         {CPoint(100, 0), CPoint(100, -50), CPoint(200, -50), CPoint(200, -1000)},
         {box(150, 100)},
         {CPoint(200, 0), CPoint(200, -1000)}},
        {"a large hole whose b lies above the next e drops both",
         {CPoint(100, 0), CPoint(100, -500), CPoint(100, -500), CPoint(100, -1000)},
         {box(10, 10)},
         {CPoint(100, 0), CPoint(100, -1000)}},
        {"a reference box taller than the hole is wide merges it",
         {CPoint(100, 0), CPoint(100, -50), CPoint(60, -50), CPoint(60, -1000)},
         {box(40, 240)},
         {CPoint(100, 0), CPoint(100, -1000)}},
        {"holes the reference box could use stay",
         {CPoint(100, 0), CPoint(100, -50), CPoint(60, -50), CPoint(60, -1000)},
         {box(40, 40)},
         {CPoint(100, 0), CPoint(100, -50), CPoint(60, -50), CPoint(60, -1000)}},
        {"the last hole merged up: c takes a's x when b lies right of d",
         {CPoint(100, 0), CPoint(100, -900), CPoint(250, -900), CPoint(250, -1000)},
         {box(60, 60)},
         {CPoint(250, 0), CPoint(250, -1000)}},
        {"the last hole merged up: d takes b's y otherwise",
         {CPoint(150, 0), CPoint(150, -900), CPoint(100, -900), CPoint(100, -1000)},
         {box(120, 120)},
         {CPoint(150, 0), CPoint(150, -1000)}},
        {"the first box left wider than the first hole merges it",
         {CPoint(150, 0), CPoint(150, -900), CPoint(100, -900), CPoint(100, -1000)},
         {box(200, 200)},
         {CPoint(150, 0), CPoint(150, -1000)}},
        {"... unless a later, smaller box is the reference, which both holes can take",
         {CPoint(150, 0), CPoint(150, -900), CPoint(100, -900), CPoint(100, -1000)},
         {box(200, 200), box(40, 40)},
         {CPoint(150, 0), CPoint(150, -900), CPoint(100, -900), CPoint(100, -1000)}},
        {"a pair at the column's right edge is left",
         {CPoint(300, 0), CPoint(300, -50), CPoint(60, -50), CPoint(60, -1000)},
         {box(40, 40)},
         {CPoint(300, 0), CPoint(300, -50), CPoint(60, -50), CPoint(60, -1000)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CCornerList corners = c.corners;
        EXPECT_EQ(MergeHoles(corners, c.remaining, 300), c.expected != c.corners);
        EXPECT_EQ(corners, c.expected);
    }
}

}  // namespace
