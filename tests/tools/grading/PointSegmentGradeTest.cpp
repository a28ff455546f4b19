// The point-segment grading tool on the grading harness (three sizes, base
// size S1, the design file's bytes as undo entries): two grade points (or one
// and a point straight across), then the points to grade, which slide along
// the segment in every size and keep their sideways distance.
#include "PointExpect.h"
#include "GradingFixture.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "tools/grading/PointSegmentGrade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<CPoint> SizePositions(const CGDPPoint* point) {
    return {point->GetPos(0), point->GetPos(1), point->GetPos(2)};
}

class PointSegmentGradeTest : public GradingToolTest<CTPointSegmentGrade> {
protected:
    void SetUp() override {
        GradingToolTest<CTPointSegmentGrade>::SetUp();
        g_ShowGradePoints = 1;
    }
    // An 80 x 60 mm rectangle of grading corners at the offset, turned by the angle.
    CGPattern* Quad(double angle = 0.0, CPoint offset = CPoint(40000, 0)) {
        return Piece({{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}}, offset, angle);
    }
    // Clicks at points of the piece's frame.
    void ClickAt(CGPattern* piece, CPoint p, UINT flags = 0) { Click(m_tool, PieceAt(piece, p), flags); }
    int CountPiecePoints(const CGPattern* piece) const {
        int n = 0;
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos; piece->GetNextCtrlPoint(pos)) ++n;
        return n;
    }
};

}  // namespace

// The segment's own geometry, size by size: the point keeps its fraction
// of the segment and its own sideways distance; sizes whose ends lie under
// 1 mm apart, and every size when they do in the picking size, keep it.
TEST_F(PointSegmentGradeTest, APointSlidesAlongTheSegmentInEverySize) {
    CGPattern* piece = Quad();
    CGDPPoint* p = AddDrillHole(piece, {4000, 1000});
    const struct {
        const char* what;
        std::vector<CPoint> a, b, p;  // sizes 0, 1, 2
        std::vector<CPoint> expected;
    } cases[] = {
        {"halfway on a segment growing 20 a size",
         {{0, 0}, {0, 0}, {0, 0}},
         {{7980, 0}, {8000, 0}, {8020, 0}},
         {{4000, 1000}, {4000, 1000}, {4000, 1000}},
         {{3990, 1000}, {4000, 1000}, {4010, 1000}}},
        {"1 mm to the side in the base size, 3 mm in size 2",
         {{0, 0}, {0, 0}, {0, 0}},
         {{7000, 0}, {8000, 0}, {9000, 0}},
         {{2000, 100}, {2000, 100}, {2000, 300}},
         {{1750, 100}, {2000, 100}, {2250, 300}}},
        {"a segment turned in size 2: along its own direction",
         {{0, 0}, {0, 0}, {0, 0}},
         {{8000, 0}, {8000, 0}, {0, 8000}},
         {{4000, 1000}, {4000, 1000}, {4000, 1000}},
         {{4000, 1000}, {4000, 1000}, {4000, 4000}}},
        {"ends 0.5 mm apart in size 0: that size stays",
         {{0, 0}, {0, 0}, {0, 0}},
         {{50, 0}, {8000, 0}, {9000, 0}},
         {{3000, 500}, {4000, 1000}, {4000, 1000}},
         {{3000, 500}, {4000, 1000}, {4500, 1000}}},
        {"ends 0.5 mm apart in the picking size: nothing moves",
         {{0, 0}, {0, 0}, {0, 0}},
         {{7000, 0}, {50, 0}, {9000, 0}},
         {{4000, 1000}, {4000, 1000}, {4000, 1000}},
         {{4000, 1000}, {4000, 1000}, {4000, 1000}}},
        {"ends on top of each other",
         {{0, 0}, {0, 0}, {0, 0}},
         {{0, 0}, {0, 0}, {0, 0}},
         {{4000, 1000}, {4000, 1000}, {4000, 1000}},
         {{4000, 1000}, {4000, 1000}, {4000, 1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetSizes(p, c.p[0], c.p[1], c.p[2]);
        CTPointSegmentGrade::GradePointAlongSegment(c.a, c.b, 1, 100.0, p);
        for (int s = 0; s < 3; ++s) ExpectNearPoint(p->GetPos(s), c.expected[s], "size " + std::to_string(s), 1);
    }
}

// Through the tool: two grade corners, then a click on a drill hole grades
// its anchor under one entry whose bytes are those before; the base size
// stays; a click that finds no grade point does nothing.
TEST_F(PointSegmentGradeTest, TwoGradePointsThenAClickGradesTheHole) {
    CGPattern* piece = Quad();
    SetSizes(Corner(piece, 1), {7980, 0}, {8000, 0}, {8020, 0});
    CGDPPoint* anchor = AddDrillHole(piece, {4000, 1000});
    m_bytes.m_entries.clear();
    const std::vector<BYTE> before = Bytes();

    ClickAt(piece, {4000, 3000});  // inside the piece: no grade point
    EXPECT_EQ(m_tool.GetStep(), 0);
    ClickAt(piece, {0, 0});
    ASSERT_EQ(m_tool.GetStep(), 1);
    EXPECT_EQ(m_tool.GetFirstPoint(), Corner(piece, 0));
    ClickAt(piece, {0, 0});  // the first end again: not taken
    EXPECT_EQ(m_tool.GetStep(), 1);
    ClickAt(piece, {8000, 0});
    ASSERT_EQ(m_tool.GetStep(), 2);
    EXPECT_EQ(m_tool.GetSecondPoint(), Corner(piece, 1));
    EXPECT_TRUE(m_bytes.m_entries.empty());

    ClickAt(piece, {4000, 1000});
    EXPECT_EQ(SizePositions(anchor), (std::vector<CPoint>{{3990, 1000}, {4000, 1000}, {4010, 1000}}));
    EXPECT_EQ(m_tool.GetStep(), 0) << "the tool finishes without Ctrl";
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    CheckModelInEverySize();
}

// Ctrl keeps the two ends for point after point; a box takes every point in it.
TEST_F(PointSegmentGradeTest, CtrlKeepsTheSegmentAndABoxTakesSeveralPoints) {
    CGPattern* piece = Quad();
    SetSizes(Corner(piece, 1), {7000, 0}, {8000, 0}, {9000, 0});
    CGDPPoint* first = AddDrillHole(piece, {2000, 1000});
    CGDPPoint* second = AddDrillHole(piece, {6000, 1000});
    CGDPPoint* third = AddPieceMark(piece, {4000, 3000})->GetPoint();
    ClickAt(piece, {0, 0});
    ClickAt(piece, {8000, 0});
    ClickAt(piece, {2000, 1000}, MK_CONTROL);
    EXPECT_EQ(m_tool.GetStep(), 2);
    // Ctrl held as a key does the same.
    m_tool.OnCtrlDown();
    ClickAt(piece, {6000, 1000});
    m_tool.OnCtrlUp();
    EXPECT_EQ(m_tool.GetStep(), 2);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u) << "one entry per grading";
    EXPECT_EQ(SizePositions(first), (std::vector<CPoint>{{1750, 1000}, {2000, 1000}, {2250, 1000}}));
    EXPECT_EQ(SizePositions(second), (std::vector<CPoint>{{5250, 1000}, {6000, 1000}, {6750, 1000}}));
    // A box around the mark, from empty space inside the piece.
    DragPx(m_tool, Px(PieceAt(piece, {3500, 2500})), Px(PieceAt(piece, {4500, 3500})));
    EXPECT_EQ(SizePositions(third), (std::vector<CPoint>{{3500, 3000}, {4000, 3000}, {4500, 3000}}));
    EXPECT_EQ(m_tool.GetStep(), 0);
}

// A point that is also a plain point of the border: the border takes a copy
// of it first and keeps its shape; a border on which it is a grade point
// keeps sharing it and follows.
TEST_F(PointSegmentGradeTest, ABorderHoldingThePointAsAPlainPointKeepsItsShape) {
    // A plain control point on the top side, with a point mark on it.
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {4000, 6000}, {0, 6000}}, {40000, 0});
    SetSizes(Corner(piece, 1), {7000, 0}, {8000, 0}, {9000, 0});
    CGPCurve* border = BorderOf(piece);
    CGPCtrlPoint* cp = border->GetCtrlPointByIndex(3);
    cp->m_bGrading = 0;
    CGDPPoint* shared = cp->m_pPoint;
    shared->SetAttrValue(2.5);
    auto* mark = new CGPointMark(piece);
    mark->SetPoint(shared);
    piece->AddPrimitive(mark);
    piece->AddToSize(-1, mark);
    // An inner border whose grade corner is the second mark's point.
    CGInnerBorder* inner = AddInnerBorder(piece, {{2000, 2000}, {3000, 2000}, {3000, 4000}});
    CGDPPoint* innerCorner = inner->GetCtrlPointByIndex(1)->m_pPoint;
    std::vector<CPointList> outline(3);
    for (int s = 0; s < 3; ++s) border->GetPolyline(s, &outline[s]);

    ClickAt(piece, {0, 0});
    ClickAt(piece, {8000, 0});
    ClickAt(piece, {4000, 6000}, MK_CONTROL);
    EXPECT_EQ(SizePositions(shared), (std::vector<CPoint>{{3500, 6000}, {4000, 6000}, {4500, 6000}}));
    EXPECT_NE(cp->m_pPoint, shared) << "the border stands on a copy";
    EXPECT_EQ(SizePositions(cp->m_pPoint), (std::vector<CPoint>{{4000, 6000}, {4000, 6000}, {4000, 6000}}));
    EXPECT_EQ(cp->m_pPoint->GetAttrValue(), 2.5) << "the copy carries the point's attribute";
    for (int s = 0; s < 3; ++s) {
        CPointList now;
        border->GetPolyline(s, &now);
        EXPECT_EQ(now, outline[s]) << "size " << s;
    }
    ClickAt(piece, {3000, 2000});
    EXPECT_EQ(inner->GetCtrlPointByIndex(1)->m_pPoint, innerCorner) << "a grade point stays shared";
    EXPECT_EQ(SizePositions(innerCorner), (std::vector<CPoint>{{2625, 2000}, {3000, 2000}, {3375, 2000}}));
    CPointList innerNow;
    inner->GetPolyline(2, &innerNow);
    EXPECT_TRUE(innerNow.Find(CPoint(3375, 2000))) << "the inner border follows its corner";
}

// A drill hole standing on a plain border point: the hole's anchor is what
// the click grades; the plain point is no candidate while an element is there.
TEST_F(PointSegmentGradeTest, AnElementOnAPlainBorderPointGoesBeforeThePoint) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {4000, 6000}, {0, 6000}}, {40000, 0});
    SetSizes(Corner(piece, 1), {7000, 0}, {8000, 0}, {9000, 0});
    CGPCtrlPoint* cp = BorderOf(piece)->GetCtrlPointByIndex(3);
    cp->m_bGrading = 0;
    CGDPPoint* plain = cp->m_pPoint;
    g_ShowNonGradePoints = 1;
    CGDPPoint* anchor = AddDrillHole(piece, {4000, 6000});
    ClickAt(piece, {0, 0});
    ClickAt(piece, {8000, 0});
    ASSERT_EQ(m_tool.GetStep(), 2);
    ClickAt(piece, {4000, 6000});
    EXPECT_EQ(SizePositions(anchor), (std::vector<CPoint>{{3500, 6000}, {4000, 6000}, {4500, 6000}}));
    EXPECT_EQ(cp->m_pPoint, plain);
    EXPECT_EQ(SizePositions(plain), (std::vector<CPoint>{{4000, 6000}, {4000, 6000}, {4000, 6000}}));
    CheckModelInEverySize();
}

// Shift puts the assistant curves' grade points first: of a border grade
// point under the cursor and a curve's grade point just beside it, Shift
// grades the curve's, a plain click the border's.
TEST_F(PointSegmentGradeTest, ShiftTakesTheAssistantCurvesGradePointFirst) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {4000, 6000}, {0, 6000}}, {40000, 0});
    SetSizes(Corner(piece, 1), {7000, 0}, {8000, 0}, {9000, 0});
    CGDPPoint* onBorder = Corner(piece, 3);
    CGAssistantCurve* assist =
        AddPieceLine(piece, {{{4040, 5960}, {0, 0}, NODE_CORNER, 1}, {{4040, 4000}, {0, 0}, NODE_CORNER, 1}});
    CGDPPoint* onCurve = NodePoints(assist->GetLine())[0];
    ClickAt(piece, {0, 0});
    ClickAt(piece, {8000, 0});
    ASSERT_EQ(m_tool.GetStep(), 2);

    ClickAt(piece, {4000, 6000}, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(SizePositions(onCurve), (std::vector<CPoint>{{3535, 5960}, {4040, 5960}, {4545, 5960}}));
    EXPECT_EQ(SizePositions(onBorder), (std::vector<CPoint>{{4000, 6000}, {4000, 6000}, {4000, 6000}}));
    ASSERT_EQ(m_tool.GetStep(), 2);
    ClickAt(piece, {4000, 6000});
    EXPECT_EQ(SizePositions(onBorder), (std::vector<CPoint>{{3500, 6000}, {4000, 6000}, {4500, 6000}}));
    EXPECT_EQ(SizePositions(onCurve), (std::vector<CPoint>{{3535, 5960}, {4040, 5960}, {4545, 5960}}));
    CheckModelInEverySize();
}

// One grade point and a click on the border straight below it: the second
// end lies, in every size, where the vertical through the first end of that
// size crosses that size's border; the tool keeps it (the piece gets no
// point). On a turned piece "straight below" is the screen's.
TEST_F(PointSegmentGradeTest, APointStraightAcrossEndsTheSegmentInEverySize) {
    for (const double angle : {0.0, M_PI / 6}) {
        SCOPED_TRACE(angle);
        CGPattern* piece = Quad(angle, CPoint(40000, angle > 0 ? 40000 : 0));
        // The bottom side slants by size; the first end, a grade node of an
        // assistant line, moves 5 mm a size in x.
        SetSizes(Corner(piece, 1), {8000, -400}, {8000, 0}, {8000, 400});
        CGAssistantCurve* assist =
            AddPieceLine(piece, {{{4000, 4000}, {500, 0}, NODE_CORNER, 1}, {{6000, 5000}, {0, 0}, NODE_CORNER, 1}});
        CGDPPoint* top = assist->GetLine()->GetNodeAt(assist->GetLine()->GetFirstNodePosition())->m_pPoint;
        CGDPPoint* mark = AddPieceMark(piece, {4500, 2000})->GetPoint();
        const int points = CountPiecePoints(piece);
        ClickAt(piece, top->GetPos(1));
        ASSERT_EQ(m_tool.GetStep(), 1);
        // Straight below on the screen: the same view x, on the bottom side.
        const CPoint seen = PieceAt(piece, top->GetPos(1));
        CPoint below;
        for (int x = 0; x <= 8000; x += 10) {
            const CPoint q = PieceAt(piece, {x, 0});
            if (std::abs(q.x - seen.x) <= 10) below = CPoint(x, 0);
        }
        ClickAt(piece, {below.x + 150, 0});
        ASSERT_EQ(m_tool.GetStep(), 2);
        EXPECT_EQ(m_tool.GetSecondPoint(), nullptr);
        const std::vector<CPoint> second = m_tool.SecondPositions();
        ASSERT_EQ(second.size(), 3u);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("size " + std::to_string(s));
            // On the border of that size, on the screen vertical through that size's first end.
            EXPECT_NEAR(PieceAt(piece, second[s]).x, PieceAt(piece, top->GetPos(s)).x, 15);
            const CPoint c1 = BorderCorner(piece, 1, s);
            const double cross = double(c1.x) * second[s].y - double(c1.y) * second[s].x;
            EXPECT_NEAR(cross / std::hypot(c1.x, c1.y), 0.0, 3.0);
        }
        if (angle == 0.0) {
            EXPECT_EQ(second[0], CPoint(3500, -175));
            EXPECT_EQ(second[2], CPoint(4500, 225));
        }
        ClickAt(piece, {4500, 2000});
        EXPECT_EQ(CountPiecePoints(piece), points) << "the straight-across end is never added";
        EXPECT_EQ(mark->GetPos(1), CPoint(4500, 2000));
        if (angle == 0.0) {
            // Halfway down each size's segment, at its own side.
            ExpectNearPoint(mark->GetPos(0), {4500, 1913}, "size 0", 1);
            ExpectNearPoint(mark->GetPos(2), {4500, 2113}, "size 2", 1);
        }
        m_tool.Reset();
    }
}

// Esc, a step undone, a tool switch and the right button in step 2 leave the
// bytes and the entries alone; a grade point of another piece is not a
// candidate.
TEST_F(PointSegmentGradeTest, UnfinishedStepsLeaveTheStyleAlone) {
    CGPattern* piece = Quad();
    CGPattern* other = Quad(0.0, CPoint(60000, 0));
    SetSizes(Corner(piece, 1), {7000, 0}, {8000, 0}, {9000, 0});
    CGDPPoint* hole = AddDrillHole(other, {4000, 1000});
    m_bytes.m_entries.clear();
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* what;
        std::function<void()> end;
    } ends[] = {
        {"Esc", [this] { m_tool.Cancel(); }},
        {"a step undone", [this] { m_tool.UndoStep(); }},
        {"a tool switch", [this] { m_tool.Deactivate(); m_tool.Activate(); }},
        {"the right button", [this] { RightClick(m_tool, {30000, 30000}); }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        ClickAt(piece, {0, 0});
        ClickAt(piece, {8000, 0});
        ASSERT_EQ(m_tool.GetStep(), 2);
        EXPECT_EQ(m_tool.CanUndoStep(), 1);
        e.end();
        EXPECT_EQ(m_tool.GetStep(), 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    ClickAt(piece, {0, 0});
    ClickAt(piece, {8000, 0});
    ClickAt(other, {4000, 1000});
    EXPECT_EQ(m_tool.GetStep(), 2) << "a hole of another piece is no candidate";
    EXPECT_EQ(SizePositions(hole), (std::vector<CPoint>{{4000, 1000}, {4000, 1000}, {4000, 1000}}));
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Only grade points end the segment, whether grade points are shown or not;
// a plain control point is passed over.
TEST_F(PointSegmentGradeTest, OnlyGradePointsEndTheSegment) {
    CGPattern* piece = Piece({{0, 0}, {8000, 0}, {8000, 6000}, {4000, 6000}, {0, 6000}}, {40000, 0});
    BorderOf(piece)->GetCtrlPointByIndex(3)->m_bGrading = 0;
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "grade points shown" : "grade points hidden");
        g_ShowGradePoints = shown;
        m_tool.Reset();
        ClickAt(piece, {4000, 6000});
        EXPECT_EQ(m_tool.GetStep(), 0);
        ClickAt(piece, {8000, 6000});
        ASSERT_EQ(m_tool.GetStep(), 1);
        EXPECT_EQ(m_tool.GetFirstPoint(), Corner(piece, 2));
        ClickAt(piece, {0, 6000});
        EXPECT_EQ(m_tool.GetStep(), 2);
        EXPECT_EQ(m_tool.GetSecondPoint(), Corner(piece, 4));
    }
}
