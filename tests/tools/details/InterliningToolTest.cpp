// The interlining tool on the graded piece turned 30 degrees (its bottom a
// curve through a grading point that moves 2 mm a size): a whole-piece pick
// gives an offset piece in every size, a picked open run a strip, with the
// seam choices, names, grain direction, fold line, label and hatching on the
// source, each pick and confirmation under one undo entry.
#include "DetailFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PointInPolygon.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GGrainLine.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/details/Interlining.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class InterliningTest : public DetailToolTest<CTInterlining> {
protected:
    void SetUp() override {
        DetailToolTest<CTInterlining>::SetUp();
        m_pPiece->m_strName = "Front";
        m_hatch = g_InterliningOption;
        g_InterliningOption = 0;
    }
    void TearDown() override {
        g_InterliningOption = m_hatch;
        DetailToolTest<CTInterlining>::TearDown();
    }
    // The next dialog answered with these values (Cancel when ok is false).
    void Answer(int fold, int keep = 1, int reduction = 0, const std::string& name = "", int grain = 0,
                bool ok = true) {
        m_runner.ExpectDialog<CInterliningDlg>(IDD_INTERLINING, [=](CInterliningDlg& d) {
            d.m_strFoldDistance = DialogLengthTextOf(fold);
            d.m_strSeamReduction = DialogLengthTextOf(reduction);
            d.m_bKeepSeam = keep;
            d.m_strName = name;
            d.m_nGrainDirection = grain;
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }
    static std::string DialogLengthTextOf(int units) { return std::to_string(units / 100.0); }
    std::vector<CGPattern*> Pieces() {
        std::vector<CGPattern*> out;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) out.push_back(m_style->GetNextPattern(pos));
        return out;
    }
    static CGPCurve* BorderOf(CGPattern* piece) {
        CGPPrimitive* found = nullptr;
        piece->FindInSize(1, PK_BORDER, &found);
        return dynamic_cast<CGPCurve*>(found);
    }
    static std::vector<CGPCtrlPoint*> Points(CGPCurve* border) {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }
    static CPointList Outline(CGPCurve* border, int size) {
        CPointList poly;
        border->GetPolyline(size, &poly);
        if (poly.GetCount() && poly.GetHead() != poly.GetTail()) poly.AddTail(poly.GetHead());
        return poly;
    }
    // A click inside the piece, away from its border.
    void ClickInside() { Click(m_tool, At({15000, 10000})); }
    // The right edge, from (30000, 0) to (30000, 20000).
    void ClickRightEdge() { Click(m_tool, At({30000, 10000})); }
    static void SeamAll(CGPCurve* border, int width) {
        border->SetSeamAllowanceWhole(new CGSeamAllowance(border->GetCtrlPointByIndex(0), width, width, 1, 0, nullptr));
        border->SetModified(-1);
    }
    // The strip along the left or right edge, or null when none was made.
    CGPCurve* StripAlong(bool right, int fold) {
        Answer(fold);
        if (right) ClickRightEdge();
        else Click(m_tool, At({0, 10000}));
        std::vector<CGPattern*> pieces = Pieces();
        return pieces.size() == 2 ? BorderOf(pieces.back()) : nullptr;
    }
    // The farthest the strip's outline along the source's bottom, from the
    // edge to the strip's corner there, lies off the source's outline in a size.
    double WorstOffBottom(CGPCurve* strip, const CGPCtrlPoint* corner, bool right, int size) {
        const CPointList source = Outline(BorderOf(m_pPiece), size);
        const int end = corner->m_pPoint->GetPos(size).x;
        double worst = 0.0;
        for (const CPoint& p : Outline(strip, size))
            if (p.y < 5000 && (right ? p.x >= end : p.x <= end))
                worst = std::max(worst, DistanceToPolyline(p.x, p.y, source));
        return worst;
    }
    // The source border's points in reverse order: a clockwise border.
    void ReverseBorder() {
        CGPCurve* source = BorderNow();
        CCtrlPointList back;
        for (POSITION pos = source->GetFirstCtrlPointPosition(); pos;) back.AddHead(source->GetNextCtrlPoint(pos));
        source->SetCtrlPoints(back, 0);
        source->SetModified(-1);
    }
    int m_hatch = 0;
};

// The hover: the border segment under the cursor, or, with nothing under
// it, an X at the cursor (where a click takes the whole piece or starts a
// band).
TEST_F(InterliningTest, TheHoverShowsTheSegmentOrAnXAtTheCursor) {
    CMarkProbe<CTInterlining> probe;
    const auto hoverDrawing = [&](CPoint model) {
        Rest(m_tool, model);
        auto dc = std::make_unique<CRecordingDC>();
        m_tool.Draw(dc.get());
        return dc;
    };
    const auto xAt = [&](CPoint model) {
        const CPoint at = m_style->ScreenToModel(Px(model));
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawXMark(nullptr, dc.get(), at.x, at.y, g_MarkColor1, g_PointMarkSize2);
        return dc;
    };
    const CPoint inside = At({15000, 5000});
    EXPECT_TRUE(DrawsWithin(*hoverDrawing(inside), *xAt(inside)));
    const CPoint edge = At({30000, 10000});
    const auto onEdge = hoverDrawing(edge);
    EXPECT_FALSE(DrawsWithin(*onEdge, *xAt(edge)));
    const CPickInfo& pick = m_tool.m_PickState.m_Pick;
    ASSERT_EQ(pick.m_Line1.m_pCurve, m_edge.m_pBorder);
    auto segment = std::make_unique<CRecordingDC>();
    probe.DrawPointList(PieceNow(), segment.get(), pick.m_Line1.m_Polyline, 0,
                        1.0f + static_cast<float>(g_LineThickness), g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(*onEdge, *segment));
}

// Fold distance 0 copies the border point for point in every size, without
// a fold line; the seam records follow the choice.
TEST_F(InterliningTest, AWholePieceWithoutAFoldIsACopyWithItsSeamsKeptReducedOrDropped) {
    SeamAll(m_edge.m_pBorder, 1000);
    const struct {
        int keep, reduction, width;  // a reduction beyond the width is stored as computed
    } cases[] = {{1, 0, 1000}, {1, 300, 700}, {1, 1500, -500}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduction);
        Answer(0, c.keep, c.reduction);
        ClickInside();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        CGPattern* made = pieces.back();
        EXPECT_EQ(made->m_strName, "Front");
        const std::vector<CGPCtrlPoint*> from = Points(BorderOf(m_pPiece)), to = Points(BorderOf(made));
        ASSERT_EQ(to.size(), from.size());
        // The copy starts at the border's first corner, the same outline all round.
        std::size_t shift = 0;
        while (shift < from.size() && from[shift]->m_pPoint->GetPos(1) != to[0]->m_pPoint->GetPos(1)) ++shift;
        ASSERT_LT(shift, from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            const CGPCtrlPoint* f = from[(i + shift) % from.size()];
            EXPECT_EQ(to[i]->m_nType, f->m_nType);
            for (int s = 0; s < 3; ++s) EXPECT_EQ(to[i]->m_pPoint->GetPos(s), f->m_pPoint->GetPos(s));
        }
        if (!c.keep) {
            for (CGPCtrlPoint* cp : to) EXPECT_EQ(cp->m_pSeam, nullptr);
        } else {
            const CGPCtrlPoint* first = to[(from.size() - shift) % from.size()];
            ASSERT_NE(first->m_pSeam, nullptr);
            EXPECT_EQ(first->m_pSeam->m_nWidthBefore, c.width);
            EXPECT_EQ(first->m_pSeam->m_nWidthAfter, c.width);
        }
        EXPECT_TRUE(Items<CGAssistantCurve>().size() == 1u);  // only the fixture's
        EXPECT_TRUE(Items<CGPatternText>().empty());
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// Both signs of the same fold give outlines on opposite sides of the source
// in every size; the fold line and its label go on the source in the
// working size; the name and grain follow the dialog.
TEST_F(InterliningTest, AFoldMovesTheOutlineInOrOutAndMarksTheSource) {
    const std::string label = LoadResString(22006);
    const struct {
        int fold;
        const char* suffix;
        int grain;
        bool inside;
    } cases[] = {{1000, "-F", 1, true}, {-1000, "", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fold);
        Answer(c.fold, 1, 0, c.suffix, c.grain);
        ClickInside();
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        CGPattern* made = pieces.back();
        EXPECT_EQ(made->m_strName, std::string("Front") + c.suffix);
        CGPCurve* border = BorderOf(made);
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->GetCtrlPointCount(), 7);
        for (int s = 0; s < 3; ++s) {
            const CPointList source = Outline(BorderOf(m_pPiece), s);
            for (CGPCtrlPoint* cp : Points(border)) {
                const CPoint p = cp->m_pPoint->GetPos(s);
                EXPECT_EQ(PointInPolygon(p, source) == 1, c.inside) << s;
                // Inside the fold's distance from the nearest edge; outside, corners reach further.
                const double d = DistanceToPolyline(p.x, p.y, source);
                EXPECT_GE(d, 970.0) << s;
                EXPECT_LE(d, c.inside ? 1030.0 : 1700.0) << s;
            }
        }
        // The fold line: the new outline's place on the source, closed, in the working size only.
        std::vector<CGAssistantCurve*> lines = Items<CGAssistantCurve>();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(m_pPiece->IsInSize(1, lines.back()));
        EXPECT_FALSE(m_pPiece->IsInSize(0, lines.back()));
        std::vector<CGPatternText*> texts = Items<CGPatternText>();
        ASSERT_EQ(texts.size(), 1u);
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> shown;
        LOGFONT font{};
        texts[0]->GetTextAttributes(&anchor, &shown, &font);
        EXPECT_EQ(shown.at(1), *c.suffix ? std::string(c.suffix) : label);
        EXPECT_EQ(font.lfHeight, 1000);
        // The grain line: the same in every size, at right angles to the source's when turned.
        std::vector<CGGrainLine*> grains = Primitives<CGGrainLine>(made);
        ASSERT_EQ(grains.size(), 1u);
        CGDPPoint *a = nullptr, *b = nullptr;
        grains[0]->GetEnds(&a, &b);
        ASSERT_TRUE(a && b);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(a->GetPos(s), a->GetPos(1));
            EXPECT_EQ(b->GetPos(s), b->GetPos(1));
        }
        const CPoint d(b->GetPos(1).x - a->GetPos(1).x, b->GetPos(1).y - a->GetPos(1).y);
        if (c.grain == 1) EXPECT_LE(std::abs(d.x), 2);  // a source without a grain line: along x
        else EXPECT_LE(std::abs(d.y), 2);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// One straight edge between straight neighbours: the four-cornered strip of
// the edge's ends and the points where the extended offset meets the
// neighbours; the seam along the edge is the source's less the reduction
// (never below 0), none on the offset side; an empty suffix empties the name.
TEST_F(InterliningTest, AStraightEdgeGivesAFourCorneredStrip) {
    SeamAll(m_edge.m_pBorder, 1000);
    const struct { int reduction, width; } cases[] = {{300, 700}, {1500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduction);
        Answer(2000, 1, c.reduction);
        ClickRightEdge();
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        CGPattern* strip = pieces.back();
        EXPECT_EQ(strip->m_strName, "");
        const std::vector<CGPCtrlPoint*> points = Points(BorderOf(strip));
        ASSERT_EQ(points.size(), 4u);
        for (int s = 0; s < 3; ++s) {
            std::vector<CPoint> at;
            for (CGPCtrlPoint* cp : points) at.push_back(cp->m_pPoint->GetPos(s));
            // From the corner on the bottom curve, up the edge, back along the offset.
            EXPECT_EQ(at[1], CPoint(30000, 0)) << s;
            EXPECT_EQ(at[2], CPoint(30000, 20000)) << s;
            EXPECT_EQ(at[3], CPoint(28000, 20000)) << s;
            // On the bottom curve of that size, 20 mm in from the edge.
            EXPECT_NEAR(at[0].x, 28000, 2) << s;
            EXPECT_LT(DistanceToPolyline(at[0].x, at[0].y, Outline(BorderOf(m_pPiece), s)), 3.0) << s;
        }
        ASSERT_NE(points[0]->m_pSeam, nullptr);
        EXPECT_EQ(points[0]->m_pSeam->m_nWidthBefore, 0);
        EXPECT_EQ(points[0]->m_pSeam->m_nWidthAfter, c.width);
        ASSERT_NE(points[3]->m_pSeam, nullptr);
        EXPECT_EQ(points[3]->m_pSeam->m_nWidthAfter, 0);
        // The fold line and label on the source, in every size.
        std::vector<CGAssistantCurve*> lines = Items<CGAssistantCurve>();
        ASSERT_EQ(lines.size(), 2u);
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(m_pPiece->IsInSize(s, lines.back()));
        ASSERT_EQ(Items<CGPatternText>().size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// The strip's grain line is the source's, graded as the source's: in the base
// size its midpoint on the centre of the strip's corners and 0.618 of the
// chord across the strip long; every other size keeps its ends' offsets from
// the base size. Turned (grain direction 1), each size turns about its own
// midpoint and the base size is fitted across the strip again.
TEST_F(InterliningTest, TheStripsGrainLineIsTheSourcesFittedIntoTheStrip) {
    const struct {
        int grain;
        std::vector<CSize> byA, byB;  // per size, from the base size's ends
    } cases[] = {{0, {{-300, 0}, {0, 0}, {300, 0}}, {{-300, 0}, {0, 0}, {500, 0}}},
                 {1, {{-300, 0}, {0, 0}, {400, -100}}, {{-300, 0}, {0, 0}, {400, 100}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grain);
        PieceNow()->CreateGrainline(0.0, 0.5);
        std::vector<CGGrainLine*> own = Primitives<CGGrainLine>(m_pPiece);
        ASSERT_EQ(own.size(), 1u);
        CGDPPoint *sa = nullptr, *sb = nullptr;
        own[0]->GetEnds(&sa, &sb);
        ASSERT_TRUE(sa && sb);
        const CSize gradeA[] = {{-300, 0}, {0, 0}, {300, 0}}, gradeB[] = {{-300, 0}, {0, 0}, {500, 0}};
        for (int s = 0; s < 3; ++s) {
            sa->SetPos(s, 10000 + gradeA[s].cx, 10000 + gradeA[s].cy);
            sb->SetPos(s, 20000 + gradeB[s].cx, 10000 + gradeB[s].cy);
        }
        m_pPiece->MarkChanged(-1);
        Answer(2000, 1, 0, "", c.grain);
        ClickRightEdge();
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        std::vector<CGGrainLine*> grains = Primitives<CGGrainLine>(pieces.back());
        ASSERT_EQ(grains.size(), 1u);
        CGDPPoint *a = nullptr, *b = nullptr;
        grains[0]->GetEnds(&a, &b);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, sa);
        const CPoint baseA = a->GetPos(1), baseB = b->GetPos(1);
        CPointList corners;
        for (CGPCtrlPoint* cp : Points(BorderOf(pieces.back()))) corners.AddTail(cp->m_pPoint->GetPos(1));
        const CRect box = PointListExtent(corners);
        const CPoint centre((box.left + box.right + 1) / 2, (box.top + box.bottom + 1) / 2);
        ASSERT_NEAR(centre.x, 29000, 2);
        ASSERT_NEAR(centre.y, 10000, 2);
        if (c.grain == 0) {
            // Across the strip from x 28000 to 30000 at the corners' middle height.
            EXPECT_NEAR(baseA.x, 28382, 2);
            EXPECT_NEAR(baseB.x, 29618, 2);
            EXPECT_EQ(baseA.y, centre.y);
            EXPECT_EQ(baseB.y, centre.y);
        } else {
            // Up the middle of the strip, from its bottom curve to its top.
            EXPECT_EQ(baseA.x, centre.x);
            EXPECT_EQ(baseB.x, centre.x);
            CPointList hits;
            IntersectLine2PPolyline(centre.x, 0, centre.x, 20000, Outline(BorderOf(pieces.back()), 1), hits);
            ASSERT_EQ(hits.GetCount(), 2);
            const int low = std::min(hits.GetHead().y, hits.GetTail().y),
                      high = std::max(hits.GetHead().y, hits.GetTail().y);
            EXPECT_EQ(high, 20000);
            EXPECT_NEAR(baseA.y, (low + high) / 2.0 - 0.618 * (high - low) / 2.0, 1.0);
            EXPECT_NEAR(baseB.y, (low + high) / 2.0 + 0.618 * (high - low) / 2.0, 1.0);
        }
        for (int s = 0; s < 3; ++s) {
            const auto k = static_cast<std::size_t>(s);
            const CPoint wantA = baseA + c.byA[k], wantB = baseB + c.byB[k];
            EXPECT_NEAR(a->GetPos(s).x, wantA.x, 1) << s;
            EXPECT_NEAR(a->GetPos(s).y, wantA.y, 1) << s;
            EXPECT_NEAR(b->GetPos(s).x, wantB.x, 1) << s;
            EXPECT_NEAR(b->GetPos(s).y, wantB.y, 1) << s;
        }
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// The new piece's grain line writes its text across the line when the
// source's does: for a strip along an edge and for an offset whole piece.
TEST_F(InterliningTest, TheNewGrainLineKeepsTheSourcesTextAcross) {
    for (int across : {1, 0}) {
        for (bool strip : {true, false}) {
            SCOPED_TRACE(std::to_string(across) + (strip ? " strip" : " whole piece"));
            PieceNow()->CreateGrainline(0.0, 0.5);
            CGPPrimitive* found = nullptr;
            ASSERT_TRUE(PieceNow()->FindInSize(1, PK_GRAIN_LINE, &found));
            auto* grain = dynamic_cast<CGGrainLine*>(found);
            ASSERT_NE(grain, nullptr);
            grain->SetTextAcross(across);
            Answer(2000);
            if (strip) ClickRightEdge();
            else ClickInside();
            EXPECT_EQ(m_runner.PendingScripts(), 0u);
            std::vector<CGPattern*> pieces = Pieces();
            ASSERT_EQ(pieces.size(), 2u);
            for (int s = 0; s < 3; ++s) {
                found = nullptr;
                ASSERT_TRUE(pieces.back()->FindInSize(s, PK_GRAIN_LINE, &found)) << s;
                auto* made = dynamic_cast<CGGrainLine*>(found);
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(made->GetTextAcross(), across) << s;
            }
            ASSERT_TRUE(m_tool.RollBack());
            PieceNow();
        }
    }
}

// The new piece's own data: an offset piece keeps all of the source's, a
// strip starts without shrinkage and spare number but keeps the rest.
TEST_F(InterliningTest, AStripStartsWithoutTheSourcesShrinkageAndSpareNumber) {
    const struct {
        bool strip;
        double shrinkX, shrinkY;
        int spare;
    } cases[] = {{false, 0.02, 0.03, 7}, {true, 0.0, 0.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip);
        m_pPiece->m_dShrinkageX = 0.02;
        m_pPiece->m_dShrinkageY = 0.03;
        m_pPiece->m_nSpareNumber = 7;
        m_pPiece->m_nCutLoss = 40;
        m_pPiece->m_bAllowFlip = 1;
        Answer(1000);
        if (c.strip) ClickRightEdge();
        else ClickInside();
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        const CGPattern* made = pieces.back();
        EXPECT_EQ(made->m_dShrinkageX, c.shrinkX);
        EXPECT_EQ(made->m_dShrinkageY, c.shrinkY);
        EXPECT_EQ(made->m_nSpareNumber, c.spare);
        EXPECT_EQ(made->m_nCutLoss, 40);
        EXPECT_EQ(made->m_bAllowFlip, 1);
        EXPECT_EQ(made->GetFabrics().GetCount(), m_pPiece->GetFabrics().GetCount());
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// A strip along the left edge reaches the curved bottom: the source's curve
// points between the edge's lower corner and the strip's corner there are
// carried with their seams, in every size, so that stretch follows the curve
// instead of cutting across it.
TEST_F(InterliningTest, TheStripCarriesTheSourcePointsBetweenItsCornerAndTheRun) {
    m_edge.m_CtrlPoints[1]->m_pSeam = new CGSeamAllowance(m_edge.m_CtrlPoints[1], 600, 700, 1, 0, nullptr);
    m_edge.m_pBorder->SetModified(-1);
    const struct {
        int fold;
        bool clockwise;               // the source border's points in reverse order
        std::vector<CPoint> carried;  // in size 1; the middle curve point moves 2 mm a size
    } cases[] = {
        {10000, false, {{8000, 1500}}},
        {16000, false, {{8000, 1500}, {15000, 2000}}},
        {16000, true, {{8000, 1500}, {15000, 2000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fold) + (c.clockwise ? " clockwise" : ""));
        if (c.clockwise) ReverseBorder();
        Answer(c.fold);
        Click(m_tool, At({0, 10000}));
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        CGPCurve* strip = BorderOf(pieces.back());
        const std::vector<CGPCtrlPoint*> points = Points(strip);
        // P on the top edge, the edge's two corners, the stretch along the
        // bottom holding the carried points in order, Q.
        std::vector<CGPCtrlPoint*> carried;
        for (std::size_t k = 3; k + 1 < points.size(); ++k)
            if (carried.size() < c.carried.size() && points[k]->m_pPoint->GetPos(1) == c.carried[carried.size()])
                carried.push_back(points[k]);
        ASSERT_EQ(carried.size(), c.carried.size());
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(points[0]->m_pPoint->GetPos(s), CPoint(c.fold, 20000)) << s;
            EXPECT_EQ(points[1]->m_pPoint->GetPos(s), CPoint(0, 20000)) << s;
            EXPECT_EQ(points[2]->m_pPoint->GetPos(s), CPoint(0, 0)) << s;
            for (std::size_t k = 0; k < c.carried.size(); ++k) {
                const CPoint expected = c.carried[k] + CPoint(0, c.carried[k].x == 15000 ? 200 * (s - 1) : 0);
                EXPECT_EQ(carried[k]->m_pPoint->GetPos(s), expected) << s << " " << k;
            }
            const CPoint q = points.back()->m_pPoint->GetPos(s);
            EXPECT_NEAR(q.x, c.fold, 2) << s;
            const CPointList source = Outline(BorderOf(m_pPiece), s);
            EXPECT_LT(DistanceToPolyline(q.x, q.y, source), 3.0) << s;
            // The strip's bottom follows the source's curve.
            CPointList outline = Outline(strip, s);
            for (const CPoint& p : outline) {
                if (p.y >= 5000) continue;
                EXPECT_LT(DistanceToPolyline(p.x, p.y, source), 50.0) << s << " " << p.x;
            }
        }
        for (const CGPCtrlPoint* cp : carried) EXPECT_EQ(cp->m_nType, CPT_CURVE);
        // The seam's sides follow the strip's counter-clockwise run.
        ASSERT_NE(carried[0]->m_pSeam, nullptr);
        EXPECT_EQ(carried[0]->m_pSeam->m_nWidthBefore, c.clockwise ? 700 : 600);
        EXPECT_EQ(carried[0]->m_pSeam->m_nWidthAfter, c.clockwise ? 600 : 700);
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// Where the strip's corner falls inside the curved bottom, the bottom is split
// there: the strip's stretch from the edge's corner to its own corner lies on
// the source's curve in every size, with the source's points inside it kept
// and new curve points between them where those alone would bend away (by
// 0.15 mm in the graded size). A strip along the left edge ends on the
// bottom, one along the right edge starts there.
TEST_F(InterliningTest, TheStripsStretchOnASplitCurveLiesOnTheSourceInEverySize) {
    const struct {
        bool right;
        int fold;
        bool clockwise;
        std::size_t sourcePoints;  // of the bottom curve, inside the stretch
        bool added;                // new curve points beside them
    } cases[] = {
        {false, 10000, false, 1, true},  {false, 19000, false, 2, true}, {false, 19000, true, 2, true},
        {false, 26000, false, 3, false}, {true, 11000, false, 1, true},  {true, 11000, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fold) + (c.right ? " right" : " left") + (c.clockwise ? " clockwise" : ""));
        if (c.clockwise) ReverseBorder();
        CGPCurve* strip = StripAlong(c.right, c.fold);
        ASSERT_NE(strip, nullptr);
        const std::vector<CGPCtrlPoint*> points = Points(strip);
        // The stretch: the strip's points on the bottom between the edge's
        // corner and the strip's own corner there (the first point or Q).
        const CPoint edgeCorner(c.right ? 30000 : 0, 0);
        CGPCtrlPoint* corner = c.right ? points.front() : points.back();
        std::size_t kept = 0, stretch = 0;
        for (CGPCtrlPoint* cp : points) {
            const CPoint at = cp->m_pPoint->GetPos(1);
            if (cp == points.front() || cp == points.back() || at.y >= 5000 || at == edgeCorner) continue;
            ++stretch;
            EXPECT_EQ(cp->m_nType, CPT_CURVE) << at.x;
            kept += (at == CPoint(8000, 1500) || at == CPoint(15000, 2000) || at == CPoint(22000, 1500)) ? 1 : 0;
        }
        EXPECT_EQ(kept, c.sourcePoints);
        EXPECT_EQ(stretch > kept, c.added);
        // Both outlines are drawn within 0.05 mm of their curves, so 0.1 mm
        // is on the curve; the unsplit form was 0.15 mm off.
        for (int s = 0; s < 3; ++s) EXPECT_LE(WorstOffBottom(strip, corner, c.right, s), 10.0) << s;
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// With the bottom an arc through its graded middle point, a strip corner
// short of that middle gets a new arc point at its part's half, so the
// stretch is the same circle in every size; past the middle the arc's own
// point comes along.
TEST_F(InterliningTest, ASplitArcKeepsItsCircleInEverySize) {
    const struct {
        bool right;
        int fold;
        bool added;  // a new arc point instead of the arc's own
    } cases[] = {{false, 10000, true}, {false, 19000, false}, {true, 10000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fold) + (c.right ? " right" : " left"));
        // The bottom (0, 0) - (15000, 2000 +- 200 a size) - (30000, 0) as one arc.
        CGPCurve* source = BorderNow();
        CCtrlPointList kept;
        for (POSITION pos = source->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = source->GetNextCtrlPoint(pos);
            if (cp->m_nType == CPT_CURVE && cp->m_pPoint->GetPos(1).x != 15000) continue;
            if (cp->m_nType == CPT_CURVE) cp->m_nType = CPT_ARC;
            kept.AddTail(cp);
        }
        ASSERT_EQ(kept.GetCount(), 5);
        source->SetCtrlPoints(kept, 0);
        source->SetModified(-1);
        CGPCurve* strip = StripAlong(c.right, c.fold);
        ASSERT_NE(strip, nullptr);
        const std::vector<CGPCtrlPoint*> points = Points(strip);
        std::vector<CGPCtrlPoint*> arcs;
        for (CGPCtrlPoint* cp : points)
            if (cp->m_nType == CPT_ARC) arcs.push_back(cp);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0]->m_pPoint->GetPos(1) != CPoint(15000, 2000), c.added);
        CGPCtrlPoint* corner = c.right ? points.front() : points.back();
        // Within the two outlines' drawing of the arc (0.12 mm); a straight
        // stretch from the bottom corner to the strip's corner is 2 mm off.
        for (int s = 0; s < 3; ++s) EXPECT_LE(WorstOffBottom(strip, corner, c.right, s), 20.0) << s;
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// Hatching: count 3 at 20 mm gives three lines 20 mm apart across the strip,
// the middle one through the offset line's midpoint; an offset that runs
// outside the piece makes no strip and no hatching.
TEST_F(InterliningTest, HatchLinesCrossTheStripAndAnOffsetOutsideMakesNothing) {
    g_InterliningOption = 1;
    const int count = g_HatchOption, spacing = g_HatchSpacing;
    const double angle = g_HatchAngle;
    g_HatchOption = 3;
    g_HatchSpacing = UnitsToSetting(2000);
    g_HatchAngle = 90.0;
    Answer(5000);
    ClickRightEdge();
    std::vector<CGAssistantCurve*> lines = Items<CGAssistantCurve>();
    // The fixture's line, the fold line and three hatch lines.
    ASSERT_EQ(lines.size(), 5u);
    std::vector<int> heights;
    for (std::size_t k = 2; k < lines.size(); ++k) {
        const std::vector<CPoint> ends = Positions(lines[k]->GetLine(), 1);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_NEAR(ends[0].x, 25000, 2);
        EXPECT_EQ(ends[1].x, 30000);
        EXPECT_NEAR(ends[0].y, ends[1].y, 2);
        heights.push_back(ends[0].y);
    }
    std::sort(heights.begin(), heights.end());
    // The middle one crosses the middle of the offset of the edge as it
    // stands, not of the offset cut back where it meets the slanting bottom.
    EXPECT_NEAR(heights[1], 10000, 2);
    EXPECT_NEAR(heights[1] - heights[0], 2000, 3);
    EXPECT_NEAR(heights[2] - heights[1], 2000, 3);
    ASSERT_TRUE(m_tool.RollBack());
    PieceNow();
    // The top edge offset by 250 mm lies beyond the bottom: nothing at all.
    const std::vector<BYTE> before = Bytes();
    Answer(25000);
    Click(m_tool, At({15000, 20000}));
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Items<CGAssistantCurve>().size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    g_HatchOption = count;
    g_HatchSpacing = spacing;
    g_HatchAngle = angle;
}

// Segments of two pieces, the first by a box and the second by a click,
// become two strips under one entry; clicking a picked segment again drops
// it, and a step back drops the newest pick.
TEST_F(InterliningTest, TwoPiecesUnderOneEntryAndPicksToggle) {
    CGradedEdgePiece other = AddGradedEdgePiece(m_style, CPoint(-80000, 10000));
    const CPoint otherRight = PieceAt(other.m_pPiece, CPoint(30000, 10000));
    const CPoint otherTop = PieceAt(other.m_pPiece, CPoint(15000, 20000));
    DragPx(m_tool, Px(At({29000, 9000})), Px(At({31000, 11000})));
    ASSERT_EQ(m_tool.m_Picked.size(), 1u);
    Click(m_tool, otherTop);
    Click(m_tool, otherRight);
    ASSERT_EQ(m_tool.m_Picked.size(), 3u);
    Click(m_tool, otherTop);
    EXPECT_EQ(m_tool.m_Picked.size(), 2u);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_Picked.size(), 1u);
    Click(m_tool, otherRight);
    const std::vector<BYTE> before = Bytes();
    Answer(1000);
    RightClick(m_tool, At({15000, 10000}));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(Pieces().size(), 4u);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    EXPECT_TRUE(m_tool.m_Picked.empty());
}

// Two straight edges boxed at their shared corner make one strip round it:
// the offset keeps its corner across from the run's.
TEST_F(InterliningTest, ARunOfTwoEdgesKeepsTheOffsetsCorner) {
    DragPx(m_tool, Px(At({29000, 19000})), Px(At({31000, 21000})));
    ASSERT_EQ(m_tool.m_Picked.size(), 2u);
    Answer(2000);
    RightClick(m_tool, At({15000, 10000}));
    std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    const std::vector<CGPCtrlPoint*> points = Points(BorderOf(pieces.back()));
    ASSERT_EQ(points.size(), 6u);
    for (int s = 0; s < 3; ++s) {
        std::vector<CPoint> at;
        for (CGPCtrlPoint* cp : points) at.push_back(cp->m_pPoint->GetPos(s));
        EXPECT_EQ(at[1], CPoint(30000, 0)) << s;
        EXPECT_EQ(at[2], CPoint(30000, 20000)) << s;
        EXPECT_EQ(at[3], CPoint(0, 20000)) << s;
        EXPECT_EQ(at[4], CPoint(0, 18000)) << s;
        EXPECT_EQ(at[5], CPoint(28000, 18000)) << s;
        EXPECT_EQ(points[5]->m_nType, CPT_CORNER);
    }
}

// A strip carries the source's own stretch of outline: its copies of the
// source's points keep their colour, and a seam record linked to another
// piece's seam comes over with its values but linked to nothing (the partner
// belongs to the source). An offset piece keeps the link.
TEST_F(InterliningTest, AStripsCopiedPointsKeepTheirColourAndLoseTheirSeamLink) {
    CGradedEdgePiece other = AddGradedEdgePiece(m_style, CPoint(-80000, 10000));
    CGPCtrlPoint* partnerPoint = other.m_CtrlPoints[6];
    partnerPoint->m_pSeam = new CGSeamAllowance(partnerPoint, 500, 500, SEAM_CORNER_MITRE, 0, nullptr);
    CGPCtrlPoint* top = m_edge.m_CtrlPoints[5];
    top->m_pSeam = new CGSeamAllowance(top, 1000, 800, SEAM_CORNER_EXTENDED_SQUARE_AT_END, 300, partnerPoint->m_pSeam);
    const COLORREF colour = RGB(10, 120, 200);
    m_edge.m_CtrlPoints[4]->m_pPoint->SetColor(colour);
    m_edge.m_pBorder->SetModified(-1);
    for (bool strip : {true, false}) {
        SCOPED_TRACE(strip);
        Answer(2000);
        if (strip) ClickRightEdge();
        else ClickInside();
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 3u);
        const std::vector<CGPCtrlPoint*> points = Points(BorderOf(pieces.back()));
        const CGPCtrlPoint *carried = nullptr, *corner = nullptr;
        for (const CGPCtrlPoint* cp : points) {
            if (cp->m_pSeam && cp->m_pSeam->m_nCornerType == SEAM_CORNER_EXTENDED_SQUARE_AT_END) carried = cp;
            if (cp->m_pPoint->GetPos(1) == CPoint(30000, 0)) corner = cp;
        }
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(carried->m_pSeam->m_nWidthBefore, 1000);
        EXPECT_EQ(carried->m_pSeam->m_nWidthAfter, 800);
        const CGSeamAllowance* partner = Points(BorderOf(pieces[1]))[6]->m_pSeam;
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(carried->m_pSeam->m_pLink, strip ? nullptr : partner);
        if (strip) {
            ASSERT_NE(corner, nullptr);
            EXPECT_EQ(corner->m_pPoint->GetColor(), colour);
        } else {
            // The offset piece's points are new: they take the drawing colour.
            for (const CGPCtrlPoint* cp : points) EXPECT_EQ(cp->m_pPoint->GetColor(), g_LineColor);
        }
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// The strip's inner edge marked on the source: one node per strip control
// point from the offset's end Q back to its start P (wrapping past the end of
// the border's list), at its base-size place in every size, bending where the
// strip's outline bends there; its ends are grading corners.
TEST_F(InterliningTest, TheStripsFoldLineRunsThroughItsInnerPointsFromQToP) {
    const int base = m_style->GetBaseSizeIndex();
    const struct {
        const char* name;
        CPoint click, boxTo;  // a box when boxTo is not (0, 0)
        CPoint q, p;          // near the offset's end and start
        std::size_t nodes;
    } cases[] = {
        {"right edge", {30000, 10000}, {}, {28000, 20000}, {28000, 0}, 2},
        {"two edges", {29000, 19000}, {31000, 21000}, {0, 18000}, {28000, 0}, 3},
        {"bottom curve", {15000, 2000}, {}, {30000, 2000}, {0, 2000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(2000);
        if (c.boxTo != CPoint()) {
            DragPx(m_tool, Px(At(c.click)), Px(At(c.boxTo)));
            RightClick(m_tool, At({15000, 10000}));
        } else {
            Click(m_tool, At(c.click));
        }
        std::vector<CGPattern*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        const std::vector<CGPCtrlPoint*> points = Points(BorderOf(pieces.back()));
        CPointList places;
        for (const CGPCtrlPoint* cp : points) places.AddTail(cp->m_pPoint->GetPos(base));
        auto nearest = [&](CPoint at) {
            int d = 0;
            const CPoint found = NearestPointInList(at.x, at.y, places, d);
            std::size_t k = 0;
            while (points[k]->m_pPoint->GetPos(base) != found) ++k;
            return k;
        };
        std::vector<const CGPCtrlPoint*> walk;
        for (std::size_t k = nearest(c.q);; k = (k + 1) % points.size()) {
            walk.push_back(points[k]);
            if (k == nearest(c.p)) break;
        }
        if (c.nodes) {
            EXPECT_EQ(walk.size(), c.nodes);
        } else {
            EXPECT_GT(walk.size(), 3u);  // the curve's inner points
        }
        std::vector<CGAssistantCurve*> lines = Items<CGAssistantCurve>();
        ASSERT_EQ(lines.size(), 2u);
        CGDCtrlPointList list;
        lines.back()->GetLine()->GetNodes(&list);
        std::vector<CGDCtrlPoint*> nodes;
        for (CGDCtrlPoint* node : list) nodes.push_back(node);
        ASSERT_EQ(nodes.size(), walk.size());
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            SCOPED_TRACE(k);
            for (int s = 0; s < 3; ++s) EXPECT_EQ(nodes[k]->m_pPoint->GetPos(s), walk[k]->m_pPoint->GetPos(base));
            const bool end = k == 0 || k + 1 == nodes.size();
            const int type = walk[k]->m_nType;
            const int expected = end || (type & (CPT_STRAIGHT | CPT_CORNER)) ? NODE_CORNER
                                 : type & CPT_ARC                            ? NODE_ARC
                                                                             : NODE_CURVE;
            EXPECT_EQ(nodes[k]->m_nType, expected);
            EXPECT_EQ(nodes[k]->m_nGrading, end ? 1 : walk[k]->m_bGrading);
            EXPECT_EQ(nodes[k]->m_nSectionMode, walk[k]->m_nFlagB);
        }
        if (!c.nodes) {
            EXPECT_EQ(nodes[1]->m_nType, NODE_CURVE);
        }
        ASSERT_TRUE(m_tool.RollBack());
        PieceNow();
    }
}

// Offset points closer than 0.1 mm inside one straight run become one node
// of the fold line; no two neighbouring nodes of it lie on top of each other.
TEST_F(InterliningTest, TheFoldLinesNodesNeverFallTogether) {
    // Two points 0.05 mm apart halfway up the right edge, on its straight run.
    CGPCurve* border = m_edge.m_pBorder;
    for (int y : {10000, 10005}) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = CPT_STRAIGHT;
        auto* p = new CGDPPoint(m_pPiece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, 30000, y);
        m_pPiece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        border->InsertCtrlPointBefore(border->FindCtrlPoint(m_edge.m_CtrlPoints[5]), cp, 0);
    }
    border->SetModified(-1);
    Answer(1000);
    ClickInside();
    ASSERT_EQ(Pieces().size(), 2u);
    std::vector<CGAssistantCurve*> lines = Items<CGAssistantCurve>();
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<CPoint> at = Positions(lines.back()->GetLine(), 1);
    ASSERT_GE(at.size(), 4u);
    for (std::size_t k = 1; k < at.size(); ++k) EXPECT_GE(ExactDistance(at[k - 1], at[k]), 10.0) << k;
    // The right edge's offset keeps one node between its ends.
    EXPECT_EQ(std::count_if(at.begin(), at.end(), [](CPoint p) { return p.x == 29000 && p.y > 5000 && p.y < 15000; }),
              1);
}

// With one piece shown at a time the new piece is the one shown, where its
// source stood, and the only one selected.
TEST_F(InterliningTest, WithOnePieceShownTheNewPieceIsShownAloneAndSelected) {
    const int one = g_ShowOnePiece;
    g_ShowOnePiece = 1;
    Answer(0);
    ClickInside();
    std::vector<CGPattern*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(pieces[0]->IsShown());
    EXPECT_TRUE(pieces[1]->IsShown());
    EXPECT_EQ(pieces[1]->GetPlacementOffset(), pieces[0]->GetPlacementOffset());
    EXPECT_DOUBLE_EQ(pieces[1]->GetRotation(), pieces[0]->GetRotation());
    EXPECT_TRUE(g_PatternSelection.IsSelected(pieces[1]));
    EXPECT_FALSE(g_PatternSelection.IsSelected(pieces[0]));
    g_ShowOnePiece = one;
}

// Cancel in the dialog drops the picks and changes nothing.
TEST_F(InterliningTest, CancelLeavesTheStyleAsItWas) {
    const std::vector<BYTE> before = Bytes();
    Answer(1000, 1, 0, "", 0, false);
    ClickInside();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ExpectUntouched(before, 0);
    EXPECT_TRUE(m_tool.m_Picked.empty());
}

// A size whose offset collapses while the working size's does not: no piece.
TEST_F(InterliningTest, ASizeWhoseOffsetCollapsesPreventsThePiece) {
    // The right edge shrinks to nothing in size 0.
    Corner(5)->SetPos(0, 30000, 0);
    BorderNow()->SetModified(-1);
    const std::vector<BYTE> before = Bytes();
    Answer(1000);
    ClickInside();
    EXPECT_EQ(Pieces().size(), 1u);
    ExpectUndoGives(before);
}

}  // namespace
