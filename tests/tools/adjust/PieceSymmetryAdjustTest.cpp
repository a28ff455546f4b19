// The piece variant of the symmetric adjustment on the detail harness (a
// three-size piece turned 30 degrees, the design file's bytes as undo
// entries): a centre line that moves 1 mm a size gives the axis, a half curve
// and the border's right edge are chosen and edited on themselves and on
// their mirror images, points are inserted, slid, toggled and deleted, and
// mirrored copies are left in the sizes holding their source.
#include "DetailFixture.h"
#include "DrawnCalls.h"

#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/kinds/GAssistantCurve.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/adjust/AdjustTools.h"
#include "tools/adjust/Modify.h"
#include "tools/adjust/PieceSymmetryAdjust.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

class PieceSymmetryTest : public DetailTest {
protected:
    // Mouse positions come to the tool as view pixels.
    static constexpr int kPixel = 10;

    void SetUp() override {
        DetailTest::SetUp();
        m_draft.m_tools[ID_TOOL_SYMMETRY_ADJUST] = &m_tool;
        m_draft.m_classTools[kSymmetryPieceClass] = &m_piece;
        // The centre line x = 150 mm (+1 mm a size), and a half curve left of
        // it: a corner, a curve node and a corner.
        m_centre = AddPieceLine(m_pPiece, {{{15000, 4000}, {100, 0}}, {{15000, 18000}, {100, 0}}});
        m_half = AddPieceLine(m_pPiece, {{{4000, 6000}}, {{8000, 9000}, {0, 0}, NODE_CURVE}, {{13000, 8000}}});
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        g_ShowChordHeight = 0;
        DetailTest::TearDown();
    }
    // A point of a curve's course, a fraction of its polyline's points along.
    CPoint OnCurve(CGAssistantCurve* curve, double fraction) {
        CPointList polyline;
        curve->GetPolyline(m_piece.m_nSize < 0 ? 1 : m_piece.m_nSize, &polyline);
        const int index = static_cast<int>(std::lround(fraction * (polyline.GetCount() - 1)));
        int i = 0;
        for (CPoint p : polyline)
            if (i++ == index) return p;
        return polyline.GetTail();
    }
    // Axis along the centre line (a click near its upper end), lines chosen by
    // clicks at piece points, the choice confirmed.
    void Engage() {
        Click(m_tool, At({15000, 16000}));
        ASSERT_EQ(m_tool.GetHelper(), &m_piece);
        ASSERT_EQ(m_piece.m_nStep, 2);
    }
    void ChooseAndConfirm(std::initializer_list<CPoint> at) {
        Engage();
        for (CPoint p : at) Click(m_tool, At(p));
        RightClick(m_tool, At({25000, 3000}));
        ASSERT_EQ(m_piece.m_nStep, 3);
    }
    CPoint Image(CPoint p) const {
        return CTSymmetryAdjust::Reflect(p, m_piece.m_ptAxisStart, m_piece.m_ptAxisEnd);
    }
    int Size() const { return m_piece.m_nSize; }
    // The lines of the piece, the assistant curves' among them by position.
    std::vector<CGAssistantCurve*> Curves() { return Items<CGAssistantCurve>(); }
    CGAssistantCurve* HalfNow() { return Curves()[2]; }
    CGDPLine* HalfLine() { return HalfNow()->GetLine(); }
    int PieceElementCount() {
        int n = 0;
        for (POSITION pos = PieceNow()->GetFirstCtrlPointPosition(); pos; PieceNow()->GetNextCtrlPoint(pos)) ++n;
        return n;
    }
    // Splits the border's right edge with a straight point at 100 mm.
    CGPCtrlPoint* SplitRightEdge() {
        CGPCurve* border = BorderNow();
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = CPT_STRAIGHT;
        auto* p = new CGDPPoint(PieceNow(), 0, 0);
        p->SetPos(-1, 30000, 10000);
        PieceNow()->AddCtrlPoint(p);
        cp->m_pPoint = p;
        border->InsertCtrlPointAfter(border->FindCtrlPoint(border->GetCtrlPointByIndex(4)), cp, 0);
        border->SetModified(-1);
        return cp;
    }
    // The ways an unfinished adjustment ends without being finished.
    std::vector<std::pair<const char*, std::function<void()>>> EarlyEnds() {
        return {{"Esc", [this] { m_tool.Cancel(); }},
                {"a step undone", [this] { m_tool.UndoStep(); }},
                {"a tool switch", [this] { m_tool.Deactivate(); }}};
    }

    CTSymmetryAdjust m_tool;
    CTPTNSymmetryAdjust m_piece;
    CGAssistantCurve* m_centre = nullptr;
    CGAssistantCurve* m_half = nullptr;
};

// A click on the centre line near its upper end gives that end and the point
// 100 mm beyond it, in every size on that size's own line; confirming the
// choice changes nothing in the piece (no points are made for the axis).
TEST_F(PieceSymmetryTest, AxisFromALineHoldsInEverySizeWithoutPointsInThePiece) {
    const std::vector<BYTE> before = Bytes();
    const int elements = PieceElementCount();
    ChooseAndConfirm({OnCurve(m_half, 0.25)});
    EXPECT_EQ(m_piece.GetOwner(), &m_tool);
    ASSERT_EQ(m_piece.m_Curves.size(), 1u);
    ASSERT_EQ(m_piece.m_AxisStarts.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(m_piece.m_AxisStarts[static_cast<std::size_t>(s)], CPoint(15000 + 100 * (s - 1), 18000));
        EXPECT_EQ(m_piece.m_AxisEnds[static_cast<std::size_t>(s)], CPoint(15000 + 100 * (s - 1), 28000));
    }
    EXPECT_EQ(m_piece.m_ptAxisStart, m_piece.m_AxisStarts[static_cast<std::size_t>(Size())]);
    EXPECT_EQ(PieceElementCount(), elements);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // A finish without the copy mode leaves the piece as it was.
    RightClick(m_tool, At({25000, 3000}));
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// An axis from two design points follows them in every size; a box in the
// choice step adds the curves and the segments it touches.
TEST_F(PieceSymmetryTest, AxisFromTwoPointsAndLinesByBox) {
    Click(m_tool, At({4000, 6000}));     // the half curve's first point, the same in every size
    Click(m_tool, At({15000, 18000}));   // the centre line's upper end, 1 mm further a size
    ASSERT_EQ(m_piece.m_nStep, 2);
    DragPx(m_tool, Px(At({25000, 12000})), Px(At({33000, 16000})));
    ASSERT_EQ(m_piece.m_Segments.size(), 1u);
    EXPECT_EQ(m_piece.m_Segments[0].m_pCurve, BorderNow());
    EXPECT_TRUE(m_piece.m_Curves.empty());
    RightClick(m_tool, At({25000, 3000}));
    ASSERT_EQ(m_piece.m_nStep, 3);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(m_piece.m_AxisStarts[static_cast<std::size_t>(s)], CPoint(4000, 6000));
        EXPECT_EQ(m_piece.m_AxisEnds[static_cast<std::size_t>(s)], CPoint(15000 + 100 * (s - 1), 18000));
    }
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The axis end: closer than 0.1 mm to the start it is refused; with the lock
// (a right click) it snaps onto the vertical through the start.
TEST_F(PieceSymmetryTest, AxisEndNeedsLengthAndTheLockSnapsIt) {
    Click(m_tool, At({4000, 6000}));  // the half curve's first point
    ASSERT_EQ(m_tool.GetHelper(), &m_piece);
    ASSERT_EQ(m_piece.m_nStep, 1);
    Click(m_tool, At({4000, 6000}));
    EXPECT_EQ(m_piece.m_nStep, 1);
    RightClick(m_tool, At({4000, 12000}));
    EXPECT_EQ(m_piece.m_bFreeEnd, 1);
    Click(m_tool, At({4300, 12000}));
    ASSERT_EQ(m_piece.m_nStep, 2);
    EXPECT_EQ(m_piece.m_ptAxisStart, CPoint(4000, 6000));
    EXPECT_NEAR(m_piece.m_ptAxisEnd.x, 4000, 2);
    EXPECT_NEAR(m_piece.m_ptAxisEnd.y, 12000, 2);
}

// A point grabbed on the half curve itself follows the mouse; grabbed on its
// mirror image it moves so that the image stays under the mouse, and with
// Shift held the image slides along the mirrored course of the line. Each
// grab is one entry whose undo gives the bytes of before.
TEST_F(PieceSymmetryTest, GrabsOnTheLineOrItsImage) {
    ChooseAndConfirm({OnCurve(m_half, 0.25)});
    const int s = Size();
    struct Case {
        const char* what;
        bool onImage;
        UINT flags;
        CPoint mouse;      // where the mouse goes, piece frame
        CPoint expected;   // where the first node lands
    };
    const Case cases[] = {
        {"on the line", false, 0, {3000, 5000}, {3000, 5000}},
        {"on the image", true, 0, {27000, 5500}, {3000, 5500}},
        {"on the image with Shift: along the line's direction", true, MK_SHIFT, {25000, 7300}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        const CPoint node = Positions(HalfLine(), s)[0];
        CPointList polyline;
        HalfNow()->GetPolyline(s, &polyline);
        std::vector<CPoint> courseStart;
        for (CPoint p : polyline) courseStart.push_back(p);
        Press(m_tool, At(c.onImage ? Image(node) : node));
        ASSERT_EQ(m_piece.m_nStep, 4);
        EXPECT_EQ(m_piece.m_bEditMirror, c.onImage ? 1 : 0);
        Move(m_tool, At(c.mouse), c.flags);
        const CPoint moved = Positions(HalfLine(), s)[0];
        if (c.flags & MK_SHIFT) {
            // The slide keeps the node on the line's direction leaving its old place.
            const CPoint next = courseStart[1];
            const double cross = double(moved.x - node.x) * (next.y - node.y) - double(moved.y - node.y) * (next.x - node.x);
            EXPECT_LT(std::abs(cross) / std::hypot(next.x - node.x, next.y - node.y), 3.0);
            EXPECT_GT(std::hypot(moved.x - node.x, moved.y - node.y), 1000.0);
        } else {
            EXPECT_NEAR(moved.x, c.expected.x, kPixel);
            EXPECT_NEAR(moved.y, c.expected.y, kPixel);
        }
        Click(m_tool, At(c.mouse), c.flags);
        EXPECT_EQ(m_piece.m_nStep, 3);
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
    }
}

// A click on the edited segment between two control points inserts one there
// and drags it: next to a curve point, or alone between a segment's two
// ends, a curve point; between straight stretches a straight one.
TEST_F(PieceSymmetryTest, ClickOnTheEditedSegmentInsertsAPoint) {
    struct Case {
        const char* what;
        bool split;      // the right edge split by a straight point at 100 mm
        CPoint at;       // where the segment is clicked, piece frame
        int type;
    };
    const Case cases[] = {
        {"a segment of two corners", false, {30000, 6000}, CPT_CURVE},
        {"between a corner and a straight point", true, {30000, 6000}, CPT_STRAIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Deactivate();
        m_tool.Activate();
        if (c.split) SplitRightEdge();
        ChooseAndConfirm({{30000, 15500}});
        ASSERT_EQ(m_piece.m_Segments.size(), 1u);
        const std::size_t count = m_piece.m_Segments[0].m_CtrlPoints.size();
        const std::vector<BYTE> before = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        Click(m_tool, At(c.at));  // makes it the edited line
        EXPECT_EQ(m_piece.m_nEditSegment, 0);
        EXPECT_EQ(m_bytes.m_entries.size(), entries);
        Press(m_tool, At(c.at));
        ASSERT_EQ(m_piece.m_nStep, 4);
        CGPCtrlPoint* inserted = m_piece.m_Dragged.m_pCtrlPoint;
        ASSERT_NE(inserted, nullptr);
        EXPECT_EQ(inserted->m_nType, c.type);
        EXPECT_EQ(m_piece.m_Segments[0].m_CtrlPoints.size(), count + 1);
        Move(m_tool, At({31000, 6000}));
        EXPECT_NEAR(inserted->m_pPoint->GetPos(Size()).x, 31000, kPixel);
        EXPECT_NEAR(inserted->m_pPoint->GetPos(Size()).y, 6000, kPixel);
        Click(m_tool, At({31000, 6000}));
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        ExpectUndoGives(before);
        m_bytes.RollBack();
    }
}

// A point of a chosen segment is grabbed only where it is the segment's
// curve's nearest control point: beside corner 4, nearer a point of the right
// edge (which is not chosen), the cursor is on the chosen bottom edge as a
// line; nearer corner 4 it is on that corner.
TEST_F(PieceSymmetryTest, APointBesideTheSegmentKeepsItsEndFromBeingGrabbed) {
    const double r = g_PickRadius * m_style->GetViewScale();
    CGPCurve* border = BorderNow();
    auto* cp = new CGPCtrlPoint(border);
    cp->m_nType = CPT_STRAIGHT;
    auto* p = new CGDPPoint(PieceNow(), 0, 0);
    p->SetPos(-1, 30000, static_cast<int>(std::lround(0.8 * r)));
    PieceNow()->AddCtrlPoint(p);
    cp->m_pPoint = p;
    border->InsertCtrlPointAfter(border->FindCtrlPoint(border->GetCtrlPointByIndex(4)), cp, 0);
    border->SetModified(-1);
    CPointList outline;
    border->GetPolyline(1, &outline);
    CPoint onBottom;
    double d = 0.0;
    ASSERT_TRUE(NearestPointOnPolyline(outline, {26000, 1000}, onBottom, d));
    ChooseAndConfirm({onBottom});
    ASSERT_EQ(m_piece.m_Segments.size(), 1u);
    CGPCtrlPoint* corner = m_edge.m_CtrlPoints[4];
    const std::vector<CGPCtrlPoint*>& chosen = m_piece.m_Segments[0].m_CtrlPoints;
    ASSERT_NE(std::find(chosen.begin(), chosen.end(), corner), chosen.end());
    ASSERT_EQ(std::find(chosen.begin(), chosen.end(), cp), chosen.end());
    const CPickInfo& pick = m_piece.m_PickState.m_Pick;
    Move(m_tool, At({30000, static_cast<int>(std::lround(0.5 * r))}));
    EXPECT_NE(pick.m_nKind, PICK_CTRL_POINT) << "nearer the point beside the segment";
    EXPECT_EQ(pick.m_Line1.m_pCurve, border);
    Move(m_tool, At({30000, static_cast<int>(std::lround(-0.3 * r))}));
    ASSERT_EQ(pick.m_nKind, PICK_CTRL_POINT) << "nearer the corner";
    EXPECT_EQ(pick.m_Elem.m_pCtrlPoint, corner);
}

// In step 3 the edited line's points are drawn over what the cursor is on.
TEST_F(PieceSymmetryTest, TheEditedLinesPointsAreDrawnOverTheHover) {
    ChooseAndConfirm({OnCurve(m_half, 0.25)});
    const CPoint between = OnCurve(m_half, 0.25);
    Click(m_tool, At(between));  // makes it the edited line
    ASSERT_EQ(m_piece.m_pEditCurve, HalfNow());
    Move(m_tool, At(between));
    ASSERT_EQ(m_piece.m_nStep, 3);
    CMarkProbe<CTPTNSymmetryAdjust> probe;
    CRecordingDC drawn, hover, node;
    m_tool.Draw(&drawn);
    const CPickInfo& pick = m_piece.m_PickState.m_Pick;
    probe.DrawXMark(PieceNow(), &hover, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
    const CPoint first = Positions(HalfLine(), Size())[0];
    probe.DrawSquareMark(PieceNow(), &node, first.x, first.y, g_MarkColor1, g_PointMarkSize3);
    const std::vector<std::string> all = DrawnCallTexts(drawn), x = DrawnCallTexts(hover), n = DrawnCallTexts(node);
    const auto at = [&](const std::vector<std::string>& part) { return std::search(all.begin(), all.end(), part.begin(), part.end()); };
    ASSERT_NE(at(x), all.end());
    ASSERT_NE(at(n), all.end());
    EXPECT_LT(at(x) - all.begin(), at(n) - all.begin());
}

// Shift tapped over a node of the edited curve switches it between corner and
// curve (an entry of its own); over empty space it switches the copy mode and
// the cursor instead.
TEST_F(PieceSymmetryTest, ShiftTogglesANodeOrTheCopyMode) {
    ChooseAndConfirm({OnCurve(m_half, 0.25)});
    Click(m_tool, At(OnCurve(m_half, 0.75)));  // the half becomes the edited line
    ASSERT_EQ(m_piece.m_pEditCurve, m_half);
    const std::vector<BYTE> before = Bytes();
    Move(m_tool, At(Positions(HalfLine(), Size())[1]));
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(NodeTypes(HalfLine())[1], NODE_CORNER);
    EXPECT_EQ(m_piece.m_bMirrorCopy, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    Move(m_tool, At({25000, 3000}));
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_piece.m_bMirrorCopy, 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorSymmetryCopy);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// Delete keeps a segment's two ends, takes an inner point out with one entry
// (its undo gives the bytes of before) and picks the joined segment again;
// a dragged node of a curve goes the same way.
TEST_F(PieceSymmetryTest, DeleteKeepsSegmentEndsAndIsOneUndo) {
    SplitRightEdge();
    ChooseAndConfirm({{30000, 15500}, OnCurve(m_half, 0.25)});
    ASSERT_EQ(m_piece.m_Segments.size(), 1u);
    ASSERT_EQ(m_piece.m_Segments[0].m_CtrlPoints.size(), 3u);
    Click(m_tool, At({30000, 15500}));
    ASSERT_EQ(m_piece.m_nEditSegment, 0);
    const std::vector<BYTE> before = Bytes();
    for (CPoint end : {CPoint(30000, 0), CPoint(30000, 20000)}) {
        Move(m_tool, At(end));
        ASSERT_EQ(m_piece.m_PickState.m_Pick.m_nKind, PICK_CTRL_POINT);
        EXPECT_EQ(m_tool.OnDeleteDown(), 0);
    }
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(Bytes(), before);
    Move(m_tool, At({30000, 10000}));
    ASSERT_EQ(m_piece.m_PickState.m_Pick.m_nKind, PICK_CTRL_POINT);
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    ASSERT_EQ(m_piece.m_Segments[0].m_CtrlPoints.size(), 2u);
    EXPECT_EQ(m_piece.m_Segments[0].m_CtrlPoints.front()->m_pPoint->GetPos(Size()), CPoint(30000, 0));
    EXPECT_EQ(m_piece.m_Segments[0].m_CtrlPoints.back()->m_pPoint->GetPos(Size()), CPoint(30000, 20000));
    EXPECT_EQ(m_piece.m_Segments[0].m_Polyline.GetCount(), 2);
    EXPECT_EQ(BorderNow()->GetCtrlPointCount(), 7);
    // The curve's middle node, grabbed and deleted: its own entry.
    const std::vector<BYTE> beforeNode = Bytes();
    Press(m_tool, At(Positions(HalfLine(), Size())[1]));
    ASSERT_EQ(m_piece.m_nStep, 4);
    ASSERT_EQ(m_bytes.m_entries.size(), 2u);
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    EXPECT_EQ(m_piece.m_nStep, 3);
    EXPECT_EQ(NodePoints(HalfLine()).size(), 2u);
    ASSERT_EQ(m_bytes.m_entries.size(), 3u);
    ExpectUndoGives(beforeNode);
}

// Deleting the border's first or last control point in the middle of a
// chosen segment moves the outline's closing join: the new first point, when
// straight or a corner, becomes a straight point; the tangents go at the join
// on the side that moved, and with the first at the last too; a curved new
// first keeps its type, so the curve through it stays one curve.
TEST_F(PieceSymmetryTest, DeletingTheFirstOrLastPointMovesTheClosingJoin) {
    auto newPoint = [&](CPoint at) {
        auto* p = new CGDPPoint(PieceNow(), 0, 0);
        p->SetPos(-1, at.x, at.y);
        PieceNow()->AddCtrlPoint(p);
        return p;
    };
    auto straight = [&](CPoint at) {
        auto* cp = new CGPCtrlPoint(BorderNow());
        cp->m_nType = CPT_STRAIGHT;
        cp->m_pPoint = newPoint(at);
        return cp;
    };
    auto withTangents = [&](CGPCtrlPoint* cp) {
        cp->m_pStartTangent = newPoint(cp->m_pPoint->GetPos(1) + CSize(500, 500));
        cp->m_pEndTangent = newPoint(cp->m_pPoint->GetPos(1) + CSize(-500, 500));
    };
    auto segments = [&] {
        CGPCurve* border = BorderNow();
        POSITION stop = nullptr;
        POSITION pos = border->FindFirstCorner(&stop);
        CCtrlPointList segment;
        int n = 0;
        while (border->GetNextSegment(stop, &pos, &segment)) ++n;
        return n;
    };
    // The border's point nearest a piece point, on its course between its vertices.
    auto onBorder = [&](CPoint near) {
        CPointList polyline;
        BorderNow()->GetPolyline(1, &polyline);
        CPoint best = polyline.GetHead(), prev = polyline.GetTail();
        for (CPoint p : polyline) {
            const double dx = p.x - prev.x, dy = p.y - prev.y, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((near.x - prev.x) * dx + (near.y - prev.y) * dy) / len2, 0.0, 1.0) : 0.0;
            const CPoint foot(static_cast<int>(std::lround(prev.x + t * dx)), static_cast<int>(std::lround(prev.y + t * dy)));
            if (std::hypot(foot.x - near.x, foot.y - near.y) < std::hypot(best.x - near.x, best.y - near.y)) best = foot;
            prev = p;
        }
        return best;
    };
    const struct {
        const char* what;
        std::function<CGPCtrlPoint*()> prepare;  // gives the point to delete
        CPoint choose;
        CPoint first, last;  // where the new first and last control points stand
        int firstType;
        bool firstTangents, lastTangents;
        int segmentsAfter;
    } cases[] = {
        {"the first, inside the left edge: the corner after it starts straight",
         [&] {
             CGPCtrlPoint* head = straight({0, 10000});
             BorderNow()->AddCtrlPointHead(head, 0);
             return head;
         },
         {0, 15500}, {0, 0}, {0, 20000}, CPT_STRAIGHT, false, false, 4},
        {"the last, inside the left edge: the first keeps its tangents",
         [&] {
             CGPCtrlPoint* tail = straight({0, 10000});
             BorderNow()->AddCtrlPointTail(tail, 0);
             return tail;
         },
         {0, 15500}, {0, 0}, {0, 20000}, CPT_CORNER, true, false, 4},
        {"the first, inside the bottom curve: the curve stays one curve",
         [&] {
             CCtrlPointList points;
             BorderNow()->CopyCtrlPoints(&points);
             points.AddTail(points.RemoveHead());
             BorderNow()->SetCtrlPoints(points, 0);
             return BorderNow()->GetCtrlPointByIndex(0);
         },
         {4000, 800}, {15000, 2000}, {0, 0}, CPT_CURVE, false, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the fixture's piece: a mark to roll back to.
        m_bytes.SaveUndo();
        CGPCtrlPoint* gone = c.prepare();
        BorderNow()->SetModified(-1);
        // Tangents at both ends as they will stand after the deletion.
        const int n = BorderNow()->GetCtrlPointCount();
        const bool head = gone == BorderNow()->GetCtrlPointByIndex(0);
        withTangents(BorderNow()->GetCtrlPointByIndex(head ? 1 : 0));
        withTangents(BorderNow()->GetCtrlPointByIndex(head ? n - 1 : n - 2));
        const CPoint at = gone->m_pPoint->GetPos(1);
        ChooseAndConfirm({onBorder(c.choose)});
        Click(m_tool, At(onBorder(c.choose)));
        ASSERT_EQ(m_piece.m_nEditSegment, 0);
        Move(m_tool, At(at));
        ASSERT_EQ(m_piece.m_PickState.m_Pick.m_nKind, PICK_CTRL_POINT);
        EXPECT_EQ(m_tool.OnDeleteDown(), 1);
        CGPCurve* border = BorderNow();
        ASSERT_EQ(border->GetCtrlPointCount(), n - 1);
        CGPCtrlPoint *first = border->GetCtrlPointByIndex(0), *last = border->GetCtrlPointByIndex(n - 2);
        EXPECT_EQ(first->m_pPoint->GetPos(1), c.first);
        EXPECT_EQ(last->m_pPoint->GetPos(1), c.last);
        EXPECT_EQ(first->m_nType, c.firstType);
        EXPECT_EQ(first->m_pStartTangent != nullptr && first->m_pEndTangent != nullptr, c.firstTangents);
        EXPECT_EQ(last->m_pStartTangent != nullptr || last->m_pEndTangent != nullptr, c.lastTangents);
        EXPECT_EQ(segments(), c.segmentsAfter);
        m_tool.Cancel();
        while (!m_bytes.m_entries.empty()) m_bytes.RollBack();
    }
}

// With the copy mode on, the finish copies every chosen assistant curve
// mirrored about each size's own axis into exactly the sizes that hold the
// source; a chosen border segment is not copied. One entry takes it back.
TEST_F(PieceSymmetryTest, FinishCopiesCurvesIntoTheSizesHoldingThem) {
    m_pPiece->RemoveFromSize(2, m_half);
    const std::vector<BYTE> before = Bytes();
    const int borders = static_cast<int>(Items<CGBorder>().size());
    const std::vector<CGDPPoint*> sourcePoints = NodePoints(m_half->GetLine());
    ChooseAndConfirm({OnCurve(m_half, 0.25), {30000, 15500}});
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_EQ(m_piece.m_bMirrorCopy, 1);
    RightClick(m_tool, At({25000, 3000}));
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    const std::vector<CGAssistantCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), 4u);
    CGAssistantCurve* copy = curves.back();
    EXPECT_EQ(static_cast<int>(Items<CGBorder>().size()), borders);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(PieceNow()->IsInSize(s, copy) != 0, s != 2) << s;
    const std::vector<CGDPPoint*> copied = NodePoints(copy->GetLine());
    ASSERT_EQ(copied.size(), sourcePoints.size());
    for (std::size_t i = 0; i < copied.size(); ++i)
        for (int s = 0; s < 3; ++s) {
            const CPoint p = sourcePoints[i]->GetPos(s);
            EXPECT_EQ(copied[i]->GetPos(s), CPoint(2 * (15000 + 100 * (s - 1)) - p.x, p.y)) << i << " size " << s;
        }
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
}

// Esc, a step undone and a tool switch in the middle of a drag give the
// bytes of before and leave no entry behind, and end the adjustment.
TEST_F(PieceSymmetryTest, EarlyEndsChangeNothing) {
    for (const auto& [what, end] : EarlyEnds()) {
        SCOPED_TRACE(what);
        m_tool.Deactivate();
        m_tool.Activate();
        const std::vector<BYTE> before = Bytes();
        ChooseAndConfirm({OnCurve(HalfNow(), 0.25), {30000, 15500}});
        Press(m_tool, At(Positions(HalfLine(), Size())[0]));
        ASSERT_EQ(m_piece.m_nStep, 4);
        Move(m_tool, At({2000, 2000}));
        ASSERT_NE(Bytes(), before);
        end();
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_EQ(m_piece.m_nStep, 0);
    }
}

// The symmetric adjust tool finds this variant through the catalog's row of
// its class name: no command of its own reaches it.
TEST(PieceSymmetryCatalog, TheClassRowMakesThePieceVariant) {
    RegisterAdjustTools();
    const std::vector<CClassTool>& rows = GetToolCatalog().ClassTools();
    auto row = std::find_if(rows.begin(), rows.end(), [](const CClassTool& r) { return r.m_strClass == kSymmetryPieceClass; });
    ASSERT_NE(row, rows.end());
    ASSERT_NE(row->m_pMake, nullptr);
    const std::unique_ptr<CTKSTool> tool = row->m_pMake();
    EXPECT_NE(dynamic_cast<CTPTNSymmetryAdjust*>(tool.get()), nullptr);
}

}  // namespace

// Once the choice is confirmed, a chosen line is drawn in the inactive colour
// with its image in the hint colour, both one pixel beside the line
// thickness.
TEST_F(PieceSymmetryTest, AChosenLineAndItsImageAreDrawnAtTheToolWidth) {
    ChooseAndConfirm({OnCurve(m_half, 0.25)});
    CPointList course, image;
    HalfNow()->GetPolyline(Size(), &course);
    MirrorPointList2P(course, m_piece.m_ptAxisStart, m_piece.m_ptAxisEnd, image);
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    CMarkProbe<CTPTNSymmetryAdjust> probe;
    const auto drawing = [&](const CPointList& points, float width, COLORREF colour) {
        auto dc = std::make_unique<CRecordingDC>();
        probe.DrawPointList(PieceNow(), dc.get(), points, 0, width, colour);
        return dc;
    };
    EXPECT_TRUE(DrawsWithin(drawn, *drawing(course, ToolLineWidth(), g_MarkColor4)));
    EXPECT_TRUE(DrawsWithin(drawn, *drawing(image, ToolLineWidth(), g_MarkColor2)));
    EXPECT_FALSE(DrawsWithin(drawn, *drawing(course, ToolLineWidth() + 1.0f, g_MarkColor4)));

    // Grabbed on its own side: its image is not drawn in the pick colour, nor
    // the line itself over its inactive colour; on the image side the image is.
    for (bool onImage : {false, true}) {
        SCOPED_TRACE(onImage ? "on the image" : "on the line");
        const CPoint node = Positions(HalfLine(), Size())[0];
        Press(m_tool, At(onImage ? Image(node) : node));
        ASSERT_EQ(m_piece.m_nStep, 4);
        CPointList now, nowImage;
        HalfNow()->GetPolyline(Size(), &now);
        MirrorPointList2P(now, m_piece.m_ptAxisStart, m_piece.m_ptAxisEnd, nowImage);
        CRecordingDC grabbed;
        m_tool.Draw(&grabbed);
        EXPECT_FALSE(DrawsWithin(grabbed, *drawing(now, ToolLineWidth(), g_MarkColor1)));
        EXPECT_EQ(DrawsWithin(grabbed, *drawing(nowImage, ToolLineWidth(), g_MarkColor1)), onImage);
        Click(m_tool, At(onImage ? Image(node) : node));
        ASSERT_EQ(m_piece.m_nStep, 3);
    }
}
