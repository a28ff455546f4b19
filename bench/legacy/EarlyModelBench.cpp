// The early model on a 2,000-point outline in 20 sizes: smooth runs with a
// graded corner every tenth point followed by a parameter node. The cache
// rebuilt, the following points graded, the direction reversed plus a
// rotation, and the near-node and cache hit tests.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyGrading.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSizes = 20;
// With 20 nodes to a point and one parameter node after each of the 200 corners, the outline holds
// 2,000 * 20 + 200 = 40,200 nodes.
constexpr int kPoints = 2000;

// Fills the global block from scratch, so the sizes of an earlier benchmark don't add up with
// these. The piece is handed to g_EarlyBlock and the callers keep plain pointers into it, which is
// why each of them calls Reset only after its last use of the outline.
COldEarlyPiece* BenchPiece() {
    SetEarlyDisplayDefaults();
    g_EarlyBlock.Reset();
    for (int i = 0; i < kSizes; ++i) g_EarlyBlock.AddTailSize(new COldEarlySize("", i, 0.0, 0, 1));
    auto* piece = new COldEarlyPiece();
    auto* outline = new COldEarlyCurve0();
    for (int p = 0; p < kPoints; ++p) {
        const double a = 2 * 3.14159265358979 * p / kPoints;
        const int x = static_cast<int>(50000 * std::cos(a)), y = static_cast<int>(30000 * std::sin(a));
        const bool corner = p % 10 == 0;
        outline->NewTail(x, y, corner ? 0 : 1, 0);
        // The other 19 nodes of a point follow its first one under code 64. A smooth point repeats
        // its place in each size, while a corner moves by 50 and 30 a size: in the last size (s =
        // 19) it lies 950 and 570 from its first node.
        for (int s = 1; s < kSizes; ++s) outline->NewTail(x + (corner ? 50 * s : 0), y + (corner ? 30 * s : 0), 64, 0);
        // The parameter node must come after all size nodes of its corner, since the list's order
        // alone ties it to the point.
        if (corner) outline->NewTail(10, 3, 128, 0);
    }
    COldEarlyCurve* c = outline;
    piece->AddCurve(c);
    outline->RebuildCache();
    g_EarlyBlock.AddTailPiece(piece);
    return piece;
}

// An unchecked cast: it holds for a piece from BenchPiece, whose first and only curve is the
// outline.
COldEarlyClosedCurve* Outline(COldEarlyPiece* piece) { return static_cast<COldEarlyClosedCurve*>(piece->GetFirstCurve()); }

void BM_EarlyRebuildCache(benchmark::State& state) {
    COldEarlyClosedCurve* outline = Outline(BenchPiece());
    for (auto _ : state) outline->RebuildCache();
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_EarlyRebuildCache)->Unit(benchmark::kMillisecond);

void BM_EarlyGradeFollowingPoints(benchmark::State& state) {
    COldEarlyClosedCurve* outline = Outline(BenchPiece());
    // The outline isn't rebuilt between passes, so each pass grades what the pass before left.
    for (auto _ : state) GradeFollowingPoints(*outline);
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_EarlyGradeFollowingPoints)->Unit(benchmark::kMillisecond);

void BM_EarlyNormaliseAndRotate(benchmark::State& state) {
    COldEarlyPiece* piece = BenchPiece();
    for (auto _ : state) {
        piece->NormaliseDirection(0);
        // The turns add up: after 100 passes the piece has been rotated by 0.01 a hundred times,
        // each time from the rounded coordinates it already had.
        piece->Rotate(0, 0, 0.01, 0, -1);
    }
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_EarlyNormaliseAndRotate)->Unit(benchmark::kMillisecond);

void BM_EarlyFindNearNode(benchmark::State& state) {
    COldEarlyClosedCurve* outline = Outline(BenchPiece());
    COldCurveNode* node = nullptr;
    // Point 1,000 of the outline, a corner, lies at (-50000, 0), so the place asked for is 10
    // units from it. It is half way round, so a search in list order passes about half the nodes
    // first.
    for (auto _ : state) benchmark::DoNotOptimize(outline->FindNearNode(-50000, 10, 1, &node, 1));
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_EarlyFindNearNode)->Unit(benchmark::kMillisecond);

void BM_EarlyHitCache(benchmark::State& state) {
    // Asks at the same place but in the last size, where the corner by it has moved to (-49050,
    // 570). The smooth points on either side have not moved and lie about 94 units above and below
    // y = 0.
    COldEarlyClosedCurve* outline = Outline(BenchPiece());
    COldCurveNode* node = nullptr;
    int x = 0, y = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(outline->HitCache(g_EarlyBlock.GetLastSize(), -50000, 10, 1, &node, &x, &y));
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_EarlyHitCache)->Unit(benchmark::kMillisecond);

// The spline nodes through 2,000 key points of a closed ellipse (the first repeated).
void BM_EarlySplineNodes(benchmark::State& state) {
    std::vector<CEarlyKeyPoint> keys;
    // Runs one past the last point: p = 2,000 wraps to 0 and gives (50000, 0) again, so 2,001 keys
    // close the ellipse exactly, with no rounding gap between first and last.
    for (int p = 0; p <= kPoints; ++p) {
        const double a = 2 * 3.14159265358979 * (p % kPoints) / kPoints;
        keys.push_back({1, static_cast<int>(50000 * std::cos(a)), static_cast<int>(30000 * std::sin(a))});
    }
    int made = 0;
    for (auto _ : state) {
        COldCurveNode* chain = BuildEarlySplineNodes(keys.data(), static_cast<int>(keys.size()), 0, 1, &made);
        // The chain belongs to the caller. It is freed within the timed loop, so the result
        // includes the deletes as well as the building; next is read before its node goes.
        while (chain) {
            COldCurveNode* next = chain->next;
            delete chain;
            chain = next;
        }
    }
    state.counters["nodes"] = made;
}
BENCHMARK(BM_EarlySplineNodes)->Unit(benchmark::kMillisecond);

}  // namespace
