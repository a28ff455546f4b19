// The line-adjust tool: a drafting line or a piece's border chosen by a
// click, the dialog's OK reshaping the run (length by each of the four ways,
// straightness, end offset) size by size on a piece and alike in every size
// in the drafting area; a length that cannot be reached leaving the line;
// two points on a border taking the shorter way round whichever way it runs;
// the move-line-end function by click and by a typed offset; Shift, Esc,
// Cancel and the undo command.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/RectMapping.h"
#include "platform/RecordingDC.h"
#include "platform/Rounding.h"

#include <algorithm>
#include "tooldialogs/DialogText.h"
#include "tooldialogs/curves/LineAdjustDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/curves/CurveAdjust.h"

#include <cmath>

namespace {

class CurveAdjustTest : public DraftBytesTest {
protected:
    // An open drafting line bent at its middle: (0,0), (10000,0), (20000,5000).
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_a = Point({0, 0});
        m_b = Point({10000, 0});
        m_c = Point({20000, 5000});
        m_line = Line({m_a, m_b, m_c});
        m_adjust.Activate();
    }
    // Clicks the line near its end and answers the dialog with the script.
    void AdjustLine(CPoint at, const std::function<void(CLineAdjustDlg&)>& script) {
        m_runner.ExpectDialog<CLineAdjustDlg>(IDD_LINE_ADJUST, script);
        Click(m_adjust, at);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
    }
    static double Length(CGDPLine* line, int size) {
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        return ExactPolylineLength(polyline);
    }

    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_c = nullptr;
    CGDPLine* m_line = nullptr;
    CTCurveAdjust m_adjust;
};

TEST_F(CurveAdjustTest, LengthByEachWayOnADraftingLineInEverySize) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        int direction;
        const char* length;  // mm
    } cases[] = {
        {"the head moves horizontally", 0, "230"},
        {"the head moves vertically", 1, "230"},
        {"the head moves along the chord", 2, "190"},
        {"the bulge grows between fixed ends", 3, "230"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CPoint head0 = m_c->GetPos(1), tail0 = m_a->GetPos(1);
        AdjustLine({19000, 4500}, [&](CLineAdjustDlg& dlg) {
            EXPECT_EQ(dlg.m_Measured[1], RoundClamp(Length(m_line, 1)));
            dlg.m_nDirection = c.direction;
            EXPECT_EQ(dlg.OnCellEdited(1, 2, c.length), 1);
            dlg.OnOK();
        });
        EXPECT_EQ(m_adjust.m_nStep, 0);
        EXPECT_EQ(m_adjust.m_nDirection, c.direction);
        const double wanted = std::atof(c.length) * 100;
        for (int s = 0; s < 3; ++s) {
            EXPECT_NEAR(Length(m_line, s), wanted, 5.0) << "size " << s;
            EXPECT_EQ(m_c->GetPos(s), m_c->GetPos(1));
        }
        EXPECT_EQ(m_a->GetPos(1), tail0);
        const CPoint head = m_c->GetPos(1);
        if (c.direction == 0) {
            EXPECT_EQ(head.y, head0.y);
        } else if (c.direction == 1) {
            EXPECT_EQ(head.x, head0.x);
        } else if (c.direction == 3) {
            EXPECT_EQ(head, head0);
        }
        CheckModelInEverySize();
        // Undo after finishing gives the bytes of before.
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_a = StyleElements<CGDPPoint>()[0];
        m_b = StyleElements<CGDPPoint>()[1];
        m_c = StyleElements<CGDPPoint>()[2];
        m_line = StyleElements<CGDPLine>()[0];
        m_adjust.Reset();
    }
}

TEST_F(CurveAdjustTest, AnUnreachableLengthLeavesTheLineWithNoMessage) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        int direction;
        const char* length;
    } cases[] = {
        {"below the chord with fixed ends", 3, "150"},
        {"a vertical gap larger than the length", 0, "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdjustLine({19000, 4500}, [&](CLineAdjustDlg& dlg) {
            dlg.m_nDirection = c.direction;
            dlg.OnCellEdited(1, 2, c.length);
            m_draft.m_prompts.clear();
            dlg.OnOK();
        });
        EXPECT_EQ(m_adjust.m_bFitFailed, 1);
        // The line simply stays as it was: from OK on, only the idle prompt shows.
        for (UINT prompt : m_draft.m_prompts) EXPECT_EQ(prompt, kIdlePromptId);
        // The entry stays; the style is as before.
        ASSERT_FALSE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(CurveAdjustTest, StraightnessAndOffsetInTheDraftingArea) {
    // Straightness along the chord: the head lands 150 mm from the tail on the chord.
    AdjustLine({19000, 4500}, [&](CLineAdjustDlg& dlg) {
        dlg.m_nMode = 1;
        dlg.OnMode();
        dlg.m_nDirection = 2;
        dlg.OnCellEdited(1, 2, "150");
        dlg.OnOK();
    });
    const double chord = std::atan2(5000.0, 20000.0);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(m_c->GetPos(s).x, 15000 * std::cos(chord), 1.0);
        EXPECT_NEAR(m_c->GetPos(s).y, 15000 * std::sin(chord), 1.0);
    }
    // Both ends along the chord: the head first goes 5 mm out, then the tail.
    const CPoint head = m_c->GetPos(1);
    AdjustLine({19000 * 15 / 20, 4500 * 15 / 20}, [&](CLineAdjustDlg& dlg) {
        dlg.m_nMode = 1;
        dlg.OnMode();
        dlg.m_nDirection = 3;
        dlg.OnCellEdited(1, 3, "10");
        dlg.OnOK();
    });
    EXPECT_NEAR(PointDistance(m_a->GetPos(1), m_c->GetPos(1)), 16000, 2);
    EXPECT_NEAR(PointDistance(head, m_c->GetPos(1)), 500, 2);
    // An offset of the head: the same in every size.
    const CPoint before = m_c->GetPos(1);
    const CPoint nearEnd((m_b->GetPos(1).x + 9 * before.x) / 10, (m_b->GetPos(1).y + 9 * before.y) / 10);
    AdjustLine(nearEnd, [&](CLineAdjustDlg& dlg) {
        dlg.m_nMode = 2;
        dlg.OnMode();
        dlg.OnCellEdited(1, 2, "10");
        dlg.OnCellEdited(1, 3, "20");
        dlg.OnOK();
    });
    for (int s = 0; s < 3; ++s) EXPECT_EQ(m_c->GetPos(s), CPoint(before.x + 1000, before.y - 2000));
}

// Straightness keeping the head's y (or x): the head lands the wanted
// distance from the tail on its own side, or on the tail's vertical (or
// horizontal) when the distance is shorter than the gap across.
TEST_F(CurveAdjustTest, StraightnessAlongAnAxisStopsAtTheTailsLine) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        int direction;
        const char* length;  // mm
        CPoint head;
    } cases[] = {
        {"horizontally, reachable", 0, "250", {24495, 5000}},
        {"horizontally, shorter than the gap in y", 0, "30", {0, 5000}},
        {"vertically, shorter than the gap in x", 1, "30", {20000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdjustLine({19000, 4500}, [&](CLineAdjustDlg& dlg) {
            dlg.m_nMode = 1;
            dlg.OnMode();
            dlg.m_nDirection = c.direction;
            dlg.OnCellEdited(1, 2, c.length);
            dlg.OnOK();
        });
        for (int s = 0; s < 3; ++s) {
            EXPECT_NEAR(m_c->GetPos(s).x, c.head.x, 1) << "size " << s;
            EXPECT_NEAR(m_c->GetPos(s).y, c.head.y, 1) << "size " << s;
            EXPECT_EQ(m_a->GetPos(s), CPoint(0, 0));
        }
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_a = StyleElements<CGDPPoint>()[0];
        m_b = StyleElements<CGDPPoint>()[1];
        m_c = StyleElements<CGDPPoint>()[2];
        m_line = StyleElements<CGDPLine>()[0];
        m_adjust.Reset();
    }
}

TEST_F(CurveAdjustTest, CancelEscAndASwitchLeaveTheStyleAlone) {
    const std::vector<BYTE> before = Bytes();
    AdjustLine({19000, 4500}, [&](CLineAdjustDlg& dlg) {
        dlg.OnCellEdited(1, 2, "300");
        dlg.OnCancel();
    });
    EXPECT_EQ(m_adjust.m_nStep, 0);
    // A first point clicked: step 1; Esc, the undo command or a switch resets.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Click(m_adjust, {10000, 0});
        ASSERT_EQ(m_adjust.m_nStep, 1);
        EXPECT_EQ(m_adjust.CanUndoStep(), 1);
        if (way == 0) m_adjust.Cancel();
        else if (way == 1) EXPECT_EQ(m_adjust.UndoStep(), 1);
        else m_adjust.Deactivate();
        EXPECT_EQ(m_adjust.m_nStep, 0);
    }
    // A box around both halves of two lines selects nothing.
    Line({Point({0, 3000}), Point({8000, 3000})});
    DragPx(m_adjust, Px({-500, -500}), Px({12000, 3500}));
    EXPECT_EQ(m_adjust.m_nStep, 0);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(Bytes(), WriteStyleBytes(*m_style, 1));
    EXPECT_TRUE(m_bytes.m_entries.empty());
    (void)before;
}

TEST_F(CurveAdjustTest, TheBoxIsAThinOutlineWhateverTheLineWidth) {
    for (float thickness : {1.0f, 3.0f}) {
        SCOPED_TRACE(thickness);
        g_LineThickness = thickness;  // the fixture's set-up puts the settings back
        Press(m_adjust, {-3000, -3000});
        Move(m_adjust, {12000, 2000}, MK_LBUTTON);
        CRecordingDC dc;
        m_adjust.Draw(&dc);
        EXPECT_EQ(BoxOutlinePenWidth(dc, Px({-3000, -3000}), Px({12000, 2000})), 1);
        m_adjust.Cancel();
    }
}

TEST_F(CurveAdjustTest, TwoPointsChooseTheRunAndShiftSwitchesOnlyAtStepZero) {
    // Pressing on one point and releasing on another selects the run between them.
    m_runner.ExpectDialog<CLineAdjustDlg>(IDD_LINE_ADJUST, [&](CLineAdjustDlg& dlg) {
        EXPECT_EQ(dlg.m_EndPoints, (std::vector<CGDPPoint*>{m_a, m_b, m_c}));
        dlg.OnCancel();
    });
    Press(m_adjust, {0, 0});
    Move(m_adjust, {20000, 5000}, MK_LBUTTON);
    Release(m_adjust, {20000, 5000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_adjust.m_nStep, 0);
    // Shift toggles once however long it is held, and not after a first click.
    m_adjust.OnShiftDown();
    m_adjust.OnShiftDown();
    EXPECT_EQ(m_adjust.m_bMoveEnd, 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorCurveMoveEnd);
    m_adjust.OnShiftUp();
    Click(m_adjust, {19000, 4500});
    ASSERT_EQ(m_adjust.m_nStep, 1);
    m_adjust.OnShiftDown();
    m_adjust.OnShiftUp();
    EXPECT_EQ(m_adjust.m_bMoveEnd, 1);
    m_adjust.Cancel();
    m_adjust.OnShiftDown();
    m_adjust.OnShiftUp();
    EXPECT_EQ(m_adjust.m_bMoveEnd, 0);
    EXPECT_EQ(m_draft.m_nCursor, kCursorCurveAdjust);
}

// From a point inside a line to a point on a line that starts where the
// first one starts, the run is the whole first line walked back to its first
// point, then the second line.
TEST_F(CurveAdjustTest, FromAnInnerPointTheRunIsTheWholeLineBackToTheJoin) {
    CGDPPoint* q = Point({0, 10000});
    CGDPLine* second = Line({m_a, q});
    m_runner.ExpectDialog<CLineAdjustDlg>(IDD_LINE_ADJUST, [&](CLineAdjustDlg& dlg) {
        EXPECT_EQ(dlg.m_EndPoints, (std::vector<CGDPPoint*>{m_c, m_b, m_a, q}));
        dlg.OnCancel();
    });
    Press(m_adjust, {10000, 0});
    Move(m_adjust, {0, 10000}, MK_LBUTTON);
    Release(m_adjust, {0, 10000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    (void)second;
}

// On a closed line its first and last points do not bound one run (either
// way round is one): a press on one and a release on the other, in either
// order, chooses nothing and opens no dialog.
TEST_F(CurveAdjustTest, AClosedLinesFirstAndLastPointsChooseNothing) {
    CGDPPoint* first = Point({0, 20000});
    CGDPPoint* last = Point({10000, 30000});
    CGDPLine* closed = Line({first, Point({10000, 20000}), last});
    closed->SetClosed(1);
    for (bool fromFirst : {true, false}) {
        SCOPED_TRACE(fromFirst ? "first to last" : "last to first");
        const CPoint from = fromFirst ? CPoint(0, 20000) : CPoint(10000, 30000);
        const CPoint to = fromFirst ? CPoint(10000, 30000) : CPoint(0, 20000);
        Press(m_adjust, from);
        Move(m_adjust, to, MK_LBUTTON);
        Release(m_adjust, to);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_TRUE(m_adjust.m_Lines.empty());
        EXPECT_EQ(m_bytes.m_nPushes, 0);
        m_adjust.Cancel();
    }
}

TEST_F(CurveAdjustTest, MovingASharedEndGivesTheLineItsOwnEnd) {
    CGDPLine* other = Line({m_c, Point({30000, 5000})});
    const std::vector<BYTE> before = Bytes();
    m_adjust.m_bMoveEnd = 1;
    Click(m_adjust, {19000, 4500});
    ASSERT_EQ(m_adjust.m_nStep, 1);
    Click(m_adjust, {22000, 9000});
    EXPECT_EQ(m_adjust.m_nStep, 0);
    // The other line keeps the old point where it was.
    EXPECT_EQ(NodePoints(other)[0], m_c);
    EXPECT_EQ(m_c->GetPos(1), CPoint(20000, 5000));
    CGDPPoint* end = NodePoints(m_line)[2];
    ASSERT_NE(end, m_c);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(end->GetPos(s), CPoint(22000, 9000));
    // The middle point turned and scaled with the line about its tail.
    CPointList run, moved;
    run.AddTail(CPoint(20000, 5000));
    run.AddTail(CPoint(10000, 0));
    run.AddTail(CPoint(0, 0));
    MapPolylineSimilar(CPoint(0, 0), CPoint(20000, 5000), CPoint(22000, 9000), run, moved);
    EXPECT_EQ(m_b->GetPos(1), moved.GetAt(moved.FindIndex(1)));
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CurveAdjustTest, AnEndMovedByATypedOffsetFromAPoint) {
    // A graded point beside the line: the head lands at its base-size place
    // plus the offset typed in the move dialog, the same in every size.
    CGDPPoint* target = Point({25000, 0}, 100);
    const std::vector<BYTE> before = Bytes();
    m_adjust.m_bMoveEnd = 1;
    Click(m_adjust, {19000, 4500});
    ASSERT_EQ(m_adjust.m_nStep, 1);
    CSize typed;
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
        dlg.m_strX = DialogLengthText(1000);
        dlg.m_strY = DialogLengthText(500);
        dlg.OnChangeXY();
        typed = CSize(dlg.m_nX, dlg.m_nY);
        dlg.OnOK();
    });
    Rest(m_adjust, target->GetPos(1));
    m_adjust.OnEnterDown();
    m_adjust.OnEnterUp();
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(m_adjust.m_nStep, 0);
    EXPECT_EQ(typed.cx, 1000);
    EXPECT_EQ(std::abs(typed.cy), 500);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(m_c->GetPos(s), target->GetPos(1) + typed) << s;
        EXPECT_EQ(m_a->GetPos(s), CPoint(0, 0));
    }
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
    // Cancelling the dialog leaves everything as it was and no entry.
    Click(m_adjust, {19000, 4500});
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) { dlg.OnCancel(); });
    Rest(m_adjust, CPoint(25000, 0));
    m_adjust.OnEnterDown();
    m_adjust.OnEnterUp();
    EXPECT_EQ(m_adjust.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// On a graded piece turned 30°: the bottom edge from corner to corner through
// three curve points, the middle one moved by 200 a size.
class CurveAdjustPieceTest : public CurveAdjustTest {
protected:
    void SetUp() override {
        CurveAdjustTest::SetUp();
        const CGradedEdgePiece made = AddGradedEdgePiece(m_style, CPoint(-40000, 3000));
        m_piece = made.m_pPiece;
        m_border = made.m_pBorder;
        m_cps = made.m_CtrlPoints;
    }
    CPoint At(CPoint piecePoint) const { return m_piece->PatternToScreen(piecePoint.x, piecePoint.y); }
    void AdjustEdge(const std::function<void(CLineAdjustDlg&)>& script) {
        m_runner.ExpectDialog<CLineAdjustDlg>(IDD_LINE_ADJUST, script);
        // Near the right corner: it becomes the moving end.
        const CPoint px = At({26000, 900});
        m_adjust.OnMouseMove(0, px);
        m_adjust.OnLButtonDown(MK_LBUTTON, px);
        m_adjust.OnLButtonUp(0, px);
        EXPECT_TRUE(m_runner.Problems().empty());
    }
    double EdgeLength(int size) {
        m_adjust.m_Points = {m_cps[4]->m_pPoint, m_cps[0]->m_pPoint};
        m_adjust.m_Elements = {m_border};
        m_adjust.m_Lines.clear();
        const double length = m_adjust.RunLength(size);
        m_adjust.Reset();
        return length;
    }

    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    std::vector<CGPCtrlPoint*> m_cps;
};

TEST_F(CurveAdjustPieceTest, OneSizesLengthChangesOnlyThatSizeAndGradesTheHead) {
    const std::vector<BYTE> before = Bytes();
    std::vector<CPoint> was;
    for (CGPCtrlPoint* cp : m_cps)
        for (int s = 0; s < 3; ++s) was.push_back(cp->m_pPoint->GetPos(s));
    const double length2 = EdgeLength(2);
    AdjustEdge([&](CLineAdjustDlg& dlg) {
        EXPECT_EQ(dlg.Rows().size(), 1u);
        EXPECT_EQ(dlg.m_Measured[2], RoundClamp(length2));
        dlg.m_nDirection = 2;
        EXPECT_EQ(dlg.OnCellEdited(2, 3, "10"), 1);
        dlg.OnOK();
    });
    EXPECT_EQ(m_adjust.m_bFitFailed, 0);
    EXPECT_NEAR(EdgeLength(2), length2 + 1000, 5.0);
    std::size_t i = 0;
    for (CGPCtrlPoint* cp : m_cps)
        for (int s = 0; s < 3; ++s, ++i)
            if (s != 2) {
                EXPECT_EQ(cp->m_pPoint->GetPos(s), was[i]) << "point " << i / 3 << " size " << s;
            }
    // The moved end is a grading point; the fixed corner did not move.
    EXPECT_EQ(m_cps[4]->m_bGrading, 1);
    EXPECT_EQ(m_cps[0]->m_pPoint->GetPos(2), CPoint(0, 0));
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// A box round an assistant curve of the turned piece, far from the origin:
// the end nearer to the box's centre becomes the moving end.
TEST_F(CurveAdjustPieceTest, TheBoxsCentreChoosesTheMovingEndOnATurnedPiece) {
    CGAssistantCurve* curve = PieceLine(m_piece, {{8000, 12000}, {16000, 12000}}, [](CPoint p, int, int) { return p; });
    const std::vector<CGDPPoint*> ends = NodePoints(curve->GetLine());
    const CPoint a = At({8000, 12000}), b = At({16000, 12000});
    for (bool towardB : {false, true}) {
        SCOPED_TRACE(towardB);
        m_adjust.Reset();
        m_adjust.m_bMoveEnd = 1;
        // The box reaches far beyond one end, so that its centre lies by it.
        const int l = std::min(a.x, b.x) - 20, r = std::max(a.x, b.x) + 20;
        const int t = std::min(a.y, b.y) - 20, bottom = std::max(a.y, b.y) + 20;
        const int far = (r - l) / 2;
        const bool bRight = b.x > a.x;
        const CPoint from(towardB == bRight ? l : l - far, t), to(towardB == bRight ? r + far : r, bottom);
        DragPx(m_adjust, from, to);
        ASSERT_EQ(m_adjust.m_nStep, 1);
        ASSERT_EQ(m_adjust.m_Points.size(), 2u);
        EXPECT_EQ(m_adjust.m_Points.front(), towardB ? ends.back() : ends.front());
    }
    m_adjust.Reset();
}

// A box over a stretch of the border and an open assistant curve takes the
// assistant curve: piece lines count only when no piece element is boxed.
TEST_F(CurveAdjustPieceTest, ABoxOverABorderStretchAndAnAssistantCurveTakesTheCurve) {
    CGAssistantCurve* curve = PieceLine(m_piece, {{9000, 3500}, {14000, 3500}}, [](CPoint p, int, int) { return p; });
    std::vector<CPoint> corners;
    for (CPoint p : {CPoint(8000, 1500), CPoint(15000, 2000), CPoint(9000, 3500), CPoint(14000, 3500)})
        corners.push_back(At(p));
    CPoint lo = corners[0], hi = corners[0];
    for (CPoint p : corners) {
        lo = CPoint(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = CPoint(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    m_adjust.m_bMoveEnd = 1;
    // The box starts at a corner over empty space and ends at the opposite one.
    lo = CPoint(lo.x - 40, lo.y - 40);
    hi = CPoint(hi.x + 40, hi.y + 40);
    std::pair<CPoint, CPoint> drag{lo, hi};
    for (const auto& [from, to] : {std::pair{lo, hi}, std::pair{hi, lo}, std::pair{CPoint(lo.x, hi.y), CPoint(hi.x, lo.y)},
                                   std::pair{CPoint(hi.x, lo.y), CPoint(lo.x, hi.y)}}) {
        m_adjust.OnMouseMove(0, from);
        if (m_adjust.m_PickState.m_Pick.m_nKind == PICK_FREE) {
            drag = {from, to};
            break;
        }
    }
    DragPx(m_adjust, drag.first, drag.second);
    ASSERT_EQ(m_adjust.m_nStep, 1);
    ASSERT_EQ(m_adjust.m_Elements.size(), 1u);
    EXPECT_EQ(m_adjust.m_Elements.front(), curve);
    m_adjust.Reset();
}

TEST_F(CurveAdjustPieceTest, TwoPointsOnABorderTakeTheShorterWayRound) {
    // A second piece whose border runs the other way round.
    CGPattern* other = Piece({{0, 0}, {0, 10000}, {30000, 10000}, {40000, 0}}, {60000, 30000});
    std::vector<CGDPPoint*> corners;
    for (int i = 0; i < 4; ++i) {
        auto* border = dynamic_cast<CGPCurve*>(other->GetPrimitiveAt(0));
        POSITION pos = border->GetFirstCtrlPointPosition();
        CGPCtrlPoint* cp = nullptr;
        for (int k = 0; k <= i; ++k) cp = border->GetNextCtrlPoint(pos);
        corners.push_back(cp->m_pPoint);
    }
    auto edge = [&](int i) { return m_cps[static_cast<std::size_t>(i)]->m_pPoint; };
    const struct {
        const char* what;
        CGPattern* piece;
        std::vector<CGDPPoint*> run;  // from the pressed point to the released one
        double length;                // 0: not checked (curved edges)
    } cases[] = {
        {"backwards in list order, over the curved edge", m_piece, {edge(5), edge(4), edge(3), edge(2), edge(1)}, 0},
        {"forwards in list order, over the first corner", m_piece, {edge(6), edge(0), edge(1)}, 0},
        {"a border running the other way, forwards", other, {corners[1], corners[2], corners[3]}, 44142},
        {"a border running the other way, backwards", other, {corners[2], corners[1], corners[0]}, 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_runner.ExpectDialog<CLineAdjustDlg>(IDD_LINE_ADJUST, [&](CLineAdjustDlg& dlg) {
            std::vector<CGDPPoint*> run = m_adjust.m_Points;
            if (run.front() != c.run.front()) std::reverse(run.begin(), run.end());
            EXPECT_EQ(run, c.run);
            if (c.length > 0) {
                EXPECT_NEAR(dlg.m_Measured[1], c.length, 1);
            }
            dlg.OnCancel();
        });
        const CPoint from = PieceAt(c.piece, c.run.front()->GetPos(1));
        const CPoint to = PieceAt(c.piece, c.run.back()->GetPos(1));
        Press(m_adjust, from);
        Move(m_adjust, to, MK_LBUTTON);
        Release(m_adjust, to);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_adjust.m_nStep, 0);
    }
}

TEST_F(CurveAdjustPieceTest, OffsetsOnTheTurnedPieceFollowTheScreen) {
    const std::vector<CPoint> head0 = {m_cps[4]->m_pPoint->GetPos(0), m_cps[4]->m_pPoint->GetPos(1),
                                       m_cps[4]->m_pPoint->GetPos(2)};
    AdjustEdge([&](CLineAdjustDlg& dlg) {
        dlg.m_nMode = 2;
        dlg.OnMode();
        dlg.OnCellEdited(0, 2, "10");
        dlg.OnCellEdited(1, 2, "20");
        dlg.OnCellEdited(2, 2, "30");
        dlg.OnOK();
    });
    for (int s = 0; s < 3; ++s) {
        // Turned by minus the placement angle: the head moves right on the screen.
        const CPoint by = m_piece->UnrotatePoint(1000 * (s + 1), 0);
        EXPECT_EQ(m_cps[4]->m_pPoint->GetPos(s), head0[static_cast<std::size_t>(s)] + by) << s;
        EXPECT_EQ(m_cps[0]->m_pPoint->GetPos(s), CPoint(0, 0));
        const CPoint onScreen0 = m_piece->GetPlacement().Apply(head0[static_cast<std::size_t>(s)]);
        const CPoint onScreen = m_piece->GetPlacement().Apply(m_cps[4]->m_pPoint->GetPos(s));
        EXPECT_NEAR(onScreen.y, onScreen0.y, 2);
        EXPECT_NEAR(onScreen.x - onScreen0.x, 1000 * (s + 1), 2);
    }
    CheckModelInEverySize();
}

}  // namespace
