// The refit of a new cut line: the cut line's points sit on the old border's
// cut outline, but the spline through them need not follow that outline
// between them. Each curved stretch gets the extra curve points that the
// key-point fitting asks for, so the border drawn after the exchange is the
// cut line that was drawn before it.
#include "tools/cutting/SeamToBorder.h"

#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"

#include <cmath>
#include <limits>

namespace {

CPoint BasePos(const CGPCtrlPoint* p, int base) { return p->m_pPoint ? p->m_pPoint->GetPos(base) : CPoint(0, 0); }

// The point of the closed outline nearest to p (p itself when the outline is empty).
CPoint SnapToRing(const CPointList& ring, CPoint p) {
    CPointList closed(ring);
    if (closed.GetCount() > 1 && closed.GetHead() != closed.GetTail()) closed.AddTail(closed.GetHead());
    CPoint out = p;
    double distance = 0;
    if (!NearestPointOnPolyline(closed, p, out, distance)) return p;
    return out;
}

// The vertex of the outline nearest to p takes p's place; a closing vertex
// that repeats the first moves with it.
void PassOutlineThrough(CPointList* outline, CPoint p) {
    if (outline->IsEmpty() || outline->Find(p)) return;
    const bool closed = outline->GetCount() > 1 && outline->GetHead() == outline->GetTail();
    POSITION nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (POSITION pos = outline->GetHeadPosition(); pos;) {
        POSITION at = pos;
        const CPoint v = outline->GetNext(pos);
        const double d = std::hypot(double(v.x) - p.x, double(v.y) - p.y);
        if (d < best) {
            best = d;
            nearest = at;
        }
    }
    const bool endVertex = nearest == outline->GetHeadPosition() || nearest == outline->GetTailPosition();
    outline->SetAt(nearest, p);
    if (closed && endVertex) {
        outline->SetAt(outline->GetHeadPosition(), p);
        outline->SetAt(outline->GetTailPosition(), p);
    }
}

}  // namespace

void CTSeamToBorder::RefitCutLineSegments(CGPCurve* oldBorder, CGPCurve* cut) {
    if (!oldBorder || !cut || !cut->GetStyle() || !cut->GetPattern() || !oldBorder->HasSeamAllowance()) return;
    const CGStyle* style = cut->GetStyle();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    oldBorder->EnsureRebuilt(b);
    CPointList O(oldBorder->SeamPolylineRef(b));
    if (O.GetCount() < 3) return;
    CCtrlPointList work;
    cut->CopyCtrlPoints(&work);
    std::vector<CGPCtrlPoint*> points;
    for (CGPCtrlPoint* p : work) points.push_back(p);
    const int n = static_cast<int>(points.size());
    if (n < 2) return;

    // Segments from a corner (or the second point of an opening) to the next
    // corner (or the first point of an opening), with their curve points.
    std::vector<std::vector<CGPCtrlPoint*>> segments;
    std::vector<CGPCtrlPoint*> open;
    bool isOpen = false, hasArc = false;
    int firstStart = -1;
    for (int i = 0; i <= 2 * n; ++i) {
        const int k = i % n;
        CGPCtrlPoint* p = points[static_cast<std::size_t>(k)];
        const bool back = firstStart >= 0 && k == firstStart && i > firstStart;
        switch (p->m_nType) {
        case CPT_STRAIGHT:
        case CPT_CORNER:
            if (isOpen) {
                open.push_back(p);
                segments.push_back(open);
            }
            if (back) break;
            open.assign(1, p);
            isOpen = true;
            if (firstStart < 0) firstStart = k;
            continue;
        case CPT_OPENING_FIRST:
            if (isOpen) {
                open.push_back(p);
                segments.push_back(open);
            }
            isOpen = false;
            open.clear();
            continue;
        case CPT_OPENING_SECOND:
            if (back) break;
            open.assign(1, p);
            isOpen = true;
            if (firstStart < 0) firstStart = k;
            continue;
        case CPT_ARC:
            hasArc = true;
            isOpen = false;
            open.clear();
            continue;
        default:
            if (isOpen) open.push_back(p);
            continue;
        }
        break;
    }

    const double splineTol = 0.05 * u, fitTol = 0.25 * u;
    auto fit = [&](const std::vector<CGPCtrlPoint*>& segment, bool always) {
        const std::vector<CPoint> at = CollectSegmentPoints(segment, b, &O);
        CPointList E;
        if (!ExtractClosedPartForward(u, O, at.front().x, at.front().y, at.back().x, at.back().y, E)) return;
        if (!always && E.GetCount() <= static_cast<int>(at.size())) return;
        CPointList keys;
        for (const CPoint& p : at) keys.AddTail(p);
        if (!FitSplineKeyPointsEx(u, E, keys, splineTol, fitTol, 0, CPoint(), 0, CPoint(), 0, 0)) keys = E;
        InsertSegmentPoints(oldBorder, cut, segment, keys, &work);
    };
    if (firstStart >= 0) {
        for (const auto& segment : segments) fit(segment, false);
    } else if (!hasArc) {
        // A curve of curve points only: one stretch from the first point to the
        // last, and the closing one back.
        fit(points, true);
        fit({points.back(), points.front()}, true);
    }
    cut->SetCtrlPoints(work, 0);
    RebuildSizes(cut, -1);
}

std::vector<CPoint> CTSeamToBorder::CollectSegmentPoints(const std::vector<CGPCtrlPoint*>& segment, int base,
                                                         CPointList* outline) {
    std::vector<CPoint> out;
    for (CGPCtrlPoint* p : segment) {
        out.push_back(BasePos(p, base));
        PassOutlineThrough(outline, out.back());
    }
    return out;
}

void CTSeamToBorder::InsertSegmentPoints(CGPCurve* oldBorder, CGPCurve* cut, const std::vector<CGPCtrlPoint*>& segment,
                                         const CPointList& keys, CCtrlPointList* points) {
    const int b = cut->GetStyle()->GetBaseSizeIndex();
    const int u = cut->GetStyle()->GetUnitsPerMM();
    for (std::size_t i = 0; i + 1 < segment.size(); ++i) {
        const CPoint from = BasePos(segment[i], b), to = BasePos(segment[i + 1], b);
        if (from == to) continue;
        CPointList between;
        if (!ExtractOpenPart(u, keys, from.x, from.y, to.x, to.y, between) || between.GetCount() < 3) continue;
        between.RemoveHead();
        between.RemoveTail();
        POSITION after = points->Find(segment[i]);
        if (!after) continue;
        for (const CPoint& key : between) {
            CGPCtrlPoint* cp = NewCutPoint(cut->GetPattern(), cut, key);
            cp->m_nType = CPT_CURVE;
            cp->m_bGrading = 0;
            PlaceNewPointPerSize(oldBorder, cut, cp->m_pPoint);
            after = points->InsertAfter(after, cp);
        }
    }
}

void CTSeamToBorder::PlaceNewPointPerSize(CGPCurve* oldBorder, CGPCurve* cut, CGDPPoint* point) {
    const CGStyle* style = cut->GetStyle();
    const int b = style->GetBaseSizeIndex();
    const CPoint key = point->GetPos(b);
    const CPoint snapped = SnapToRing(cut->PolylineRef(b), key);
    point->SetPos(b, snapped.x, snapped.y);
    cut->GradePointAlongCurve(b, point);
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (s == b) continue;
        const CPoint graded = point->GetPos(s);
        const CPoint moved(key.x + graded.x - snapped.x, key.y + graded.y - snapped.y);
        oldBorder->EnsureRebuilt(s);
        const CPoint on = SnapToRing(oldBorder->SeamPolylineRef(s), moved);
        point->SetPos(s, on.x, on.y);
    }
    point->SetPos(b, key.x, key.y);
}
