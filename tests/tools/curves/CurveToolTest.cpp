// The line tool: point types, closing, straight segments with typed lengths,
// its two dialogs, single points, lines on pieces and across pieces, undo.
#include "DraftFixture.h"

#include "model/edit/PatternGeometry.h"
#include "model/kinds/GDrillHole.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"

namespace {

using CurveTool = DraftTest;

// Types are entered through Shift alone here. The expected list holds 1 for a curve point and 0
// for a corner, so an order of press, click and release that counted the release as a tap would
// show up as a wrong entry.
TEST_F(CurveTool, ShiftMakesCornersAndAShiftTapTogglesTheLastPoint) {
    Click(m_curve, {0, 0});
    // Shift held through a click: a corner, and the release toggles nothing.
    m_curve.OnShiftDown();
    // The Shift press was used up by this click, so the release after it must not count as a tap.
    // If it did, this corner would flip back to a curve point and the second entry below would be
    // 1.
    Click(m_curve, {10000, 0}, MK_SHIFT);
    m_curve.OnShiftUp();
    Click(m_curve, {20000, 5000});
    // A Shift tap between clicks turns that curve point into a corner...
    m_curve.OnShiftDown();
    m_curve.OnShiftUp();
    Click(m_curve, {30000, 0});
    // ...and a second tap back.
    m_curve.OnShiftDown();
    m_curve.OnShiftUp();
    m_curve.OnShiftDown();
    m_curve.OnShiftUp();
    Click(m_curve, {40000, 5000});
    // Click by click: the first point is 1, the Shift click gives 0, the third starts as 1 and one
    // tap makes it 0, the fourth goes 1, 0, 1 over two taps, and the last stays 1.
    EXPECT_EQ(m_curve.m_PointTypes, (std::vector<int>{1, 0, 0, 1, 1}));
    // The right click ends the line on the point already placed and adds none, so five clicks give
    // five nodes. It turns the end types from 1 to corners, while the inner types 0, 0, 1 carry
    // over as they are.
    RightClick(m_curve, {40000, 5000});
    std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    // The right click made both ends corners.
    EXPECT_EQ(NodeTypes(lines[0]), (std::vector<int>{NODE_CORNER, NODE_CORNER, NODE_CORNER, NODE_CURVE, NODE_CORNER}));
    EXPECT_EQ(lines[0]->GetLineType(), g_LineStyle);
    // Five clicks and three taps together leave one undo entry, taken for the finished line.
    EXPECT_EQ(m_doc.m_nPushes, 1);
    EXPECT_EQ(m_curve.m_nStep, 0);
    CheckModelInEverySize();
}

// Closing depends on the identity of the design point, not on coordinates. Both cases draw the
// same triangle and click its start again, but only the one that starts on an existing design
// point ends with the same point object at both ends.
TEST_F(CurveTool, EndingOnTheFirstDesignPointClosesTheLine) {
    CGDPPoint* a = Point({1000, 1000}, 100);
    struct Case {
        const char* what;
        bool onPoint;
        int closed;
    } cases[] = {{"the first design point", true, 1}, {"a new point at the same place", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second start lies well away from the first triangle, so its clicks cannot land on
        // the design point or the line of the case before.
        const CPoint start = c.onPoint ? CPoint(1000, 1000) : CPoint(20000, 20000);
        Click(m_curve, start);
        Click(m_curve, start + CSize(10000, 0));
        Click(m_curve, start + CSize(5000, 8000));
        Click(m_curve, start);
        RightClick(m_curve, start);
        // The style keeps the line of the first pass, so the newest one is taken from the back of
        // the list.
        CGDPLine* line = StyleElements<CGDPLine>().back();
        EXPECT_EQ(line->IsClosed(), c.closed);
        const std::vector<CGDPPoint*> points = NodePoints(line);
        EXPECT_EQ(points.front() == points.back(), c.closed == 1);
        if (c.onPoint) {
            EXPECT_EQ(points.front(), a);
        }
    }
    CheckModelInEverySize();
}

// The cursor gives the direction and the typed text gives the length. The direction is first
// rounded to a 45 degree step.
TEST_F(CurveTool, StraightModeTypedLengthGivesThatLengthAtAFortyFiveDegreeStep) {
    g_LengthUnit = 2;  // centimetres
    Click(m_curve, {0, 0});
    // A right click with one point switches to straight segments.
    RightClick(m_curve, {0, 0});
    EXPECT_EQ(m_curve.m_bStraightMode, 1);
    EXPECT_EQ(m_draft.m_nCursor, 624);
    // A cursor at about 40 degrees snaps to 45.
    Move(m_curve, {7660, 6428});
    // The harness cursor is set to the same place as the move, in pixels, so that both sources of
    // a cursor position agree when Enter places the point.
    m_draft.m_ptCursor = Px({7660, 6428});
    Type(m_curve, "100");
    m_curve.OnEnterDown();
    std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<CGDPPoint*> points = NodePoints(lines[0]);
    ASSERT_EQ(points.size(), 2u);
    // 100 cm is 100000 units of 0.01 mm. At 45 degrees each coordinate is 100000 × 0.70711, which
    // rounds to 70711; the cursor's own distance of about 10000 plays no part.
    EXPECT_EQ(points[1]->GetPos(1), CPoint(70711, 70711));
    EXPECT_EQ(NodeTypes(lines[0]), (std::vector<int>{NODE_CORNER, NODE_CORNER}));
    // The mode stays for the next line.
    EXPECT_EQ(m_curve.m_bStraightMode, 1);
    // A length of nothing, or a cursor on the first point, places nothing.
    Click(m_curve, {0, 30000});
    Move(m_curve, {0, 30000});
    Type(m_curve, "0");
    // A refused confirm returns 0 and keeps the first point, so the step stays at 1 and the user
    // can go on with the same line.
    EXPECT_EQ(m_curve.OnConfirm(), 0);
    EXPECT_EQ(m_curve.m_nStep, 1);
}

TEST_F(CurveTool, TheLengthDialogPlacesTheStraightEndOrDropsTheLine) {
    g_UseSizeDialog = 1;
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Straight mode outlives the line that switched it on, as the test above shows. Without
        // this reset the second pass would begin in straight mode, and its right click would no
        // longer be the switch into it.
        m_curve.m_bStraightMode = 0;
        const int pushes = m_doc.m_nPushes;
        Click(m_curve, {0, 0});
        RightClick(m_curve, {0, 0});
        // The dialog runs inside the click that sets the end point, so the answer has to be queued
        // before that click. The lambda plays the user while the dialog is open.
        m_runner.ExpectDialog<CLengthDlg>(IDD_LENGTH, [&](CLengthDlg& dlg) {
            EXPECT_EQ(dlg.m_ptEnd, CPoint(5000, 0));
            // The direction from the first point to the clicked end is kept and its length
            // replaced: (5000, 0) with 8000 typed becomes (8000, 0).
            dlg.m_strLength = DialogLengthText(8000);
            dlg.OnChangeLength();
            // The typed length moves the end live.
            EXPECT_EQ(m_curve.m_PickState.m_Pick.m_pt, CPoint(8000, 0));
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        Click(m_curve, {5000, 0});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_curve.m_nStep, 0);
        // Cancel drops the whole line, first point included, and leaves no undo entry; OK adds
        // exactly one.
        EXPECT_EQ(m_doc.m_nPushes, pushes + (ok ? 1 : 0));
    }
    std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    // Size 0 is read instead of the base size, which shows that the typed length reached another
    // size too.
    EXPECT_EQ(NodePoints(lines[0])[1]->GetPos(0), CPoint(8000, 0));
}

// A right click after two points opens the dialog for the second one. Distance and angle are
// measured from the first point, so 10000 at angle 0 replaces (3000, 4000) with (10000, 0).
TEST_F(CurveTool, TheLengthAndAngleDialogMovesTheFreeSecondPoint) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int pushes = m_doc.m_nPushes;
        Click(m_curve, {0, 0});
        Click(m_curve, {3000, 4000});
        m_runner.ExpectDialog<CMoveAmountDlg>(IDD_LENGTH_ANGLE, [&](CMoveAmountDlg& dlg) {
            dlg.m_strDistance = DialogLengthText(10000);
            dlg.m_strAngle = "0";
            dlg.OnChangeDistanceAngle();
            // The pick itself changes while the dialog is still open, before OK or Cancel has been
            // chosen.
            EXPECT_EQ(m_curve.m_Picks.back().m_pt, CPoint(10000, 0));
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        RightClick(m_curve, {3000, 4000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_curve.m_nStep, 0);
        EXPECT_EQ(m_doc.m_nPushes, pushes + (ok ? 1 : 0));
    }
    std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(NodePoints(lines[0])[1]->GetPos(2), CPoint(10000, 0));
}

TEST_F(CurveTool, OnePointIsAShownPointOrAPointMarkInEverySize) {
    // A right click with one point down switches straight mode, and a double click begins with
    // such a press. The mode is remembered here to show that the whole double click leaves it as
    // it was.
    const bool straight = m_curve.m_bStraightMode;
    Click(m_curve, {20000, 20000});
    m_curve.OnRButtonDown(MK_RBUTTON, Px({20000, 20000}));
    m_curve.OnRButtonDblClk(MK_RBUTTON, Px({20000, 20000}));
    EXPECT_EQ(m_curve.m_bStraightMode, straight);
    std::vector<CGDPPoint*> points = StyleElements<CGDPPoint>();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->IsVisible(), 1);
    EXPECT_TRUE(StyleElements<CGDPLine>().empty());

    // This piece starts at y = 50000, clear of the point made above, so the second click lands
    // inside the piece and gives a point mark instead of a design point.
    CGPattern* piece = Piece({{0, 50000}, {20000, 50000}, {20000, 70000}, {0, 70000}});
    Click(m_curve, {10000, 60000});
    m_curve.OnRButtonDown(MK_RBUTTON, Px({10000, 60000}));
    m_curve.OnRButtonDblClk(MK_RBUTTON, Px({10000, 60000}));
    std::vector<CGPointMark*> marks = Primitives<CGPointMark>(piece);
    ASSERT_EQ(marks.size(), 1u);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, marks[0]));
    // One entry for the drafting point and one for the mark.
    EXPECT_EQ(m_doc.m_nPushes, 2);
}

TEST_F(CurveTool, ALineOnAPieceIsAnAssistantCurveTiedToItsBorders) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGPPrimitive* border = piece->GetHeadInSize(1);
    // From the left border to the right one, both points on the border's lines.
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](auto& d) { d.OnOK(); });
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](auto& d) { d.OnOK(); });
    // Two dialogs are queued for three clicks: the first and last points lie on the border and ask
    // for their position, while the middle one at (10000, 12000) is inside the piece and asks
    // nothing.
    Click(m_curve, {0, 10000});
    Click(m_curve, {10000, 12000});
    Click(m_curve, {20000, 10000});
    RightClick(m_curve, {20000, 10000});
    EXPECT_TRUE(m_runner.Problems().empty());
    std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CAssistantEnd start, end;
    curves[0]->GetParams(&start, &end);
    // The outline is a single primitive, so both ends are tied to the same one although they lie
    // on opposite sides.
    EXPECT_EQ(start.m_pPrimitive, border);
    EXPECT_EQ(end.m_pPrimitive, border);
    EXPECT_EQ(start.m_nType, TIE_FOLLOWS);
    ASSERT_NE(curves[0]->GetLine(), nullptr);
    // The curve runs along a design line that belongs to the piece and stays hidden. The drafting
    // area gets no line of its own, which the empty list below confirms.
    EXPECT_EQ(curves[0]->GetLine()->GetOwnerPattern(), piece);
    EXPECT_EQ(curves[0]->GetLine()->IsVisible(), 0);
    EXPECT_TRUE(StyleElements<CGDPLine>().empty());
    CheckModelInEverySize();
}

TEST_F(CurveTool, PointsOfAnotherPieceAreCarriedThroughTheWorkArea) {
    CGPattern* first = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGPattern* other =
        Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, CPoint(-40000, 0), std::numbers::pi / 6);
    Click(m_curve, {5000, 5000});
    ASSERT_EQ(m_curve.m_Picks[0].m_pPiece, first);
    // The second point over the other piece, which shows beside the first.
    const CPoint overOther = other->PatternToScreen(5000, 5000);
    // The position is already in screen pixels, so the handlers are called directly; the other
    // clicks go through a helper that takes design units.
    m_curve.OnMouseMove(0, overOther);
    m_curve.OnLButtonDown(MK_LBUTTON, overOther);
    // A copy is taken because the following clicks add to the list of picks and the right click
    // ends the line.
    const CPickInfo second = m_curve.m_Picks.back();
    Click(m_curve, {15000, 15000});
    RightClick(m_curve, {15000, 15000});
    // The piece of the first click owns the result, and the piece crossed on the way gets nothing.
    std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(first);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(Primitives<CGAssistantCurve>(other).empty());
    const std::vector<CGDPPoint*> points = NodePoints(curves[0]->GetLine());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1]->GetOwnerPattern(), first);
    // A pick that names a piece holds that piece's own coordinates and must first be turned and
    // shifted into the work area. Without a piece the position is already there.
    const CPoint work = second.m_pPiece ? PatternToWorkPoint(second.m_pPiece, second.m_pt.x, second.m_pt.y) : second.m_pt;
    EXPECT_EQ(points[1]->GetPos(1), WorkToPatternPoint(first, work.x, work.y));
}

TEST_F(CurveTool, AClickOnADraftingLineMakesANewPointAndLeavesTheLineAlone) {
    CGDPLine* line = Line({Point({0, 0}, 100), Point({10000, 0}, 100)});
    // One answer is enough, since the first click alone falls on the existing line.
    m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](auto& d) { d.OnOK(); });
    Click(m_curve, {4000, 0});
    Click(m_curve, {4000, 10000});
    Click(m_curve, {9000, 10000});
    RightClick(m_curve, {9000, 10000});
    EXPECT_EQ(line->GetNodeCount(), 2);
    CGDPLine* made = StyleElements<CGDPLine>().back();
    CGDPPoint* onLine = NodePoints(made).front();
    // The line's ends are graded by 100 a size in x. A point that moved with them would not stay
    // at x = 4000 in sizes 0 and 2, so equal positions show that the new point is independent of
    // the line.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(onLine->GetPos(s), CPoint(4000, 0));
}

TEST_F(CurveTool, UndoStepsBackToNothing) {
    m_pen.Reset();
    Click(m_curve, {0, 0});
    Click(m_curve, {10000, 0});
    EXPECT_EQ(m_curve.CanUndoStep(), 1);
    // Each step back takes one point off the unfinished line. No document entry is involved, so
    // the push count is still 0 at the end.
    m_curve.UndoStep();
    EXPECT_EQ(m_curve.m_nStep, 1);
    EXPECT_EQ(m_curve.m_Picks.size(), 1u);
    m_curve.UndoStep();
    EXPECT_EQ(m_curve.m_nStep, 0);
    EXPECT_EQ(m_curve.CanUndoStep(), 0);
    EXPECT_EQ(m_doc.m_nPushes, 0);
    // As the pen's helper, the last step back frees the pen too.
    Click(m_pen, {0, 0});
    ASSERT_EQ(m_pen.GetHelper(), &m_curve);
    // With one point placed, this step leaves the line empty. The link must go on both sides: the
    // pen forgets its helper and the helper its owner.
    m_pen.UndoStep();
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_curve.GetOwner(), nullptr);
}

// On a piece a click on a drill hole anchored at a design point starts the
// line at that point, graded as it is; a hole along a line gives a free
// point where the click was.
TEST_F(CurveTool, AClickOnADrillHoleTakesItsAnchorPoint) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    auto* anchor = new CGDPPoint(piece, 0, 1);
    // The anchor is graded by 300 a size in x: 4700, 5000 and 5300 for sizes 0, 1 and 2.
    for (int s = 0; s < 3; ++s) anchor->SetPos(s, 5000 + 300 * (s - 1), 5000);
    piece->AddCtrlPoint(anchor);
    auto* hole = new CGDrillHole(piece, anchor, CGDrillAttr());
    piece->AddPrimitive(hole);
    piece->AddToSize(-1, hole);
    Click(m_curve, {5000, 5000});
    ASSERT_EQ(m_curve.m_nStep, 1);
    EXPECT_EQ(m_curve.m_Picks[0].m_nKind, PICK_POINT);
    EXPECT_EQ(m_curve.m_Picks[0].m_pPoint, anchor);
    Click(m_curve, {15000, 15000});
    Click(m_curve, {15000, 5000});
    RightClick(m_curve, {15000, 5000});
    EXPECT_TRUE(m_runner.Problems().empty());
    std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<CGDPPoint*> points = NodePoints(curves[0]->GetLine());
    ASSERT_EQ(points.size(), 3u);
    // The line uses the anchor object itself, not a new point at the same place, and therefore
    // keeps its grading: 4700 in size 0, where a free point would stand at 5000.
    EXPECT_EQ(points[0], anchor);
    EXPECT_EQ(points[0]->GetPos(0), CPoint(4700, 5000));
    CheckModelInEverySize();
}

// A hole of a row along a line has no point of its own to start from: the
// line starts at a free point where the user clicked, not at the hole.
TEST_F(CurveTool, AClickOnAHoleAlongALineStartsAtTheCursor) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    AddDrillRowOnHiddenLine(piece);
    // The second hole is at (2000, 1000); the click is 0.6 mm beside it.
    Click(m_curve, {2000, 1060});
    ASSERT_EQ(m_curve.m_nStep, 1);
    EXPECT_EQ(m_curve.m_Picks[0].m_nKind, PICK_FREE);
    EXPECT_EQ(m_curve.m_Picks[0].m_pPoint, nullptr);
    EXPECT_EQ(m_curve.m_Picks[0].m_pHost, nullptr);
    // The y of 1060 tells the click from the hole at 1000, so a pick that had snapped to the hole
    // would fail here.
    EXPECT_EQ(m_curve.m_Picks[0].m_pt, CPoint(2000, 1060));
    Click(m_curve, {15000, 15000});
    Click(m_curve, {15000, 10000});
    RightClick(m_curve, {15000, 10000});
    std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<CGDPPoint*> points = NodePoints(curves[0]->GetLine());
    ASSERT_EQ(points.size(), 3u);
    // A free point is ungraded, so the clicked position holds in all three sizes.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(points[0]->GetPos(s), CPoint(2000, 1060)) << s;
    CheckModelInEverySize();
}

}  // namespace
