// The spread-dart tool's piece variant on the tool harness (a three-size
// graded piece turned 30 degrees whose top edge, the cap, is a spline, an
// arc and a straight run): choosing the cap by a segment or by two control
// points, chaining segments, fitting assistant lines onto the cap, and the
// spread along the cap written in every size as V-darts, knife pleats or a
// smooth widening, with one undo entry; Cancel and Esc leave the bytes.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/PointInPolygon.h"
#include "geometry/RectMapping.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "tooldialogs/darts/InsertDartDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/darts/DartsTools.h"
#include "tools/darts/SpreadDartCap.h"
#include "tools/darts/SpreadDartPiece.h"
#include "tools/darts/TransferDart.h"
#include "tools/SeamLineCarry.h"
#include "tools/cutting/SeamToBorder.h"
#include "common/FileWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace spreadpiece {

// The cap's control points: P0 corner, P1 spline, P2 corner, P3 arc, P4
// corner, P5 corner; then the piece's lower corners P6, P7. P3 rises 2 mm
// a size, P5 and P6 move 3 mm a size outwards.
struct CCapPoint {
    CPoint at;
    int type;
    int grading;
    CPoint step;
};
const CCapPoint kBorder[] = {
    {{0, 0}, CPT_CORNER, 1, {0, 0}},          {{5000, 4000}, CPT_CURVE, 0, {0, 0}},
    {{10000, 6000}, CPT_CORNER, 1, {0, 0}},   {{15000, 7000}, CPT_ARC, 0, {0, 200}},
    {{20000, 6000}, CPT_CORNER, 1, {0, 0}},   {{30000, 0}, CPT_CORNER, 1, {300, 0}},
    {{30000, -20000}, CPT_CORNER, 1, {300, 0}}, {{0, -20000}, CPT_CORNER, 1, {0, 0}},
};

class PieceSpreadDart : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_SPREAD_DART] = &m_tool;
        m_draft.m_classTools[kSpreadPieceClass] = &m_piece;
        m_draft.m_pCurrent = &m_tool;
        m_runner.SetExchangesData(true);
        m_pPiece = new CGPattern(m_style);
        m_style->AddPattern(m_pPiece);
        m_pBorder = new CGBorder(m_pPiece);
        m_pPiece->AddPrimitive(m_pBorder);
        m_pPiece->AddToSize(-1, m_pBorder);
        for (const CCapPoint& b : kBorder) {
            auto* cp = new CGPCtrlPoint(m_pBorder);
            cp->m_nType = b.type;
            cp->m_bGrading = b.grading;
            auto* p = new CGDPPoint(m_pPiece, 0, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, b.at.x + b.step.x * (s - 1), b.at.y + b.step.y * (s - 1));
            m_pPiece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            m_pBorder->AddCtrlPointTail(cp, 0);
            m_P.push_back(cp);
        }
        m_pBorder->SetModified(-1);
        m_pPiece->SetPlacement(1, CPoint(5000, 3000), CPoint(0, 0), 3.14159265358979 / 6);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        DraftBytesTest::TearDown();
    }
    // After a rollback the style is a new one: the piece and its points again.
    void Rebind() {
        POSITION first = m_style->GetFirstPatternPosition();
        m_pPiece = m_style->GetNextPattern(first);
        m_pBorder = dynamic_cast<CGBorder*>(m_pPiece->GetPrimitiveAt(0));
        m_P.clear();
        for (POSITION pos = m_pBorder->GetFirstCtrlPointPosition(); pos;) m_P.push_back(m_pBorder->GetNextCtrlPoint(pos));
    }
    CPoint At(CPoint piecePoint) const { return m_pPiece->PatternToScreen(piecePoint.x, piecePoint.y); }
    void ClickAt(CPoint piecePoint) {
        m_tool.OnMouseMove(0, At(piecePoint));
        m_tool.OnLButtonDown(MK_LBUTTON, At(piecePoint));
        m_tool.OnLButtonUp(0, At(piecePoint));
    }
    // The view point is taken first: a rollback replaces the style.
    void RightClickAt(CPoint piecePoint) {
        const CPoint at = At(piecePoint);
        m_tool.OnMouseMove(0, at);
        m_tool.OnRButtonDown(MK_RBUTTON, at);
        m_tool.OnRButtonUp(0, at);
    }
    // The whole cap chosen by its two end points.
    void ChooseCap() {
        ClickAt(kBorder[0].at);
        ClickAt(kBorder[5].at);
    }
    // Dialog 736 answered: the count, the average, the handling; OK or Cancel.
    void AnswerSegment(int count, const char* average, int mode, bool ok = true) {
        m_runner.ExpectDialog<CInsertDartSegmentDlg>(IDD_INSERT_DART_SEGMENT,
                                                     [=](CInsertDartSegmentDlg& d, CScriptDialogSite& site) {
                                                         site.SetText(IDC_INSERT_DART_COUNT, std::to_string(count));
                                                         d.OnChangeCount();
                                                         site.SetText(IDC_INSERT_DART_AVERAGE, average);
                                                         d.OnChangeAverage();
                                                         const int ids[] = {IDC_INSERT_DART_DART, IDC_INSERT_DART_PLEAT,
                                                                            IDC_INSERT_DART_SMOOTH};
                                                         for (int i = 0; i < 3; ++i) site.SetCheck(ids[i], i == mode);
                                                         d.OnMode();
                                                         if (ok) d.OnOK();
                                                         else d.OnCancel();
                                                     });
    }
    // A fresh piece for the next case.
    void Again() {
        TearDown();
        m_P.clear();
        SetUp();
    }
    // The curve's outline in the size, its first point again at the end.
    static CPointList Closed(CGPCurve* curve, int s) {
        CPointList outline;
        curve->GetPolyline(s, &outline);
        outline.AddTail(outline.GetHead());
        return outline;
    }
    // The border replaced by a round one of points of the type, each placed
    // in a size by the function.
    void RoundBorder(int type, const std::vector<CPoint>& at, const std::function<CPoint(std::size_t, int)>& place) {
        CCtrlPointList points;
        m_P.clear();
        for (std::size_t i = 0; i < at.size(); ++i) {
            auto* cp = new CGPCtrlPoint(m_pBorder);
            cp->m_nType = type;
            auto* p = new CGDPPoint(m_pPiece, 0, 0);
            for (int s = 0; s < 3; ++s) {
                const CPoint q = place(i, s);
                p->SetPos(s, q.x, q.y);
            }
            m_pPiece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            points.AddTail(cp);
            m_P.push_back(cp);
        }
        m_pBorder->SetCtrlPoints(points, 0);
        m_pBorder->SetModified(-1);
    }
    // How many samples every 1 mm along the old path lie more than 0.1 mm
    // off the border in the size.
    int SamplesOffPath(const CPointList& old, int s) const {
        const CPointList outline = Closed(m_pBorder, s);
        double length = 0.0;
        PolylineLengthEx(old, length);
        int off = 0;
        for (double along = 0.0; along <= length; along += 100.0) {
            CPoint at;
            PointAtDistanceFromPos(old, old.GetHeadPosition(), along, at);
            off += DistanceToPolyline(at.x, at.y, outline) > 10.0;
        }
        return off;
    }
    std::vector<CGPCtrlPoint*> BorderPoints() const {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = m_pBorder->GetFirstCtrlPointPosition(); pos;) out.push_back(m_pBorder->GetNextCtrlPoint(pos));
        return out;
    }

    CTSpreadDart m_tool;
    CTPTNSpreadDart m_piece;
    CGPattern* m_pPiece = nullptr;
    CGBorder* m_pBorder = nullptr;
    std::vector<CGPCtrlPoint*> m_P;
};

// One click on a segment goes straight to the lines with that segment as the
// cap; two control points give the run between them (forwards along the
// curve, past its end when the second comes first); the same point twice
// waits for another.
TEST_F(PieceSpreadDart, ChoosesTheCap) {
    struct Case {
        const char* what;
        std::vector<int> clicks;  // control point indices, -1 the straight segment's middle
        int step;
        std::vector<std::pair<int, int>> segments;  // first and last control point of each
    };
    const Case cases[] = {
        {"a segment", {-1}, 1, {{4, 5}}},
        {"two control points", {0, 5}, 1, {{0, 2}, {2, 4}, {4, 5}}},
        {"inside segments", {1, 3}, 1, {{1, 2}, {2, 3}}},
        {"past the curve's end", {5, 0}, 1, {{5, 6}, {6, 7}, {7, 0}}},
        {"the same point twice", {0, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Cancel();
        for (int i : c.clicks) ClickAt(i < 0 ? CPoint(25000, 3000) : kBorder[i].at);
        ASSERT_EQ(m_tool.Variant(), &m_piece);
        EXPECT_EQ(m_piece.m_nStep, c.step);
        ASSERT_EQ(m_piece.m_CapSegments.size(), c.segments.size());
        for (std::size_t k = 0; k < c.segments.size(); ++k) {
            EXPECT_EQ(m_piece.m_CapSegments[k].m_CtrlPoints.front(), m_P[static_cast<std::size_t>(c.segments[k].first)]);
            EXPECT_EQ(m_piece.m_CapSegments[k].m_CtrlPoints.back(), m_P[static_cast<std::size_t>(c.segments[k].second)]);
        }
        if (c.step == 1) {
            const CPoint from = m_piece.m_CapSegments.front().m_CtrlPoints.front()->m_pPoint->GetPos(1);
            const CPoint to = m_piece.m_CapSegments.back().m_CtrlPoints.back()->m_pPoint->GetPos(1);
            EXPECT_EQ(m_piece.m_Outline.GetHead(), from);
            EXPECT_EQ(m_piece.m_Outline.GetTail(), to);
            EXPECT_EQ(m_draft.m_nCursor, kSpreadDartCursor);
        } else {
            EXPECT_EQ(m_piece.m_CapStart, m_P[0]);
        }
    }
    // With the points hidden on screen their design points stand for them.
    const int shownGrade = g_ShowGradePoints, shownOther = g_ShowNonGradePoints;
    g_ShowGradePoints = g_ShowNonGradePoints = 0;
    m_tool.Cancel();
    ClickAt(kBorder[2].at);
    ClickAt(kBorder[4].at);
    EXPECT_EQ(m_piece.m_nStep, 1);
    ASSERT_EQ(m_piece.m_CapSegments.size(), 1u);
    EXPECT_EQ(m_piece.m_CapSegments.front().m_CtrlPoints.front(), m_P[2]);
    g_ShowGradePoints = shownGrade;
    g_ShowNonGradePoints = shownOther;
    m_tool.Cancel();
    ClickAt(kBorder[0].at);
    ClickAt(kBorder[0].at);
    // Hovering repaints only the tool's graphics.
    m_draft.m_nToolGraphics = m_draft.m_nInvalidated = 0;
    m_tool.OnMouseMove(0, At(kBorder[2].at));
    EXPECT_GE(m_draft.m_nToolGraphics, 1);
    EXPECT_EQ(m_draft.m_nInvalidated, 0);
    EXPECT_EQ(m_piece.m_PickState.m_Pick.m_nKind, PICK_CTRL_POINT);
    // The first point and the one under the cursor show by their own marks.
    {
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        const CViewTransform view = m_pPiece->GetPlacedView(m_style->GetViewScale());
        for (CGPCtrlPoint* point : {m_P[0], m_P[2]}) {
            CRecordingDC mark;
            point->Draw(&mark, 1, m_pPiece->GetPlacement(), g_MarkColor1, view);
            EXPECT_TRUE(DrawsWithin(drawn, mark));
        }
    }
    // Waiting after the same point twice: another point completes the cap.
    ClickAt(kBorder[2].at);
    EXPECT_EQ(m_piece.m_nStep, 1);
    EXPECT_EQ(m_piece.m_CapSegments.size(), 1u);
}

// Segments chosen out of order are chained; one that touches neither end of
// the chain is dropped; one chosen twice is chained once; a click on a
// chosen segment takes it out.
TEST_F(PieceSpreadDart, ChainsTheChosenSegments) {
    const std::vector<CLineRef> s = spread_cap::CurveSegments(m_pBorder, 1);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[1].m_nSegmentKind, SEG_ARC);
    struct Case {
        std::vector<int> in, out;
    };
    const Case cases[] = {{{2, 0, 1}, {0, 1, 2}}, {{0, 2}, {0}}, {{1, 1}, {1}}, {{3, 2}, {2, 3}}, {{4}, {4}}};
    for (const Case& c : cases) {
        std::vector<CLineRef> list;
        for (int i : c.in) list.push_back(s[static_cast<std::size_t>(i)]);
        CTPTNSpreadDart::ChainCapSegments(list);
        std::vector<int> got;
        for (const CLineRef& r : list) got.push_back(CTPTNSpreadDart::FindCapSegment(r, s));
        EXPECT_EQ(got, c.out);
    }
    // A window over the corner between the arc and the straight run
    // chooses both; the right click chains them and goes on to the lines.
    const CPoint corner = At(kBorder[4].at);
    m_tool.OnMouseMove(0, corner + CPoint(-20, -20));
    m_tool.OnLButtonDown(MK_LBUTTON, corner + CPoint(-20, -20));
    m_tool.OnMouseMove(MK_LBUTTON, corner + CPoint(20, 20));
    m_tool.OnLButtonUp(0, corner + CPoint(20, 20));
    ASSERT_EQ(m_tool.Variant(), &m_piece);
    EXPECT_EQ(m_piece.m_nStep, 0);
    ASSERT_EQ(m_piece.m_CapSegments.size(), 2u);
    RightClickAt(CPoint(15000, -15000));
    EXPECT_EQ(m_piece.m_nStep, 1);
    ASSERT_EQ(m_piece.m_CapSegments.size(), 2u);
    EXPECT_EQ(m_piece.m_CapSegments.front().m_CtrlPoints.front(), m_P[2]);
    EXPECT_EQ(m_piece.m_CapSegments.back().m_CtrlPoints.back(), m_P[5]);
    CLineRef lone = s[2];
    lone.m_CtrlPoints.resize(1);
    EXPECT_EQ(CTPTNSpreadDart::FindCapSegment(lone, s), -1);
}

// The spread along the whole cap, three 10 mm darts: in every size the cap
// opens three times by 10 mm between points of types 32 and 64 that are the
// darts' ends, the cap's end points and the rest of the border stay as they
// were, the dart lines are hidden two-node lines to the tips. One undo entry,
// holding the bytes of before.
TEST_F(PieceSpreadDart, DartsAlongTheCapInEverySize) {
    const std::vector<BYTE> before = Bytes();
    ChooseCap();
    AnswerSegment(3, "10", 0);
    RightClickAt(CPoint(15000, -10000));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_tool.Variant(), nullptr);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.front() == before);
    const std::vector<CGVDart*> darts = Primitives<CGVDart>(m_pPiece);
    ASSERT_EQ(darts.size(), 3u);
    const std::vector<CGPCtrlPoint*> points = BorderPoints();
    EXPECT_EQ(points.front(), m_P[0]);
    for (int k : {0, 5, 6, 7}) {
        EXPECT_NE(std::find(points.begin(), points.end(), m_P[static_cast<std::size_t>(k)]), points.end()) << k;
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(m_P[static_cast<std::size_t>(k)]->m_pPoint->GetPos(s),
                      CPoint(kBorder[k].at.x + kBorder[k].step.x * (s - 1), kBorder[k].at.y + kBorder[k].step.y * (s - 1)));
    }
    for (CGVDart* dart : darts) {
        CVDartParams params;
        dart->GetParams(&params);
        EXPECT_EQ(params.border, m_pBorder);
        EXPECT_EQ(dart->GetFoldDirection(), 1);
        int first = 0, second = 0;
        for (const CGPCtrlPoint* cp : points) {
            first += cp->m_nType == CPT_OPENING_FIRST && cp->m_pPoint == params.legStart;
            second += cp->m_nType == CPT_OPENING_SECOND && cp->m_pPoint == params.legEnd;
        }
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        ASSERT_NE(params.dartLine, nullptr);
        EXPECT_FALSE(params.dartLine->IsVisible());
        const std::vector<CGDPPoint*> nodes = NodePoints(params.dartLine);
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_EQ(nodes.front(), params.legStart);
        EXPECT_EQ(nodes.back(), params.apex);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("size " + std::to_string(s));
            const CPoint a = params.legStart->GetPos(s), b = params.legEnd->GetPos(s), tip = params.apex->GetPos(s);
            EXPECT_NEAR(PointDistance(a, b), 1000, 4);
            EXPECT_NEAR(PointDistance(a, tip), 5000, 60);
            EXPECT_NEAR(PointDistance(b, tip), PointDistance(a, tip), 10);
            // The tips lie inside the piece, below the cap.
            EXPECT_LT(tip.y, a.y);
        }
    }
    CheckModelInEverySize();
}

// The cap's new control points in the graded sizes: each is placed on the
// size's own unspread cap at the share of the part's length it has in the
// base size, then carried with the part as it opens (turned and scaled
// about the part's fixed end so that its other end lands on the dart's
// leg), so the spline's key points follow the graded curve.
TEST_F(PieceSpreadDart, NewCapPointsAreGradedAlongEachSizesCap) {
    const std::vector<CPointList> caps = spread_cap::CapsInSizes(m_pBorder, m_P[0], m_P[5], 100);
    int head = 0, tail = 0, length = 0;
    m_runner.ExpectDialog<CInsertDartSegmentDlg>(IDD_INSERT_DART_SEGMENT,
                                                 [&](CInsertDartSegmentDlg& d, CScriptDialogSite& site) {
                                                     site.SetText(IDC_INSERT_DART_COUNT, "1");
                                                     d.OnChangeCount();
                                                     site.SetText(IDC_INSERT_DART_AVERAGE, "20");
                                                     d.OnChangeAverage();
                                                     head = d.m_nHead;
                                                     tail = d.m_nTail;
                                                     length = d.m_nLength;
                                                     d.OnOK();
                                                 });
    ChooseCap();
    RightClickAt(CPoint(15000, -10000));
    ASSERT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGVDart*> darts = Primitives<CGVDart>(m_pPiece);
    ASSERT_EQ(darts.size(), 1u);
    CVDartParams params;
    darts[0]->GetParams(&params);
    // Each size's unspread part before the dart, as that size lays it out.
    std::vector<CPointList> unspread;
    for (int s = 0; s < 3; ++s) {
        CSpreadElementList elements;
        ASSERT_TRUE(m_piece.BuildEvenElements(caps[static_cast<std::size_t>(s)], 1, head, tail, length, elements));
        unspread.push_back(elements.GetHead().m_BeforePiece);
    }
    auto carry = [&](const CPointList& points, int s) {
        CPointList out;
        MapPolylineSimilar(unspread[static_cast<std::size_t>(s)].GetHead(), unspread[static_cast<std::size_t>(s)].GetTail(),
                           params.legStart->GetPos(s), points, out);
        return out;
    };
    // The new points between the cap's start and the dart's first leg.
    const std::vector<CGPCtrlPoint*> points = BorderPoints();
    ASSERT_EQ(points.front(), m_P[0]);
    std::vector<CGPCtrlPoint*> inner;
    for (std::size_t i = 1; i < points.size() && points[i]->m_pPoint != params.legStart; ++i) inner.push_back(points[i]);
    ASSERT_GE(inner.size(), 3u);
    for (int s = 0; s < 3; ++s) ASSERT_EQ(m_P[0]->m_pPoint->GetPos(s), unspread[static_cast<std::size_t>(s)].GetHead());
    const CPointList& ub = unspread[1];
    double lb = 0.0;
    PolylineLengthEx(ub, lb);
    for (CGPCtrlPoint* cp : inner) {
        // Its share of the part in the base size: where the base carry took it from.
        CPointList at, back;
        at.AddTail(cp->m_pPoint->GetPos(1));
        MapPolylineSimilar(ub.GetHead(), params.legStart->GetPos(1), ub.GetTail(), at, back);
        // The length along the base part to the foot of that point on it.
        const CPoint q = back.GetHead();
        double share = 0.0, walked = 0.0, nearest = -1.0;
        for (POSITION pos = ub.GetHeadPosition(); pos;) {
            const CPoint a = ub.GetNext(pos);
            if (!pos) break;
            const CPoint b = ub.GetAt(pos);
            const double ab = PointDistance(a, b);
            const double t = ab > 0 ? std::clamp(((q.x - a.x) * double(b.x - a.x) + (q.y - a.y) * double(b.y - a.y)) / (ab * ab), 0.0, 1.0) : 0.0;
            const CPoint foot(static_cast<int>(std::lround(a.x + t * (b.x - a.x))), static_cast<int>(std::lround(a.y + t * (b.y - a.y))));
            const double d = PointDistance(foot, q);
            if (nearest < 0 || d < nearest) {
                nearest = d;
                share = walked + t * ab;
            }
            walked += ab;
        }
        ASSERT_LE(nearest, 3.0) << "the base point stands on the carried part";
        share /= lb;
        for (int s : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "share " << share << ", size " << s);
            const CPointList& us = unspread[static_cast<std::size_t>(s)];
            double ls = 0.0;
            PolylineLengthEx(us, ls);
            CPoint on = us.GetHead();
            PointAtDistanceFromPos(us, us.GetHeadPosition(), share * ls, on);
            CPointList one;
            one.AddTail(on);
            const CPoint want = carry(one, s).GetHead();
            EXPECT_LE(PointDistance(cp->m_pPoint->GetPos(s), want), 3.0)
                << cp->m_pPoint->GetPos(s).x << "," << cp->m_pPoint->GetPos(s).y << " vs " << want.x << "," << want.y;
        }
    }
    CheckModelInEverySize();
}

// One dart over the spline and the arc: the part before it opens about the
// cap's start, so the spline's end inside that part becomes a new corner,
// a grading point like the part's own ends.
TEST_F(PieceSpreadDart, ASegmentEndInsideAPartIsAGradingCorner) {
    ChooseCap();
    AnswerSegment(1, "20", 0);
    RightClickAt(CPoint(15000, -10000));
    ASSERT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGVDart*> darts = Primitives<CGVDart>(m_pPiece);
    ASSERT_EQ(darts.size(), 1u);
    CVDartParams params;
    darts[0]->GetParams(&params);
    const std::vector<CGPCtrlPoint*> points = BorderPoints();
    ASSERT_EQ(points.front(), m_P[0]);
    int joints = 0;
    for (std::size_t i = 1; i < points.size() && points[i]->m_pPoint != params.legStart; ++i) {
        if (points[i]->m_nType != CPT_CORNER) continue;
        ++joints;
        EXPECT_NE(points[i], m_P[2]) << "the spline's old end has moved with the part";
        EXPECT_EQ(points[i]->m_bGrading, 1) << i;
    }
    EXPECT_EQ(joints, 1);
    CheckModelInEverySize();
}

// Dialog 736 with a head and a tail distance: the darts, or the smooth
// widening, keep off the cap's first and last 30 mm, and those stretches keep
// their path in every size, the cap's end points staying the same objects
// where they were.
TEST_F(PieceSpreadDart, HeadAndTailDistancesKeepTheCapsEndStretches) {
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode == 0 ? "darts" : "a smooth widening");
        Again();
        const std::vector<CPointList> caps = spread_cap::CapsInSizes(m_pBorder, m_P[0], m_P[5], 100);
        m_runner.ExpectDialog<CInsertDartSegmentDlg>(
            IDD_INSERT_DART_SEGMENT, [&](CInsertDartSegmentDlg& d, CScriptDialogSite& site) {
                site.SetText(IDC_INSERT_DART_COUNT, "2");
                d.OnChangeCount();
                site.SetText(IDC_INSERT_DART_AVERAGE, "10");
                d.OnChangeAverage();
                site.SetText(IDC_INSERT_DART_HEAD, "30");
                site.SetText(IDC_INSERT_DART_TAIL, "30");
                d.OnChangeDistance();
                EXPECT_EQ(d.m_nHead, 3000);
                EXPECT_EQ(d.m_nTail, 3000);
                const int ids[] = {IDC_INSERT_DART_DART, IDC_INSERT_DART_PLEAT, IDC_INSERT_DART_SMOOTH};
                for (int i = 0; i < 3; ++i) site.SetCheck(ids[i], i == mode);
                d.OnMode();
                d.OnOK();
            });
        ChooseCap();
        RightClickAt(CPoint(15000, -10000));
        ASSERT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(Primitives<CGVDart>(m_pPiece).size(), mode == 0 ? 2u : 0u);
        const std::vector<CGPCtrlPoint*> points = BorderPoints();
        for (int k : {0, 5}) {
            SCOPED_TRACE(testing::Message() << "P" << k);
            ASSERT_NE(std::find(points.begin(), points.end(), m_P[static_cast<std::size_t>(k)]), points.end());
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(m_P[static_cast<std::size_t>(k)]->m_pPoint->GetPos(s),
                          CPoint(kBorder[k].at.x + kBorder[k].step.x * (s - 1),
                                 kBorder[k].at.y + kBorder[k].step.y * (s - 1)));
        }
        for (int s = 0; s < 3; ++s) {
            const CPointList& cap = caps[static_cast<std::size_t>(s)];
            const CPointList now = Closed(m_pBorder, s);
            double length = 0.0;
            PolylineLengthEx(cap, length);
            // The first and the last 29 mm of the old cap, sampled every 0.5 mm.
            for (double d = 0.0; d <= 2900.0; d += 50.0) {
                for (double along : {d, length - d}) {
                    CPoint at;
                    PointAtDistanceFromPos(cap, cap.GetHeadPosition(), along, at);
                    EXPECT_LE(DistanceToPolyline(at.x, at.y, now), 10.0)
                        << "size " << s << ", " << along / 100.0 << " mm along the cap";
                }
            }
        }
        CheckModelInEverySize();
    }
}

// A round border, a closed spline or a circle growing 2 mm a size, with the
// cap between two of its points: the rest of the curve keeps its path in
// every size (rebuilt along it, not left a curve between two new corners),
// and the cap's end points stay the same objects.
TEST_F(PieceSpreadDart, ACapOnARoundBorderKeepsTheRestOfTheCurve) {
    const struct {
        const char* what;
        int type;
        std::vector<CPoint> at;
    } cases[] = {
        {"a closed spline", CPT_CURVE, {{0, 0}, {20000, -20000}, {0, -40000}, {-20000, -20000}}},
        {"a circle", CPT_ARC, {{0, 0}, {17321, -30000}, {-17321, -30000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        RoundBorder(c.type, c.at, [&](std::size_t i, int s) {
            const int scale = 100 + 10 * (s - 1);
            return CPoint(c.at[i].x * scale / 100, (c.at[i].y + 20000) * scale / 100 - 20000);
        });
        const std::vector<CPointList> rest = spread_cap::CapsInSizes(m_pBorder, m_P[2], m_P[1], 100);
        std::vector<std::vector<CPoint>> ends;
        for (CGPCtrlPoint* cp : {m_P[1], m_P[2]})
            ends.push_back({cp->m_pPoint->GetPos(0), cp->m_pPoint->GetPos(1), cp->m_pPoint->GetPos(2)});
        ClickAt(c.at[1]);
        ClickAt(c.at[2]);
        ASSERT_EQ(m_piece.m_nStep, 1);
        AnswerSegment(1, "10", 0);
        RightClickAt(CPoint(0, -20000));
        ASSERT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(Primitives<CGVDart>(m_pPiece).size(), 1u);
        const std::vector<CGPCtrlPoint*> now = BorderPoints();
        for (std::size_t k = 0; k < 2; ++k) {
            ASSERT_NE(std::find(now.begin(), now.end(), m_P[k + 1]), now.end()) << k;
            for (int s = 0; s < 3; ++s) EXPECT_EQ(m_P[k + 1]->m_pPoint->GetPos(s), ends[k][static_cast<std::size_t>(s)]);
        }
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(SamplesOffPath(rest[static_cast<std::size_t>(s)], s), 0)
                << "size " << s << ": samples more than 0.1 mm off the old path";
        CheckModelInEverySize();
    }
}

// The stretch of curve kept beside the cap, graded unevenly, passes one of
// the curve's control points that stays: a round border's own start point,
// or the spline's end that a head distance of 130 mm runs past. That point
// keeps its own place in every size (a share of the whole stretch would
// slide it along the curve) and the stretch keeps its path.
TEST_F(PieceSpreadDart, AKeptStretchKeepsTheCurvesPointsItPasses) {
    const struct {
        const char* what;
        int type;  // of a round border's points; 0: the fixture's cap
        std::vector<CPoint> at, step;
        int kept;  // the point passed
    } cases[] = {
        {"a closed spline",
         CPT_CURVE,
         {{0, 0}, {20000, -20000}, {0, -40000}, {-20000, -20000}},
         {{0, 0}, {0, 0}, {0, 0}, {-400, 0}},
         0},
        {"a circle", CPT_ARC, {{0, 0}, {17321, -30000}, {-17321, -30000}}, {{0, 0}, {0, 0}, {-500, 300}}, 0},
        {"a head distance", 0, {}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        std::vector<CPointList> kept;  // the stretch before, in every size
        if (c.type) {
            RoundBorder(c.type, c.at, [&](std::size_t i, int s) {
                return c.at[i] + CPoint(c.step[i].x * (s - 1), c.step[i].y * (s - 1));
            });
            kept = spread_cap::CapsInSizes(m_pBorder, m_P[2], m_P[1], 100);
            ClickAt(c.at[1]);
            ClickAt(c.at[2]);
            AnswerSegment(1, "10", 0);
        } else {
            // The spline rises 3 mm a size in its middle: its length grades,
            // the cap's start and the spline's end stay.
            for (int s = 0; s < 3; ++s) m_P[1]->m_pPoint->SetPos(s, 5000, 4000 + 300 * (s - 1));
            m_pBorder->SetModified(-1);
            const std::vector<CPointList> caps = spread_cap::CapsInSizes(m_pBorder, m_P[0], m_P[5], 100);
            for (const CPointList& cap : caps) {
                CPoint end;
                PointAtDistanceFromPos(cap, cap.GetHeadPosition(), 12900.0, end);
                CPointList head;
                PolylineStartToPoint(100, cap, end.x, end.y, head);
                kept.push_back(head);
            }
            m_runner.ExpectDialog<CInsertDartSegmentDlg>(IDD_INSERT_DART_SEGMENT,
                                                         [&](CInsertDartSegmentDlg& d, CScriptDialogSite& site) {
                                                             site.SetText(IDC_INSERT_DART_COUNT, "1");
                                                             d.OnChangeCount();
                                                             site.SetText(IDC_INSERT_DART_AVERAGE, "10");
                                                             d.OnChangeAverage();
                                                             site.SetText(IDC_INSERT_DART_HEAD, "130");
                                                             d.OnChangeDistance();
                                                             ASSERT_EQ(d.m_nHead, 13000);
                                                             d.OnOK();
                                                         });
            ChooseCap();
        }
        ASSERT_EQ(m_piece.m_nStep, 1);
        std::vector<CPoint> was;
        CGPCtrlPoint* point = m_P[static_cast<std::size_t>(c.kept)];
        for (int s = 0; s < 3; ++s) was.push_back(point->m_pPoint->GetPos(s));
        RightClickAt(c.type ? CPoint(0, -20000) : CPoint(15000, -10000));
        ASSERT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(Primitives<CGVDart>(m_pPiece).size(), 1u);
        const std::vector<CGPCtrlPoint*> now = BorderPoints();
        ASSERT_NE(std::find(now.begin(), now.end(), point), now.end());
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(point->m_pPoint->GetPos(s), was[static_cast<std::size_t>(s)]) << "size " << s;
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(SamplesOffPath(kept[static_cast<std::size_t>(s)], s), 0)
                << "size " << s << ": samples more than 0.1 mm off the old path";
        CheckModelInEverySize();
    }
}

// A cap that begins at the arc's middle point, which lies 4 mm from the
// arc's start: the short stretch of arc before the cap, a piece of only a
// few polyline points, is rebuilt as an arc again (an arc point between its
// ends), not as a straight run.
TEST_F(PieceSpreadDart, AShortArcBeforeTheCapStaysAnArc) {
    for (int s = 0; s < 3; ++s) m_P[3]->m_pPoint->SetPos(s, 10400, 6150);
    m_pBorder->SetModified(-1);
    CPointList before;
    {
        const CPointList all = spread_cap::CurvePolyline(m_pBorder, 1);
        ExtractOpenPart(100, all, 10000, 6000, 10400, 6150, before);
    }
    ASSERT_GE(before.GetCount(), 2);
    ASSERT_LE(before.GetCount(), 3) << "a stretch of few points";
    ClickAt(CPoint(10400, 6150));
    ClickAt(kBorder[5].at);
    ASSERT_EQ(m_piece.m_nStep, 1);
    AnswerSegment(2, "10", 0);
    RightClickAt(CPoint(15000, -10000));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    const std::vector<CGPCtrlPoint*> points = BorderPoints();
    const auto start = std::find(points.begin(), points.end(), m_P[2]);
    const auto middle = std::find(points.begin(), points.end(), m_P[3]);
    ASSERT_NE(start, points.end());
    ASSERT_NE(middle, points.end());
    ASSERT_LT(start, middle);
    ASSERT_EQ(middle - start, 2) << "one point between the arc's start and the cap";
    EXPECT_EQ((*(start + 1))->m_nType, CPT_ARC);
    CheckModelInEverySize();
}

// Pleats and the smooth kind: three knife pleats folding by the direction
// (direction 0 folds to the other side); smoothing adds nothing, rewrites
// the cap between its kept end points, and makes it longer by about the
// amounts in every size.
TEST_F(PieceSpreadDart, PleatsOrASmoothWidening) {
    ChooseCap();
    AnswerSegment(3, "10", 1);
    RightClickAt(CPoint(15000, -10000));
    const std::vector<CGKnifePleat*> pleats = Primitives<CGKnifePleat>(m_pPiece);
    ASSERT_EQ(pleats.size(), 3u);
    for (CGKnifePleat* pleat : pleats) {
        CPleatParams params;
        pleat->GetParams(&params);
        EXPECT_EQ(params.firstBorder, m_pBorder);
        EXPECT_EQ(params.foldToOtherSide, 1);
        EXPECT_EQ(params.hidden, 1);
        ASSERT_NE(params.lineStart2, nullptr);
        EXPECT_NEAR(PointDistance(params.lineStart1->GetPos(1), params.lineStart2->GetPos(1)), 1000, 4);
        EXPECT_NE(params.lineEnd2, nullptr);
    }
    EXPECT_TRUE(Primitives<CGVDart>(m_pPiece).empty());
    CheckModelInEverySize();

    // Smooth on a fresh style: the rollback-free run from the start.
    std::vector<int> lengthsBefore;
    TearDown();
    m_P.clear();
    SetUp();
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPointList> caps = spread_cap::CapsInSizes(m_pBorder, m_P[0], m_P[5], 100);
        lengthsBefore.push_back(PolylineLength(caps[static_cast<std::size_t>(s)]));
    }
    const std::size_t pointsBefore = BorderPoints().size();
    ChooseCap();
    AnswerSegment(3, "10", 2);
    RightClickAt(CPoint(15000, -10000));
    EXPECT_TRUE(Primitives<CGVDart>(m_pPiece).empty());
    EXPECT_TRUE(Primitives<CGKnifePleat>(m_pPiece).empty());
    EXPECT_NE(BorderPoints().size(), pointsBefore);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    const std::vector<CPointList> caps = spread_cap::CapsInSizes(m_pBorder, m_P[0], m_P[5], 100);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("size " + std::to_string(s));
        EXPECT_GT(PolylineLength(caps[static_cast<std::size_t>(s)]), lengthsBefore[static_cast<std::size_t>(s)] + 2000);
    }
    CheckModelInEverySize();
}

// Spreading the cap keeps the border's seam-line copy: its points beside the
// cap go with the cap's opened parts in every size, each as far from the new
// border as it was from the old one and on the same side of it (a cut-line
// copy outside, a net-line copy inside), its notch with it, and nothing is
// reported dropped; for darts, pleats and the smooth widening. The darts and
// pleats give the copy two points each besides.
TEST_F(PieceSpreadDart, SpreadingCarriesTheSeamLineCopyAlong) {
    for (int run = 0; run < 6; ++run) {
        const int mode = run % 3, off = run < 3 ? 1000 : -1000;
        SCOPED_TRACE("mode " + std::to_string(mode) + " off " + std::to_string(off));
        if (run) Again();
        m_pPiece->m_strName = "Sleeve";
        CGSeamLine* copy = SeamLineCopy(m_pPiece, off);
        CGDPPoint* notched = copy->GetCtrlPointByIndex(2)->m_pPoint;
        auto* notch = new CGSeamLineNotch(m_pPiece, copy, notched, 0, 1, 0);
        m_pPiece->AddPrimitive(notch);
        m_pPiece->AddToSize(-1, notch);
        const std::vector<std::vector<CPoint>> was = CtrlPositions(copy);
        std::vector<const CGDPPoint*> points;
        for (POSITION pos = copy->GetFirstCtrlPointPosition(); pos;) points.push_back(copy->GetNextCtrlPoint(pos)->m_pPoint);
        std::vector<std::vector<double>> apart(was.size());  // [point][size]
        for (std::size_t i = 0; i < was.size(); ++i)
            for (int s = 0; s < 3; ++s)
                apart[i].push_back(DistanceToPolyline(was[i][s].x, was[i][s].y, Closed(m_pBorder, s)));
        const CSeamLineDropWatch watch;
        ChooseCap();
        AnswerSegment(3, "10", mode);
        RightClickAt(CPoint(15000, -10000));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_pBorder->GetSeamLinePartner(), copy);
        EXPECT_EQ(Primitives<CGSeamLine>(m_pPiece).size(), 1u);
        EXPECT_TRUE(watch.Names().empty());
        ASSERT_NE(m_pPiece->FindPrimitive(notch), nullptr);
        EXPECT_TRUE(notch->UsesElement(notched));
        EXPECT_EQ(copy->GetCtrlPointCount(), static_cast<int>(was.size()) + (mode == 2 ? 0 : 2 * 3));
        for (int s = 0; s < 3; ++s) {
            const CPointList outline = Closed(m_pBorder, s);
            for (std::size_t i = 0; i < points.size(); ++i) {
                SCOPED_TRACE("size " + std::to_string(s) + " point " + std::to_string(i));
                ASSERT_NE(copy->FindCtrlPointByPoint(points[i]), nullptr);
                const CPoint p = points[i]->GetPos(s);
                EXPECT_NEAR(DistanceToPolyline(p.x, p.y, outline), apart[i][static_cast<std::size_t>(s)], 150);
                EXPECT_EQ(PointInPolygon(p, outline), off > 0 ? -1 : 1);
                // Beside the cap's inner points the copy moved; beside the
                // lower edges it stayed.
                if (i >= 1 && i <= 4) {
                    EXPECT_GT(PointDistance(p, was[i][static_cast<std::size_t>(s)]), 100);
                }
                if (i >= 6) {
                    EXPECT_EQ(p, was[i][static_cast<std::size_t>(s)]);
                }
            }
        }
        CheckModelInEverySize();
    }
}

// The darts and pleats the spread opens take the seam-line copy with them: the
// copy opens where each one's sides meet it (on their way in for a net-line
// copy inside the border, carried on outwards for a cut-line copy outside)
// in every size, runs through nothing inside the opening, and holds the
// item's seam-line counterpart there, linked to it; exchanged back (F5), the
// copy's openings are the new border's darts and pleats.
TEST_F(PieceSpreadDart, TheOpeningsOpenTheSeamLineCopyToo) {
    for (int run = 0; run < 4; ++run) {
        const int mode = run % 2, off = run < 2 ? 1000 : -1000;
        SCOPED_TRACE("mode " + std::to_string(mode) + " off " + std::to_string(off));
        if (run) Again();
        CGSeamLine* copy = SeamLineCopy(m_pPiece, off);
        ChooseCap();
        AnswerSegment(3, "10", mode);
        RightClickAt(CPoint(15000, -10000));
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_pBorder->GetSeamLinePartner(), copy);
        // Each item: its border end, its inner end, and its counterpart's points.
        struct COpening {
            CGDPPoint *ends[2], *inner[2], *copied[2];
        };
        std::vector<COpening> openings;
        if (mode == 0) {
            for (CGVDart* dart : Primitives<CGVDart>(m_pPiece)) {
                CVDartParams v, w;
                dart->GetParams(&v);
                CGSeamLineVDart* partner = dart->GetSeamLinePartner();
                ASSERT_NE(partner, nullptr);
                EXPECT_EQ(partner->GetSource(), dart);
                partner->GetParams(&w);
                EXPECT_EQ(w.border, copy);
                EXPECT_EQ(w.apex, v.apex);
                openings.push_back({{v.legStart, v.legEnd}, {v.apex, v.apex}, {w.legStart, w.legEnd}});
            }
        } else {
            for (CGKnifePleat* pleat : Primitives<CGKnifePleat>(m_pPiece)) {
                CPleatParams p, q;
                pleat->GetParams(&p);
                CGSeamLineKnifePleat* partner = pleat->GetSeamLinePartner();
                ASSERT_NE(partner, nullptr);
                EXPECT_EQ(partner->GetSource(), pleat);
                partner->GetParams(&q);
                EXPECT_EQ(q.firstBorder, copy);
                EXPECT_EQ(q.lineEnd1, p.lineEnd1);
                EXPECT_EQ(q.lineEnd2, p.lineEnd2);
                openings.push_back({{p.lineStart1, p.lineStart2}, {p.lineEnd1, p.lineEnd2}, {q.lineStart1, q.lineStart2}});
            }
        }
        ASSERT_EQ(openings.size(), 3u);
        std::vector<std::vector<CPoint>> where;  // the copy's opening points, [point][size]
        for (const COpening& o : openings) {
            CGPCtrlPoint* at[2] = {copy->FindCtrlPointByPoint(o.copied[0]), copy->FindCtrlPointByPoint(o.copied[1])};
            ASSERT_TRUE(at[0] && at[1]);
            EXPECT_EQ(at[0]->m_nType | at[1]->m_nType, CPT_OPENING_FIRST | CPT_OPENING_SECOND);
            CGPCtrlPoint* first = at[0]->m_nType == CPT_OPENING_FIRST ? at[0] : at[1];
            CGPCtrlPoint* second = first == at[0] ? at[1] : at[0];
            EXPECT_EQ(CtrlPointsForward(first, second).size(), 2u) << "nothing between";
            // The copy's points on either side of the opening: it ran straight
            // between them across it.
            CGPCtrlPoint *before = nullptr, *after = nullptr;
            copy->GetPrevCtrlPointWrapped(first, &before);
            copy->GetNextCtrlPointWrapped(second, &after);
            ASSERT_TRUE(before && after);
            for (int k = 0; k < 2; ++k) {
                where.push_back({});
                for (int s = 0; s < 3; ++s) {
                    SCOPED_TRACE("side " + std::to_string(k) + " size " + std::to_string(s));
                    const CPoint e = o.ends[k]->GetPos(s), in = o.inner[k]->GetPos(s), p = o.copied[k]->GetPos(s);
                    where.back().push_back(p);
                    // On the side's line (within a tenth of a millimetre), inwards
                    // from its border end for a copy inside, outwards for one
                    // outside, and on the copy as it ran across the opening.
                    const double dx = in.x - e.x, dy = in.y - e.y, len = std::hypot(dx, dy);
                    ASSERT_GT(len, 0.0);
                    const double across = ((p.x - e.x) * dy - (p.y - e.y) * dx) / len;
                    const double along = ((p.x - e.x) * dx + (p.y - e.y) * dy) / len;
                    EXPECT_NEAR(across, 0.0, 10.0);
                    EXPECT_GT(along * (off > 0 ? -1 : 1), 0.0);
                    CPointList bridge;
                    bridge.AddTail(before->m_pPoint->GetPos(s));
                    bridge.AddTail(after->m_pPoint->GetPos(s));
                    EXPECT_LE(DistanceToPolyline(p.x, p.y, bridge), 2.0);
                    const CPointList outline = Closed(m_pBorder, s);
                    EXPECT_EQ(PointInPolygon(p, outline), off > 0 ? -1 : 1);
                }
            }
        }
        CheckModelInEverySize();
        // F5: the copy becomes the border with the openings it holds.
        CTSeamToBorder exchange;
        exchange.Activate();
        exchange.ExchangePiece(m_pPiece);
        exchange.Deactivate();
        std::vector<std::vector<CPoint>> now;
        if (mode == 0) {
            for (CGVDart* dart : Primitives<CGVDart>(m_pPiece)) {
                CVDartParams v;
                dart->GetParams(&v);
                for (CGDPPoint* p : {v.legStart, v.legEnd}) now.push_back({p->GetPos(0), p->GetPos(1), p->GetPos(2)});
            }
        } else {
            for (CGKnifePleat* pleat : Primitives<CGKnifePleat>(m_pPiece)) {
                CPleatParams p;
                pleat->GetParams(&p);
                for (CGDPPoint* q : {p.lineStart1, p.lineStart2}) now.push_back({q->GetPos(0), q->GetPos(1), q->GetPos(2)});
            }
        }
        const auto byPlace = [](const std::vector<CPoint>& a, const std::vector<CPoint>& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](CPoint p, CPoint q) {
                return p.x != q.x ? p.x < q.x : p.y < q.y;
            });
        };
        std::sort(where.begin(), where.end(), byPlace);
        std::sort(now.begin(), now.end(), byPlace);
        EXPECT_EQ(now, where);
        CheckModelInEverySize();
    }
}

// Cancel of the dialog after amounts were typed, Esc at every step, and the
// undo command while the variant is engaged: bytes unchanged, no undo or
// redo entry.
TEST_F(PieceSpreadDart, CancelAndEscLeaveTheStyle) {
    const std::vector<BYTE> before = Bytes();
    ChooseCap();
    AnswerSegment(3, "10", 0, false);
    RightClickAt(CPoint(15000, -10000));
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.Variant(), nullptr);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    // Esc after the first point, and after the cap.
    for (int clicks : {1, 2}) {
        ClickAt(kBorder[0].at);
        if (clicks == 2) ClickAt(kBorder[5].at);
        ASSERT_EQ(m_tool.Variant(), &m_piece);
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        EXPECT_EQ(m_tool.UndoStep(), 1);
        EXPECT_EQ(m_tool.Variant(), &m_piece);
        m_tool.Cancel();
        EXPECT_EQ(m_tool.Variant(), nullptr);
        EXPECT_EQ(m_piece.m_nStep, 0);
        EXPECT_TRUE(Bytes() == before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

// Assistant lines made to begin on the cap in every size: one ending on the
// cap is turned round, one short of it lengthened to it, one across it cut
// to its longer side; one entry for all. A line that cannot reach the cap
// changes nothing.
TEST_F(PieceSpreadDart, SpreadLinesAreFittedOntoTheCap) {
    auto same = [](CPoint p, int, int) { return p; };
    CGDPLine* towards = PieceLine(m_pPiece, {{25000, -12000}, {25000, 3000}}, same)->GetLine();
    CGDPLine* shortOf = PieceLine(m_pPiece, {{15000, 4000}, {15000, -12000}}, same)->GetLine();
    CGDPLine* across = PieceLine(m_pPiece, {{5000, 9000}, {5000, -12000}}, same)->GetLine();
    std::vector<CGDPLine*> lines{towards, shortOf, across};
    int pushed = 0;
    ASSERT_EQ(m_piece.FitSpreadLinesToCap(m_P[0], m_P[5], lines, &pushed), 1);
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    // Ordered along the cap.
    EXPECT_EQ(lines, (std::vector<CGDPLine*>{across, shortOf, towards}));
    const std::vector<CPointList> caps = spread_cap::CapsInSizes(m_pBorder, m_P[0], m_P[5], 100);
    for (CGDPLine* line : lines)
        for (int s = 0; s < 3; ++s) {
            const CPoint head = Positions(line, s).front();
            EXPECT_LT(DistanceToPolyline(head.x, head.y, caps[static_cast<std::size_t>(s)]), 5.0) << s;
            EXPECT_LT(Positions(line, s).back().y, -10000) << s;
        }
    // A line beside the piece that never meets the cap.
    CGDPLine* away = PieceLine(m_pPiece, {{40000, -5000}, {45000, -15000}}, same)->GetLine();
    std::vector<CGDPLine*> missing{away};
    const std::vector<BYTE> now = Bytes();
    int none = 0;
    EXPECT_EQ(m_piece.FitSpreadLinesToCap(m_P[0], m_P[5], missing, &none), 0);
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(Bytes() == now);
    EXPECT_EQ(m_piece.FitSpreadLinesToCap(m_P[0], m_P[0], missing, &none), 0);
}

// A line that points at the cap from its first point and also crosses it
// is lengthened from its first point to the cap in every size, not cut at
// the crossing: the right click on the chosen line fits it before dialog
// 735 opens, and Cancel there takes the fit back.
TEST_F(PieceSpreadDart, ALinePointingAtTheCapIsLengthenedBeforeItIsCut) {
    auto same = [](CPoint p, int, int) { return p; };
    CGDPLine* line = PieceLine(m_pPiece, {{10000, 5000}, {25000, 5000}}, same)->GetLine();
    const std::vector<BYTE> before = Bytes();
    ChooseCap();
    ClickAt(CPoint(17000, 5000));
    ASSERT_EQ(m_piece.m_SpreadLines, (std::vector<CGDPLine*>{line}));
    std::vector<std::vector<CPoint>> fitted;
    m_runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [&](CInsertDartLineDlg& d) {
        for (int s = 0; s < 3; ++s) fitted.push_back(Positions(line, s));
        d.OnCancel();
    });
    // Taken before the right click: the roll-back replaces the style.
    const std::vector<CPointList> caps = spread_cap::CapsInSizes(m_pBorder, m_P[0], m_P[5], 100);
    RightClickAt(CPoint(15000, -15000));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(fitted.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("size " + std::to_string(s));
        const std::vector<CPoint>& at = fitted[static_cast<std::size_t>(s)];
        ASSERT_EQ(at.size(), 2u);
        // On the cap's rising spline left of the first point, the far end kept.
        EXPECT_LT(DistanceToPolyline(at[0].x, at[0].y, caps[static_cast<std::size_t>(s)]), 5.0);
        EXPECT_GT(at[0].x, 4000);
        EXPECT_LT(at[0].x, 10000);
        EXPECT_NEAR(at[0].y, 5000, 2);
        EXPECT_EQ(at[1], CPoint(25000, 5000));
    }
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Old cap points within 0.1 mm of a new one in the base size stay as the
// same objects and take the new positions; the kinds follow the rules; the
// first and last new points only with their flags.
TEST_F(PieceSpreadDart, OldControlPointsNearNewOnesAreKept) {
    auto made = [](std::initializer_list<std::pair<CPoint, int>> at) {
        std::vector<spread_cap::CNewCtrl> out;
        for (const auto& [p, type] : at) {
            spread_cap::CNewCtrl c;
            c.type = type;
            c.pos = {p + CPoint(0, -50), p, p + CPoint(0, 50)};
            out.push_back(c);
        }
        return out;
    };
    // P1 (a curve point at 5000, 4000) against new points 0.09 and 0.1 mm away.
    struct Case {
        const char* what;
        CPoint offset;
        int newType;
        bool start;
        int index;
        bool kept;
        int type;
    } cases[] = {
        {"0.09 mm, inner", {9, 0}, CPT_CORNER, true, 1, true, CPT_CORNER},
        {"0.1 mm", {10, 0}, CPT_CORNER, true, 1, false, CPT_CURVE},
        {"0.09 mm, a spline point", {0, 9}, CPT_CURVE, true, 1, true, CPT_CURVE},
        {"an opening's end", {0, 0}, CPT_OPENING_FIRST, true, 1, true, CPT_OPENING_FIRST},
        {"the first, start flag clear", {0, 0}, CPT_CORNER, false, 0, false, CPT_CURVE},
        {"the first, start flag set", {0, 0}, CPT_STRAIGHT, true, 0, true, CPT_STRAIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_P[1]->m_nType = CPT_CURVE;
        for (int s = 0; s < 3; ++s) m_P[1]->m_pPoint->SetPos(s, 5000, 4000);
        const CPoint p = CPoint(5000, 4000) + c.offset;
        std::vector<spread_cap::CNewCtrl> list =
            c.index == 0 ? made({{p, c.newType}, {{9000, 0}, CPT_CORNER}, {{12000, 0}, CPT_CORNER}})
                         : made({{{0, 0}, CPT_CORNER}, {p, c.newType}, {{12000, 0}, CPT_CORNER}});
        spread_cap::ReuseOldCtrlPoints({m_P[1]}, list, c.start, true, 100, 1);
        const auto& n = list[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(n.reused == m_P[1], c.kept);
        EXPECT_EQ(m_P[1]->m_nType, c.type);
        if (c.kept) {
            for (int s = 0; s < 3; ++s) EXPECT_EQ(m_P[1]->m_pPoint->GetPos(s), n.pos[static_cast<std::size_t>(s)]);
        }
    }
}

// The command's row makes the tool; the piece variant is a class row.
TEST(SpreadDartCatalog, TheCommandAndBothVariantsAreRegistered) {
    RegisterDartsTools();
    const CToolCommand* row = GetToolCatalog().Find(ID_TOOL_SPREAD_DART);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->m_pMake, nullptr);
    const auto& classes = GetToolCatalog().ClassTools();
    for (const char* name : {kSpreadPieceClass, kSpreadDesignClass})
        EXPECT_TRUE(std::any_of(classes.begin(), classes.end(),
                                [name](const CClassTool& t) { return t.m_strClass == name && t.m_pMake; }))
            << name;
}

}  // namespace spreadpiece

namespace spreadpiece {

// The spread at three assistant lines (one from the cap, one short of it,
// one across it) by dialog 735: darts by 10 mm folding counter-clockwise, or
// pleats by an angle of 12 degrees in every size. The lines' assistant
// curves are gone, each opening has a copy of its line from its first end
// into the piece, and the other sizes open by the same amount or angle.
class PieceSpreadAtLines : public PieceSpreadDart {
protected:
    void SetUp() override {
        PieceSpreadDart::SetUp();
        auto same = [](CPoint p, int, int) { return p; };
        m_lines = {PieceLine(m_pPiece, {{25000, 3000}, {25000, -12000}}, same)->GetLine(),
                   PieceLine(m_pPiece, {{15000, 4000}, {15000, -12000}}, same)->GetLine(),
                   PieceLine(m_pPiece, {{5000, 9000}, {5000, -12000}}, same)->GetLine()};
    }
    void ChooseCapAndLines() {
        ChooseCap();
        for (int x : {25000, 15000, 5000}) ClickAt(CPoint(x, -8000));
    }
    void AnswerLines(int mode, const char* even, int direction, int kind, bool ok = true) {
        m_runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [=, this](CInsertDartLineDlg& d,
                                                                             CScriptDialogSite& site) {
            EXPECT_EQ(d.m_nCount, static_cast<int>(m_piece.m_SpreadLines.size()));
            site.SetCheck(IDC_INSERT_LINES_DART, kind == 0);
            site.SetCheck(IDC_INSERT_LINES_PLEAT, kind == 1);
            d.OnKindChange();
            site.SetCheck(IDC_INSERT_LINES_BY_LENGTH, mode == 0);
            site.SetCheck(IDC_INSERT_LINES_BY_ANGLE, mode == 1);
            d.OnModeChange();
            site.SetText(IDC_INSERT_LINES_EVEN, even);
            d.OnChangeEven();
            site.SetCheck(IDC_INSERT_LINES_CLOCKWISE, direction == 0);
            site.SetCheck(IDC_INSERT_LINES_COUNTER, direction == 1);
            d.OnDirectionChange();
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }
    std::vector<CGDPLine*> m_lines;
};

TEST_F(PieceSpreadAtLines, DartsOrPleatsAtTheLinesInEverySize) {
    ChooseCapAndLines();
    ASSERT_EQ(m_piece.m_SpreadLines.size(), 3u);
    EXPECT_EQ(m_piece.m_nStep, 1);
    const std::vector<BYTE> before = Bytes();
    AnswerLines(0, "10", 1, 0);
    RightClickAt(CPoint(15000, -15000));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(Primitives<CGAssistantCurve>(m_pPiece).empty());
    const std::vector<CGVDart*> darts = Primitives<CGVDart>(m_pPiece);
    ASSERT_EQ(darts.size(), 3u);
    for (CGVDart* dart : darts) {
        CVDartParams params;
        dart->GetParams(&params);
        EXPECT_EQ(dart->GetFoldDirection(), 2);
        EXPECT_TRUE(std::find(m_lines.begin(), m_lines.end(), params.dartLine) == m_lines.end());
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("size " + std::to_string(s));
            EXPECT_NEAR(PointDistance(params.legStart->GetPos(s), params.legEnd->GetPos(s)), 1000, 4);
            EXPECT_LT(params.apex->GetPos(s).y, -9000);
        }
    }
    CheckModelInEverySize();

    // Pleats by an angle in a fresh style.
    TearDown();
    m_P.clear();
    SetUp();
    ChooseCapAndLines();
    AnswerLines(1, "12", 0, 1);
    RightClickAt(CPoint(15000, -15000));
    const std::vector<CGKnifePleat*> pleats = Primitives<CGKnifePleat>(m_pPiece);
    ASSERT_EQ(pleats.size(), 3u);
    for (CGKnifePleat* pleat : pleats) {
        CPleatParams params;
        pleat->GetParams(&params);
        EXPECT_EQ(params.foldToOtherSide, 1);
        EXPECT_EQ(params.hidden, 1);
        for (int s = 0; s < 3; ++s) {
            // The chord of 12 degrees at the line's length, in every size.
            const double leg = PointDistance(params.lineStart1->GetPos(s), params.lineEnd1->GetPos(s));
            const double chord = PointDistance(params.lineStart1->GetPos(s), params.lineStart2->GetPos(s));
            EXPECT_NEAR(chord, 2 * leg * std::sin(6 * 3.14159265358979 / 180), 30) << s;
        }
    }
    CheckModelInEverySize();
}

// Cancel of 735 (after amounts were typed), and a spread line that misses
// the cap in one size: the style's bytes as before, no undo or redo entry.
TEST_F(PieceSpreadAtLines, CancelOrALineMissingTheCapLeaveTheStyle) {
    const std::vector<BYTE> before = Bytes();
    ChooseCapAndLines();
    AnswerLines(0, "10", 0, 0, false);
    RightClickAt(CPoint(15000, -15000));
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.Variant(), nullptr);
    Rebind();
    // In the smallest size the line stands beside the piece.
    CGDPLine* off = PieceLine(m_pPiece, {{12000, -2000}, {12000, -12000}}, [](CPoint p, int, int s) {
                        return s == 0 ? p + CPoint(60000, 0) : p;
                    })->GetLine();
    (void)off;
    const std::vector<BYTE> withLine = Bytes();
    ChooseCap();
    ClickAt(CPoint(12000, -8000));
    ClickAt(CPoint(25000, -8000));
    ASSERT_EQ(m_piece.m_SpreadLines.size(), 2u);
    RightClickAt(CPoint(15000, -15000));
    EXPECT_TRUE(Bytes() == withLine);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    // The fit failed before any change: the cap and both lines stay chosen in step 1.
    EXPECT_EQ(m_piece.m_nStep, 1);
    EXPECT_EQ(m_piece.m_SpreadLines.size(), 2u);
    EXPECT_FALSE(m_piece.m_CapSegments.empty());
    // Taking the line that misses the cap out again lets the next right click go on.
    ClickAt(CPoint(12000, -8000));
    EXPECT_EQ(m_piece.m_SpreadLines.size(), 1u);
}

// While spread lines are chosen, the chosen ones and those a box catches
// show in the second mark colour by their own drawing: a dashed, thick
// assistant line stays dashed and thick, not a plain tool polyline.
TEST_F(PieceSpreadAtLines, ChosenAndCaughtLinesShowByTheirOwnDrawing) {
    for (CGDPLine* line : m_lines) {
        line->SetLineType(2);
        line->SetLineWidth(3);
    }
    ChooseCap();
    ClickAt(CPoint(5000, -8000));
    ASSERT_EQ(m_piece.m_SpreadLines, (std::vector<CGDPLine*>{m_lines[2]}));
    const int base = m_style->GetBaseSizeIndex();
    const CViewTransform view = m_pPiece->GetPlacedView(m_style->GetViewScale());
    auto ownWithin = [&](const CRecordingDC& drawn, CGDPLine* line) {
        CRecordingDC mark;
        line->DrawPlaced(base, &mark, m_pPiece->GetPlacement(), g_MarkColor2, view);
        return DrawsWithin(drawn, mark);
    };
    auto curveOf = [&](CGDPLine* line) -> CGAssistantCurve* {
        for (CGAssistantCurve* c : Primitives<CGAssistantCurve>(m_pPiece))
            if (c->GetLine() == line) return c;
        return nullptr;
    };
    // Away from every line: the chosen one shows by itself, not as a candidate.
    m_tool.OnMouseMove(0, At(CPoint(20000, -6000)));
    ASSERT_EQ(m_piece.m_PickState.m_Pick.m_nKind, PICK_NONE);
    {
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        EXPECT_TRUE(ownWithin(drawn, m_lines[2]));
    }
    // A box round the line at 25000 mm/100, not yet released.
    m_tool.OnMouseMove(0, At(CPoint(20000, -6000)));
    m_tool.OnLButtonDown(MK_LBUTTON, At(CPoint(20000, -6000)));
    ASSERT_TRUE(m_piece.m_bBoxPick);
    m_tool.OnMouseMove(MK_LBUTTON, At(CPoint(28000, -10000)));
    ASSERT_FALSE(m_piece.m_BoxPrimitives.empty());
    {
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        EXPECT_TRUE(ownWithin(drawn, m_lines[2]));
        CGAssistantCurve* caught = curveOf(m_lines[0]);
        ASSERT_NE(caught, nullptr);
        CRecordingDC mark;
        caught->DrawWithColor(&mark, m_pPiece->GetPlacement(), base, g_MarkColor2, view);
        EXPECT_TRUE(DrawsWithin(drawn, mark));
    }
    m_tool.OnLButtonUp(0, At(CPoint(28000, -10000)));
    EXPECT_EQ(m_piece.m_SpreadLines.size(), 2u);
}

}  // namespace spreadpiece

namespace spreadpiece {

// A cap that begins inside a segment keeps the curve before it; in a
// one-size style only the previewed elements are used; counter-clockwise
// pleats do not fold over.
TEST_F(PieceSpreadAtLines, RunsInsideSegmentsOneSizeAndFolds) {
    // From P1 (inside the spline) to P5, pleats folding counter-clockwise.
    std::vector<CPointList> leading;
    for (int s = 0; s < 3; ++s) {
        CPointList part;
        ExtractClosedPartForward(100, spread_cap::CurvePolyline(m_pBorder, s), 0, 0, 5000, 4000, part);
        leading.push_back(part);
    }
    ClickAt(kBorder[1].at);
    ClickAt(kBorder[5].at);
    ASSERT_EQ(m_piece.m_nStep, 1);
    for (int x : {25000, 15000}) ClickAt(CPoint(x, -8000));
    AnswerLines(0, "8", 1, 1);
    RightClickAt(CPoint(15000, -15000));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    const std::vector<CGKnifePleat*> pleats = Primitives<CGKnifePleat>(m_pPiece);
    ASSERT_EQ(pleats.size(), 2u);
    for (CGKnifePleat* pleat : pleats) {
        CPleatParams params;
        pleat->GetParams(&params);
        EXPECT_EQ(params.foldToOtherSide, 0);
    }
    // The segment's start and the cap's start stay as they were; between them
    // the curve has new points along its old path in every size.
    const std::vector<CGPCtrlPoint*> points = BorderPoints();
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[0], m_P[0]);
    EXPECT_NE(std::find(points.begin(), points.end(), m_P[1]), points.end());
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(m_P[0]->m_pPoint->GetPos(s), kBorder[0].at);
        EXPECT_EQ(m_P[1]->m_pPoint->GetPos(s), kBorder[1].at);
        CPointList now;
        ExtractClosedPartForward(100, spread_cap::CurvePolyline(m_pBorder, s), 0, 0, 5000, 4000, now);
        ASSERT_GE(now.GetCount(), 2);
        for (const CPoint& p : now) EXPECT_LT(DistanceToPolyline(p.x, p.y, leading[static_cast<std::size_t>(s)]), 30.0);
    }
    CheckModelInEverySize();

    // One size only.
    TearDown();
    m_P.clear();
    SetUp();
    m_style->RemoveSize(2);
    m_style->RemoveSize(0);
    m_style->SetBaseSize(0);
    PieceLine(m_pPiece, {{22000, 4000}, {22000, -10000}}, [](CPoint p, int, int) { return p; });
    ChooseCap();
    ClickAt(CPoint(25000, -8000));
    ClickAt(CPoint(22000, -8000));
    ASSERT_EQ(m_piece.m_SpreadLines.size(), 2u);
    AnswerLines(0, "10", 0, 0);
    RightClickAt(CPoint(15000, -15000));
    ASSERT_EQ(m_bytes.m_nRollBacks, 0);
    const std::vector<CGVDart*> darts = Primitives<CGVDart>(m_pPiece);
    ASSERT_EQ(darts.size(), 2u);
    for (CGVDart* dart : darts) {
        CVDartParams params;
        dart->GetParams(&params);
        EXPECT_NEAR(PointDistance(params.legStart->GetPos(0), params.legEnd->GetPos(0)), 1000, 4);
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

}  // namespace spreadpiece

namespace spreadpiece {

// A closed spread line (a loop from its point on the cap down to its last
// node) opens like an open one from its first node to its last: the dart or
// pleat gets a closed copy of it whose first node is the opening's first end
// and whose last node is the tip, its shape kept (its size nearly), in
// every size.
TEST_F(PieceSpreadAtLines, AClosedSpreadLineGivesAClosedLine) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "dart" : "pleat");
        if (kind == 1) {
            TearDown();
            m_P.clear();
            SetUp();
        }
        CGDPLine* loop = PieceLine(m_pPiece, {{25000, 3000}, {26500, -6000}, {25000, -12000}},
                                   [](CPoint p, int, int) { return p; })->GetLine();
        loop->SetClosed(1);
        ChooseCap();
        ClickAt(CPoint(25000, -8000));
        ClickAt(CPoint(15000, -8000));
        ASSERT_EQ(m_piece.m_SpreadLines.size(), 2u);
        const std::vector<BYTE> before = Bytes();
        AnswerLines(0, "10", 0, kind);
        RightClickAt(CPoint(15000, -15000));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        std::vector<CGDPLine*> lines;
        std::vector<std::pair<CGDPPoint*, CGDPPoint*>> ends;
        for (CGVDart* dart : Primitives<CGVDart>(m_pPiece)) {
            CVDartParams params;
            dart->GetParams(&params);
            lines.push_back(params.dartLine);
            ends.emplace_back(params.legStart, params.legEnd);
            EXPECT_EQ(dart->GetFoldDirection(), 1);
        }
        for (CGKnifePleat* pleat : Primitives<CGKnifePleat>(m_pPiece)) {
            CPleatParams params;
            pleat->GetParams(&params);
            lines.push_back(params.pleatLine);
            ends.emplace_back(params.lineStart1, params.lineStart2);
        }
        ASSERT_EQ(lines.size(), 2u);
        int closed = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_NE(lines[i], nullptr);
            if (!lines[i]->IsClosed()) continue;
            ++closed;
            CGDCtrlPointList nodes;
            lines[i]->GetNodes(&nodes);
            ASSERT_EQ(nodes.GetCount(), 3);
            EXPECT_EQ(nodes.GetHead()->m_pPoint, ends[i].first);
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE("size " + std::to_string(s));
                EXPECT_NEAR(PointDistance(ends[i].first->GetPos(s), ends[i].second->GetPos(s)), 1000, 4);
                // The loop keeps its shape and size from the opening's first
                // end down to a tip near where it ended.
                const CPoint head = nodes.GetHead()->m_pPoint->GetPos(s), tip = nodes.GetTail()->m_pPoint->GetPos(s);
                const CPoint middle = nodes.GetAt(nodes.FindIndex(1))->m_pPoint->GetPos(s);
                const double length = PointDistance(head, tip);
                EXPECT_NEAR(length, 15000, 300);
                EXPECT_NEAR(PointDistance(head, middle) / length, 9124 / 15000.0, 0.005);
                EXPECT_NEAR(PointDistance(middle, tip) / length, 6185 / 15000.0, 0.005);
                EXPECT_LT(PointDistance(tip, CPoint(25000, -12000)), 2500);
            }
        }
        EXPECT_EQ(closed, 1);
        CheckModelInEverySize();
        EXPECT_TRUE(m_bytes.m_entries.front() == before);
    }
}

}  // namespace spreadpiece

namespace spreadpiece {

// Writes the sleeve the insert-darts demonstration opens into the folder
// given to --write-files (scripts/demo/spread-dart-demo.sh): the graded piece with two
// assistant lines stopping short of the arc of its cap, turned half round so that the cap is on
// top.
VL_FILE_WRITER_F(PieceSpreadDart, WriteDemoFile) {
    auto same = [](CPoint p, int, int) { return p; };
    PieceLine(m_pPiece, {{12500, 5000}, {12500, -1000}}, same);
    PieceLine(m_pPiece, {{17500, 5000}, {17500, -1000}}, same);
    m_style->SetViewport(CViewTransform(45.0, CPoint(-71650, -26200)));
    m_pPiece->SetPlacement(1, CPoint(-34600, -10000), CPoint(0, 0), 3.14159265358979);
    const std::vector<BYTE> bytes = Bytes();
    CFile file(std::string(dir) + "/sleeve-cap-piece.gtz", CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

}  // namespace spreadpiece
