// The rectangle tool: four lines in the drafting area, a closed assistant
// curve on a turned piece along the view's axes, typed sizes, the size dialog.
#include "DraftFixture.h"

#include "tooldialogs/RectSizeDlg.h"

#include <numbers>

namespace {

using RectangleTool = DraftTest;

TEST_F(RectangleTool, FourLinesShareTheCornersInTheDraftingArea) {
    CGDPPoint* a = Point({1000, 1000}, 100);
    CGDPPoint* d = Point({9000, 5000}, 200);
    Click(m_rect, {1000, 1000});
    EXPECT_EQ(m_rect.m_nStep, 1);
    EXPECT_EQ(m_rect.CanUndoStep(), 1);
    // A second corner on a point makes the rectangle without the dialog.
    Click(m_rect, {9000, 5000});
    EXPECT_EQ(m_rect.m_nStep, 0);
    EXPECT_EQ(m_doc.m_nPushes, 1);
    // The tool waits for the next rectangle and says so before the pointer moves.
    EXPECT_EQ(m_draft.m_prompts.back(), 39014u);  // "Enter the two corners of the rectangle"
    std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 4u);
    std::vector<CGDPPoint*> ends;
    for (CGDPLine* line : lines) {
        EXPECT_EQ(line->GetNodeCount(), 2);
        EXPECT_EQ(line->IsClosed(), 0);
        for (CGDPPoint* p : NodePoints(line)) ends.push_back(p);
    }
    // A to C, B to D, A to B, C to D: four corners, each used twice.
    ASSERT_EQ(ends.size(), 8u);
    EXPECT_EQ(ends[0], a);
    EXPECT_EQ(ends[3], d);
    EXPECT_EQ(ends[0], ends[4]);
    EXPECT_EQ(ends[1], ends[6]);
    EXPECT_EQ(ends[2], ends[5]);
    EXPECT_EQ(ends[3], ends[7]);
    EXPECT_EQ(ends[2]->GetPos(1), CPoint(9000, 1000));
    EXPECT_EQ(ends[1]->GetPos(1), CPoint(1000, 5000));
    // The snapped corners keep their grading; the new ones have none.
    EXPECT_EQ(ends[3]->GetPos(2), CPoint(9200, 5000));
    EXPECT_EQ(ends[2]->GetPos(2), CPoint(9000, 1000));
    CheckModelInEverySize();
    // Lent to the pen (its box over empty space), the finished rectangle
    // leaves the prompt to the pen.
    m_rect.SetOwner(&m_pen);
    Click(m_rect, {1000, 1000});
    Click(m_rect, {9000, 5000});
    EXPECT_EQ(m_draft.m_prompts.back(), kIdlePromptId);
}

TEST_F(RectangleTool, OnATurnedPieceOneClosedCurveAlongTheViewAxes) {
    CGPattern* piece = Piece({{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}}, CPoint(0, 0), std::numbers::pi / 6);
    const CPoint first = piece->PatternToScreen(10000, 10000);
    const CPoint second = first + CSize(500, 300);
    m_rect.OnMouseMove(0, first);
    m_rect.OnLButtonDown(MK_LBUTTON, first);
    ASSERT_EQ(m_rect.m_FirstPick.m_pPiece, piece);
    m_runner.ExpectDialog<CRectSizeDlg>(IDD_RECT_SIZE, [](CRectSizeDlg& dlg) {
        // Measured along the shown axes.
        EXPECT_EQ(dlg.m_strWidth, "50");
        EXPECT_EQ(dlg.m_strHeight, "30");
        dlg.OnOK();
    });
    m_rect.OnMouseMove(0, second);
    m_rect.OnLButtonDown(MK_LBUTTON, second);
    EXPECT_TRUE(m_runner.Problems().empty());
    std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CGDPLine* line = curves[0]->GetLine();
    EXPECT_EQ(line->IsClosed(), 1);
    std::vector<CPoint> shown;
    for (CGDPPoint* p : NodePoints(line)) shown.push_back(piece->PatternToScreen(p->GetPos(1).x, p->GetPos(1).y));
    ASSERT_EQ(shown.size(), 4u);
    // A, B, D, C: the sides run along the view's axes (within a pixel of rounding).
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    EXPECT_TRUE(near(shown[0].y, shown[1].y));
    EXPECT_TRUE(near(shown[1].x, shown[2].x));
    EXPECT_TRUE(near(shown[2].y, shown[3].y));
    EXPECT_TRUE(near(shown[3].x, shown[0].x));
    EXPECT_TRUE(near(shown[2].x - shown[0].x, 500));
    EXPECT_TRUE(near(shown[2].y - shown[0].y, 300));
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, curves[0]));
    CheckModelInEverySize();
}

TEST_F(RectangleTool, TypedWidthAndHeightGoTowardTheCursor) {
    g_LengthUnit = 2;  // centimetres
    struct Case {
        CPoint cursor;
        CPoint corner;
    } cases[] = {{{30000, 30000}, {60000, 40000}}, {{5000, 5000}, {-40000, -20000}}, {{10000, 45000}, {-40000, 40000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
        Click(m_rect, {10000, 10000});
        Move(m_rect, c.cursor);
        m_draft.m_ptCursor = Px(c.cursor);
        Type(m_rect, "50");
        m_rect.OnEnterDown();
        EXPECT_EQ(m_rect.m_bWidthEntered, 1);
        Type(m_rect, "30");
        m_rect.OnEnterDown();
        EXPECT_EQ(m_rect.m_nStep, 0);
        CGDPLine* last = StyleElements<CGDPLine>().back();  // C to D
        EXPECT_EQ(NodePoints(last)[1]->GetPos(1), c.corner);
    }
}

TEST_F(RectangleTool, TheDialogKeepsTheDragDirectionForTypedSizes) {
    // A drag from (0, 0) to (-30, 20) mm; the dialog shows 30 by 20 and takes a width of 50.
    m_runner.ExpectDialog<CRectSizeDlg>(IDD_RECT_SIZE, [](CRectSizeDlg& dlg) {
        EXPECT_EQ(dlg.m_strWidth, "30");
        EXPECT_EQ(dlg.m_strHeight, "20");
        dlg.m_strWidth = "50";
        dlg.OnChangeSize();
        dlg.OnOK();
    });
    Press(m_rect, {0, 0});
    // A release 29 pixels away is no drag.
    Release(m_rect, {-290, 0});
    EXPECT_EQ(m_rect.m_nStep, 1);
    Move(m_rect, {-3000, 2000}, MK_LBUTTON);
    Release(m_rect, {-3000, 2000});
    EXPECT_TRUE(m_runner.Problems().empty());
    CGDPLine* last = StyleElements<CGDPLine>().back();
    EXPECT_EQ(NodePoints(last)[1]->GetPos(1), CPoint(-5000, 2000));

    // Cancelled, the rectangle is dropped without an undo entry.
    const int pushes = m_doc.m_nPushes;
    m_runner.ExpectDialog<CRectSizeDlg>(IDD_RECT_SIZE, [](CRectSizeDlg& dlg) { dlg.OnCancel(); });
    Click(m_rect, {0, 0});
    Click(m_rect, {20000, 20000});
    EXPECT_EQ(m_rect.m_nStep, 0);
    EXPECT_EQ(m_doc.m_nPushes, pushes);
    // Undo at the first corner cancels the rectangle instead.
    Click(m_rect, {0, 0});
    EXPECT_EQ(m_rect.UndoStep(), 1);
    EXPECT_EQ(m_rect.m_nStep, 0);
    EXPECT_EQ(m_rect.UndoStep(), 0);
}

// A hole of a row along a line has no point of its own: the corner is where
// the user clicked, not on the hole's outline where the pick met it.
TEST_F(RectangleTool, ACornerBesideAHoleAlongALineIsAtTheCursor) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    AddDrillRowOnHiddenLine(piece);
    // The second hole is at (2000, 1000); the click is 0.6 mm beside it.
    Click(m_rect, {2000, 1060});
    ASSERT_EQ(m_rect.m_nStep, 1);
    EXPECT_EQ(m_rect.m_FirstPick.m_nKind, PICK_FREE);
    EXPECT_EQ(m_rect.m_FirstPick.m_pHost, nullptr);
    EXPECT_EQ(m_rect.m_FirstPick.m_pt, CPoint(2000, 1060));
    m_runner.ExpectDialog<CRectSizeDlg>(IDD_RECT_SIZE, [](CRectSizeDlg& dlg) { dlg.OnOK(); });
    Click(m_rect, {12000, 9060});
    EXPECT_TRUE(m_runner.Problems().empty());
    std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<CGDPPoint*> points = NodePoints(curves[0]->GetLine());
    ASSERT_EQ(points.size(), 4u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(points[0]->GetPos(s), CPoint(2000, 1060)) << s;
    CheckModelInEverySize();
}

}  // namespace
