// The open of an early file (first word 0x55555555, one node a point, one
// size) of many small pieces, part of convert_bench: each piece an outline
// of eight corners with seam widths and a grain line, opened as File › Open opens it (read,
// the early pieces linked into the container with ids made unique, converted
// into a style: ReadOldDesignFile), beside the reopen of the design file its
// converted style saves. 6,000 and 60,000 pieces: target 60,000 < 3 s, at
// most 12x the time of 6,000, and a peak (`peak_MB`, what the open adds to
// the process at its worst) under 2x the reopen's. BM_EarlyPiecesPeakOfAFreshOpen
// takes the same two peaks as gtz-roundtrip takes them, which is where the
// goal was first measured: the peak resident size of a fresh process that
// opens the file from disk as File › Open does (gtz-roundtrip beside this
// program, its "peak N KB" line), the early file and then the design file
// its converted style saved.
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

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// gtz-roundtrip IN OUT run beside this program: the peak it prints after the
// read, in MB; 0 when it did not run or read nothing.
namespace fs = std::filesystem;

double RoundTripPeakMB(const fs::path& program, const fs::path& in, const fs::path& out) {
    std::string command;
    for (const fs::path* part : {&program, &in, &out}) command.append("'").append(part->string()).append("' ");
    command.append("2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    long kb = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "peak %ld KB", &kb) == 1) break;
    while (std::fgets(line, sizeof line, pipe)) {
    }
    return pclose(pipe) == 0 ? kb / 1024.0 : 0;
}

void BM_EarlyPiecesPeakOfAFreshOpen(benchmark::State& state) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path() / "gtz-roundtrip";
    if (!fs::exists(program)) {
        state.SkipWithError("gtz-roundtrip is not built beside this program");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("vl-early-peak-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        const std::vector<BYTE> bytes = ManyPiecesEarlyFile(static_cast<int>(state.range(0)));
        std::ofstream(dir / "early.gtz", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    double early = 0, reopen = 0;
    for (auto _ : state) {
        early = RoundTripPeakMB(program, dir / "early.gtz", dir / "converted.gtz");
        reopen = RoundTripPeakMB(program, dir / "converted.gtz", dir / "again.gtz");
        if (early <= 0 || reopen <= 0) {
            state.SkipWithError("gtz-roundtrip did not read the files");
            break;
        }
    }
    fs::remove_all(dir, error);
    state.counters["early_peak_MB"] = early;
    state.counters["reopen_peak_MB"] = reopen;
    state.counters["ratio"] = reopen > 0 ? early / reopen : 0;
}
BENCHMARK(BM_EarlyPiecesPeakOfAFreshOpen)->Arg(60000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
