// The drafting of an old design file in 12 sizes: 5,000 points (graded free
// points with a stored position per size, and relative points), 1,000 lines,
// 300 open splines of 12 points (two free anchors, ten relative followers)
// and 100 polygons of 20 points. Reading it, every position in every size,
// and every curve's polyline in every size; beside each, the drafting
// template twin of the same shapes (the template bench's writer) in one run,
// for the ratio.
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/OldBenchRead.h"
#include "template/TksWriter.h"
#include "../common/BenchTemplate.h"

#include "legacy/style/OldStyle.h"
#include "template/TplSettings.h"
#include "template/curves/TplCurve.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSizes = 12;
// Index of the size whose positions are the plain x and y of the shapes.
constexpr int kBase = 5;

// The shapes both files hold: points (free or relative at x, y), lines and
// curves by point index.
struct CShapes {
    struct Point {
        // relative is 0 or 1. It chooses the record's sub-kind and is also written as a number, so
        // other values would not do.
        int relative, x, y;
    };
    std::vector<Point> points;
    std::vector<std::pair<int, int>> lines;
    std::vector<std::vector<int>> splines, polygons;
};

// Points 0 to 3599 belong to the splines, twelve each in order, and 3600 to 4999 form a separate
// grid that the polygons draw on. Indices are positions in the points list; both writers add the
// points first, so they are element indices too.
CShapes BenchShapes() {
    CShapes s;
    for (int spline = 0; spline < 300; ++spline) {
        std::vector<int> indices;
        // Splines stand 30 to a row. One takes up 440 by 2,900 units, within its cell of 500 by
        // 4,000, so neighbours keep clear of each other. Spline 31 starts at (500, 4000).
        const int x0 = (spline % 30) * 500, y0 = (spline / 30) * 4000;
        for (int i = 0; i < 12; ++i) {
            indices.push_back(static_cast<int>(s.points.size()));
            // Only the two ends are free; the ten points between are relative.
            const bool anchor = i == 0 || i == 11;
            // The i % 3 term makes the spacing uneven, so the curve is not a straight line: y goes
            // 0, 100, 200, then 900, 1000, 1100.
            s.points.push_back({anchor ? 0 : 1, x0 + 40 * i, y0 + 300 * i - 200 * (i % 3)});
        }
        s.splines.push_back(indices);
    }
    while (s.points.size() < 5000) {
        const int i = static_cast<int>(s.points.size());
        // Even indices are free and odd ones relative, in rows of 100. The first, 3600, lies at
        // (0, 55400), beyond the last spline's highest y of 38,900.
        s.points.push_back({i % 2, (i % 100) * 150, 50000 + (i / 100) * 150});
    }
    // Lines join free points two by two.
    for (int i = 3600; static_cast<int>(s.lines.size()) < 1000; i += 2)
        if (!s.points[static_cast<std::size_t>(i)].relative) s.lines.push_back({i, i + 2});
    for (int p = 0; p < 100; ++p) {
        std::vector<int> indices;
        // Polygons start 14 points apart and take 20, so each shares six with the next. The
        // remainder keeps the indices within 3600 to 4999: the last polygon takes 4986 to 4999 and
        // goes on with 3600 to 3605.
        for (int k = 0; k < 20; ++k) indices.push_back(3600 + (p * 14 + k) % 1400);
        s.polygons.push_back(indices);
    }
    return s;
}

// A graded size's stored position of a free point.
std::pair<int, int> Graded(const CShapes::Point& p, int size) { return {p.x + 10 * (size - kBase), p.y + 5 * (size - kBase)}; }

// Writes points, then lines, then splines, then polygons. The points must come first, because
// lines and curves refer to them by element index and the shapes hold bare point indices.
std::vector<BYTE> OldFile(const CShapes& s) {
    COldFile f;
    f.mode = 2;
    f.sizes.clear();
    for (int i = 0; i < kSizes; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = kBase;
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    f.dimensions.clear();
    for (const CShapes::Point& p : s.points) {
        COldDraftedPointBody b;
        b.x = p.x;
        b.y = p.y;
        // The flag is written into the body and must agree with the sub-kind chosen below, 20 for
        // a relative point and 1 for a free one.
        b.parametric = p.relative;
        // Stored y then x, as version 164 holds a free point's.
        for (int size = 0; size < kSizes; ++size) b.stored.push_back({Graded(p, size).second, Graded(p, size).first});
        f.elements.push_back({0, 0, 1, p.relative ? 20 : 1, b.Write(164, 2)});
    }
    for (const auto& [a, b] : s.lines) {
        COldLineBody l;
        l.end1 = l.trim1 = a;
        l.end2 = l.trim2 = b;
        f.elements.push_back({0, 0, 2, 0, l.Write(164)});
    }
    // One loop writes both curve sorts, told apart by sub-kind: 1 for the open splines, 6 for the
    // polygons.
    for (int sub : {1, 6})
        for (const std::vector<int>& indices : sub == 1 ? s.splines : s.polygons) {
            COldCurveBody c;
            c.indices = indices;
            c.first = indices.front();
            // A polygon ends on the point it began with, which closes it; a spline ends on its own
            // last point.
            c.last = sub == 1 ? indices.back() : indices.front();
            f.elements.push_back({0, 0, 4, sub, c.Write(164, sub == 1)});
        }
    return f.Write();
}

// Keeps OldFile's order of elements, so the same indices name the same shapes in both files.
std::vector<BYTE> TemplateFile(const CShapes& s) {
    CTksFile f;
    f.mode = 2;
    f.sizes.clear();
    for (int i = 0; i < kSizes; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = kBase;
    f.measures = {{"Bust", std::vector<int>(kSizes, 900)}};
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const CShapes::Point& p = s.points[i];
        if (!p.relative) {
            std::vector<std::pair<int, int>> perSize;
            // Here the pair stays x then y, while OldFile swaps it.
            for (int size = 0; size < kSizes; ++size) perSize.push_back(Graded(p, size));
            f.FreePoint(p.x, p.y, 1, 5, perSize);
        } else {
            // Between the free points before and after it.
            const int before = static_cast<int>(i) - 1, after = static_cast<int>(i) + 1;
            f.RelativePoint(p.x, p.y, 0, before, after);
        }
    }
    for (const auto& [a, b] : s.lines) f.Line(a, b);
    for (const std::vector<int>& indices : s.splines) f.Spline(indices);
    // The first point is given as both start and end, matching the closed polygons of the old
    // file.
    for (const std::vector<int>& indices : s.polygons) f.Polyline(6, indices, indices.front(), indices.front());
    return f.Bytes();
}

// Built on the first call and then shared, so that each benchmark here, old or twin, works on
// identical shapes.
const CShapes& Shapes() {
    static const CShapes shapes = BenchShapes();
    return shapes;
}

// The file is written before the loop, so only the read is timed, together with the release of the
// style at the end of each iteration.
void BM_OldEntitiesRead(benchmark::State& state) {
    const std::vector<BYTE> bytes = OldFile(Shapes());
    for (auto _ : state) {
        auto style = ReadOldBench(bytes);
        if (!style) state.SkipWithError("not read");
        benchmark::DoNotOptimize(style.get());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_OldEntitiesRead)->Unit(benchmark::kMillisecond);

void BM_OldEntitiesEveryPosition(benchmark::State& state) {
    auto style = ReadOldBench(OldFile(Shapes()));
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        // Returns the elements to the same state before each pass; it is paused out of the
        // measurement.
        MarkAllDirty(*style);
        state.ResumeTiming();
        CPoint p;
        // Sizes are the outer loop, so all points are asked for one size before the next begins.
        for (int s = 0; s < kSizes; ++s)
            for (POSITION pos = style->GetFirstElementPosition(); pos;) {
                COldElement* e = style->GetNextElement(pos);
                // The cast is unchecked, so the kind test has to come first; lines and curves are
                // passed over.
                if (e->GetKind() == COldElement::kPoint) static_cast<COldPoint*>(e)->GetPosition(s, p);
            }
    }
}
BENCHMARK(BM_OldEntitiesEveryPosition)->Unit(benchmark::kMillisecond);

void BM_OldEntitiesEveryPolyline(benchmark::State& state) {
    auto style = ReadOldBench(OldFile(Shapes()));
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        MarkAllDirty(*style);
        state.ResumeTiming();
        CPointList poly;
        for (POSITION pos = style->GetFirstElementPosition(); pos;) {
            COldElement* e = style->GetNextElement(pos);
            if (e->GetKind() != COldElement::kCurve) continue;
            // Unlike the position pass, this one finishes a curve in all 12 sizes before it moves
            // to the next. The list is only a place for the result, which nothing reads.
            for (int s = 0; s < kSizes; ++s) static_cast<COldCurve*>(e)->BuildPolyline(s, poly);
        }
    }
}
BENCHMARK(BM_OldEntitiesEveryPolyline)->Unit(benchmark::kMillisecond);

// ---- The template twin.

void BM_TemplateTwinRead(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    const std::vector<BYTE> bytes = TemplateFile(Shapes());
    for (auto _ : state) {
        auto style = ReadBenchTemplate(bytes);
        if (!style) state.SkipWithError("not read");
        benchmark::DoNotOptimize(style.get());
    }
}
BENCHMARK(BM_TemplateTwinRead)->Unit(benchmark::kMillisecond);

// The twin read, every element marked dirty before each timed pass.
template <class Pass>
void TimeTwinPass(benchmark::State& state, Pass pass) {
    // The settings are in place before the template is read, and all of this preparation happens
    // once, outside the timed loop.
    SetDefaultSettings();
    SetTemplateDefaults();
    auto style = ReadBenchTemplate(TemplateFile(Shapes()));
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < style->GetElementCount(); ++i) style->GetElementAt(i)->MarkDirty(-1);
        state.ResumeTiming();
        // Only this call is timed. The pass gets the style by reference and works on the same
        // object in each iteration.
        pass(*style);
    }
}

void BM_TemplateTwinEveryPosition(benchmark::State& state) {
    TimeTwinPass(state, [](CTplStyle& style) { WorkOutEveryPosition(style); });
}
BENCHMARK(BM_TemplateTwinEveryPosition)->Unit(benchmark::kMillisecond);

void BM_TemplateTwinEveryPolyline(benchmark::State& state) {
    // Asks for the polylines alone, with no separate pass over the points first, like the old
    // file's benchmark. The dynamic_cast gives null for points and lines, which skips them.
    TimeTwinPass(state, [](CTplStyle& style) {
        CPointList poly;
        for (int i = 0; i < style.GetElementCount(); ++i)
            if (auto* curve = dynamic_cast<CTplCurve*>(style.GetElementAt(i)))
                for (int s = 0; s < kSizes; ++s) curve->BuildPolyline(s, poly);
    });
}
BENCHMARK(BM_TemplateTwinEveryPolyline)->Unit(benchmark::kMillisecond);

}  // namespace
