// The arrangement applied to a style: which of the two packing passes wins,
// the pieces moved (and turned) onto their boxes from the start point, the
// chosen sizes shown, and nothing at all without a shown piece.
#include "app/document/ArrangePieces.h"

#include "model/DesignFileFixtures.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kQuarterTurn = 1.570796326795;

std::vector<CGPattern*> ShownPieces(CGStyle& style) {
    std::vector<CGPattern*> pieces;
    for (POSITION pos = style.GetFirstShownPatternPosition(); pos;) pieces.push_back(style.GetNextShownPattern(pos));
    return pieces;
}

std::vector<int> ShownSizes(const CGStyle& style) {
    std::vector<int> sizes;
    for (int s = 0; s < style.GetSizeCount(); ++s)
        if (style.GetSize(s)->IsShown()) sizes.push_back(s);
    return sizes;
}

CRect Moved(CRect r, CPoint by) {
    r.OffsetRect(by.x, by.y);
    return r;
}

// Squares turn to the same width, so the passes tie and the first (unturned)
// one is used; three boxes 120 x 100 in a band of 300 take two columns
// 120 wide unturned and two 100 wide turned, strictly narrower.
TEST(ArrangePiecesTest, TheTurningPassIsUsedOnlyWhenStrictlyNarrower) {
    const struct {
        const char* name;
        std::vector<CRect> rects;
        int strip;
        bool turning;
        int turned;  // boxes turned in the result
    } cases[] = {
        {"squares tie", {CRect(0, 0, 100, 100), CRect(0, 0, 100, 100), CRect(0, 0, 100, 100)}, 250, true, 0},
        {"narrower turned", {CRect(0, 0, 120, 100), CRect(0, 0, 120, 100), CRect(0, 0, 120, 100)}, 300, true, 3},
        {"turning off", {CRect(0, 0, 120, 100), CRect(0, 0, 120, 100), CRect(0, 0, 120, 100)}, 300, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CArrangeBoxList boxes = ArrangeRects(c.rects, c.strip, 0, c.turning);
        ASSERT_EQ(boxes.size(), c.rects.size());
        int turned = 0;
        for (const CArrangeBox& box : boxes) turned += box.m_bTurned;
        EXPECT_EQ(turned, c.turned);
    }
}

// The rich style with its two pieces in the work area, the first turned a
// little; its sizes 0 and 1 are shown.
std::unique_ptr<CGStyle> TwoPlacedPieces() {
    std::unique_ptr<CGStyle> style = MakeRichStyle();
    style->GetPatternAt(0)->SetPlacement(1, CPoint(-7000, 3000), CPoint(100, 200), 0.3);
    style->GetPatternAt(1)->SetPlacement(1, CPoint(12000, -9000), CPoint(0, 0), 0.0);
    return style;
}

const std::vector<int> kChosen{0, 2};

// Each piece's rectangle over the chosen sizes lands on its box moved by the
// start point; the chosen sizes become exactly the shown ones.
TEST(ArrangePiecesTest, PiecesLandOnTheirBoxesFromTheStartPoint) {
    for (CPoint start : {CPoint(0, 0), CPoint(150000, 42000)}) {
        SCOPED_TRACE(start.x);
        std::unique_ptr<CGStyle> style = TwoPlacedPieces();
        const std::vector<CRect> before = ShownPieceRects(*style, kChosen);
        ASSERT_EQ(before.size(), 2u);
        const CArrangeBoxList boxes = ArrangeRects(before, 100000, 500, false);
        ASSERT_TRUE(ArrangeShownPieces(*style, CArrangeChoice{kChosen, 500, false, 100000, start}));
        const std::vector<CRect> after = ShownPieceRects(*style, kChosen);
        ASSERT_EQ(after.size(), boxes.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], Moved(boxes[i].m_rect, start)) << i;
        EXPECT_EQ(ShownSizes(*style), kChosen);
        EXPECT_NEAR(style->GetPatternAt(0)->GetRotation(), 0.3, 1e-12);
        // The shadow lies where its piece lies.
        EXPECT_EQ(style->GetPatternAt(2)->GetPlacementOffset(), style->GetPatternAt(0)->GetPlacementOffset());
    }
}

// Pieces lying down (wider than tall) in a band a little wider than the
// widest: upright they stack a column each, so the turning pass is narrower.
// A turned piece turns a quarter turn about the middle of its rectangle and
// still lands on its box.
TEST(ArrangePiecesTest, TurnedPiecesTurnAQuarterAboutTheirMiddle) {
    std::unique_ptr<CGStyle> style = TwoPlacedPieces();
    for (CGPattern* piece : ShownPieces(*style)) {
        int shown = 0;
        CPoint offset, centre;
        double angle = 0;
        piece->GetPlacement(&shown, &offset, &centre, &angle);
        piece->SetPlacement(shown, offset, centre, angle + kQuarterTurn);
    }
    const std::vector<CRect> before = ShownPieceRects(*style, kChosen);
    int strip = 0;
    for (const CRect& r : before) {
        ASSERT_GT(r.Width(), r.Height());
        strip = std::max(strip, r.Width() + 4000);
    }
    const CArrangeBoxList boxes = ArrangeRects(before, strip, 0, true);
    for (const CArrangeBox& box : boxes) EXPECT_EQ(box.m_bTurned, 1);
    const std::vector<double> angles = {style->GetPatternAt(0)->GetRotation(), style->GetPatternAt(1)->GetRotation()};
    ASSERT_TRUE(ArrangeShownPieces(*style, CArrangeChoice{kChosen, 0, true, strip, CPoint(0, 0)}));
    const std::vector<CGPattern*> pieces = ShownPieces(*style);
    const std::vector<CRect> after = ShownPieceRects(*style, kChosen);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pieces[i]->GetRotation(), angles[i] + (boxes[i].m_bTurned ? kQuarterTurn : 0.0), 1e-12);
        EXPECT_EQ(after[i].TopLeft(), boxes[i].m_rect.TopLeft());
        if (!boxes[i].m_bTurned) continue;
        int shown = 0;
        CPoint offset, centre;
        double angle = 0;
        pieces[i]->GetPlacement(&shown, &offset, &centre, &angle);
        EXPECT_EQ(centre, before[i].CenterPoint());
        // Width and height swap (within the rounding of the turned outline).
        EXPECT_NEAR(after[i].Width(), before[i].Height(), 2);
        EXPECT_NEAR(after[i].Height(), before[i].Width(), 2);
    }
}

TEST(ArrangePiecesTest, WithoutAShownPieceNothingChanges) {
    std::unique_ptr<CGStyle> style = TwoPlacedPieces();
    for (CGPattern* piece : ShownPieces(*style)) piece->SetShown(0);
    const std::vector<int> sizes = ShownSizes(*style);
    const CPoint offset = style->GetPatternAt(1)->GetPlacementOffset();
    EXPECT_FALSE(ArrangeShownPieces(*style, CArrangeChoice{{2}, 500, true, 100000, CPoint(0, 0)}));
    EXPECT_EQ(ShownSizes(*style), sizes);
    EXPECT_EQ(style->GetPatternAt(1)->GetPlacementOffset(), offset);
}

}  // namespace
