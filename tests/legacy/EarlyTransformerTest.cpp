// The early-piece transformer: scaling kind by kind (truncated), marks that
// follow the outline's marked points, the turned scaling, crossings and
// distances along a curve, the packing of rectangles and the upgrade's
// shrinkage factors.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyTransformer.h"

#include <cmath>
#include <random>
#include <set>

namespace {

using XY = std::pair<int, int>;
constexpr double kPi = 3.14159265358979;

class EarlyTransformerTest : public CEarlyFixture {
protected:
    // An outline of graded corners with the given kind words, one place per size each.
    static COldEarlyCurve0* Outline(COldEarlyPiece& piece, const std::vector<CEarlyPointSpec>& pts) {
        auto* o = AddTo(piece, new COldEarlyCurve0());
        AddRuns(*o, pts);
        o->RebuildCache();
        return o;
    }
    static COldEarlyCurve0* Square(COldEarlyPiece& piece) {
        return Outline(piece, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}});
    }
};

// Positions are truncated towards zero; each kind moves only its own
// positions: a hole keeps its radius and size nodes, a circle its radius run,
// a following outline point is graded again from its scaled anchors.
TEST_F(EarlyTransformerTest, ScaleXYTruncatesAndKeepsEachKindsFixedNodes) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyCurve0* outline = Outline(piece, {{0, {{1001, 0}, {1101, 0}}},
                                               {0, {{1001, 2000}, {1101, 2200}}},
                                               {2, {{-1001, 1000}, {-5000, 5000}}},  // a following corner
                                               {0, {{-1001, 0}, {-1101, 0}}}});
    auto* hole = AddTo(piece, new COldEarlyCurve2());
    AddRuns(*hole, {{0, {{500, 500}, {600, 600}}}});
    hole->NewTail(40, 40, kOldFixedPaired, 0);
    hole->NewTail(70, 90, kOldFixedPaired, 0);
    auto* circle = AddTo(piece, new COldEarlyCurve10());
    AddRuns(*circle, {{0, {{100, 100}}}, {kOldValueNode, {{300, 300}}}});
    auto* text = AddTo(piece, new COldEarlyCurve11());
    text->x = 1001;
    text->y = -1001;
    auto* grain = AddTo(piece, new COldEarlyCurve1());
    AddRuns(*grain, {{0, {{0, 100}}}, {0, {{0, 900}}}});
    piece.refX = 1000;
    piece.refY = 500;
    piece.refVecX = 100;
    piece.refVecY = 200;
    piece.ComputeBounds(1);
    const int oldMinX = piece.minX, oldMinY = piece.minY, oldMaxX = piece.maxX, oldMaxY = piece.maxY;
    piece.trackLeft = piece.trackTop = 0;
    piece.trackRight = piece.trackBottom = 50;

    COldEarlyPieceTransformer().ScaleXY(piece, 0.98, 0.5);

    EXPECT_EQ(RunOf(*outline, 0), (std::vector<XY>{{980, 0}, {1078, 0}}));
    EXPECT_EQ(RunOf(*outline, 1), (std::vector<XY>{{980, 1000}, {1078, 1100}}));
    EXPECT_EQ(RunOf(*outline, 3), (std::vector<XY>{{-980, 0}, {-1078, 0}}));
    // The following corner's own node scaled; its copy graded from the anchors, not left at (-5000, 5000).
    const std::vector<XY> following = RunOf(*outline, 2);
    EXPECT_EQ(following[0], XY(-980, 500));
    EXPECT_NE(following[1], XY(-5000, 5000));
    EXPECT_EQ(RunOf(*hole, 0), (std::vector<XY>{{490, 250}, {588, 300}}));
    EXPECT_EQ(XY(hole->GetHead()->previous->previous->x, hole->GetHead()->previous->previous->y), XY(40, 40));
    EXPECT_EQ(XY(hole->GetHead()->previous->x, hole->GetHead()->previous->y), XY(70, 90));
    EXPECT_EQ(RunOf(*circle, 0), (std::vector<XY>{{98, 50}, {98, 50}}));
    const COldCurveNode* radius = circle->GetHead()->next->next;
    EXPECT_EQ(XY(radius->x, radius->y), XY(300, 300));
    EXPECT_EQ(XY(radius->next->x, radius->next->y), XY(300, 300));
    EXPECT_EQ(XY(text->x, text->y), XY(980, -500));
    EXPECT_EQ(XY(grain->GetHead()->x, grain->GetHead()->y), XY(0, 50));
    EXPECT_EQ(XY(piece.refX, piece.refY), XY(980, 250));
    EXPECT_EQ(XY(piece.refVecX, piece.refVecY), XY(98, 100));
    // The tracked rectangle follows the bounds and then moves by the vector's change (2, 100).
    EXPECT_EQ(XY(piece.trackLeft, piece.trackTop), XY(piece.minX - oldMinX + 2, piece.minY - oldMinY + 100));
    EXPECT_EQ(XY(piece.trackRight, piece.trackBottom), XY(50 + piece.maxX - oldMaxX + 2, 50 + piece.maxY - oldMaxY + 100));
    // Bounds follow the scaled outline.
    EXPECT_EQ(piece.minX, -1078);
    EXPECT_EQ(piece.maxX, 1078);
}

// Marks on marked outline points take the points' new places in every size;
// marks elsewhere (and kind 7 itself) are not scaled.
TEST_F(EarlyTransformerTest, MarksFollowTheirMarkedOutlinePoints) {
    MakeSizes(2);
    COldEarlyPiece piece;
    COldEarlyCurve0* outline = Outline(piece, {{0x1000, {{0, 0}, {-100, 0}}},
                                               {0x800, {{1000, 0}, {1100, 0}}},
                                               {0x2000, {{1000, 1000}, {1100, 1100}}},
                                               {0x800, {{0, 1000}, {-100, 1100}}}});
    auto* k7 = AddTo(piece, new COldEarlyCurve7());
    AddRuns(*k7, {{0, {{0, 0}, {-100, 0}}}, {3, {{400, 400}}}});
    // Two darts share the leg point (1000, 0).
    auto* dartA = AddTo(piece, new COldEarlyCurve6());
    AddRuns(*dartA, {{2, {{1000, 0}, {1100, 0}}}, {5, {{600, 300}}}, {2, {{1000, 1000}, {1100, 1100}}}});
    auto* dartB = AddTo(piece, new COldEarlyCurve6());
    AddRuns(*dartB, {{2, {{0, 1000}, {-100, 1100}}}, {5, {{300, 600}}}, {2, {{1000, 0}, {1100, 0}}}});
    auto* line5 = AddTo(piece, new COldEarlyCurve5());
    AddRuns(*line5, {{0, {{1000, 1000}, {1100, 1100}}}, {0, {{500, 500}}}});

    COldEarlyPieceTransformer().ScaleXY(piece, 0.5, 0.5);

    EXPECT_EQ(RunOf(*outline, 1), (std::vector<XY>{{500, 0}, {550, 0}}));
    EXPECT_EQ(RunOf(*k7, 0), RunOf(*outline, 0));
    EXPECT_EQ(RunOf(*k7, 1), (std::vector<XY>{{400, 400}, {400, 400}}));  // not on a marked point: stays
    EXPECT_EQ(RunOf(*dartA, 0), RunOf(*outline, 1));
    EXPECT_EQ(RunOf(*dartB, 2), RunOf(*outline, 1));
    EXPECT_EQ(RunOf(*dartB, 0), RunOf(*outline, 3));
    EXPECT_EQ(RunOf(*dartA, 1), (std::vector<XY>{{300, 150}, {300, 150}}));  // the tip is scaled
    // Dart A's second leg is code 2 at an outline point marked 0x2000 only: not followed.
    EXPECT_EQ(RunOf(*dartA, 2), (std::vector<XY>{{1000, 1000}, {1100, 1100}}));
    EXPECT_EQ(RunOf(*line5, 0), RunOf(*outline, 2));
    EXPECT_EQ(RunOf(*line5, 1), (std::vector<XY>{{250, 250}, {250, 250}}));
}

// Along turned axes: at angle 0 the same as ScaleXY; at a quarter turn the
// factors trade axes (within the turns' rounding).
TEST_F(EarlyTransformerTest, ScaleAlongAxisTurnsTheFactors) {
    MakeSizes(1);
    struct {
        double angle;
        double fx, fy;
        int tolerance;
    } rows[] = {{0.0, 0.8, 0.5, 0}, {kPi / 2, 0.5, 0.8, 1}, {kPi, 0.8, 0.5, 1}};
    for (const auto& r : rows) {
        COldEarlyPiece a, b;
        COldEarlyCurve0* oa = Outline(a, {{0, {{1000, 0}}}, {0, {{3000, 0}}}, {0, {{3000, 2000}}}});
        COldEarlyCurve0* ob = Outline(b, {{0, {{1000, 0}}}, {0, {{3000, 0}}}, {0, {{3000, 2000}}}});
        COldEarlyPieceTransformer t;
        EXPECT_EQ(&t.ScaleAlongAxis(a, 0.8, 0.5, 0, 0, r.angle), &a);
        t.ScaleXY(b, r.fx, r.fy);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(RunOf(*oa, i)[0].first, RunOf(*ob, i)[0].first, r.tolerance) << r.angle << " point " << i;
            EXPECT_NEAR(RunOf(*oa, i)[0].second, RunOf(*ob, i)[0].second, r.tolerance) << r.angle << " point " << i;
        }
    }
}

// Crossings with the base size's polyline; one through a corner is one crossing.
TEST_F(EarlyTransformerTest, CountCrossingsAndTheCrossedSegment) {
    MakeSizes(1);
    COldEarlyPiece piece;
    COldEarlyCurve0* o = Square(piece);
    COldEarlyPieceTransformer t;
    COldCurveNode *s1 = nullptr, *e1 = nullptr, *s2 = nullptr, *e2 = nullptr;
    int x1 = -7, y1 = -7, x2 = -7, y2 = -7;
    EXPECT_EQ(t.CountCrossings(nullptr, *o, 500, 500, -600, 0, 600, 0, &s1, &e1, &s2, &e2, &x1, &y1, &x2, &y2), 2);
    EXPECT_EQ(std::set<XY>({{x1, y1}, {x2, y2}}), (std::set<XY>{{0, 500}, {1000, 500}}));
    ASSERT_TRUE(s1 && e1 && s2 && e2);
    EXPECT_EQ(std::abs(s1->y - e1->y), 1000);  // a vertical side's two corners
    EXPECT_EQ(std::abs(s2->y - e2->y), 1000);
    // The diagonal through two corners: each corner is the end of two polyline segments.
    EXPECT_EQ(t.CountCrossings(nullptr, *o, 0, 0, -100, -100, 1100, 1100, &s1, &e1, &s2, &e2, &x1, &y1, &x2, &y2), 2);
    EXPECT_EQ(std::set<XY>({{x1, y1}, {x2, y2}}), (std::set<XY>{{0, 0}, {1000, 1000}}));
    EXPECT_EQ(t.CountCrossings(nullptr, *o, 5000, 5000, 0, 0, 10, 10, &s1, &e1, &s2, &e2, &x1, &y1, &x2, &y2), 0);

    COldCurveNode *start = nullptr, *end = nullptr;
    int x = -7, y = -7;
    EXPECT_EQ(t.FindCrossedSegment(nullptr, *o, 500, -100, 500, 100, &start, &end, &x, &y), 1);
    EXPECT_EQ(XY(x, y), XY(500, 0));
    EXPECT_EQ(start, o->GetHead());
    EXPECT_EQ(end, o->NextPoint(o->GetHead()));
    start = end = nullptr;
    EXPECT_EQ(t.FindCrossedSegment(nullptr, *o, 200, 200, 300, 300, &start, &end, &x, &y), 0);
    EXPECT_EQ(XY(x, y), XY(500, 0));
    EXPECT_EQ(start, nullptr);

    CPoint at;
    EXPECT_NE(t.PointAtDistance(*o, 0, 0, 1500, &at), 0);
    EXPECT_EQ(XY(at.x, at.y), XY(1000, 500));
    auto* text = new COldEarlyCurve11();
    EXPECT_EQ(t.PointAtDistance(*text, 0, 0, 10, &at), 0);  // no polyline
    delete text;
}

// Every rectangle placed once, none overlapping another (gaps kept), each in
// the strip unless taller than it, sizes kept (or turned), input order kept.
TEST_F(EarlyTransformerTest, PackRectanglesPlacesEachWithoutOverlap) {
    std::mt19937 rng(7);
    for (int rotate : {0, 1}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<CRect> in;
            const int n = 1 + static_cast<int>(rng() % 25);
            for (int i = 0; i < n; ++i) {
                const int w = 10 + static_cast<int>(rng() % 300), h = 10 + static_cast<int>(rng() % 400);
                in.emplace_back(0, 0, w, h);
            }
            in.emplace_back(0, 0, 50, 1500);  // taller than the strip
            std::vector<CRect> out = in;
            COldEarlyPieceTransformer().PackRectangles(1000, 10, 100, 200, out, rotate);
            ASSERT_EQ(out.size(), in.size());
            for (std::size_t i = 0; i < out.size(); ++i) {
                const bool same = out[i].Width() == in[i].Width() && out[i].Height() == in[i].Height();
                const bool turned = out[i].Width() == in[i].Height() && out[i].Height() == in[i].Width();
                EXPECT_TRUE(same || (rotate && turned)) << i;
                EXPECT_GE(out[i].left, 100);
                EXPECT_GE(out[i].top, 200);
                if (out[i].Height() <= 1000) {
                    EXPECT_LE(out[i].bottom, 1200) << i;
                }
                for (std::size_t j = 0; j < i; ++j) {
                    const bool apart = out[i].left >= out[j].right + 10 || out[j].left >= out[i].right + 10 ||
                                       out[i].top >= out[j].bottom + 10 || out[j].top >= out[i].bottom + 10;
                    EXPECT_TRUE(apart) << "round " << round << ": " << i << " and " << j;
                }
            }
        }
    }
    // Widest first down a column; the narrowest does not fit below the second and starts the next column.
    std::vector<CRect> r = {CRect(0, 0, 100, 400), CRect(0, 0, 300, 400), CRect(0, 0, 200, 400)};
    COldEarlyPieceTransformer().PackRectangles(1000, 10, 0, 0, r, 0);
    EXPECT_EQ(r[1], CRect(0, 0, 300, 400));
    EXPECT_EQ(r[2], CRect(0, 410, 200, 810));
    EXPECT_EQ(r[0], CRect(310, 0, 410, 400));
    // The space below a closed column takes what fits there, in a row.
    r = {CRect(0, 0, 300, 600), CRect(0, 0, 250, 600), CRect(0, 0, 100, 300), CRect(0, 0, 120, 300)};
    COldEarlyPieceTransformer().PackRectangles(1000, 10, 0, 0, r, 0);
    EXPECT_EQ(r[0], CRect(0, 0, 300, 600));
    EXPECT_EQ(r[2], CRect(0, 610, 100, 910));
    EXPECT_EQ(r[3], CRect(110, 610, 230, 910));
    EXPECT_EQ(r[1], CRect(310, 0, 560, 600));
}

TEST_F(EarlyTransformerTest, ShrinkageFactorsFollowTheGrainLine) {
    MakeSizes(1);
    struct {
        double a, b;
        int rise;  // the grain line's rise over its first segment; -1: no grain line
        bool scaled;
        double fx, fy;
    } rows[] = {
        {2, -3, 3, true, 100.0 / 97, 0.98},
        {2, -3, 2, true, 0.98, 100.0 / 97},
        {2, -3, -1, true, 0.98, 100.0 / 97},
        {100, 50, 0, true, 1.0, 0.5},
        {-100, 150, 0, true, 1.0, 1.0},
        {0.005, -0.01, 0, false, 1.0, 1.0},
        {0.02, 0, 0, true, 0.9998, 1.0},
    };
    for (const auto& r : rows) {
        COldEarlyPiece piece;
        piece.shrinkage1 = r.a;
        piece.shrinkage2 = r.b;
        if (r.rise >= 0) {
            auto* grain = AddTo(piece, new COldEarlyCurve1());
            AddRuns(*grain, {{0, {{0, 0}}}, {0, {{1000, r.rise}}}});
        }
        double fx = 0, fy = 0;
        EXPECT_EQ(EarlyShrinkageFactors(piece, &fx, &fy), r.scaled) << r.a << " " << r.b;
        EXPECT_DOUBLE_EQ(fx, r.fx) << r.a << " " << r.b << " rise " << r.rise;
        EXPECT_DOUBLE_EQ(fy, r.fy) << r.a << " " << r.b << " rise " << r.rise;
    }
}

}  // namespace
