// Saving styles of bordered pieces (40 control points, seam allowances on
// every fifth): the steady save of a style whose outlines are all built, to
// memory, and the first save after opening, which builds what the read left
// unbuilt. Arguments: pieces, sizes.
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/piece/OutlineBuild.h"
#include "model/ModelSettings.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include "common/BenchReopen.h"
#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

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
// pages, which a save to disk never does.
void BM_FirstSaveAfterOpenToFile(benchmark::State& state) {
    const std::vector<BYTE> saved = SavedBorderStyle(state);
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / ("vl-save-bench-" + std::to_string(::getpid()) + ".dat");
    TimeAfterEachOpen(state, saved, [&target](CGStyle& style) {
        CAtomicSaveFile file(target.string());
        {
            CArchive ar(&file, CArchive::store, CArchive::kDocumentBuffer);
            style.WriteCode(ar, 1);
            ar.Close();
        }
        file.Commit();
    });
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    state.counters["file_bytes"] = static_cast<double>(saved.size());
}
BENCHMARK(BM_FirstSaveAfterOpenToFile)
    ->Args({100, 20})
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
