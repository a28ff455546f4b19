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

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr int kTIIPPieces = 40;
constexpr int kTIIPSizes = 5;
constexpr int kTIIPPoints = 120;

void AddLines(std::string& out, std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) out += l + "\n";
}

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// borderOnly: each block holds its border alone, as a file with as many
// blocks as the import's limits allow must.
std::string MakeTIIPFile(int pieces = kTIIPPieces, int sizes = kTIIPSizes, int points = kTIIPPoints,
                         bool borderOnly = false) {
    std::string f;
    AddLines(f, {"0", "SECTION", "2", "BLOCKS"});
    for (int p = 0; p < pieces; ++p)
        for (int s = 0; s < sizes; ++s) {
            const double k = 1.0 + 0.04 * s;
            const double cx = (p % 8) * 400.0, cy = (p / 8) * 500.0, rx = 150.0 * k, ry = 200.0 * k;
            const std::string size = std::to_string(36 + 2 * s);
            AddLines(f, {"0", "BLOCK", "8", "0", "2", "P" + std::to_string(p) + "-" + size});
            AddLines(f, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "PIECE NAME: P" + std::to_string(p)});
            AddLines(f, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SIZE: " + size});
            AddLines(f, {"0", "POLYLINE", "999", "1", "8", "1", "66", "1", "70", "1"});
            for (int i = 0; i < points; ++i) {
                const double a = 2.0 * 3.14159265358979 * i / points;
                const bool notch = !borderOnly && i % 40 == 5;
                AddLines(f, {"0", "VERTEX", "999", i % 10 == 0 ? "0,1,0,1" : notch ? "0,2,1" : "0,2,0", "10",
                             Fixed(cx + rx * std::cos(a)), "20", Fixed(cy + ry * std::sin(a))});
                if (notch) AddLines(f, {"39", "0.5", "50", "90"});
            }
            AddLines(f, {"0", "SEQEND"});
            if (borderOnly) {
                AddLines(f, {"0", "ENDBLK"});
                continue;
            }
            AddLines(f, {"0", "POLYLINE", "999", "2", "8", "1", "66", "1", "70", "0"});
            for (int i = 0; i < 12; ++i)
                AddLines(f, {"0", "VERTEX", "999", i % 4 == 0 ? "0,1,0" : "0,2,0", "10", Fixed(cx - 60 + 10 * i * k),
                             "20", Fixed(cy + 30 * std::sin(i * 0.5))});
            AddLines(f, {"0", "SEQEND"});
            for (int l = 0; l < 2; ++l)
                AddLines(f, {"0", "LINE", "999", "5", "8", "1", "10", Fixed(cx - 50), "20", Fixed(cy + 60 + 20 * l * k),
                             "11", Fixed(cx + 50), "21", Fixed(cy + 60 + 20 * l * k)});
            AddLines(f, {"0", "LINE", "999", "3", "8", "1", "10", Fixed(cx), "20", Fixed(cy - 100 * k), "11", Fixed(cx),
                         "21", Fixed(cy + 100 * k)});
            AddLines(f, {"0", "POINT", "999", "8", "8", "1", "10", Fixed(cx + 20), "20", Fixed(cy - 40 * k)});
            AddLines(f, {"0", "TEXT", "8", "1", "10", Fixed(cx), "20", Fixed(cy), "40", "5", "1", "COMMENT: P"});
            AddLines(f, {"0", "TEXT", "8", "1", "10", "2", "20", "2", "1", "QUANTITY: 2"});
            AddLines(f, {"0", "ENDBLK"});
        }
    AddLines(f, {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
    AddLines(f, {"0", "TEXT", "8", "1", "10", "0", "20", "0", "1", "SAMPLE SIZE: " + std::to_string(36 + 2 * (sizes / 2))});
    AddLines(f, {"0", "ENDSEC", "0", "EOF"});
    return f;
}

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
// Target: under 400 MB.
void BM_TIIPPerSizeImportPeak(benchmark::State& state) {
    SetDefaultSettings();
    const int pieces = static_cast<int>(state.range(0)), sizes = static_cast<int>(state.range(1));
    const std::string text = MakeTIIPFile(pieces, sizes, 40, true);
    const std::vector<BYTE> bytes(text.begin(), text.end());
    for (auto _ : state) {
        CTIIPReader reader;
        const int ok = reader.ImportBytes(bytes);
        std::unique_ptr<CGStyle> style = reader.TakeStyle();
        if (!ok || style->GetSizeCount() != sizes || style->GetPatternCount() != pieces) {
            state.SkipWithError(("the import failed: " + std::to_string(reader.Result().messageId)).c_str());
            break;
        }
        benchmark::DoNotOptimize(style.get());
    }
    ReportPeakMemory(state, static_cast<double>(text.size()));
}

}  // namespace

BENCHMARK(BM_TIIPPerSizeImportPeak)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({78, 64})->Args({78, 256});
BENCHMARK(BM_TIIPImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TIIPImportReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TIIPImportAndOutlines)->Unit(benchmark::kMillisecond)->UseRealTime();

// One piece at 1x, 10x and 100x border points, and at 10x sizes: the import
// with the command's fit must grow at most 12x for 10x input.
void BM_TIIPImportScaling(benchmark::State& state) {
    SetDefaultSettings();
    const int points = static_cast<int>(state.range(0)), sizes = static_cast<int>(state.range(1));
    const std::string text = MakeTIIPFile(1, sizes, points, true);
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
    ->Args({200, 5})
    ->Args({2000, 5})
    ->Args({20000, 5})
    ->Args({200, 50})
    ->Unit(benchmark::kMillisecond);
