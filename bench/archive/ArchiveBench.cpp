// Loading speed of the archive: the point lists and GBK strings that make up
// most of a design file, read from memory and from a disk file.
#include "platform/Archive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// A design-file-like body: per record a Chinese name, a few values and a
// 200-point polyline.
std::vector<BYTE> MakeBody(int records) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    CPointList outline;
    for (int i = 0; i < 200; ++i) outline.AddTail(CPoint(i * 37, -i * 11));
    for (int r = 0; r < records; ++r) {
        ar << std::string("前片 ") + std::to_string(r) << r << 1.25 << DWORD(0xFF00FF);
        ar << outline;
    }
    ar.Close();
    return file.Detach();
}

void ReadBody(CArchive& ar, int records) {
    std::string name;
    int n;
    double d;
    DWORD c;
    CPointList outline;
    for (int r = 0; r < records; ++r) {
        ar >> name >> n >> d >> c >> outline;
        benchmark::DoNotOptimize(outline.GetCount());
    }
}

constexpr int kRecords = 1000;

void BM_ReadFromMemory(benchmark::State& state) {
    std::vector<BYTE> body = MakeBody(kRecords);
    for (auto _ : state) {
        CMemFile file(body);
        CArchive ar(&file, CArchive::load);
        ReadBody(ar, kRecords);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ReadFromMemory);

void BM_ReadFromDisk(benchmark::State& state) {
    std::vector<BYTE> body = MakeBody(kRecords);
    std::string path = "/tmp/vl-archive-bench-" + std::to_string(::getpid()) + ".dat";
    {
        CFile out(path, CFile::modeCreate | CFile::modeWrite);
        out.Write(body.data(), static_cast<UINT>(body.size()));
        out.Close();
    }
    for (auto _ : state) {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ReadBody(ar, kRecords);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ReadFromDisk);

void BM_WriteToMemory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MakeBody(kRecords).size());
}
BENCHMARK(BM_WriteToMemory);

}  // namespace
