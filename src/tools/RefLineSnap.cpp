// Snaps of a pick to the reference lines of the drafting area: a free point to
// the nearest crossing of two reference lines, a point on a line to the
// nearest crossing of that line with one. Each search shrinks its tolerance to
// the best distance so far, so a later candidate must be strictly nearer.
#include "tools/TKSTool.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GStyle.h"
#include "model/pick/DraftIndex.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <vector>

namespace {

struct CRefSegment {
    CGDPPrimitive* m_pLine;
    CPoint m_ptA, m_ptB;
};

// The reference lines in list order, as segments between their visible ends.
std::vector<CRefSegment> RefSegments(CGStyle* style) {
    std::vector<CRefSegment> out;
    for (CGDPPrimitive* e : RefreshedDraftIndex(style).RefLines()) {
        auto* ref = e->GetKind() == DP_REFLINE ? dynamic_cast<CGDPRefLine*>(e) : nullptr;
        if (!ref) continue;
        CRefSegment seg{e, {}, {}};
        ref->GetVisibleEnds(&seg.m_ptA, &seg.m_ptB);
        out.push_back(seg);
    }
    return out;
}

// A model point taken into a piece's frame through the screen, as the piece
// is placed in the view.
CPoint ModelToPiece(const CGStyle* style, const CGPattern* piece, CPoint p) {
    CDPoint screen;
    style->ModelToScreenD(p, &screen);
    return piece->ScreenToPatternD(screen);
}

}  // namespace

int CTKSTool::SnapToRefLineCrossing(int x, int y, CGPattern* piece, CGDPPrimitive** first, CGDPPrimitive** second,
                                    CPoint* point, double* distance) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    double tol = g_PickRadius * style->GetViewScale();
    const CPoint p = style->ScreenToModel(CPoint(x, y));
    const std::vector<CRefSegment> refs = RefSegments(style);
    int found = 0;
    CPoint best;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        for (std::size_t j = i + 1; j < refs.size(); ++j) {
            CPoint crossing;
            if (IntersectSegmentsPt(refs[i].m_ptA, refs[i].m_ptB, refs[j].m_ptA, refs[j].m_ptB, crossing) != 1)
                continue;
            double d = 0.0;
            PointDistanceEx(p, crossing, d);
            if (d >= tol) continue;
            tol = d;
            found = 1;
            best = crossing;
            *first = refs[i].m_pLine;
            *second = refs[j].m_pLine;
            *distance = d;
        }
    }
    if (!found) return 0;
    *point = piece ? ModelToPiece(style, piece, best) : best;
    return 1;
}

int CTKSTool::SnapLinePointToRefLine(int x, int y, CPickInfo* pick, double* distance) {
    if (!(pick->m_nKind & PICK_ON_LINE)) return 0;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    double tol = g_PickRadius * style->GetViewScale();
    const CPointList polyline = pick->m_Line1.m_Polyline;
    CGPattern* piece = pick->m_pPiece;
    const CPoint p = piece ? piece->ScreenToPattern(x, y) : style->ScreenToModel(CPoint(x, y));
    int result = 0;
    for (const CRefSegment& ref : RefSegments(style)) {
        const CPoint a = piece ? ModelToPiece(style, piece, ref.m_ptA) : ref.m_ptA;
        const CPoint b = piece ? ModelToPiece(style, piece, ref.m_ptB) : ref.m_ptB;
        CPointList crossings;
        IntersectSegmentPolyline(a.x, a.y, b.x, b.y, polyline, crossings);
        for (const CPoint& c : crossings) {
            double d = 0.0;
            PointDistanceEx(p, c, d);
            if (d >= tol) continue;
            pick->m_pSnapLine1 = ref.m_pLine;
            pick->m_pt = c;
            CPointList head;
            double along = 0.0, total = 0.0;
            if (PolylineStartToPoint(style->GetUnitsPerMM(), polyline, c.x, c.y, head)) PolylineLengthEx(head, along);
            PolylineLengthEx(polyline, total);
            pick->m_nDistance = RoundClamp(pick->m_bFromStart ? along : total - along);
            *distance = d;
            tol = d;
            result = 1;
        }
    }
    return result;
}
