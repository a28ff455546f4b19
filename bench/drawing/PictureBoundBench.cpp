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

// Drawings whose work was done before it was counted, or counted below what
// it cost, each drawn or refused now within 2 s: 0 a wmf POLYPOLYGON of so
// many rings of so many points (arg: rings, points; 14,000 of three points
// and two of 32,767 corrupted libwmf's heap), 1 a wmf pie reaching so many
// units each way past a picture of 1000 x 1000 (134 bytes), 2 so many wmf
// ellipses over 1000 x 1000 under a pen so many units wide (three: 132
// bytes), 3 an emf of so many texts of so many "W" at 2000 pixels under a
// world transform of the scale given (arg: texts, characters, scale) over
// 4000 x 4000, 4 so many border flood fills of 4000 x 4000, 5 so many
// gradient triangles over the whole of 4000 x 4000 under a world transform
// of 100, 6 so many thin full circles drawn as arcs over 4000 x 4000 (arg:
// circles, 0 solid 1 dashed). Real
// pictures beside them, which draw: 7 a photograph of so many pixels a side
// as one STRETCHDIBITS, 8 so many small ellipses filled and outlined (0 an
// emf, 1 a wmf; 43,000 and 74,000 of them fill 1 MB). And 9 an emf of one
// text of so many characters, 0 "W" in UTF-16, 1 "中" in GBK (1 MB); 10 a
// wmf of so many brushes made in a table of 65,535 places.
std::vector<unsigned char> Counted(int kind, int a, int b, int c) {
    switch (kind) {
    case 0: return pf::WmfRings(a, b);
    case 1: return pf::WmfPastThePicture(0x081A, a, 1, 1, 1000);
    case 2: return pf::WmfWidePenShapes(a, 1000, static_cast<unsigned>(b));
    case 3: return pf::EmfLargeTexts(a, b, 2000, static_cast<float>(c));
    case 4: return pf::EmfBorderFloods(a);
    case 5: return pf::EmfScaledTriangleGradients(a);
    case 6: return pf::EmfFullCircleArcs(a, 4000, b != 0);
    case 7: return pf::EmfPhoto(a);
    case 9: return pf::EmfLongText(a, b != 0);
    case 10: return pf::WmfManyObjects(a);
    default: return pf::SmallShapes(a, b != 0);
    }
}

void BM_WorkCountedBeforeDrawing(benchmark::State& state) {
    App();
    Decode(state, Counted(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                          static_cast<int>(state.range(2)), static_cast<int>(state.range(3))));
}
BENCHMARK(BM_WorkCountedBeforeDrawing)
    ->ArgNames({"kind", "a", "b", "c"})
    ->Args({0, 14'000, 3, 0})
    ->Args({0, 2, 32'767, 0})
    ->Args({1, 32'000, 0, 0})
    ->Args({2, 3, 32'000, 0})
    ->Args({3, 200, 40, 2})
    ->Args({3, 200, 40, 1})
    ->Args({4, 64, 0, 0})
    ->Args({4, 8, 0, 0})
    ->Args({5, 16, 0, 0})
    ->Args({6, 20'000, 0, 0})
    ->Args({6, 20'000, 1, 0})
    ->Args({7, 2000, 0, 0})
    ->Args({8, 5000, 0, 0})
    ->Args({8, 5000, 1, 0})
    ->Args({8, 43'000, 0, 0})
    ->Args({8, 74'000, 1, 0})
    ->Args({9, 500'000, 0, 0})
    ->Args({9, 500'000, 1, 0})
    ->Args({10, 60'000, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
