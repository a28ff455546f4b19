// The open of an early file (first word 0x55555555, one node a point, one
// size) of many small pieces, part of convert_bench: each piece an outline
// of eight corners with seam widths and a grain line, opened as File › Open opens it (read,
// the early pieces linked into the container with ids made unique, converted
// into a style: ReadOldDesignFile), beside the reopen of the design file its
// converted style saves. 6,000 and 60,000 pieces: target 60,000 < 3 s, at
// most 12x the time of 6,000, and a peak (`peak_MB`, what the open adds to
// the process at its worst) under 2x the reopen's.
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/PeakMemory.h"

#include "legacy/convert/OldStyleOpen.h"

#include "legacy/early/EarlyBlock.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> ManyPiecesEarlyFile(int pieces) {
    COldEarlyFileRecord f;
    f.unitsPerMM = 100;
    f.sizes = {{"M", 0, 0, 0x00FF00}};
    COldEarlyPieceRecord p;
    p.count = 1;
    p.shrink1 = p.shrink2 = 0.0;
    COldEarlyCurveRecord outline;
    outline.kind = 0;
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * M_PI * i / 8;
        outline.nodes.push_back(
            {0, static_cast<int>(20000 * std::cos(a)), static_cast<int>(15000 * std::sin(a)), 0, 0});
        outline.nodes.push_back({128, (1000 << 16) | 1000, 0, 0, 0});
    }
    COldEarlyCurveRecord grain;
    grain.kind = 1;
    grain.nodes = {{0, -10000, 0, 0, 0}, {0, 10000, 0, 0, 0}};
    p.curves = {outline, grain};
    f.pieces.assign(static_cast<std::size_t>(pieces), p);
    return f.Write();
}

std::unique_ptr<CGStyle> OpenEarly(const std::vector<BYTE>& bytes, std::string* why = nullptr) {
    auto style = std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    const CReadResult read = ReadOldDesignFile(ar, style.get(), nullptr);
    if (!read.Succeeded()) {
        if (why) *why = "refused: " + std::to_string(read.messageId) + " " + read.Message();
        return nullptr;
    }
    return style;
}

void BM_OpenEarlyFileOfPieces(benchmark::State& state) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes = ManyPiecesEarlyFile(static_cast<int>(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CScopedPeakMemory memory;
        state.ResumeTiming();
        std::string why = "pieces lost";
        auto style = OpenEarly(bytes, &why);
        state.PauseTiming();
        if (!style || style->GetPatternCount() != state.range(0)) {
            state.SkipWithError(why.c_str());
            break;
        }
        peak = std::max(peak, memory.PeakMB() - memory.BeforeMB());
        style.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_OpenEarlyFileOfPieces)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_ReopenTheSavedStyleOfEarlyPieces(benchmark::State& state) {
    SetDefaultSettings();
    std::vector<BYTE> saved;
    {
        auto style = OpenEarly(ManyPiecesEarlyFile(static_cast<int>(state.range(0))));
        if (!style) {
            state.SkipWithError("not opened");
            return;
        }
        saved = WriteStyleBytes(*style, 0);
    }
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CScopedPeakMemory memory;
        state.ResumeTiming();
        CReadResult result;
        auto style = ReadStyleBytes(saved, &result);
        state.PauseTiming();
        peak = std::max(peak, memory.PeakMB() - memory.BeforeMB());
        style.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_ReopenTheSavedStyleOfEarlyPieces)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
