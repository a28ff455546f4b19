// The constructed drafting of an old design file in 12 sizes: 200 graded
// free points and 100 lines between them; 2,000 offset, distance and ratio
// points in 40 chains of 50 (each built on the one before); 500 line-crossing
// points (two lines, a foot, a line and a circle, a corner); 200 arcs and
// circles (through three points, about a centre). Every position in every
// size; the style's bounds at the base size with every label shown and laid
// out; beside each, the drafting template twin of the same drafting (the
// template bench's writer) in the same run, for the ratio.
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
#include "platform/TextMetrics.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace old_built_bench {
namespace {

constexpr int kSizes = 12;
// The size in which an anchor stands at its ungraded place; it is an index into the sizes, not a
// count.
constexpr int kBase = 5;
constexpr int kAnchors = 200;

// One construction of the drafting: its kind and its references by index.
struct CStep {
    enum EKind { kOffset, kDistance, kRatio, kLineLine, kFoot, kLineCircle, kCorner, kArc3, kCircle3, kArc, kCircle };
    EKind kind;
    std::vector<int> refs;
    // The offset, distance or radius, where the kind has one. Ratio points are written with the
    // fixed parts 3 and 1 in both files.
    int value = 0;
};

// The drafting free of any file format. OldFile and TemplateFile both write from it, so a change
// here reaches both sides of the ratio.
struct CDrafting {
    std::vector<CPoint> anchors;
    std::vector<std::pair<int, int>> lines;  // anchor indices
    std::vector<CStep> steps;                // after the anchors and lines
};

// Shifts by 20 and 12 a size from the base: size 0 gives (-100, -60), size 5 nothing, size 11
// (120, 72). As all anchors shift alike, the lines between them keep their slope in every size.
CPoint Graded(const CPoint& p, int size) { return {p.x + 20 * (size - kBase), p.y + 12 * (size - kBase)}; }

CDrafting Drafting() {
    CDrafting d;
    // A grid of 20 columns and 10 rows, with y staggered by 0, 500 or 1,000: anchors 0, 1 and 2
    // stand at (0, 0), (3000, 500) and (6000, 1000), so neighbours in a row are never level.
    for (int i = 0; i < kAnchors; ++i) d.anchors.push_back({(i % 20) * 3000, (i / 20) * 4000 + (i % 3) * 500});
    // Joins each even anchor to the next, but the first of every other row to one a row further
    // on: 0 to 21, 40 to 61. The last of these is 160 to 181, still inside the 200 anchors.
    for (int i = 0; i + 1 < kAnchors; i += 2) d.lines.push_back({i, i + 1 + (i % 40 == 0 ? 20 : 0)});
    const int firstStep = kAnchors + static_cast<int>(d.lines.size());
    // Wraps a number round the 100 lines and gives the element's index: line(107) is 207.
    auto line = [&](int k) { return kAnchors + k % static_cast<int>(d.lines.size()); };
    for (int chain = 0; chain < 40; ++chain) {
        int prev = chain * 5 % kAnchors;
        for (int i = 0; i < 50; ++i) {
            // The second reference is an anchor, so a step refers only to elements before it and
            // the chains stay independent of each other.
            const int toward = (chain * 7 + i * 3 + 1) % kAnchors;
            const CStep::EKind kind = i % 3 == 0 ? CStep::kOffset : i % 3 == 1 ? CStep::kDistance : CStep::kRatio;
            d.steps.push_back({kind, kind == CStep::kOffset ? std::vector<int>{prev} : std::vector<int>{prev, toward},
                               kind == CStep::kOffset ? 100 + i : 150});
            // The index of the step just added, which the next one builds on. The first chain
            // takes 300 to 349, and its last point can be worked out only through the 49 before
            // it.
            prev = firstStep + static_cast<int>(d.steps.size()) - 1;
        }
    }
    for (int i = 0; i < 500; ++i) {
        // Different strides modulo 200 spread the references over the whole grid instead of
        // keeping them to neighbours.
        const int a = (i * 11) % kAnchors, b = (i * 13 + 5) % kAnchors, c = (i * 17 + 9) % kAnchors;
        switch (i % 4) {
        case 0: d.steps.push_back({CStep::kLineLine, {line(i), line(i + 7)}}); break;
        case 1: d.steps.push_back({CStep::kFoot, {a, b, c}}); break;
        case 2: d.steps.push_back({CStep::kLineCircle, {a, line(i)}, 2500}); break;
        default: d.steps.push_back({CStep::kCorner, {a, b}}); break;
        }
    }
    for (int i = 0; i < 200; ++i) {
        // An anchor, the next one and the one 21 on: for i = 0 that is (0, 0), (3000, 500) and
        // (3000, 4000).
        const int a = (i * 7) % kAnchors, b = (i * 7 + 1) % kAnchors, c = (i * 7 + 21) % kAnchors;
        const CStep::EKind kinds[] = {CStep::kArc3, CStep::kCircle3, CStep::kArc, CStep::kCircle};
        // Each kind gets 50 curves. Only kCircle has two points, its centre and one on the circle;
        // kArc has its centre first, then its two ends.
        d.steps.push_back({kinds[i % 4], i % 4 == 3 ? std::vector<int>{a, b} : std::vector<int>{a, b, c}});
    }
    return d;
}

const CDrafting& Shapes() {
    static const CDrafting d = Drafting();
    return d;
}

std::vector<BYTE> OldFile(const CDrafting& d) {
    COldFile f;
    f.mode = 2;
    f.scale = 100;
    f.sizes.clear();
    for (int i = 0; i < kSizes; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = kBase;
    // Measures carry one value a size, so they have to be resized along with the size list.
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    f.dimensions.clear();
    for (const CPoint& p : d.anchors) {
        COldDraftedPointBody b;
        b.x = p.x;
        b.y = p.y;
        b.parametric = 0;
        // The old record stores y before x, the reverse of the template's pairs: anchor 0 in size
        // 0 is written as -60, -100.
        for (int s = 0; s < kSizes; ++s) b.stored.push_back({Graded(p, s).y, Graded(p, s).x});
        f.elements.push_back({0, 0, 1, 1, b.Write(164, 2)});
    }
    for (const auto& [a, b] : d.lines) {
        COldLineBody l;
        // Each trim names the line's own end, so nothing is cut off or extended.
        l.end1 = l.trim1 = a;
        l.end2 = l.trim2 = b;
        f.elements.push_back({0, 0, 2, 0, l.Write(164)});
    }
    COldLabelRecord length;
    // Shown labels are written into the constructions so that the bounds benchmark has labels to
    // lay out.
    length.shown = 1;
    COldLabelRecord ratio = length;
    ratio.kind = 3;
    for (const CStep& s : d.steps) {
        const std::vector<int>& r = s.refs;
        switch (s.kind) {
        case CStep::kOffset:
            f.elements.push_back({0, 0, 1, 2, OldOffsetPointBody(164, 1, r[0], OldConstant(s.value), OldConstant(50), length, length)});
            break;
        case CStep::kDistance:
            f.elements.push_back({0, 0, 1, 6, OldDistancePointBody(164, 1, r[0], r[1], OldConstant(s.value), length)});
            break;
        case CStep::kRatio:
            f.elements.push_back({0, 0, 1, 3, OldRatioPointBody(164, 1, r[0], r[1], OldParts(3, 1), ratio)});
            break;
        case CStep::kLineLine: f.elements.push_back({0, 0, 1, 9, OldRefsPointBody(164, 1, r)}); break;
        case CStep::kFoot: f.elements.push_back({0, 0, 1, 19, OldRefsPointBody(164, 1, r)}); break;
        case CStep::kLineCircle:
            f.elements.push_back({0, 0, 1, 21, OldLineCirclePointBody(164, 1, r[0], r[1], OldConstant(s.value), 1, length)});
            break;
        case CStep::kCorner: f.elements.push_back({0, 0, 1, 22, OldCornerPointBody(164, 1, r[0], 1, r[1], 0)}); break;
        default: {
            // The record's variant number, the same in the template file: 3 and 4 run through
            // three points, 7 and 8 about a centre.
            const int sub = s.kind == CStep::kArc3 ? 3 : s.kind == CStep::kCircle3 ? 4 : s.kind == CStep::kArc ? 7 : 8;
            COldArcBody a;
            a.points = r;
            // With a centre, r[0] isn't on the curve, so it starts at r[1]. An arc ends at r[2]
            // and a circle where it began: points 14, 15 and 35 as kArc run from 15 to 35, while
            // three points as kCircle3 begin and end at r[0].
            a.first = sub >= 7 ? r[1] : r[0];
            a.last = sub == 3 || sub == 7 ? r[2] : sub == 8 ? r[1] : r[0];
            f.elements.push_back({0, 0, 4, sub, a.Write(164, sub)});
            break;
        }
        }
    }
    return f.Write();
}

// Must add its elements in the order OldFile does, with the same values, or the references in the
// steps would name other elements and the ratio would compare different draftings.
std::vector<BYTE> TemplateFile(const CDrafting& d) {
    CTksFile f;
    f.mode = 2;
    f.sizes.clear();
    for (int i = 0; i < kSizes; ++i) f.sizes.push_back({"S" + std::to_string(i), i});
    f.base = kBase;
    f.measures = {{"Bust", std::vector<int>(kSizes, 900)}};
    for (const CPoint& p : d.anchors) {
        std::vector<std::pair<int, int>> perSize;
        for (int s = 0; s < kSizes; ++s) perSize.push_back({Graded(p, s).x, Graded(p, s).y});
        f.FreePoint(p.x, p.y, 1, 5, perSize);
    }
    for (const auto& [a, b] : d.lines) f.Line(a, b);
    auto constant = [](int v) {
        CTksFormula c;
        c.constant = v;
        return c;
    };
    for (const CStep& s : d.steps) {
        const std::vector<int>& r = s.refs;
        switch (s.kind) {
        case CStep::kOffset: f.OffsetPoint(r[0], constant(s.value), constant(50)); break;
        case CStep::kDistance: f.DistancePoint(6, r[0], r[1], constant(s.value)); break;
        case CStep::kRatio: f.RatioPoint(3, r[0], r[1], 3, 1, 0.0, 1); break;
        case CStep::kLineLine: f.LineLinePoint(r[0], r[1]); break;
        case CStep::kFoot: f.IndexPoint(19, r); break;
        case CStep::kLineCircle: f.LineCircle(r[0], r[1], constant(s.value), 1); break;
        // The 1 and 0 after the two points are the same choices the old corner body gets.
        case CStep::kCorner: f.IndexPoint(22, {r[0], 1, r[1], 0}); break;
        default: {
            const int sub = s.kind == CStep::kArc3 ? 3 : s.kind == CStep::kCircle3 ? 4 : s.kind == CStep::kArc ? 7 : 8;
            f.RoundCurve(sub, r, 1);
            break;
        }
        }
    }
    return f.Bytes();
}

void BM_OldBuiltEveryPosition(benchmark::State& state) {
    auto style = ReadOldBench(OldFile(Shapes()));
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        // Marked outside the timing, so each pass works the positions out again and the marking
        // itself isn't counted.
        MarkAllDirty(*style);
        state.ResumeTiming();
        WorkOutEveryOldElement(*style, kSizes);
    }
    state.counters["elements"] = style->GetElementCount();
}
BENCHMARK(BM_OldBuiltEveryPosition)->Unit(benchmark::kMillisecond);

void BM_OldBuiltLabelledBounds(benchmark::State& state) {
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    auto style = ReadOldBench(OldFile(Shapes()));
    if (!style) return state.SkipWithError("not read");
    const int base = style->GetBaseSizeIndex();
    CPoint p;
    for (POSITION pos = style->GetFirstElementPosition(); pos;) {
        COldElement* e = style->GetNextElement(pos);
        e->UpdateLabels(1);
        // Points are worked out at the base size before the loop, and p is thrown away: the timed
        // part is meant to be the bounds and labels, not the first construction.
        if (e->GetKind() == COldElement::kPoint) static_cast<COldPoint*>(e)->GetPosition(base, p);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Tells each element it has changed before every pass, untimed, so that GetBounds doesn't
        // merely repeat an answer kept from the last one.
        for (POSITION pos = style->GetFirstElementPosition(); pos;) style->GetNextElement(pos)->OnChanged();
        state.ResumeTiming();
        benchmark::DoNotOptimize(style->GetBounds(base));
    }
    SetScreenTextMetrics(nullptr);
}
BENCHMARK(BM_OldBuiltLabelledBounds)->Unit(benchmark::kMillisecond);

// ---- The template twin.

std::unique_ptr<CTplStyle> ReadTwin() {
    // Both sets of defaults go in before the template is read.
    SetDefaultSettings();
    SetTemplateDefaults();
    return ReadBenchTemplate(TemplateFile(Shapes()));
}

void BM_TemplateTwinBuiltEveryPosition(benchmark::State& state) {
    auto style = ReadTwin();
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < style->GetElementCount(); ++i) style->GetElementAt(i)->MarkDirty(-1);
        state.ResumeTiming();
        WorkOutEveryPosition(*style);
        // Curves are also built as polylines in all 12 sizes, inside the timing; the cast passes
        // over the elements that aren't curves. One list serves every call.
        CPointList poly;
        for (int i = 0; i < style->GetElementCount(); ++i)
            if (auto* curve = dynamic_cast<CTplCurve*>(style->GetElementAt(i)))
                for (int s = 0; s < kSizes; ++s) curve->BuildPolyline(s, poly);
    }
    state.counters["elements"] = style->GetElementCount();
}
BENCHMARK(BM_TemplateTwinBuiltEveryPosition)->Unit(benchmark::kMillisecond);

void BM_TemplateTwinBuiltLabelledBounds(benchmark::State& state) {
    CFakeTextMetrics fake;
    SetScreenTextMetrics(&fake);
    auto style = ReadTwin();
    if (!style) return state.SkipWithError("not read");
    const int base = style->GetBaseSizeIndex();
    for (int i = 0; i < style->GetElementCount(); ++i) style->GetElementAt(i)->ShowLabels(1);
    // Done after the labels are switched on and before the loop, so the first timed pass doesn't
    // pay for the constructions.
    WorkOutEveryPosition(*style);
    for (auto _ : state) {
        state.PauseTiming();
        // The twin's counterpart of OnChanged in the old benchmark, likewise untimed.
        for (int i = 0; i < style->GetElementCount(); ++i) style->GetElementAt(i)->OnBaseChanged();
        state.ResumeTiming();
        benchmark::DoNotOptimize(style->GetBounds(base));
    }
    SetScreenTextMetrics(nullptr);
}
BENCHMARK(BM_TemplateTwinBuiltLabelledBounds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace old_built_bench
