// Points of an old design file that meet curves, and moved and polar points,
// in 12 sizes: 200 graded free points, 200 open splines of six of them, 100
// lines, 50 circles; 1,000 crossing and ray points on them (two circles, a
// line and a curve, two curves, along a curve's tangent, a ray perpendicular
// to a direction, at an angle to the x axis, vertical and horizontal rays, at
// an angle to a direction, a curve's tangent meeting a curve and a line, a
// common tangent of two circles: 12 kinds, about 83 of each), 300 moved and
// polar points (mirrored in a line and through a point, flipped and moved,
// turned by two directions, carried along, turned onto a ray, polar in a
// stored and a turned direction, turned by a stored angle, along an arc: 30
// of each). Every position in every size; beside it the drafting template
// twin of the same drafting (the template bench's writer) in the same run, for
// the ratio.
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/OldBenchRead.h"
#include "template/TksWriter.h"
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
// These counts fix where each group starts in the element list, since elements refer to each other
// by position: anchors from 0, splines from 200, lines from 400, circles from 500 and
// constructions from 550. Both writers must add the groups in this order, or the indices worked
// out below point at the wrong elements.
constexpr int kAnchors = 200;
constexpr int kSplines = 200;
constexpr int kLines = 100;
constexpr int kCircles = 50;

// The base size keeps the anchor itself and the others move in even steps: size 0 lies at (-100,
// -60) from it, size 11 at (+120, +72). All anchors of a size move alike, so the distances between
// them are the same in every size.
CPoint Graded(const CPoint& p, int size) { return {p.x + 20 * (size - kBase), p.y + 12 * (size - kBase)}; }
// Rows of 20, with a stagger that puts neighbours in a row at different heights. Anchor 43 is
// column 3 of row 2: x = 9000, y = 8000 + 1 * 700 = 8700.
CPoint Anchor(int i) { return {(i % 20) * 3000, (i / 20) * 4000 + (i % 3) * 700}; }

// A construction: its sub-kind and the values of its record after the head
// (indices into anchors, then splines, then lines, then constructions).
struct CStep {
    // The sub-kind goes into the old file's record unchanged, and it also chooses the body writer
    // there and the matching call in the template file.
    int sub;
    std::vector<int> values;
    // A constant distance for the kinds that take one. It stands before the angle, so a step with
    // an angle alone must spell out the 0 in its braces.
    int formula = 0;
    double angle = 0.0;
};

// The three helpers wrap any counter into their group, so callers can pass i or i + 7 unchecked.
// For 207 they give 207, 407 and 507.
int SplineAt(int i) { return kAnchors + i % kSplines; }
int LineAt(int i) { return kAnchors + kSplines + i % kLines; }
int CircleAt(int i) { return kAnchors + kSplines + kLines + i % kCircles; }
// Circle i: about anchor 4i through the anchor after it (about 3,000 units).
int CircleCentre(int i) { return (i * 4) % kAnchors; }

// Both writers and Steps call this, so the point lists agree. A stride of 21 goes one row on and
// one column along, and since 5 * 21 = 105 is below 200, the six points of a spline are all
// different. Spline 190 runs through 190, 11, 32, 53, 74 and 95.
std::vector<std::vector<int>> Splines() {
    std::vector<std::vector<int>> s;
    for (int i = 0; i < kSplines; ++i) {
        std::vector<int> pts;
        for (int k = 0; k < 6; ++k) pts.push_back((i + k * 21) % kAnchors);
        s.push_back(pts);
    }
    return s;
}

// Each index in a step names an anchor, spline, line or circle, never another construction, so a
// step depends on nothing added after element 549. The first loop gives 84 steps to each of the
// first four kinds and 83 to the other eight. The result is the same on each call, which keeps the
// two files twins.
std::vector<CStep> Steps() {
    std::vector<CStep> steps;
    const std::vector<std::vector<int>> splines = Splines();
    const int kinds[] = {10, 11, 12, 37, 39, 40, 41, 42, 43, 44, 45, 48};
    for (int i = 0; i < 1000; ++i) {
        // The multipliers spread the anchors over the grid. a never equals b or c, as 2i + 5 and
        // 6i + 9 are odd and so no multiple of 200. b equals c only when i % 50 is 49, an odd i,
        // while kinds 39 and 43, which use both, fall on even i.
        const int a = (i * 11) % kAnchors, b = (i * 13 + 5) % kAnchors, c = (i * 17 + 9) % kAnchors;
        // The points of the very spline that SplineAt(i) names, so that pts[2] and pts[3] below
        // lie on the curve they are paired with. Changing one without the other breaks that.
        const std::vector<int>& pts = splines[static_cast<std::size_t>(i % kSplines)];
        switch (kinds[i % 12]) {
        // i is a multiple of 12 here, so a is a multiple of 4 and never the last anchor of a row.
        // The two anchors are thus row neighbours, about 3,081 or 3,311 apart, less than the 5,000
        // that the two distances of 2500 make together.
        case 10: steps.push_back({10, {a, (a + 1) % kAnchors, i % 2}, 2500}); break;
        case 11: steps.push_back({11, {LineAt(i), SplineAt(i), 1 + i % 3}}); break;
        case 12: steps.push_back({12, {SplineAt(i), SplineAt(i + 7), 1}}); break;
        case 37: steps.push_back({37, {SplineAt(i), pts[2], i % 2}, 500}); break;
        case 39: steps.push_back({39, {1, a, b, c, SplineAt(i)}}); break;
        // With i % 12 at 5, the angle takes the values 35, 47, 59, 71 and 83.
        case 40: steps.push_back({40, {a, SplineAt(i), 1}, 0, 30.0 + i % 60}); break;
        case 41: steps.push_back({41, {a, SplineAt(i), 1}}); break;
        case 42: steps.push_back({42, {a, SplineAt(i), 2}}); break;
        case 43: steps.push_back({43, {a, b, c, SplineAt(i), 1}, 0, 45.0}); break;
        case 44: steps.push_back({44, {SplineAt(i), pts[2], SplineAt(i + 3), 1}}); break;
        case 45: steps.push_back({45, {SplineAt(i), pts[3], LineAt(i)}}); break;
        default: steps.push_back({48, {CircleAt(i), CircleAt(i + 1), i % 2, (i / 2) % 2}}); break;
        }
    }
    for (int i = 0; i < 300; ++i) {
        // The offsets 0, 1, 21, 40 and 61 are distinct and below 200, so the five anchors of a
        // step always differ, wrapped or not.
        const int a = (i * 7) % kAnchors, b = (i * 7 + 1) % kAnchors, c = (i * 7 + 21) % kAnchors,
                  d = (i * 7 + 40) % kAnchors, e = (i * 7 + 61) % kAnchors;
        switch (i % 10) {
        case 0: steps.push_back({13, {a, b, c}}); break;
        case 1: steps.push_back({14, {a, b}}); break;
        case 2: steps.push_back({27, {i % 4, a, b, c, d}}); break;
        case 3: steps.push_back({33, {b, a, c, d}}); break;
        case 4: steps.push_back({34, {a, b, c, d, e}}); break;
        case 5: steps.push_back({47, {b, a, c, i % 2}}); break;
        // The angle is not reduced to one turn: it grows from 90 at i = 6 to 4440 at i = 296.
        case 6: steps.push_back({15, {a}, 1500 + i, 15.0 * i}); break;
        case 7: steps.push_back({18, {a, b, c}, 2000, 30.0}); break;
        case 8: steps.push_back({26, {a, b}, 0, 12.0 * i}); break;
        default: steps.push_back({46, {a, b, i % 2}, 1500 + 10 * i}); break;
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
    // Each measure needs one value per size, so the lists are brought to the 12 sizes set above.
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    f.dimensions.clear();
    for (int i = 0; i < kAnchors; ++i) {
        COldDraftedPointBody b;
        b.x = Anchor(i).x;
        b.y = Anchor(i).y;
        b.parametric = 0;
        // The pair is stored y first, the reverse of the template writer's order.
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
    for (int i = 0; i < kCircles; ++i) {
        COldArcBody c;
        // The centre comes first, then the point the circle passes through. The largest centre is
        // 4 * 49 = 196, so the + 1 stays inside the anchors without a wrap. First and last are the
        // same point, which closes the curve.
        c.points = {CircleCentre(i), CircleCentre(i) + 1};
        c.first = c.last = CircleCentre(i) + 1;
        f.elements.push_back({0, 0, 4, 8, c.Write(164, 8)});
    }
    for (const CStep& s : Steps()) {
        std::vector<BYTE> body;
        const std::vector<int>& v = s.values;
        // The record layout depends on the sub-kind, so each group has its own body writer. Kinds
        // 13, 14, 33 and 34 reach the final branch, which writes the values as a plain list. For
        // 27 the leading value is an option and not an index, so it is passed apart from the four
        // anchors.
        if (s.sub == 10)
            body = OldCircleCirclePointBody(164, 1, v[0], OldConstant(s.formula), v[1], OldConstant(s.formula), v[2]);
        else if (s.sub == 37) body = OldCurveChordPointBody(164, 1, v[0], v[1], v[2], OldConstant(s.formula));
        else if (s.sub == 26) body = OldRotatePointBody(164, 1, s.angle, v[0], v[1]);
        else if (s.sub == 46) body = OldArcDistancePointBody(1, v[0], v[1], v[2], OldConstant(s.formula));
        else if (s.sub == 15) body = OldPolarPointBody(164, 1, s.values[0], OldConstant(s.formula), {}, s.angle);
        else if (s.sub == 18)
            body = OldPolarPointBody(164, 1, s.values[0], OldConstant(s.formula), {s.values[1], s.values[2]}, s.angle);
        else if (s.sub == 27) body = OldFlipMovePointBody(164, 1, s.values[0], {s.values.begin() + 1, s.values.end()});
        else if (s.sub == 39 || s.sub == 44 || s.sub == 45 || s.sub == 47 || s.sub == 48)
            body = OldColouredIntsPointBody(1, 5, s.values);
        else if (s.sub >= 40 && s.sub <= 43) body = OldAngleCurvePointBody(164, 1, s.sub, s.angle, s.values);
        else if (s.sub == 11 || s.sub == 12) body = OldCrossingNumberPointBody(164, 1, s.values[0], s.values[1], s.values[2]);
        else body = OldRefsPointBody(164, 1, s.values);
        f.elements.push_back({0, 0, 1, s.sub, body});
    }
    return f.Write();
}

// Adds the same shapes in the same order as OldFile, so the indices in Steps and Splines hold here
// without translation.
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
    for (int i = 0; i < kCircles; ++i) f.RoundCurve(8, {CircleCentre(i), CircleCentre(i) + 1});
    for (const CStep& s : Steps()) {
        CTksFormula d;
        d.constant = s.formula;
        const std::vector<int>& v = s.values;
        // Kinds with a distance, an angle or separate options have calls of their own. The rest,
        // such as 11, 13 and 27, hold nothing but integers and pass their value list on as it is.
        if (s.sub == 10) f.CircleCircle(v[0], d, v[1], d, v[2]);
        else if (s.sub == 37) f.TangentDistance(v[0], v[1], v[2], d);
        else if (s.sub == 40) f.AngleCurve(40, s.angle, {v[0]}, v[1], v[2]);
        else if (s.sub == 43) f.AngleCurve(43, s.angle, {v[0], v[1], v[2]}, v[3], v[4]);
        else if (s.sub == 48) f.TangentPoint(v[0], v[1], v[2], v[3]);
        else if (s.sub == 26) f.RotatePoint(s.angle, v[0], v[1]);
        else if (s.sub == 46) f.ArcDistance(v[0], v[1], v[2], d);
        else if (s.sub == 15) f.Polar(15, s.values[0], d, s.angle);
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
        // Done before each pass and outside the timing, so that each iteration starts from the
        // same state and not from the results of the one before.
        MarkAllDirty(*style);
        state.ResumeTiming();
        WorkOutEveryOldElement(*style, kSizes);
    }
    state.counters["elements"] = style->GetElementCount();
    // Counts the points that yield a position in the base size, anchors included, so at most 200 +
    // 1,300 = 1,500. The twin reports the same counter, which shows whether both runs placed as
    // many points.
    int placed = 0;
    CPoint p;
    for (POSITION pos = style->GetFirstElementPosition(); pos;) {
        COldElement* e = style->GetNextElement(pos);
        if (e->GetKind() == COldElement::kPoint && static_cast<COldPoint*>(e)->GetPosition(kBase, p)) ++placed;
    }
    state.counters["placed"] = placed;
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
        // The curves' polylines belong to the timed work too, in every size; the points themselves
        // are done by the call above.
        CPointList poly;
        for (int i = 0; i < style->GetElementCount(); ++i)
            if (auto* curve = dynamic_cast<CTplCurve*>(style->GetElementAt(i)))
                for (int s = 0; s < kSizes; ++s) curve->BuildPolyline(s, poly);
    }
    state.counters["elements"] = style->GetElementCount();
    int placed = 0;
    CPoint p;
    // The null test skips the elements that are not points, as the loop runs over lines and curves
    // as well.
    for (int i = 0; i < style->GetElementCount(); ++i)
        if (CTplPoint* point = style->GetPointAt(i); point && point->GetPosition(kBase, p)) ++placed;
    state.counters["placed"] = placed;
}
BENCHMARK(BM_TemplateTwinCurvePointsEveryPosition)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace old_curve_points_bench
