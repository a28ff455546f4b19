// The cut-apart tool on a piece border: picks on one border, the spread of
// the border in every size with one undo entry, and every way a run is
// abandoned giving the bytes of before.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/Splines.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GSeamAllowance.h"
#include "tools/spread/CutApart.h"

#include <algorithm>
#include <memory>

namespace {

// Whether two segments ab and cd cross properly (touching ends do not count).
bool SegmentsCross(CPoint a, CPoint b, CPoint c, CPoint d) {
    auto side = [](CPoint p, CPoint q, CPoint r) {
        const long long v = static_cast<long long>(q.x - p.x) * (r.y - p.y) - static_cast<long long>(q.y - p.y) * (r.x - p.x);
        return (v > 0) - (v < 0);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

bool CrossesItself(const CPointList& closed) {
    std::vector<CPoint> p;
    for (POSITION pos = closed.GetHeadPosition(); pos;) p.push_back(closed.GetNext(pos));
    if (p.size() > 1 && p.front() == p.back()) p.pop_back();
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

class CutApartPieceTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools[kCutApartPieceClass] = &m_variant;
        m_tool.Activate();
        m_piece = AddGradedEdgePiece(m_style, {60000, 0});
    }
    // A point of the piece frame for the mouse helpers.
    CPoint At(CPoint p) const { return PieceAt(m_piece.m_pPiece, p); }
    // The bottom edge fixed, the top one stretching.
    void PickEdges() {
        Click(m_tool, At({8000, 1500}));
        Click(m_tool, At({15000, 20000}));
    }
    // The edges picked, the cut line at x clicked, the spread of 10 mm
    // made in mode 2.
    void SpreadAtOneCut(int x) {
        PickEdges();
        Click(m_tool, At({x, 15000}));
        ASSERT_EQ(m_variant.cutLines.size(), 1u);
        Answer("10", 2, true);
        RightClick(m_tool, At({1000, 10000}));
        EXPECT_TRUE(m_runner.Problems().empty());
    }
    void Answer(const std::string& average, int mode, bool ok) {
        m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [=, this](COneWaySpreadDlg& dlg) {
            m_offeredCuts = dlg.m_nCount;
            m_onPiece = dlg.m_bOnPiece;
            dlg.m_nMode = mode;
            dlg.OnMode();
            dlg.m_strAverage = average;
            dlg.OnChangeAverage();
            m_preview = m_variant.spreadSections;
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
    }
    // The first piece (a new object after an undo).
    CGPattern* Current() const {
        POSITION pos = m_style->GetFirstPatternPosition();
        return m_style->GetNextPattern(pos);
    }
    // The border's control points (the piece may be a new object after an undo).
    std::vector<CGPCtrlPoint*> CtrlPoints() const {
        CGPattern* piece = Current();
        auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }

    // The piece's assistant curves, in its order.
    std::vector<CGAssistantCurve*> Curves() const {
        std::vector<CGAssistantCurve*> out;
        CGPattern* piece = Current();
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos))) out.push_back(curve);
        return out;
    }
    // Whether the point is one a border control point stands on.
    bool OnBorder(const CGDPPoint* p) const {
        for (CGPCtrlPoint* cp : CtrlPoints())
            if (cp->m_pPoint == p) return true;
        return false;
    }
    static const CGDPPoint* FirstPoint(const CGAssistantCurve* curve) {
        POSITION pos = curve->GetLine()->GetFirstNodePosition();
        return curve->GetLine()->GetNextNode(pos)->m_pPoint;
    }
    static const CGDPPoint* LastPoint(const CGAssistantCurve* curve) {
        CGDCtrlPointList nodes;
        curve->GetLine()->GetNodes(&nodes);
        return nodes.GetTail()->m_pPoint;
    }

    CTCutApart m_tool;
    CTCutApart_P m_variant;
    CGradedEdgePiece m_piece;
    int m_offeredCuts = -1;
    int m_onPiece = -1;
    CCutApartSectionList m_preview;  // the base size's last preview
};

TEST_F(CutApartPieceTest, PicksStayOnTheFirstBorderAndToggle) {
    CGradedEdgePiece other = AddGradedEdgePiece(m_style, {60000, 60000});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, At({8000, 1500}));
    ASSERT_EQ(m_tool.GetHelper(), &m_variant);
    EXPECT_EQ(m_variant.border, m_piece.m_pBorder);
    EXPECT_EQ(m_variant.m_nStep, 1);
    // A fixed segment is not taken as stretching, nor another piece's border.
    Click(m_tool, At({8000, 1500}));
    Click(m_tool, PieceAt(other.m_pPiece, {15000, 20000}));
    EXPECT_EQ(m_variant.m_nStep, 1);
    EXPECT_TRUE(m_variant.stretchSegments.empty());
    // Shift keeps the step; a second click takes the segment back.
    Click(m_tool, At({30000, 10000}), MK_SHIFT);
    EXPECT_EQ(m_variant.stretchSegments.size(), 1u);
    Click(m_tool, At({30000, 10000}), MK_SHIFT);
    EXPECT_TRUE(m_variant.stretchSegments.empty());
    EXPECT_EQ(m_variant.m_nStep, 1);
    // A right click without stretching segments changes nothing.
    RightClick(m_tool, At({15000, 10000}));
    EXPECT_EQ(m_variant.m_nStep, 1);
    Click(m_tool, At({15000, 20000}));
    EXPECT_EQ(m_variant.m_nStep, 2);
    // Undo while picking takes nothing back.
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_variant.stretchSegments.size(), 1u);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    // The only fixed segment clicked again resets the tool.
    Click(m_tool, At({8000, 1500}), MK_SHIFT);
    EXPECT_EQ(m_variant.m_nStep, 0);
    EXPECT_EQ(m_variant.fixedSegments.size(), 1u);
    // The view is painted again without the segment's mark.
    const int repaints = m_draft.m_nInvalidated;
    Click(m_tool, At({8000, 1500}), MK_SHIFT);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_variant.border, nullptr);
    EXPECT_GT(m_draft.m_nInvalidated, repaints);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

TEST_F(CutApartPieceTest, AbandonedRunsGiveTheBytesOfBefore) {
    const struct {
        const char* what;
        std::string average;
        bool ok;
    } cases[] = {{"amount 0 at OK", "0", true}, {"Cancel", "10", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_piece.m_pPiece = Current();
        const std::vector<BYTE> before = Bytes();
        const int rollBacks = m_bytes.m_nRollBacks;
        PickEdges();
        Answer(c.average, 2, c.ok);
        RightClick(m_tool, At({1000, 10000}));
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_offeredCuts, kCutApartEvenCuts);
        EXPECT_EQ(m_onPiece, 1);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_bytes.m_nRollBacks, rollBacks + 1);
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
    }
}

TEST_F(CutApartPieceTest, TheStretchingEdgeOpensInEverySizeAndOneUndoTakesItBack) {
    const struct {
        const char* what;
        std::string average;
        CPoint fixedSide;
        int gap;
        int mode = 2;
        std::size_t added = 10;
    } cases[] = {
        {"plus, fixed side on the left", "10", {1000, 10000}, 1000},
        {"plus, fixed side on the right", "10", {29000, 10000}, 1000},
        {"minus", "-10", {1000, 10000}, 0},
        // Curves through the first point, the middle of every section's part
        // and the last point, instead of corners at the gaps.
        {"smooth", "10", {1000, 10000}, 0, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_piece.m_pPiece = Current();
        const std::vector<CGPCtrlPoint*> old = CtrlPoints();
        const std::vector<BYTE> before = Bytes();
        PickEdges();
        Answer(c.average, c.mode, true);
        RightClick(m_tool, At(c.fixedSide));
        EXPECT_TRUE(m_runner.Problems().empty());
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        const std::vector<CGPCtrlPoint*> points = CtrlPoints();
        // The old control points stay, in their order round the border, with
        // new corners between.
        std::vector<CGPCtrlPoint*> kept;
        for (CGPCtrlPoint* cp : points)
            if (std::find(old.begin(), old.end(), cp) != old.end()) kept.push_back(cp);
        if (auto first = std::find(kept.begin(), kept.end(), old.front()); first != kept.end())
            std::rotate(kept.begin(), first, kept.end());
        EXPECT_EQ(kept, old);
        EXPECT_GE(points.size(), old.size() + c.added);
        // Even cuts leave no lines behind.
        EXPECT_TRUE(Curves().empty());
        const int base = m_style->GetBaseSizeIndex();
        auto nearestPoint = [&](CPoint at) {
            int best = 1 << 30;
            for (CGPCtrlPoint* cp : points) best = std::min(best, PointDistance(cp->m_pPoint->GetPos(base), at));
            return best;
        };
        if (c.mode == 1) {
            for (CGPCtrlPoint* cp : points) {
                if (std::find(old.begin(), old.end(), cp) == old.end()) {
                    EXPECT_EQ(cp->m_nType, CPT_CURVE);
                }
            }
            ASSERT_EQ(m_preview.size(), 6u);
            for (const CCutApartSection& section : m_preview)
                for (const CPointList* part : {&section.fixedPart.m_Polyline, &section.stretchPart.m_Polyline}) {
                    double length = 0.0;
                    PolylineLengthEx(*part, length);
                    CPoint mid;
                    PointAtDistanceFromPos(*part, part->GetHeadPosition(), length / 2.0, mid);
                    EXPECT_LE(nearestPoint(mid), 2);
                }
        }
        // Of new neighbours within 0.1 mm only one is kept.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const CGDPPoint* next = points[(i + 1) % points.size()]->m_pPoint;
            EXPECT_GT(PointDistance(points[i]->m_pPoint->GetPos(base), next->GetPos(base)), 10) << i;
        }
        auto* border = dynamic_cast<CGPCurve*>(points.front()->m_pCurve);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            CPointList outline;
            border->GetPolyline(s, &outline);
            EXPECT_FALSE(CrossesItself(outline));
            if (c.gap > 0) {
                // Each of the five cuts opened by the amount at the top edge.
                int gaps = 0;
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const CPoint a = points[i]->m_pPoint->GetPos(s);
                    const CPoint b = points[(i + 1) % points.size()]->m_pPoint->GetPos(s);
                    if (std::abs(PointDistance(a, b) - c.gap) > 3) continue;
                    // A corner on either side of the gap, bridged straight.
                    ++gaps;
                    EXPECT_EQ(points[i]->m_nType, CPT_CORNER);
                    EXPECT_EQ(points[(i + 1) % points.size()]->m_nType, CPT_CORNER);
                }
                EXPECT_EQ(gaps, 5);
            }
        }
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// A smooth spread keeps the fixed edge's own curve points (no new point lies
// near them), each on the smooth curve through the first point, the middles
// of the sections' parts and the last point, in every size, so none of them
// kinks the new edge.
TEST_F(CutApartPieceTest, ASmoothSpreadKeepsTheOldPointsOnTheSmoothEdge) {
    const std::vector<CGPCtrlPoint*> old = CtrlPoints();
    std::vector<std::vector<CPoint>> guides(3);
    PickEdges();
    m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg) {
        dlg.m_nMode = 1;
        dlg.OnMode();
        dlg.m_strAverage = "10";
        dlg.OnChangeAverage();
        // The guide points of every size's fixed edge, as the spread puts them.
        std::vector<CCutApartSectionList> built, spread;
        ASSERT_TRUE(m_variant.BuildSizeSections(built, spread));
        for (int s = 0; s < 3; ++s) {
            const CCutApartSectionList& sections = spread[static_cast<std::size_t>(s)];
            guides[s].push_back(sections.front().fixedPart.m_Polyline.GetHead());
            for (const CCutApartSection& section : sections) {
                double length = 0.0;
                PolylineLengthEx(section.fixedPart.m_Polyline, length);
                CPoint mid;
                PointAtDistanceFromPos(section.fixedPart.m_Polyline, section.fixedPart.m_Polyline.GetHeadPosition(),
                                       length / 2.0, mid);
                guides[s].push_back(mid);
            }
            guides[s].push_back(sections.back().fixedPart.m_Polyline.GetTail());
        }
        dlg.OnOK();
    });
    RightClick(m_tool, At({1000, 10000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const std::vector<CGPCtrlPoint*> points = CtrlPoints();
    for (int s = 0; s < 3; ++s) {
        CPointList through, smooth;
        for (CPoint g : guides[s]) through.AddTail(g);
        ASSERT_TRUE(MakeSplineThroughPoints(through, 0, 5.0, smooth, 0));
        // The three curve points of the bottom edge, still on the border.
        for (int i : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "point " << i << ", size " << s);
            ASSERT_NE(std::find(points.begin(), points.end(), old[static_cast<std::size_t>(i)]), points.end());
            const CPoint at = old[static_cast<std::size_t>(i)]->m_pPoint->GetPos(s);
            EXPECT_LE(DistanceToPolyline(at.x, at.y, smooth), 10.0);
        }
    }
    CheckModelInEverySize();
}

// An old point that no new point stands in for is put in between its new
// neighbours and takes the type of the nearest new point (when that is no
// corner), as a point that replaces one does: the corner where two picked
// segments of the fixed edge meet becomes a smooth point of the smooth
// edge, which no longer bends there; the border's own corners stay corners.
TEST_F(CutApartPieceTest, AnOldCornerInsideASmoothEdgeBecomesSmooth) {
    const std::vector<CGPCtrlPoint*> old = CtrlPoints();
    old[2]->m_nType = CPT_CORNER;
    Click(m_tool, At({8000, 1500}), MK_SHIFT);
    Click(m_tool, At({22000, 1500}));
    ASSERT_EQ(m_variant.fixedSegments.size(), 2u);
    Click(m_tool, At({15000, 20000}));
    ASSERT_EQ(m_variant.m_nStep, 2);
    Answer("10", 1, true);
    RightClick(m_tool, At({1000, 10000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const std::vector<CGPCtrlPoint*> points = CtrlPoints();
    ASSERT_NE(std::find(points.begin(), points.end(), old[2]), points.end());
    EXPECT_EQ(old[2]->m_nType, CPT_CURVE);
    for (int i : {5, 6}) {
        SCOPED_TRACE(i);
        ASSERT_NE(std::find(points.begin(), points.end(), old[static_cast<std::size_t>(i)]), points.end());
        EXPECT_EQ(old[static_cast<std::size_t>(i)]->m_nType, CPT_CORNER);
    }
    CheckModelInEverySize();
}

// While cut lines are picked, a cut line under the cursor shows in the
// step's colour and the picked ones stay in theirs (the fourth marking
// colour), apart from the edges' colours.
TEST_F(CutApartPieceTest, CutLinesShowInTheirOwnColour) {
    CGPattern* piece = m_piece.m_pPiece;
    auto same = [](CPoint p, int, int) { return p; };
    CGAssistantCurve* a = PieceLine(piece, {{20000, 19000}, {20000, 3000}}, same);
    PickEdges();
    ASSERT_EQ(m_variant.m_nStep, 2);
    CMarkProbe<CTCutApart_P> probe;
    const int b = m_style->GetBaseSizeIndex();
    const auto highlight = [&](bool closed) {
        auto dc = std::make_unique<CRecordingDC>();
        probe.HighlightPrimitive(dc.get(), a, b, closed, g_MarkColor4);
        return dc;
    };
    Move(m_tool, At({20000, 11000}));
    CRecordingDC hovered;
    m_tool.Draw(&hovered);
    EXPECT_TRUE(DrawsWithin(hovered, *highlight(true)));
    Click(m_tool, At({20000, 11000}));
    ASSERT_EQ(m_variant.cutLines, std::vector<CGAssistantCurve*>{a});
    Move(m_tool, At({5000, 15000}));
    CRecordingDC picked;
    m_tool.Draw(&picked);
    EXPECT_TRUE(DrawsWithin(picked, *highlight(true)));
}

TEST_F(CutApartPieceTest, PickedCutLinesAreFittedOrderedAndOpened) {
    CGPattern* piece = m_piece.m_pPiece;
    auto same = [](CPoint p, int, int) { return p; };
    // Drawn from the stretching edge and short of both edges; drawn across both.
    CGAssistantCurve* a = PieceLine(piece, {{20000, 19000}, {20000, 3000}}, same);
    CGAssistantCurve* b = PieceLine(piece, {{10000, -500}, {10000, 21000}}, same);
    CAssistantNotchParams notches;
    notches.atStart = 1;  // at the stretching edge, where a was drawn from
    a->SetNotchParams(notches);
    const std::vector<BYTE> before = Bytes();
    int picked = -1;
    PickEdges();
    Click(m_tool, At({20000, 11000}));
    Click(m_tool, At({10000, 10000}));
    EXPECT_EQ(m_variant.cutLines, (std::vector<CGAssistantCurve*>{a, b}));
    m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg) {
        picked = dlg.m_nPickedCutLines;
        m_offeredCuts = dlg.m_nCount;
        // Ordered along the fixed edge from the fixed side.
        ASSERT_EQ(m_variant.sections.size(), 3u);
        EXPECT_EQ(m_variant.sections[0].endCut.m_pCurve, b);
        EXPECT_EQ(m_variant.sections[1].endCut.m_pCurve, a);
        dlg.m_strAverage = "10";
        dlg.OnChangeAverage();
        dlg.OnOK();
    });
    RightClick(m_tool, At({1000, 10000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(m_offeredCuts, 2);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    // Each cut line is there twice, once with each section beside it, the
    // originals gone. Both copies of a cut start on the one border point of
    // its hinge and end on the two border points of its opened gap, 10 mm
    // apart in every size.
    const std::vector<CGAssistantCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), 4u);
    for (CGAssistantCurve* copy : curves) {
        EXPECT_NE(copy, a);
        EXPECT_NE(copy, b);
    }
    for (std::size_t i = 0; i < curves.size(); i += 2) {
        SCOPED_TRACE(i);
        const CGAssistantCurve* before = curves[i];
        const CGAssistantCurve* after = curves[i + 1];
        EXPECT_EQ(FirstPoint(before), FirstPoint(after));
        EXPECT_TRUE(OnBorder(FirstPoint(before)));
        EXPECT_TRUE(OnBorder(LastPoint(before)));
        EXPECT_TRUE(OnBorder(LastPoint(after)));
        for (int s = 0; s < 3; ++s)
            EXPECT_NEAR(PointDistance(LastPoint(before)->GetPos(s), LastPoint(after)->GetPos(s)), 1000, 3) << s;
    }
    // Fitted first: b, in the first section, was cut back onto both edges
    // and its copy there stays; a runs up from the bottom edge.
    const std::vector<CPoint> pb = Positions(curves[0]->GetLine(), 1), pa = Positions(curves[2]->GetLine(), 1);
    EXPECT_GT(pb.front().y, 1500);
    EXPECT_LT(pb.front().y, 2000);
    EXPECT_EQ(pb.back(), CPoint(10000, 20000));
    EXPECT_LT(pa.front().y, pa.back().y);
    // Turned round, its notch moved to the end with it, on both copies.
    for (const CGAssistantCurve* copy : {curves[2], curves[3]}) {
        EXPECT_EQ(copy->GetNotchParams().atStart, 0);
        EXPECT_EQ(copy->GetNotchParams().atEnd, 1);
    }
    const std::vector<CGPCtrlPoint*> points = CtrlPoints();
    for (int s = 0; s < 3; ++s) {
        int gaps = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (std::abs(PointDistance(points[i]->m_pPoint->GetPos(s),
                                       points[(i + 1) % points.size()]->m_pPoint->GetPos(s)) - 1000) <= 3)
                ++gaps;
        EXPECT_EQ(gaps, 2) << s;
    }
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// Two cut lines fanning from one point of the fixed edge: the section
// between them has no length on the fixed edge but a long stretch of the
// stretching edge, and stays; the spread piece keeps that stretch, so its
// outline only grows, in every size.
TEST_F(CutApartPieceTest, TwoCutLinesFromOnePointKeepTheStretchBetweenThem) {
    CGPattern* piece = m_piece.m_pPiece;
    auto same = [](CPoint p, int, int) { return p; };
    PieceLine(piece, {{8000, 1500}, {4000, 20000}}, same);
    PieceLine(piece, {{8000, 1500}, {12000, 20000}}, same);
    std::vector<double> perimeter;
    for (int s = 0; s < 3; ++s) {
        CPointList outline;
        dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0))->GetPolyline(s, &outline);
        perimeter.push_back(ExactPolylineLength(outline));
    }
    PickEdges();
    Click(m_tool, At({5000, 15000}));
    Click(m_tool, At({11000, 15000}));
    ASSERT_EQ(m_variant.cutLines.size(), 2u);
    std::size_t sections = 0;
    m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg) {
        sections = m_variant.sections.size();
        dlg.m_strAverage = "10";
        dlg.OnChangeAverage();
        dlg.OnOK();
    });
    RightClick(m_tool, At({1000, 10000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(sections, 3u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    for (int s = 0; s < 3; ++s) {
        CPointList outline;
        dynamic_cast<CGPCurve*>(Current()->GetPrimitiveAt(0))->GetPolyline(s, &outline);
        EXPECT_GT(ExactPolylineLength(outline), perimeter[static_cast<std::size_t>(s)] + 1500) << s;
    }
    CheckModelInEverySize();
}

// Evenly spaced cuts on edges only 5 mm long: every one of the six sections
// is shorter than 1 mm on both edges and goes, so no spread is offered and
// the run leaves the style as it was.
TEST_F(CutApartPieceTest, EvenCutsCloserThanAMillimetreOnBothEdgesOfferNoSpread) {
    CGPattern* narrow = Piece({{0, 0}, {500, 0}, {500, 6000}, {0, 6000}}, {0, 40000});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(narrow, {250, 0}));
    Click(m_tool, PieceAt(narrow, {250, 6000}));
    ASSERT_EQ(m_variant.fixedSegments.size(), 1u);
    ASSERT_EQ(m_variant.stretchSegments.size(), 1u);
    RightClick(m_tool, PieceAt(narrow, {-1000, 3000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_bytes.m_entries.size(), 0u);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CutApartPieceTest, ACutLineThatDoesNotFitAbandonsTheRun) {
    PieceLine(m_piece.m_pPiece, {{5000, 10000}, {25000, 10000}}, [](CPoint p, int, int) { return p; });
    const std::vector<BYTE> before = Bytes();
    PickEdges();
    Click(m_tool, At({15000, 10000}));
    ASSERT_EQ(m_variant.cutLines.size(), 1u);
    RightClick(m_tool, At({1000, 10000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_bytes.m_nRollBacks, 1);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

TEST_F(CutApartPieceTest, ANotchAndSeamRecordsStayOnTheirOldControlPoints) {
    CGPattern* piece = m_piece.m_pPiece;
    // At the top right corner, which turns with the last section.
    CGPCtrlPoint* corner = m_piece.m_CtrlPoints[5];
    auto* notch = new CGNotch(piece, m_piece.m_pBorder, 0, corner->m_pPoint);
    piece->AddPrimitive(notch);
    piece->AddToSize(-1, notch);
    // A 10 mm seam allowance from every corner on.
    std::vector<std::pair<CGPCtrlPoint*, CGSeamAllowance*>> seams;
    for (std::size_t i : {0u, 4u, 5u, 6u}) {
        CGPCtrlPoint* cp = m_piece.m_CtrlPoints[i];
        cp->m_pSeam = new CGSeamAllowance(cp, 1000, 1000, SEAM_CORNER_SQUARE_AT_END, 0, nullptr);
        seams.emplace_back(cp, cp->m_pSeam);
    }
    m_piece.m_pBorder->SetModified(-1);
    const std::vector<BYTE> before = Bytes();
    PickEdges();
    Answer("10", 2, true);
    RightClick(m_tool, At({1000, 10000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    EXPECT_EQ(placement.pointA, corner->m_pPoint);
    EXPECT_EQ(placement.curve, m_piece.m_pBorder);
    const std::vector<CGPCtrlPoint*> points = CtrlPoints();
    EXPECT_NE(std::find(points.begin(), points.end(), corner), points.end());
    for (int s = 0; s < 3; ++s) EXPECT_NE(corner->m_pPoint->GetPos(s), CPoint(30000, 20000)) << s;
    // The seam records stay on their control points, and the cut line
    // round the spread border does not cross itself.
    for (const auto& [cp, seam] : seams) {
        EXPECT_NE(std::find(points.begin(), points.end(), cp), points.end());
        EXPECT_EQ(cp->m_pSeam, seam);
    }
    for (int s = 0; s < 3; ++s) {
        CPointList seamLine;
        m_piece.m_pBorder->GetSeamPolyline(s, &seamLine);
        EXPECT_GT(seamLine.GetCount(), 4) << s;
        EXPECT_FALSE(CrossesItself(seamLine)) << s;
    }
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CutApartPieceTest, EveryOldControlPointKeepsItsPlaceAndNotch) {
    // Nine curve points along the straight top edge, each with a notch, and
    // curve points on both sides: each stays with its notch, carried rigidly
    // by its section.
    CGPattern* piece = m_piece.m_pPiece;
    std::vector<CGPCtrlPoint*> extra;
    std::vector<CGNotch*> notches;
    POSITION at = m_piece.m_pBorder->FindCtrlPoint(m_piece.m_CtrlPoints[5]);
    for (int x = 27000; x >= 3000; x -= 3000) {
        auto* cp = new CGPCtrlPoint(m_piece.m_pBorder);
        cp->m_nType = CPT_CURVE;
        cp->m_pPoint = new CGDPPoint(piece, 0, 0);
        cp->m_pPoint->SetPos(-1, x, 20000);
        piece->AddCtrlPoint(cp->m_pPoint);
        at = m_piece.m_pBorder->InsertCtrlPointAfter(at, cp, 0);
        extra.push_back(cp);
        auto* notch = new CGNotch(piece, m_piece.m_pBorder, 0, cp->m_pPoint);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        notches.push_back(notch);
    }
    // Two on the right side (it moves with the last section) and one on the
    // left (it stays with the first).
    auto sidePoint = [&](CGPCtrlPoint* after, CPoint p) {
        auto* cp = new CGPCtrlPoint(m_piece.m_pBorder);
        cp->m_nType = CPT_CURVE;
        cp->m_pPoint = new CGDPPoint(piece, 0, 0);
        cp->m_pPoint->SetPos(-1, p.x, p.y);
        piece->AddCtrlPoint(cp->m_pPoint);
        m_piece.m_pBorder->InsertCtrlPointAfter(m_piece.m_pBorder->FindCtrlPoint(after), cp, 0);
        return cp;
    };
    CGPCtrlPoint* right1 = sidePoint(m_piece.m_CtrlPoints[4], {30000, 7000});
    CGPCtrlPoint* right2 = sidePoint(right1, {30000, 14000});
    CGPCtrlPoint* left = sidePoint(m_piece.m_CtrlPoints[6], {0, 10000});
    m_piece.m_pBorder->SetModified(-1);
    const CPoint corner = m_piece.m_CtrlPoints[5]->m_pPoint->GetPos(1);
    const std::vector<BYTE> before = Bytes();
    PickEdges();
    Answer("10", 2, true);
    RightClick(m_tool, At({1000, 10000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const std::vector<CGPCtrlPoint*> points = CtrlPoints();
    for (CGPCtrlPoint* cp : {right1, right2, left}) EXPECT_NE(std::find(points.begin(), points.end(), cp), points.end());
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(left->m_pPoint->GetPos(s), CPoint(0, 10000));
        const CPoint moved = m_piece.m_CtrlPoints[5]->m_pPoint->GetPos(s);
        EXPECT_NEAR(PointDistance(right2->m_pPoint->GetPos(s), moved), PointDistance(CPoint(30000, 14000), corner), 3);
        EXPECT_NEAR(PointDistance(right1->m_pPoint->GetPos(s), right2->m_pPoint->GetPos(s)), 7000, 3);
    }
    for (std::size_t i = 0; i < extra.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(std::find(points.begin(), points.end(), extra[i]), points.end());
        ASSERT_NE(piece->FindPrimitive(notches[i]), nullptr);
        CNotchPlacement placement;
        notches[i]->GetPlacement(&placement);
        EXPECT_EQ(placement.pointA, extra[i]->m_pPoint);
    }
    for (int s = 0; s < 3; ++s) {
        CPointList outline;
        m_piece.m_pBorder->GetPolyline(s, &outline);
        EXPECT_FALSE(CrossesItself(outline)) << s;
        // Carried rigidly with their section: two in one section keep their
        // 30 mm apart (24 and 21 cm, 9 and 6 cm along the top).
        for (std::size_t i : {1u, 6u})
            EXPECT_NEAR(PointDistance(extra[i]->m_pPoint->GetPos(s), extra[i + 1]->m_pPoint->GetPos(s)), 3000, 3)
                << s << " " << i;
    }
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CutApartPieceTest, InAOneSizeStyleTheSpreadIsTheLastPreview) {
    m_style->RemoveSize(2);
    m_style->RemoveSize(0);
    m_style->SetBaseSize(0);
    CCutApartSectionList preview;
    PickEdges();
    m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg) {
        dlg.m_strAverage = "10";
        dlg.OnChangeAverage();
        preview = m_variant.spreadSections;
        dlg.OnOK();
    });
    RightClick(m_tool, At({1000, 10000}));
    ASSERT_EQ(preview.size(), 6u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    std::vector<CPoint> at;
    for (CGPCtrlPoint* cp : CtrlPoints()) at.push_back(cp->m_pPoint->GetPos(0));
    // The top right corner ends where the preview put the last section's end
    // (carried by the section's move: within a rounding unit), and every
    // opened cut starts its section exactly where the preview did.
    EXPECT_LE(PointDistance(m_piece.m_CtrlPoints[5]->m_pPoint->GetPos(0), preview.back().stretchPart.m_Polyline.GetTail()),
              1);
    for (std::size_t k = 1; k < preview.size(); ++k) {
        const CPoint head = preview[k].stretchPart.m_Polyline.GetHead();
        EXPECT_NE(std::find(at.begin(), at.end(), head), at.end()) << k;
    }
}

TEST_F(CutApartPieceTest, PointMarksAndWholeCurvesMoveWithTheirSection) {
    CGPattern* piece = m_piece.m_pPiece;
    CGPointMark* still = AddPieceMark(piece, {2000, 10000});
    CGPointMark* carried = AddPieceMark(piece, {28000, 10000});
    // Wholly inside the last section, graded; a closed one inside the first.
    PieceLine(piece, {{27000, 5000}, {28000, 15000}}, [](CPoint p, int, int s) { return p + CSize(0, 100 * s); });
    CGAssistantCurve* ring =
        PieceLine(piece, {{2000, 4000}, {4000, 4000}, {3000, 6000}}, [](CPoint p, int, int) { return p; });
    ring->GetLine()->SetClosed(1);
    const CPoint corner = m_piece.m_CtrlPoints[5]->m_pPoint->GetPos(1);  // top right, in the last section
    const std::vector<BYTE> before = Bytes();
    PickEdges();
    Answer("10", 2, true);
    RightClick(m_tool, At({1000, 10000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    // The style is the same object after OK: the marks' pointers hold; the
    // curves are copies on their own new points, the old ones gone.
    const std::vector<CGAssistantCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    // In section order.
    const CGAssistantCurve* closed = curves[0];
    const CGAssistantCurve* line = curves[1];
    EXPECT_NE(closed, ring);
    EXPECT_TRUE(closed->GetLine()->IsClosed());
    EXPECT_FALSE(line->GetLine()->IsClosed());
    EXPECT_EQ(closed->GetLine()->GetNodeCount(), 3);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(still->GetPoint()->GetPos(s), CPoint(2000, 10000));
        EXPECT_EQ(Positions(closed->GetLine(), s), (std::vector<CPoint>{{2000, 4000}, {4000, 4000}, {3000, 6000}}));
        const CPoint movedCorner = m_piece.m_CtrlPoints[5]->m_pPoint->GetPos(s);
        EXPECT_NE(movedCorner, CPoint(30000, 20000));
        // Rigidly with the last section: the distance to the corner stays.
        EXPECT_NEAR(PointDistance(carried->GetPoint()->GetPos(s), movedCorner),
                    PointDistance(CPoint(28000, 10000), corner), 3);
        const std::vector<CPoint> at = Positions(line->GetLine(), s);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_NEAR(PointDistance(at[0], movedCorner), PointDistance(CPoint(27000, 5000 + 100 * s), corner), 3);
        EXPECT_NEAR(PointDistance(at[1], movedCorner), PointDistance(CPoint(28000, 15000 + 100 * s), corner), 3);
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CutApartPieceTest, ACurveCrossingTwoCutsBecomesThreeWithTheirEndsOnTheCuts) {
    CGPattern* piece = m_piece.m_pPiece;
    auto same = [](CPoint p, int, int) { return p; };
    // The first cut line graded 3 mm a size across the piece.
    PieceLine(piece, {{10000, 1000}, {10000, 20000}}, [](CPoint p, int, int s) { return p + CSize(300 * (s - 1), 0); });
    PieceLine(piece, {{20000, 1000}, {20000, 20000}}, same);
    // Graded 3 mm a size along the cut edge, so that in the other sizes its
    // ends have to be put back on the cuts; the other one ends on the top
    // right corner and lies in the last section.
    PieceLine(piece, {{5000, 10000}, {15000, 11000}, {25000, 10000}},
              [](CPoint p, int, int s) { return p + CSize(300 * (s - 1), 0); });
    PieceLine(piece, {{30000, 20000}, {27000, 16000}}, same);
    const std::vector<BYTE> before = Bytes();
    PickEdges();
    Click(m_tool, At({10000, 15000}), MK_SHIFT);
    Click(m_tool, At({20000, 15000}));
    ASSERT_EQ(m_variant.cutLines.size(), 2u);
    Answer("10", 2, true);
    RightClick(m_tool, At({1000, 10000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    // The cut lines twice each, three pieces of the crossing curve, the curve
    // of the last section once.
    std::vector<const CGAssistantCurve*> cuts, pieces;
    const CGAssistantCurve* cornerCurve = nullptr;
    for (const CGAssistantCurve* curve : Curves()) {
        CPointList polyline;
        curve->GetLine()->BuildSizePolyline(1, &polyline);
        const int length = PolylineLength(polyline);
        if (length > 15000) cuts.push_back(curve);
        else if (OnBorder(FirstPoint(curve))) cornerCurve = curve;
        else pieces.push_back(curve);
    }
    ASSERT_EQ(cuts.size(), 4u);
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_NE(cornerCurve, nullptr);
    // Shared, it stands on the moved corner itself.
    EXPECT_EQ(FirstPoint(cornerCurve), m_piece.m_CtrlPoints[5]->m_pPoint);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        auto distanceToCuts = [&](CPoint p) {
            double best = 1e9;
            for (const CGAssistantCurve* cut : cuts) {
                CPointList polyline;
                cut->GetLine()->BuildSizePolyline(s, &polyline);
                best = std::min(best, DistanceToPolyline(p.x, p.y, polyline));
            }
            return best;
        };
        // The middle piece ends on both cuts, the outer ones on one; they
        // lie in their sections in this size too.
        int onCuts = 0;
        for (const CGAssistantCurve* curve : pieces) {
            const CPoint first = FirstPoint(curve)->GetPos(s), last = LastPoint(curve)->GetPos(s);
            onCuts += (distanceToCuts(first) <= 10) + (distanceToCuts(last) <= 10);
        }
        EXPECT_EQ(onCuts, 4);
        // The first section stays: the border bends where the graded cut
        // line meets the fixed edge in this size.
        int hinges = 0;
        for (CGPCtrlPoint* cp : CtrlPoints()) {
            const CPoint at = cp->m_pPoint->GetPos(s);
            hinges += std::abs(at.x - (10000 + 300 * (s - 1))) <= 3 && at.y > 1000 && at.y < 2500;
        }
        EXPECT_EQ(hinges, 1);
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// A hidden assistant line with a straight stretch and a curved one, cut
// across the curved stretch: its pieces stay hidden, and where the copied
// straight stretch meets the refitted curve one node remains, the grading
// one (the refitted piece's end), not the copied non-grading node.
TEST_F(CutApartPieceTest, ACutAssistantLinesPiecesKeepItsVisibilityAndTheGradingNodeAtTheirJoint) {
    CGPattern* piece = m_piece.m_pPiece;
    PieceLine(piece, {{20000, 1000}, {20000, 20000}}, [](CPoint p, int, int) { return p; });
    CGAssistantCurve* source = AddPieceLine(piece, {{{5000, 10000}, {}, NODE_CORNER, 0},
                                                    {{12000, 10000}, {}, NODE_CORNER, 0},
                                                    {{15000, 11000}, {}, NODE_CURVE, 0},
                                                    {{18000, 12000}, {}, NODE_CURVE, 0},
                                                    {{25000, 10000}, {}, NODE_CORNER, 1}});
    source->GetLine()->SetVisible(0);
    SpreadAtOneCut(20000);
    const CGAssistantCurve* first = nullptr;
    int pieces = 0;
    for (const CGAssistantCurve* curve : Curves()) {
        const CPoint start = FirstPoint(curve)->GetPos(1), end = LastPoint(curve)->GetPos(1);
        if (std::abs(end.y - start.y) > 15000) continue;  // the cut line's two copies
        ++pieces;
        EXPECT_EQ(curve->GetLine()->IsVisible(), 0);
        if (start == CPoint(5000, 10000)) first = curve;
    }
    EXPECT_EQ(pieces, 2);
    ASSERT_NE(first, nullptr);
    CGDCtrlPointList nodes;
    first->GetLine()->GetNodes(&nodes);
    int atJoint = 0;
    for (const CGDCtrlPoint* node : nodes) {
        double d = 0.0;
        PointDistanceEx(node->m_pPoint->GetPos(1), CPoint(12000, 10000), d);
        if (d > 10) continue;
        ++atJoint;
        EXPECT_EQ(node->m_nType, NODE_CORNER);
        EXPECT_EQ(node->m_nGrading, 1);
    }
    EXPECT_EQ(atJoint, 1);
    CheckModelInEverySize();
}

// An assistant curve cut within a millimetre of one of its corners: the
// piece up to the cut is that whole segment, so it keeps the segment's own
// nodes, the last one put on the cut. A spline piece too short in points
// for any fit keeps its points as corners, running where the piece ran.
TEST_F(CutApartPieceTest, CurvePiecesKeepTheirSegmentsNodesOrTheirOwnCorners) {
    CGPattern* piece = m_piece.m_pPiece;
    PieceLine(piece, {{12950, 1000}, {12950, 20000}}, [](CPoint p, int, int) { return p; });
    AddPieceLine(piece, {{{5000, 10000}, {}, NODE_CORNER, 0},
                         {{9000, 11500}, {}, NODE_CURVE, 0},
                         {{13000, 10000}, {}, NODE_CORNER, 0},
                         {{25000, 10000}, {}, NODE_CORNER, 1}});
    CGAssistantCurve* straight = AddPieceLine(piece, {{{5000, 5000}, {}, NODE_CORNER, 1},
                                                      {{9000, 5000}, {}, NODE_CURVE, 0},
                                                      {{20000, 5000}, {}, NODE_CORNER, 1}});
    CPointList sampled;
    straight->GetLine()->BuildSizePolyline(1, &sampled);
    ASSERT_EQ(sampled.GetCount(), 3) << "a spline through points in a row is its points";
    SpreadAtOneCut(12950);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const CGAssistantCurve* whole = nullptr;
    const CGAssistantCurve* cornered = nullptr;
    for (const CGAssistantCurve* curve : Curves()) {
        const CPoint start = FirstPoint(curve)->GetPos(1);
        if (start == CPoint(5000, 10000)) whole = curve;
        if (start == CPoint(5000, 5000)) cornered = curve;
    }
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(cornered, nullptr);
    CGDCtrlPointList nodes;
    whole->GetLine()->GetNodes(&nodes);
    std::vector<int> types, grading;
    for (const CGDCtrlPoint* n : nodes) {
        types.push_back(n->m_nType);
        grading.push_back(n->m_nGrading);
    }
    EXPECT_EQ(types, (std::vector<int>{NODE_CORNER, NODE_CURVE, NODE_CORNER}));
    EXPECT_EQ(grading, (std::vector<int>{0, 0, 0})) << "the segment's own nodes";
    const std::vector<CPoint> at = Positions(whole->GetLine(), 1);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[1], CPoint(9000, 11500));
    EXPECT_NEAR(at[2].x, 12950, 2) << "the last node on the cut";
    nodes.RemoveAll();
    cornered->GetLine()->GetNodes(&nodes);
    ASSERT_EQ(nodes.GetCount(), 3);
    for (const CGDCtrlPoint* n : nodes) EXPECT_EQ(n->m_nType, NODE_CORNER);
    EXPECT_EQ(Positions(cornered->GetLine(), 1)[1], CPoint(9000, 5000));
    CheckModelInEverySize();
}

}  // namespace

// While the spread dialog is open its preview carries the piece's point marks
// and the border between the two chains with the sections that hold them: the
// side at the fixed side stays, the far side turns with the last section; a
// new number of cuts hands them out again.
TEST_F(CutApartPieceTest, ThePreviewCarriesThePointMarksAndTheBorderSidesWithTheirSections) {
    CGPattern* piece = m_piece.m_pPiece;
    AddPieceMark(piece, {2000, 10000});
    AddPieceMark(piece, {28000, 10000});
    // Compared only: Cancel gives a new style.
    const CGPPrimitive* border = piece->GetPrimitiveAt(0);
    PickEdges();
    std::vector<CCutApartSectionList> previews;
    m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg) {
        dlg.m_strAverage = "10";
        dlg.OnChangeAverage();
        previews.push_back(m_variant.spreadSections);
        dlg.m_nCount = 2;
        dlg.OnChangeCount();
        dlg.OnChangeAverage();
        previews.push_back(m_variant.spreadSections);
        dlg.OnCancel();
    });
    RightClick(m_tool, At({1000, 10000}));
    ASSERT_EQ(previews.size(), 2u);
    for (std::size_t run = 0; run < previews.size(); ++run) {
        SCOPED_TRACE(run);
        const CCutApartSectionList& preview = previews[run];
        ASSERT_EQ(preview.size(), run == 0 ? 6u : 3u);
        const auto& first = preview.front().innerParts;
        const auto& last = preview.back().innerParts;
        std::vector<CPoint> marks;
        int sides = 0;
        for (const auto* parts : {&first, &last})
            for (const CLineRef& part : *parts) {
                if (part.m_Polyline.GetCount() == 1) marks.push_back(part.m_Polyline.GetHead());
                else if (part.m_pCurve == border) ++sides;
            }
        EXPECT_EQ(sides, 2);
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(marks[0], CPoint(2000, 10000));
        EXPECT_NE(marks[1], CPoint(28000, 10000));
        // The left side (x = 0) stays in the first section; the right side
        // turned with the last, keeping its distance to the carried mark.
        for (const CLineRef& part : first)
            if (part.m_Polyline.GetCount() > 1) {
                EXPECT_EQ(part.m_Polyline.GetHead().x, 0);
                EXPECT_EQ(part.m_Polyline.GetTail().x, 0);
            }
        for (const CLineRef& part : last)
            if (part.m_Polyline.GetCount() > 1) {
                EXPECT_NE(part.m_Polyline.GetHead(), CPoint(30000, 0));
                EXPECT_NEAR(PointDistance(part.m_Polyline.GetHead(), marks[1]) +
                                PointDistance(part.m_Polyline.GetTail(), marks[1]),
                            PointDistance(CPoint(30000, 0), CPoint(28000, 10000)) +
                                PointDistance(CPoint(30000, 20000), CPoint(28000, 10000)),
                            4);
            }
    }
}
