// The border tool reached through the adjust tool: dragging a border's control
// points size by size, typed offsets, insertion, deletion and equal parts.
#include "ModifyFixture.h"

#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/PolylineParts.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/adjust/ModifyBorder.h"
#include "tools/LengthComparisonRefresh.h"

#include <cmath>
#include <utility>

namespace {

// Drives the border tool by handing mouse and key events to the adjust tool, which passes them on
// once a click on a border has given the segment to m_border. A test usually builds a piece, holds
// a segment with HoldSegment, edits it, and then reads the control points, the border tool's state
// and the recorded undo entries. Positions given to the helpers are in the piece's own coordinates
// and PieceAt turns them into view positions. Size index 1 is the base size, with 0 and 2 on
// either side of it.
class ModifyBorderTest : public ModifyPointTest {
protected:
    // The border tool is registered after the base SetUp, under the class the adjust tool looks
    // up. Being a member of the fixture, the same instance serves the adjust tool and lets a test
    // read its state directly.
    void SetUp() override {
        ModifyPointTest::SetUp();
        m_draft.m_classTools[kModifyBorderClass] = &m_border;
    }
    // A square piece of grading corners, turned 30 degrees, its corners
    // but the first 100 a size further right.
    CGPattern* Square() { return Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, {40000, 0}, M_PI / 6, 100); }
    // Looks the piece up at each call, so a test can get the current object after an undo or an
    // early end instead of using a pointer from before it.
    CGPattern* PieceNow() const { return m_style->GetPatternAt(0); }
    // Relies on the border being the piece's first primitive; notches and seam-line copies are
    // added behind it.
    CGBorder* Border(CGPattern* piece) const { return dynamic_cast<CGBorder*>(piece->GetPrimitiveAt(0)); }
    // Gives the points themselves in border order, not their places, so a test can read GetPos for
    // any size after an edit. On the square, index 1 is the corner at (8000, 0), which most tests
    // move.
    std::vector<CGDPPoint*> Corners(CGPattern* piece) const {
        std::vector<CGDPPoint*> out;
        CGBorder* border = Border(piece);
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
            out.push_back(border->GetNextCtrlPoint(pos)->m_pPoint);
        return out;
    }
    // A curve from corner (0, 0) to corner (8000, 0) over three curve points,
    // closed by straight sides.
    CGPattern* CurvedPiece(CPoint offset) {
        CGPattern* piece =
            Piece({{0, 0}, {2000, -800}, {4000, -1000}, {6000, -800}, {8000, 0}, {8000, 6000}, {0, 6000}}, offset);
        for (int i : {1, 2, 3}) Border(piece)->GetCtrlPointByIndex(i)->m_nType = CPT_CURVE;
        Border(piece)->SetModified(-1);
        return piece;
    }
    // A point of the curved piece's curve between its first two curve points.
    CPoint OnTheCurve(CGPattern* piece) const {
        CPointList outline;
        Border(piece)->GetPolyline(1, &outline);
        CPoint on = outline.GetHead();
        for (CPoint p : outline)
            if (p.y < -300 && p.x > 2500 && p.x < 3500) on = p;
        return on;
    }
    // Hands the segment under a piece point over and rests on another.
    void HoldSegment(CGPattern* piece, CPoint on, CPoint rest) {
        Click(m_modify, PieceAt(piece, on));
        ASSERT_EQ(m_modify.GetSubTool(), &m_border);
        ASSERT_NE(m_border.m_nState, CTModifyBorder::kIdle);
        Move(m_modify, PieceAt(piece, rest));
    }
    CTModifyBorder m_border;
};

}  // namespace

// The same drag runs without the offset dialog, with its OK and with its Cancel. The first two
// must give the same corner in each size and one undo entry; the third must leave no trace.
TEST_F(ModifyBorderTest, ACornerDraggedInTheBaseSizeCarriesEverySizeOrIsConfirmedInTheDialog) {
    Square();
    // Taken once for the three cases: each has to come back to these bytes, by the dialog's Cancel
    // or by the roll-back, before the next one starts.
    const std::vector<BYTE> before = Bytes();
    struct Case {
        const char* what;
        int dialog;  // 0 off; else the dialog's answer
    } cases[] = {{"no offset dialog", 0}, {"the dialog's OK", IDOK}, {"the dialog's Cancel", IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_UsePointOffsetDialog = c.dialog != 0;
        CGPattern* piece = PieceNow();
        HoldSegment(piece, {4000, 0}, {8000, 0});
        ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
        Click(m_modify, PieceAt(piece, {8000, 0}));
        ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
        // Ctrl keeps the corner from snapping, so it goes exactly where the cursor is.
        Move(m_modify, PieceAt(piece, {9000, 1000}), MK_CONTROL);
        if (c.dialog) {
            m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
                // The drag's offset as the view shows it, turned with the piece.
                const CPoint shown = piece->RotatePoint(1000, 1000);
                EXPECT_NEAR(dlg.m_nX, shown.x, 15);
                EXPECT_NEAR(dlg.m_nY, shown.y, 15);
                // The dialog is given the drag's own offset again, so the place expected after OK
                // is the one expected with no dialog. The Y text runs opposite to m_nY, hence the
                // minus sign.
                dlg.m_strX = DialogLengthText(shown.x);
                dlg.m_strY = DialogLengthText(-shown.y);
                // Setting the strings from code sends no change message, so the handler is called
                // by hand to take the typed values over.
                dlg.OnChangeXY();
                if (c.dialog == IDOK) dlg.OnOK();
                else dlg.OnCancel();
            });
        }
        const CPoint drop = PieceAt(piece, {9000, 1000});
        Press(m_modify, drop, MK_CONTROL);
        Release(m_modify, drop, MK_CONTROL);
        // Cancel takes the whole drag back and records nothing, so there is no entry to roll back
        // and the case ends here.
        if (c.dialog == IDCANCEL) {
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            EXPECT_EQ(m_border.m_nState, CTModifyBorder::kIdle);
            m_modify.Reset();
            continue;
        }
        piece = PieceNow();
        // The second corner starts at 7900, 8000 and 8100 in sizes 0, 1 and 2. A base-size drag by
        // (1000, 1000) carries each by the same amount, to 8900, 9000 and 9100, so the 100 a size
        // between them is kept.
        for (int s = 0; s < 3; ++s) {
            const CPoint at = Corners(piece)[1]->GetPos(s);
            EXPECT_NEAR(at.x, 9000 + 100 * (s - 1), 15) << "size " << s;
            EXPECT_NEAR(at.y, 1000, 15) << "size " << s;
        }
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        CheckModelInEverySize();
        m_modify.Reset();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// The cases run in this order on shared pieces: the three refusals come first, and the deletion
// that succeeds comes last because it removes the corner the others use.
TEST_F(ModifyBorderTest, DeletionsThatAreRefusedKeepTheBytesAndTheOthersTakeWhatStandsOnThePoint) {
    CGPattern* square = Square();
    CGPattern* triangle = Piece({{0, 0}, {8000, 0}, {4000, 6000}}, {0, 20000});
    // A notch on the square's second corner goes with it.
    auto* notch = new CGNotch(square, Border(square), Corners(square)[1], 1000, 1, 0);
    square->AddPrimitive(notch);
    // Adding the notch to the piece does not yet put it in a size; -1 puts it in every size.
    square->AddToSize(-1, notch);
    struct Case {
        const char* what;
        CGPattern* piece;
        CPoint on, corner;
        std::function<void()> prepare;
        bool removed;
    } cases[] = {
        {"a triangle keeps three points", triangle, {4000, 0}, {8000, 0}, [] {}, false},
        {"an opening point", square, {4000, 0}, {8000, 0},
         [&] { Border(square)->GetCtrlPointByIndex(1)->m_nType = CPT_OPENING_SECOND; }, false},
        {"a point of the symmetry axis", square, {4000, 0}, {8000, 0},
         [&] { square->SetSymmetryAxis(Corners(square)[1], Corners(square)[2]); }, false},
        {"a square's corner", square, {4000, 0}, {8000, 0}, [&] { square->SetSymmetryAxis(nullptr, nullptr); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before prepare, which may turn the corner into an opening point, and put back at
        // the end of the round so the next case is not refused for that reason.
        const int type = Border(square)->GetCtrlPointByIndex(1)->m_nType;
        c.prepare();
        // Taken after prepare, so the comparison shows only what the Delete key did and not the
        // preparation.
        const std::vector<BYTE> before = Bytes();
        const int count = Border(c.piece)->GetCtrlPointCount();
        HoldSegment(c.piece, c.on, c.corner);
        ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
        // The key counts as handled whether the deletion goes through or is refused; only the
        // point count and the undo entries tell the two apart.
        EXPECT_EQ(m_modify.OnDeleteDown(), 1);
        m_modify.OnDeleteUp();
        EXPECT_EQ(Border(c.piece)->GetCtrlPointCount(), count - (c.removed ? 1 : 0));
        EXPECT_EQ(m_bytes.m_entries.size(), c.removed ? 1u : 0u);
        if (c.removed) {
            EXPECT_TRUE(Primitives<CGNotch>(square).empty());
            // The tool keeps hold of the segment after a deletion, so further edits can follow
            // without a new click.
            EXPECT_EQ(m_border.m_nState, CTModifyBorder::kSegment);
            CheckModelInEverySize();
        } else {
            EXPECT_EQ(Bytes(), before);
            EXPECT_EQ(Primitives<CGNotch>(square).size(), 1u);
        }
        Border(square)->GetCtrlPointByIndex(1)->m_nType = type;
        m_modify.Reset();
    }
}

// The open length comparison is told whenever the border changes under the
// tool: each step of a drag of a corner or of a tangent point, each typed
// value of the offset dialog, and a deleted corner; the moved point stands
// where the change put it when it is told.
TEST_F(ModifyBorderTest, TheLengthComparisonIsToldOfEveryChangeWhileItHappens) {
    // The callback captures nothing, so what it reads and writes has to be static: the point to
    // follow, its base-size places in the order they were told, and the number of calls.
    static CGDPPoint* s_watched;
    static std::vector<CPoint> s_told;
    static int s_calls;
    const LengthComparisonRefresh kept = g_RefreshLengthComparison;
    g_RefreshLengthComparison = [](CGStyle*) {
        ++s_calls;
        // Without a watched point a call is only counted. The place is read during the call
        // itself, which shows that the point had already moved when the comparison was told.
        if (s_watched) s_told.push_back(s_watched->GetPos(1));
    };
    g_UsePointOffsetDialog = 0;
    Square();
    struct Case {
        const char* what;
        std::function<void(CGPattern*)> act;
        std::vector<CPoint> told;  // the corner's base-size places, in order
    } cases[] = {
        {"a drag",
         [&](CGPattern* piece) {
             HoldSegment(piece, {4000, 0}, {8000, 0});
             Click(m_modify, PieceAt(piece, {8000, 0}));
             ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
             // Cleared once the corner has been picked up, so the list holds the two moves and
             // nothing from taking hold of the segment.
             s_told.clear();
             Move(m_modify, PieceAt(piece, {9000, 1000}), MK_CONTROL);
             Move(m_modify, PieceAt(piece, {9500, 1500}), MK_CONTROL);
         },
         {{9000, 1000}, {9500, 1500}}},
        {"typed offsets",
         [&](CGPattern* piece) {
             HoldSegment(piece, {4000, 0}, {8000, 0});
             ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
             m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
                 // Cleared inside the dialog, so that only the typed value is counted and not what
                 // happened on the way to opening it.
                 s_told.clear();
                 // The fields take the offset as the view shows it, so (700, 0) in the piece's
                 // coordinates is turned first. The corner then goes from 8000 to 8700, and one
                 // notice is expected although Cancel follows.
                 const CPoint shown = piece->RotatePoint(700, 0);
                 dlg.m_strX = DialogLengthText(shown.x);
                 dlg.m_strY = DialogLengthText(-shown.y);
                 dlg.OnChangeXY();
                 dlg.OnCancel();
             });
             m_modify.OnEnterDown();
             m_modify.OnEnterUp();
         },
         {{8700, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = PieceNow();
        s_watched = Corners(piece)[1];
        c.act(piece);
        ASSERT_EQ(s_told.size(), c.told.size());
        for (std::size_t i = 0; i < c.told.size(); ++i) {
            EXPECT_NEAR(s_told[i].x, c.told[i].x, 15) << i;
            EXPECT_NEAR(s_told[i].y, c.told[i].y, 15) << i;
        }
        // Gives up what the case left open, so the next one finds the corner at (8000, 0) again.
        m_modify.Cancel();
    }
    // A corner deleted.
    s_watched = nullptr;
    CGPattern* piece = PieceNow();
    HoldSegment(piece, {4000, 0}, {8000, 0});
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
    s_calls = 0;
    m_modify.OnDeleteDown();
    EXPECT_EQ(Border(piece)->GetCtrlPointCount(), 3);
    EXPECT_GE(s_calls, 1);
    m_modify.Reset();
    // A tangent point dragged out of the curve's end corner with Ctrl.
    CGPattern* curved = CurvedPiece({40000, 20000});
    HoldSegment(curved, OnTheCurve(curved), {8000, 0});
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
    Rest(m_modify, PieceAt(curved, {8000, 0}));
    m_modify.OnCtrlDown();
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kTangent);
    // In the tangent state the tool's current point is the tangent point being dragged, so it can
    // be watched only after Ctrl has gone down.
    s_watched = m_border.m_pPoint;
    s_told.clear();
    Move(m_modify, PieceAt(curved, {9000, -2000}));
    ASSERT_EQ(s_told.size(), 1u);
    EXPECT_NEAR(s_told[0].x, 9000, 15);
    EXPECT_NEAR(s_told[0].y, -2000, 15);
    m_modify.Cancel();
    g_RefreshLengthComparison = kept;
}

// Shows both ways to add a point: Insert leaves it on the line with the segment still held, while
// a click adds it and starts dragging it.
TEST_F(ModifyBorderTest, InsertAddsAPointAndAClickOnTheBorderAddsOneAndDragsIt) {
    Square();
    CGPattern* piece = PieceNow();
    HoldSegment(piece, {4000, 0}, {2000, 0});
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnLine);
    EXPECT_EQ(m_modify.OnInsertDown(), 1);
    m_modify.OnInsertUp();
    EXPECT_EQ(Border(piece)->GetCtrlPointCount(), 5);
    EXPECT_EQ(m_border.m_nState, CTModifyBorder::kSegment);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    // A click on the line inserts and drags at once; the next click drops.
    Move(m_modify, PieceAt(piece, {6000, 0}));
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnLine);
    Click(m_modify, PieceAt(piece, {6000, 0}));
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
    EXPECT_EQ(Border(piece)->GetCtrlPointCount(), 6);
    Move(m_modify, PieceAt(piece, {6000, -1000}), MK_CONTROL);
    Click(m_modify, PieceAt(piece, {6000, -1000}), MK_CONTROL);
    // The border now runs (0, 0), (2000, 0), then the dragged point, so that one has index 2.
    // Adding it and dragging it are one entry, which makes two with the Insert before it.
    const CPoint at = Border(piece)->GetCtrlPointByIndex(2)->m_pPoint->GetPos(1);
    EXPECT_NEAR(at.x, 6000, 15);
    EXPECT_NEAR(at.y, -1000, 15);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    CheckModelInEverySize();
}

TEST_F(ModifyBorderTest, DigitsDivideACurveSegmentOnEachSizesOwnPolyline) {
    // A curve segment from corner (0, 0) to corner (8000, 0) over three
    // curve points; the corners but the first move 100 a size.
    CGPattern* piece = Piece({{0, 0}, {2000, -800}, {4000, -1000}, {6000, -800}, {8000, 0}, {8000, 6000}, {0, 6000}},
                             {40000, 0}, 0.0, 100);
    CGBorder* border = Border(piece);
    for (int i : {1, 2, 3}) border->GetCtrlPointByIndex(i)->m_nType = CPT_CURVE;
    border->SetModified(-1);
    g_UsePointOffsetDialog = 0;
    // A place on the curve away from its points.
    CPointList outline;
    border->GetPolyline(1, &outline);
    CPoint on = outline.GetHead();
    for (CPoint p : outline)
        if (p.y < -300 && p.x > 2500 && p.x < 3500) on = p;
    // Rests well off the curve, so the digit finds a held segment but no point or line under the
    // cursor.
    HoldSegment(piece, on, {4000, -3000});
    ASSERT_EQ(m_border.m_nSegType, SEG_SPLINE);
    // The old curve has to be built for each size before the digit is typed, because the division
    // replaces the curve points it is made from.
    std::vector<CPointList> before(3);
    for (int s = 0; s < 3; ++s) border->BuildSegmentPolyline(SEG_SPLINE, s, m_border.m_SegCtrlPoints, &before[s]);
    Type(m_modify, "5");
    // Five parts need four points between the ends, and these replace the three old curve points:
    // 7 - 3 + 4 = 8. The held segment then has its two end corners and the four new points, six
    // together.
    ASSERT_EQ(border->GetCtrlPointCount(), 7 - 3 + 4);
    ASSERT_EQ(m_border.m_SegCtrlPoints.GetCount(), 6);
    for (int s = 0; s < 3; ++s) {
        const double length = PolylineLength(before[s]);
        // Index 0 is the start corner, so the new points are 1 to 4. Point 2, for example, has to
        // lie two fifths along the old curve of its size. The lengths differ from size to size
        // because the end corner moves 100 a size, so dividing the base size alone would miss in
        // the others.
        for (int i = 1; i <= 4; ++i) {
            // Each new point lies on its size's old segment at i fifths of its length.
            const CPoint p = border->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s);
            CPointList head;
            ASSERT_TRUE(PolylineStartToPoint(m_style->GetUnitsPerMM(), before[s], p.x, p.y, head)) << "size " << s;
            EXPECT_NEAR(PolylineLength(head), length * i / 5, 3) << "size " << s << " point " << i;
        }
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

TEST_F(ModifyBorderTest, ADraggedCornerSnapsToAnotherPiecesPointUnlessCtrlIsHeld) {
    g_UsePointOffsetDialog = 0;
    Square();
    CGPattern* other = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, {60000, 0});
    // Worked out before the first case and kept as a plain position, so it does not depend on the
    // other piece's object after a roll-back.
    const CPoint target = PieceAt(other, {0, 0});
    struct Case {
        UINT flags;
        bool snapped;
    } cases[] = {{0, true}, {MK_CONTROL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CGPattern* piece = PieceNow();
        HoldSegment(piece, {4000, 0}, {8000, 0});
        Click(m_modify, PieceAt(piece, {8000, 0}));
        ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
        // Within the pick radius (100) of the other piece's first corner.
        const CPoint cursor(target.x + 40, target.y + 30);
        Move(m_modify, cursor, c.flags);
        EXPECT_EQ(m_border.m_pSnapPoint != nullptr, c.snapped);
        Click(m_modify, cursor, c.flags);
        // Where the corner lies on the view, in model units.
        const CPoint at = PieceAt(piece, Corners(piece)[1]->GetPos(1));
        const CPoint expected = c.snapped ? target : cursor;
        EXPECT_NEAR(at.x, expected.x, 3);
        EXPECT_NEAR(at.y, expected.y, 3);
        m_modify.Reset();
        // Puts the corner back at (8000, 0), where the second case takes hold of it.
        ASSERT_EQ(m_bytes.RollBack(), 1);
    }
}

// The first case ends its drag with Cancel and leaves no entry; the other two each leave one,
// which the loop rolls back. All three act on the middle curve point at (4000, -1000).
TEST_F(ModifyBorderTest, KeysAndTheRightButtonOnACurveSegment) {
    CurvedPiece({40000, 0});
    g_UsePointOffsetDialog = 0;
    g_ShowChordHeight = 1;
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    } cases[] = {
        {"the chord guides in quarters while the middle point is dragged",
         [&] {
             Click(m_modify, PieceAt(PieceNow(), {4000, -1000}));
             ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
             // While a point is being dragged a digit sets the number of chord parts and does not
             // divide the segment.
             Type(m_modify, "4");
             EXPECT_EQ(g_EqualParts, 4);
             // The chord runs from (0, 0) to (8000, 0), so its quarters are at 2000, 4000 and
             // 6000. The cursor at 2040 is pulled to 2000 while its height of 1500 stays, and this
             // happens even with Ctrl held.
             Move(m_modify, PieceAt(PieceNow(), {2040, -1500}), MK_CONTROL);
         },
         [&] {
             EXPECT_EQ(Border(PieceNow())->GetCtrlPointByIndex(2)->m_pPoint->GetPos(1), CPoint(2000, -1500));
             const auto& texts = m_border.m_PickState.m_CursorTexts;
             ASSERT_EQ(texts.size(), 2u);
             // The expected text is made by the same class the tool uses, so the check does not
             // depend on how lengths are written.
             CCursorText height;
             height.SetLengthText("H=", 1500, m_style->GetUnitsPerMM());
             EXPECT_EQ(texts[1].m_strText, height.m_strText);
             m_modify.Cancel();
         }},
        {"Shift makes a curve point a corner",
         [&] {
             Move(m_modify, PieceAt(PieceNow(), {4000, -1000}));
             m_modify.OnShiftDown();
             m_modify.OnShiftUp();
         },
         [&] { EXPECT_EQ(Border(PieceNow())->GetCtrlPointByIndex(2)->m_nType, CPT_STRAIGHT); }},
        {"the right button deletes a curve point",
         [&] { RightClick(m_modify, PieceAt(PieceNow(), {4000, -1000})); },
         [&] { EXPECT_EQ(Border(PieceNow())->GetCtrlPointCount(), 6); }},
    };
    const std::vector<BYTE> before = Bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves this at 4, so each case sets it again before it starts.
        g_EqualParts = 2;
        HoldSegment(PieceNow(), OnTheCurve(PieceNow()), {4000, -3000});
        c.act();
        c.check();
        CheckModelInEverySize();
        m_modify.Reset();
        // Each edit is one entry, and it gives the bytes of before.
        if (!m_bytes.m_entries.empty()) {
            EXPECT_EQ(m_bytes.m_entries.size(), 1u);
            ASSERT_EQ(m_bytes.RollBack(), 1);
        }
        EXPECT_EQ(Bytes(), before);
    }
}

// Each way of ending an edit early is tried on a dragged corner and on a point just inserted. The
// second is the harder one, since the new point and whatever was added with it must go too.
TEST_F(ModifyBorderTest, EndingAnEditEarlyLeavesTheBytesAndListsAsBefore) {
    CGPattern* piece = KitPiece();
    for (const EarlyEnd& c : EarlyEnds()) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        // A corner dragged, and a point inserted on the side and dragged.
        for (bool insert : {false, true}) {
            piece = PieceNow();
            const int points = Border(piece)->GetCtrlPointCount();
            const int primitives = piece->GetPrimitiveCount();
            const int elements = piece->GetCtrlPointCount();  // its design points and lines
            HoldSegment(piece, {8000, 3000}, insert ? CPoint(8000, 2000) : CPoint(8000, 6000));
            Click(m_modify, PieceAt(piece, insert ? CPoint(8000, 2000) : CPoint(8000, 6000)));
            ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
            Move(m_modify, PieceAt(piece, {10000, 7000}), MK_CONTROL);
            c.end();
            // The adjust tool has to let go of the border tool, and the border tool has to forget
            // its curve, so neither keeps a pointer into a piece whose edit was taken back.
            EXPECT_EQ(m_modify.GetSubTool(), nullptr);
            EXPECT_EQ(m_border.m_nState, CTModifyBorder::kIdle);
            EXPECT_EQ(m_border.m_pCurve, nullptr);
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            piece = PieceNow();
            EXPECT_EQ(Border(piece)->GetCtrlPointCount(), points);
            EXPECT_EQ(piece->GetPrimitiveCount(), primitives);
            EXPECT_EQ(piece->GetCtrlPointCount(), elements);
        }
    }
}

// Deleting the first control point of a border of several segments closes it
// up between its new ends, which lose their tangents on both sides; a
// tangent of a point elsewhere stays.
TEST_F(ModifyBorderTest, DeletingTheFirstPointClearsTheClosingJoinsTangents) {
    const CGradedEdgePiece edge = AddGradedEdgePiece(m_style, {40000, 0});
    CGPattern* piece = edge.m_pPiece;
    ShowOnly(1);
    // The tangent points belong to the piece and have the same place in every size, so the border
    // needs only the pointer.
    auto tangent = [&](CPoint at) {
        auto* p = new CGDPPoint(piece, 0, 0);
        p->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(p);
        return p;
    };
    // With point 0 gone, its neighbours 1 and 6 become the first and last of the six left. Point 3
    // lies away from that join and serves as the control.
    CGPCtrlPoint *head = edge.m_CtrlPoints[1], *tail = edge.m_CtrlPoints[6], *other = edge.m_CtrlPoints[3];
    head->m_pStartTangent = tangent({9000, 1500});
    head->m_pEndTangent = tangent({7000, 1500});
    tail->m_pStartTangent = tangent({0, 19000});
    other->m_pEndTangent = tangent({21000, 1500});
    // The tangents were set directly on the control points, so the border has to be told that its
    // outline has changed.
    edge.m_pBorder->SetModified(-1);
    HoldSegment(piece, {0, 10000}, {0, 0});
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
    ASSERT_EQ(m_border.m_pCtrlPoint, edge.m_CtrlPoints[0]);
    EXPECT_EQ(m_modify.OnDeleteDown(), 1);
    m_modify.OnDeleteUp();
    ASSERT_EQ(edge.m_pBorder->GetCtrlPointCount(), 6);
    // Compares pointers: the old second control point itself moves up to the front and is not
    // replaced by a new one.
    EXPECT_EQ(edge.m_pBorder->GetCtrlPointByIndex(0), head);
    for (CGPCtrlPoint* end : {head, tail}) {
        EXPECT_EQ(end->m_pStartTangent, nullptr);
        EXPECT_EQ(end->m_pEndTangent, nullptr);
    }
    EXPECT_NE(other->m_pEndTangent, nullptr);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

// The border's seam-line copy (holding the cut line) stays through every edit
// of the border tool: a dragged corner and a typed offset pull the copy's
// corner with them in every size, by the border's own movement there; a
// deleted point leaves the copy where it was. The seam-line notch on the copy
// stays with it.
TEST_F(ModifyBorderTest, TheSeamLineCopyStaysAndMovesWithTheBorderInEverySize) {
    g_UsePointOffsetDialog = 0;
    struct Case {
        const char* what;
        std::function<void(CGPattern*)> edit;
        int corner;  // the border corner whose movement the copy's corner follows; -1 none moves
    } cases[] = {
        {"a dragged corner",
         [&](CGPattern* piece) {
             HoldSegment(piece, {4000, 0}, {8000, 0});
             Click(m_modify, PieceAt(piece, {8000, 0}));
             ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
             Move(m_modify, PieceAt(piece, {9000, 1000}), MK_CONTROL);
             Click(m_modify, PieceAt(piece, {9000, 1000}), MK_CONTROL);
         },
         1},
        {"a typed offset",
         [&](CGPattern* piece) {
             HoldSegment(piece, {4000, 0}, {8000, 0});
             ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
             m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
                 // The 700 is typed as the view shows it. On a piece turned 30 degrees that is
                 // about 606 and 350 along its own axes, 956 together, which passes the check
                 // below for a movement over 500.
                 dlg.m_strX = DialogLengthText(700);
                 dlg.m_strY = DialogLengthText(0);
                 dlg.OnChangeXY();
                 dlg.OnOK();
             });
             m_modify.OnEnterDown();
             m_modify.OnEnterUp();
             // Shows that Enter really opened the dialog; otherwise the script would still be
             // waiting.
             EXPECT_EQ(m_runner.PendingScripts(), 0u);
         },
         1},
        {"a deleted corner",
         [&](CGPattern* piece) {
             HoldSegment(piece, {4000, 0}, {8000, 0});
             m_modify.OnDeleteDown();
             m_modify.OnDeleteUp();
             ASSERT_EQ(Border(piece)->GetCtrlPointCount(), 3);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGPattern* piece = Square();
        const CSeamLineDropWatch watch;
        CGSeamLine* copy = SeamLineCopy(piece, 500);
        // The notch stands on the copy's first corner, which none of the edits moves.
        auto* notch = new CGSeamLineNotch(piece, copy, copy->GetCtrlPointByIndex(0)->m_pPoint, 1000, 1, 0);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        // These pointers are read again after the edit only for the corner a case names. The
        // deletion names none, so its removed corner is not touched.
        const std::vector<CGDPPoint*> corners = Corners(piece);
        std::vector<std::vector<CPoint>> border(4), cut(4);
        for (int i = 0; i < 4; ++i)
            for (int s = 0; s < 3; ++s) {
                border[i].push_back(corners[i]->GetPos(s));
                cut[i].push_back(copy->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s));
            }
        c.edit(piece);
        ASSERT_EQ(Border(piece)->GetSeamLinePartner(), copy);
        // The copy keeps its four corners even where the border is down to three.
        ASSERT_EQ(copy->GetCtrlPointCount(), 4);
        EXPECT_EQ(Primitives<CGSeamLineNotch>(piece).size(), 1u);
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, copy) && piece->IsInSize(s, notch)) << s;
        for (int i = 0; i < 4; ++i)
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE(testing::Message() << "corner " << i << ", size " << s);
                CPoint moved(0, 0);
                if (i == c.corner) {
                    const CPoint now = corners[i]->GetPos(s);
                    moved = CPoint(now.x - border[i][s].x, now.y - border[i][s].y);
                    // Guards against an edit that moved nothing, for which a copy that stayed put
                    // would pass as well.
                    EXPECT_GT(std::abs(moved.x) + std::abs(moved.y), 500);
                }
                const CPoint at = copy->GetCtrlPointByIndex(i)->m_pPoint->GetPos(s);
                EXPECT_NEAR(at.x, cut[i][s].x + moved.x, 1);
                EXPECT_NEAR(at.y, cut[i][s].y + moved.y, 1);
            }
        CheckModelInEverySize();
        // The tool lets go of the piece before the piece is deleted.
        m_modify.Reset();
        m_style->DeletePattern(piece);
        // The copy kept: nothing to tell.
        EXPECT_TRUE(watch.Names().empty());
    }
}

// The marks follow the point-mark settings: a dot of the point-hint size at
// each control point of the held segment, the point mark on the point under
// the cursor and the cross on the line under it.
TEST_F(ModifyBorderTest, TheMarksFollowThePointMarkSettings) {
    CGPattern* piece = Square();
    for (const auto& [dot, half] : {std::pair{2, 5}, std::pair{6, 11}}) {
        SCOPED_TRACE(half);
        g_PointDotSize = dot;
        g_PointMarkSize2 = half;
        const struct {
            const char* what;
            CPoint rest;
            int state;
        } cases[] = {{"on a point", {8000, 0}, CTModifyBorder::kOnPoint},
                     {"on the line", {6000, 0}, CTModifyBorder::kOnLine}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            HoldSegment(piece, {4000, 0}, c.rest);
            ASSERT_EQ(m_border.m_nState, c.state);
            // One recorder takes what the tool draws, the other the marks expected for these
            // settings, made with the tool's own mark functions so both go through the same
            // conversion to the view.
            CRecordingDC drawn, marks;
            m_border.Draw(&drawn);
            for (CGPCtrlPoint* cp : m_border.m_SegCtrlPoints) {
                const CPoint p = cp->m_pPoint->GetPos(m_border.m_nSize);
                m_border.DrawDotMark(piece, &marks, p.x, p.y, g_MarkColor1, dot);
            }
            // The mark under the cursor depends on the state: on a point it uses both settings, on
            // the line the cross uses only the half size.
            if (c.state == CTModifyBorder::kOnPoint) {
                const CPoint p = m_border.m_pPoint->GetPos(m_border.m_nSize);
                m_border.DrawPointMark(piece, &marks, p.x, p.y, g_MarkColor1, dot, half);
            } else {
                m_border.DrawXMark(piece, &marks, m_border.m_LinePos.x, m_border.m_LinePos.y, g_MarkColor1, half);
            }
            EXPECT_TRUE(DrawsWithin(drawn, marks));
            m_modify.Reset();
        }
    }
}

// Esc or one Ctrl+Z while the segment is still held takes back the edit just
// made; choosing another tool leaves it made.
TEST_F(ModifyBorderTest, AFinishedEditIsTakenBackByEscOrOneStepAndKeptByAToolSwitch) {
    CurvedPiece({40000, 0});
    g_UsePointOffsetDialog = 0;
    // The piece is looked up at each hold, because taking an edit back may have changed it since
    // the last one. Shift and Delete rest on the curve point they act on; the other two start off
    // the curve.
    auto hold = [&](CPoint rest) { HoldSegment(PieceNow(), OnTheCurve(PieceNow()), rest); };
    ExpectEditEnds({
        {"Shift",
         [&] {
             hold({4000, -1000});
             m_modify.OnShiftDown();
             m_modify.OnShiftUp();
         }},
        {"Delete",
         [&] {
             hold({4000, -1000});
             m_modify.OnDeleteDown();
             m_modify.OnDeleteUp();
         }},
        {"the right button on a curve point", [&] {
             hold({4000, -3000});
             RightClick(m_modify, PieceAt(PieceNow(), {4000, -1000}));
         }},
        {"a division",
         [&] {
             hold({4000, -3000});
             Type(m_modify, "5");
         }},
    });
}

// A Shift and the drag after it are one step; the dialog after the drop still
// offers the drag's own offset, and its Cancel takes back both.
TEST_F(ModifyBorderTest, ADragAfterAShiftOffersItsOwnOffsetAndCancelTakesBackBoth) {
    Square();
    g_UsePointOffsetDialog = 1;
    const std::vector<BYTE> before = Bytes();
    CGPattern* piece = PieceNow();
    HoldSegment(piece, {4000, 0}, {8000, 0});
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
    m_modify.OnShiftDown();
    m_modify.OnShiftUp();
    // The Shift alone must already change the bytes, or the last comparison could not show that
    // Cancel took it back along with the drag.
    ASSERT_NE(Bytes(), before);
    Move(m_modify, PieceAt(piece, {8000, 0}));
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kOnPoint);
    Click(m_modify, PieceAt(piece, {8000, 0}));
    ASSERT_EQ(m_border.m_nState, CTModifyBorder::kDragging);
    Move(m_modify, PieceAt(piece, {9000, 1000}), MK_CONTROL);
    // The checks inside the script run only if the dialog opens, so this flag makes a missing
    // dialog fail the test.
    bool asked = false;
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_MOVE_AMOUNT, [&](CMoveAmountDlg& dlg) {
        asked = true;
        // The Shift changes the corner's type and not its place, so the offset offered is the
        // drag's (1000, 1000), turned with the piece.
        const CPoint shown = piece->RotatePoint(1000, 1000);
        EXPECT_NEAR(dlg.m_nX, shown.x, 15);
        EXPECT_NEAR(dlg.m_nY, shown.y, 15);
        dlg.OnCancel();
    });
    const CPoint drop = PieceAt(piece, {9000, 1000});
    Press(m_modify, drop, MK_CONTROL);
    Release(m_modify, drop, MK_CONTROL);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}
