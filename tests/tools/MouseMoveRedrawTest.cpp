// Mouse moves and keys that change only a tool's temporary graphics (picks,
// previews, rubber bands, cursor texts) ask the view to repaint the tools'
// graphics over its kept frame, not to redraw the style; a move or key that
// changes the style asks for the full redraw.
#include "DraftFixture.h"
#include "common/CornerPiece.h"

#include "model/file/StyleFile.h"
#include "tools/curves/Align.h"
#include "tools/curves/ArcConLine.h"
#include "tools/curves/ArcCutLine.h"
#include "tools/curves/AngleLine.h"
#include "tools/curves/ArcCSE.h"
#include "tools/curves/ArcTangent.h"
#include "tools/curves/Compasses.h"
#include "tools/curves/ThreePointArc.h"
#include "tools/darts/CloseDart.h"
#include "tools/darts/RotateDart.h"
#include "tools/darts/ShrinkDart.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/darts/SpreadDart.h"
#include "tools/darts/VDart.h"
#include "tools/darts/TransferDart.h"
#include "tools/drafting/Corner.h"
#include "tools/drafting/Divider.h"
#include "tools/drafting/Ellipse.h"
#include "tools/drafting/InsertPoint.h"
#include "tools/drafting/HVLine.h"
#include "tools/drafting/IntParallel.h"
#include "tools/drafting/Parallel.h"
#include "tools/drafting/ParallelPoint.h"
#include "tools/drafting/Protractor.h"
#include "tools/drafting/RefLine.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tools/editing/SetSquare.h"
#include "tools/editing/Zoom.h"
#include "tools/pieceops/DividePattern.h"
#include "tools/pieceops/FlipPattern.h"
#include "tools/pieceops/FoldOutPattern.h"
#include "tools/pieceops/IncreasePattern.h"
#include "tools/cutting/InnerScissors.h"
#include "tools/details/SleeveNotch.h"
#include "tools/pieceops/JoinPattern.h"

#include <cstdint>
#include <functional>

namespace {

// Fixture for before-and-after checks of a single step: a test brings a tool to some state, takes
// the style's bytes, calls ResetRedraws, performs one step, then calls ExpectRedraws. Anything
// done between ResetRedraws and ExpectRedraws counts towards the step, so set-up clicks have to
// come earlier and the closing Cancel later.
class MouseMoveRedraw : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        // The host's tool table gets the fixture's own two parallels, so a lookup in it by these
        // ids yields the same objects the cases drive.
        m_draft.m_tools[ID_TOOL_PARALLEL] = &m_parallel;
        m_draft.m_tools[ID_TOOL_INT_PARALLEL] = &m_int;
        // A long line with a point at its left end, crossed by two boundaries.
        Line({Point({1000, 1000}), Point({9000, 1000})});
        // The boundaries cross the long line at x 2000 and x 8000. The cases rely on this layout:
        // (5000, 1000) is on the long line, (2000, 3000) and (8000, 3000) are on the boundaries,
        // and (3000, 3000), (6000, 4000) and (3000, 4000) are clear of all three lines.
        Line({Point({2000, 0}), Point({2000, 5000})});
        Line({Point({8000, 0}), Point({8000, 5000})});
    }
    void TearDown() override {
        // The cases write these modes directly and Shift switches the parallel's. Googletest
        // builds a new fixture object for each test, so putting them back matters for a mode that
        // outlives its tool object.
        m_parallel.m_nMode = 1;
        m_angle.m_nMode = 1;
        DraftTest::TearDown();
    }

    // Before a step: the host's counts cleared, the style's change counter noted.
    void ResetRedraws() {
        // Both host counts restart at zero, while the style's counter is only noted: it belongs to
        // the style and is judged by whether it rose, not by its value.
        m_draft.m_nInvalidated = m_draft.m_nToolGraphics = 0;
        m_nChangesBefore = m_style->GetChangeCount();
    }
    // What the step asked of the view: a full redraw when it changed the style,
    // else only the tools' graphics with the style's bytes unchanged. The
    // style's change counter rose with a change and stood still without one
    // (so the kept frame and the pick index hold).
    void ExpectRedraws(bool changesStyle, const std::vector<BYTE>& before) {
        // For a changing step the bytes in before are not looked at, so a caller that wants proof
        // of a real change has to compare them itself, as the key test does. Repaints of the
        // tool's graphics on top of the full redraw are allowed.
        if (changesStyle) {
            // At least one request is enough: a step may ask for the redraw several times.
            EXPECT_GE(m_draft.m_nInvalidated, 1) << "the style changed but only the tool's graphics were repainted";
            EXPECT_GT(m_style->GetChangeCount(), m_nChangesBefore) << "the change counter missed the change";
            return;
        }
        EXPECT_EQ(m_draft.m_nInvalidated, 0) << "a full redraw for a change of the tool's graphics";
        EXPECT_GE(m_draft.m_nToolGraphics, 1) << "the tool's graphics were not repainted";
        // The bytes and the counter are checked separately because each catches what the other
        // misses: a change made without raising the counter shows only in the bytes, and a
        // needless raise shows only in the counter.
        EXPECT_TRUE(WriteStyleBytes(*m_style, 1) == before) << "the style changed";
        EXPECT_EQ(m_style->GetChangeCount(), m_nChangesBefore) << "the change counter rose without a change";
    }
    // Written by ResetRedraws and compared by ExpectRedraws; it means nothing until the first
    // reset.
    std::uint64_t m_nChangesBefore = 0;

    // The tools live as long as the fixture, so the cases of one table share them. A case that
    // left its tool in mid-step would change where the next case with that tool starts.
    CTParallel m_parallel;
    CTIntParallel m_int;
    CTCorner m_corner;
    CTOffsetPoint m_offset;
    CTPickPoint m_pickPoint;
    CTCompasses m_compasses;
    CT3PointArc m_arc3;
    CTArcTangent m_tangent;
    CTAngleLine m_angle;
    CTParallelPoint m_parallelPoint;
    CTAlign m_align;
    CTArcCSE m_arcCSE;
    CTArcConLine m_roundCorner;
    CTArcCutLine m_arcCut;
    CTTransferDart m_transfer;
    CTJoinPattern m_join;
    CTFlipPattern m_flip;
    CTVFlipPattern m_vflip;
    CTDividePattern m_divide;
    CTFoldOutPattern m_foldOut;
    CTShrinkDart m_takeIn;
    CTRotateDart m_rotateDart;
    CTIncreasePattern m_increase;
    CTInnerScissors m_innerScissors;
    CTSleeveNotch m_sleeveNotch;
    CTSmoothDartPleat m_smooth;
    CTCloseDart m_closeDart;
    CTSpreadDart m_spread;
    CTVDart m_vdart;
    // The angle line with the long line as reference and its left point as start.
    void AngleAtStep2() {
        // The first click is on the line away from its ends, so it takes the line; the second is
        // on the line's left end point.
        Click(m_angle, {4000, 1000});
        Click(m_angle, {1000, 1000});
        // These checks guard the set-up: if a click were taken differently, the case would measure
        // a move at some other step and might still pass.
        EXPECT_EQ(m_angle.m_nStep, 2);
        EXPECT_EQ(m_angle.m_bLineReference, 1);
    }
    CTDividerPoint m_divider;
    CTEllipse m_ellipse;
    CTGLine m_refLine;
    CTProtractor m_protractor;
    CTInsertPointAtCurve m_insertPoint;
    CTSetsqure m_square;
    // The set square with the long line as reference and a base above it.
    void SetSquareAtEnd() {
        // The reference is clicked on the long line itself, the base 2000 units off it and clear
        // of the boundaries.
        Click(m_square, {3700, 1000});
        Click(m_square, {5000, 3000});
        EXPECT_EQ(m_square.m_nStep, 3);
    }
};

// Each case names a tool, the way to the step of interest, and one mouse move whose effect is
// measured. Hover cases have an empty start, so the move is the tool's first event in that case.
TEST_F(MouseMoveRedraw, MovesThatChangeOnlyToolGraphicsKeepTheStylesPicture) {
    struct Case {
        const char* what;
        CTKSTool* tool;
        std::function<void()> start;  // brings the tool to the step whose move is checked
        // In model units; the loop turns it into view pixels with Px. The flags go to the tool as
        // they stand, so a drag case has to pass MK_LBUTTON.
        CPoint to;
        UINT flags;
        bool changesStyle;
    } cases[] = {
        {"pen hovering a line", &m_pen, [] {}, {5000, 1000}, 0, false},
        {"pen's box",
         &m_pen,
         [&] {
             // The cursor is moved to the spot before the button goes down there, as with a real
             // mouse. The spot is clear of the lines, so the press has no line to take and opens a
             // box.
             m_pen.OnMouseMove(0, Px({3000, 4000}));
             m_pen.OnLButtonDown(MK_LBUTTON, Px({3000, 4000}));
         },
         {6000, 4500}, MK_LBUTTON, false},
        {"curve's preview", &m_curve, [&] { Click(m_curve, {3000, 3000}); }, {6000, 4000}, 0, false},
        {"rectangle's band", &m_rect, [&] { Click(m_rect, {3000, 3000}); }, {6000, 4000}, 0, false},
        {"offset point from a point", &m_offset, [&] { Click(m_offset, {1000, 1000}); }, {3000, 3000}, 0, false},
        {"corner over its second line", &m_corner, [&] { Click(m_corner, {5000, 1000}); }, {2000, 3000}, 0, false},
        {"eraser over a line", &m_eraser, [] {}, {5000, 1000}, 0, false},
        {"parallel's preview",
         &m_parallel,
         [&] {
             // The mode decides what is expected: in mode 0 the parallel is only a preview, while
             // in mode 1 its copies are in the style. It is set in the case because the tool
             // object is shared.
             m_parallel.m_nMode = 0;
             Click(m_parallel, {5000, 1000});
         },
         {5000, 3000}, 0, false},
        {"intersecting parallel's preview",
         &m_int,
         [&] {
             // First the line to follow, then the two boundaries. Both boundaries run from y 0 to
             // 5000, so a parallel at the cursor's y of 2500 meets both of them.
             Click(m_int, {5000, 1000});
             Click(m_int, {2000, 3000});
             Click(m_int, {8000, 3000});
         },
         {5000, 2500}, 0, false},
        {"parallel to two sides hovering", &m_parallelPoint, [] {}, {1000, 1000}, 0, false},
        {"point tool over a point", &m_pickPoint, [] {}, {1000, 1000}, 0, false},
        {"compasses' band from a centre", &m_compasses, [&] { Click(m_compasses, {1000, 1000}); }, {3000, 3000}, 0,
         false},
        {"compasses' construction",
         &m_compasses,
         [&] {
             // The centres are the long line's two end points, 8000 apart. The cursor at (5000,
             // 3000) is about 4472 from each, so arcs about both centres can meet there.
             Click(m_compasses, {1000, 1000});
             Click(m_compasses, {9000, 1000});
         },
         {5000, 3000}, 0, false},
        {"angle line's reference lines and arcs", &m_angle, [&] { AngleAtStep2(); }, {3000, 3000}, 0, false},
        {"arc tangent's band from a point", &m_tangent, [&] { Click(m_tangent, {3000, 3000}); }, {6000, 4000}, 0,
         false},
        {"three-point arc's preview",
         &m_arc3,
         [&] {
             // With the cursor at (6000, 1000) the three points are not in one line, so an arc
             // exists: its centre is (3500, 500) and its radius about 2550.
             Click(m_arc3, {1000, 1000});
             Click(m_arc3, {3000, 3000});
         },
         {6000, 1000}, 0, false},
        {"tangent's shown line",
         &m_angle,
         [&] {
             // Mode 0 gives the tangent. AngleAtStep2 is not used here because its checks are for
             // the angle line's steps, and it leaves the mode as it finds it.
             m_angle.m_nMode = 0;
             Click(m_angle, {5000, 1000});
             Click(m_angle, {1000, 1000});
         },
         {3000, 3000}, 0, false},
        {"align's live edge and aligned line",
         &m_align,
         [&] {
             Click(m_align, {5000, 1000});
             RightClick(m_align, {5000, 5000});
         },
         {2000, 3000}, 0, false},
        {"arc by centre's preview",
         &m_arcCSE,
         [&] {
             Click(m_arcCSE, {1000, 1000});
             Click(m_arcCSE, {3000, 3000});
         },
         {5000, 2000}, 0, false},
        {"round corner's preview",
         &m_roundCorner,
         [&] {
             // The two lines meet at (8000, 1000), and the cursor at (6000, 2000) lies in the
             // angle between them.
             Click(m_roundCorner, {5000, 1000});
             Click(m_roundCorner, {8000, 3000});
         },
         {6000, 2000}, 0, false},
        {"arc corner cut over its second line", &m_arcCut, [&] { Click(m_arcCut, {5000, 1000}); }, {8000, 3000}, 0,
         false},
        {"arc corner cut's box", &m_arcCut,
         [&] {
             m_arcCut.OnMouseMove(0, Px({3000, 4000}));
             m_arcCut.OnLButtonDown(MK_LBUTTON, Px({3000, 4000}));
         },
         {6000, 4500}, MK_LBUTTON, false},
        {"dart transfer over a line with one picked", &m_transfer, [&] { Click(m_transfer, {5000, 1000}); },
         {2000, 3000}, 0, false},
        {"dart transfer's box",
         &m_transfer,
         [&] {
             m_transfer.OnMouseMove(0, Px({3000, 4000}));
             m_transfer.OnLButtonDown(MK_LBUTTON, Px({3000, 4000}));
         },
         {6000, 4500}, MK_LBUTTON, false},
        {"join pieces' hover", &m_join, [] {}, {5000, 1000}, 0, false},
        {"divide's hover", &m_divide, [] {}, {5000, 1000}, 0, false},
        {"fold-out's hover", &m_foldOut, [] {}, {5000, 1000}, 0, false},
        {"take-in's hover over a line", &m_takeIn, [] {}, {5000, 1000}, 0, false},
        {"rotate dart's hover", &m_rotateDart, [] {}, {5000, 1000}, 0, false},
        {"flip's first move, linking its flip",
         &m_flip,
         [&] { m_draft.m_classTools[kVFlipPatternClass] = &m_vflip; },
         {5000, 1000}, 0, false},
        {"flip hovering", &m_vflip, [] {}, {5000, 1000}, 0, false},
        {"enlarging's hover", &m_increase, [] {}, {5000, 1000}, 0, false},
        {"inner contour's hover", &m_innerScissors, [] {}, {5000, 1000}, 0, false},
        {"sleeve notch's hover", &m_sleeveNotch, [] {}, {5000, 1000}, 0, false},
        {"enlarging's distance preview",
         &m_increase,
         [&] {
             // Adding a piece changes the style, but this does not disturb the check: start runs
             // before the bytes are taken and the counts are cleared.
             CGPattern* piece = AddPlacedRectPiece(m_style, {0, 6000}, 4000, 2000, 0);
             // The outline is handed to the tool directly instead of being picked. The cast relies
             // on the piece's first primitive being a curve; otherwise the list would hold a null
             // pointer.
             m_increase.m_Outlines = {dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0))};
             m_increase.OnRButtonDown(MK_RBUTTON, Px({5000, 3000}));
         },
         {5000, 3000}, 0, false},
        {"smoothing's choice of darts", &m_smooth, [] {}, {5000, 1000}, 0, false},
        {"dart closing's fixed point", &m_closeDart, [] {}, {5000, 1000}, 0, false},
        {"dart spreading over an edge", &m_spread, [] {}, {5000, 1000}, 0, false},
        {"V-dart hovering", &m_vdart, [] {}, {5000, 1000}, 0, false},
        {"dart spreading's window",
         &m_spread,
         [&] {
             m_spread.OnMouseMove(0, Px({3000, 4000}));
             m_spread.OnLButtonDown(MK_LBUTTON, Px({3000, 4000}));
         },
         {6000, 4500}, MK_LBUTTON, false},
        {"divider's arcs over a line", &m_divider, [] {}, {5000, 1000}, 0, false},
        {"divider's stretch", &m_divider, [&] { Click(m_divider, {3000, 3000}); }, {6000, 4000}, 0, false},
        {"ellipse's preview", &m_ellipse, [&] { Click(m_ellipse, {3000, 3000}); }, {6000, 4000}, 0, false},
        {"point tool's stretch over a line", &m_insertPoint, [] {}, {5000, 1000}, 0, false},
        {"set square's candidate reference", &m_square, [] {}, {3700, 1000}, 0, false},
        {"set square's working line", &m_square, [&] { SetSquareAtEnd(); }, {5000, 4000}, 0, false},
        {"protractor's band from a point", &m_protractor, [&] { Click(m_protractor, {1000, 1000}); }, {3000, 3000},
         0, false},
        {"ruler's guide", &m_refLine, [&] { m_refLine.StartFromRuler(CTGLine::kNewHorizontal); }, {6000, 4000}, 0,
         false},
        // A dragged reference line is part of the style.
        {"reference line dragged",
         &m_refLine,
         [&] {
             // The ruler case before this one used the same tool, so it is reset before the new
             // line is added and pressed. The drag then goes from y 3000 to 4000, across the
             // horizontal line; a move along it would leave it where it was.
             m_refLine.Reset();
             RefLine(CGDPRefLine::REF_HORIZONTAL, {0, 3000});
             Press(m_refLine, {5000, 3000});
         },
         {6000, 4000}, MK_LBUTTON, true},
        // Copy mode moves its working copies in the style itself.
        {"parallel's copies",
         &m_parallel,
         [&] {
             // The same click and move as in the preview case above, with only the mode different,
             // which turns the expected result round.
             m_parallel.m_nMode = 1;
             Click(m_parallel, {5000, 1000});
         },
         {5000, 3000}, 0, true},
    };
    // The order inside the loop matters. Bytes and counts are taken after start, so its clicks are
    // not charged to the move, and Cancel comes after the check, so that its own repaints are not
    // counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        const std::vector<BYTE> before = WriteStyleBytes(*m_style, 1);
        ResetRedraws();
        // The handler is called directly because the case supplies the button flags.
        c.tool->OnMouseMove(c.flags, Px(c.to));
        ExpectRedraws(c.changesStyle, before);
        c.tool->Cancel();
    }
}

// A step that changes the style raises its change counter and asks for the
// full redraw, so that neither the view's kept frame nor the pick index
// outlives the change.
TEST_F(MouseMoveRedraw, StepsThatChangeTheStyleRaiseItsChangeCounter) {
    // The clicks of the curve and rectangle cases fall on these two points.
    Point({3000, 3000});
    Point({6000, 4000});
    // There is no tool here because the steps go through different handlers, and the loop does no
    // Cancel: each step is meant to finish its work on the style.
    struct Case {
        const char* what;
        std::function<void()> start, step;
    } cases[] = {
        {"curve's line ended",
         [&] {
             Click(m_curve, {3000, 3000});
             Click(m_curve, {6000, 4000});
         },
         [&] { RightClick(m_curve, {6000, 4000}); }},
        {"rectangle's second corner", [&] { Click(m_rect, {3000, 3000}); }, [&] { Click(m_rect, {6000, 4000}); }},
        {"parallel through a point",
         [&] {
             // The target point is itself a change of the style, so it is added in start, before
             // the bytes are taken. It lies 1000 units from the line that the parallel follows.
             m_parallel.m_nMode = 0;
             Point({5000, 2000});
             Click(m_parallel, {5000, 1000});
         },
         [&] { Click(m_parallel, {5000, 2000}); }},
        {"eraser's click", [] {}, [&] { Click(m_eraser, {5000, 1000}); }},
        {"document's undo of the tool's step", [] {}, [&] { EXPECT_EQ(m_eraser.RollBack(), 1); }},
    };
    // Undo entries must hold the style's bytes before the first step runs, since the last case
    // really rolls back. That case has an empty start: it takes back the eraser's click of the
    // case before it, so the two must stay next to each other and in this order.
    UseBytesUndo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        const std::vector<BYTE> before = WriteStyleBytes(*m_style, 1);
        ResetRedraws();
        c.step();
        // Without this a step that did nothing would go unnoticed as such; the counter is then
        // held against a proven change.
        EXPECT_FALSE(WriteStyleBytes(*m_style, 1) == before) << "the step changed nothing";
        EXPECT_GT(m_style->GetChangeCount(), m_nChangesBefore);
    }
}

// The same scheme as for the moves, but the measured step is a function, because keys reach the
// tools through different handlers, some of them in a down and up pair.
TEST_F(MouseMoveRedraw, KeysThatChangeOnlyToolGraphicsKeepTheStylesPicture) {
    struct Case {
        const char* what;
        CTKSTool* tool;
        std::function<void()> start;  // brings the tool to the step whose key is checked
        std::function<void()> key;
        bool changesStyle;
    } cases[] = {
        {"curve's Shift tap toggling its last point",
         &m_curve,
         [&] {
             Click(m_curve, {3000, 3000});
             Click(m_curve, {6000, 4000});
         },
         [&] {
             // Down and up with nothing between them make a tap; both belong to the measured step.
             m_curve.OnShiftDown();
             m_curve.OnShiftUp();
         },
         false},
        {"curve's typed distance", &m_curve, [&] { Click(m_curve, {3000, 3000}); }, [&] { Type(m_curve, "12"); },
         false},
        {"curve's reference end swapped",
         &m_curve,
         [&] {
             // The swap needs a cursor resting on a line. This spot is the middle of the long
             // line, 4000 units from either end.
             Click(m_curve, {3000, 3000});
             Move(m_curve, {5000, 1000});
         },
         [&] { m_curve.SwapReferenceEnd(); }, false},
        {"offset point's Enter taking the typed X",
         &m_offset,
         [&] {
             Click(m_offset, {1000, 1000});
             Move(m_offset, {3000, 3000});
             // Typing belongs to start here, so only Enter is measured. The curve's case above
             // does the opposite and measures the typing itself.
             Type(m_offset, "30");
         },
         [&] { m_offset.OnEnterDown(); }, false},
        {"rectangle's Enter taking the typed width",
         &m_rect,
         [&] {
             Click(m_rect, {3000, 3000});
             Move(m_rect, {6000, 4000});
             Type(m_rect, "50");
         },
         [&] { m_rect.OnEnterDown(); }, false},
        {"parallel's Shift before a pick", &m_parallel, [] {}, [&] { m_parallel.OnShiftDown(); }, false},
        {"angle line's Shift switching its reference directions",
         &m_angle,
         [&] {
             // The move after the two clicks gives the tool a live cursor position, so the key
             // changes something that is already drawn.
             AngleAtStep2();
             Move(m_angle, {3000, 3000});
         },
         [&] {
             m_angle.OnShiftDown();
             m_angle.OnShiftUp();
         },
         false},
        {"angle line's right click turning the start side",
         &m_angle,
         [&] {
             AngleAtStep2();
             Move(m_angle, {3000, 3000});
         },
         [&] { m_angle.OnRButtonDown(MK_RBUTTON, Px({3000, 3000})); }, false},
        {"angle line's typed angle confirmed",
         &m_angle,
         [&] {
             AngleAtStep2();
             Move(m_angle, {3000, 3000});
             Type(m_angle, "30");
         },
         [&] {
             // Both halves of the key press are sent, so the tool's reaction is measured whichever
             // of them it acts on.
             m_angle.OnEnterDown();
             m_angle.OnEnterUp();
         },
         false},
        {"three-point arc's Shift into circle mode",
         &m_arc3,
         [&] {
             Click(m_arc3, {1000, 1000});
             Click(m_arc3, {3000, 3000});
             Move(m_arc3, {6000, 1000});
         },
         [&] { m_arc3.OnShiftDown(); }, false},
        {"compasses' typed first length confirmed",
         &m_compasses,
         [&] {
             Click(m_compasses, {1000, 1000});
             Click(m_compasses, {9000, 1000});
             Move(m_compasses, {5000, 3000});
             Type(m_compasses, "50");
         },
         [&] {
             m_compasses.OnEnterDown();
             m_compasses.OnEnterUp();
         },
         false},
        {"divider's count", &m_divider, [&] { Click(m_divider, {3000, 3000}); }, [&] { m_divider.OnDigitDown('5'); },
         false},
        {"divider's arcs toggled", &m_divider, [&] { Click(m_divider, {3000, 3000}); },
         [&] { m_divider.OnRButtonDown(MK_RBUTTON, Px({6000, 4000})); }, false},
        {"divider's mode switched", &m_divider, [] {}, [&] { m_divider.OnShiftUp(); }, false},
        {"ellipse's typed width", &m_ellipse, [&] { Click(m_ellipse, {3000, 3000}); },
         [&] {
             // Here the digits and Enter are measured together, so neither may touch the style.
             Type(m_ellipse, "12");
             m_ellipse.OnEnterDown();
             m_ellipse.OnEnterUp();
         },
         false},
        // Copy mode keeps its working copies in the style: they come and go with Shift.
        {"parallel's Shift into copy mode",
         &m_parallel,
         [&] {
             // The mode is set outright because an earlier case has already pressed Shift on this
             // tool. From mode 0 Shift brings the copies into the style; the next case starts in
             // mode 1, where the same key takes them out.
             m_parallel.m_nMode = 0;
             Click(m_parallel, {5000, 1000});
             Move(m_parallel, {5000, 3000});
         },
         [&] { m_parallel.OnShiftDown(); }, true},
        {"parallel's Shift out of copy mode",
         &m_parallel,
         [&] {
             m_parallel.m_nMode = 1;
             Click(m_parallel, {5000, 1000});
             Move(m_parallel, {5000, 3000});
         },
         [&] { m_parallel.OnShiftDown(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        const std::vector<BYTE> before = WriteStyleBytes(*m_style, 1);
        ResetRedraws();
        c.key();
        ExpectRedraws(c.changesStyle, before);
        // ExpectRedraws does not compare the bytes of a changing step, so that is done here. It
        // keeps a case from being marked as changing when its key leaves the style as it was.
        if (c.changesStyle) {
            EXPECT_FALSE(WriteStyleBytes(*m_style, 1) == before) << "the case changes no style";
        }
        c.tool->Cancel();
    }
}

// The length-and-angle dialog moves the line's pending end as its texts
// change: the line is not in the style until OK. Opening the dialog (the
// preview turned into the straight line) and cancelling it change only the
// tool's graphics as well.
TEST_F(MouseMoveRedraw, TheCurvesOffsetDialogMovesOnlyTheToolsGraphics) {
    // Three stretches are measured one after the other: from the right click to the open dialog,
    // the change of the texts, and the cancelling. The counts are cleared between them so that
    // none is charged with another's repaints.
    Click(m_curve, {3000, 3000});
    Click(m_curve, {6000, 4000});
    const std::vector<BYTE> before = WriteStyleBytes(*m_style, 1);
    // The values start at -1, which no count can be, so the checks at the end fail if the dialog's
    // function never ran.
    int full = -1, toolGraphics = -1, openingFull = -1, openingToolGraphics = -1;
    ResetRedraws();
    // The answer to the dialog is registered before the right click, because the dialog opens and
    // closes inside that click. The opening counts are saved first, before the next reset wipes
    // them.
    m_runner.ExpectDialog<CMoveAmountDlg>(IDD_LENGTH_ANGLE, [&](CMoveAmountDlg& dlg) {
        openingFull = m_draft.m_nInvalidated;
        openingToolGraphics = m_draft.m_nToolGraphics;
        ResetRedraws();
        dlg.m_strDistance = DialogLengthText(10000);
        dlg.m_strAngle = "0";
        // The texts were set as plain members, so the change handler is called by hand.
        dlg.OnChangeDistanceAngle();
        full = m_draft.m_nInvalidated;
        toolGraphics = m_draft.m_nToolGraphics;
        // The line starts at (3000, 3000), and 10000 units at angle 0 lead to (13000, 3000). Only
        // the tool's pick moves; the style's bytes stay as they were.
        EXPECT_EQ(m_curve.m_Picks.back().m_pt, CPoint(13000, 3000));
        EXPECT_TRUE(WriteStyleBytes(*m_style, 1) == before);
        // From here to the end of the right click only the cancelling is counted, and
        // ExpectRedraws judges it after RightClick returns.
        ResetRedraws();
        dlg.OnCancel();
    });
    RightClick(m_curve, {6000, 4000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(openingFull, 0) << "the right click redrew in full before the dialog";
    EXPECT_GE(openingToolGraphics, 1);
    EXPECT_EQ(full, 0);
    EXPECT_GE(toolGraphics, 1);
    {
        SCOPED_TRACE("cancelled");
        ExpectRedraws(false, before);
        EXPECT_TRUE(m_curve.m_Picks.empty());
    }
}

// Esc and the undo of a tool's step take back what the tool had only drawn:
// the tools' graphics are repainted over the kept frame. The parallels' copy
// mode takes its working copies out of the style, which needs the full redraw.
TEST_F(MouseMoveRedraw, EscAndStepUndoRepaintOnlyWhatTheToolHadDrawn) {
    // Declared ahead of the table because the case keeps its address and the function captures it
    // by reference, so it has to outlive the loop.
    CTZoom zoom;
    struct Case {
        const char* what;
        CTKSTool* tool;
        std::function<void()> start;
        bool changesStyle;
        bool hasStep = true;  // the view offers its undo
    } cases[] = {
        {"curve with two points",
         &m_curve,
         [&] {
             Click(m_curve, {3000, 3000});
             Click(m_curve, {6000, 4000});
         },
         false},
        {"rectangle's first corner", &m_rect, [&] { Click(m_rect, {3000, 3000}); }, false},
        {"compasses' two centres",
         &m_compasses,
         [&] {
             Click(m_compasses, {1000, 1000});
             Click(m_compasses, {9000, 1000});
         },
         false},
        {"angle line's reference and start", &m_angle, [&] { AngleAtStep2(); }, false},
        {"arc tangent's first point", &m_tangent, [&] { Click(m_tangent, {3000, 3000}); }, false},
        {"three-point arc's two points",
         &m_arc3,
         [&] {
             Click(m_arc3, {1000, 1000});
             Click(m_arc3, {3000, 3000});
         },
         false},
        {"corner's first line", &m_corner, [&] { Click(m_corner, {5000, 1000}); }, false},
        {"set square's reference and base", &m_square, [&] { SetSquareAtEnd(); }, false},
        {"divider's first point", &m_divider, [&] { Click(m_divider, {3000, 3000}); }, false},
        {"ellipse's first corner", &m_ellipse, [&] { Click(m_ellipse, {3000, 3000}); }, false},
        {"pen's box",
         &m_pen,
         [&] {
             // Unlike the box case of the move test, the drag itself is part of start: a box must
             // already be drawn for Esc to have something to remove.
             m_pen.OnMouseMove(0, Px({3000, 4000}));
             m_pen.OnLButtonDown(MK_LBUTTON, Px({3000, 4000}));
             m_pen.OnMouseMove(MK_LBUTTON, Px({6000, 4500}));
         },
         false},
        {"zoom's band",
         &zoom,
         [&] {
             zoom.OnLButtonDown(MK_LBUTTON, Px({3000, 3000}));
             zoom.OnMouseMove(MK_LBUTTON, Px({6000, 4000}));
         },
         false},
        {"parallel's preview",
         &m_parallel,
         [&] {
             // The preview can be dropped with Esc but offers no step to undo, hence the second
             // false; the undo pass skips it.
             m_parallel.m_nMode = 0;
             Click(m_parallel, {5000, 1000});
             Move(m_parallel, {5000, 3000});
         },
         false, false},
        {"parallel's copies",
         &m_parallel,
         [&] {
             m_parallel.m_nMode = 1;
             Click(m_parallel, {5000, 1000});
             Move(m_parallel, {5000, 3000});
         },
         true},
    };
    // The whole table runs twice, once for each way of taking a step back, and start builds the
    // state anew each time.
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "step undo");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.start();
            EXPECT_EQ(c.tool->CanUndoStep() != 0, c.hasStep);
            // CanUndoStep has been checked by now, and with no step to undo there is nothing left
            // to measure in this pass. The tool is still cancelled so that it does not enter a
            // later case half used.
            if (!esc && !c.hasStep) {
                c.tool->Cancel();
                continue;
            }
            const std::vector<BYTE> before = WriteStyleBytes(*m_style, 1);
            // Noted before the step, since the rollbacks of earlier cases are already in the
            // count; only a rise during this step is evidence.
            const int rollBacks = m_doc.m_nRollBacks;
            ResetRedraws();
            if (esc) c.tool->Cancel();
            else c.tool->UndoStep();
            ExpectRedraws(c.changesStyle, before);
            // The document takes the copies back (the harness's only counts).
            if (c.changesStyle) {
                // The harness's rollback does not restore the style, so its bytes could not show
                // that the copies were taken back. The request for a rollback is checked instead.
                EXPECT_GT(m_doc.m_nRollBacks, rollBacks) << "the case changes no style";
            }
            // An undone step need not leave the tool idle, as the curve had two points to take
            // back, so the tool is cancelled before the next case. After Esc this is a second
            // Cancel, outside the measured part.
            c.tool->Cancel();
        }
    }
}

}  // namespace
