// The TIIP import of a file made in memory: 40 pieces in 5 sizes, one block
// per piece and size, each with a 120-point border (every tenth point a
// grading point, three notches), an inner polyline, two inner lines, a grain
// line, a drill hole and texts. The whole import, parse to merged pieces, and
// the grading fix the import command adds. Target: under 50 ms.
#include "exchange/TIIPReader.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/file/StyleFile.h"
#include "model/piece/OutlineBuild.h"
#include "settings/Settings.h"

#include "common/PeakMemory.h"
#include "common/SyntheticTIIP.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
using namespace synthetic_tiip;

// The digest of the design file the last import saves as, in two 32-bit
// counters (after the timed loop): a change that should leave the import as
// it was shows the same figures before and after.
void ReportSavedDigest(benchmark::State& state, CGStyle& style) {
    const std::vector<BYTE> saved = WriteStyleBytes(style, 1);
    const unsigned long long digest = StoredDigest(saved.data(), saved.size());
    state.counters["digest_hi"] = static_cast<double>(digest >> 32);
    state.counters["digest_lo"] = static_cast<double>(digest & 0xFFFFFFFFULL);
}

enum class CFinish { kNone, kCommand, kCommandAndOutlines };

void RunTIIPImport(benchmark::State& state, CFinish finish) {
    SetDefaultSettings();
    static const std::string text = MakeTIIPFile();
    const std::vector<BYTE> bytes(text.begin(), text.end());
    std::unique_ptr<CGStyle> last;
    for (auto _ : state) {
        CTIIPReader reader;
        const int ok = reader.ImportBytes(bytes);
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        if (!ok || style->GetSizeCount() != kTIIPSizes || style->GetPatternCount() != kTIIPPieces) {
            state.SkipWithError("the import failed");
            break;
        }
        if (finish != CFinish::kNone) CTIIPReader::FinishStyle(style.get());
        if (finish == CFinish::kCommandAndOutlines) BuildOutlines(*style, {});
        benchmark::DoNotOptimize(style.get());
        state.PauseTiming();
        last = std::move(style);
        state.ResumeTiming();
    }
    if (last) ReportSavedDigest(state, *last);
}

void BM_TIIPImport(benchmark::State& state) { RunTIIPImport(state, CFinish::kCommand); }
// The reader alone, without the grading fix of the command.
void BM_TIIPImportReaderOnly(benchmark::State& state) { RunTIIPImport(state, CFinish::kNone); }
// What the user waits for until the style is drawn: the import command and
// the view's first build of every outline (on every core).
void BM_TIIPImportAndOutlines(benchmark::State& state) { RunTIIPImport(state, CFinish::kCommandAndOutlines); }

// A style of 78 pieces in 256 sizes, one block per piece and size: what the
// import holds at its peak, read from the process's peak resident size (run
// it alone, --benchmark_filter=PerSize, for the figure to be this import's).
// Target: under 400 MB; 256 sizes within 4.5 x the time of 64. Beside them
// 312 pieces in 64 sizes: as many blocks as 78 in 256, each element with a
// quarter of the size slots, so what 78/256 takes beyond it is the slots'.
// Arg 3: 0 grades the sizes over the range 64 sizes span (each 4 % of the
// first larger than the one before at 64, 1 % at 256), so that a block holds
// as long an outline whatever the number of sizes; 1 keeps the 4 % step, so
// the pieces of 256 sizes grow to eleven times the first and their outlines
// are sampled in that many more points. Arg 4: 1 builds the size blocks
// with one size's room (as the program does), 0 with every size's, as before.
// The rich form (arg 4) gives every block a notch, inner lines, a drill hole,
// a grain line and a shown text: 1 reads the texts as the import command does
// (the same text in every block of a piece: one text graded over the sizes),
// 0 leaves them; 8 pieces of
// 30 points, as the file's element limit and the room the blocks waiting for
// their sample may take allow at 256 sizes.
void RunTIIPPerSizeImport(benchmark::State& state, bool rich, int readTexts, bool secondBorder = false) {
    SetDefaultSettings();
    const int pieces = static_cast<int>(state.range(0)), sizes = static_cast<int>(state.range(1));
    const double step = state.range(2) ? 0.04 : 0.04 * 64 / std::max(sizes, 64);
    const std::string text = MakeTIIPFile(pieces, sizes, rich ? 30 : 40, !rich, step, secondBorder);
    const std::vector<BYTE> bytes(text.begin(), text.end());
    for (auto _ : state) {
        CTIIPReader reader;
        reader.m_bReadTexts = readTexts;
        reader.m_bOneSlotBlocks = static_cast<int>(state.range(3));
        const int ok = reader.ImportBytes(bytes);
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        if (!ok || style->GetSizeCount() != sizes || style->GetPatternCount() != pieces || reader.ReadWholeAgain()) {
            state.SkipWithError(("the import failed: " + std::to_string(reader.Result().messageId)).c_str());
            break;
        }
        state.counters["slot_blocks"] = reader.SlotBlocksMerged();
        benchmark::DoNotOptimize(style.get());
    }
    ReportPeakMemory(state, static_cast<double>(text.size()));
}

void BM_TIIPPerSizeImportPeak(benchmark::State& state) { RunTIIPPerSizeImport(state, false, 1); }
void BM_TIIPPerSizeRichImportPeak(benchmark::State& state) {
    RunTIIPPerSizeImport(state, true, static_cast<int>(state.range(4)));
}
// The rich blocks with the texts read and a second border in every block,
// which stays in its size (so the style holds sizes x sizes of its points,
// the output's own size); its notch goes with the merge. 4 pieces in up to
// 128 sizes: at 256 the second borders alone pass what a style may hold.
// Arg 4 = 0 reads every block with every size's room, as such blocks were
// read before they were merged from one size's room.
void BM_TIIPPerSizeTwoBorderImportPeak(benchmark::State& state) { RunTIIPPerSizeImport(state, true, 1, true); }

}  // namespace

BENCHMARK(BM_TIIPPerSizeImportPeak)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({78, 64, 0, 1})
    ->Args({78, 256, 0, 1})
    ->Args({78, 256, 1, 1})
    ->Args({312, 64, 0, 1})
    ->Args({78, 64, 0, 0})
    ->Args({78, 256, 0, 0});
BENCHMARK(BM_TIIPPerSizeRichImportPeak)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({8, 64, 0, 1, 0})
    ->Args({8, 256, 0, 1, 0})
    ->Args({8, 64, 0, 0, 0})
    ->Args({8, 256, 0, 0, 0})
    ->Args({8, 64, 0, 1, 1})
    ->Args({8, 256, 0, 1, 1});
BENCHMARK(BM_TIIPPerSizeTwoBorderImportPeak)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({4, 32, 0, 1})
    ->Args({4, 64, 0, 1})
    ->Args({4, 128, 0, 1})
    ->Args({4, 64, 0, 0})
    ->Args({4, 128, 0, 0});
BENCHMARK(BM_TIIPImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TIIPImportReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TIIPImportAndOutlines)->Unit(benchmark::kMillisecond)->UseRealTime();

// One piece at 1x, 10x and 100x border points, and at 10x sizes: the import
// with the command's fit must grow at most 12x for 10x input. Arg 3: 1 the
// border alone, 0 with a notch every 40 points and the inner lines.
void BM_TIIPImportScaling(benchmark::State& state) {
    SetDefaultSettings();
    const int points = static_cast<int>(state.range(0)), sizes = static_cast<int>(state.range(1));
    const std::string text = MakeTIIPFile(1, sizes, points, state.range(2) != 0);
    const std::vector<BYTE> bytes(text.begin(), text.end());
    for (auto _ : state) {
        CTIIPReader reader;
        if (!reader.ImportBytes(bytes)) {
            state.SkipWithError(reader.Result().Message().c_str());
            break;
        }
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        CTIIPReader::FinishStyle(style.get());
        benchmark::DoNotOptimize(style.get());
    }
    state.counters["points"] = points;
    state.counters["sizes"] = sizes;
}
BENCHMARK(BM_TIIPImportScaling)
    ->Args({200, 5, 1})
    ->Args({2000, 5, 1})
    ->Args({20000, 5, 1})
    ->Args({200, 50, 1})
    ->Args({200, 5, 0})
    ->Args({2000, 5, 0})
    ->Args({20000, 5, 0})
    ->Args({200, 50, 0})
    ->Unit(benchmark::kMillisecond);
