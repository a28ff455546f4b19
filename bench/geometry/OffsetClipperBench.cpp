// The seam offset with loop removal against the Clipper library's offset of the
// same outline by the same distance, mitred: both timed per vertex in one run.
// The counters say how comparable the outputs are: the area between the two
// outer rings as a share of the band's area ("area_diff_pct_of_band") and the
// number of rings Clipper returns ("clipper_rings": it keeps the curls' own
// small rings, which our offset cuts away). Our offset takes a copy of the
// outline's list and builds a list, as its callers do; Clipper's side converts
// the list into its own points, and in the second of its two benchmarks also
// its rings back into lists.
#include "geometry/Distances.h"
#include "geometry/Offsets.h"

#include "common/CurledOutline.h"

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>

namespace {

constexpr double kBand = 20.0;  // 0.2 mm at 100 units per mm

ClipperLib::Path ToPath(const CPointList& outline) {
    ClipperLib::Path path;
    for (const CPoint& p : outline) path.emplace_back(p.x, p.y);
    if (path.size() > 1 && path.front() == path.back()) path.pop_back();
    return path;
}

ClipperLib::Paths ClipperOffset(const ClipperLib::Path& path) {
    ClipperLib::ClipperOffset offset;
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, kBand);
    return out;
}

void Report(benchmark::State& state, int n, double ours, const ClipperLib::Paths& theirs, double perimeter) {
    double largest = 0.0;
    for (const ClipperLib::Path& ring : theirs) largest = std::fmax(largest, std::fabs(ClipperLib::Area(ring)));
    state.counters["per_vertex"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["area_diff_pct_of_band"] = 100.0 * std::fabs(ours - largest) / (perimeter * kBand);
    state.counters["clipper_rings"] = static_cast<double>(theirs.size());
}

void SeamOffset(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const CPointList outline = CurledOutline(n);
    CPointList out;
    for (auto _ : state) {
        CPointList poly(outline);
        OffsetPolylineTapered(poly, kBand, kBand, 1, out, 0.0);
        benchmark::DoNotOptimize(out.GetCount());
    }
    Report(state, n, std::fabs(PolygonSignedArea(out)), ClipperOffset(ToPath(outline)),
           PolygonPerimeter(outline));
}
BENCHMARK(SeamOffset)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void ClipperMitredOffset(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const CPointList outline = CurledOutline(n);
    ClipperLib::Paths out;
    for (auto _ : state) {
        // The conversion into Clipper's points is part of the work, as our
        // offset's copy of the list is.
        out = ClipperOffset(ToPath(outline));
        benchmark::DoNotOptimize(out.size());
    }
    CPointList poly(outline), ours;
    OffsetPolylineTapered(poly, kBand, kBand, 1, ours, 0.0);
    Report(state, n, std::fabs(PolygonSignedArea(ours)), out, PolygonPerimeter(outline));
}
BENCHMARK(ClipperMitredOffset)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same, with Clipper's rings handed back as point lists: every caller of
// our offset takes its result as a list, so a caller of Clipper would pay for
// that too, as our offset pays for building its list.
void ClipperMitredOffsetIntoLists(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const CPointList outline = CurledOutline(n);
    ClipperLib::Paths out;
    CPointListArray rings;
    for (auto _ : state) {
        out = ClipperOffset(ToPath(outline));
        rings.RemoveAll();
        for (const ClipperLib::Path& path : out) {
            CPointList ring;
            for (const ClipperLib::IntPoint& p : path) ring.AddTail(CPoint(static_cast<int>(p.X), static_cast<int>(p.Y)));
            rings.Add(std::move(ring));
        }
        benchmark::DoNotOptimize(rings.GetSize());
    }
    CPointList poly(outline), ours;
    OffsetPolylineTapered(poly, kBand, kBand, 1, ours, 0.0);
    Report(state, n, std::fabs(PolygonSignedArea(ours)), out, PolygonPerimeter(outline));
}
BENCHMARK(ClipperMitredOffsetIntoLists)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
