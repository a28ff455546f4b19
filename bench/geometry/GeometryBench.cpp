// The geometry helpers that tools run on every mouse move: offsets with loop
// removal of closed outlines, spline sampling and polyline intersection. The
// counters report the time per vertex ("per_vertex", in seconds).
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/Splines.h"

#include "common/CurledOutline.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A 0.2 mm offset outwards: mitred joins, then the 8 loops removed.
void OffsetWithLoopRemoval(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const CPointList outline = CurledOutline(n);
    for (auto _ : state) {
        CPointList poly(outline), out;
        OffsetPolylineTapered(poly, 20, 20, 1, out, 0.0);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.counters["per_vertex"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(OffsetWithLoopRemoval)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Loop removal alone, indexed and plain (the plain search is quadratic, so it
// stops at 2000 vertices).
template <bool Indexed>
void LoopRemoval(benchmark::State& state) {
    const CPointList unjoined = CurledOutline(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CPointList work(unjoined);
        if (Indexed) RemoveSelfLoops(work, 1);
        else RemoveSelfLoopsPlain(work, 1);
        benchmark::DoNotOptimize(work.GetCount());
    }
    state.counters["per_vertex"] = benchmark::Counter(static_cast<double>(unjoined.GetCount()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(LoopRemoval<true>)->Name("LoopRemovalIndexed")->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoopRemoval<false>)->Name("LoopRemovalPlain")->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A spline through n points along a wave, 20 mm apart.
void SplineSampling(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CPointList pts;
    for (int i = 0; i < n; ++i)
        pts.AddTail(CPoint(i * 2000, static_cast<int>(std::lround(3000.0 * std::sin(i * 0.7)))));
    int samples = 0;
    for (auto _ : state) {
        CPointList out;
        SplineThroughPoints(pts, 0, 0.5, out, 1);
        samples = out.GetCount();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["per_vertex"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
    state.counters["samples"] = samples;
}
BENCHMARK(SplineSampling)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Two 5000-vertex polylines: a wave along x (units 10 apart) against a slanted
// zigzag that crosses it 20 times.
template <bool Indexed>
void PolylineIntersection(benchmark::State& state) {
    const int n = 5000;
    CPointList wave, zigzag;
    for (int i = 0; i < n; ++i) {
        wave.AddTail(CPoint(i * 10, static_cast<int>(std::lround(500.0 * std::sin(i * 0.01)))));
        const int k = i / 250;  // 20 legs across the wave
        const int y = (k % 2 == 0 ? -2000 : 2000) + (k % 2 == 0 ? 1 : -1) * (i % 250) * 16;
        zigzag.AddTail(CPoint(i * 10 + 3, y));
    }
    int found = 0;
    for (auto _ : state) {
        CPointList out;
        found = Indexed ? IntersectPolylines(wave, zigzag, out) : IntersectPolylinesPlain(wave, zigzag, out);
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_vertex"] = benchmark::Counter(2.0 * n, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    state.counters["crossings"] = found;
}
BENCHMARK(PolylineIntersection<true>)->Name("PolylineIntersectionIndexed")->Unit(benchmark::kMicrosecond);
BENCHMARK(PolylineIntersection<false>)->Name("PolylineIntersectionPlain")->Unit(benchmark::kMicrosecond);

}  // namespace
