// The round corner on the tool harness: the Bézier preview and its control
// points, lines that do not reach each other and parallel ones, Shift and the
// right button, tangent points fixed on design points, the smooth corner
// dialog, arc mode with a typed distance and with the position dialog, the
// trims, per-size curves on a graded piece sharing their end points, and
// every way out that must leave the file alone.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "platform/RecordingDC.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/curves/SmoothCornerDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/ArcConLine.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <set>

namespace {

using Points = std::vector<CPoint>;

Points ListPoints(const CPointList& list) {
    Points out;
    for (const CPoint& p : list) out.push_back(p);
    return out;
}

class RoundCornerTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Reset();
    }
    // A right angle: line A from (0, 0) to the corner (10000, 0), line B up
    // from the corner to (10000, 10000).
    void RightAngle() {
        m_a = Line({Point({0, 0}), Point({10000, 0})});
        m_b = Line({Point({10000, 0}), Point({10000, 10000})});
    }
    void PickBoth(CPoint onA = {5000, 0}, CPoint onB = {10000, 5000}) {
        Click(m_tool, onA);
        Click(m_tool, onB);
    }
    // The style's lines other than the picked ones that are still there, as their node positions in the base size.
    std::vector<Points> Lines() {
        std::vector<Points> out;
        for (CGDPLine* line : StyleElements<CGDPLine>()) out.push_back(Positions(line, 1));
        return out;
    }
    static bool Near(CPoint a, CPoint b, int within = 30) {
        return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within;
    }

    CTArcConLine m_tool;
    CGDPLine* m_a = nullptr;
    CGDPLine* m_b = nullptr;
};

TEST_F(RoundCornerTool, TheBezierPreviewRunsBetweenTheFeetWithItsControlPointsTowardTheCorner) {
    RightAngle();
    PickBoth();
    ASSERT_EQ(m_tool.m_nStep, 2);
    Move(m_tool, {8000, 2000});
    // Equal distances from the corner: the result begins and ends exactly at
    // the feet, and its middle lies where the Bézier with inner control points
    // 0.642 of the way to the corner puts it.
    const Points result = ListPoints(m_tool.m_ptsResult);
    ASSERT_GE(result.size(), 3u);
    EXPECT_EQ(result.front(), CPoint(8000, 0));
    EXPECT_EQ(result.back(), CPoint(10000, 2000));
    EXPECT_EQ(m_tool.m_ptCorner, CPoint(10000, 0));
    // B(1/2) = (P0 + 3 P1 + 3 P2 + P3) / 8 with P1 = (9284, 0), P2 = (10000, 716).
    const CPoint c[4] = {{8000, 0}, {9284, 0}, {10000, 716}, {10000, 2000}};
    const CPoint mid = CTArcConLine::EvalBezier(c, 0.5);
    EXPECT_TRUE(Near(mid, {9482, 519}, 1)) << mid.x << "," << mid.y;
    EXPECT_NE(std::find(result.begin(), result.end(), mid), result.end());
}

TEST_F(RoundCornerTool, LinesThatDoNotReachMeetWhereTheyWouldAndParallelOnesGiveNoPreview) {
    struct Case {
        const char* what;
        CPoint a0, a1, b0, b1, pickA, pickB, cursor;
        Points ends;  // empty: no preview
        CPoint corner;
    } cases[] = {
        {"short of the corner", {0, 0}, {6000, 0}, {10000, 2000}, {10000, 10000}, {3000, 0}, {10000, 6000},
         {4000, 4000}, {{4000, 0}, {10000, 4000}}, {10000, 0}},
        {"parallel lines", {0, 0}, {6000, 0}, {0, 3000}, {6000, 3000}, {3000, 0}, {3000, 3000}, {2000, 1000}, {},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Line({Point(c.a0), Point(c.a1)});
        Line({Point(c.b0), Point(c.b1)});
        PickBoth(c.pickA, c.pickB);
        Move(m_tool, c.cursor);
        const Points result = ListPoints(m_tool.m_ptsResult);
        if (c.ends.empty()) {
            EXPECT_TRUE(result.empty());
            // A click opens the dialog; OK without a corner makes nothing.
            m_runner.ExpectDialog<CSmoothCornerDlg>(IDD_SMOOTH_CORNER, [](CSmoothCornerDlg& dlg) { dlg.OnOK(); });
            const std::vector<BYTE> before = Bytes();
            Click(m_tool, c.cursor);
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            continue;
        }
        ASSERT_GE(result.size(), 3u);
        EXPECT_EQ(result.front(), c.ends[0]);
        EXPECT_EQ(result.back(), c.ends[1]);
        EXPECT_EQ(m_tool.m_ptCorner, c.corner);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(RoundCornerTool, ShiftTogglesOnceAPressAndTheRightButtonSwitchesTrimmingAndItsCursor) {
    RightAngle();
    // In step 0 the right button is the tool panel's: trimming stays on.
    RightClick(m_tool, {3000, 3000});
    EXPECT_EQ(m_tool.m_bTrim, 1);
    Click(m_tool, {5000, 0});
    RightClick(m_tool, {3000, 3000});
    EXPECT_EQ(m_tool.m_bTrim, 0);
    EXPECT_EQ(m_draft.m_nCursor, 698);
    RightClick(m_tool, {3000, 3000});
    EXPECT_EQ(m_tool.m_bTrim, 1);
    EXPECT_EQ(m_draft.m_nCursor, 697);
    Click(m_tool, {10000, 5000});
    // A tangent point fixed on a design point is freed by the switch.
    m_tool.m_bTangentFixed[0] = 1;
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);  // key repeat
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.m_nMode, 1);
    EXPECT_EQ(m_tool.m_bTangentFixed[0], 0);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.OnShiftUp(), 0);
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.m_nMode, 0);
    m_tool.Cancel();
    // Whatever was toggled, every way back to step 0 starts afresh.
    const std::function<void()> resets[] = {
        [&] { m_tool.Cancel(); },
        [&] { m_tool.UndoStep(); },
        [&] {
            Move(m_tool, {8000, 2000});
            m_runner.ExpectDialog<CSmoothCornerDlg>(IDD_SMOOTH_CORNER, [](CSmoothCornerDlg& dlg) { dlg.OnCancel(); });
            Click(m_tool, {8000, 2000});
        },
    };
    for (const auto& reset : resets) {
        Click(m_tool, {5000, 0});
        Click(m_tool, {10000, 5000});
        RightClick(m_tool, {3000, 3000});
        m_tool.OnShiftDown();
        m_tool.OnShiftUp();
        if (&reset == &resets[2]) m_tool.OnShiftDown(), m_tool.OnShiftUp();
        reset();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_bTrim, 1);
        EXPECT_EQ(m_tool.m_nMode, 0);
        EXPECT_EQ(m_tool.m_nCarryBy, 1);
        EXPECT_EQ(m_tool.m_bTangentFixed[0] + m_tool.m_bTangentFixed[1], 0);
        Move(m_tool, {3000, 3000});
        EXPECT_EQ(m_draft.m_nCursor, 697);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(RoundCornerTool, CornersInTheDraftingAreaTrimTheirLinesAndUndoAsOne) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<Points> lines;  // the style's lines afterwards
        std::vector<int> cornerTypes;
    } cases[] = {
        {"the dialog's OK after a plain click",
         [&] {
             Move(m_tool, {8000, 2000});
             m_runner.ExpectDialog<CSmoothCornerDlg>(IDD_SMOOTH_CORNER, [&](CSmoothCornerDlg& dlg) {
                 // Opened on the feet, measured from the ends at the corner.
                 EXPECT_EQ(dlg.m_strLine1, "20");
                 EXPECT_EQ(dlg.m_ptEnd1, CPoint(10000, 0));
                 EXPECT_EQ(m_tool.m_nStep, 3);
                 dlg.OnOK();
             });
             Click(m_tool, {8000, 2000});
         },
         {}, {}},
        {"two design points fix both tangent points",
         [&] {
             Click(m_tool, {8000, 0});
             EXPECT_EQ(m_tool.m_bTangentFixed[0], 1);
             EXPECT_EQ(m_tool.m_nStep, 2);
             Click(m_tool, {10000, 2000});
         },
         {}, {}},
        {"arc mode with a typed distance along the nearer line",
         [&] {
             m_tool.OnShiftDown();
             Rest(m_tool, {8500, 0});
             Type(m_tool, "20");
             Click(m_tool, {8500, 0});
         },
         {}, {NODE_CORNER, NODE_ARC, NODE_CORNER}},
        {"arc mode through the position dialog",
         [&] {
             m_tool.OnShiftDown();
             m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& dlg) {
                 EXPECT_EQ(m_tool.m_nStep, 3);
                 dlg.m_strLength = "20";
                 dlg.OnChangeLength();
                 dlg.OnOK();
             });
             Click(m_tool, {10000, 1500});
         },
         {}, {NODE_CORNER, NODE_ARC, NODE_CORNER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The Bézier cases' lines carry design points 20 mm from the corner;
        // the arc's lines are single segments, where a normal that misses the
        // other line still finds the arc.
        if (c.cornerTypes.empty()) {
            m_a = Line({Point({0, 0}), Point({8000, 0}), Point({10000, 0})});
            m_b = Line({Point({10000, 0}), Point({10000, 2000}), Point({10000, 10000})});
        } else {
            RightAngle();
        }
        const std::vector<BYTE> before = Bytes();
        PickBoth({5000, 0}, {10000, 5000});
        c.act();
        EXPECT_EQ(m_tool.m_nStep, 0);
        // The picked lines are replaced by their parts away from the corner,
        // joined by the corner line.
        const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 3u);
        CGDPLine* corner = lines[0];
        Points ends = Positions(corner, 1);
        // The arc runs from the line that carries the typed point.
        if (ends.front().x == 10000) std::reverse(ends.begin(), ends.end());
        EXPECT_EQ(ends.front(), CPoint(8000, 0));
        EXPECT_EQ(ends.back(), CPoint(10000, 2000));
        if (!c.cornerTypes.empty()) {
            EXPECT_EQ(NodeTypes(corner), c.cornerTypes);
            EXPECT_TRUE(Near(ends[1], {9414, 586}));
        } else {
            EXPECT_GE(ends.size(), 3u);
            EXPECT_EQ(NodeTypes(corner).front(), NODE_CORNER);
        }
        EXPECT_EQ(Positions(lines[1], 1), (Points{{0, 0}, {8000, 0}}));
        EXPECT_EQ(Positions(lines[2], 1), (Points{{10000, 2000}, {10000, 10000}}));
        // The corner's ends are the lines' own points.
        const std::vector<CGDPPoint*> cornerPoints = NodePoints(corner);
        const std::set<CGDPPoint*> cornerEnds = {cornerPoints.front(), cornerPoints.back()};
        EXPECT_EQ(cornerEnds, (std::set<CGDPPoint*>{NodePoints(lines[1]).back(), NodePoints(lines[2]).front()}));
        CheckModelInEverySize();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_runner.Problems().empty());
    }
}

// While the position dialog of the arc mode is open, the line under the
// cursor is drawn as the working size has it, with dots at both its ends.
TEST_F(RoundCornerTool, ThePositionDialogShowsTheLineUnderTheCursorWithItsEnds) {
    RightAngle();
    PickBoth();
    m_tool.OnShiftDown();
    std::vector<std::string> drawn, expected;
    auto calls = [](const CRecordingDC& dc) {
        std::vector<std::string> out;
        for (const SDCCall& call : dc.GetCalls()) out.push_back(call.ToString());
        return out;
    };
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& dlg) {
        ASSERT_EQ(m_tool.m_nStep, 3);
        CRecordingDC dc, want;
        m_tool.Draw(&dc);
        drawn = calls(dc);
        CPointList line;
        m_b->BuildSizePolyline(m_tool.m_nSize, &line);
        const float width = 1.0f + g_LineThickness;
        m_tool.DrawPointList(nullptr, &want, line, 0, width, g_MarkColor1);
        for (CPoint p : {line.GetHead(), line.GetTail()})
            m_tool.DrawDotMark(nullptr, &want, p.x, p.y, g_MarkColor1, g_PointDotSize);
        expected = calls(want);
        dlg.OnCancel();
    });
    Click(m_tool, {10000, 1500});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(std::search(drawn.begin(), drawn.end(), expected.begin(), expected.end()), drawn.end());
}

// Each length typed into the position dialog moves the pick along the line,
// and the arc preview and the line under the cursor go with it.
TEST_F(RoundCornerTool, ThePositionDialogMovesTheArcPreview) {
    RightAngle();
    PickBoth();
    m_tool.OnShiftDown();
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& dlg) {
        ASSERT_EQ(m_tool.m_nStep, 3);
        for (int mm : {20, 35}) {
            SCOPED_TRACE(mm);
            dlg.m_strLength = std::to_string(mm);
            dlg.OnChangeLength();
            const CPoint placed(10000, mm * 100);
            ASSERT_EQ(m_tool.m_PickState.m_Pick.m_pt, placed);
            ASSERT_GE(m_tool.m_ptsResult.GetCount(), 3);
            const CPointList& arc = m_tool.m_ptsResult;
            EXPECT_TRUE(Near(arc.GetHead(), placed, 2) || Near(arc.GetTail(), placed, 2));
            EXPECT_TRUE(Near(arc.GetHead(), {10000 - mm * 100, 0}, 2) || Near(arc.GetTail(), {10000 - mm * 100, 0}, 2));
            // The line under the cursor is still lit.
            CRecordingDC dc, want;
            m_tool.Draw(&dc);
            CPointList line;
            m_b->BuildSizePolyline(m_tool.m_nSize, &line);
            m_tool.DrawPointList(nullptr, &want, line, 0, 1.0f + g_LineThickness, g_MarkColor1);
            std::vector<std::string> drawn, expected;
            for (const SDCCall& call : dc.GetCalls()) drawn.push_back(call.ToString());
            for (const SDCCall& call : want.GetCalls()) expected.push_back(call.ToString());
            EXPECT_NE(std::search(drawn.begin(), drawn.end(), expected.begin(), expected.end()), drawn.end());
        }
        dlg.OnCancel();
    });
    Click(m_tool, {10000, 1500});
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(RoundCornerTool, LinesWhoseTangentPointsAreTheirEndsGoUnlessTrimmingIsOff) {
    for (const bool trim : {true, false}) {
        SCOPED_TRACE(trim ? "trimming" : "not trimming");
        TearDown();
        SetUp();
        RightAngle();
        PickBoth();
        if (!trim) RightClick(m_tool, {3000, 3000});
        // Design points at the far ends fix both tangent points there: each
        // line runs wholly into the corner.
        Click(m_tool, {0, 0});
        EXPECT_EQ(m_tool.m_bTangentFixed[0], 1);
        Click(m_tool, {10000, 10000});
        EXPECT_EQ(m_tool.m_nStep, 0);
        const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), trim ? 1u : 3u);
        const Points ends = Positions(lines.back(), 1);
        EXPECT_EQ(ends.front(), CPoint(0, 0));
        EXPECT_EQ(ends.back(), CPoint(10000, 10000));
    }
}

TEST_F(RoundCornerTool, BoxesPickTheLinesAndTheFirstLineTwiceIsIgnored) {
    RightAngle();
    // A box over both lines at step 0 takes both.
    DragPx(m_tool, Px({9000, 1000}), Px({11000, -1000}));
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_pLine[0], m_a);
    EXPECT_EQ(m_tool.m_pLine[1], m_b);
    m_tool.Cancel();
    // Step 1: a box over the first line again, or over two lines, keeps step 1.
    Click(m_tool, {5000, 0});
    DragPx(m_tool, Px({4000, 1000}), Px({6000, -1000}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    DragPx(m_tool, Px({9000, 1000}), Px({11000, -1000}));
    EXPECT_EQ(m_tool.m_nStep, 1);
    DragPx(m_tool, Px({9000, 6000}), Px({11000, 4000}));
    EXPECT_EQ(m_tool.m_nStep, 2);
    EXPECT_EQ(m_tool.m_pLine[1], m_b);
    // A click on the first line again is dropped.
    m_tool.Cancel();
    Click(m_tool, {5000, 0});
    Click(m_tool, {6000, 0});
    EXPECT_EQ(m_tool.m_nStep, 1);
}

TEST_F(RoundCornerTool, AGradedPieceGetsOneCurveInEachSizeSharingTwoGradedEnds) {
    // The piece placed unturned, turned a quarter and turned 30 degrees.
    for (const double angle : {0.0, M_PI / 2, M_PI / 6}) {
        SCOPED_TRACE(angle);
        TearDown();
        SetUp();
        // Line A along the bottom, line B up the right; both grow 1000 a size in x
        // except A's first point.
        CGPattern* piece = Piece({{-5000, -5000}, {20000, -5000}, {20000, 20000}, {-5000, 20000}}, {40000, 0}, angle);
        m_style->GetSize(0)->SetShown(0);
        m_style->GetSize(2)->SetShown(0);
        auto grow = [](CPoint p, int index, int size) { return CPoint(p.x + (p.x >= 10000 || index > 0 ? 1000 * (size - 1) : 0), p.y); };
        CGAssistantCurve* a = PieceLine(piece, {{0, 0}, {10000, 0}}, grow);
        CGAssistantCurve* b = PieceLine(piece, {{10000, 0}, {10000, 10000}}, grow);
        for (CGAssistantCurve* c : {a, b})
            for (int s = 0; s < 3; ++s) c->Rebuild(s);
        const std::vector<BYTE> before = Bytes();
        struct Case {
            const char* what;
            int mode;
            bool trim;
        } cases[] = {{"Bézier, trimmed", 0, true}, {"Bézier, untrimmed", 0, false}, {"arc, trimmed", 1, true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            m_tool.Reset();
            Click(m_tool, PieceAt(piece, {5000, 0}));
            Click(m_tool, PieceAt(piece, {10000, 5000}));
            ASSERT_EQ(m_tool.m_nStep, 2);
            EXPECT_EQ(m_tool.m_pCurve[0], a);
            if (!c.trim) RightClick(m_tool, PieceAt(piece, {3000, 3000}));
            if (c.mode == 0) {
                Move(m_tool, PieceAt(piece, {7000, 3000}));
                m_runner.ExpectDialog<CSmoothCornerDlg>(IDD_SMOOTH_CORNER, [](CSmoothCornerDlg& dlg) { dlg.OnOK(); });
                Click(m_tool, PieceAt(piece, {7000, 3000}));
            } else {
                m_tool.OnShiftDown();
                Rest(m_tool, PieceAt(piece, {7500, 0}));
                Type(m_tool, "30");
                Click(m_tool, PieceAt(piece, {7500, 0}));
            }
            EXPECT_EQ(m_tool.m_nStep, 0);
            EXPECT_TRUE(m_runner.Problems().empty());
            // Each size has its own corner, only in that size, 30 mm from the
            // corner along both lines of that size.
            std::vector<CGAssistantCurve*> corners;
            for (CGAssistantCurve* curve : Primitives<CGAssistantCurve>(piece)) {
                const Points at = Positions(curve->GetLine(), 1);
                if (curve != a && curve != b && curve->GetLine()->GetNodeCount() >= 3) corners.push_back(curve);
            }
            ASSERT_EQ(corners.size(), 3u);
            CGDPPoint* shared[2] = {NodePoints(corners[0]->GetLine()).front(), NodePoints(corners[0]->GetLine()).back()};
            for (int s = 0; s < 3; ++s) {
                CGAssistantCurve* corner = corners[static_cast<std::size_t>(s)];
                EXPECT_TRUE(piece->IsOnlyInSize(s, corner)) << s;
                CPointList polyline;
                corner->GetLine()->BuildSizePolyline(s, &polyline);
                const int d = 1000 * (s - 1);
                EXPECT_TRUE(Near(polyline.GetHead(), {7000 + d, 0}, 10)) << s;
                EXPECT_TRUE(Near(polyline.GetTail(), {10000 + d, 3000}, 10)) << s;
                if (c.mode == 1) {
                    EXPECT_EQ(NodeTypes(corner->GetLine()), (std::vector<int>{NODE_CORNER, NODE_ARC, NODE_CORNER}));
                }
                EXPECT_EQ(NodePoints(corner->GetLine()).front(), shared[0]);
                EXPECT_EQ(NodePoints(corner->GetLine()).back(), shared[1]);
                // What the size shows: the trimmed parts end at the corner's ends.
                int inSize = 0;
                for (CGAssistantCurve* curve : Primitives<CGAssistantCurve>(piece)) inSize += piece->IsInSize(s, curve) ? 1 : 0;
                EXPECT_EQ(inSize, 3) << s;
                EXPECT_EQ(piece->IsInSize(s, a) != 0, !c.trim) << s;
            }
            // No point made on the way is left without a use (the lines' own
            // shown points stay where the trimmed parts left them).
            for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
                CGDPPrimitive* e = piece->GetNextCtrlPoint(pos);
                if (auto* p = dynamic_cast<CGDPPoint*>(e); p && !p->IsVisible()) {
                    EXPECT_TRUE(piece->IsCtrlPointUsed(e)) << p->GetPos(0).x << "," << p->GetPos(0).y;
                }
            }
            CheckModelInEverySize();
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            ASSERT_EQ(m_bytes.RollBack(), 1);
            EXPECT_EQ(Bytes(), before);
            piece = m_style->GetPatternAt(0);
            a = Primitives<CGAssistantCurve>(piece)[0];
            b = Primitives<CGAssistantCurve>(piece)[1];
        }
    }
}

// The arc's tangent point is carried to the other sizes by ratio when the
// position dialog was last used by ratio; while the dialog is open the
// result is drawn in the tool colour, not in the size's.
TEST_F(RoundCornerTool, OnAGradedPieceTheArcCarriesByRatioAndStepThreeDrawsInTheToolColour) {
    CGPattern* piece = Piece({{-5000, -5000}, {20000, -5000}, {20000, 20000}, {-5000, 20000}}, {40000, 0});
    m_style->GetSize(0)->SetShown(0);
    m_style->GetSize(2)->SetShown(0);
    m_style->GetSize(1)->SetColor(RGB(0, 0, 250));
    g_MarkColor1 = RGB(250, 0, 0);
    auto grow = [](CPoint p, int index, int size) { return CPoint(p.x + (p.x >= 10000 || index > 0 ? 1000 * (size - 1) : 0), p.y); };
    CGAssistantCurve* a = PieceLine(piece, {{0, 0}, {10000, 0}}, grow);
    CGAssistantCurve* b = PieceLine(piece, {{10000, 0}, {10000, 10000}}, grow);
    for (CGAssistantCurve* c : {a, b})
        for (int s = 0; s < 3; ++s) c->Rebuild(s);
    const int savedMode = g_PointPositionMode;
    g_PointPositionMode = 1;
    Click(m_tool, PieceAt(piece, {5000, 0}));
    Click(m_tool, PieceAt(piece, {10000, 5000}));
    m_tool.OnShiftDown();
    // Step 3: the result as the tool draws it.
    bool toolColour = false;
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [&](CPointPositionDlg& dlg) {
        ASSERT_EQ(m_tool.m_nStep, 3);
        ASSERT_GE(m_tool.m_ptsResult.GetCount(), 3);
        CRecordingDC dc, want;
        m_tool.Draw(&dc);
        m_tool.DrawPointList(piece, &want, m_tool.m_ptsResult, 0, 1.0f + g_LineThickness, g_MarkColor1);
        std::vector<std::string> drawn, expected;
        for (const SDCCall& call : dc.GetCalls()) drawn.push_back(call.ToString());
        for (const SDCCall& call : want.GetCalls()) expected.push_back(call.ToString());
        toolColour = std::search(drawn.begin(), drawn.end(), expected.begin(), expected.end()) != drawn.end();
        dlg.OnCancel();
    });
    Click(m_tool, PieceAt(piece, {7500, 0}));
    EXPECT_TRUE(toolColour) << "the step-3 result is not in the tool colour";
    EXPECT_EQ(m_tool.m_nStep, 0);
    // 30 mm of line A's 100 in the base size: 0.3 of its length in each size.
    Click(m_tool, PieceAt(piece, {5000, 0}));
    Click(m_tool, PieceAt(piece, {10000, 5000}));
    m_tool.OnShiftDown();
    Rest(m_tool, PieceAt(piece, {7500, 0}));
    Type(m_tool, "30");
    Click(m_tool, PieceAt(piece, {7500, 0}));
    g_PointPositionMode = savedMode;
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_runner.Problems().empty());
    std::vector<CGAssistantCurve*> corners;
    for (CGAssistantCurve* curve : Primitives<CGAssistantCurve>(piece))
        if (curve->GetLine()->GetNodeCount() >= 3) corners.push_back(curve);
    ASSERT_EQ(corners.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        CPointList polyline;
        corners[static_cast<std::size_t>(s)]->GetLine()->BuildSizePolyline(s, &polyline);
        const int length = 10000 + 1000 * (s - 1), along = 3 * length / 10;
        CPoint head = polyline.GetHead(), tail = polyline.GetTail();
        if (head.x == length) std::swap(head, tail);
        EXPECT_TRUE(Near(head, {length - along, 0}, 10)) << head.x << "," << head.y;
        EXPECT_TRUE(Near(tail, {length, along}, 10)) << tail.x << "," << tail.y;
    }
    CheckModelInEverySize();
}

TEST_F(RoundCornerTool, EveryWayOutBeforeTheCornerLeavesTheFileAndTheUndoListAlone) {
    RightAngle();
    const std::function<void()> ways[] = {
        [&] { m_tool.Cancel(); },
        [&] { m_tool.UndoStep(); },
        [&] { m_tool.Deactivate(); },
        [&] {
            m_runner.ExpectDialog<CSmoothCornerDlg>(IDD_SMOOTH_CORNER, [&](CSmoothCornerDlg& dlg) {
                dlg.m_strLine1 = "30";
                dlg.OnLine1Change();
                dlg.OnCancel();
            });
            Click(m_tool, {7000, 3000});
        },
        [&] {
            m_tool.OnShiftDown();
            m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](CPointPositionDlg& dlg) { dlg.OnCancel(); });
            Click(m_tool, {8500, 0});
        },
    };
    for (const auto& way : ways) {
        const std::vector<BYTE> before = Bytes();
        m_tool.Reset();
        PickBoth();
        Move(m_tool, {8000, 2000});
        way();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST(RoundCornerSampling, ABezierOfTheModelsSizeStopsAtItsBound) {
    // At a tolerance far below the curve's size the subdivision would go on
    // for millions of points.
    const CPoint c[4] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {1000000000, 1000000000},
                         {-1000000000, 1000000000}};
    const CPointList samples = CTArcConLine::SampleBezier(c, 0.05);
    EXPECT_LE(samples.GetCount(), CTArcConLine::kMaxBezierSamples);
    EXPECT_EQ(samples.GetHead(), c[0]);
    EXPECT_EQ(samples.GetTail(), c[3]);
}

TEST(RoundCornerSampling, TheSegmentAtAPoint) {
    const CPointList line{{0, 0}, {1000, 0}, {1000, 1000}};
    struct Case {
        CPoint p, foot, start, end;
    } cases[] = {
        {{500, 300}, {500, 0}, {0, 0}, {1000, 0}},
        {{1200, 500}, {1000, 500}, {1000, 0}, {1000, 1000}},
        // Past the last vertex: the nearest vertex, its segment backwards.
        {{1500, 1500}, {1000, 1000}, {1000, 1000}, {1000, 0}},
        {{-300, -300}, {0, 0}, {0, 0}, {1000, 0}},
    };
    for (const Case& c : cases) {
        CPoint foot, start, end;
        CTArcConLine::FindSegmentAtPoint(line, c.p, &foot, &start, &end);
        EXPECT_EQ(foot, c.foot);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

}  // namespace
