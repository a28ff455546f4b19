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

// The drawing decoded as a style picture is, its size, whether it was
// refused and the work it counted.
void Decode(benchmark::State& state, const std::vector<unsigned char>& bytes) {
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

void BM_CostliestDrawings(benchmark::State& state) {
    App();
    Decode(state, Drawing(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                          static_cast<int>(state.range(2))));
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
    ->Args({0, 500, 4000})
    ->Args({0, 1000, 1000})
    ->Args({1, 150, 4000})
    ->Args({1, 300, 4000})
    ->Args({2, 2'300, 4000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Drawings whose cost once lay outside the count: 0 a wmf shape reaching
// past the picture (arg: its function; reach in units, at 96 pixels a unit,
// times), 1 an emf region of so many rectangles in a staircase framed (arg:
// rectangles, frame width, times; 4096 x 4096), 2 an emf polyline of so many
// segments under a one-pixel pen (solid 0, dashed 1) over 4000 x 4000, 3 so
// many gradient triangles over 4000 x 4000, 4 an emf POLYPOLYGON16 of so
// many small triangles over 4000 x 4000, 5 an emf polygon of so many points
// zigzagging over 4000 x 4000. Each of them, then, near the bound, within it.
std::vector<unsigned char> Hostile(int kind, int a, int b, int c) {
    switch (kind) {
    case 0: return pf::WmfPastThePicture(static_cast<unsigned>(a), b, 96, c);
    case 1: return pf::EmfFramedStaircase(a, 4000, b, c);
    case 2: return pf::EmfThinZigzagLine(a, 4000, b != 0);
    case 3: return pf::EmfTriangleGradients(a, 4000);
    case 4: return pf::EmfSmallTriangles(a, 4000);
    default: return pf::EmfZigzag(a, 4000);
    }
}

void BM_HostileDrawings(benchmark::State& state) {
    App();
    Decode(state, Hostile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                          static_cast<int>(state.range(2)), static_cast<int>(state.range(3))));
}
BENCHMARK(BM_HostileDrawings)
    ->ArgNames({"kind", "a", "b", "c"})
    ->Args({0, 0x041B, 32000, 1})
    ->Args({0, 0x061C, 32000, 1})
    ->Args({0, 0x0324, 32000, 1})
    ->Args({0, 0x081A, 32000, 1})
    ->Args({0, 0x0418, 32000, 1})
    ->Args({0, 0x041B, 200, 3})
    ->Args({1, 1024, 4, 1})
    ->Args({1, 1024, 4, 15})
    ->Args({1, 1024, 1, 1})
    ->Args({2, 250'000, 0, 0})
    ->Args({2, 250'000, 1, 0})
    ->Args({3, 8, 0, 0})
    ->Args({4, 100'000, 0, 0})
    ->Args({4, 25'000, 0, 0})
    ->Args({5, 250, 0, 0})
    ->Args({0, 0x041B, 200, 270})
    ->Args({0, 0x081A, 12, 95})
    ->Args({1, 1024, 4, 7})
    ->Args({2, 42'000, 0, 0})
    ->Args({2, 21'000, 1, 0})
    ->Args({3, 15, 0, 0})
    ->Args({4, 90'000, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
