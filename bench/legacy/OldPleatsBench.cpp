// Old-format pleats and notches on one piece with a 2,000-point border, 200
// pleats (every sub-kind in turn) and 500 notches, 12 sizes: every shape in
// every size from dirty (target < 100 ms), the template twin's pleats and
// notches on the same drafting in the same run (the ratio); the hatch of 1,000 knife records
// built (target < 10 ms) and served from their caches (target < 1 ms), the
// template twin's records on the same points in the same run (the ratio);
// the border with 10 pleats folded in (target < 2 ms a size).
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/BenchTemplate.h"
#include "../common/OldBenchRead.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/style/OldStyle.h"
#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/elements/TplLine.h"
#include "template/items/TplPieceKnifePleat.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPiecePleat.h"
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
#include <string>
#include <vector>

namespace {

constexpr int kSizes = 12;
constexpr int kBorder = 2000;
constexpr double kRadius = 100000.0;

COldElementRecord Point(int x, int y) {
    COldDraftedPointBody p;
    p.x = x;
    p.y = y;
    return COldElementRecord{0, 0, 1, 1, p.Write(164, 1)};
}

// A round border of 2,000 points joined by lines, then the pleats' ends on
// chords across it; the first `pleats` pleats and `notches` notches.
std::vector<BYTE> PleatsFile(int pleats, int notches) {
    COldFile f;
    f.dimensions.clear();
    f.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.sizes.push_back({"S" + std::to_string(s), s});
    f.base = 5;
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    for (int i = 0; i < kBorder; ++i) {
        const double a = 6.283185307179586 * i / kBorder;
        f.elements.push_back(Point(static_cast<int>(kRadius * std::cos(a)), static_cast<int>(kRadius * std::sin(a))));
    }
    for (int i = 0; i < kBorder; ++i) {
        COldLineBody b;
        b.end1 = i;
        b.end2 = (i + 1) % kBorder;
        f.elements.push_back(COldElementRecord{0, 0, 2, 0, b.Write(164)});
    }
    const int ends = static_cast<int>(f.elements.size());
    for (int p = 0; p < pleats; ++p) {
        const double a = 3.141592653589793 * p / pleats;
        const double r = kRadius / 2;
        f.elements.push_back(Point(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a))));
        f.elements.push_back(Point(static_cast<int>(-r * std::cos(a)), static_cast<int>(-r * std::sin(a))));
    }
    COldPieceRecord piece;
    COldBorderBody border;
    for (int i = 0; i < kBorder; ++i) border.segments.push_back({kBorder + i, i, (i + 1) % kBorder});
    piece.items.push_back({1, 0, 1, 0, border.Write(164)});
    const int subKinds[] = {1, 2, 4, 8, 16, 32};
    for (int p = 0; p < pleats; ++p) {
        COldPleatBody b;
        b.start = ends + 2 * p;
        b.end = b.start + 1;
        b.startWidth = OldConstant(400);
        b.endWidth = OldConstant(300);
        b.fold = p % 2;
        piece.items.push_back({100 + p, 0, 64, subKinds[p % 6], b.Write()});
    }
    for (int n = 0; n < notches; ++n) {
        COldNotchBody b;
        b.first = (n * 4) % kBorder;
        b.mode = 0;
        b.distance = 50;
        b.type = 1 + n % 10;
        b.depth = 500;
        b.width = 200;
        piece.items.push_back({1000 + n, 0, 16, 0, b.Write(164)});
    }
    SetOldPieces(f, {piece});
    return f.Write();
}

void BM_OldPleatsEveryShape(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(PleatsFile(200, 500), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    COldPiece* piece = style->GetFirstPiece();
    CPointList border;
    for (auto _ : state) {
        state.PauseTiming();
        piece->MarkItemsDirty(-1);
        // The border's own cache stays warm: only the pleats and notches are timed.
        for (int s = 0; s < kSizes; ++s) piece->GetBorderPolyline(s, border);
        state.ResumeTiming();
        for (POSITION at = piece->GetFirstItemPosition(); at;) {
            COldPieceItem* item = piece->GetNextItem(at);
            if (item->GetKind() != COldPieceItem::kPleat && item->GetKind() != COldPieceItem::kNotch) continue;
            for (int s = 0; s < kSizes; ++s) benchmark::DoNotOptimize(item->GetBounds(s));
        }
    }
}
BENCHMARK(BM_OldPleatsEveryShape)->Unit(benchmark::kMillisecond);

// A digest of every pleat's and notch's shape in every size: a faster
// outline scan must leave it as it was, so the benchmark shows it as its
// label.
void BM_OldPleatsShapesDigest(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(PleatsFile(200, 500), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    COldPiece* piece = style->GetFirstPiece();
    std::uint64_t h = 14695981039346656037ULL;
    const auto mix = [&h](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFFU;
            h *= 1099511628211ULL;
        }
    };
    for (auto _ : state) {
        h = 14695981039346656037ULL;
        piece->MarkItemsDirty(-1);
        for (POSITION at = piece->GetFirstItemPosition(); at;) {
            COldPieceItem* item = piece->GetNextItem(at);
            for (int s = 0; s < kSizes; ++s) {
                if (item->GetKind() == COldPieceItem::kNotch) {
                    COldNotchShape shape;
                    static_cast<COldPieceNotch*>(item)->GetShape(s, shape);
                    for (const CPoint& p : shape.points) mix(p.x), mix(p.y);
                } else if (item->GetKind() == COldPieceItem::kPleat) {
                    const CRect r = item->GetBounds(s);
                    for (LONG v : {r.left, r.top, r.right, r.bottom}) mix(v);
                    CVertexList out;
                    int type = 0;
                    item->GetOutline(s, 0.0, type, out);
                    for (const COutlineVertex& v : out) mix(v.x), mix(v.y);
                }
            }
        }
    }
    char label[32];
    std::snprintf(label, sizeof label, "shapes %016llx", static_cast<unsigned long long>(h));
    state.SetLabel(label);
}
BENCHMARK(BM_OldPleatsShapesDigest)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same drafting in the template model: the round border as 2,000 lines,
// the pleats' ends, pleats of the same sub-kinds with the same widths and
// fold sides, and notches of the same types at the same places.
struct CTemplatePleats {
    CTplStyle style;
    std::unique_ptr<CTplPiece> piece;
    std::vector<CTplPoint*> points;

    CTplPoint* Add(int x, int y) {
        CTplPointFree* p = AddBenchPoint(style, CPoint(x, y));
        points.push_back(p);
        return p;
    }
    CTplFormula Constant(int value) { return BenchConstant(style, value); }
    template <class Pleat>
    void AddPleat(CTplPoint* a, CTplPoint* b, int fold) {
        auto* pleat = new Pleat(piece.get());
        typename Pleat::CParams p;
        p.pointA = a;
        p.pointB = b;
        p.widthA = Constant(400);
        p.widthB = Constant(300);
        p.foldSide = fold;
        pleat->SetParams(p);
        piece->AddItem(pleat);
    }

    CTemplatePleats(int pleats, int notches) {
        SetTemplateDefaults();
        SetBenchSizes(style, 250, kSizes, 5);
        for (int i = 0; i < kBorder; ++i) {
            const double a = 6.283185307179586 * i / kBorder;
            Add(static_cast<int>(kRadius * std::cos(a)), static_cast<int>(kRadius * std::sin(a)));
        }
        piece = BenchRingPiece(style, points);
        for (int p = 0; p < pleats; ++p) {
            const double a = 3.141592653589793 * p / pleats;
            const double r = kRadius / 2;
            CTplPoint* start = Add(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a)));
            CTplPoint* end = Add(static_cast<int>(-r * std::cos(a)), static_cast<int>(-r * std::sin(a)));
            switch (p % 6) {
            case 0: AddPleat<CTplPieceKnifePleat1>(start, end, p % 2); break;
            case 1: AddPleat<CTplPieceKnifePleat2>(start, end, p % 2); break;
            case 2: AddPleat<CTplPieceKnifePleat4>(start, end, p % 2); break;
            case 3: AddPleat<CTplPieceKnifePleat8>(start, end, p % 2); break;
            case 4: AddPleat<CTplPieceBoxPleat16>(start, end, p % 2); break;
            default: AddPleat<CTplPieceBoxPleat32>(start, end, p % 2); break;
            }
        }
        for (int n = 0; n < notches; ++n) {
            auto* notch = new CTplPieceNotch(piece.get());
            CTplPieceNotch::CParams p;
            p.pointA = points[static_cast<std::size_t>((n * 4) % kBorder)];
            p.distance = 50;
            p.notchType = 1 + n % 10;
            p.depth = 500;
            p.width = 200;
            notch->SetParams(p);
            piece->AddItem(notch);
        }
    }
};

// The peer: the template's pleats and notches on the same drafting, every
// shape in every size from dirty.
void BM_TemplatePleatsEveryShape(benchmark::State& state) {
    SetDefaultSettings();
    CTemplatePleats b(200, 500);
    CPointList border;
    for (auto _ : state) {
        state.PauseTiming();
        for (CTplPieceItem* item : b.piece->Items())
            if (item->GetKind() != CTplPieceItem::kBorder) item->MarkDirty(-1);
        for (int s = 0; s < kSizes; ++s) b.piece->GetBorderPolyline(s, border);
        state.ResumeTiming();
        for (CTplPieceItem* item : b.piece->Items())
            if (item->GetKind() != CTplPieceItem::kBorder)
                for (int s = 0; s < kSizes; ++s) benchmark::DoNotOptimize(item->GetBounds(s));
    }
    state.counters["items"] = static_cast<double>(b.piece->Items().size() - 1);
}
BENCHMARK(BM_TemplatePleatsEveryShape)->Unit(benchmark::kMillisecond);

// 1,000 knife records on a 100 x 1,000 pleat, each a little further on.
template <class Shape>
std::vector<Shape> Records() {
    std::vector<Shape> out;
    for (int i = 0; i < 1000; ++i) {
        const int x = 10 * i;
        const int xy[16] = {x + 500, 0, x + 500, 10000, x + 450, 0, x + 450, 10000, x + 550, 0, x + 550, 10000, x + 500, 0, x + 500, 10000};
        out.emplace_back(xy);
    }
    return out;
}

void BM_OldPleatHatchBuilt(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<COldPleatShape> records = Records<COldPleatShape>();
        state.ResumeTiming();
        CPointList a, b;
        for (COldPleatShape& r : records) r.GetHatchLines(3, 30, 60, 0, a, b);
        benchmark::DoNotOptimize(a.GetCount());
    }
}
BENCHMARK(BM_OldPleatHatchBuilt)->Unit(benchmark::kMillisecond);

void BM_OldPleatHatchCached(benchmark::State& state) {
    std::vector<COldPleatShape> records = Records<COldPleatShape>();
    CPointList a, b;
    for (COldPleatShape& r : records) r.GetHatchLines(3, 30, 60, 0, a, b);
    for (auto _ : state) {
        for (COldPleatShape& r : records) r.GetHatchLines(3, 30, 60, 1, a, b);
        benchmark::DoNotOptimize(a.GetCount());
    }
}
BENCHMARK(BM_OldPleatHatchCached)->Unit(benchmark::kMillisecond);

// The template's records on the same points: its marks are laid the same way.
void BM_TplPleatHatchBuilt(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CTplPleatShape> records = Records<CTplPleatShape>();
        state.ResumeTiming();
        CPointList a, b;
        for (CTplPleatShape& r : records) r.GetMarks(3, 30, 60, 0, a, b);
        benchmark::DoNotOptimize(a.GetCount());
    }
}
BENCHMARK(BM_TplPleatHatchBuilt)->Unit(benchmark::kMillisecond);

void BM_OldFoldedBorderTenPleats(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(PleatsFile(10, 0), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    COldPiece* piece = style->GetFirstPiece();
    CPointList out;
    for (int s = 0; s < kSizes; ++s) piece->GetFoldedBorder(s, out);
    for (auto _ : state) {
        for (int s = 0; s < kSizes; ++s) piece->GetFoldedBorder(s, out);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.counters["sizes"] = kSizes;
}
BENCHMARK(BM_OldFoldedBorderTenPleats)->Unit(benchmark::kMillisecond);

}  // namespace
