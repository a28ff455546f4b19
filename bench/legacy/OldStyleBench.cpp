// An old design file of 40 sizes, 2,000 measurements and 5,000 dimensions:
// reading it beside an fread of the same bytes (the ratio). And the purge of
// 10,000 test elements (hidden points, half of them used by hidden lines), and
// the dependants of the first point of a chain of 10,000 elements.
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/FreadPeer.h"
#include "../../tests/legacy/OldTestElements.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

std::vector<BYTE> BenchFile() {
    COldFile f;
    f.sizes.clear();
    for (int s = 0; s < 40; ++s) f.sizes.push_back({"S" + std::to_string(s), s});
    f.base = 20;
    f.measures.clear();
    for (int m = 0; m < 2000; ++m) {
        std::vector<int> values;
        for (int s = 0; s < 40; ++s) values.push_back(800 + m + 10 * s);
        f.measures.push_back({"M" + std::to_string(m), values});
    }
    f.dimensions.clear();
    for (int d = 0; d < 5000; ++d) f.dimensions.push_back({"D" + std::to_string(d), 1, -1, -1, -1, 1, 0, 1000, d, 0});
    return f.Write();
}

void BM_OldStyleRead(benchmark::State& state) {
    const std::vector<BYTE> bytes = BenchFile();
    for (auto _ : state) {
        COldStyle style("", "", "", "", "", LOGFONT{}, 162, 1, 100);
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        int kind = 0;
        COldStyleGuard guard(&style);
        if (style.Read(ar, kind, nullptr) != 1) state.SkipWithError("not read");
        benchmark::DoNotOptimize(style.GetDimensionCount());
    }
}
BENCHMARK(BM_OldStyleRead)->Unit(benchmark::kMillisecond);

// The peer of the read: the same bytes from a file with fread.
void BM_OldStyleFread(benchmark::State& state) {
    RunFreadPeer(state, BenchFile(), "old_style_bench.bin");
}
BENCHMARK(BM_OldStyleFread)->Unit(benchmark::kMillisecond);

void BM_OldStylePurge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = ThreeSizeStyle();
        std::vector<CTestPoint*> points;
        for (int i = 0; i < 6667; ++i) {
            points.push_back(new CTestPoint(s.get(), i, 0, 0));
            s->AddElement(points.back());
        }
        for (int i = 0; i + 1 < 6667 && s->GetElementCount() < 10000; i += 2)
            s->AddElement(new CTestLine(s.get(), points[static_cast<std::size_t>(i)],
                                        points[static_cast<std::size_t>(i + 1)], 0));
        state.ResumeTiming();
        s->Purge();
        benchmark::DoNotOptimize(s->GetElementCount());
    }
}
BENCHMARK(BM_OldStylePurge)->Unit(benchmark::kMillisecond);

void BM_OldStyleChainClosure(benchmark::State& state) {
    auto s = ThreeSizeStyle();
    auto* first = new CTestPoint(s.get(), 0, 0);
    s->AddElement(first);
    COldElement* last = first;
    while (s->GetElementCount() < 10000) {
        // Each line stands on the line before it and a point of its own: the
        // closure of the first point holds every line.
        auto* p = new CTestPoint(s.get(), s->GetElementCount(), 0);
        s->AddElement(p);
        auto* line = new CTestLine(s.get(), last, p);
        s->AddElement(line);
        last = line;
    }
    for (auto _ : state) {
        COldElementList e;
        COldDimensionList d;
        COldPieceList p;
        s->CollectDependants(first, e, d, p);
        if (e.GetCount() != s->GetElementCount() / 2) state.SkipWithError("not the whole chain");
        benchmark::DoNotOptimize(e.GetCount());
    }
}
BENCHMARK(BM_OldStyleChainClosure)->Unit(benchmark::kMillisecond);

}  // namespace

