// Points of an old design file that meet curves, and moved and polar points,
// in 12 sizes: 200 graded free points, 200 open splines of six of them, 100
// lines; 1,000 crossing and ray points on the splines (a line and a curve, two
// curves, a ray perpendicular to a direction, vertical and horizontal rays, a
// curve's tangent meeting a curve and a line, 125 of each kind), 300 moved and
// polar points (mirrored in a line and through a point, flipped and moved,
// turned by two directions, carried along, turned onto a ray, polar in a
// stored and a turned direction). Every position in every size; beside it the
// drafting template twin of the same drafting (the template bench's writer) in
// the same run, for the ratio.
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/OldBenchRead.h"
#include "../../tests/template/TksWriter.h"
#include "../common/BenchTemplate.h"

#include "legacy/entities/OldEntities.h"
#include "legacy/style/OldStyle.h"
#include "template/TplSettings.h"
#include "template/curves/TplCurve.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace old_curve_points_bench {
namespace {

constexpr int kSizes = 12;
constexpr int kBase = 5;
constexpr int kAnchors = 200;
constexpr int kSplines = 200;
constexpr int kLines = 100;

CPoint Graded(const CPoint& p, int size) { return {p.x + 20 * (size - kBase), p.y + 12 * (size - kBase)}; }
CPoint Anchor(int i) { return {(i % 20) * 3000, (i / 20) * 4000 + (i % 3) * 700}; }

// A construction: its sub-kind and the values of its record after the head
// (indices into anchors, then splines, then lines, then constructions).
struct CStep {
    int sub;
    std::vector<int> values;
    int formula = 0;
    double angle = 0.0;
};

int SplineAt(int i) { return kAnchors + i % kSplines; }
int LineAt(int i) { return kAnchors + kSplines + i % kLines; }

std::vector<std::vector<int>> Splines() {
    std::vector<std::vector<int>> s;
    for (int i = 0; i < kSplines; ++i) {
        std::vector<int> pts;
        for (int k = 0; k < 6; ++k) pts.push_back((i + k * 21) % kAnchors);
        s.push_back(pts);
    }
    return s;
}

std::vector<CStep> Steps() {
    std::vector<CStep> steps;
    const int kinds[] = {11, 12, 39, 41, 42, 44, 45, 11};
    for (int i = 0; i < 1000; ++i) {
        const int a = (i * 11) % kAnchors, b = (i * 13 + 5) % kAnchors, c = (i * 17 + 9) % kAnchors;
        const auto& pts = Splines()[static_cast<std::size_t>(i % kSplines)];
        switch (kinds[i % 8]) {
        case 11: steps.push_back({11, {LineAt(i), SplineAt(i), 1 + i % 3}}); break;
        case 12: steps.push_back({12, {SplineAt(i), SplineAt(i + 7), 1}}); break;
        case 39: steps.push_back({39, {1, a, b, c, SplineAt(i)}}); break;
        case 41: steps.push_back({41, {a, SplineAt(i), 1}}); break;
        case 42: steps.push_back({42, {a, SplineAt(i), 2}}); break;
        case 44: steps.push_back({44, {SplineAt(i), pts[2], SplineAt(i + 3), 1}}); break;
        default: steps.push_back({45, {SplineAt(i), pts[3], LineAt(i)}}); break;
        }
    }
    for (int i = 0; i < 300; ++i) {
        const int a = (i * 7) % kAnchors, b = (i * 7 + 1) % kAnchors, c = (i * 7 + 21) % kAnchors,
                  d = (i * 7 + 40) % kAnchors, e = (i * 7 + 61) % kAnchors;
        switch (i % 8) {
        case 0: steps.push_back({13, {a, b, c}}); break;
        case 1: steps.push_back({14, {a, b}}); break;
        case 2: steps.push_back({27, {i % 4, a, b, c, d}}); break;
        case 3: steps.push_back({33, {b, a, c, d}}); break;
        case 4: steps.push_back({34, {a, b, c, d, e}}); break;
        case 5: steps.push_back({47, {b, a, c, i % 2}}); break;
        case 6: steps.push_back({15, {a}, 1500 + i, 15.0 * i}); break;
        default: steps.push_back({18, {a, b, c}, 2000, 30.0}); break;
        }
    }
    return steps;
}

std::vector<BYTE> OldFile() {
    COldFile f;
    f.mode = 2;
    f.scale = 100;
    f.sizes.clear();
    for (int i = 0; i < kSizes; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = kBase;
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    f.dimensions.clear();
    for (int i = 0; i < kAnchors; ++i) {
        COldDraftedPointBody b;
        b.x = Anchor(i).x;
        b.y = Anchor(i).y;
        b.parametric = 0;
        for (int s = 0; s < kSizes; ++s) b.stored.push_back({Graded(Anchor(i), s).y, Graded(Anchor(i), s).x});
        f.elements.push_back({0, 0, 1, 1, b.Write(164, 2)});
    }
    for (const auto& pts : Splines()) {
        COldCurveBody c;
        c.indices = pts;
        c.first = pts.front();
        c.last = pts.back();
        f.elements.push_back({0, 0, 4, 1, c.Write(164, 1)});
    }
    for (int i = 0; i < kLines; ++i) {
        COldLineBody l;
        l.end1 = l.trim1 = (i * 3) % kAnchors;
        l.end2 = l.trim2 = (i * 3 + 41) % kAnchors;
        f.elements.push_back({0, 0, 2, 0, l.Write(164)});
    }
    for (const CStep& s : Steps()) {
        std::vector<BYTE> body;
        if (s.sub == 15) body = OldPolarPointBody(164, 1, s.values[0], OldConstant(s.formula), {}, s.angle);
        else if (s.sub == 18)
            body = OldPolarPointBody(164, 1, s.values[0], OldConstant(s.formula), {s.values[1], s.values[2]}, s.angle);
        else if (s.sub == 27) body = OldFlipMovePointBody(164, 1, s.values[0], {s.values.begin() + 1, s.values.end()});
        else if (s.sub == 39 || s.sub == 44 || s.sub == 45 || s.sub == 47) body = OldColouredIntsPointBody(1, 5, s.values);
        else if (s.sub == 41 || s.sub == 42) body = OldAngleCurvePointBody(164, 1, s.sub, 0.0, s.values);
        else if (s.sub == 11 || s.sub == 12) body = OldCrossingNumberPointBody(164, 1, s.values[0], s.values[1], s.values[2]);
        else body = OldRefsPointBody(164, 1, s.values);
        f.elements.push_back({0, 0, 1, s.sub, body});
    }
    return f.Write();
}

std::vector<BYTE> TemplateFile() {
    CTksFile f;
    f.mode = 2;
    f.sizes.clear();
    for (int i = 0; i < kSizes; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = kBase;
    f.measures = {{"Bust", std::vector<int>(kSizes, 900)}};
    for (int i = 0; i < kAnchors; ++i) {
        std::vector<std::pair<int, int>> perSize;
        for (int s = 0; s < kSizes; ++s) perSize.push_back({Graded(Anchor(i), s).x, Graded(Anchor(i), s).y});
        f.FreePoint(Anchor(i).x, Anchor(i).y, 1, 5, perSize);
    }
    for (const auto& pts : Splines()) f.Spline(pts);
    for (int i = 0; i < kLines; ++i) f.Line((i * 3) % kAnchors, (i * 3 + 41) % kAnchors);
    for (const CStep& s : Steps()) {
        CTksFormula d;
        d.constant = s.formula;
        if (s.sub == 15) f.Polar(15, s.values[0], d, s.angle);
        else if (s.sub == 18) f.PolarDir(s.values[0], d, s.values[1], s.values[2], s.angle);
        else f.IndexPoint(s.sub, s.values);
    }
    return f.Bytes();
}

void BM_OldCurvePointsEveryPosition(benchmark::State& state) {
    auto style = ReadOldBench(OldFile());
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        MarkAllDirty(*style);
        state.ResumeTiming();
        WorkOutEveryOldElement(*style, kSizes);
    }
    state.counters["elements"] = style->GetElementCount();
}
BENCHMARK(BM_OldCurvePointsEveryPosition)->Unit(benchmark::kMillisecond);

void BM_TemplateTwinCurvePointsEveryPosition(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    auto style = ReadBenchTemplate(TemplateFile());
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < style->GetElementCount(); ++i) style->GetElementAt(i)->MarkDirty(-1);
        state.ResumeTiming();
        WorkOutEveryPosition(*style);
        CPointList poly;
        for (int i = 0; i < style->GetElementCount(); ++i)
            if (auto* curve = dynamic_cast<CTplCurve*>(style->GetElementAt(i)))
                for (int s = 0; s < kSizes; ++s) curve->BuildPolyline(s, poly);
    }
    state.counters["elements"] = style->GetElementCount();
}
BENCHMARK(BM_TemplateTwinCurvePointsEveryPosition)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace old_curve_points_bench
