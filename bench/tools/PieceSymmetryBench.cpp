// Cutting a piece along a line: a wavy piece of 300 border points in 20 sizes
// with 30 inner lines and a quilting of the whole border is cut along a chord
// between two of its corners.
// Target: under 50 ms a cut. Joining along seams of different shape: a
// rectangle's straight 1,000 mm side bent along a wavy seam of the same
// length and joined. Target: under 100 ms a join.
#include "common/BenchStyleParts.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GQuiltLines.h"
#include "tools/pieceops/BendJoin.h"
#include "tools/pieceops/CutAlongLine.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times cutting a piece along a chord and joining two pieces along sides of equal length but
// different shape. Each benchmark builds a fresh fixture per iteration with the clock paused,
// times a single call, reports a false result as an error and frees the fixture with the clock
// paused again. Each fixture owns its style, which must outlive the use of the raw pointers beside
// it. The join fixture builds the wavy piece first, because its measured seam sets the height of
// the rectangle.
constexpr int kSizes = 20;
constexpr int kMM = 100;

struct CCutFixture {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    CGDPLine* chord = nullptr;

    CCutFixture() {
        style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, kMM);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), RGB(0, 0, 0), 1, "g", 0);
        style->SetBaseSize(kSizes / 2);
        CGBorder* border = BenchBorderPiece(style.get(), kSizes, 300, 300 * kMM, CPoint(0, 0));
        piece = border->GetPattern();
        // 30 short inner lines across the piece, each held by an assistant curve.
        for (int i = 0; i < 30; ++i) {
            // The ends sit at y from -225 to 210 mm and the middle point 20 mm higher, so the
            // lines share one bent shape and stay 15 mm apart in y without crossing.
            const int y = (i - 15) * 15 * kMM;
            CGDPPoint* a = BenchPoint(piece, kSizes, -150 * kMM, y);
            CGDPPoint* b = BenchPoint(piece, kSizes, 0, y + 20 * kMM);
            CGDPPoint* c = BenchPoint(piece, kSizes, 150 * kMM, y);
            auto* curve = new CGAssistantCurve(piece, BenchLine(piece, a, b, c));
            piece->AddPrimitive(curve);
            piece->AddToSize(-1, curve);
        }
        // Quilting lines 10 mm apart over the whole piece.
        CQuiltParams quilting;
        quilting.straightPattern = 1;
        quilting.ref1 = BenchPoint(piece, kSizes, -100 * kMM, 0);
        quilting.ref2 = BenchPoint(piece, kSizes, 100 * kMM, 0);
        quilting.spacing = 10 * kMM;
        auto* quilt = new CGQuiltLines(piece);
        CGDPPoint* start = border->GetCtrlPointByIndex(0)->m_pPoint;
        // The range starts and ends at the same border point, which here means the whole border
        // and not an empty stretch.
        quilt->SetParams(quilting, {new CGCurveRange(border, nullptr, start, start)});
        quilt->SetModified(-1);
        piece->AddPrimitive(quilt);
        piece->AddToSize(-1, quilt);
        CGDPPoint* from = border->GetCtrlPointByIndex(0)->m_pPoint;
        // Points 0 and 150 of 300 halve the border by point count. The chord is given the border's
        // own points, so no positions per size are set for it here.
        CGDPPoint* to = border->GetCtrlPointByIndex(150)->m_pPoint;
        CGDPPoint* const points[] = {from, to};
        chord = BenchNodeLine(piece, points, NODE_CORNER);
    }
};

void BM_CutPieceAlongLine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<CCutFixture>();
        state.ResumeTiming();
        if (!CutPieceAlongLine(fixture->piece, fixture->chord)) state.SkipWithError("the piece was not cut");
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutPieceAlongLine)->Unit(benchmark::kMillisecond);

struct CJoinFixture {
    std::unique_ptr<CGStyle> style;
    CGPCtrlPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;

    // Adds the points in the order given and marks the border modified after the last one. The
    // first point is not repeated at the end: four points make a closed rectangle.
    CGPCurve* AddBorder(CGPattern* piece, const std::vector<std::pair<CPoint, int>>& points) {
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (const auto& [at, type] : points) {
            CGDPPoint* p = BenchPoint(piece, kSizes, at.x, at.y);
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = type;
            c->m_pPoint = p;
            border->AddCtrlPointTail(c, 0);
        }
        border->SetModified(-1);
        return border;
    }

    CJoinFixture() {
        style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, kMM);
        for (int s = 0; s < kSizes; ++s) style->InsertSize(s, "S" + std::to_string(s), RGB(0, 0, 0), 1, "g", 0);
        style->SetBaseSize(kSizes / 2);
        // The second piece: its right side waves up from (0, 0), 900 mm high.
        auto* p2 = new CGPattern(style.get());
        style->AddPattern(p2);
        std::vector<std::pair<CPoint, int>> points{{CPoint(-300 * kMM, 0), CPT_CORNER}, {CPoint(0, 0), CPT_CORNER}};
        // The wave strays at most 60 mm sideways while y climbs 30 mm a step: i = 3 gives x =
        // 6,000 * sin 1.8, about 5,843 units, at y = 9,000.
        for (int i = 1; i < 30; ++i)
            points.push_back({CPoint(static_cast<int>(60 * kMM * std::sin(i * 0.6)), i * 30 * kMM), CPT_CURVE});
        points.push_back({CPoint(0, 900 * kMM), CPT_CORNER});
        points.push_back({CPoint(-300 * kMM, 900 * kMM), CPT_CORNER});
        CGPCurve* border2 = AddBorder(p2, points);
        b1 = border2->GetCtrlPointByIndex(1);
        // The list holds 2 + 29 + 2 = 33 points, so this is index 31, the corner at (0, 900 mm)
        // where the wave ends.
        b2 = border2->GetCtrlPointByIndex(static_cast<int>(points.size()) - 2);
        CPointList outline, seam;
        border2->GetPolyline(kSizes / 2, &outline);
        const CPoint from = b1->m_pPoint->GetPos(kSizes / 2), to = b2->m_pPoint->GetPos(kSizes / 2);
        // Counter-clockwise from b1 to b2 is the wavy side; with the ends swapped it would be the
        // other three sides. The outline and both ends are taken in the same size.
        ExtractClosedPartCCW(kMM, outline, from.x, from.y, to.x, to.y, seam);
        const int length = PolylineLength(seam);
        // The first piece: 200 mm wide, far away, its left side as long.
        auto* p1 = new CGPattern(style.get());
        style->AddPattern(p1);
        CGPCurve* border1 = AddBorder(p1, {{CPoint(2000 * kMM, 0), CPT_CORNER},
                                          {CPoint(2200 * kMM, 0), CPT_CORNER},
                                          {CPoint(2200 * kMM, length), CPT_CORNER},
                                          {CPoint(2000 * kMM, length), CPT_CORNER}});
        // The left side is the closing one, from the last point back to the first, so its ends are
        // indexes 0 and 3. a1 has the lower y like b1, and a2 the higher like b2.
        a1 = border1->GetCtrlPointByIndex(0);
        a2 = border1->GetCtrlPointByIndex(3);
    }
};

void BM_JoinPieces(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<CJoinFixture>();
        state.ResumeTiming();
        const bool joined = JoinPieces(fixture->a1, fixture->a2, fixture->b1, fixture->b2, CJoinOptions{});
        if (!joined) state.SkipWithError("the pieces were not joined");
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JoinPieces)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies the program's main, so it may stand in only one of the source files linked together.
BENCHMARK_MAIN();
