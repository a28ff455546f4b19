// The butt-join tool on the drafting harness, with undo entries as the design
// file's bytes.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "model/elements/GLengthRecord.h"
#include "tools/transform/MoveRotatePaste.h"

#include <cmath>
#include <cstdlib>

namespace {

class MoveRotatePasteTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_MOVE_ROTATE_PASTE] = &m_tool;
    }
    // Four reference points, A onto B and the direction A to C onto B to D:
    // a move by (20000, 0) and a quarter turn clockwise about B.
    void FourPoints() {
        m_a = Point({10000, 10000});
        m_b = Point({30000, 10000});
        m_c = Point({10000, 14000});
        m_d = Point({34000, 10000});
    }
    CGDPLine* NewestLine() { return StyleElements<CGDPLine>().back(); }
    static void ExpectNear(const std::vector<CPoint>& got, const std::vector<CPoint>& expected, int tolerance = 1) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_LE(std::abs(got[i].x - expected[i].x), tolerance) << i << ": " << got[i].x << " vs " << expected[i].x;
            EXPECT_LE(std::abs(got[i].y - expected[i].y), tolerance) << i << ": " << got[i].y << " vs " << expected[i].y;
        }
    }

    CTMoveRotatePaste m_tool;
    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_c = nullptr, *m_d = nullptr;
};

// Clicks or drags give the same reference; a release on the press point fixes
// nothing; the copy lands in every size and undo gives the bytes back.
TEST_F(MoveRotatePasteTest, PointPairsByClicksOrDragsCarryACopy) {
    FourPoints();
    CGDPLine* line = Line({Point({11000, 11000}), Point({11000, 13000})});
    const std::vector<CPoint> moved = {{31000, 9000}, {33000, 9000}};
    struct Case {
        const char* name;
        bool drags;
    } cases[] = {{"clicks", false}, {"drags", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Bytes();
        const int entries = static_cast<int>(m_bytes.m_entries.size());
        if (c.drags) {
            Press(m_tool, m_a->GetPos(1));
            Release(m_tool, m_b->GetPos(1));
            EXPECT_EQ(m_tool.m_nStep, 2);
            Press(m_tool, m_c->GetPos(1));
            Release(m_tool, m_d->GetPos(1));
        } else {
            Click(m_tool, m_a->GetPos(1));
            EXPECT_EQ(m_tool.m_nStep, 1) << "a release on the press point fixes nothing";
            EXPECT_EQ(m_tool.m_refPicks.size(), 1u);
            Click(m_tool, m_b->GetPos(1));
            Click(m_tool, m_c->GetPos(1));
            EXPECT_EQ(m_tool.m_nStep, 3);
            Click(m_tool, m_d->GetPos(1));
        }
        ASSERT_EQ(m_tool.m_nStep, 5);
        EXPECT_EQ(m_tool.m_offset, CPoint(20000, 0));
        EXPECT_NEAR(m_tool.m_sin, -1.0, 1e-12);
        Click(m_tool, {11000, 12000});
        ASSERT_EQ(m_tool.m_selElements.size(), 1u);
        ASSERT_EQ(m_tool.m_outlines.size(), 1u);
        ExpectNear({m_tool.m_outlines[0].GetHead(), m_tool.m_outlines[0].GetTail()}, moved);
        EXPECT_EQ(static_cast<int>(m_bytes.m_entries.size()), entries) << "nothing pushed before the end";
        RightClick(m_tool, {60000, 60000});
        EXPECT_EQ(m_tool.m_nStep, 0);
        ASSERT_EQ(m_bytes.m_nPushes, 1);
        CGDPLine* copy = NewestLine();
        ASSERT_NE(copy, line);
        for (int s = 0; s < 3; ++s) ExpectNear(Positions(copy, s), moved);
        EXPECT_EQ(Positions(line, 1), (std::vector<CPoint>{{11000, 11000}, {11000, 13000}})) << "copy mode keeps it";
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_bytes.m_nPushes = 0;
        m_a = StyleElements<CGDPPoint>()[0], m_b = StyleElements<CGDPPoint>()[1];
        m_c = StyleElements<CGDPPoint>()[2], m_d = StyleElements<CGDPPoint>()[3];
        line = StyleElements<CGDPLine>().front();
    }
}

// Shift switches once per press (a held key repeats without effect); in
// butt-join mode only the copy stays and the length record measures it; the
// mode and its cursor last to the next use.
TEST_F(MoveRotatePasteTest, ButtJoinModeHandsTheRecordsToTheCopy) {
    FourPoints();
    CGDPPoint* p1 = Point({11000, 11000});
    CGDPPoint* p2 = Point({11000, 13000});
    CGDPLine* line = Line({p1, p2});
    auto* record = new CGLengthRecord(m_style);
    CGLengthItemList items;
    items.AddTail(new CGLengthItem(record, 1, p1, p2, line));
    record->SetItems(items);
    m_style->AddLengthRecord(record);
    m_style->RebuildLinks();
    record->Recalculate();
    Move(m_tool, {0, 0});
    EXPECT_EQ(m_draft.m_nCursor, 835) << "copy mode first";
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();  // the held key's repeat
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_copyMode, 0);
    EXPECT_EQ(m_draft.m_nCursor, 834);
    for (CPoint p : {m_a->GetPos(1), m_b->GetPos(1), m_c->GetPos(1), m_d->GetPos(1), CPoint(11000, 12000)}) Click(m_tool, p);
    RightClick(m_tool, {60000, 60000});
    const auto lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u) << "only the copy remains";
    ExpectNear(Positions(lines[0], 1), {{31000, 9000}, {33000, 9000}});
    CGLengthItemList now;
    m_style->GetLengthRecordAt(0)->GetItems(&now);
    ASSERT_EQ(now.GetCount(), 1);
    EXPECT_EQ(now.GetHead()->GetLine(), lines[0]);
    EXPECT_EQ(m_style->GetLengthRecordAt(0)->GetLength(1), 2000);
    EXPECT_EQ(m_tool.m_copyMode, 0) << "the mode lasts";
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.m_copyMode, 0);
}

// Two lines: the first line's end nearer its click goes onto the second's,
// and the first line comes to lie along the second. The same line twice: near
// one end nothing moves, near both it turns end for end.
TEST_F(MoveRotatePasteTest, LineReferencesLayTheFirstLineAlongTheSecond) {
    Line({Point({0, 0}), Point({4000, 0})});
    Line({Point({10000, 10000}), Point({10000, 14000})});
    struct Case {
        const char* name;
        CPoint firstClick, secondClick;
        std::vector<CPoint> copy;
    } cases[] = {
        {"last end onto first end", {3500, 0}, {10000, 10500}, {{10000, 14000}, {10000, 10000}}},
        {"one line, one end", {3500, 0}, {3600, 0}, {{0, 0}, {4000, 0}}},
        {"one line, both ends", {3500, 0}, {500, 0}, {{4000, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, c.firstClick);
        ASSERT_EQ(m_tool.m_nStep, 4);
        Click(m_tool, c.secondClick);
        ASSERT_EQ(m_tool.m_nStep, 5);
        Click(m_tool, {2000, 0});
        ASSERT_EQ(m_tool.m_selElements.size(), 1u);
        RightClick(m_tool, {60000, 60000});
        ASSERT_EQ(StyleElements<CGDPLine>().size(), 3u);
        CGDPLine* copy = NewestLine();
        for (int s = 0; s < 3; ++s) ExpectNear(Positions(copy, s), c.copy);
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before) << "the hidden reference points go with the undo too";
    }
}

// A reference line that has lost its course by the time of the join (here
// its nodes are gone) gives no reference points: the join ends the tool with
// the style as it was and no entry, not even the points of the other line.
TEST_F(MoveRotatePasteTest, AReferenceWithoutItsPointsLeavesTheStyleAndNoEntry) {
    Line({Point({0, 0}), Point({4000, 0})});
    CGDPLine* second = Line({Point({10000, 10000}), Point({10000, 14000})});
    Line({Point({20000, 0}), Point({24000, 0})});
    Click(m_tool, {3500, 0});
    Click(m_tool, {10000, 10500});
    ASSERT_EQ(m_tool.m_nStep, 5);
    Click(m_tool, {22000, 0});
    ASSERT_EQ(m_tool.m_selElements.size(), 1u);
    second->SetNodes(CGDCtrlPointList());
    const std::vector<BYTE> before = Bytes();
    const std::size_t elements = StyleElements<CGDPPrimitive>().size();
    RightClick(m_tool, {60000, 60000});
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(StyleElements<CGDPPrimitive>().size(), elements);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// The direction beyond a line's end comes from the chord of its last
// millimetre, even where the end segment is shorter.
TEST_F(MoveRotatePasteTest, AShortEndSegmentTakesItsDirectionFromTheLastMillimetre) {
    Line({Point({0, 0}), Point({4000, 0}), Point({4050, 50})});
    Line({Point({10000, 10000}), Point({10000, 14000})});
    Click(m_tool, {500, 0});
    Click(m_tool, {10000, 13500});
    ASSERT_EQ(m_tool.m_nStep, 5);
    EXPECT_EQ(m_tool.m_refA, CPoint(0, 0)) << "the nearer end";
    // Beyond the first point, straight on along the first segment.
    EXPECT_EQ(m_tool.m_refC, CPoint(-1000, 0));
    EXPECT_EQ(m_tool.m_refB, CPoint(10000, 14000));
    EXPECT_EQ(m_tool.m_refD, CPoint(10000, 15000));
    m_tool.Cancel();

    Click(m_tool, {3000, 0});
    Click(m_tool, {10000, 13500});
    ASSERT_EQ(m_tool.m_nStep, 5);
    EXPECT_EQ(m_tool.m_refA, CPoint(4050, 50));
    // 1 mm back along the line is (3971, 0): the chord from there, not the 45° end segment.
    const double dx = 4050 - (4000 - (100 - 50 * std::sqrt(2.0))), dy = 50;
    const double l = std::hypot(dx, dy);
    EXPECT_LE(std::abs(m_tool.m_refC.x - (4050 + 1000 * dx / l)), 2) << m_tool.m_refC.x;
    EXPECT_LE(std::abs(m_tool.m_refC.y - (50 + 1000 * dy / l)), 2) << m_tool.m_refC.y;
}

// A graded reference moves and turns every size by its own positions: the
// selected line through A and C lands with A on B and C on the ray from B
// through D in each size, its own length kept.
TEST_F(MoveRotatePasteTest, AGradedReferenceMovesEachSizeItsOwnWay) {
    CGDPPoint* a = Point({10000, 10000});
    CGDPPoint* b = Point({30000, 10000}, 1000);
    CGDPPoint* c = Point({10000, 14000}, 2000);
    CGDPPoint* d = Point({34000, 12000}, 1500);
    CGDPLine* line = Line({a, c});
    for (CPoint p : {a->GetPos(1), b->GetPos(1), c->GetPos(1), d->GetPos(1), CPoint(10000, 12000)}) Click(m_tool, p);
    ASSERT_EQ(m_tool.m_selElements, std::vector<CGDPPrimitive*>{line});
    RightClick(m_tool, {60000, 60000});
    CGDPLine* copy = NewestLine();
    ASSERT_NE(copy, line);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const std::vector<CPoint> q = Positions(copy, s);
        const CPoint bs = b->GetPos(s), ds = d->GetPos(s);
        EXPECT_LE(PointDistance(q[0], bs), 1);
        const double ux = ds.x - bs.x, uy = ds.y - bs.y, vx = q[1].x - bs.x, vy = q[1].y - bs.y;
        const double u = std::hypot(ux, uy);
        EXPECT_LE(std::abs((ux * vy - uy * vx) / u), 2.0) << "on the line B-D";
        EXPECT_GT(ux * vx + uy * vy, 0.0) << "towards D";
        EXPECT_LE(std::abs(PointDistance(q[0], q[1]) - PointDistance(a->GetPos(s), c->GetPos(s))), 2);
    }
    EXPECT_NE(Positions(copy, 0)[1], Positions(copy, 2)[1]);
}

// A size where D lies on B has no direction of its own: it turns as the
// reference size does, and still moves A onto its own B.
TEST_F(MoveRotatePasteTest, ASizeWithoutADirectionTurnsAsTheReferenceSize) {
    CGDPPoint* a = Point({10000, 10000});
    CGDPPoint* b = Point({30000, 10000}, 1000);
    CGDPPoint* c = Point({10000, 14000});
    CGDPPoint* d = Point({34000, 10000}, -3000);
    ASSERT_EQ(d->GetPos(2), b->GetPos(2));
    CGDPLine* line = Line({a, c});
    for (CPoint p : {a->GetPos(1), b->GetPos(1), c->GetPos(1), d->GetPos(1), CPoint(10000, 12000)}) Click(m_tool, p);
    RightClick(m_tool, {60000, 60000});
    CGDPLine* copy = NewestLine();
    ASSERT_NE(copy, line);
    ExpectNear(Positions(copy, 2), {{31000, 10000}, {35000, 10000}});
    ExpectNear(Positions(copy, 0), {{29000, 10000}, {33000, 10000}});
}

// On a turned piece: assistant curves as the reference lines, a point mark
// and a curve in fewer sizes selected; the copies stand in the sizes of their
// sources, in the piece's own frame; in butt-join mode the sources go.
TEST_F(MoveRotatePasteTest, PieceCurvesAndMarksFollowInTheirSizes) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {5000, 3000}, M_PI / 6);
    auto same = [](CPoint p, int, int) { return p; };
    CGAssistantCurve* first = PieceLine(piece, {{2000, 2000}, {6000, 2000}}, same);
    PieceLine(piece, {{10000, 4000}, {10000, 8000}}, same);
    AddPieceMark(piece, {3000, 3000});
    piece->RemoveFromSize(2, first);
    for (int s = 0; s < 3; ++s)
        for (CGAssistantCurve* curve : Primitives<CGAssistantCurve>(piece)) curve->Rebuild(s);
    for (int copyMode : {1, 0}) {
        SCOPED_TRACE(copyMode);
        if (m_tool.m_copyMode != copyMode) {
            m_tool.OnShiftDown();
            m_tool.OnShiftUp();
        }
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, {5500, 2000}));
        ASSERT_EQ(m_tool.m_nStep, 4);
        EXPECT_EQ(m_tool.m_refPiece, piece);
        Click(m_tool, PieceAt(piece, {10000, 4500}));
        ASSERT_EQ(m_tool.m_nStep, 5);
        Click(m_tool, PieceAt(piece, {4000, 2000}));
        Click(m_tool, PieceAt(piece, {3000, 3000}));
        ASSERT_EQ(m_tool.m_selPrimitives.size(), 2u);
        RightClick(m_tool, {90000, 90000});
        const auto curves = Primitives<CGAssistantCurve>(piece);
        const auto marks = Primitives<CGPointMark>(piece);
        ASSERT_EQ(curves.size(), copyMode ? 3u : 2u);
        ASSERT_EQ(marks.size(), copyMode ? 2u : 1u);
        CGAssistantCurve* copy = curves.back();
        for (int s = 0; s < 3; ++s) EXPECT_EQ(piece->IsInSize(s, copy), s < 2) << s;
        for (int s = 0; s < 2; ++s) ExpectNear(Positions(copy->GetLine(), s), {{10000, 8000}, {10000, 4000}});
        ExpectNear({marks.back()->GetPoint()->GetPos(1)}, {{11000, 7000}});
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        piece = m_style->GetFirstPattern();
    }
}

// A box only adds and adds each element once; a click takes an element out
// with its preview; undo steps go back a selection, then the whole reference;
// Esc and undo steps from every step leave the bytes and push nothing.
TEST_F(MoveRotatePasteTest, BoxesClicksUndoStepsAndEscLeaveNoEntry) {
    FourPoints();
    Line({Point({11000, 11000}), Point({11000, 13000})});
    const std::vector<BYTE> before = Bytes();
    for (CPoint p : {m_a->GetPos(1), m_b->GetPos(1), m_c->GetPos(1), m_d->GetPos(1)}) Click(m_tool, p);
    ASSERT_EQ(m_tool.m_nStep, 5);
    m_draft.m_nInvalidated = m_draft.m_nToolGraphics = 0;
    Move(m_tool, {20000, 20000});
    EXPECT_EQ(m_draft.m_nInvalidated, 0) << "a move repaints only the tool's graphics";
    EXPECT_GE(m_draft.m_nToolGraphics, 1);
    for (int i = 0; i < 2; ++i) {
        Press(m_tool, {10500, 11500});
        Move(m_tool, {11500, 12500});
        Release(m_tool, {11500, 12500});
    }
    EXPECT_EQ(m_tool.m_selElements.size(), 1u) << "the same line boxed twice";
    EXPECT_EQ(m_tool.m_outlines.size(), 1u);
    Click(m_tool, {11000, 12000});
    EXPECT_TRUE(m_tool.m_selElements.empty());
    EXPECT_TRUE(m_tool.m_outlines.empty());
    RightClick(m_tool, {60000, 60000});
    EXPECT_EQ(m_tool.m_nStep, 5) << "nothing selected: nothing to finish";

    Click(m_tool, {11000, 12000});
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_TRUE(m_tool.m_outlines.empty());
    EXPECT_EQ(m_tool.m_nStep, 5);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 0) << "nothing selected: the reference goes";
    EXPECT_EQ(m_tool.CanUndoStep(), 0);

    const CPoint refs[4] = {m_a->GetPos(1), m_b->GetPos(1), m_c->GetPos(1), m_d->GetPos(1)};
    for (int steps = 1; steps <= 4; ++steps) {
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(testing::Message() << steps << (way ? " undo step" : " Esc"));
            for (int i = 0; i < steps; ++i) Click(m_tool, refs[i]);
            if (way) m_tool.UndoStep();
            else m_tool.Cancel();
            EXPECT_EQ(m_tool.m_nStep, 0);
            EXPECT_TRUE(m_tool.m_refPicks.empty());
        }
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
    EXPECT_EQ(m_tool.m_copyMode, 1) << "reset keeps the mode";
}

}  // namespace
