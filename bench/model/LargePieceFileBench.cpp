// Open and save of one piece with many primitives (10,000 and 100,000 grain
// lines on two points, three sizes): both must grow linearly with the count,
// so the size lists' positions are found by index, never by a walk.
#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "platform/HeapSettings.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include <sys/resource.h>

namespace {
constexpr int kSizes = 3;

// The heap is set up as the program sets it at start.
[[maybe_unused]] const bool kHeapSet = (SetHeapForLargeDocuments(), true);

std::unique_ptr<CGStyle> MakeLargePieceStyle(int primitives) {
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", 112, 100);
    for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", s == 1);
    style->SetBaseSize(1);
    auto* piece = new CGPattern(style.get());
    style->AddPattern(piece);
    piece->m_strName = "large";
    CGDPPoint* a = BenchPoint(piece, kSizes, 0, 0);
    CGDPPoint* b = BenchPoint(piece, kSizes, 10000, 0);
    for (int i = 0; i < primitives; ++i) {
        auto* grain = new CGGrainLine(piece, a, b);
        piece->AddPrimitive(grain);
        piece->AddToSize(-1, grain);
    }
    return style;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Fresh pages touched per run: a run that faults in its memory anew each time
// pays for the kernel's zeroing on top of its own work.
void ReportFaults(benchmark::State& state, long faults) {
    state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
}

const std::vector<BYTE>& FileOf(int primitives) {
    static std::map<int, std::vector<BYTE>> files;
    auto& bytes = files[primitives];
    if (bytes.empty()) bytes = WriteStyleBytes(*MakeLargePieceStyle(primitives), 1);
    return bytes;
}

void BM_SaveLargePiece(benchmark::State& state) {
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(FileOf(static_cast<int>(state.range(0))), &read);
    if (!style) state.SkipWithError("read failed");
    const long faults = MinorFaults();
    for (auto _ : state) benchmark::DoNotOptimize(WriteStyleBytes(*style, 1).data());
    ReportFaults(state, MinorFaults() - faults);
    state.counters["primitives"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SaveLargePiece)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenLargePiece(benchmark::State& state) {
    const std::vector<BYTE>& file = FileOf(static_cast<int>(state.range(0)));
    const long faults = MinorFaults();
    for (auto _ : state) {
        CReadResult read;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(file, &read);
        if (!style) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(style.get());
    }
    ReportFaults(state, MinorFaults() - faults);
    state.counters["primitives"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenLargePiece)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace
