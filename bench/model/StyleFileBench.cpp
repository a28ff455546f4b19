// The design file and the undo copy on a synthetic style of 100 pieces, 20
// sizes and 2,000 design lines: writing, reading (with the passes after
// reading) and the full style copy every undo step takes. The write beside a
// memcpy of its bytes: target within 4 x.
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelSettings.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {
constexpr int kSizes = 20;
constexpr int kPieces = 100;
constexpr int kLines = 2000;

template <class Owner>
CGDPPoint* Point(Owner* owner, int x, int y) {
    return BenchPoint(owner, kSizes, x, y);
}

std::unique_ptr<CGStyle> MakeSyntheticStyle() {
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", 112, 100);
    for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", s == 10);
    style->SetBaseSize(10);
    // Lines share their end points with their neighbours, as drafting does.
    CGDPPoint* last = Point(style.get(), 0, 0);
    for (int i = 0; i < kLines; ++i) {
        CGDPPoint* mid = Point(style.get(), i * 1000 + 500, 700);
        CGDPPoint* end = Point(style.get(), i * 1000 + 1000, (i % 7) * 100);
        BenchLine(style.get(), last, mid, end);
        last = end;
    }
    for (int k = 0; k < kPieces; ++k) {
        auto* piece = new CGPattern(style.get());
        style->AddPattern(piece);
        piece->m_strName = "piece " + std::to_string(k);
        CGDPPoint* first = Point(piece, 0, 0);
        CGDPPoint* prev = first;
        for (int i = 1; i < 10; ++i) {
            CGDPPoint* mid = Point(piece, i * 2000 - 1000, 300);
            CGDPPoint* next = Point(piece, i * 2000, 0);
            BenchLine(piece, prev, mid, next);
            prev = next;
        }
        auto* grain = new CGGrainLine(piece, first, prev);
        piece->AddPrimitive(grain);
        piece->AddToSize(-1, grain);
    }
    return style;
}

CGStyle& SharedStyle() {
    static std::unique_ptr<CGStyle> style = MakeSyntheticStyle();
    return *style;
}

// One memory file for every round, emptied but keeping its buffer: the
// figure is the writer's, not the allocator's (a save goes to a disk file).
void BM_WriteStyle(benchmark::State& state) {
    CGStyle& style = SharedStyle();
    CMemFile file;
    std::size_t bytes = 0;
    for (auto _ : state) {
        file.SetLength(0);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::store);
        style.WriteCode(ar, 1);
        ar.Close();
        bytes = file.GetData().size();
        benchmark::DoNotOptimize(file.GetData().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteStyle)->Unit(benchmark::kMillisecond);

// The peer of the write: memcpy of the same bytes into a buffer of their size
// (target: the write within 4 x this).
void BM_WriteStyleMemcpy(benchmark::State& state) {
    const std::vector<BYTE> file = WriteStyleBytes(SharedStyle(), 1);
    std::vector<BYTE> copy(file.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_WriteStyleMemcpy)->Unit(benchmark::kMillisecond);

void BM_ReadStyle(benchmark::State& state) {
    const std::vector<BYTE> file = WriteStyleBytes(SharedStyle(), 1);
    for (auto _ : state) {
        CReadResult result;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(file, &result);
        if (!style) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(style.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadStyle)->Unit(benchmark::kMillisecond);

// The copy alone: undo drops its old copies on another thread.
void BM_CopyStyle(benchmark::State& state) {
    CGStyle& source = SharedStyle();
    for (auto _ : state) {
        auto copy = std::make_unique<CGStyle>();
        copy->CopyFrom(&source);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyStyle)->Unit(benchmark::kMillisecond);
}  // namespace
