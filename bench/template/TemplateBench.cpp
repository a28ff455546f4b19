// A graded template of 5,000 points (sub-kinds 1, 2, 9 and 20 in chains of
// 50), 1,000 lines and 12 sizes: reading it, every position in every size,
// and a change propagated from the point every chain starts from. And 300
// open splines of 12 points, two of them anchors, in 12 sizes: every curve's
// polyline in every size, and one moved anchor with the rebuild of its
// splines in every size. And 2,000 polar points showing their distance and
// angle labels: the style's bounds at the base size with every label laid
// out and measured anew, and again with the layouts kept. And the crossing
// nearest to a spot of one line with a template of 3,000 lines and 1,000
// polylines of 100 vertices, as the template pieces ask for it. And a
// piece's cut line round 2,000 outline points, in one size and in 20; and
// 140 darts and pleats of every framed kind placed by points on it, with its
// cut line, in 20.
#include "template/TksWriter.h"
#include "../common/BenchTemplate.h"
#include "../common/ChainTemplate.h"

#include "template/TplSettings.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/curves/TplCurvePolyline.h"
#include "template/elements/TplLine.h"
#include "template/items/TplPieceKnifePleat.h"
#include "template/items/TplPieceLegDarts.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPieceTaperedDarts.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/points/TplPoint.h"
#include "template/points/TplPointConstructions.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

std::vector<BYTE> BenchTemplate() { return ChainTemplateFile().Bytes(); }

void BM_TemplateRead(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    const std::vector<BYTE> bytes = BenchTemplate();
    for (auto _ : state) benchmark::DoNotOptimize(ReadBenchTemplate(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_TemplateRead)->Unit(benchmark::kMillisecond);

void BM_TemplateEveryPosition(benchmark::State& state) {
    auto style = ReadBenchTemplate(BenchTemplate());
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < style->GetElementCount(); ++i) style->GetElementAt(i)->MarkDirty(-1);
        state.ResumeTiming();
        WorkOutEveryPosition(*style);
    }
    state.counters["elements"] = style->GetElementCount();
}
BENCHMARK(BM_TemplateEveryPosition)->Unit(benchmark::kMillisecond);

void BM_TemplatePropagateFromRoot(benchmark::State& state) {
    auto style = ReadBenchTemplate(BenchTemplate());
    for (auto _ : state) style->PropagateChange(style->GetElementAt(0), 1);
}
BENCHMARK(BM_TemplatePropagateFromRoot)->Unit(benchmark::kMillisecond);

// 300 splines in groups of ten sharing their two anchors (offset points over
// the measurement, so they grade); the ten other points of each spline follow
// their segment (relative points), so they are carried by the anchors.
std::vector<BYTE> SplineTemplate() {
    CTksFile f = TwelveSizeFile();
    const int root = f.FreePoint(0, 0);
    for (int group = 0; group < 30; ++group) {
        CTksFormula fx;
        fx.terms.push_back({1, 0, -1, 1, 1.0, 4.0});
        fx.constant = group * 500;
        CTksFormula fy;
        fy.constant = 0;
        const int first = f.OffsetPoint(root, fx, fy);
        fx.terms[0].denominator = 2.0;
        fy.constant = 3000;
        const int last = f.OffsetPoint(root, fx, fy);
        for (int k = 0; k < 10; ++k) {
            std::vector<int> points{first};
            for (int i = 1; i <= 10; ++i)
                points.push_back(f.RelativePoint(group * 500 + 40 * i + 13 * k, 300 * i - 200 * ((i + k) % 3), 0, first, last));
            points.push_back(last);
            f.Spline(points);
        }
    }
    return f.Bytes();
}

void EveryPolyline(CTplStyle& style) {
    CPointList polyline;
    for (int i = 0; i < style.GetElementCount(); ++i) {
        auto* curve = dynamic_cast<CTplCurve*>(style.GetElementAt(i));
        if (!curve) continue;
        for (int s = 0; s < style.GetSizeCount(); ++s) {
            polyline.RemoveAll();
            curve->BuildPolyline(s, polyline);
        }
    }
}

void BM_TemplateEverySplinePolyline(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    auto style = ReadBenchTemplate(SplineTemplate());
    if (!style) {
        state.SkipWithError("template did not read");
        return;
    }
    int curves = 0;
    for (int i = 0; i < style->GetElementCount(); ++i) curves += style->GetElementAt(i)->GetKind() == CTplElement::kCurve;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < style->GetElementCount(); ++i) style->GetElementAt(i)->MarkDirty(-1);
        state.ResumeTiming();
        EveryPolyline(*style);
    }
    state.counters["curves"] = curves;
}
BENCHMARK(BM_TemplateEverySplinePolyline)->Unit(benchmark::kMillisecond);

// One anchor moves (its formula's constant changes): the change reaches its
// ten splines, which are rebuilt in every size.
void BM_TemplateMoveAnchorRebuildSplines(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    auto style = ReadBenchTemplate(SplineTemplate());
    if (!style) {
        state.SkipWithError("template did not read");
        return;
    }
    EveryPolyline(*style);
    CTplElement* anchor = style->GetElementAt(1);
    std::vector<CTplElement*> splines;
    for (int i = 0; i < style->GetElementCount(); ++i) {
        CTplElement* e = style->GetElementAt(i);
        if (e->GetKind() == CTplElement::kCurve && e->RefersTo(anchor)) splines.push_back(e);
    }
    CPointList polyline;
    for (auto _ : state) {
        style->PropagateChange(anchor, 1);
        for (CTplElement* e : splines)
            for (int s = 0; s < style->GetSizeCount(); ++s) {
                polyline.RemoveAll();
                static_cast<CTplCurve*>(e)->BuildPolyline(s, polyline);
            }
    }
    state.counters["splines"] = static_cast<double>(splines.size());
}
BENCHMARK(BM_TemplateMoveAnchorRebuildSplines)->Unit(benchmark::kMillisecond);

// 2,000 polar points round 40 centres, every one with a distance of its own
// and an angle; their labels shown.
std::unique_ptr<CTplStyle> LabelledStyle() {
    CTksFile f = TwelveSizeFile();
    for (int c = 0; c < 40; ++c) {
        const int centre = f.FreePoint(c * 5000, (c % 7) * 3000);
        for (int k = 0; k < 50; ++k) {
            CTksFormula d;
            d.terms.push_back({1, 0, -1, 1, 1.0, 10.0});
            d.constant = 500 + 37 * k;
            f.Polar(15, centre, d, k * 7.0 - 170.0);
        }
    }
    auto style = ReadBenchTemplate(f.Bytes());
    if (style)
        for (CTplElement* e : style->Elements()) {
            e->SetVisible(1);
            e->ShowLabels(1);
        }
    return style;
}

void BM_TemplateLabelledBoundsFirst(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    auto style = LabelledStyle();
    if (!style) {
        state.SkipWithError("template did not read");
        return;
    }
    const int base = style->GetBaseSizeIndex();
    for (auto _ : state) {
        state.PauseTiming();
        for (CTplElement* e : style->Elements()) e->OnBaseChanged();
        state.ResumeTiming();
        benchmark::DoNotOptimize(style->GetBounds(base));
    }
    state.counters["points"] = style->GetElementCount();
}
BENCHMARK(BM_TemplateLabelledBoundsFirst)->Unit(benchmark::kMillisecond);

void BM_TemplateLabelledBoundsAgain(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    auto style = LabelledStyle();
    if (!style) {
        state.SkipWithError("template did not read");
        return;
    }
    const int base = style->GetBaseSizeIndex();
    style->GetBounds(base);
    for (auto _ : state) benchmark::DoNotOptimize(style->GetBounds(base));
}
BENCHMARK(BM_TemplateLabelledBoundsAgain)->Unit(benchmark::kMillisecond);

// 3,000 short lines on a grid and 1,000 zigzag polylines of 100 vertices
// across it, one size, every curve built once.
std::unique_ptr<CTplStyle> CrossingStyle(CTplLine*& probe) {
    auto style = std::make_unique<CTplStyle>();
    style->AddSize(0, "M", 1, 1);
    style->SetBaseSizeIndex(0);
    const auto point = [&](int x, int y) {
        auto* p = new CTplPointFree(style.get(), 0, CPoint(x, y));
        style->AddElement(p);
        return static_cast<CTplPoint*>(p);
    };
    for (int i = 0; i < 3000; ++i) {
        const int x = (i % 60) * 1000;
        const int y = (i / 60) * 1000;
        auto* l = new CTplLine(style.get(), 2, 0, 1, point(x, y), point(x + 600, y + 400));
        style->AddElement(l);
        l->SetVisible(1);
    }
    for (int c = 0; c < 1000; ++c) {
        std::vector<CTplPoint*> points;
        const int x0 = (c % 40) * 1500;
        const int y0 = (c / 40) * 2000;
        for (int k = 0; k < 100; ++k) points.push_back(point(x0 + k * 15, y0 + (k % 2) * 300));
        auto* curve = new CTplCurvePolyline(style.get(), 3, 0, 1, points);
        style->AddElement(curve);
        curve->SetVisible(1);
        CPointList built;
        curve->BuildPolyline(0, built);
    }
    probe = new CTplLine(style.get(), 2, 0, 1, point(20000, 20100), point(23000, 20100));
    style->AddElement(probe);
    probe->SetVisible(1);
    return style;
}

void BM_TemplateNearestCrossing(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    CTplLine* probe = nullptr;
    auto style = CrossingStyle(probe);
    CTplElement* other = nullptr;
    CPoint at;
    double distance = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(style->FindNearestCrossing(probe, CPoint(21000, 20100), 200.0, &other, &at, &distance));
    state.counters["elements"] = style->GetElementCount();
}
BENCHMARK(BM_TemplateNearestCrossing)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- the cut line of a template piece ------------------------------------------------

namespace {

// A piece outline of 2,000 points in 20 sizes: a zigzag round a circle of
// 1 m (convex and concave corners in turn), each size 1 % larger, joined from
// 2,000 lines, with a seam-allowance entry on every tenth point running
// through corner types 1 to 15 (widths 10 mm tapering to 15 mm, extension 3 mm).
struct COutlineBench {
    CTplStyle style;
    std::unique_ptr<CTplPiece> piece;
    CTplPieceBorder* border = nullptr;

    COutlineBench() {
        SetDefaultSettings();
        SetTemplateDefaults();
        style.SetScale(100);
        for (int s = 0; s < 20; ++s) style.AddSize(s, "S" + std::to_string(s), s, 1);
        style.SetBaseSizeIndex(10);
        const int n = 2000;
        std::vector<CTplPoint*> points;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / n;
            const double r = i % 2 ? 97000.0 : 100000.0;
            auto* p = new CTplPointFree(&style, WORD(5), CPoint(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a))));
            p->SetParametric(0);
            for (int s = 0; s < 20; ++s) {
                const double k = 1.0 + 0.01 * (s - 10);
                p->SetStoredPosition(s, static_cast<int>(k * r * std::cos(a)), static_cast<int>(k * r * std::sin(a)));
            }
            style.AddElement(p);
            points.push_back(p);
        }
        piece = std::make_unique<CTplPiece>(&style);
        border = new CTplPieceBorder(piece.get());
        piece->AddItem(border);
        for (int i = 0; i < n; ++i) {
            CTplPoint* a = points[static_cast<std::size_t>(i)];
            CTplPoint* b = points[static_cast<std::size_t>((i + 1) % n)];
            auto* line = new CTplLine(&style, WORD(5), 0, 1, a, b);
            style.AddElement(line);
            border->AddSegment(line, a, b);
        }
        for (int i = 0; i < n; i += 10)
            border->AddOuter(points[static_cast<std::size_t>(i)], 1000, 1500, 1 + (i / 10) % 15, 300);
    }
};

void BM_TemplateBuildOuterOutline(benchmark::State& state) {
    COutlineBench b;
    CPointList drafted;
    b.border->GetPolyline(10, drafted);
    for (auto _ : state) b.border->BuildOuterOutline(10, drafted);
    CPointList outer;
    b.border->GetOuterPolyline(10, outer);
    state.counters["points"] = drafted.GetCount();
    state.counters["cut points"] = outer.GetCount();
}
BENCHMARK(BM_TemplateBuildOuterOutline)->Unit(benchmark::kMillisecond);

void BM_TemplateOutlineEverySize(benchmark::State& state) {
    COutlineBench b;
    CPointList outline;
    for (auto _ : state) {
        b.border->MarkDirty(-1);
        for (int s = 0; s < 20; ++s) b.border->GetOuterPolyline(s, outline);
    }
    state.counters["sizes"] = 20;
}
BENCHMARK(BM_TemplateOutlineEverySize)->Unit(benchmark::kMillisecond);

// The outline above with 200 notches along it and 10 V-darts cut into it.
struct CItemsBench : COutlineBench {
    CItemsBench() {
        std::vector<CTplPoint*> points;
        for (CTplElement* e : style.Elements())
            if (e->GetKind() == CTplElement::kPoint) points.push_back(static_cast<CTplPoint*>(e));
        for (int i = 0; i < 200; ++i) {
            auto* notch = new CTplPieceNotch(piece.get());
            CTplPieceNotch::CParams p;
            p.pointA = points[static_cast<std::size_t>(i * 10)];
            p.distance = 500;
            p.depth = 600;
            p.width = 300;
            p.notchType = 1 + i % 5;
            notch->SetParams(p);
            piece->AddItem(notch);
        }
        for (int i = 0; i < 10; ++i) {
            const double a = 2.0 * 3.14159265358979 * (i * 200 + 105) / 2000;
            auto* apex = new CTplPointFree(&style, WORD(5),
                                           CPoint(static_cast<int>(70000 * std::cos(a)), static_cast<int>(70000 * std::sin(a))));
            style.AddElement(apex);
            auto* dart = new CTplPieceVDart1(piece.get());
            CTplPieceVDart1::CParams p;
            p.base = points[static_cast<std::size_t>(i * 200 + 105)];
            p.apex = apex;
            p.width.SetAll(&style, {}, 3000, 1.0, 1.0, 0);
            p.foldSide = 1 + i % 2;
            dart->SetParams(p);
            piece->AddItem(dart);
        }
    }
};

void BM_TemplatePieceItemsEverySize(benchmark::State& state) {
    CItemsBench b;
    for (auto _ : state) {
        b.piece->MarkDirty(-1);
        for (int s = 0; s < 20; ++s) b.piece->Recompute(s);
    }
    state.counters["items"] = b.piece->GetItemCount();
}
BENCHMARK(BM_TemplatePieceItemsEverySize)->Unit(benchmark::kMillisecond);

void BM_TemplateShapedOuterOutline(benchmark::State& state) {
    CItemsBench b;
    b.piece->Recompute(10);
    CPointList outline;
    for (auto _ : state) b.piece->GetShapedOuterOutline(10, outline);
    state.counters["points"] = outline.GetCount();
}
BENCHMARK(BM_TemplateShapedOuterOutline)->Unit(benchmark::kMillisecond);

// What the benchmark of darts and pleats placed by points on the outline
// above uses: its points, points inside at a radius, constant widths and
// pleats across the piece.
struct CPlacedItemsBench : COutlineBench {
    std::vector<CTplPoint*> outline;

    CPlacedItemsBench() {
        for (CTplElement* e : style.Elements())
            if (e->GetKind() == CTplElement::kPoint) outline.push_back(static_cast<CTplPoint*>(e));
    }
    CTplPoint* On(int at) { return outline[static_cast<std::size_t>(at % 2000)]; }

    CTplPoint* Inside(int at, double radius) {
        const double a = 2.0 * 3.14159265358979 * at / 2000;
        return AddBenchPoint(style, CPoint(static_cast<int>(radius * std::cos(a)), static_cast<int>(radius * std::sin(a))));
    }
    CTplFormula Constant(int value) { return BenchConstant(style, value); }
    // A pleat across the piece along x = const, as the parallel pleats of
    // a skirt lie.
    template <class Pleat>
    void AddPleat(int x, int side) {
        auto* pleat = new Pleat(piece.get());
        typename Pleat::CParams p;
        for (auto [at, y] : {std::pair{&p.pointA, -30000}, std::pair{&p.pointB, 30000}}) {
            auto* point = new CTplPointFree(&style, WORD(5), CPoint(x, y));
            style.AddElement(point);
            *at = point;
        }
        p.widthA = Constant(1500);
        p.widthB = Constant(1000);
        p.foldSide = side;
        p.notchType = 2;
        p.notchDepth = 300;
        p.notchWidth = 100;
        pleat->SetParams(p);
        piece->AddItem(pleat);
    }
};

// The outline above with 140 darts and pleats placed by points, ten of every
// framed kind: the V-darts on the outline by depth, by an apex point and by
// a width, the tapered darts on it, the inner V-darts by depth and by three
// points, the inner tapered and diamond darts spread round the piece, and
// the six knife and box pleats across it side by side.
struct CFramedItemsBench : CPlacedItemsBench {
    CFramedItemsBench() {
        for (int i = 0; i < 10; ++i) {
            const int at = i * 200;
            auto* outer = new CTplPieceVDart4(piece.get());
            CTplPieceVDart4::CParams v;
            v.legPoint1 = On(at + 10);
            v.legPoint2 = On(at + 20);
            v.depth = Constant(3000);
            v.foldSide = i % 3;
            outer->SetParams(v);
            piece->AddItem(outer);
            auto* byDepth = new CTplPieceInnerVDart8(piece.get());
            CTplPieceInnerVDart8::CParams d;
            d.legPoint1 = Inside(at + 50, 80000);
            d.legPoint2 = Inside(at + 56, 80000);
            d.depth = Constant(2500);
            byDepth->SetParams(d);
            piece->AddItem(byDepth);
            auto* byPoints = new CTplPieceInnerVDart32(piece.get());
            CTplPieceInnerVDart32::CParams t;
            t.legPoint1 = Inside(at + 80, 85000);
            t.legPoint2 = Inside(at + 86, 85000);
            t.apexPoint = Inside(at + 83, 70000);
            byPoints->SetParams(t);
            piece->AddItem(byPoints);
            auto* inner = new CTplPieceInnerTaperedDart(piece.get());
            CTplPieceInnerTaperedDart::CParams n;
            n.tipPoint1 = Inside(at + 100, 85000);
            n.guidePoint = Inside(at + 103, 80000);
            n.tipPoint2 = Inside(at + 100, 75000);
            n.width = Constant(2000);
            inner->SetParams(n);
            piece->AddItem(inner);
            auto* apex = new CTplPieceVDart16(piece.get());
            CTplPieceVDart16::CParams a;
            a.legPoint1 = On(at + 110);
            a.legPoint2 = On(at + 120);
            a.apexPoint = Inside(at + 115, 90000);
            a.foldSide = i % 3;
            apex->SetParams(a);
            piece->AddItem(apex);
            auto* diamond = new CTplPieceDiamondDart(piece.get());
            CTplPieceDiamondDart::CParams m;
            m.centrePoint = Inside(at + 130, 85000);
            m.bendCentre = Inside(at + 130, 80000);
            m.apexPoint = Inside(at + 130, 75000);
            m.mouthWidth = Constant(0);
            m.bendWidth = Constant(2000);
            diamond->SetParams(m);
            piece->AddItem(diamond);
            auto* width = new CTplPieceVDart64(piece.get());
            CTplPieceVDart64::CParams w;
            w.legPoint = On(at + 140);
            w.apexPoint = Inside(at + 145, 90000);
            w.width = Constant(i % 2 ? 3000 : -3000);
            w.foldSide = (i + 1) % 3;
            width->SetParams(w);
            piece->AddItem(width);
            auto* tapered = new CTplPieceTaperedDart(piece.get());
            CTplPieceTaperedDart::CParams r;
            r.centrePoint = On(at + 170);
            r.bendCentre = Inside(at + 170, 92000);
            r.apexPoint = Inside(at + 170, 86000);
            r.mouthWidth = Constant(2500);
            r.bendWidth = Constant(1500);
            r.foldDirection = i % 3;
            tapered->SetParams(r);
            piece->AddItem(tapered);
            const int x = -87000 + 18000 * i;
            AddPleat<CTplPieceKnifePleat1>(x, i % 2);
            AddPleat<CTplPieceKnifePleat2>(x + 3000, i % 2);
            AddPleat<CTplPieceKnifePleat4>(x + 6000, 0);
            AddPleat<CTplPieceKnifePleat8>(x + 9000, 1);
            AddPleat<CTplPieceBoxPleat16>(x + 12000, 0);
            AddPleat<CTplPieceBoxPleat32>(x + 15000, 0);
        }
    }
};

// A digest of what the items worked out in every size: both shaped
// outlines, each item's written shape and its bounds. A faster outline
// scan must leave it as it was, so the benchmark shows it as its label.
std::uint64_t ShapesDigest(CTplPiece& piece, int sizes) {
    std::uint64_t h = 14695981039346656037ULL;
    const auto mix = [&h](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFFU;
            h *= 1099511628211ULL;
        }
    };
    const auto points = [&mix](const CPointList& list) {
        mix(list.GetCount());
        for (const CPoint& p : list) {
            mix(p.x);
            mix(p.y);
        }
    };
    CPointList line;
    for (int s = 0; s < sizes; ++s) {
        piece.GetShapedOutline(s, line);
        points(line);
        piece.GetShapedOuterOutline(s, line);
        points(line);
        for (CTplPieceItem* item : piece.Items()) {
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                item->StoreShape(s, ar);
            }
            mix(static_cast<std::int64_t>(file.GetData().size()));
            for (BYTE b : file.GetData()) mix(b);
            const CRect r = item->GetBounds(s);
            for (LONG v : {r.left, r.top, r.right, r.bottom}) mix(v);
        }
    }
    return h;
}

// Every shape of the items and the shaped cut line, in 20 sizes.
void BM_TemplateFramedItemsEverySize(benchmark::State& state) {
    CFramedItemsBench b;
    CPointList cut;
    for (auto _ : state) {
        b.piece->MarkDirty(-1);
        for (int s = 0; s < 20; ++s) {
            b.piece->Recompute(s);
            b.piece->GetShapedOuterOutline(s, cut);
        }
    }
    state.counters["items"] = b.piece->GetItemCount() - 1;
    state.counters["cut points"] = cut.GetCount();
    char label[32];
    std::snprintf(label, sizeof label, "shapes %016llx", static_cast<unsigned long long>(ShapesDigest(*b.piece, 20)));
    state.SetLabel(label);
}
BENCHMARK(BM_TemplateFramedItemsEverySize)->Unit(benchmark::kMillisecond);

}  // namespace
