// Size-nest alignment by a point or a line, and the grain-line reference
// points every piece owns.
#include "model/edit/SizeAlign.h"

#include "geometry/Distances.h"
#include "geometry/LayOnto.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"

#include <vector>

namespace {

constexpr int kRefDistanceMM = 2000;

struct CPieceSizes {
    int n = 0, b = 0, u = CGStyle::kDefaultUnitsPerMM;
};

CPieceSizes SizesOf(const CGPattern* piece) {
    CPieceSizes s;
    if (const CGStyle* style = piece->GetStyle()) {
        s.n = style->GetSizeCount();
        s.b = style->GetBaseSizeIndex();
        s.u = style->GetUnitsPerMM();
    }
    return s;
}

std::vector<CGDPPoint*> PiecePoints(const CGPattern* piece) {
    std::vector<CGDPPoint*> points;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) points.push_back(p);
    return points;
}

// The two end points of the piece's grain line in the base size: the first
// two design points the grain line names.
void GrainEnds(const CGPattern* piece, int b, CGDPPoint** g1, CGDPPoint** g2) {
    *g1 = *g2 = nullptr;
    CGPPrimitive* grain = nullptr;
    if (!piece->FindInSize(b, PK_GRAIN_LINE, &grain) || !grain) return;
    CGDPPrimitiveList elements;
    grain->GetElements(&elements);
    for (CGDPPrimitive* e : elements) {
        auto* p = dynamic_cast<CGDPPoint*>(e);
        if (!p) continue;
        if (!*g1) *g1 = p;
        else if (!*g2) {
            *g2 = p;
            break;
        }
    }
}

// A grain line graded by more than 1 mm moves with the nest; one that stands
// still in every size stays where it is.
bool GrainGraded(const CGDPPoint* g1, const CGDPPoint* g2, int j, int b, int u) {
    if (!g1 || !g2) return false;
    return PointDistance(g1->GetPos(j), g1->GetPos(b)) > u || PointDistance(g2->GetPos(j), g2->GetPos(b)) > u;
}

void MarkPieceChanged(CGPattern* piece) {
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) piece->GetNextCtrlPoint(pos)->MarkChanged(-1);
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) piece->GetNextPrimitive(pos)->SetModified(-1);
    piece->MarkBoundsChanged(-1);
}

CGDPPoint* NewRefPoint(CGPattern* piece) {
    auto* p = new CGDPPoint(piece, 0, 0);
    p->SetPos(-1, 0, 0);
    return p;
}

void SetOffsetFrom(CGDPPoint* p, const CGDPPoint* from, int dy) {
    for (int i = 0; i < p->GetPosCount() && i < from->GetPosCount(); ++i)
        p->SetPos(i, from->GetPos(i).x, from->GetPos(i).y + dy);
}

bool RefsUsable(const CGPattern* piece) {
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    return r1 && r2 && r1 != r2;
}

void CentreUngradedRefPoints(CGPattern* piece, const CPieceSizes& sz) {
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    for (int s = 0; s < sz.n; ++s)
        if (r1->GetPos(s) != r1->GetPos(sz.b) || r2->GetPos(s) != r2->GetPos(sz.b)) return;
    CGPPrimitive* border = nullptr;
    if (!piece->FindInSize(sz.b, PK_BORDER, &border)) return;
    auto* curve = dynamic_cast<CGPCurve*>(border);
    if (!curve) return;
    CPointList poly;
    curve->GetPolyline(sz.b, &poly);
    if (poly.IsEmpty()) return;
    const CPoint centre = PointListBoxCentre(poly);
    CPoint m;
    Midpoint(r1->GetPos(sz.b).x, r1->GetPos(sz.b).y, r2->GetPos(sz.b).x, r2->GetPos(sz.b).y, m);
    for (CGDPPoint* r : {r1, r2}) {
        const CPoint p = r->GetPos(sz.b);
        r->SetPos(-1, p.x + centre.x - m.x, p.y + centre.y - m.y);
    }
}

}  // namespace

void EnsureGrainlineRefPoints(CGPattern* piece) {
    if (!piece || RefsUsable(piece)) return;
    const int dy = SizesOf(piece).u * kRefDistanceMM;
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    if (!r1 && r2) {
        CGDPPoint* p = NewRefPoint(piece);
        SetOffsetFrom(p, r2, -dy);
        piece->AddCtrlPointHead(p);
        piece->SetGrainlineRefPoints(p, r2);
    } else if (r1) {
        CGDPPoint* p = NewRefPoint(piece);
        SetOffsetFrom(p, r1, dy);
        piece->AddCtrlPointHead(p);
        piece->SetGrainlineRefPoints(r1, p);
    } else {
        CGDPPoint* p1 = NewRefPoint(piece);
        piece->AddCtrlPointHead(p1);
        CGDPPoint* p2 = NewRefPoint(piece);
        p2->SetPos(-1, 0, dy);
        piece->AddCtrlPointHead(p2);
        piece->SetGrainlineRefPoints(p1, p2);
    }
}

void RecreateGrainlineRefPoints(CGPattern* piece, int newFirst, int newSecond) {
    if (!piece || (!newFirst && !newSecond)) return;
    const int dy = SizesOf(piece).u * kRefDistanceMM;
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    if (newFirst) {
        CGDPPoint* p = NewRefPoint(piece);
        if (!newSecond && r2) SetOffsetFrom(p, r2, -dy);
        piece->AddCtrlPointHead(p);
        r1 = p;
    }
    if (newSecond) {
        CGDPPoint* p = NewRefPoint(piece);
        if (r1) SetOffsetFrom(p, r1, dy);
        piece->AddCtrlPointHead(p);
        r2 = p;
    }
    piece->SetGrainlineRefPoints(r1, r2);
}

void GetAlignment(const CGPattern* piece, int* mode, CGDPPoint** a, CGDPPoint** b) {
    *mode = piece->m_nAlignmentMode;
    piece->GetAlignmentPoints(a, b);
}

void AlignSizes(CGPattern* piece, int mode, CGDPPoint* a, CGDPPoint* b) {
    if (!piece || (!a && !b)) return;
    if (!RefsUsable(piece)) EnsureGrainlineRefPoints(piece);
    piece->m_nAlignmentMode = mode;
    piece->SetAlignmentPoints(a, b);
    const CPieceSizes sz = SizesOf(piece);
    CentreUngradedRefPoints(piece, sz);
    CGDPPoint *g1 = nullptr, *g2 = nullptr;
    GrainEnds(piece, sz.b, &g1, &g2);
    const std::vector<CGDPPoint*> points = PiecePoints(piece);
    for (int j = 0; j < sz.n && (mode == ALIGN_BY_POINT || mode == ALIGN_BY_LINE); ++j) {
        if (j == sz.b) continue;
        const bool moveGrain = GrainGraded(g1, g2, j, sz.b, sz.u);
        auto movable = [&](const CGDPPoint* p) { return (p != g1 && p != g2) || moveGrain; };
        if (mode == ALIGN_BY_POINT) {
            // One point gives the shift, in the work-area frame of the placed
            // piece: a when set, else b. a aligns its X, b asks for Y as well.
            const CGDPPoint* p = a ? a : b;
            const CPoint d = piece->RotatePoint(p->GetPos(j).x - p->GetPos(sz.b).x, p->GetPos(j).y - p->GetPos(sz.b).y);
            const CPoint shift(a ? -d.x : 0, b ? -d.y : 0);
            const CPoint s = piece->UnrotatePoint(shift.x, shift.y);
            for (CGDPPoint* p : points)
                if (movable(p)) p->SetPos(j, p->GetPos(j).x + s.x, p->GetPos(j).y + s.y);
        } else {
            if (!a || !b) continue;
            const CLayOnto t = CLayOnto::Of(a->GetPos(j), b->GetPos(j), a->GetPos(sz.b), b->GetPos(sz.b));
            for (CGDPPoint* p : points)
                if (movable(p)) {
                    const CPoint q = t.Apply(p->GetPos(j));
                    p->SetPos(j, q.x, q.y);
                }
        }
    }
    MarkPieceChanged(piece);
}

void AlignSizesOnRefPoints(CGPattern* piece) {
    if (!piece) return;
    if (!RefsUsable(piece)) {
        EnsureGrainlineRefPoints(piece);
        return;
    }
    const CPieceSizes sz = SizesOf(piece);
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    CGDPPoint *g1 = nullptr, *g2 = nullptr;
    GrainEnds(piece, sz.b, &g1, &g2);
    const std::vector<CGDPPoint*> points = PiecePoints(piece);
    for (int r = 0; r < sz.n; ++r) {
        if (r == sz.b) continue;
        const CLayOnto t = CLayOnto::Of(r1->GetPos(r), r2->GetPos(r), r1->GetPos(sz.b), r2->GetPos(sz.b));
        const bool moveGrain = GrainGraded(g1, g2, r, sz.b, sz.u);
        for (CGDPPoint* p : points) {
            if (p == r1 || p == r2 || ((p == g1 || p == g2) && !moveGrain)) continue;
            const CPoint q = t.Apply(p->GetPos(r));
            p->SetPos(r, q.x, q.y);
        }
    }
    for (CGDPPoint* ref : {r1, r2}) ref->SetPos(-1, ref->GetPos(sz.b).x, ref->GetPos(sz.b).y);
    MarkPieceChanged(piece);
    piece->SetAlignmentPoints(nullptr, nullptr);
}
