// The drawings that cost the painter most for their bytes, decoded as a
// style picture is: each is drawn or refused at the painting bound. The goal
// is that any picture file of at most 1 MB is within 2 s of CPU.
#include "PictureFormatWriters.h"
#include "platform/Picture.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>

namespace {

namespace pf = picture_fixture;

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "picture_bound_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// Shapes of so many points zigzagging over a square picture of the side
// given, each edge crossing every row: 0 an emf polygon, 1 an emf polyline
// under a pen 50 pixels wide, 2 a wmf polygon. The costliest found: those
// the issue measured (an emf polygon of 10,000 points over 4000 x 4000,
// 40 kB; a polyline of 1,000 points, 4 kB; a wmf polygon of 32,000, 128 kB),
// those of 1 MB or the largest count a record holds, and those just within
// the bound.
std::vector<unsigned char> Drawing(int kind, int points, int side) {
    if (kind == 2) return pf::WmfZigzagPolygon(points, side);
    return pf::EmfZigzag(points, side, kind == 1 ? 50 : 0);
}

void BM_CostliestDrawings(benchmark::State& state) {
    App();
    const std::vector<unsigned char> bytes = Drawing(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                     static_cast<int>(state.range(2)));
    bool refused = false;
    long long work = 0;
    for (auto _ : state) {
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        refused = picture.GetResult().messageId == IDS_PICTURE_TOO_MUCH_DRAWING;
        work = picture.GetDrawingWork();
        benchmark::DoNotOptimize(picture.GetWidth());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["work"] = static_cast<double>(work);
}
BENCHMARK(BM_CostliestDrawings)
    ->ArgNames({"kind", "points", "side"})
    ->Args({0, 10'000, 4000})
    ->Args({1, 1'000, 4000})
    ->Args({2, 32'000, 4000})
    ->Args({0, 262'000, 4000})
    ->Args({1, 262'000, 4000})
    ->Args({2, 65'535, 4000})
    ->Args({0, 350, 1000})
    ->Args({0, 60, 4000})
    ->Args({1, 40, 4000})
    ->Args({2, 25'000, 4000})
    ->Args({2, 1'150, 4000})
    ->Args({2, 3'900, 1000})
    ->Args({2, 100, 4000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
