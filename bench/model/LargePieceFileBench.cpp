// Open and save of one piece with many primitives (10,000 and 100,000 grain
// lines on two points, three sizes): both must grow linearly with the count,
// so the size lists' positions are found by index, never by a walk.
#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/HeapSettings.h"

#include "common/BenchStyleParts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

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

// The first save after an edit: the edit dropped the piece's reduced record
// kept from the open, so the save builds it again from every item.
void BM_SaveLargePieceAfterEdit(benchmark::State& state) {
    const int primitives = static_cast<int>(state.range(0));
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(FileOf(primitives), &read);
    CGPattern* piece = style ? style->GetPatternAt(0) : nullptr;
    if (!piece) {
        state.SkipWithError("read failed");
    } else {
        piece->KeepReducedRecord(nullptr);
        if (WriteStyleBytes(*style, 1) != FileOf(primitives)) state.SkipWithError("the rebuilt save differs");
    }
    const long faults = MinorFaults();
    for (auto _ : state) {
        if (piece) piece->KeepReducedRecord(nullptr);
        benchmark::DoNotOptimize(WriteStyleBytes(*style, 1).data());
    }
    ReportFaults(state, MinorFaults() - faults);
    state.counters["primitives"] = static_cast<double>(primitives);
}
BENCHMARK(BM_SaveLargePieceAfterEdit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
// The program opens a design from a disk file, and a style read so keeps
// its pieces' reduced records in the file held open (read back at the save),
// not in memory as a style read from bytes does: these runs take that path.
class CFileOnDisk {
public:
    explicit CFileOnDisk(const std::vector<BYTE>& bytes)
        : m_path((std::filesystem::temp_directory_path() /
                  ("large-piece-" + std::to_string(getpid()) + "-" + std::to_string(bytes.size()) + ".gtz"))
                     .string()) {
        std::FILE* out = std::fopen(m_path.c_str(), "wb");
        const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (out) std::fclose(out);
        if (!written) m_path.clear();
    }
    ~CFileOnDisk() {
        if (!m_path.empty()) std::remove(m_path.c_str());
    }
    CFileOnDisk(const CFileOnDisk&) = delete;
    CFileOnDisk& operator=(const CFileOnDisk&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& PathOf(int primitives) {
    static std::map<int, std::unique_ptr<CFileOnDisk>> files;
    auto& file = files[primitives];
    if (!file) file = std::make_unique<CFileOnDisk>(FileOf(primitives));
    return file->Path();
}

std::unique_ptr<CGStyle> ReadFromDisk(const std::string& path) {
    CFile file;
    if (path.empty() || !file.Open(path, CFile::modeRead | CFile::typeBinary)) return nullptr;
    CArchive ar(&file, CArchive::load, CArchive::kDocumentBuffer);
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleFile(ar, &read);
    ar.Abort();
    return style;
}

void BM_SaveLargePieceOpenedFromDisk(benchmark::State& state) {
    const int primitives = static_cast<int>(state.range(0));
    std::unique_ptr<CGStyle> style = ReadFromDisk(PathOf(primitives));
    if (!style) state.SkipWithError("read failed");
    // The runs time the save that writes the kept records back from the file.
    else if (const auto* kept = style->GetPatternAt(0)->GetKeptReducedRecord(); !kept || !kept->file)
        state.SkipWithError("no record kept in the file");
    else if (WriteStyleBytes(*style, 1) != FileOf(primitives))
        state.SkipWithError("the save differs from the file");
    const long faults = MinorFaults();
    for (auto _ : state) benchmark::DoNotOptimize(WriteStyleBytes(*style, 1).data());
    ReportFaults(state, MinorFaults() - faults);
    state.counters["primitives"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SaveLargePieceOpenedFromDisk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The program's own save: a temporary file beside the target, written through
// the document's archive buffer, flushed to the disk and renamed over the
// target; the next save reads the records back from the file just written.
int SaveToFile(CGStyle& style, const std::string& target) {
    CAtomicSaveFile file(target);
    int result;
    {
        CArchive ar(&file, CArchive::store, CArchive::kDocumentBuffer);
        result = style.WriteCode(ar, 1);
        ar.Close();
    }
    file.Commit();
    style.HoldSavedRecords(target);
    return result;
}

bool FileHolds(const std::string& path, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> read;
    return ReadFileStart(path, bytes.size() + 1, &read) && read == bytes;
}

void BM_SaveLargePieceToFile(benchmark::State& state) {
    const int primitives = static_cast<int>(state.range(0));
    std::unique_ptr<CGStyle> style = ReadFromDisk(PathOf(primitives));
    const std::string target = PathOf(primitives) + ".saved";
    if (!style) state.SkipWithError("read failed");
    else if (const auto* kept = style->GetPatternAt(0)->GetKeptReducedRecord(); !kept || !kept->file)
        state.SkipWithError("no record kept in the file");
    // Twice: from the file opened, then from the file the first save wrote.
    else if (SaveToFile(*style, target) != 1 || !FileHolds(target, FileOf(primitives)) ||
             SaveToFile(*style, target) != 1 || !FileHolds(target, FileOf(primitives)))
        state.SkipWithError("the saved file differs from the one opened");
    const long faults = MinorFaults();
    for (auto _ : state) benchmark::DoNotOptimize(SaveToFile(*style, target));
    ReportFaults(state, MinorFaults() - faults);
    state.counters["primitives"] = static_cast<double>(state.range(0));
    style.reset();
    std::remove(target.c_str());
}
BENCHMARK(BM_SaveLargePieceToFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same save up to the flush to the disk: the bytes reach the temporary
// file (the page cache), which then goes; what the disk adds is left out.
void BM_WriteLargePieceToFile(benchmark::State& state) {
    const int primitives = static_cast<int>(state.range(0));
    std::unique_ptr<CGStyle> style = ReadFromDisk(PathOf(primitives));
    const std::string target = PathOf(primitives) + ".written";
    if (!style) state.SkipWithError("read failed");
    else if (const auto* kept = style->GetPatternAt(0)->GetKeptReducedRecord(); !kept || !kept->file)
        state.SkipWithError("no record kept in the file");
    const long faults = MinorFaults();
    for (auto _ : state) {
        CAtomicSaveFile file(target);
        CArchive ar(&file, CArchive::store, CArchive::kDocumentBuffer);
        benchmark::DoNotOptimize(style->WriteCode(ar, 1));
        ar.Close();
    }
    ReportFaults(state, MinorFaults() - faults);
    state.counters["primitives"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WriteLargePieceToFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenLargePieceFromDisk(benchmark::State& state) {
    const std::string& path = PathOf(static_cast<int>(state.range(0)));
    const long faults = MinorFaults();
    for (auto _ : state) {
        std::unique_ptr<CGStyle> style = ReadFromDisk(path);
        if (!style) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(style.get());
    }
    ReportFaults(state, MinorFaults() - faults);
    state.counters["primitives"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenLargePieceFromDisk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// One piece whose border has n control points, each on a point of its own
// (one size): the open must resolve every control point's point by index.
const std::vector<BYTE>& BorderFileOf(int points) {
    static std::map<int, std::vector<BYTE>> files;
    auto& bytes = files[points];
    if (bytes.empty()) {
        ResetModelSettings();
        auto style = std::make_unique<CGStyle>("", "bench", "", "", "", 112, 100);
        style->InsertSize(0, "M", 0, 1, "", 1);
        style->SetBaseSize(0);
        BenchBorderPiece(style.get(), 1, points, 2000000, CPoint(0, 0));
        bytes = WriteStyleBytes(*style, 1);
    }
    return bytes;
}
}  // namespace

void BM_OpenLargeBorder(benchmark::State& state) {
    const std::vector<BYTE>& file = BorderFileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CReadResult read;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(file, &read);
        if (!style) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(style.get());
    }
    state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenLargeBorder)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_SaveLargeBorder(benchmark::State& state) {
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(BorderFileOf(static_cast<int>(state.range(0))), &read);
    if (!style) state.SkipWithError("read failed");
    for (auto _ : state) benchmark::DoNotOptimize(WriteStyleBytes(*style, 1).data());
    state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SaveLargeBorder)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond);
