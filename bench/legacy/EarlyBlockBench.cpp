// The early-piece block of a full design file: 200 pieces, each a 500-point
// outline in 12 sizes (smooth runs between graded corners, seam parameters
// on every tenth point), read and normalised beside an fread of the same
// bytes (the ratio); and the cut line of one such piece rebuilt.
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/FreadPeer.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCutLine.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/style/OldStyle.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int kSizes = 12;

std::vector<BYTE> BenchBlockFile() {
    COldFile f;
    f.block.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.block.sizes.push_back({"S" + std::to_string(s), double(s), 0.0, 0u});
    COldEarlyPieceRecord p;
    COldEarlyCurveRecord outline;
    outline.kind = 0;
    for (int i = 0; i < 500; ++i) {
        const double a = 2 * M_PI * i / 500;
        const int x = static_cast<int>(50000 * std::cos(a)), y = static_cast<int>(30000 * std::sin(a));
        const int code = i % 10 == 0 ? 0 : 1;
        for (int s = 0; s < kSizes; ++s)
            outline.nodes.push_back({s == 0 ? code : 64, x + s * (x / 100), y + s * (y / 100), 0, s == 0 ? 1u + i : 0u});
        if (i % 10 == 0) outline.nodes.push_back({128, (1000 << 16) | 1000, i % 22, 0, 0});
    }
    p.curves = {outline};
    std::vector<COldEarlyPieceRecord> pieces;
    for (int k = 0; k < 200; ++k) {
        p.id = 1000u + static_cast<unsigned>(k);
        pieces.push_back(p);
    }
    SetEarlyPieces(f, pieces);
    return f.Write();
}

void BM_EarlyBlockRead(benchmark::State& state) {
    const std::vector<BYTE> bytes = BenchBlockFile();
    for (auto _ : state) {
        COldStyle style("", "", "", "", "", LOGFONT{}, 162, 1, 100);
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        int kind = 0;
        COldStyleGuard guard(&style);
        if (style.Read(ar, kind, nullptr) != 1 || g_EarlyBlock.Pieces().count != 200) state.SkipWithError("not read");
        benchmark::DoNotOptimize(g_EarlyBlock.Pieces().count);
    }
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_EarlyBlockRead)->Unit(benchmark::kMillisecond);

// The cut line of the block's first piece rebuilt in every size (corner types
// 0-21 at the graded corners, smooth runs between them).
void BM_EarlyRebuildDerivedCurves(benchmark::State& state) {
    const std::vector<BYTE> bytes = BenchBlockFile();
    COldStyle style("", "", "", "", "", LOGFONT{}, 162, 1, 100);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    int kind = 0;
    COldStyleGuard guard(&style);
    if (style.Read(ar, kind, nullptr) != 1) state.SkipWithError("not read");
    COldEarlyPiece* piece = g_EarlyBlock.GetPieceAt(0);
    for (auto _ : state)
        if (piece->RebuildDerivedCurves(1) != 1) state.SkipWithError("no cut line");
    g_EarlyBlock.Reset();
}
BENCHMARK(BM_EarlyRebuildDerivedCurves)->Unit(benchmark::kMillisecond);

// The peer of the read: the same bytes from a file with fread.
void BM_EarlyBlockFread(benchmark::State& state) {
    RunFreadPeer(state, BenchBlockFile(), "early_block_bench.bin");
}
BENCHMARK(BM_EarlyBlockFread)->Unit(benchmark::kMillisecond);

// A cut line that crosses itself: 2,000 positions in 20 sizes, each size a
// ring with 40 small loops (every turn crossing the one before), as an
// allowance wider than the outline's tight curves leaves it.
std::vector<std::vector<CEarlySlot>> LoopedCutLine() {
    constexpr int kPositions = 2000, kLoopSizes = 20, kLoops = 40;
    std::vector<std::vector<CEarlySlot>> sizes;
    for (int s = 0; s < kLoopSizes; ++s) {
        const double grow = 1 + s / 100.0;
        std::vector<CEarlySlot> poly;
        for (int i = 0; i < kPositions; ++i) {
            const double t = 2 * M_PI * i / kPositions;
            poly.push_back({i % 10 == 0 ? 0 : 100,
                            static_cast<int>(grow * (50000 * std::cos(t) + 1600 * std::cos(kLoops * t))),
                            static_cast<int>(grow * (50000 * std::sin(t) + 1600 * std::sin(kLoops * t))), false});
        }
        sizes.push_back(poly);
    }
    return sizes;
}

template <void (*Remove)(std::vector<CEarlySlot>&, int)>
void LoopRemoval(benchmark::State& state) {
    const std::vector<std::vector<CEarlySlot>> input = LoopedCutLine();
    std::vector<std::vector<CEarlySlot>> work;
    for (auto _ : state) {
        work = input;
        for (auto& poly : work) Remove(poly, static_cast<int>(poly.size()));
        benchmark::DoNotOptimize(work.data());
    }
}

// The loop removal of the rebuild, with its segment box tree, and the plain
// scan of every pair it is held equal to.
void BM_EarlyCutLoopRemoval(benchmark::State& state) { LoopRemoval<RemoveEarlyCutLoops>(state); }
BENCHMARK(BM_EarlyCutLoopRemoval)->Unit(benchmark::kMillisecond);
void BM_EarlyCutLoopRemovalPlain(benchmark::State& state) { LoopRemoval<RemoveEarlyCutLoopsPlain>(state); }
BENCHMARK(BM_EarlyCutLoopRemovalPlain)->Unit(benchmark::kMillisecond);

}  // namespace

