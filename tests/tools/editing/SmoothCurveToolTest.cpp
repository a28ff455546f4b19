// The re-smoothing tool: the stretch of a border between its corners keeps
// its ends and grading points, clicks toggle the kept set, the right click
// drops the rest in every size; an assistant curve's whole line; Esc, the
// undo command and a tool switch at step 2 leave the piece as it was.
#include "DraftFixture.h"

#include "tools/editing/SmoothCurve.h"

namespace {

// Drives the smoothing tool with simulated mouse events against a graded piece that is built anew
// for each test. A first left click on a curve picks it and takes the tool from step 0 to step 2,
// where further clicks edit the kept set and a right click applies the result. The tests read the
// tool's public state between events, then compare the border or line and the serialized bytes
// with those from before. Model changes are expected only on the right click, so the push count
// stays 0 until then.
class SmoothCurveTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        const CGradedEdgePiece made = AddGradedEdgePiece(m_style, CPoint(3000, 3000));
        m_piece = made.m_pPiece;
        m_border = made.m_pBorder;
        m_cps = made.m_CtrlPoints;
    }
    // Test points are written in piece coordinates, while the mouse handlers take screen points;
    // the piece sits at 3000, 3000, so the two differ.
    CPoint At(CPoint piecePoint) const { return m_piece->PatternToScreen(piecePoint.x, piecePoint.y); }
    void ClickAt(CPoint piecePoint) {
        m_smooth.OnMouseMove(0, At(piecePoint));
        m_smooth.OnLButtonDown(MK_LBUTTON, At(piecePoint));
        m_smooth.OnLButtonUp(0, At(piecePoint));
    }
    void RightClickAt(CPoint piecePoint) {
        m_smooth.OnRButtonDown(MK_RBUTTON, At(piecePoint));
        m_smooth.OnRButtonUp(0, At(piecePoint));
    }
    // Reads the border afresh on each call, so the result shows points dropped since SetUp, which
    // m_cps does not.
    std::vector<CGPCtrlPoint*> BorderPoints() const {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = m_border->GetFirstCtrlPointPosition(); pos;) out.push_back(m_border->GetNextCtrlPoint(pos));
        return out;
    }

    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    // The border's points as SetUp found them, used as identities for comparison; applying the
    // tool does not shorten this list.
    std::vector<CGPCtrlPoint*> m_cps;
    CTSmoothCurve m_smooth;
};

TEST_F(SmoothCurveTest, TheStretchKeepsItsEndsAndGradingPointsInEverySize) {
    const std::vector<BYTE> before = Bytes();
    // The click falls on the course between m_cps[1] at x 8000 and m_cps[2] at x 15000, so no
    // control point is hit and the whole stretch is picked.
    ClickAt({11000, 1800});
    ASSERT_EQ(m_smooth.m_nStep, 2);
    EXPECT_EQ(m_draft.m_nCursor, kCursorSmoothCurve);
    EXPECT_EQ(m_smooth.m_pCurve, m_border);
    EXPECT_EQ(m_smooth.m_RangeCtrlPoints, (std::vector<CGPCtrlPoint*>{m_cps[0], m_cps[1], m_cps[2], m_cps[3], m_cps[4]}));
    // The two ends stay, and so does the grading point m_cps[2]; m_cps[1] and m_cps[3] are the
    // ones to be dropped.
    EXPECT_EQ(m_smooth.m_KeptCtrlPoints, (std::vector<CGPCtrlPoint*>{m_cps[0], m_cps[2], m_cps[4]}));
    EXPECT_GE(m_smooth.m_OldCourse.GetCount(), 2);
    EXPECT_GE(m_smooth.m_Preview.GetCount(), 3);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    RightClickAt({11000, 1800});
    EXPECT_EQ(m_smooth.m_nStep, 0);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    ASSERT_FALSE(m_bytes.m_entries.empty());
    // The entry must hold the state from before the change, otherwise the rollback below could not
    // restore it.
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    const std::vector<CGPCtrlPoint*> left = BorderPoints();
    // Seven points less the two dropped leave five, and the grading point moves up to index 1.
    ASSERT_EQ(left.size(), 5u);
    EXPECT_EQ(left[1], m_cps[2]);
    // The course passes the grading point at its own position in every size.
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        CPointList polyline;
        m_border->GetPolyline(s, &polyline);
        // Size 1 is the base: y is 1800, 2000 and 2200 for sizes 0, 1 and 2.
        const CPoint graded(15000, 2000 + 200 * (s - 1));
        EXPECT_NE(polyline.Find(graded), nullptr);
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SmoothCurveTest, ClicksToggleKeptPointsInRangeOrder) {
    ClickAt({11000, 1800});
    ASSERT_EQ(m_smooth.m_nStep, 2);
    const int previewBefore = m_smooth.m_Preview.GetCount();
    // Rows build on each other, since the tool stays at step 2 throughout; kept holds indices into
    // m_cps after that row's click. Changing the order of rows changes the expected sets.
    struct Step {
        const char* what;
        CPoint at;
        std::vector<int> kept;
    } steps[] = {
        {"an inner point joins in its place", {8000, 1500}, {0, 1, 2, 4}},
        {"a kept inner point leaves", {15000, 2000}, {0, 1, 4}},
        {"the first point stays", {0, 0}, {0, 1, 4}},
        {"a point outside the stretch changes nothing", {30000, 20000}, {0, 1, 4}},
        {"clicked again the point comes back in its place", {15000, 2000}, {0, 1, 2, 4}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ClickAt(step.at);
        std::vector<CGPCtrlPoint*> expected;
        for (int i : step.kept) expected.push_back(m_cps[i]);
        // Vector equality also checks the order: a point that rejoins must go back to its place
        // along the stretch, not to the end.
        EXPECT_EQ(m_smooth.m_KeptCtrlPoints, expected);
    }
    EXPECT_GE(m_smooth.m_Preview.GetCount(), previewBefore > 0 ? 3 : 0);
    RightClickAt({11000, 1800});
    // Only m_cps[3] is missing from the kept set by now, so six of the seven points remain.
    EXPECT_EQ(BorderPoints().size(), 6u);
}

TEST_F(SmoothCurveTest, EscUndoAndASwitchAtStepTwoLeaveThePieceAlone) {
    const std::vector<BYTE> before = Bytes();
    // Way 0 is Cancel, 1 is UndoStep and 2 is Deactivate. Each must bring the tool back to step 0,
    // or the next pass's first click would not pick the curve again.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        ClickAt({11000, 1800});
        ASSERT_EQ(m_smooth.m_nStep, 2);
        EXPECT_EQ(m_smooth.CanUndoStep(), 1);
        if (way == 0) m_smooth.Cancel();
        else if (way == 1) EXPECT_EQ(m_smooth.UndoStep(), 1);
        else m_smooth.Deactivate();
        EXPECT_EQ(m_smooth.m_nStep, 0);
        EXPECT_EQ(m_smooth.m_pCurve, nullptr);
        EXPECT_EQ(m_smooth.CanUndoStep(), 0);
        // With nothing picked, a further undo reports 0, meaning the tool had no step to take
        // back.
        EXPECT_EQ(m_smooth.UndoStep(), 0);
    }
    // Keeping every point and applying changes nothing and leaves no entry.
    ClickAt({11000, 1800});
    // Adds m_cps[1] and m_cps[3] to the three points kept by default, making all five.
    for (CPoint p : {CPoint(8000, 1500), CPoint(22000, 1500)}) ClickAt(p);
    ASSERT_EQ(m_smooth.m_KeptCtrlPoints.size(), 5u);
    RightClickAt({11000, 1800});
    EXPECT_EQ(m_smooth.m_nStep, 0);
    // The count covers the whole test, so it also shows that none of the three abandoned passes
    // pushed an entry.
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SmoothCurveTest, AnAssistantCurvesLineKeepsItsKeyNodes) {
    // The middle node is a grading node moved by 100 per size.
    CGAssistantCurve* curve = AddPieceLine(m_piece, {{{5000, 8000}, {0, 0}, NODE_CORNER, 1},
                                                     {{10000, 10000}, {0, 0}, NODE_CURVE, 0},
                                                     {{15000, 11000}, {0, 100}, NODE_CURVE, 1},
                                                     {{20000, 10000}, {0, 0}, NODE_CURVE, 0},
                                                     {{25000, 8000}, {0, 0}, NODE_CORNER, 1}});
    // Fetched before the tool runs and read again after the right click, so the test also relies
    // on the line being edited in place.
    CGDPLine* line = curve->GetLine();
    const std::vector<BYTE> before = Bytes();
    ClickAt({12500, 10600});
    ASSERT_EQ(m_smooth.m_nStep, 2);
    EXPECT_EQ(m_smooth.m_pCurve, curve);
    // For an assistant curve the stretch is held as nodes, in m_RangeNodes and m_KeptNodes, not as
    // control points.
    EXPECT_EQ(m_smooth.m_RangeNodes.size(), 5u);
    // Both corners and the grading node in the middle; the two curve nodes with grading 0 go.
    EXPECT_EQ(m_smooth.m_KeptNodes.size(), 3u);
    EXPECT_GE(m_smooth.m_Preview.GetCount(), 3);
    RightClickAt({12500, 10600});
    ASSERT_EQ(NodePoints(line).size(), 3u);
    // The surviving middle node keeps its grade: y is 10900, 11000 and 11100 for sizes 0, 1 and 2.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(NodePoints(line)[1]->GetPos(s), CPoint(15000, 11000 + 100 * (s - 1)));
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    CheckModelInEverySize();
}

// The old course and the preview are drawn as wide as every tool's temporary
// lines: the screen line width setting plus one pixel.
TEST_F(SmoothCurveTest, TheCoursesAreDrawnAsWideAsEveryToolsLines) {
    ClickAt({11000, 1800});
    ASSERT_EQ(m_smooth.m_nStep, 2);
    CRecordingDC dc;
    m_smooth.Draw(&dc);
    std::vector<int> widths;
    // Only pens in the two mark colours count, so anything else the tool draws does not affect the
    // check.
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::SelectPen && (c.colour == g_MarkColor1 || c.colour == g_MarkColor2))
            widths.push_back(c.width);
    // Without this the loop below would pass when nothing was drawn.
    ASSERT_FALSE(widths.empty());
    for (int w : widths) EXPECT_EQ(w, GdiPenWidth(1.0f + g_LineThickness));
}

}  // namespace
