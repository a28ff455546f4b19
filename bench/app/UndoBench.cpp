// Undo snapshots of a style of 100 pieces in 20 sizes: the push (the style's
// saved form, per-step backups off), the undo (the newest snapshot read
// back), and the memory a full undo list of 30 snapshots
// holds against one copy.
// With the default backup setting (every step) on styles of bordered pieces
// (40 control points) at 100 x 20 and 500 x 30: the push, and the backup
// the worker writes meanwhile (counter backup_ms: what is left of the write
// when the push returns); the third argument 1 times the push and its whole
// backup together, as a push that writes its backup itself would take; 2 keeps
// every snapshot, 20 pushes as the undo list fills in a session's first steps:
// each copy then goes to memory no earlier snapshot freed (counter faults: the
// page faults of one push). Beside the copy of a bordered style, a memcpy of
// as many bytes as the copy holds on the heap; beside the saved form an undo
// push now keeps, a memcpy of its bytes and of the heap bytes a whole copy
// would hold (target: the undo push within 4 x).
#include "app/document/DesignDoc.h"
#include "app/document/DesignFileCodec.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "platform/AppFolders.h"
#include "model/elements/GStyle.h"
#include "settings/Settings.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>

#include <memory>

namespace {
constexpr int kSizes = 20;
constexpr int kPieces = 100;

template <class Owner>
CGDPPoint* Point(Owner* owner, int x, int y) {
    return BenchPoint(owner, kSizes, x, y);
}

// A document holding the style: drafting of 200 lines, 100 pieces of 9 lines.
std::unique_ptr<CDesignDoc> MakeDocument() {
    SetDefaultSettings();
    g_AutoBackup.m_nUse = 0;
    auto doc = std::make_unique<CDesignDoc>();
    doc->New();
    CGStyle* style = doc->GetStyle();
    for (int s = 1; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
    CGDPPoint* last = Point(style, 0, 0);
    for (int i = 0; i < 200; ++i) {
        CGDPPoint* mid = Point(style, i * 1000 + 500, 700);
        CGDPPoint* end = Point(style, i * 1000 + 1000, (i % 7) * 100);
        BenchLine(style, last, mid, end);
        last = end;
    }
    for (int k = 0; k < kPieces; ++k) {
        auto* piece = new CGPattern(style);
        style->AddPattern(piece);
        piece->m_strName = "piece " + std::to_string(k);
        CGDPPoint* prev = Point(piece, 0, 0);
        for (int i = 1; i < 10; ++i) {
            CGDPPoint* mid = Point(piece, i * 2000 - 1000, 300);
            CGDPPoint* next = Point(piece, i * 2000, 0);
            BenchLine(piece, prev, mid, next);
            prev = next;
        }
    }
    return doc;
}

CDesignFileCodec g_codec;

void BM_PushUndo(benchmark::State& state) {
    SetStyleCodec(&g_codec);
    auto doc = MakeDocument();
    for (auto _ : state) {
        doc->PushUndo();
        state.PauseTiming();
        doc->DropNewestUndo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PushUndo)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& state) {
    SetStyleCodec(&g_codec);
    auto doc = MakeDocument();
    for (auto _ : state) {
        state.PauseTiming();
        doc->PushUndo();  // and the redo list emptied
        state.ResumeTiming();
        doc->Undo();
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);

// A document of bordered pieces (as the save bench's) with its outlines built.
std::unique_ptr<CDesignDoc> MakeBorderDocument(int pieces, int sizes) {
    SetDefaultSettings();
    auto doc = std::make_unique<CDesignDoc>();
    doc->New();
    CGStyle* style = doc->GetStyle();
    for (int s = 1; s < sizes; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "A", 0);
    for (int k = 0; k < pieces; ++k)
        BenchBorderPiece(style, sizes, 40, 150 * 100, CPoint((k % 20) * 40000, (k / 20) * 40000));
    style->EnsureOutlinesBuilt();
    return doc;
}

void BM_PushUndoWithBackup(benchmark::State& state) {
    SetStyleCodec(&g_codec);
    char folder[] = "/tmp/vl-undo-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    SetDataRootOverride(folder);
    std::filesystem::create_directories(std::string(folder) + "/Backup");
    auto doc = MakeBorderDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool together = state.range(2) == 1;
    const bool keep = state.range(2) == 2;
    double backupSeconds = 0.0;
    long faults = 0;
    for (auto _ : state) {
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        doc->PushUndo();
        if (together) doc->WaitForBackups();
        state.PauseTiming();
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        faults += after.ru_minflt - before.ru_minflt;
        const auto start = std::chrono::steady_clock::now();
        doc->WaitForBackups();
        backupSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!keep) doc->DropNewestUndo();
        state.ResumeTiming();
    }
    state.counters["backup_ms"] = backupSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
    doc->ClearUndoList();
    doc.reset();
    SetDataRootOverride({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PushUndoWithBackup)
    ->Args({100, 20, 0})
    ->Args({100, 20, 1})
    ->Args({500, 30, 0})
    ->Args({500, 30, 1})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
// The list filling up to the point where the trimming worker starts: the later
// pushes find no memory left by the style's own building.
BENCHMARK(BM_PushUndoWithBackup)
    ->Args({100, 20, 2})
    ->Args({500, 30, 2})
    ->Iterations(CUndoList::kTrimAt)
    ->Unit(benchmark::kMillisecond);

// The undo copy of a bordered style (args: pieces, sizes) timed beside a
// memcpy of the heap bytes the copy holds, both buffers touched first
// (counters: copy_MB, memcpy_ms, copy_in_memcpys).
void BM_UndoCopyBesideMemcpy(benchmark::State& state) {
    SetStyleCodec(&g_codec);
    auto doc = MakeBorderDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::size_t before = mallinfo2().uordblks;
    std::unique_ptr<CGStyle> held(g_codec.CopyStyle(doc->GetStyle()));
    const std::size_t bytes = mallinfo2().uordblks - before;
    held.reset();
    std::vector<char> from(bytes, 1), to(bytes, 0);
    using Clock = std::chrono::steady_clock;
    double copySeconds = 0.0, memcpySeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::unique_ptr<CGStyle> copy(g_codec.CopyStyle(doc->GetStyle()));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        const auto t2 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        state.ResumeTiming();
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        memcpySeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["copy_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["memcpy_ms"] = memcpySeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["copy_in_memcpys"] = memcpySeconds > 0 ? copySeconds / memcpySeconds : 0.0;
}
BENCHMARK(BM_UndoCopyBesideMemcpy)->Args({100, 20})->Args({500, 30})->Unit(benchmark::kMillisecond);

// The undo entry a push keeps, the style's saved form (args: pieces, sizes),
// timed beside a memcpy of its bytes and a memcpy of the heap bytes a whole
// copy holds, and the read an Undo makes of it (counters: saved_MB, copy_MB,
// memcpy_saved_ms, memcpy_copy_ms, push_in_saved_memcpys,
// push_in_copy_memcpys, undo_read_ms).
void BM_UndoSavedFormBesideMemcpy(benchmark::State& state) {
    auto doc = MakeBorderDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CGStyle* style = doc->GetStyle();
    const std::size_t before = mallinfo2().uordblks;
    std::unique_ptr<CGStyle> held(g_codec.CopyStyle(style));
    const std::size_t copyBytes = mallinfo2().uordblks - before;
    held.reset();
    const std::size_t savedBytes = g_codec.SavedForm(style, nullptr)->Size();
    std::vector<char> from(copyBytes, 1), to(copyBytes, 0);
    using Clock = std::chrono::steady_clock;
    double pushSeconds = 0.0, savedCopySeconds = 0.0, heapCopySeconds = 0.0, readSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::shared_ptr<const CSavedForm> saved = g_codec.SavedForm(style, nullptr);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(saved.get());
        state.PauseTiming();
        const auto t2 = Clock::now();
        std::memcpy(to.data(), from.data(), savedBytes);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        std::memcpy(to.data(), from.data(), copyBytes);
        benchmark::ClobberMemory();
        const auto t4 = Clock::now();
        std::unique_ptr<CGStyle> back = StyleFromSavedForm(*saved);
        const auto t5 = Clock::now();
        benchmark::DoNotOptimize(back.get());
        back.reset();
        saved.reset();
        state.ResumeTiming();
        pushSeconds += std::chrono::duration<double>(t1 - t0).count();
        savedCopySeconds += std::chrono::duration<double>(t3 - t2).count();
        heapCopySeconds += std::chrono::duration<double>(t4 - t3).count();
        readSeconds += std::chrono::duration<double>(t5 - t4).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["saved_MB"] = static_cast<double>(savedBytes) / 1e6;
    state.counters["copy_MB"] = static_cast<double>(copyBytes) / 1e6;
    state.counters["memcpy_saved_ms"] = savedCopySeconds * 1e3 / n;
    state.counters["memcpy_copy_ms"] = heapCopySeconds * 1e3 / n;
    state.counters["push_in_saved_memcpys"] = savedCopySeconds > 0 ? pushSeconds / savedCopySeconds : 0.0;
    state.counters["push_in_copy_memcpys"] = heapCopySeconds > 0 ? pushSeconds / heapCopySeconds : 0.0;
    state.counters["undo_read_ms"] = readSeconds * 1e3 / n;
}
BENCHMARK(BM_UndoSavedFormBesideMemcpy)->Args({100, 20})->Args({500, 30})->Unit(benchmark::kMillisecond);

// Heap bytes held by a full undo list (30 pushes, the style unchanged between
// them) over the bytes of one whole copy: 30 when every entry was a copy; the
// saved forms share every part, so the list holds about one form.
std::size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_FullUndoListMemory(benchmark::State& state) {
    SetStyleCodec(&g_codec);
    auto doc = MakeDocument();
    for (auto _ : state) {
        const std::size_t before = HeapBytes();
        std::unique_ptr<CGStyle> one(g_codec.CopyStyle(doc->GetStyle()));
        const std::size_t copyBytes = HeapBytes() - before;
        one.reset();
        const std::size_t listBefore = HeapBytes();
        for (int i = 0; i < CUndoList::kPushWaitAt; ++i) doc->PushUndo();
        const std::size_t listBytes = HeapBytes() - listBefore;
        doc->ClearUndoList();
        state.counters["copy_MB"] = static_cast<double>(copyBytes) / 1e6;
        state.counters["list_MB"] = static_cast<double>(listBytes) / 1e6;
        state.counters["list_in_copies"] = static_cast<double>(listBytes) / static_cast<double>(copyBytes);
    }
}
BENCHMARK(BM_FullUndoListMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
