// Joining two pieces along their common edge (target under 100 ms): two
// 300-point pieces in 20 sizes, 50 notches on the one that stays and five
// V-darts on the one that is joined to it, its edge point for point on the
// other's.
#include "common/BenchToolStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "tools/pieceops/PieceJoin.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kJoinSizes = 20;
constexpr int kSide = 100;  // points along a long side
constexpr int kEdge = 50;   // points along a short side (the common edge)

struct CBorderSpot {
    CPoint at;
    int type = CPT_CURVE;
    int grow = 0;  // x per size from the base size
};

CGDPPoint* GradedPoint(CGPattern* piece, CPoint at, int grow) {
    auto* p = new CGDPPoint(piece, 0, 0);
    for (int s = 0; s < kJoinSizes; ++s) p->SetPos(s, at.x + grow * (s - kJoinSizes / 2), at.y);
    piece->AddCtrlPoint(p);
    return p;
}

// A piece of the spots; the border's control points in order.
std::vector<CGPCtrlPoint*> BorderPiece(CGStyle* style, const std::vector<CBorderSpot>& spots, CGPattern** out) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    std::vector<CGPCtrlPoint*> points;
    for (const CBorderSpot& spot : spots) {
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = spot.type;
        c->m_pPoint = GradedPoint(piece, spot.at, spot.grow);
        border->AddCtrlPointTail(c, 0);
        points.push_back(c);
    }
    border->SetModified(-1);
    *out = piece;
    return points;
}

// A rectangle of w by 500 mm counter-clockwise from (x0, 0): kSide points a
// long side, kEdge a short one, corners at the four ends; the right side
// grows by `grow` a size.
std::vector<CBorderSpot> Rectangle(int x0, int w, int grow) {
    std::vector<CBorderSpot> out;
    const int h = 50000;
    for (int i = 0; i < kSide; ++i) out.push_back({{x0 + w * i / kSide, 0}, i == 0 ? CPT_CORNER : CPT_CURVE, 0});
    for (int i = 0; i < kEdge; ++i) out.push_back({{x0 + w, h * i / kEdge}, i == 0 ? CPT_CORNER : CPT_STRAIGHT, grow});
    for (int i = 0; i < kSide; ++i)
        out.push_back({{x0 + w - w * i / kSide, h}, i == 0 ? CPT_CORNER : CPT_CURVE, i == 0 ? grow : 0});
    for (int i = 0; i < kEdge; ++i) out.push_back({{x0, h - h * i / kEdge}, i == 0 ? CPT_CORNER : CPT_STRAIGHT, 0});
    return out;
}

struct CJoinCase {
    std::unique_ptr<CSizesBenchStyle> bench;
    CGPattern *a = nullptr, *b = nullptr;
    CGPCtrlPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
};

CJoinCase MakeCase() {
    CJoinCase c;
    c.bench = std::make_unique<CSizesBenchStyle>(kJoinSizes);
    CGStyle* style = c.bench->style;
    // B, 1,000 mm wide; its right side (index kSide to kSide + kEdge) is the edge.
    std::vector<CGPCtrlPoint*> pb = BorderPiece(style, Rectangle(0, 100000, 500), &c.b);
    c.b1 = pb[kSide];
    c.b2 = pb[kSide + kEdge];
    CGPCurve* borderB = pb.front()->m_pCurve;
    for (int i = 0; i < 50; ++i) {
        CGPCtrlPoint* at = pb[static_cast<std::size_t>((i * 6) % pb.size())];
        auto* notch = new CGNotch(c.b, borderB, at->m_pPoint, 500 + 20 * i, 1, 0);
        c.b->AddPrimitive(notch);
        c.b->AddToSize(-1, notch);
    }
    // A, 600 mm wide, placed 2 m away; its left side is the edge, with the
    // same points as B's; five darts open on its bottom edge.
    std::vector<CBorderSpot> spots = Rectangle(200000, 60000, 200);
    for (int d = 0; d < 5; ++d) {
        spots[static_cast<std::size_t>(10 + 18 * d)].type = CPT_OPENING_FIRST;
        spots[static_cast<std::size_t>(12 + 18 * d)].type = CPT_OPENING_SECOND;
    }
    std::vector<CGPCtrlPoint*> pa = BorderPiece(style, spots, &c.a);
    c.a1 = pa.front();
    c.a2 = pa[2 * kSide + kEdge];
    CGPCurve* borderA = pa.front()->m_pCurve;
    for (int d = 0; d < 5; ++d) {
        CGDPPoint* legStart = pa[static_cast<std::size_t>(10 + 18 * d)]->m_pPoint;
        CGDPPoint* legEnd = pa[static_cast<std::size_t>(12 + 18 * d)]->m_pPoint;
        const CPoint mid = legStart->GetPos(kJoinSizes / 2);
        CGDPPoint* apex = GradedPoint(c.a, CPoint(mid.x + 600, 15000), 0);
        BenchVDart(borderA, legStart, legEnd, apex);
    }
    return c;
}

void BM_JoinPatterns(benchmark::State& state) {
    int joined = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CJoinCase c = MakeCase();
        state.ResumeTiming();
        joined += JoinPatterns(c.a, c.a1, c.a2, c.b, c.b1, c.b2, CJoinOptions()) ? 1 : 0;
        state.PauseTiming();
        c.bench.reset();
        state.ResumeTiming();
    }
    if (joined != static_cast<int>(state.iterations())) state.SkipWithError("a join failed");
}
BENCHMARK(BM_JoinPatterns)->Unit(benchmark::kMillisecond);

}  // namespace
