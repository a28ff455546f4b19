// 200 old-format pieces in 12 sizes, each with a 40-segment outline with 40
// seam-allowance marks, a bound grain line, 10 drill holes, 5 texts, 10
// assistant curves and 9 buttonholes on a graded drafting: the read of the
// file (target < 20 ms); every item's bounds and the pieces' bounds in every
// size from dirty; every outline, folded outline and piece bound in every
// size from dirty (target < 100 ms), and the template model's twin of that
// on the same drafting in the same run (the ratio). Then one piece of a
// 2,000-point border with 50 V-darts on it (sub-kinds 1, 4, 16, 64), 20
// tapered darts and 100 inner darts in 12 sizes: every dart's shape in every
// size from dirty (target < 50 ms), the template model's twin of that on the
// same drafting in the same run (the ratio), and the border with every dart
// folded in (target < 2 ms a size).
#include "../../tests/legacy/OldDartRecords.h"
#include "../../tests/legacy/OldRecordWriter.h"
#include "../common/BenchTemplate.h"
#include "../common/OldBenchRead.h"

#include "legacy/items/OldPieceDart.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"
#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/elements/TplLine.h"
#include "template/items/TplPieceLegDarts.h"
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
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds two old-format files in memory, PiecesFile and DartsFile, has ReadOldBench turn them into
// styles, and times the reading, the bounds, the dart shapes and the folded borders. The template
// counterparts build the same geometry directly from objects, so both models can be compared in
// one run. Benchmarks that measure from dirty stop the clock, mark the caches dirty, and start it
// again before asking for results. In the files, items and elements refer to other elements by
// position in f.elements, so the order of the push_back calls is part of the data. Size 5 is the
// base throughout, and gradings are offsets from it.
constexpr int kSizes = 12;
constexpr int kPieces = 200;
constexpr int kOutline = 40;
// The outline's corners: elements 50-89, its lines 90-129.
constexpr int kFirstCorner = 50;
// Position of the side lines, which directly follow the corners: side i is element 90 + i and
// joins corners 50 + i and 50 + (i + 1) % 40.
constexpr int kFirstSide = kFirstCorner + kOutline;

// Corner i of the outline in size s: round a circle of 0.2 m, 1 % larger a size.
CPoint CornerAt(int i, int s) {
    const double a = 2.0 * 3.14159265358979 * i / kOutline;
    // Odd corners sit 5 % further in, giving a zigzag instead of a plain circle. The growth is
    // linear on the base radius, not compounded: an even corner lies at 19,000 in size 0, 20,000
    // in size 5 and 21,200 in size 11.
    const double r = (i % 2 ? 19000.0 : 20000.0) * (1.0 + 0.01 * (s - 5));
    return CPoint(static_cast<int>(r * std::cos(a)), static_cast<int>(r * std::sin(a)));
}

// Makes a free point whose grading is a plain shift of 3 in x and 2 in y per size step, zero at
// the base. Graded(1000, 1500) is stored for size 7 as {1504, 1006}. Since the shift is the same
// for every point, a figure drawn with these points moves from size to size but keeps its shape.
COldElementRecord Graded(int x, int y) {
    COldDraftedPointBody p;
    p.x = x;
    p.y = y;
    p.parametric = 0;
    // From 164 a free point's stored pairs hold y first.
    for (int s = 0; s < kSizes; ++s) p.stored.push_back({y + 2 * (s - 5), x + 3 * (s - 5)});
    return COldElementRecord{0, 0, 1, 1, p.Write(164, 2)};
}

// Elements must be added in exactly this order: grid points 0-39, polylines 40-49, corners 50-89,
// sides 90-129. The item records further down use those positions as bare numbers, so an element
// inserted early would shift every later reference.
std::vector<BYTE> PiecesFile() {
    COldFile f;
    f.mode = 2;
    f.dimensions.clear();
    f.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.sizes.push_back({"S" + std::to_string(s), s});
    f.base = 5;
    // One value per size in each measure, so that the measure table is as wide as the replaced
    // size list.
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    // 40 graded points and 10 polylines of 4 of them.
    for (int i = 0; i < 40; ++i) f.elements.push_back(Graded(1000 * (i % 8), 1500 * (i / 8)));
    // Polyline c runs down the grid in steps of one row of 8 points. For c = 9 the points are 9,
    // 17, 25 and 33, still below 40, so no wrap is needed. The first and last fields hold element
    // positions, not places within the indices.
    for (int c = 0; c < 10; ++c) {
        COldCurveBody b;
        b.indices = {c, c + 8, c + 16, c + 24};
        b.first = c;
        b.last = c + 24;
        f.elements.push_back(COldElementRecord{0, 0, 4, 5, b.Write(164, 0)});
    }
    for (int i = 0; i < kOutline; ++i) {
        COldDraftedPointBody p;
        p.x = CornerAt(i, 5).x;
        p.y = CornerAt(i, 5).y;
        p.parametric = 0;
        // The stored pairs put y first, as in Graded; swapping them would mirror the outline and
        // break the match with the template pieces, which pass x first.
        for (int s = 0; s < kSizes; ++s) p.stored.push_back({CornerAt(i, s).y, CornerAt(i, s).x});
        f.elements.push_back(COldElementRecord{0, 0, 1, 1, p.Write(164, 2)});
    }
    for (int i = 0; i < kOutline; ++i) {
        COldLineBody line;
        // The trim points equal the end points, so each line is used over its full length. The
        // modulo closes the outline: side 39 goes from element 89 back to element 50.
        line.end1 = line.trim1 = kFirstCorner + i;
        line.end2 = line.trim2 = kFirstCorner + (i + 1) % kOutline;
        f.elements.push_back(COldElementRecord{0, 0, 2, 0, line.Write(164)});
    }
    std::vector<COldPieceRecord> pieces(kPieces);
    for (int p = 0; p < kPieces; ++p) {
        COldPieceRecord& r = pieces[static_cast<std::size_t>(p)];
        r.id = 1000 + p;
        r.anchor = p % 40;
        // The grain line is bound to two grid points, one row apart in the same column. From p %
        // 40 = 32 on, the second wraps to the top row, for example 35 to 3, so the two ends never
        // coincide.
        COldGrainLineBody g{0, 0, 0, 1000, p % 40, (p + 8) % 40};
        g.perSize.assign(kSizes, {{0, 0}, {0, 1000}});
        COldBorderBody border;
        for (int i = 0; i < kOutline; ++i) {
            // A segment names the line, then the corners it runs from and to. The positions are
            // the same in all 200 pieces, so the pieces share one set of lines and corners.
            border.segments.push_back({kFirstSide + i, kFirstCorner + i, kFirstCorner + (i + 1) % kOutline});
            // The fourth value runs from 1 to 15 and repeats, so 40 marks use each value at least
            // twice. BM_TemplatePiecesEveryOutline passes the same numbers to AddOuter, and the
            // two must be changed together.
            border.marks.push_back({kFirstCorner + i, 1000, 1500, 1 + i % 15, 300});
        }
        // An item record starts with its id and carries the item's kind in the third field and its
        // sub-kind in the fourth. Ids are kept apart within a piece by ranges: 90 the border, 1
        // the grain line, 2-11 drills, 20-24 texts, 30-39 curves, 50-58 buttonholes. They repeat
        // from piece to piece.
        r.items.push_back({90, 0, 1, 0, border.Write(164)});
        r.items.push_back({1, 0, 2, 0, g.Write(164)});
        for (int d = 0; d < 10; ++d) {
            COldDrillBody drill;
            drill.point = (p + d) % 40;
            // The ten drills take types 8, 1, 2, 3, 4, 0, 1, 2, 3, 4, so type 0 comes up once, at
            // d = 5.
            drill.type = d == 0 ? 8 : d % 5;
            drill.angle = 10.0 * d;
            r.items.push_back({2 + d, 0, 4, 0, drill.Write(164)});
        }
        for (int t = 0; t < 5; ++t) {
            COldBytes b;
            // This body is written field by field, so the order and width of these calls are the
            // layout itself; moving or resizing one shifts everything after it.
            b.I32(100 * t).I32(200).Str("FRONT " + std::to_string(t)).I32(-300).I32(0).I32(0).I32(0).I32(400);
            for (int i = 0; i < 8; ++i) b.U8(0);
            b.Str("Arial");
            r.items.push_back({20 + t, 0, 8, 0, b.bytes});
        }
        for (int a = 0; a < 10; ++a) {
            COldBytes b;
            // Curve a is bound to polyline 40 + a, from its first point to its third: the
            // polyline's points are a, a + 8, a + 16 and a + 24, so both ends lie on it and its
            // last stretch stays unused.
            b.U16(3).I32(1).I32(40 + a).I32(a).I32(a + 16);
            r.items.push_back({30 + a, 0, 512, 0, b.bytes});
        }
        const std::vector<int> params = {30, 100, 400, 60, 40};
        // The sub-kinds are single bits, so doubling from 1 to 256 gives nine buttonholes, with k
        // counting 0 to 8 for the id, the point and the angle.
        for (int sub = 1, k = 0; sub <= 256; sub *= 2, ++k) {
            COldBytes b;
            b.I32((p + k) % 40);
            // The body's length depends on the sub-kind: two parameters for 64 and 256, three for
            // 1, 2 and 128, four for 32, five for 4, 8 and 16. The first ones of params are taken,
            // so sub-kind 32 writes 30, 100, 400, 60.
            const int count = sub == 64 || sub == 256 ? 2 : sub == 1 || sub == 2 || sub == 128 ? 3 : sub == 32 ? 4 : 5;
            for (int i = 0; i < count; ++i) b.I32(params[static_cast<std::size_t>(i)]);
            b.F64(15.0 * k);
            r.items.push_back({50 + k, 0, 1024, sub, b.bytes});
        }
    }
    SetOldPieces(f, pieces);
    return f.Write();
}

// The bytes are made once, outside the loop, so writing the file is not timed. The style handle
// goes out of scope inside the loop, so whatever its release costs is counted with the read.
void BM_OldPiecesRead(benchmark::State& state) {
    SetDefaultSettings();
    const std::vector<BYTE> bytes = PiecesFile();
    for (auto _ : state) {
        auto style = ReadOldBench(bytes, OldBenchPieceFont());
        if (!style) state.SkipWithError("not read");
        benchmark::DoNotOptimize(style.get());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_OldPiecesRead)->Unit(benchmark::kMillisecond);

void BM_OldPiecesEveryBounds(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(PiecesFile(), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    for (auto _ : state) {
        state.PauseTiming();
        // The elements are marked as well as the pieces, so the time includes working out the
        // drafting's points and lines again, not just the items built on them.
        for (POSITION pos = style->GetFirstElementPosition(); pos;) style->GetNextElement(pos)->MarkDirty(-1);
        style->MarkPiecesDirty(-1);
        state.ResumeTiming();
        for (POSITION pos = style->GetFirstPiecePosition(); pos;) {
            COldPiece* piece = style->GetNextPiece(pos);
            for (int s = 0; s < kSizes; ++s) {
                // The items are asked before their piece, so the piece's own bounds are requested
                // when its items have already been worked out in that size.
                for (POSITION at = piece->GetFirstItemPosition(); at;) benchmark::DoNotOptimize(piece->GetNextItem(at)->GetBounds(s));
                benchmark::DoNotOptimize(piece->GetBounds(s));
            }
        }
    }
}
BENCHMARK(BM_OldPiecesEveryBounds)->Unit(benchmark::kMillisecond);

// Dart positions come from integer division of this number: 40 points between V-darts, 100 between
// tapered darts. The last V-dart starts at 1960, so its second leg at + 6 stays on the ring
// without a modulo.
constexpr int kBorderPoints = 2000;

// A graded ring of 2,000 points (radius 50,000) closed by a polygon curve,
// points inside it, and the darts on and in it.
std::vector<BYTE> DartsFile() {
    COldFile f;
    f.mode = 2;
    f.scale = 10;
    f.dimensions.clear();
    f.sizes.clear();
    for (int s = 0; s < kSizes; ++s) f.sizes.push_back({"S" + std::to_string(s), s});
    f.base = 5;
    for (COldMeasureRecord& m : f.measures) m.values.assign(kSizes, 900);
    for (int i = 0; i < kBorderPoints; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / kBorderPoints;
        // The negated sine sends this ring round in the opposite direction to CornerAt's outline.
        // Neighbouring points are about 157 apart.
        f.elements.push_back(Graded(static_cast<int>(50000 * std::cos(a)), static_cast<int>(-50000 * std::sin(a))));
    }
    // Points inside: 200 of them on a smaller ring.
    const int inner = kBorderPoints;
    for (int i = 0; i < 200; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / 200;
        f.elements.push_back(Graded(static_cast<int>(30000 * std::cos(a)), static_cast<int>(-30000 * std::sin(a))));
    }
    COldCurveBody ring;
    for (int i = 0; i < kBorderPoints; ++i) ring.indices.push_back(i);
    // Starting and ending at point 0 closes the curve, so index 0 is not repeated at the end of
    // the list.
    ring.first = ring.last = 0;
    // Taken before the push, so it is the position the curve is about to get: 2,200, after 2,000
    // ring points and 200 inner ones.
    const int curve = static_cast<int>(f.elements.size());
    f.elements.push_back(COldElementRecord{0, 0, 4, 6, ring.Write(164, 0)});
    COldPieceRecord piece;
    COldBorderBody border;
    // The closed curve is used as two halves, 0 to 1000 and 1000 back to 0, which gives each
    // segment two different ends.
    border.segments = {{curve, 0, kBorderPoints / 2}, {curve, kBorderPoints / 2, 0}};
    piece.items.push_back({1, 0, 1, 0, border.Write(164)});
    int id = 10;
    // Appends a dart as an item of kind 32 with the next id. The 170 darts get ids 10 to 179,
    // clear of the border's id 1.
    const auto add = [&](int subKind, std::vector<BYTE> body) { piece.items.push_back({id++, 0, 32, subKind, std::move(body)}); };
    for (int d = 0; d < 50; ++d) {
        const int at = d * (kBorderPoints / 50);
        // The inner ring has a tenth as many points, so a step of 4 there matches 40 on the border
        // and the apex lies on the same radius as the dart's point. For d = 4 that is border point
        // 160 and inner point 16, both at 28.8 degrees.
        const int apex = inner + (d * 4) % 200;
        COldBorderVDartBody b;
        // Three fold sides against four sub-kinds: the pairs repeat only after 12 darts, so each
        // sub-kind meets each fold side.
        b.foldSide = d % 3;
        // What the points and the formula mean changes with the sub-kind: point, apex and a width
        // for 1 and 64, two legs and a depth for 4, two legs and an apex with no formula for 16.
        // The template constructor names these parameters.
        switch (d % 4) {
        case 0: b.points = {at, apex}, b.formulas = {OldConstant(600)}; add(1, b.Write()); break;
        case 1: b.points = {at, at + 6}, b.formulas = {OldConstant(5000)}; add(4, b.Write()); break;
        case 2: b.points = {at, at + 6, apex}, b.formulas = {}; add(16, b.Write()); break;
        default: b.points = {at, apex}, b.formulas = {OldConstant(800)}; add(64, b.Write()); break;
        }
    }
    for (int t = 0; t < 20; ++t) {
        COldQuadDartBody b;
        const int at = 20 + t * (kBorderPoints / 20);
        // Order matters here: centre, bend centre, apex, then mouth width before bend width. The
        // first of the 15 values is the fold direction, as the template's tapered darts show.
        b.points = {at, inner + (t * 10 + 3) % 200, inner + (t * 10 + 4) % 200};
        b.formulas = {OldConstant(700), OldConstant(300)};
        b.values.assign(15, 0);
        b.values[0] = t % 3;
        add(256, b.Write());
    }
    for (int i = 0; i < 100; ++i) {
        // Dart i takes inner points 2i and 2i + 1, so 100 darts use each of the 200 points once in
        // these two roles.
        const int a = inner + (2 * i) % 200;
        const int c = inner + (2 * i + 1) % 200;
        if (i % 2 == 0) {
            COldInnerVDartBody b;
            b.points = {a, c};
            b.formulas = {OldConstant(400)};
            // Half the darts are V-darts, split evenly between sub-kinds 2 and 8. The same 400 is
            // a width for 2 and a depth for 8.
            add(i % 4 == 0 ? 2 : 8, b.Write());
        } else {
            COldQuadDartBody b;
            b.points = {a, inner + (2 * i + 7) % 200, c};
            b.formulas = {OldConstant(300), OldConstant(200)};
            b.values.assign(13, 0);
            add(512, b.Write());
        }
    }
    SetOldPieces(f, {piece});
    return f.Write();
}

void BM_OldDartsEveryShape(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(DartsFile(), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    COldPiece* piece = style->GetFirstPiece();
    int darts = 0;
    for (POSITION at = piece->GetFirstItemPosition(); at;) darts += piece->GetNextItem(at)->GetKind() == 32;
    CPointList border;
    piece->GetBorderPolyline(5, border);
    for (auto _ : state) {
        state.PauseTiming();
        // Only the piece's items are marked; the drafting's elements are left as they are, unlike
        // in BM_OldPiecesEveryBounds.
        piece->MarkItemsDirty(-1);
        // The border's own cache stays warm: only the darts are timed.
        for (int s = 0; s < kSizes; ++s) piece->GetBorderPolyline(s, border);
        state.ResumeTiming();
        for (int s = 0; s < kSizes; ++s)
            for (POSITION at = piece->GetFirstItemPosition(); at;) {
                COldPieceItem* item = piece->GetNextItem(at);
                // Asking for the bounds is what makes a dart work out its shape, so this call
                // stands for the shape itself.
                if (item->GetKind() == 32) benchmark::DoNotOptimize(item->GetBounds(s));
            }
    }
    state.counters["darts"] = darts;
    state.counters["border points"] = static_cast<double>(border.GetCount());
}
BENCHMARK(BM_OldDartsEveryShape)->Unit(benchmark::kMillisecond);

// The same drafting in the template model: the graded ring as 2,000 lines,
// the 200 points inside it, and the darts of the same sub-kinds on the same
// points with the same constant widths and depths.
struct CTemplateDarts {
    // Declared ahead of the piece because members are destroyed in reverse order: the piece, which
    // is built on this style, goes first.
    CTplStyle style;
    std::unique_ptr<CTplPiece> piece;
    // Kept in the order of DartsFile's elements, ring points 0-1999 and inner points 2000-2199, so
    // At takes the same numbers as the old file's records.
    std::vector<CTplPoint*> points;

    CTplPoint* Graded(int x, int y) {
        CTplPointFree* p = AddBenchPoint(style, CPoint(x, y));
        p->SetParametric(0);
        // The same shift per size as the old-format Graded, but this call takes x before y.
        for (int s = 0; s < kSizes; ++s) p->SetStoredPosition(s, x + 3 * (s - 5), y + 2 * (s - 5));
        points.push_back(p);
        return p;
    }
    CTplFormula Constant(int value) { return BenchConstant(style, value); }
    CTplPoint* At(int i) { return points[static_cast<std::size_t>(i)]; }

    CTemplateDarts() {
        SetTemplateDefaults();
        SetBenchSizes(style, 10, kSizes, 5);
        for (int i = 0; i < kBorderPoints; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / kBorderPoints;
            Graded(static_cast<int>(50000 * std::cos(a)), static_cast<int>(-50000 * std::sin(a)));
        }
        const int inner = kBorderPoints;
        for (int i = 0; i < 200; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / 200;
            Graded(static_cast<int>(30000 * std::cos(a)), static_cast<int>(-30000 * std::sin(a)));
        }
        // Only the ring's points go into the border; the 200 inner ones after them serve the
        // darts.
        piece = BenchRingPiece(style, std::vector<CTplPoint*>(points.begin(), points.begin() + kBorderPoints));
        // The positions, widths and fold sides from here on repeat DartsFile's arithmetic. A
        // change to one has to be made in the other, or the ratio would compare different darts.
        for (int d = 0; d < 50; ++d) {
            const int at = d * (kBorderPoints / 50);
            const int apex = inner + (d * 4) % 200;
            switch (d % 4) {
            case 0: {
                auto* dart = new CTplPieceVDart1(piece.get());
                CTplPieceVDart1::CParams p;
                p.base = At(at), p.apex = At(apex), p.width = Constant(600), p.foldSide = d % 3;
                dart->SetParams(p);
                piece->AddItem(dart);
                break;
            }
            case 1: {
                auto* dart = new CTplPieceVDart4(piece.get());
                CTplPieceVDart4::CParams p;
                p.legPoint1 = At(at), p.legPoint2 = At(at + 6), p.depth = Constant(5000), p.foldSide = d % 3;
                dart->SetParams(p);
                piece->AddItem(dart);
                break;
            }
            case 2: {
                auto* dart = new CTplPieceVDart16(piece.get());
                CTplPieceVDart16::CParams p;
                p.legPoint1 = At(at), p.legPoint2 = At(at + 6), p.apexPoint = At(apex), p.foldSide = d % 3;
                dart->SetParams(p);
                piece->AddItem(dart);
                break;
            }
            default: {
                auto* dart = new CTplPieceVDart64(piece.get());
                CTplPieceVDart64::CParams p;
                p.legPoint = At(at), p.apexPoint = At(apex), p.width = Constant(800), p.foldSide = d % 3;
                dart->SetParams(p);
                piece->AddItem(dart);
                break;
            }
            }
        }
        for (int t = 0; t < 20; ++t) {
            auto* dart = new CTplPieceTaperedDart(piece.get());
            CTplPieceTaperedDart::CParams p;
            p.centrePoint = At(20 + t * (kBorderPoints / 20));
            p.bendCentre = At(inner + (t * 10 + 3) % 200);
            p.apexPoint = At(inner + (t * 10 + 4) % 200);
            p.mouthWidth = Constant(700);
            p.bendWidth = Constant(300);
            p.foldDirection = t % 3;
            dart->SetParams(p);
            piece->AddItem(dart);
        }
        for (int i = 0; i < 100; ++i) {
            CTplPoint* a = At(inner + (2 * i) % 200);
            CTplPoint* c = At(inner + (2 * i + 1) % 200);
            // Multiples of 4 are tested first because they are even too; the next branch is then
            // left with i % 4 == 2, the same split as in DartsFile.
            if (i % 4 == 0) {
                auto* dart = new CTplPieceInnerVDart2(piece.get());
                CTplPieceInnerVDart2::CParams p;
                p.base = a, p.apex = c, p.width = Constant(400);
                dart->SetParams(p);
                piece->AddItem(dart);
            } else if (i % 2 == 0) {
                auto* dart = new CTplPieceInnerVDart8(piece.get());
                CTplPieceInnerVDart8::CParams p;
                p.legPoint1 = a, p.legPoint2 = c, p.depth = Constant(400);
                dart->SetParams(p);
                piece->AddItem(dart);
            } else {
                auto* dart = new CTplPieceDiamondDart(piece.get());
                CTplPieceDiamondDart::CParams p;
                p.centrePoint = a, p.bendCentre = At(inner + (2 * i + 7) % 200), p.apexPoint = c;
                p.mouthWidth = Constant(300);
                p.bendWidth = Constant(200);
                dart->SetParams(p);
                piece->AddItem(dart);
            }
        }
    }
};

// The peer: the template's darts on the same drafting, every shape in every
// size from dirty, the border's own cache warm as above.
void BM_TemplateDartsEveryShape(benchmark::State& state) {
    SetDefaultSettings();
    CTemplateDarts b;
    CPointList border;
    int darts = 0;
    for (CTplPieceItem* item : b.piece->Items()) darts += item->GetKind() != CTplPieceItem::kBorder;
    for (auto _ : state) {
        state.PauseTiming();
        for (CTplPieceItem* item : b.piece->Items())
            if (item->GetKind() != CTplPieceItem::kBorder) item->MarkDirty(-1);
        for (int s = 0; s < kSizes; ++s) b.piece->GetBorderPolyline(s, border);
        state.ResumeTiming();
        for (int s = 0; s < kSizes; ++s)
            for (CTplPieceItem* item : b.piece->Items())
                if (item->GetKind() != CTplPieceItem::kBorder) benchmark::DoNotOptimize(item->GetBounds(s));
    }
    state.counters["darts"] = darts;
}
BENCHMARK(BM_TemplateDartsEveryShape)->Unit(benchmark::kMillisecond);

void BM_OldDartsFoldedBorder(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(DartsFile(), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    COldPiece* piece = style->GetFirstPiece();
    CPointList folded;
    // A first pass through the sizes before timing, so the loop does not include the first-time
    // building of the dart shapes. Nothing is marked dirty afterwards.
    for (int s = 0; s < kSizes; ++s) piece->GetFoldedBorder(s, folded);
    int size = 0;
    for (auto _ : state) {
        piece->GetFoldedBorder(size, folded);
        // One size per iteration, in turn, so the reported time is directly the time for one size.
        size = (size + 1) % kSizes;
        benchmark::DoNotOptimize(folded.GetCount());
    }
    state.counters["folded points"] = static_cast<double>(folded.GetCount());
}
BENCHMARK(BM_OldDartsFoldedBorder)->Unit(benchmark::kMillisecond);

void BM_OldPiecesEveryOutline(benchmark::State& state) {
    SetDefaultSettings();
    auto style = ReadOldBench(PiecesFile(), OldBenchPieceFont());
    if (!style) return state.SkipWithError("not read");
    std::size_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (POSITION pos = style->GetFirstElementPosition(); pos;) style->GetNextElement(pos)->MarkDirty(-1);
        style->MarkPiecesDirty(-1);
        state.ResumeTiming();
        // Reset on each pass, so the counter gives the points of one pass over 200 pieces in 12
        // sizes, however many iterations run.
        points = 0;
        CPointList outline;
        for (POSITION pos = style->GetFirstPiecePosition(); pos;) {
            COldPiece* piece = style->GetNextPiece(pos);
            for (int s = 0; s < kSizes; ++s) {
                piece->GetFoldedBorder(s, outline);
                points += static_cast<std::size_t>(outline.GetCount());
                if (state.range(0)) benchmark::DoNotOptimize(piece->GetBounds(s));
            }
        }
    }
    state.counters["outline points"] = static_cast<double>(points);
}
// Argument 1: with the pieces' bounds (every item's); 0: the outlines alone.
BENCHMARK(BM_OldPiecesEveryOutline)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same outline as template pieces: 40 free points with their places in
// every size, the 40 lines, 200 pieces each of one outline item with the 40
// segments and, with argument 1, 40 seam-allowance entries (from which it
// also builds the seam line, which the old format's outline does not).
void BM_TemplatePiecesEveryOutline(benchmark::State& state) {
    SetDefaultSettings();
    SetTemplateDefaults();
    CTplStyle style;
    SetBenchSizes(style, 100, kSizes, 5);
    std::vector<CTplPoint*> corners;
    for (int i = 0; i < kOutline; ++i) {
        auto* p = new CTplPointFree(&style, WORD(5), CornerAt(i, 5));
        p->SetParametric(0);
        for (int s = 0; s < kSizes; ++s) p->SetStoredPosition(s, CornerAt(i, s).x, CornerAt(i, s).y);
        style.AddElement(p);
        corners.push_back(p);
    }
    std::vector<CTplLine*> sides;
    for (int i = 0; i < kOutline; ++i) {
        auto* line = new CTplLine(&style, WORD(5), 0, 1, corners[static_cast<std::size_t>(i)],
                                  corners[static_cast<std::size_t>((i + 1) % kOutline)]);
        style.AddElement(line);
        sides.push_back(line);
    }
    // Declared after the style, so the pieces are destroyed before the style and the points and
    // lines they refer to.
    std::vector<std::unique_ptr<CTplPiece>> pieces;
    for (int p = 0; p < kPieces; ++p) {
        auto piece = std::make_unique<CTplPiece>(&style);
        auto* border = new CTplPieceBorder(piece.get());
        piece->AddItem(border);
        for (int i = 0; i < kOutline; ++i) {
            border->AddSegment(sides[static_cast<std::size_t>(i)], corners[static_cast<std::size_t>(i)],
                               corners[static_cast<std::size_t>((i + 1) % kOutline)]);
            if (state.range(0)) border->AddOuter(corners[static_cast<std::size_t>(i)], 1000, 1500, 1 + i % 15, 300);
        }
        pieces.push_back(std::move(piece));
    }
    std::size_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (CTplElement* e : style.Elements()) e->MarkDirty(-1);
        for (auto& piece : pieces) piece->MarkDirty(-1);
        state.ResumeTiming();
        points = 0;
        CPointList outline;
        for (auto& piece : pieces)
            for (int s = 0; s < kSizes; ++s) {
                piece->GetShapedOutline(s, outline);
                points += static_cast<std::size_t>(outline.GetCount());
                // The bounds are asked for with either argument here, while
                // BM_OldPiecesEveryOutline asks for them only with argument 1.
                benchmark::DoNotOptimize(piece->GetBounds(s));
            }
    }
    state.counters["outline points"] = static_cast<double>(points);
}
// Argument 1: with the seam-allowance entries; 0: the outline alone.
BENCHMARK(BM_TemplatePiecesEveryOutline)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
