// The early block's free helpers: partner links of a copied piece, the copy of
// a damaged kind-26 curve and of node lists whose links and count disagree,
// the backward span walk, mark values, the shorter way round, the outline
// split by a ray and the darts snapped onto the outline.
#include "EarlyFixtures.h"

#include "legacy/early/EarlyClone.h"
#include "legacy/early/EarlyCurveHelpers.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"

#include <memory>

namespace {

using XY = std::pair<int, int>;

class EarlyCurveHelpersTest : public CEarlyFixture {
protected:
    // A mark node: value A in the low half of x, B in the high half.
    static COldCurveNode* Mark(COldEarlyCurve& c, int a, int b, int y) {
        const int x = static_cast<int>((static_cast<unsigned>(b) << 16) | (static_cast<unsigned>(a) & 0xFFFF));
        return c.NewTail(x, y, kOldParameterNode, 0);
    }
    static COldCurveNode* PointAt(const COldEarlyCurve& c, int x, int y) { return c.FindPointAt(x, y); }
};

// A curve whose ring the test can damage: its count or its links.
class CRawCurve : public COldEarlyCurve {
public:
    using COldEarlyCurve::COldEarlyCurve;
    TEarlyRing<COldCurveNode>& Ring() { return m_nodes; }
};

TEST_F(EarlyCurveHelpersTest, CopiedPieceLinksItsPartnerMarkerToTheMarkedSmoothCurve) {
    MakeSizes(2);
    COldEarlyPiece piece;
    auto* plain = AddTo(piece, new COldEarlyCurve26());
    auto* marked = AddTo(piece, new COldEarlyCurve26());
    marked->wordA = 0x0105;
    AddTo(piece, new COldEarlyCurve27());
    std::unique_ptr<COldEarlyPiece> copy(CloneEarlyPiece(piece));
    ASSERT_EQ(copy->GetCurveCount(), 3);
    COldEarlyCurve* copied26 = copy->GetFirstCurve()->next;
    auto* copied27 = dynamic_cast<COldEarlyCurve27*>(copied26->next);
    ASSERT_TRUE(copied27);
    EXPECT_EQ(copied27->partner, copied26);
    EXPECT_EQ(static_cast<COldEarlyCurve26*>(copied26)->wordA, 0x0105);
    EXPECT_EQ(plain->wordA, 0);
    // Removing the smooth curve leaves no marker pointing at it.
    copy->RemoveCurve(copied26);
    EXPECT_EQ(copied27->partner, nullptr);

    // Without a marker every smooth curve's partner mark goes, its other bits stay.
    COldEarlyPiece lone;
    auto* first = AddTo(lone, new COldEarlyCurve26());
    auto* second = AddTo(lone, new COldEarlyCurve26());
    first->wordA = 0x0201;
    second->wordA = 0xFF00;
    LinkEarlyPartnerCurves(lone);
    EXPECT_EQ(first->wordA, 0x0001);
    EXPECT_EQ(second->wordA, 0);
}

// A damaged kind-26 curve holds fewer or more per-size entries than the block
// has sizes: the copy takes what both hold and keeps one entry per size.
TEST_F(EarlyCurveHelpersTest, SmoothCurveCopyTakesThePerSizeEntriesBothHold) {
    MakeSizes(3);
    for (std::size_t held : {std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE(held);
        COldEarlyCurve26 source;
        for (int k = 0; k < 3; ++k) {
            source.arrays[k].assign(held, 0);
            for (std::size_t i = 0; i < held; ++i) source.arrays[k][i] = 10 * k + static_cast<int>(i) + 1;
        }
        std::unique_ptr<COldEarlyCurve> copy(CloneEarlyCurve(source));
        auto* d = static_cast<COldEarlyCurve26*>(copy.get());
        for (int k = 0; k < 3; ++k) {
            const std::vector<int> expected =
                held == 1 ? std::vector<int>{10 * k + 1, 0, 0} : std::vector<int>{10 * k + 1, 10 * k + 2, 10 * k + 3};
            EXPECT_EQ(d->arrays[k], expected) << k;
        }
    }
}

// Walks over a ring whose links end before its count, or whose count is
// larger than the ring, stop at the broken link or after the count; freeing
// such a ring frees every node once.
TEST_F(EarlyCurveHelpersTest, NodeWalksStopAtABrokenLinkAndAfterTheCount) {
    MakeSizes(1);
    CRawCurve broken(4);
    AddRuns(broken, {{0, {{0, 0}}}, {0, {{100, 0}}}, {0, {{100, 100}}}, {128, {{5, 6}}}});
    COldCurveNode* second = broken.GetHead()->next;
    COldCurveNode* rest = second->next;
    second->next = nullptr;
    {
        std::unique_ptr<COldEarlyCurve> copy(CloneEarlyCurve(broken));
        EXPECT_EQ(copy->GetNodeCount(), 2);
        int type = 0, high = 0, low = 0;
        GetEarlyNodeMarkValues(broken, broken.GetHead(), &type, &high, &low);
        EXPECT_EQ(type, 6);
        IsForwardPathShorter(broken, broken.GetHead(), rest);
    }
    second->next = rest;

    CRawCurve longCount(4);
    AddRuns(longCount, {{0, {{0, 0}}}, {0, {{100, 0}}}, {0, {{100, 100}}}});
    longCount.Ring().count = 7;
    std::unique_ptr<COldEarlyCurve> copy(CloneEarlyCurve(longCount));
    EXPECT_EQ(copy->GetNodeCount(), 7);
    EXPECT_EQ(IsForwardPathShorter(longCount, longCount.GetHead(), longCount.GetHead()->next), 1);
    FreeEarlyCurveNodes(longCount);
    EXPECT_EQ(longCount.GetNodeCount(), 0);
    EXPECT_EQ(longCount.GetHead(), nullptr);
    FreeEarlyCurveNodes(broken);
}

// Codes 0 and 3 anchor, 1 and 2 follow both ways; spline points (100) follow
// only forwards.
TEST_F(EarlyCurveHelpersTest, BackwardSpanMirrorsTheForwardOne) {
    MakeSizes(1);
    COldEarlyCurve line(4);
    AddRuns(line, {{0, {{0, 0}}}, {1, {{1, 0}}}, {1, {{2, 0}}}, {3, {{3, 0}}}, {2, {{4, 0}}}, {0, {{5, 0}}}});
    COldCurveNode *s = nullptr, *e = nullptr;
    ASSERT_EQ(FindEarlyCurveSpan(line, line.GetHead(), &s, &e), 1);
    EXPECT_EQ(XY(s->x, e->x), XY(0, 3));
    ASSERT_EQ(FindEarlyCurveSpanBack(line, line.GetHead(), &s, &e), 1);
    EXPECT_EQ(XY(s->x, e->x), XY(5, 3));

    COldEarlyCurve spline(4);
    AddRuns(spline, {{0, {{0, 0}}}, {100, {{1, 0}}}, {3, {{2, 0}}}});
    EXPECT_EQ(FindEarlyCurveSpan(spline, spline.GetHead(), &s, &e), 1);
    EXPECT_EQ(FindEarlyCurveSpanBack(spline, spline.GetHead(), &s, &e), 0);
}

TEST_F(EarlyCurveHelpersTest, MarkValuesOfAPointAndBetweenMarks) {
    MakeSizes(2);
    // A point's own mark: the mark node right after its run.
    struct OwnCase {
        int a, b, y;
        int type, high, low;
    } own[] = {{3, 5, 7, 7, 5, 3}, {3, 5, 65556, 65556, 5, 3}, {-3, -7, 0x10005, 5, -7, -3}, {0, 0, 13, 13, 0, 0}};
    for (const OwnCase& c : own) {
        SCOPED_TRACE(c.y);
        COldEarlyCurve curve(0);
        COldCurveNode* p = AddRun(curve, {0, {{0, 0}}});
        Mark(curve, c.a, c.b, c.y);
        AddRun(curve, {0, {{100, 0}}});
        int type = 0, high = 0, low = 0;
        GetEarlyNodeMarkValues(curve, p, &type, &high, &low);
        EXPECT_EQ(std::vector<int>({type, high, low}), std::vector<int>({c.type, c.high, c.low}));
    }

    // Between a mark of A = 10 and one of B = 20, by chord length along the points.
    struct Between {
        std::vector<int> xs;  // the points' x; marks after the first and the last
        bool marks;
        int value;
    } between[] = {{{0, 50, 100}, true, 15}, {{0, 30, 100}, true, 13}, {{0, 0, 0}, true, 10}, {{0, 50, 100}, false, 0}};
    for (const Between& c : between) {
        SCOPED_TRACE(c.xs[1]);
        COldEarlyCurve curve(0);
        AddRun(curve, {0, {{c.xs[0], 0}}});
        if (c.marks) Mark(curve, 10, 99, 4);
        COldCurveNode* middle = AddRun(curve, {1, {{c.xs[1], 0}}});
        AddRun(curve, {0, {{c.xs[2], 0}}});
        if (c.marks) Mark(curve, 99, 20, 4);
        int type = 0, high = 0, low = 0;
        GetEarlyNodeMarkValues(curve, middle, &type, &high, &low);
        EXPECT_EQ(std::vector<int>({type, high, low}), std::vector<int>({6, c.value, c.value}));
    }
    int type = 1, high = 1, low = 1;
    COldEarlyCurve empty(0);
    GetEarlyNodeMarkValues(empty, nullptr, &type, &high, &low);
    EXPECT_EQ(std::vector<int>({type, high, low}), std::vector<int>({6, 0, 0}));
}

TEST_F(EarlyCurveHelpersTest, ForwardPathAroundTheSquare) {
    MakeSizes(2);
    COldEarlyCurve0 square;
    AddRuns(square, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}});
    COldCurveNode* a = PointAt(square, 0, 0);
    COldCurveNode* b = PointAt(square, 1000, 0);
    EXPECT_EQ(IsForwardPathShorter(square, a, b), 1);
    EXPECT_EQ(IsForwardPathShorter(square, b, a), 0);
    EXPECT_EQ(IsForwardPathShorter(square, a, a), 1);
    // Halfway round both ways are as long.
    EXPECT_EQ(IsForwardPathShorter(square, a, PointAt(square, 1000, 1000)), 1);
    EXPECT_EQ(IsForwardPathShorter(square, PointAt(square, 1000, 1000), a), 1);
}

TEST_F(EarlyCurveHelpersTest, RaySplitsTheOutlineAtItsFirstCrossingAhead) {
    MakeSizes(2);
    struct Case {
        XY a, b;
        bool split;
        XY at;
        XY nextPoint;  // the drafted point the new one precedes
    } cases[] = {
        {{500, 500}, {600, 500}, true, {1000, 500}, {1000, 1000}},   // beyond B
        {{500, 500}, {1500, 500}, true, {1000, 500}, {1000, 1000}},  // between A and B
        {{500, 500}, {400, 500}, true, {0, 500}, {0, 0}},            // on the closing segment
        {{500, 500}, {500, 400}, true, {500, 0}, {1000, 0}},
        {{1500, 500}, {1600, 500}, false, {0, 0}, {0, 0}},  // both crossings behind A
        {{2000, 2000}, {3000, 2100}, false, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.first << "," << c.b.second);
        COldEarlyCurve0 outline;
        AddRuns(outline, {{0, {{0, 0}, {0, -10}}},
                          {0, {{1000, 0}, {1010, -10}}},
                          {0, {{1000, 1000}, {1010, 1010}}},
                          {0, {{0, 1000}, {0, 1010}}}});
        outline.BuildCache();
        COldCurveNode a, b;
        a.x = c.a.first;
        a.y = c.a.second;
        b.x = c.b.first;
        b.y = c.b.second;
        COldCurveNode* made = SplitEarlyOutlineAtRay(outline, &a, &b);
        if (!c.split) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(outline.GetNodeCount(), 8);
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(XY(made->x, made->y), c.at);
        EXPECT_EQ(made->Code(), kOldFollowingCorner);
        EXPECT_EQ(made->next->Code(), kOldSizeCopy);
        EXPECT_EQ(XY(made->next->x, made->next->y), c.at);
        COldCurveNode* after = outline.NextPoint(made);
        EXPECT_EQ(XY(after->x, after->y), c.nextPoint);
        EXPECT_EQ(outline.GetNodeCount(), 10);
        // The cache follows the split: the new point is a polyline point.
        EXPECT_EQ(outline.GetCacheCount(g_EarlyBlock.GetFirstSize()), 5);
    }

    // A crossing between spline points goes before the run's next drafted point.
    COldEarlyCurve0 bulge;
    AddRuns(bulge, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {3, {{1400, 500}}}, {0, {{1000, 1000}}}, {0, {{0, 1000}}}});
    bulge.RebuildCache();
    ASSERT_GT(bulge.GetCacheCount(g_EarlyBlock.GetFirstSize()), 5);
    COldCurveNode a, b;
    a.x = 500;
    a.y = 250;
    b.x = 600;
    b.y = 250;
    COldCurveNode* made = SplitEarlyOutlineAtRay(bulge, &a, &b);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->y, 250);
    EXPECT_GT(made->x, 1000);
    EXPECT_LT(made->x, 1400);
    EXPECT_EQ(XY(bulge.NextPoint(made)->x, bulge.NextPoint(made)->y), XY(1400, 500));
}

// Dart ends on an outline point, or within 2 mm of one, take its place and
// per-size positions and mark it; a dart with an end farther away goes and the
// darts after it are still snapped.
TEST_F(EarlyCurveHelpersTest, DartsSnapOntoTheOutlineOrGo) {
    MakeSizes(2);
    COldEarlyPiece piece;
    auto* outline = AddTo(piece, new COldEarlyCurve0());
    AddRuns(*outline, {{0, {{0, 0}, {-20, -20}}},
                       {0, {{400, 0}, {410, -20}}},
                       {0, {{600, 0}, {620, -20}}},
                       {0, {{1000, 0}, {1020, -20}}},
                       {0, {{1000, 1000}, {1020, 1020}}},
                       {0, {{0, 1000}, {-20, 1020}}}});
    const auto dart = [&](XY leg1, XY leg2) {
        auto* d = AddTo(piece, new COldEarlyCurve6());
        AddRuns(*d, {{0, {leg1, leg1}}, {0, {{500, 300}}}, {0, {leg2, leg2}}});
        return d;
    };
    COldEarlyCurve6* near = dart({400, 0}, {650, 10});  // 0.5 mm from (600, 0)
    dart({0, 0}, {1000, 300});                          // 3 mm from (1000, 0)
    COldEarlyCurve6* exact = dart({1000, 1000}, {0, 1000});
    SnapEarlyDartsToOutline(piece);
    ASSERT_EQ(piece.GetCurveCount(), 3);
    EXPECT_EQ(piece.GetFirstCurve()->next, near);
    EXPECT_EQ(near->next, exact);
    EXPECT_EQ(RunOf(*near, 0), (std::vector<XY>{{400, 0}, {410, -20}}));
    EXPECT_EQ(RunOf(*near, 2), (std::vector<XY>{{600, 0}, {620, -20}}));
    EXPECT_EQ(RunOf(*near, 1), (std::vector<XY>{{500, 300}, {500, 300}}));
    EXPECT_EQ(RunOf(*exact, 2), (std::vector<XY>{{0, 1000}, {-20, 1020}}));
    for (XY p : {XY{400, 0}, XY{600, 0}, XY{1000, 1000}, XY{0, 1000}, XY{0, 0}})
        EXPECT_TRUE(PointAt(*outline, p.first, p.second)->kindWord & 0x800) << p.first << "," << p.second;
    EXPECT_FALSE(PointAt(*outline, 1000, 0)->kindWord & 0x800);

    // No outline: darts stay as they are.
    COldEarlyPiece bare;
    COldEarlyCurve6* far = AddTo(bare, new COldEarlyCurve6());
    AddRuns(*far, {{0, {{0, 0}}}, {0, {{5, 5}}}, {0, {{9000, 0}}}});
    SnapEarlyDartsToOutline(bare);
    EXPECT_EQ(bare.GetCurveCount(), 1);
    EXPECT_EQ(RunOf(*far, 2), (std::vector<XY>{{9000, 0}, {9000, 0}}));
}

}  // namespace
