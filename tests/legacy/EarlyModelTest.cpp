// The early pieces' graded-curve model: the node and its rings, point ids,
// point runs, bounds, the per-size cache and its hit tests, the grading of
// following points, the early-block record and the piece's chain and bounds.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlySegmentIndex.h"
#include "legacy/style/OldStyle.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

using XY = std::pair<int, int>;

// The oldest format's curve node, cleared after use, keeps no link.
TEST(OldCurveNodeTest, ClearLeavesNothingBehind) {
    auto node = std::make_unique<COldCurveNode>();
    COldCurveNode other;
    *node = {0x301, 10, 20, &other, &other, 7, 9};
    COldCurveNode& cleared = node->Clear();
    EXPECT_EQ(&cleared, node.get());
    EXPECT_EQ(node->previous, nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->kindWord + node->x + node->y + node->extraValue + node->pointId, 0);
}

// A ring whose count is larger than its members frees each member once.
TEST(EarlyRingTest, CountLargerThanRingFreesEachOnce) {
    TEarlyRing<COldCurveNode> ring;
    ring.AddTail(new COldCurveNode());
    ring.AddTail(new COldCurveNode());
    ring.count = 5;
    EXPECT_EQ(ring.IndexOf(ring.head->next), 1);
    ring.DeleteAll();  // ASan reports a second free
    EXPECT_TRUE(ring.IsEmpty());
}

class EarlyModelTest : public CEarlyFixture {};

TEST_F(EarlyModelTest, PointIdsByKindAndNeverOnCopies) {
    COldStyle style;
    COldStyleGuard guard(&style);
    MakeSizes(2);
    struct {
        int kind;
        bool ids;
    } cases[] = {{0, true}, {5, true}, {12, false}, {17, false}, {18, false}, {19, false}, {20, false}, {21, true}};
    for (const auto& c : cases) {
        COldEarlyCurve curve(c.kind);
        const int before = style.GetElementIdCounter();
        COldCurveNode* p = AddRun(curve, {0, {{1, 2}, {3, 4}}});
        EXPECT_EQ(p->pointId != 0, c.ids) << "kind " << c.kind;
        EXPECT_EQ(p->next->pointId, 0) << "kind " << c.kind;
        EXPECT_EQ(style.GetElementIdCounter() - before, c.ids ? 1 : 0);
        // A given id is kept.
        EXPECT_EQ(curve.NewTail(0, 0, 3, 77)->pointId, 77);
    }
}

TEST_F(EarlyModelTest, NoStyleGivesNoIds) {
    MakeSizes(1);
    COldEarlyCurve curve(0);
    EXPECT_EQ(curve.NewTail(1, 1, 0, 0)->pointId, 0);
}

TEST_F(EarlyModelTest, RemovePointOfHeadAndOnlyPointAndLoneNextPoint) {
    MakeSizes(3);
    COldEarlyCurve curve(1);
    COldCurveNode* a = AddRun(curve, {0, {{0, 0}, {1, 1}, {2, 2}}});
    EXPECT_EQ(curve.NextPoint(a), a);
    EXPECT_EQ(curve.PrevPoint(a), a);
    COldCurveNode* b = AddRun(curve, {3, {{10, 0}}});
    curve.NewTail(5, 5, kOldFixedFirst, 0);
    EXPECT_EQ(curve.GetNodeCount(), 7);
    EXPECT_EQ(curve.GetPointCount(), 2);
    EXPECT_EQ(curve.NextNode(curve.NextNode(a)), curve.GetHead()->previous);
    // The head point goes with its copies; the next point becomes the head.
    EXPECT_EQ(curve.RemovePoint(a), b);
    EXPECT_EQ(curve.GetHead(), b);
    EXPECT_EQ(curve.GetNodeCount(), 4);
    EXPECT_EQ(curve.GetHead()->previous->Code(), kOldFixedFirst);
    curve.RemoveNode(curve.GetHead()->previous);
    // The only point: the list empties.
    EXPECT_EQ(curve.RemovePoint(b), nullptr);
    EXPECT_EQ(curve.GetNodeCount(), 0);
    EXPECT_EQ(curve.GetHead(), nullptr);
    EXPECT_EQ(curve.RemoveNode(nullptr), nullptr);
}

TEST_F(EarlyModelTest, RemoveIntermediatePointsBesideAPoint) {
    MakeSizes(2);
    COldEarlyCurve curve(0);
    AddRuns(curve, {{0, {{0, 0}}}, {100, {{5, 0}}}, {0, {{10, 0}}}, {100, {{15, 0}}}, {100, {{17, 0}}}, {0, {{20, 0}}}});
    COldCurveNode* mid = curve.FindPointAt(10, 0);
    curve.RemoveIntermediatePoints(mid);
    EXPECT_EQ(curve.GetPointCount(), 3);
    EXPECT_EQ(curve.GetNodeCount(), 6);
}

TEST_F(EarlyModelTest, BoundsOfBasesPerSizeAndShown) {
    MakeSizes(3, 2);
    COldEarlyCurve13Base notch(13);
    COldEarlyCurve6Base dart(6);
    for (COldEarlyCurve* c : {static_cast<COldEarlyCurve*>(&notch), static_cast<COldEarlyCurve*>(&dart)})
        AddRuns(*c, {{0, {{0, 0}, {-5, 1}, {50, 60}}}, {0, {{10, 10}, {12, 14}, {10, 10}}}});
    int a = 0, b = 0, c = 0, d = 0;
    notch.GetBounds(1, &a, &b, &c, &d);  // size 2 is hidden
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({-5, 12, 0, 14}));
    notch.GetBounds(0, &a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 10, 0, 10}));
    notch.GetSizeBounds(EarlySizeAt(2), &a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({10, 50, 10, 60}));
    dart.GetSizeBounds(EarlySizeAt(2), &a, &b, &c, &d);  // every size but 2
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({-5, 12, 0, 14}));
    const CRect r = notch.GetBoundsRect();
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({-5, 0, 12, 14}));
    // The base curve counts nothing and leaves the outputs.
    COldEarlyCurve plain(1);
    a = 42;
    plain.GetBounds(1, &a, &b, &c, &d);
    EXPECT_EQ(a, 42);
}

TEST_F(EarlyModelTest, NoSizesLeavesCachesEmptyAndGradingIdle) {
    COldEarlyClosedCurve outline(0);
    outline.NewTail(0, 0, 0, 0);
    outline.NewTail(10, 0, 1, 0);
    outline.RebuildCache();
    EXPECT_FALSE(outline.HasCache());
    GradeFollowingPoints(outline);
    EXPECT_EQ(outline.GetHead()->next->x, 10);
    int a = 7, b = 0, c = 0, d = 0;
    outline.GetBounds(1, &a, &b, &c, &d);
    EXPECT_EQ(a, 7);
}

TEST_F(EarlyModelTest, CacheDemotesCoincidentSmoothPointsAndRoundTrips) {
    MakeSizes(2);
    COldEarlyClosedCurve outline(0);
    AddRuns(outline, {{0, {{0, 0}, {0, 10}}}, {1, {{100, 0}, {110, 10}}}, {0x403, {{100, 0}, {111, 10}}},
                      {0, {{100, 100}, {110, 110}}}});
    outline.NewTail(7, 7, kOldParameterNode, 0);
    outline.RebuildCache();
    COldCurveNode* second = outline.NextPoint(outline.GetHead());
    EXPECT_EQ(second->Code(), 2);
    EXPECT_EQ(outline.NextPoint(second)->kindWord, 0x400);
    ASSERT_TRUE(outline.HasCache());
    for (int s = 0; s < 2; ++s) {
        const COldEarlySize* size = EarlySizeAt(s);
        EXPECT_EQ(outline.GetCacheCount(size), 4);
        COldCurveNode* p = outline.GetHead();
        for (int k = 0; k < 4; ++k, p = outline.NextPoint(p)) {
            COldCurveNode* own = COldEarlyCurve::RunNode(p, s);
            COldCurveNode* cached = outline.CacheNodeOfPoint(size, own);
            ASSERT_NE(cached, nullptr);
            EXPECT_EQ(XY(cached->x, cached->y), XY(own->x, own->y));
            EXPECT_EQ(cached->pointId, 0);
            // Coincident points in size 0 stand apart in size 1 and map back to their own run.
            if (s == 1) {
                EXPECT_EQ(outline.PointOfCacheNode(size, cached), own) << k;
            }
        }
    }
    int a = 0, b = 0, c = 0, d = 0;
    outline.GetBounds(1, &a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 111, 0, 110}));
    outline.GetSizeBounds(EarlySizeAt(1), &a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 111, 10, 110}));
    // A two-point list gets no spline points.
    COldEarlyClosedCurve two(0);
    AddRuns(two, {{1, {{0, 0}}}, {3, {{50, 0}}}});
    two.RebuildCache();
    EXPECT_EQ(two.GetCacheCount(EarlySizeAt(0)), 2);
}

// The spline through key points: the points themselves, repetitions kept in
// place, and code-100 points where the curve leaves its chord.
std::vector<COldCurveNode> SplineNodes(std::vector<CEarlyKeyPoint> keys, int tolerance, int closed) {
    int n = 0;
    COldCurveNode* chain = BuildEarlySplineNodes(keys.data(), static_cast<int>(keys.size()), tolerance, closed, &n);
    std::vector<COldCurveNode> out;
    for (int i = 0; i < n && chain; ++i) {
        COldCurveNode* next = chain->next;
        out.push_back(*chain);
        delete chain;
        chain = next;
    }
    EXPECT_EQ(chain, nullptr);
    return out;
}

TEST_F(EarlyModelTest, SplineNodesThroughKeyPoints) {
    const std::vector<CEarlyKeyPoint> square = {{1, 0, 0}, {1, 1000, 0}, {1, 1000, 1000}, {1, 0, 1000}, {1, 0, 0}};
    const std::vector<COldCurveNode> ring = SplineNodes(square, 0, 1);
    std::vector<XY> corners;
    int added = 0;
    for (const COldCurveNode& n : ring) {
        if (n.kindWord != kOldIntermediate) {
            corners.push_back(XY(n.x, n.y));
            continue;
        }
        ++added;
        // A closed spline through the corners bulges outwards.
        EXPECT_TRUE(n.x < 0 || n.x > 1000 || n.y < 0 || n.y > 1000) << n.x << ", " << n.y;
    }
    EXPECT_EQ(corners, (std::vector<XY>{XY(0, 0), XY(1000, 0), XY(1000, 1000), XY(0, 1000), XY(0, 0)}));
    EXPECT_GT(added, 4);
    // A coarser tolerance needs fewer points; 1/20 mm is the default.
    EXPECT_LT(SplineNodes(square, 50, 1).size(), ring.size());
    EXPECT_EQ(SplineNodes(square, 5, 1).size(), ring.size());
    // Two points, or three closed ones: the key points alone.
    EXPECT_EQ(SplineNodes({{1, 0, 0}, {3, 500, 0}}, 0, 0).size(), 2u);
    EXPECT_EQ(SplineNodes({{1, 0, 0}, {1, 500, 500}, {1, 0, 0}}, 0, 1).size(), 3u);
    // A repeated point stays as its own node right after the point it repeats.
    const std::vector<COldCurveNode> open =
        SplineNodes({{0, 0, 0}, {1, 500, 300}, {0x401, 500, 300}, {3, 1000, 0}}, 0, 0);
    std::vector<int> kinds;
    for (const COldCurveNode& n : open)
        if (n.kindWord != kOldIntermediate) kinds.push_back(n.kindWord);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 0x401, 3}));
    for (std::size_t i = 0; i + 1 < open.size(); ++i)
        if (open[i].kindWord == 1) {
            EXPECT_EQ(open[i + 1].kindWord, 0x401);
        }
}

TEST_F(EarlyModelTest, CacheOfASmoothRunHoldsSplinePointsInEverySize) {
    MakeSizes(2);
    COldEarlyClosedCurve outline(0);
    AddRuns(outline, {{0, {{0, 0}, {0, 0}}}, {1, {{1000, 0}, {1200, 0}}}, {1, {{1000, 1000}, {1200, 1200}}},
                      {1, {{0, 1000}, {0, 1200}}}});
    outline.RebuildCache();
    for (int s = 0; s < 2; ++s) {
        const COldEarlySize* size = EarlySizeAt(s);
        int spline = 0;
        COldCurveNode* p = outline.GetCacheHead(size);
        for (int i = 0; i < outline.GetCacheCount(size); ++i, p = p->next)
            if (p->Code() == kOldIntermediate) ++spline;
        EXPECT_GT(spline, 4) << s;
        EXPECT_EQ(outline.GetCacheCount(size), spline + 4);
    }
    // Three runs, the middle one without spline points on its first stretch:
    // each run is refined once, the walk ending where it began (it used to
    // start the middle run again from the first run's start, refining its own
    // spline points as keys without end); a rebuild gives the same.
    COldEarlyClosedCurve three(0);
    AddRuns(three, {{0, {{0, 0}, {0, 0}}}, {1, {{500, 300}, {500, 360}}}, {0, {{1000, 0}, {1200, 0}}},
                    {1, {{1000, 20}, {1200, 24}}}, {1, {{1300, 500}, {1500, 600}}}, {0, {{1000, 1000}, {1200, 1200}}},
                    {1, {{300, 700}, {360, 840}}}});
    three.RebuildCache();
    std::vector<int> counts;
    for (int round = 0; round < 2; ++round) {
        for (int s = 0; s < 2; ++s) counts.push_back(three.GetCacheCount(EarlySizeAt(s)));
        three.RebuildCache();
    }
    EXPECT_EQ(counts[0], counts[2]);
    EXPECT_EQ(counts[1], counts[3]);
    // As many nodes as the three runs' splines give, their shared corners once.
    const std::vector<XY> at[2] = {{{0, 0}, {500, 300}, {1000, 0}, {1000, 20}, {1300, 500}, {1000, 1000}, {300, 700}},
                                   {{0, 0}, {500, 360}, {1200, 0}, {1200, 24}, {1500, 600}, {1200, 1200}, {360, 840}}};
    for (int s = 0; s < 2; ++s) {
        const auto run = [&](std::vector<int> which) {
            std::vector<CEarlyKeyPoint> keys;
            for (std::size_t i = 0; i < which.size(); ++i) {
                const XY& p = at[s][static_cast<std::size_t>(which[i])];
                keys.push_back({i == 0 || i + 1 == which.size() ? 0 : 1, p.first, p.second});
            }
            return SplineNodes(keys, 0, 0).size();
        };
        const std::size_t runs = run({0, 1, 2}) + run({2, 3, 4, 5}) + run({5, 6, 0});
        EXPECT_EQ(static_cast<std::size_t>(counts[static_cast<std::size_t>(s)]), runs - 3) << s;
        EXPECT_GT(runs, 9u);
    }
}

TEST_F(EarlyModelTest, FindNearNodeToleranceHiddenSizesAndTies) {
    MakeSizes(3, 1);
    COldEarlyCurve curve(1);
    AddRuns(curve, {{0, {{0, 0}, {1000, 0}, {2000, 0}}}, {0, {{100, 0}}}, {0, {{-100, 0}}}});
    COldCurveNode* out = nullptr;
    // Tolerance 0 finds only the exact position.
    EXPECT_EQ(curve.FindNearNode(1, 0, 0, &out, 0), 0);
    EXPECT_EQ(curve.FindNearNode(100, 0, 0, &out, 0), 1);
    EXPECT_EQ(XY(out->x, out->y), XY(100, 0));
    // Equal distances: the first in list order.
    EXPECT_EQ(curve.FindNearNode(0, 50, 2, &out, 0), 1);
    EXPECT_EQ(out, curve.GetHead());
    // Copies only with the shown-only flag, and never those of a hidden size.
    EXPECT_EQ(curve.FindNearNode(2000, 0, 0.5, &out, 1), 1);
    EXPECT_EQ(out, curve.GetHead()->next->next);
    EXPECT_EQ(curve.FindNearNode(1000, 0, 0.5, &out, 1), 0);
    EXPECT_EQ(curve.FindNearNode(2000, 0, 0.5, &out, 0), 0);
    // Kind 2 passes over nodes whose reference bits are 8.
    COldEarlyCurve marks(2);
    AddRuns(marks, {{0x800, {{0, 0}}}, {0, {{30, 0}}}});
    EXPECT_EQ(marks.FindNearNode(0, 0, 1, &out, 0), 1);
    EXPECT_EQ(XY(out->x, out->y), XY(30, 0));
}

TEST_F(EarlyModelTest, HitCacheEndsTiesAndOpenCurves) {
    MakeSizes(1);
    COldEarlyClosedCurve square(0);
    AddRuns(square, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}});
    square.BuildCache();
    const COldEarlySize* s0 = EarlySizeAt(0);
    COldCurveNode* hit = nullptr;
    int x = 0, y = 0;
    EXPECT_EQ(square.HitCache(s0, 500, 30, 0.5, &hit, &x, &y), 1);
    EXPECT_EQ(XY(x, y), XY(500, 0));
    EXPECT_EQ(XY(hit->x, hit->y), XY(0, 0));
    EXPECT_EQ(square.HitCache(s0, 500, 60, 0.5, &hit, &x, &y), 0);
    // Exactly on a segment's end node: that node, not the segment's start.
    EXPECT_EQ(square.HitCache(s0, 1000, 0, 0.1, &hit, &x, &y), 1);
    EXPECT_EQ(XY(hit->x, hit->y), XY(1000, 0));
    // The closing segment counts for a closed curve only.
    EXPECT_EQ(square.HitCache(s0, 20, 500, 0.5, &hit, &x, &y), 1);
    EXPECT_EQ(XY(hit->x, hit->y), XY(0, 1000));
    COldEarlyOpenCurve open(9);
    AddRuns(open, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}});
    open.BuildCache();
    EXPECT_EQ(open.HitCache(s0, 20, 500, 0.5, &hit, &x, &y), 0);
    EXPECT_EQ(open.NearestCacheNode(s0, 20, 400, &hit), open.GetCacheHead(s0));
    // Equal distances: the later segment (the walk keeps ties).
    EXPECT_EQ(open.NearestCacheNode(s0, 20, 500, &hit), open.GetCacheHead(s0)->next->next);
    EXPECT_EQ(square.HitPoint(995, 400, 0.5, &hit, &x, &y), 1);
    EXPECT_EQ(XY(hit->x, hit->y), XY(1000, 0));
    // No cache: nothing.
    COldEarlyClosedCurve bare(0);
    EXPECT_EQ(bare.HitCache(s0, 0, 0, 10, &hit, &x, &y), 0);
    EXPECT_EQ(open.NextPointClamped(open.PrevPoint(open.GetHead())), open.PrevPoint(open.GetHead()));
    EXPECT_EQ(open.PrevPointClamped(open.GetHead()), open.GetHead());
}


// Two crossings closer than 2 units in both axes count once; apart, twice.
// The short cuts answer as the plain walks: repeated hit points found through
// the segment index, and cache rebuilds that take unchanged spline runs from
// the memo, on a wobbly loop with corners, smooth runs and a repeated point.
TEST_F(EarlyModelTest, RepeatedHitsAndRememberedSplineRunsAnswerAsThePlainWalks) {
    MakeSizes(2);
    g_EarlyBlock.SetUnitsPerMM(10);
    COldEarlyClosedCurve loop(0);
    std::vector<CEarlyPointSpec> points;
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * M_PI * i / 40, r = 3000 + 400 * std::sin(5 * a);
        const int x = static_cast<int>(r * std::cos(a)), y = static_cast<int>(r * std::sin(a));
        points.push_back({i % 7 == 0 ? 0 : 1, {{x, y}, {x + x / 20, y + y / 20}}});
        if (i == 20) points.push_back(points.back());
    }
    AddRuns(loop, points);
    loop.RebuildCache();
    auto lists = [&] {
        std::vector<std::vector<std::array<int, 3>>> out;
        for (int s = 0; s < 2; ++s) {
            out.emplace_back();
            COldCurveNode* p = loop.GetCacheHead(EarlySizeAt(s));
            for (int i = 0; i < loop.GetCacheCount(EarlySizeAt(s)); ++i, p = p->next)
                out.back().push_back({p->kindWord, p->x, p->y});
        }
        return out;
    };
    const COldEarlyPointHits hits(loop);
    int found = 0;
    for (int y = -3600; y <= 3600; y += 97)
        for (int x = -3600; x <= 3600; x += 89)
            for (double tolerance : {0.5, 3.0, 40.0}) {
                COldCurveNode *a = nullptr, *b = nullptr;
                int ax = 0, ay = 0, bx = 0, by = 0;
                const int ra = loop.HitPoint(x, y, tolerance, &a, &ax, &ay);
                ASSERT_EQ(hits.HitPoint(x, y, tolerance, &b, &bx, &by), ra) << x << "," << y << " " << tolerance;
                if (!ra) continue;
                ++found;
                EXPECT_EQ(a, b) << x << "," << y << " " << tolerance;
                EXPECT_EQ(XY(ax, ay), XY(bx, by)) << x << "," << y << " " << tolerance;
            }
    EXPECT_GT(found, 500);
    // On the cache's own nodes (ties between a segment's end and the next one's start).
    COldCurveNode* c = loop.GetCacheHead(EarlySizeAt(0));
    for (int i = 0; i < loop.GetCacheCount(EarlySizeAt(0)); ++i, c = c->next) {
        COldCurveNode *a = nullptr, *b = nullptr;
        int ax = 0, ay = 0, bx = 0, by = 0;
        ASSERT_EQ(loop.HitPoint(c->x, c->y, 0.5, &a, &ax, &ay), 1);
        ASSERT_EQ(hits.HitPoint(c->x, c->y, 0.5, &b, &bx, &by), 1);
        EXPECT_EQ(a, b) << i;
        EXPECT_EQ(XY(ax, ay), XY(bx, by)) << i;
    }
    // Rebuilt with a memo: the same lists, first sampling, then taking over;
    // a corner put into one run samples that run and gives the plain result.
    const auto plain = lists();
    {
        CEarlySplineMemo memo;
        loop.RebuildCache();
        EXPECT_EQ(lists(), plain);
        loop.RebuildCache();
        EXPECT_EQ(lists(), plain);
        COldCurveNode* at = loop.NextPoint(loop.NextPoint(loop.GetHead()));
        loop.NewBefore(at, 2900, 900, 2, 0);
        loop.NewBefore(at, 3050, 950, kOldSizeCopy, 0);
        loop.RebuildCache();
    }
    const auto remembered = lists();
    EXPECT_NE(remembered, plain);
    loop.RebuildCache();
    EXPECT_EQ(lists(), remembered);
}

TEST_F(EarlyModelTest, FindCrossingsWithinOneUnitIsOne) {
    MakeSizes(1);
    COldEarlyCurve first(9);
    AddRuns(first, {{0, {{0, 0}}}, {0, {{100, 0}}}, {0, {{101, 100}}}});
    struct {
        std::vector<XY> second;
        int want;
    } cases[] = {
        {{{50, -50}, {50, 20}}, 1},  // the closing segment back to the head counts too: kept clear of it
        {{{99, -10}, {103, 10}}, 1},  // crosses (100, 0)'s two segments within a unit
        {{{20, -10}, {20, 10}, {101, 50}, {80, 50}}, 2},
        {{{-10, -10}, {-10, 10}}, 0},
    };
    for (const auto& c : cases) {
        COldEarlyCurve second(5);
        for (const auto& p : c.second) second.NewTail(p.first, p.second, 0, 0);
        COldCurveCrossing crossing;
        EXPECT_EQ(crossing.FindCrossings(nullptr, first, second), c.want) << c.second[0].first;
        if (c.want > 0) {
            ASSERT_NE(crossing.first1[0], nullptr);
            EXPECT_TRUE(crossing.first1[0]->IsPoint());
            EXPECT_EQ(crossing.second1[0], second.GetHead());
        }
        EXPECT_EQ(COldCurveCrossing::HasNodeAt(second, CPoint(c.second[0].first, c.second[0].second)), 1);
    }
}

// A point's size copies moved by a spread element: the amounts interpolated
// by the point's place between the element's start, second point and end,
// forward before crossing 1 along the first curve and back beyond it
// (SpreadPointBack the other way round).
TEST_F(EarlyModelTest, SpreadMovesSizeCopiesByInterpolatedAmounts) {
    MakeSizes(3);
    COldEarlyCurve first(9);
    AddRuns(first, {{0, {{0, 0}}}, {0, {{1000, 0}}}});
    COldEarlyCurve across(5);
    across.NewTail(800, -100, 0, 0);
    across.NewTail(800, 100, 0, 0);
    COldCurveCrossing crossing;
    ASSERT_EQ(crossing.FindCrossings(nullptr, first, across), 1);
    COldEarlySpread along;
    along.start = CPoint(0, 0);
    along.end = CPoint(1000, 0);
    along.startAmounts = {0, 10, 20};
    along.endAmounts = {0, 30, 40};
    COldEarlySpread middle = along;
    middle.hasMiddle = 1;
    middle.middle = CPoint(500, 0);
    middle.startAmounts = middle.endAmounts = {0, 0, 0};
    middle.middleAmounts = {0, 100, 60};
    COldEarlySpread constant = along;
    constant.startAmounts = constant.endAmounts = {0, 7, 7};
    constant.middleAmounts = {0, 99, 99};  // no second point: not asked
    COldEarlySpread direction = along;
    direction.mode = 3;
    direction.start = CPoint(0, 0);
    direction.end = CPoint(0, 1000);
    struct Row {
        const char* name;
        const COldEarlySpread* spread;
        XY at;
        bool back;
        std::vector<XY> copies;  // sizes 1 and 2
    } rows[] = {
        {"halfway, before the crossing", &along, {500, 0}, false, {{520, 0}, {530, 0}}},
        {"beyond the crossing", &along, {900, 0}, false, {{900 - 28, 0}, {900 - 38, 0}}},
        {"back, before the crossing", &along, {500, 0}, true, {{480, 0}, {470, 0}}},
        {"beyond the end", &along, {1200, 50}, true, {{1230, 50}, {1240, 50}}},
        {"the second point's amount", &middle, {500, 0}, false, {{600, 0}, {560, 0}}},
        {"between the second point and the end", &middle, {750, 0}, false, {{800, 0}, {780, 0}}},
        {"equal amounts", &constant, {300, 0}, false, {{307, 0}, {307, 0}}},
        {"along its direction", &direction, {-30, 500}, false, {{-30, 520}, {-30, 530}}},
        {"within 5 of the end", &direction, {-30, 997}, false, {{-30, 1027}, {-30, 1037}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        COldEarlyCurve c(9);
        COldCurveNode* p = AddRun(c, {0, {row.at}});
        EXPECT_EQ(row.back ? crossing.SpreadPointBack(p, *row.spread) : crossing.SpreadPoint(p, *row.spread), 1);
        EXPECT_EQ(XY(p->x, p->y), row.at);  // the point itself stays
        EXPECT_EQ((std::vector<XY>{{p->next->x, p->next->y}, {p->next->next->x, p->next->next->y}}), row.copies);
    }
    // A node that is no point, or one size: nothing moves.
    COldEarlyCurve c(9);
    COldCurveNode* p = AddRun(c, {0, {{500, 0}}});
    EXPECT_EQ(crossing.SpreadPoint(p->next, along), 0);
    EXPECT_EQ(XY(p->next->x, p->next->y), XY(500, 0));
}

TEST_F(EarlyModelTest, HitBetweenPolylinesAndContainment) {
    MakeSizes(2);
    COldEarlyClosedCurve square(0);
    AddRuns(square, {{0, {{0, 0}, {0, 0}}}, {0, {{1000, 0}, {1100, 0}}}, {0, {{1000, 1000}, {1100, 1100}}},
                     {0, {{0, 1000}, {0, 1100}}}});
    square.NewTail(3, 4, 104, 0);
    square.BuildCache();
    const COldEarlySize* s0 = EarlySizeAt(0);
    COldCurveNode* a = square.GetCacheHead(s0);
    COldCurveNode* c = a->next->next;
    int x = 0, y = 0;
    EXPECT_EQ(square.HitBetween(s0, 500, 10, 0.5, a, c, &x, &y), 1);
    EXPECT_EQ(square.HitBetween(s0, 10, 500, 0.5, a, c, &x, &y), 0);
    // The last node itself counts when the position is exactly on it.
    EXPECT_EQ(square.HitBetween(s0, 1000, 1000, 0.5, a, c, &x, &y), 1);
    EXPECT_EQ(square.ContainsPoint(500, 500), 1);
    EXPECT_EQ(square.ContainsPoint(1001, 500), 1);
    EXPECT_EQ(square.ContainsPoint(1010, 500), 0);
    EXPECT_EQ(square.IsBefore(square.GetHead(), square.GetHead()->previous), 1);
    EXPECT_EQ(square.IsBefore(square.GetHead()->previous, square.GetHead()), 0);

    COldNodeList out;
    EXPECT_EQ(SizePolylineFrom(out, square, square.NextPoint(square.GetHead()), 1), 6);
    EXPECT_EQ(XY(out.head->x, out.head->y), XY(1100, 0));
    EXPECT_EQ(XY(out.Tail()->x, out.Tail()->y), XY(1100, 0));
    EXPECT_EQ(XY(out.head->next->next->next->x, out.head->next->next->next->y), XY(3, 4));  // fixed nodes keep theirs
    out.DeleteAll();
    EXPECT_EQ(BaseSizePolylineRange(out, square, square.GetHead(), square.NextPoint(square.GetHead())), 2);
    out.DeleteAll();
    COldEarlyCurve11 text;
    EXPECT_EQ(BaseSizePolyline(out, text), 0);
    // A point beside the curve: perpendicular to the bottom edge, inwards.
    square.PointAside(s0, 500, 0, 100, 0, &x, &y);
    EXPECT_EQ(std::abs(y), 100);
    EXPECT_EQ(x, 500);
}

TEST_F(EarlyModelTest, SplineRunsOfACacheList) {
    struct {
        std::vector<int> codes;
        int ok, start, end;  // indices
    } cases[] = {
        {{0, 1, 3, 2, 0}, 1, 0, 3},
        {{1, 1, 0, 0, 3}, 1, 3, 2},  // wraps round past the head to the next corner
        {{0, 2, 0}, 0, 0, 0},        // corners and no smooth point: none
        {{1, 3, 1}, 1, 0, 0},        // no corner: head round to head
    };
    for (const auto& c : cases) {
        COldNodeList list;
        std::vector<COldCurveNode*> nodes;
        for (int code : c.codes) nodes.push_back(list.NewTail(0, 0, code, 0));
        COldCurveNode* s = nullptr;
        COldCurveNode* e = nullptr;
        EXPECT_EQ(FindEarlyCurveSpanAlt(list, list.head, &s, &e), c.ok) << c.codes.size();
        if (c.ok) {
            EXPECT_EQ(s, nodes[static_cast<std::size_t>(c.start)]);
            EXPECT_EQ(e, nodes[static_cast<std::size_t>(c.end)]);
        }
        list.DeleteAll();
    }
}

// ---- grading --------------------------------------------------------------------

struct CGradeCase {
    const char* name;
    int startWord;
    std::vector<XY> size0;  // S, inner nodes, E
    XY startOffset;         // S in size 1 minus S in size 0
    XY end1;                // E in size 1
    std::vector<XY> want1;  // the graded run in size 1
};

// Lists of two sizes built by hand; size 1 starts as a copy of size 0 with
// the end anchor at its size-1 place.
std::vector<XY> GradeTwoSizes(const CGradeCase& c, int innerCode = 1) {
    COldNodeList lists[2];
    for (std::size_t k = 0; k < c.size0.size(); ++k) {
        const bool end = k + 1 == c.size0.size();
        const int word = k == 0 ? c.startWord : end ? 0 : innerCode;
        lists[0].NewTail(c.size0[k].first, c.size0[k].second, word, 0);
        const XY p1 = end ? c.end1 : k == 0 ? XY(c.size0[0].first + c.startOffset.first,
                                                      c.size0[0].second + c.startOffset.second)
                                            : c.size0[k];
        lists[1].NewTail(p1.first, p1.second, word, 0);
    }
    const CEarlyOffset offsets[2] = {{double(c.size0[0].first), double(c.size0[0].second)},
                                     {double(c.startOffset.first), double(c.startOffset.second)}};
    GradeRun(lists, offsets);
    std::vector<XY> out;
    COldCurveNode* p = lists[1].head;
    for (int i = 0; i < lists[1].count; ++i, p = p->next) out.emplace_back(p->x, p->y);
    lists[0].DeleteAll();
    lists[1].DeleteAll();
    return out;
}

TEST_F(EarlyModelTest, GradeRunTable) {
    MakeSizes(2);
    const CGradeCase cases[] = {
        // Similarity: the end moves by (10, 7); the inner point follows it, then
        // turns about the end by the start's turn and scale: v = (-60, 30),
        // scale cos = 1, scale sin = -0.13 -> (-56.1, 37.8) truncated.
        {"similarity", 0, {{0, 0}, {40, 30}, {100, 0}}, {10, 20}, {110, 7}, {{10, 20}, {54, 44}, {110, 7}}},
        // Coincident anchors: every movable node moves by the start's offset.
        {"coincident", 0, {{0, 0}, {50, 50}, {0, 0}}, {5, -5}, {3, 3}, {{5, -5}, {55, 45}, {5, -5}}},
        // Chord frame, horizontal: y blends from the start's 10 to the end's 20.
        {"horizontal", 0x100, {{0, 0}, {50, 10}, {100, 0}}, {0, 10}, {100, 20}, {{0, 10}, {50, 25}, {100, 20}}},
        // Vertical: x blends along y.
        {"vertical", 0x200, {{0, 0}, {10, 50}, {0, 100}}, {10, 0}, {20, 100}, {{10, 0}, {25, 50}, {20, 100}}},
        // Tilted (45 degrees): start and end both moved by (10, 0) move the run so.
        {"tilted", 0x100, {{0, 0}, {30, 70}, {100, 100}}, {10, 0}, {110, 100}, {{10, 0}, {40, 70}, {110, 100}}},
        // Over 40 units of x extent x blends by x: 20 + 20/41 x 10.
        {"41 units", 0x100, {{0, 0}, {20, 5}, {41, 0}}, {0, 10}, {51, 20}, {{0, 10}, {24, 19}, {51, 20}}},
        // At 40 units x takes the y fraction, whose divisor has no extent: 0.
        {"40 units", 0x100, {{0, 0}, {20, 5}, {40, 0}}, {0, 10}, {50, 20}, {{0, 10}, {20, 20}, {50, 20}}},
    };
    for (const auto& c : cases) EXPECT_EQ(GradeTwoSizes(c), c.want1) << c.name;
}

// The start anchor is a value node (not moved), and in size 1 it sits on the
// end anchor: no frame to turn, so the run moves by the start's offset.
TEST_F(EarlyModelTest, GradeRunEndOnStartMovesByOffset) {
    MakeSizes(2);
    const CGradeCase c{"mend", kOldValueNode, {{0, 0}, {50, 20}, {100, 0}}, {100, 0}, {100, 0}, {}};
    EXPECT_EQ(GradeTwoSizes(c), (std::vector<XY>{{100, 0}, {150, 20}, {200, 0}}));
}

TEST_F(EarlyModelTest, GradeFollowingPointsRunsAndFlatCurves) {
    MakeSizes(2);
    COldEarlyClosedCurve outline(0);
    // Two graded corners, a smooth follower between each pair.
    AddRuns(outline, {{0, {{0, 0}, {10, 20}}}, {1, {{40, 30}, {0, 0}}}, {0, {{100, 0}, {110, 7}}},
                      {1, {{50, -50}, {0, 0}}}});
    GradeFollowingPoints(outline);
    EXPECT_EQ(RunOf(outline, 1), (std::vector<XY>{{40, 30}, {54, 44}}));
    // The second run starts at (100, 0) with offset (10, 7) and ends at the
    // first corner, whose offset is (10, 20).
    const auto back = RunOf(outline, 3);
    EXPECT_EQ(back[0], XY(50, -50));
    EXPECT_NE(back[1], XY(0, 0));
    // Anchors stay.
    EXPECT_EQ(RunOf(outline, 0), (std::vector<XY>{{0, 0}, {10, 20}}));
    EXPECT_EQ(RunOf(outline, 2), (std::vector<XY>{{100, 0}, {110, 7}}));

    // No graded anchor: every size takes size 0's shape; other kinds stay.
    COldEarlyClosedCurve flat(0);
    AddRuns(flat, {{1, {{0, 0}, {5, 5}}}, {2, {{10, 0}, {15, 5}}}});
    GradeFollowingPoints(flat);
    EXPECT_EQ(RunOf(flat, 1), (std::vector<XY>{{10, 0}, {10, 0}}));
    COldEarlyClosedCurve other(5);
    AddRuns(other, {{1, {{0, 0}, {5, 5}}}});
    GradeFollowingPoints(other);
    EXPECT_EQ(RunOf(other, 0), (std::vector<XY>{{0, 0}, {5, 5}}));
}

TEST_F(EarlyModelTest, OneSizeSplitsEqualTheCurveAndGradingChangesNothing) {
    MakeSizes(1);
    COldEarlyClosedCurve outline(0);
    AddRuns(outline, {{0, {{0, 0}}}, {1, {{40, 30}}}, {0, {{100, 0}}}});
    outline.NewTail(1, 2, 104, 0);
    COldNodeList lists[1];
    EXPECT_EQ(SplitPointsPerSize(lists, outline), 4);
    EXPECT_EQ(lists[0].count, 4);
    lists[0].DeleteAll();
    GradeFollowingPoints(outline);
    GradeFirstThreePoints(outline);
    EXPECT_EQ(RunOf(outline, 1), (std::vector<XY>{{40, 30}}));
}

TEST_F(EarlyModelTest, SplitPairsA103WithItsFollowerAndWritesBack) {
    MakeSizes(2);
    COldEarlyCurve curve(1);
    AddRuns(curve, {{0, {{0, 0}, {1, 1}}}});
    curve.NewTail(5, 5, kOldFixedPaired, 0);
    curve.NewTail(6, 6, 0x2A, 0);
    curve.NewTail(9, 9, kOldParameterNode, 0);
    COldNodeList lists[2];
    EXPECT_EQ(SplitPointsPerSize(lists, curve), 3);
    ASSERT_EQ(lists[1].count, 2);
    EXPECT_EQ(XY(lists[1].head->next->x, lists[1].head->next->kindWord), XY(6, 0x2A));
    for (int i = 0; i < 2; ++i) lists[i].DeleteAll();
    EXPECT_EQ(SplitRangePerSize(lists, curve, curve.GetHead(), curve.GetHead()), 1);
    lists[1].head->x = 77;
    WriteBackPerSize(lists, curve, curve.GetHead());
    EXPECT_EQ(curve.GetHead()->next->x, 77);
    for (int i = 0; i < 2; ++i) lists[i].DeleteAll();
}

// ---- the record ---------------------------------------------------------------------

TEST_F(EarlyModelTest, RecordIdsAndUnitsRule) {
    COldStyle style;
    COldStyleGuard guard(&style);
    style.SetScale(7);
    g_EarlyBlock.SetUnitsPerMM(40);
    auto* a = new COldEarlyPiece();
    g_EarlyBlock.InsertPieceAfter(nullptr, a);  // not a units-rule insertion
    EXPECT_EQ(style.GetScale(), 7);
    g_EarlyBlock.RemovePiece(a);
    auto* b = new COldEarlyPiece();
    g_EarlyBlock.AddTailPiece(b);
    EXPECT_EQ(style.GetScale(), 40);
    EXPECT_NE(b->identifier, 0);
    style.SetScale(7);
    auto* c = new COldEarlyPiece();
    c->identifier = b->identifier;
    g_EarlyBlock.AddHeadPiece(c);  // the list was not empty: scale stays
    EXPECT_EQ(style.GetScale(), 7);
    EXPECT_NE(c->identifier, b->identifier);
    EXPECT_EQ(g_EarlyBlock.GetPieceAt(0), c);
    EXPECT_EQ(g_EarlyBlock.GetLastPiece(), b);
    EXPECT_EQ(g_EarlyBlock.GetPieceAt(2), nullptr);
    EXPECT_EQ(g_EarlyBlock.FindPiece(b), 1);
    EXPECT_EQ(GetEarlyUnitsPerMM(), 40);
    g_EarlyBlock.RemovePiece(c);
    EXPECT_EQ(g_EarlyBlock.GetPieceAt(0), b);
    g_EarlyBlock.RemovePiece(b);
    EXPECT_EQ(g_EarlyBlock.IsPieceListEmpty(), 1);
    EXPECT_EQ(g_EarlyBlock.GetLastPiece(), nullptr);
}

TEST_F(EarlyModelTest, SortSizesTable) {
    struct {
        std::vector<std::pair<double, double>> grades;
        std::vector<int> order;  // indices in list order
    } cases[] = {
        {{{2, 0}, {0, 0}, {-2, 0}}, {2, 1, 0}},
        {{{1, 0}, {1, 0}, {0, 0}}, {2, 1, 0}},  // the exchange sort does not keep equal ones in order
        {{{0, 3}, {0, 1}}, {1, 0}},
    };
    for (const auto& c : cases) {
        g_EarlyBlock.Reset();
        std::vector<COldEarlySize*> made;
        for (const auto& g : c.grades) {
            made.push_back(new COldEarlySize("", g.first, g.second, 0, 1));
            g_EarlyBlock.AddTailSize(made.back());
        }
        g_EarlyBlock.AllocateSizeOrder();
        g_EarlyBlock.SortSizes();
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(g_EarlyBlock.GetSortedSize(static_cast<int>(i)), made[static_cast<std::size_t>(c.order[i])]);
    }
}

TEST_F(EarlyModelTest, IsGradedAndDestroyedWithPiecesAndCurves) {
    {
        COldEarlyBlock local;  // destroyed with its pieces: ASan reports leaks
        auto* piece = new COldEarlyPiece();
        COldEarlyCurve* curve = new COldEarlyClosedCurve(0);
        curve->NewTail(0, 0, 0, 0);
        piece->AddCurve(curve);
        local.AddTailPiece(piece);
    }
    MakeSizes(1);
    auto* piece = new COldEarlyPiece();
    COldEarlyCurve* curve = new COldEarlyClosedCurve(0);
    AddRuns(*curve, {{0, {{0, 0}}}, {3, {{5, 5}}}});
    piece->AddCurve(curve);
    g_EarlyBlock.AddTailPiece(piece);
    EXPECT_EQ(g_EarlyBlock.IsGraded(), 0);
    g_EarlyBlock.Reset();
    MakeSizes(2);
    piece = new COldEarlyPiece();
    curve = new COldEarlyClosedCurve(0);
    AddRuns(*curve, {{0, {{0, 0}}}, {3, {{5, 5}}}});
    piece->AddCurve(curve);
    g_EarlyBlock.AddTailPiece(piece);
    EXPECT_EQ(g_EarlyBlock.IsGraded(), 0);
    curve->GetHead()->previous->x = 6;
    EXPECT_EQ(g_EarlyBlock.IsGraded(), 1);
}

// ---- the piece ------------------------------------------------------------------------

TEST_F(EarlyModelTest, PieceChainLookupsAndBounds) {
    MakeSizes(2);
    COldEarlyPiece piece;
    EXPECT_EQ(piece.IsEmpty(), 1);
    EXPECT_EQ(std::vector<int>({piece.minX, piece.maxX, piece.trackLeft, piece.trackRight}),
              std::vector<int>({2147483647, -2147483647, 2147483647, -2147483647}));
    COldEarlyCurve* outline = new COldEarlyClosedCurve(0);
    AddRuns(*outline, {{0, {{0, 0}, {-10, -10}}}, {0, {{100, 0}}}, {0, {{100, 50}, {120, 60}}}});
    COldEarlyCurve* dart = new COldEarlyCurve6Base(6);  // not a bounded kind
    AddRuns(*dart, {{0, {{500, 500}}}});
    COldEarlyCurve* notches = new COldEarlyCurve13Base(13);  // empty: removed by the bounds
    COldEarlyCurve* none = nullptr;
    piece.AddCurve(outline);
    piece.AddCurve(dart);
    piece.AddCurve(none);
    EXPECT_EQ(piece.GetCurveCount(), 2);
    EXPECT_EQ(outline->next, dart);
    EXPECT_EQ(dart->next, outline);
    EXPECT_EQ(outline->previous, dart);
    piece.AddCurveAtHead(notches);
    EXPECT_EQ(piece.GetFirstCurve(), notches);
    COldEarlyCurve* found = nullptr;
    EXPECT_EQ(piece.FindNextCurve(6, dart, &found), 1);
    EXPECT_EQ(found, dart);  // the only one of its kind: itself, after a turn
    static_cast<COldEarlySmoothCurve*>(outline)->RebuildCache();
    piece.ComputeBounds(1);
    EXPECT_EQ(piece.GetCurveCount(), 2);
    EXPECT_EQ(piece.FindCurve(13, &found), 0);
    EXPECT_EQ(std::vector<int>({piece.minX, piece.maxX, piece.minY, piece.maxY}),
              std::vector<int>({-10, 120, -10, 60}));
    // The tracked rectangle wraps onto the bounds from its start values.
    EXPECT_EQ(std::vector<int>({piece.trackLeft, piece.trackTop, piece.trackRight, piece.trackBottom}),
              std::vector<int>({-10, -10, 120, 60}));
    piece.ComputeBounds(0);
    EXPECT_EQ(std::vector<int>({piece.minX, piece.maxX, piece.minY, piece.maxY}), std::vector<int>({0, 100, 0, 50}));
    EXPECT_EQ(std::vector<int>({piece.trackLeft, piece.trackRight}), std::vector<int>({0, 100}));
    EXPECT_EQ(piece.RemoveCurve(nullptr), 0);
    EXPECT_EQ(piece.RemoveCurve(outline), 1);
    EXPECT_EQ(piece.GetFirstCurve(), dart);
}

}  // namespace
