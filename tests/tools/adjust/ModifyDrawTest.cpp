// What the adjust tool draws of its own: the rubber line from a pressed
// point with the point's mark, the chosen run in the size it was chosen in,
// the line under the cursor with its nodes, the box selection, and the mark
// that the offset dialog moves.
#include "DrawnCalls.h"
#include "ModifyFixture.h"

#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/MoveAmountDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ModifyDrawTest = ModifyPointTest;

struct CModifyProbe : CMarkProbe<CTModify> {
    using CTKSTool::DrawPickMarker;
};

std::unique_ptr<CRecordingDC> Drawing(CTKSTool& tool) {
    auto dc = std::make_unique<CRecordingDC>();
    tool.Draw(dc.get());
    return dc;
}

std::unique_ptr<CRecordingDC> PickMarker(CPoint px, int square) {
    auto dc = std::make_unique<CRecordingDC>();
    CModifyProbe().DrawPickMarker(dc.get(), px.x, px.y, square);
    return dc;
}

}  // namespace

// Pressed on a lone drafting point and moved away: a dotted rubber line from
// the point to the cursor, a round mark on the point and the point drawn for
// editing. On a piece, a grading control point's mark is a square, another's
// a circle.
TEST_F(ModifyDrawTest, APressedPointShowsTheRubberLineAndItsGradingMark) {
    const CPoint cursor(20000, 20000);
    Press(m_modify, {9000, 1000});
    ASSERT_EQ(m_modify.m_PressPick.m_pPoint, m_other);
    Move(m_modify, cursor);
    const auto drawn = Drawing(m_modify);
    CRecordingDC rubber;
    CPointList line;
    line.AddTail(m_style->ScreenToModel(Px({9000, 1000})));
    line.AddTail(m_style->ScreenToModel(Px(cursor)));
    CModifyProbe().DrawPointList(nullptr, &rubber, line, 2, ToolLineWidth(), g_MarkColor1);
    EXPECT_TRUE(DrawsWithin(*drawn, rubber));
    EXPECT_TRUE(DrawsWithin(*drawn, *PickMarker(Px({9000, 1000}), 0)));
    EXPECT_FALSE(DrawsWithin(*drawn, *PickMarker(Px({9000, 1000}), 1)));
    CRecordingDC point;
    m_other->DrawPlacedWithNodes(1, &point, CPlacement(), g_MarkColor1, m_style->GetViewport());
    EXPECT_TRUE(DrawsWithin(*drawn, point));
    m_modify.Reset();

    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0});
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    ASSERT_NE(border, nullptr);
    border->GetCtrlPointByIndex(2)->m_bGrading = 0;
    const struct {
        const char* what;
        CPoint corner;
        int square;
    } corners[] = {{"a grading corner", {8000, 0}, 1}, {"a plain corner", {8000, 6000}, 0}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.what);
        const CPoint px = piece->PatternToScreen(c.corner.x, c.corner.y);
        m_modify.OnMouseMove(0, px);
        m_modify.OnLButtonDown(MK_LBUTTON, px);
        ASSERT_EQ(m_modify.m_PressPick.m_nKind, PICK_POINT);
        ASSERT_NE(m_modify.m_PressPick.m_Elem.m_pCtrlPoint, nullptr);
        Move(m_modify, cursor);
        const auto onPiece = Drawing(m_modify);
        EXPECT_TRUE(DrawsWithin(*onPiece, *PickMarker(px, c.square)));
        EXPECT_FALSE(DrawsWithin(*onPiece, *PickMarker(px, !c.square)));
        m_modify.Reset();
    }
}

// A line under the cursor is drawn with its nodes; a run chosen in a size
// other than the base size shows each of its nodes' marks there and the run
// in that size's own colour.
TEST_F(ModifyDrawTest, TheLineUnderTheCursorAndARunInItsOwnSize) {
    Move(m_modify, {3000, 1000});
    ASSERT_EQ(m_modify.m_PickState.m_Pick.m_pElement, m_line);
    CRecordingDC edit;
    m_line->DrawPlacedWithNodes(1, &edit, CPlacement(), g_MarkColor1, m_style->GetViewport());
    EXPECT_TRUE(DrawsWithin(*Drawing(m_modify), edit));

    for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetColor(RGB(10 * s + 5, 200, 40));
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, 0.0, 100);
    ShowOnly(0);
    Press(m_modify, PieceAt(piece, BorderCorner(piece, 1, 0)));
    Release(m_modify, PieceAt(piece, BorderCorner(piece, 2, 0)));
    ASSERT_EQ(m_modify.m_nSegmentMode, 1);
    ASSERT_EQ(m_modify.m_nSize, 0);
    ASSERT_EQ(m_modify.m_SegmentPolylines.size(), 3u);
    const auto drawn = Drawing(m_modify);
    CRecordingDC run, baseRun;
    const COLORREF colour = m_style->GetSize(0)->GetColor();
    CModifyProbe().DrawPointList(piece, &run, m_modify.m_SegmentPolylines[0], 0, ToolLineWidth(), colour);
    CModifyProbe().DrawPointList(piece, &baseRun, m_modify.m_SegmentPolylines[1], 0, ToolLineWidth(), colour);
    EXPECT_TRUE(DrawsWithin(*drawn, run));
    EXPECT_FALSE(DrawsWithin(*drawn, baseRun));
    for (int corner : {1, 2}) {
        const CPoint at = BorderCorner(piece, corner, 0);
        EXPECT_TRUE(DrawsWithin(*drawn, *PickMarker(piece->PatternToScreen(at.x, at.y), 1))) << corner;
    }
}

// While the offset dialog is open the X mark stands where the typed offset
// puts the point, and a box selection's shapes as they were are drawn in the
// colour of new lines.
TEST_F(ModifyDrawTest, TheOffsetDialogMovesTheMarkAndShowsTheShapesAsTheyWere) {
    // Enter with the cursor at a model point; the dialog is drawn over once
    // 5 mm in x are typed, and then closed.
    const auto drawnWhileTyped = [&](CPoint rest) {
        Rest(m_modify, rest);
        std::unique_ptr<CRecordingDC> typed;
        m_runner.ExpectDialog<CMoveAmountDlg>(IDD_OFFSET, [&](CMoveAmountDlg& dlg) {
            dlg.m_strX = "5";
            dlg.m_strY = "0";
            dlg.OnChangeXY();
            typed = Drawing(m_modify);
            dlg.OnOK();
        });
        m_modify.OnEnterDown();
        m_modify.OnEnterUp();
        return typed;
    };
    std::unique_ptr<CRecordingDC> typed = drawnWhileTyped({9000, 1000});
    ASSERT_NE(typed, nullptr);
    CRecordingDC there, before;
    CModifyProbe().DrawXMark(nullptr, &there, 9500, 1000, g_MarkColor1, g_PointMarkSize2);
    CModifyProbe().DrawXMark(nullptr, &before, 9000, 1000, g_MarkColor1, g_PointMarkSize2);
    EXPECT_TRUE(DrawsWithin(*typed, there));
    EXPECT_FALSE(DrawsWithin(*typed, before));

    DragPx(m_modify, Px({500, 500}), Px({5500, 1500}));  // the line's first two nodes
    ASSERT_EQ(m_modify.m_bLeftBox, 1);
    CPointList wholeLine;
    m_line->BuildSizePolyline(1, &wholeLine);
    typed = drawnWhileTyped({20000, 20000});
    ASSERT_NE(typed, nullptr);
    CRecordingDC asItWas;
    CModifyProbe().DrawPointList(nullptr, &asItWas, wholeLine, 0, ToolLineWidth(), g_LineColor);
    EXPECT_TRUE(DrawsWithin(*typed, asItWas));
}

// A line handed to the point sub-tool: the line as it was picked in its own
// colour, the line as it is with its nodes in the tool colour, and by state
// the mark of the node under the cursor or the cross where a node would go.
TEST_F(ModifyDrawTest, TheHeldLineShowsItsNodesAndWhatTheCursorIsOn) {
    // A mark size of its own, so that the marks drawn are the setting's.
    struct CMarkSize {
        int kept = g_PointMarkSize2;
        CMarkSize() { g_PointMarkSize2 = 7; }
        ~CMarkSize() { g_PointMarkSize2 = kept; }
    } markSize;
    m_line->SetColor(RGB(1, 2, 3));
    const struct {
        const char* what;
        CPoint rest;
        int state;
    } cases[] = {{"on a node", {5000, 1000}, CTModifyPointCurve::kOnNode},
                 {"on the line", {5000, 3000}, CTModifyPointCurve::kOnLine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HoldLine(m_line, {3000, 1000}, c.rest);
        ASSERT_EQ(m_pointCurve.m_nState, c.state);
        const auto drawn = Drawing(m_modify);
        CRecordingDC picked, now, mark;
        CModifyProbe().DrawPointList(nullptr, &picked, m_pointCurve.m_Polyline, 0, ToolLineWidth(), RGB(1, 2, 3));
        m_line->DrawPlacedWithNodes(1, &now, CPlacement(), g_MarkColor1, m_style->GetViewport());
        if (c.state == CTModifyPointCurve::kOnNode)
            CModifyProbe().DrawPointMark(nullptr, &mark, 5000, 1000, g_MarkColor1, g_PointDotSize, 7);
        else
            CModifyProbe().DrawXMark(nullptr, &mark, m_pointCurve.m_ptInsert.x, m_pointCurve.m_ptInsert.y,
                                     g_MarkColor1, 7);
        EXPECT_TRUE(DrawsWithin(*drawn, picked));
        EXPECT_TRUE(DrawsWithin(*drawn, now));
        EXPECT_TRUE(DrawsWithin(*drawn, mark));
        m_modify.Reset();
    }
}
