// The quick size alignment cycle: one point (XY, Y, X, back, again), two
// points of one piece (along the line, back), points of two pieces, a
// reference point moved between strokes, and a cleared cycle.
#include "ModelFixtures.h"
#include "model/edit/SizeAlignCycle.h"

#include <cstdlib>
#include <map>

namespace {

using CNest = std::vector<std::vector<CPoint>>;  // [point][size]

class SizeAlignCycleTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        for (CGPattern*& piece : m_piece) {
            piece = new CGPattern(m_style);
            m_style->AddPattern(piece);
        }
        // A graded nest: size j is the base moved by (j-1)·(300, 200), grown
        // by (j-1)·100 in x at the right side, and size 2 turned a little.
        for (CGPattern* piece : m_piece)
            for (CPoint p : {CPoint(0, 0), CPoint(5000, 0), CPoint(5000, 8000), CPoint(0, 8000)}) {
                CGDPPoint* q = AddPiecePoint(piece, p.x, p.y);
                for (int j = 0; j < 3; ++j)
                    q->SetPos(j, p.x + (j - 1) * (300 + (p.x ? 100 : 0)) - (j == 2 ? p.y / 40 : 0),
                              p.y + (j - 1) * 200 + (j == 2 ? p.x / 40 : 0));
                m_points[piece].push_back(q);
            }
    }
    void TearDown() override { delete m_style; }

    CNest Nest(CGPattern* piece) const {
        CNest nest;
        for (CGDPPoint* p : m_points.at(piece)) nest.push_back({p->GetPos(0), p->GetPos(1), p->GetPos(2)});
        return nest;
    }
    static bool Near(const CNest& a, const CNest& b, int tolerance) {
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < a[i].size(); ++j)
                if (std::abs(a[i][j].x - b[i][j].x) > tolerance || std::abs(a[i][j].y - b[i][j].y) > tolerance)
                    return false;
        return true;
    }
    bool Stroke(std::initializer_list<CGDPPoint*> points) {
        CSelItemList items;
        for (CGDPPoint* p : points) items.push_back(CSelItem{p});
        return m_cycle.Stroke(items, [this] { ++m_nPushes; });
    }
    CGDPPoint* Point(int piece, int i) { return m_points[m_piece[piece]][std::size_t(i)]; }

    CGStyle* m_style = nullptr;
    CGPattern* m_piece[2] = {};
    std::map<CGPattern*, std::vector<CGDPPoint*>> m_points;
    CSizeAlignCycle m_cycle;
    int m_nPushes = 0;
};

TEST_F(SizeAlignCycleTest, OnePointCyclesXYThenYThenXThenBackAndAgain) {
    CGDPPoint* a = Point(0, 2);
    const CNest before = Nest(m_piece[0]);
    const CPoint base = a->GetPos(1);
    struct CStep {
        bool xShared, yShared;
    };
    const CStep steps[] = {{true, true}, {false, true}, {true, false}, {false, false}, {true, true}};
    for (const CStep& step : steps) {
        SCOPED_TRACE(m_nPushes);
        ASSERT_TRUE(Stroke({a}));
        for (int j : {0, 2}) {
            EXPECT_EQ(a->GetPos(j).x == base.x, step.xShared);
            EXPECT_EQ(a->GetPos(j).y == base.y, step.yShared);
            // The axis not aligned keeps the stacking from before the first stroke.
            if (!step.xShared) {
                EXPECT_EQ(a->GetPos(j).x, before[2][std::size_t(j)].x);
            }
            if (!step.yShared) {
                EXPECT_EQ(a->GetPos(j).y, before[2][std::size_t(j)].y);
            }
        }
        if (!step.xShared && !step.yShared) {
            EXPECT_TRUE(Near(Nest(m_piece[0]), before, 0));
        }
    }
    EXPECT_EQ(m_nPushes, 5);
}

TEST_F(SizeAlignCycleTest, TwoPointsAlignAlongTheirLineAndBack) {
    const CNest before = Nest(m_piece[0]);
    CGDPPoint* a = Point(0, 0);
    CGDPPoint* b = Point(0, 3);
    ASSERT_TRUE(Stroke({a, b}));
    for (int j : {0, 2}) {
        EXPECT_EQ(a->GetPos(j), a->GetPos(1));
        // the line a-b has the base direction: b straight above a
        EXPECT_NEAR(b->GetPos(j).x, a->GetPos(j).x, 1);
    }
    EXPECT_FALSE(Near(Nest(m_piece[0]), before, 2));
    ASSERT_TRUE(Stroke({a, b}));
    EXPECT_TRUE(Near(Nest(m_piece[0]), before, 2));
    ASSERT_TRUE(Stroke({a, b}));
    EXPECT_EQ(a->GetPos(0), a->GetPos(1));
    EXPECT_EQ(m_nPushes, 3);
}

TEST_F(SizeAlignCycleTest, PointsOfTwoPiecesUseTheLastPiecesOnly) {
    const CNest first = Nest(m_piece[0]);
    // The last point's piece has one more selected point: a line alignment there.
    ASSERT_TRUE(Stroke({Point(0, 0), Point(1, 0), Point(0, 1), Point(1, 3)}));
    EXPECT_EQ(Nest(m_piece[0]), first);
    EXPECT_EQ(Point(1, 0)->GetPos(0), Point(1, 0)->GetPos(1));
    EXPECT_NEAR(Point(1, 3)->GetPos(0).x, Point(1, 0)->GetPos(0).x, 1);
    // Alone in its piece, the last point aligns by itself.
    const CNest second = Nest(m_piece[1]);
    ASSERT_TRUE(Stroke({Point(1, 1), Point(0, 2)}));
    EXPECT_EQ(Nest(m_piece[1]), second);
    EXPECT_EQ(Point(0, 2)->GetPos(2), Point(0, 2)->GetPos(1));
}

TEST_F(SizeAlignCycleTest, AReferencePointMovedBetweenStrokesDoesNotMakeTheRestoreJump) {
    CGDPPoint* a = Point(0, 2);
    const CNest before = Nest(m_piece[0]);
    ASSERT_TRUE(Stroke({a}));
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    m_piece[0]->GetGrainlineRefPoints(&r1, &r2);
    ASSERT_NE(r1, nullptr);
    // Moved in the base size with its grading kept: every size moves alike.
    for (int j = 0; j < 3; ++j) r1->SetPos(j, r1->GetPos(j).x + 700, r1->GetPos(j).y - 300);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Stroke({a}));
    EXPECT_TRUE(Near(Nest(m_piece[0]), before, 0));
}

TEST_F(SizeAlignCycleTest, AClearedCycleStartsAfreshFromTheCurrentStacking) {
    CGDPPoint* a = Point(0, 2);
    ASSERT_TRUE(Stroke({a}));
    m_cycle.Clear();
    ASSERT_TRUE(Stroke({a}));
    // A second stroke of the same cycle would be Y only; a new cycle is XY again.
    EXPECT_EQ(a->GetPos(0), a->GetPos(1));
    EXPECT_EQ(m_cycle.NextStep(), 1);
    EXPECT_FALSE(m_cycle.Stroke({}, [] {}));
}

}  // namespace
