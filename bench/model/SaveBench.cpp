// Saving styles of bordered pieces (40 control points, seam allowances on
// every fifth): the steady save of a style whose outlines are all built, to
// memory, and the first save after opening, which builds what the read left
// unbuilt. Arguments: pieces, sizes.
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "model/file/StyleFile.h"
#include "model/piece/OutlineBuild.h"
#include "model/ModelSettings.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include "common/BenchReopen.h"
#include "common/BenchStyleParts.h"
#include "common/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

std::unique_ptr<CGStyle> MakeBorderStyle(int pieces, int sizes) {
    ResetModelSettings();
    auto style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int s = 0; s < sizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "A", s == sizes / 2);
    style->SetBaseSize(sizes / 2);
    for (int k = 0; k < pieces; ++k) BenchBorderPiece(style.get(), sizes, 40, 150 * 100, CPoint((k % 20) * 40000, (k / 20) * 40000));
    return style;
}

void BM_SteadySave(benchmark::State& state) {
    auto style = MakeBorderStyle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::size_t bytes = WriteStyleBytes(*style, 1).size();  // builds every outline
    CMemFile file;
    for (auto _ : state) {
        file.SetLength(0);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::store);
        style->WriteCode(ar, 1);
        ar.Close();
        benchmark::DoNotOptimize(file.GetData().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SteadySave)->Args({100, 20})->Unit(benchmark::kMillisecond);

// Through the archive's 1 MB document buffer into a temporary file beside the
// target, flushed to the disk and renamed over it.
void SaveAsTheProgramDoes(CGStyle& style, const std::filesystem::path& target) {
    CAtomicSaveFile file(target.string());
    {
        CArchive ar(&file, CArchive::store, CArchive::kDocumentBuffer);
        style.WriteCode(ar, 1);
        ar.Close();
    }
    file.Commit();
    style.HoldSavedRecords(target.string());
}

std::filesystem::path BenchTarget() {
    return std::filesystem::temp_directory_path() / ("vl-save-bench-" + std::to_string(::getpid()) + ".dat");
}

std::vector<BYTE> SavedBorderStyle(const benchmark::State& state) {
    return WriteStyleBytes(*MakeBorderStyle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), 1);
}

void BM_FirstSaveAfterOpen(benchmark::State& state) {
    const std::vector<BYTE> saved = SavedBorderStyle(state);
    TimeAfterEachOpen(state, saved, [](CGStyle& style) {
        const std::vector<BYTE> again = WriteStyleBytes(style, 1);
        benchmark::DoNotOptimize(again.data());
    });
    state.counters["file_bytes"] = static_cast<double>(saved.size());
}
BENCHMARK(BM_FirstSaveAfterOpen)
    ->Args({100, 20})
    ->Args({500, 30})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first save after an open as the program makes it: through the archive's
// 1 MB document buffer into a temporary file beside the target, flushed to the disk and
// renamed over it. The memory file above grows its buffer to the whole file
// (about 77 MB at 500 x 30), copying it as it doubles and faulting in fresh
// pages, which a save to disk never does. Each piece writes back the reduced
// record the open kept. VL_SAVE_BENCH_KEEP names a path where the last file
// written stays (for the memory of a fresh process that opens and saves it).
void BM_FirstSaveAfterOpenToFile(benchmark::State& state) {
    const std::vector<BYTE> saved = SavedBorderStyle(state);
    const char* keep = std::getenv("VL_SAVE_BENCH_KEEP");
    const std::filesystem::path target = keep ? std::filesystem::path(keep) : BenchTarget();
    TimeAfterEachOpen(state, saved, [&target](CGStyle& style) { SaveAsTheProgramDoes(style, target); });
    std::error_code ignored;
    if (!keep) std::filesystem::remove(target, ignored);
    state.counters["file_bytes"] = static_cast<double>(saved.size());
}
BENCHMARK(BM_FirstSaveAfterOpenToFile)
    ->Args({100, 20})
    ->Args({500, 30})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first save after opening the file itself, as the program opens it:
// each piece's kept record stays in the file, which the style holds open, and
// the save reads it back from there. The peak memory counter is the whole
// process's (the style built to make the file included); gtz-roundtrip gives
// a fresh process's.
void BM_FirstSaveAfterOpeningTheFile(benchmark::State& state) {
    const std::filesystem::path source = BenchTarget().string() + ".opened";
    {
        const std::vector<BYTE> saved = SavedBorderStyle(state);
        CFile file(source.string(), CFile::modeCreate | CFile::modeWrite);
        file.Write(saved.data(), static_cast<UINT>(saved.size()));
        file.Close();
        state.counters["file_bytes"] = static_cast<double>(saved.size());
    }
    const std::filesystem::path target = BenchTarget();
    TimeAfterEachFileOpen(state, source.string(), [&target](CGStyle& style) { SaveAsTheProgramDoes(style, target); });
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    std::filesystem::remove(source, ignored);
    ReportPeakMemory(state, state.counters["file_bytes"]);
}
BENCHMARK(BM_FirstSaveAfterOpeningTheFile)
    ->Args({100, 20})
    ->Args({500, 30})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first save after an open that moved one point of one piece, to a file
// as the program saves: that piece is built and written again, the others
// write their kept records.
void BM_FirstSaveAfterOneEdit(benchmark::State& state) {
    const std::vector<BYTE> saved = SavedBorderStyle(state);
    const std::filesystem::path target = BenchTarget();
    TimeAfterEachOpen(state, saved, [&target](CGStyle& style) {
        CGPattern* piece = style.GetPatternAt(0);
        for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
            if (auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) {
                p->SetPos(0, p->GetPos(0).x + 100, p->GetPos(0).y);
                p->MarkChanged(-1);
                break;
            }
        SaveAsTheProgramDoes(style, target);
    });
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
}
BENCHMARK(BM_FirstSaveAfterOneEdit)
    ->Args({500, 30})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The build alone that the first save after an open starts with, on a given
// number of threads. Arguments: pieces, sizes, threads.
void BM_OutlineBuildAfterOpen(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(2));
    TimeAfterEachOpen(state, SavedBorderStyle(state), [threads](CGStyle& style) { BuildOutlines(style, {}, {}, threads); });
}
BENCHMARK(BM_OutlineBuildAfterOpen)
    ->Args({500, 30, 1})
    ->Args({500, 30, 2})
    ->Args({500, 30, 4})
    ->Args({500, 30, 8})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
