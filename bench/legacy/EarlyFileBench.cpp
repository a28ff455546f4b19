// Early files of both first words: 200 pieces, each a 100-point outline with
// seam widths on every point, a grain line, 5 holes, 3 V-darts and 10
// notches on the outline, in 12 sizes; read, normalised, tied to the outline
// (0x55555555), cut lines rebuilt and upgraded into the container, beside an
// fread of the same bytes (the ratio). Every piece shrinks by 1.5 and 2.5 per
// cent (the upgrade scales a copy of it, cut line rebuilt); the second
// argument 0 gives pieces without shrinkage.
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/FreadPeer.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/style/OldStyle.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int kSizes = 12;
constexpr int kOutline = 100;

std::vector<BYTE> BenchEarlyFile(std::uint32_t magic, bool shrunk = true) {
    const int n = magic == 0x55555555 ? 1 : kSizes;  // nodes of a point
    COldEarlyFileRecord f;
    f.magic = magic;
    f.version = 121;
    f.unitsPerMM = 100;
    f.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.sizes.push_back({"S" + std::to_string(s), double(s), 0.0, 0u});
    std::vector<std::pair<int, int>> at;
    for (int i = 0; i < kOutline; ++i) {
        const double a = 2 * M_PI * i / kOutline;
        at.emplace_back(static_cast<int>(50000 * std::cos(a)), static_cast<int>(30000 * std::sin(a)));
    }
    auto point = [n](std::vector<COldEarlyNodeRecord>& nodes, int code, int x, int y) {
        for (int s = 0; s < n; ++s) nodes.push_back({s == 0 ? code : 64, x + s * (x / 100), y + s * (y / 100), 0, 0});
    };
    COldEarlyPieceRecord p;
    p.count = 1;
    if (!shrunk) p.shrink1 = p.shrink2 = 0.0;
    COldEarlyCurveRecord outline;
    outline.kind = 0;
    for (int i = 0; i < kOutline; ++i) {
        point(outline.nodes, i % 10 == 0 ? 0 : 1, at[i].first, at[i].second);
        outline.nodes.push_back({128, (1000 << 16) | 1000, i % 10 == 0 ? 6 : 0, 0, 0});
    }
    COldEarlyCurveRecord grain;
    grain.kind = 1;
    point(grain.nodes, 0, -20000, 0);
    point(grain.nodes, 0, 20000, 0);
    COldEarlyCurveRecord holes;
    holes.kind = 2;
    for (int h = 0; h < 5; ++h) {
        point(holes.nodes, 0, -10000 + 5000 * h, 5000);
        holes.nodes.push_back({103, 500, 0, 0, 0});
        holes.nodes.push_back({103, 500, 500, 0, 0});
    }
    p.curves = {outline, grain, holes};
    for (int d = 0; d < 3; ++d) {
        COldEarlyCurveRecord dart;
        dart.kind = 6;
        const int i = 10 + 30 * d;
        point(dart.nodes, 0, at[i].first, at[i].second);
        point(dart.nodes, 0, at[i + 1].first / 2, at[i + 1].second / 2);
        point(dart.nodes, 0, at[i + 2].first, at[i + 2].second);
        p.curves.push_back(dart);
    }
    COldEarlyCurveRecord notches;
    notches.kind = 13;
    for (int k = 0; k < 10; ++k) {
        const int i = 5 + 9 * k;
        point(notches.nodes, 1, at[i].first, at[i].second);
        point(notches.nodes, 0, at[i].first * 9 / 10, at[i].second * 9 / 10);
        notches.nodes.push_back({102, 35, 0, 0, 0});
        notches.nodes.push_back({105, at[i].first, at[i].second, 0, 0});
    }
    p.curves.push_back(notches);
    f.pieces.assign(200, p);
    return f.Write();
}

void BM_EarlyFileRead(benchmark::State& state) {
    const auto magic = static_cast<std::uint32_t>(state.range(0));
    const std::vector<BYTE> bytes = BenchEarlyFile(magic, state.range(1) != 0);
    for (auto _ : state) {
        COldStyle style("", "", "", "", "", LOGFONT{}, 162, 1, 100);
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        int kind = -1;
        COldStyleGuard guard(&style);
        if (style.Read(ar, kind, nullptr) != 1 || kind != 0 || style.GetPieceCount() != 200)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(g_EarlyBlock.Pieces().count);
        g_EarlyBlock.Reset();
    }
    static const char* const kLabels[2][2] = {{"every size's node, no shrinkage", "every size's node, shrunk"},
                                              {"one node a point, no shrinkage", "one node a point, shrunk"}};
    state.SetLabel(kLabels[magic == 0x55555555 ? 1 : 0][state.range(1) ? 1 : 0]);
}
BENCHMARK(BM_EarlyFileRead)
    ->Args({0x55555555, 1})
    ->Args({0xAAAAAAAA, 1})
    ->Args({0x55555555, 0})
    ->Args({0xAAAAAAAA, 0})
    ->Unit(benchmark::kMillisecond);

// The peer of the read: the same bytes from a file with fread.
void BM_EarlyFileFread(benchmark::State& state) {
    RunFreadPeer(state, BenchEarlyFile(static_cast<std::uint32_t>(state.range(0))), "early_file_bench.bin");
}
BENCHMARK(BM_EarlyFileFread)->Arg(0x55555555)->Arg(0xAAAAAAAA)->Unit(benchmark::kMillisecond);

}  // namespace
