// Rebuild speed of a border that darts and pleats fold into: a piece of 20
// sizes whose rectangular border (1 m by 0.6 m, graded 1 % a size in width,
// 10 mm of seam allowance) carries 10 darts and 10 pleats on its long sides.
// Each round marks everything changed and rebuilds every size: the border's
// folded polyline and seam outline, then each item's shapes on it.
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/ModelSettings.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kSizes = 20;
constexpr int kWidth = 100000;   // 1 m at 100 units per mm
constexpr int kHeight = 60000;

struct CBenchPiece {
    std::unique_ptr<CGStyle> style;
    CGPattern* piece = nullptr;
    CGBorder* border = nullptr;
    std::vector<CGPPrimitive*> items;

    // A point whose x grows with the piece's width in every size.
    CGDPPoint* Point(int x, int y) {
        auto* p = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < kSizes; ++s) p->SetPos(s, x + x / 100 * s, y);
        piece->AddCtrlPoint(p);
        return p;
    }
    CGDPLine* Line(CGDPPoint* a, CGDPPoint* b) {
        auto* line = new CGDPLine(piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {a, b}) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = p;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
        return line;
    }
    template <class T>
    T* Add(T* item) {
        piece->AddPrimitive(item);
        piece->AddToSize(-1, item);
        items.push_back(item);
        return item;
    }
};

CBenchPiece MakePiece() {
    ResetModelSettings();
    CBenchPiece b;
    b.style = std::make_unique<CGStyle>("", "bench", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < kSizes; ++i) b.style->InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), 1, "A", 0);
    b.style->SetBaseSize(kSizes / 2);
    b.piece = new CGPattern(b.style.get());
    b.style->AddPattern(b.piece);
    b.border = new CGBorder(b.piece);
    for (CPoint c : {CPoint(0, 0), CPoint(kWidth, 0), CPoint(kWidth, kHeight), CPoint(0, kHeight)}) {
        auto* cp = new CGPCtrlPoint(b.border);
        cp->m_nType = CPT_CORNER;
        cp->m_pPoint = b.Point(c.x, c.y);
        b.border->AddCtrlPointTail(cp, 0);
    }
    b.Add(b.border);
    b.border->SetSeamAllowanceWhole(new CGSeamAllowance(b.border->GetCtrlPointByIndex(0), 1000, 1000, 1, 0, nullptr));
    // Along the bottom side (running to +x): five V and five tapered darts.
    for (int i = 0; i < 10; ++i) {
        const int x = 6000 + i * 9000;
        CGDPPoint *p1 = b.Point(x, 0), *p2 = b.Point(x + 2500, 0);
        if (i % 2 == 0) {
            CGDPPoint* apex = b.Point(x + 1250, 12000);
            auto* dart = b.Add(new CGVDart(b.piece));
            dart->SetParams(CVDartParams{b.border, p1, p2, apex, b.Line(p1, apex), 1500});
            dart->SetFoldDirection(i % 4 == 0 ? DART_FOLD_NONE : DART_FOLD_CLOCKWISE);
        } else {
            CGDPPoint *waist = b.Point(x + 600, 6000), *tip = b.Point(x + 1250, 14000);
            auto* dart = b.Add(new CGTaperedDart(b.piece));
            dart->SetParams(
                CTaperedDartParams{b.border, p1, p2, waist, tip, b.Line(p1, waist), b.Line(waist, tip), 1500, 500});
        }
    }
    // Along the top side (running to -x): five knife and five box pleats.
    for (int i = 0; i < 10; ++i) {
        const int x = kWidth - 6000 - i * 9000;
        CPleatParams params;
        params.firstBorder = b.border;
        params.lineStart1 = b.Point(x, kHeight);
        params.lineEnd1 = b.Point(x - 1000, kHeight - 20000);
        params.lineStart2 = b.Point(x - 4000, kHeight);
        params.lineEnd2 = b.Point(x - 5000, kHeight - 20000);
        params.pleatLine = b.Line(params.lineStart1, params.lineEnd1);
        params.foldToOtherSide = i % 4 == 0;
        params.hidden = i % 3 == 0;
        CGPleat* pleat = i % 2 == 0 ? static_cast<CGPleat*>(new CGKnifePleat(b.piece, 1))
                                    : static_cast<CGPleat*>(new CGBoxPleat(b.piece, 1));
        pleat->SetParamsUniform(params, 0);
        pleat->SetLineAttributes(800, 3, 2000);
        b.Add(pleat);
    }
    return b;
}

void BM_FoldedBorderAllSizes(benchmark::State& state) {
    CBenchPiece b = MakePiece();
    for (auto _ : state) {
        for (CGPPrimitive* p : b.items) p->SetModified(-1);
        for (int s = 0; s < kSizes; ++s) {
            b.border->EnsureRebuilt(s);
            for (CGPPrimitive* p : b.items) benchmark::DoNotOptimize(p->GetBounds(s));
        }
        CPointList cut;
        b.border->GetSeamPolyline(kSizes - 1, &cut);
        benchmark::DoNotOptimize(cut.GetCount());
    }
}
BENCHMARK(BM_FoldedBorderAllSizes)->Unit(benchmark::kMillisecond);

// The same border without its darts and pleats, for comparison.
void BM_PlainBorderAllSizes(benchmark::State& state) {
    CBenchPiece b = MakePiece();
    for (std::size_t i = 1; i < b.items.size(); ++i) b.piece->RemoveFromSize(-1, b.items[i]);
    for (auto _ : state) {
        b.border->SetModified(-1);
        for (int s = 0; s < kSizes; ++s) b.border->EnsureRebuilt(s);
    }
}
BENCHMARK(BM_PlainBorderAllSizes)->Unit(benchmark::kMillisecond);
}  // namespace
