// Making two border points segment ends: each segment holding one of them in
// its interior is split there and each part refitted with its own points.
#include "tools/pieceops/SymmetryOps.h"
#include "tools/pieceops/SymmetryHelpers.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineFollow.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <vector>

namespace {




// A new control point on the curve with a new design point of its piece at q
// in every size, then graded along the curve from the size.
CGPCtrlPoint* NewPointOn(CGPCurve* curve, int size, CPoint q, int type) {
    CGPattern* piece = curve->GetPattern();
    auto* point = new CGDPPoint(piece, g_LineColor, 0);
    // Every size gets q first, so each one holds a valid position before the grading at the end
    // works out the others from the given size.
    for (int s = 0; s < point->GetPosCount(); ++s) point->SetPos(s, q.x, q.y);
    piece->AddCtrlPoint(point);
    auto* c = new CGPCtrlPoint(curve);
    c->m_nType = type;
    c->m_pPoint = point;
    // Grading comes last, once the design point belongs to the piece and the control point refers
    // to it. The new control point is not yet in the curve's list; it gets there when the caller
    // hands its list to ApplyPoints.
    curve->GradePointAlongCurve(size, point);
    return c;
}

// Neighbouring segments share an end point, and the last one of a closed border comes back to the
// first. Dropping repeats turns P0 P1 P2 and P2 P3 P0 into P0 P1 P2 P3.
void AppendOnce(CCtrlPointList& to, const CCtrlPointList& from) {
    for (CGPCtrlPoint* p : from)
        if (!to.Find(p)) to.AddTail(p);
}

// The curve takes the list; points that fell out are deleted by the curve.
// The points kept have not moved and the outline keeps its shape, so the
// border's seam-line copy stays where it is.
void ApplyPoints(CGPCurve* curve, const CCtrlPointList& points) {
    CSeamLineFollower seamLine;
    // The capture has to precede SetCtrlPoints and Follow has to come after it, since the follower
    // compares nothing once the old list is gone.
    seamLine.Capture(curve);
    curve->SetCtrlPoints(points, seamLine.NotifyFlag(curve));
    seamLine.Follow();
    curve->SetModified(-1);
    CTKSTool::Redraw();
}

// Splits the segment of the curve holding P in its interior into two segments
// ending at P. Nothing when P is a segment end already.
void SplitSegmentAt(CGPCtrlPoint* p) {
    CGPCurve* curve = p->m_pCurve;
    // A point without one of these flags already ends its segment. The flag is also what
    // SplitBorderAtPoints relies on: it must still be set when this is called.
    if (!(p->m_nType & (CPT_CURVE | CPT_FREE_CURVE | CPT_ARC))) return;
    const int base = symops::BaseOf(curve), u = symops::UnitsOf(curve);
    std::vector<symops::CBorderSegment> segments = symops::BorderSegments(curve, base);
    const auto k = std::find_if(segments.begin(), segments.end(),
                                [&](const symops::CBorderSegment& s) { return s.points.Find(p) != nullptr; });
    if (k == segments.end()) return;
    CCtrlPointList part1, part2;
    bool before = true;
    // P goes into both parts as their common end. Because part2 is tested before the flag flips, P
    // enters it once: S P Q E gives S P and P Q E.
    for (CGPCtrlPoint* c : k->points) {
        if (before) part1.AddTail(c);
        if (!before) part2.AddTail(c);
        if (c == p) {
            before = false;
            part2.AddTail(c);
        }
    }
    const CPoint first = symops::PosOf(k->points.GetHead(), base), at = symops::PosOf(p, base), last = symops::PosOf(k->points.GetTail(), base);
    const bool smooth = k->type == SEG_SPLINE || k->type == SEG_SPLINE_NATURAL || k->type == SEG_CLOSED_SPLINE;
    const bool arc = k->type == SEG_ARC || k->type == SEG_CIRCLE;
    // Zero stands for the remaining segment types. RefitBorderStretch leaves their points alone
    // unless the part's polyline has just two points, and the retyping below skips them.
    const int innerType = smooth ? CPT_CURVE : arc ? CPT_ARC : 0;
    for (int half = 0; half < 2; ++half) {
        CCtrlPointList& part = half == 0 ? part1 : part2;
        CPointList poly;
        if (half == 0)
            ExtractOpenPart(u, k->polyline, first.x, first.y, at.x, at.y, poly);
        else
            ExtractOpenPart(u, k->polyline, at.x, at.y, last.x, last.y, poly);
        RefitBorderStretch(base, poly, k->type, part, innerType);
        if (!smooth && !arc) continue;
        int i = 0;
        const int n = part.GetCount();
        // Ends become corners so that the two parts count as separate segments. An arc S M E split
        // at M arrives here as S N1 M and M N2 E, with a new middle point in each part where one
        // was found; index 1 then carries the arc flag.
        for (CGPCtrlPoint* c : part) {
            if (i == 0 || i == n - 1) {
                c->m_nType = CPT_CORNER;
                c->m_bGrading = 1;
            } else if (smooth) {
                c->m_nType = CPT_CURVE;
            } else if (i == 1) {
                c->m_nType = CPT_ARC;
            }
            ++i;
        }
    }
    // The curve deletes what is missing from its new list, so the untouched segments before and
    // after must be passed along too, in border order.
    CCtrlPointList points;
    for (auto s = segments.begin(); s != k; ++s) AppendOnce(points, s->points);
    AppendOnce(points, part1);
    AppendOnce(points, part2);
    for (auto s = k + 1; s != segments.end(); ++s) AppendOnce(points, s->points);
    ApplyPoints(curve, points);
}

// The points from one to the other walking forwards with wrap-around, both
// included.
CCtrlPointList Forward(const CCtrlPointList& list, CGPCtrlPoint* from, CGPCtrlPoint* to) {
    // With P0 P1 P2 P3, going from P2 to P1 yields P2 P3 P0 P1. An unknown start gives an empty
    // list, and the count ends the walk after one round if the end is never met.
    CCtrlPointList out;
    POSITION pos = list.Find(from);
    for (int k = 0; pos && k < list.GetCount(); ++k) {
        CGPCtrlPoint* c = list.GetNext(pos);
        out.AddTail(c);
        if (c == to) break;
        if (!pos) pos = list.GetHeadPosition();
    }
    return out;
}

void SplitSingleSegment(CGPCurve* curve, int type, CGPCtrlPoint* a, CGPCtrlPoint* b) {
    const int base = symops::BaseOf(curve), u = symops::UnitsOf(curve);
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    std::vector<CCtrlPointList> stretches;
    int innerType = 0;
    if (type == SEG_SPLINE || type == SEG_SPLINE_NATURAL) {
        // Repeating the head at the end lets the last stretch run back to the start. S a x b y
        // becomes S a x b y S and is cut into S a, a x b and b y S.
        if (list.GetTail() != list.GetHead()) list.AddTail(list.GetHead());
        CCtrlPointList head, middle, tail;
        bool inHead = true, inMiddle = false, inTail = false;
        int i = 0;
        const int n = list.GetCount();
        for (CGPCtrlPoint* c : list) {
            if (inHead) head.AddTail(c);
            if (inMiddle) middle.AddTail(c);
            if (inTail) tail.AddTail(c);
            if (c == a && inHead && !inMiddle) {
                inHead = false, inMiddle = true;
                middle.AddTail(c);
            } else if (c == b && inMiddle && !inTail) {
                inMiddle = false, inTail = true;
                // When b is the repeated head in last place, nothing follows it and no tail is
                // begun.
                if (i < n - 1) tail.AddTail(c);
            }
            ++i;
        }
        // A stretch of one point has no length, as the head has when a is the border's first
        // point.
        if (head.GetCount() > 1) stretches.push_back(head);
        if (middle.GetCount() > 1) stretches.push_back(middle);
        if (tail.GetCount() > 1) stretches.push_back(tail);
        innerType = CPT_CURVE;
    } else if (type == SEG_CLOSED_SPLINE || type == SEG_CIRCLE) {
        stretches.push_back(Forward(list, a, b));
        stretches.push_back(Forward(list, b, a));
        innerType = type == SEG_CIRCLE ? CPT_ARC : CPT_CURVE;
    } else {
        return;
    }
    // Read once before the loop, so that all stretches are cut from the same shape although
    // refitting may retype points.
    CPointList outline;
    curve->GetPolyline(base, &outline);
    for (CCtrlPointList& stretch : stretches) {
        CPointList poly;
        const CPoint p0 = symops::PosOf(stretch.GetHead(), base), p9 = symops::PosOf(stretch.GetTail(), base);
        // Two points on a closed outline bound two different parts. With no inner point the
        // forward one is taken; otherwise the second point tells which part is meant.
        if (stretch.GetCount() < 3) {
            ExtractClosedPartForward(u, outline, p0.x, p0.y, p9.x, p9.y, poly);
        } else {
            const CPoint p1 = symops::PosOf(stretch.GetAt(stretch.FindIndex(1)), base);
            ExtractClosedPartThrough(u, outline, p0.x, p0.y, p1.x, p1.y, p9.x, p9.y, poly);
        }
        RefitBorderStretch(base, poly, type, stretch, innerType);
    }
    CCtrlPointList points;
    for (const CCtrlPointList& stretch : stretches) AppendOnce(points, stretch);
    ApplyPoints(curve, points);
}

}  // namespace

// An exact match anywhere in the list wins over a near one earlier in it. The second pass returns
// the first point closer than a tenth of a unit, not the nearest; null means no match. Points
// without a position in the size are passed over.
POSITION FindCtrlPointAt(int size, CPoint q, const CCtrlPointList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos)) {
        const CGPCtrlPoint* c = list.GetAt(pos);
        if (c->m_pPoint && size < c->m_pPoint->GetPosCount() && symops::PosOf(c, size) == q) return pos;
    }
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos)) {
        const CGPCtrlPoint* c = list.GetAt(pos);
        if (!c->m_pPoint || size >= c->m_pPoint->GetPosCount()) continue;
        double d = 0.0;
        PointDistanceEx(symops::PosOf(c, size), q, d);
        if (d < 0.1 * symops::UnitsOf(c->m_pCurve)) return pos;
    }
    return nullptr;
}

// Rewrites the stretch in place, keeping its first and last points. New points may be created on
// the curve, but its own list stays as it is until the caller applies the result.
void RefitBorderStretch(int size, CPointList& polyline, int segmentType, CCtrlPointList& stretch, int innerType) {
    RemoveDuplicatePointsOpen(polyline);
    if (polyline.GetCount() < 2 || stretch.IsEmpty()) return;
    CGPCtrlPoint* first = stretch.GetHead();
    CGPCtrlPoint* last = stretch.GetTail();
    // Two polyline points are a straight line, so inner control points are dropped and both ends
    // become corners.
    if (polyline.GetCount() == 2) {
        stretch.RemoveAll();
        stretch.AddTail(first);
        if (last != first) stretch.AddTail(last);
        first->m_nType = CPT_CORNER;
        last->m_nType = CPT_CORNER;
        return;
    }
    // The ends are set to the control points' exact positions, so the polyline and the keys begin
    // and end alike.
    polyline.GetHead() = symops::PosOf(first, size);
    polyline.GetTail() = symops::PosOf(last, size);
    CGPCurve* curve = first->m_pCurve;
    const int u = symops::UnitsOf(curve);
    if (segmentType == SEG_SPLINE || segmentType == SEG_SPLINE_NATURAL || segmentType == SEG_CLOSED_SPLINE) {
        CPointList keys;
        for (const CGPCtrlPoint* c : stretch) keys.AddTail(symops::PosOf(c, size));
        // If the fit fails, every polyline point becomes a key, which keeps the shape at the price
        // of more control points.
        if (!FitSplineKeyPointsEx(u, polyline, keys, 0.05 * u, 0.1 * u, 0, CPoint(0, 0), 0, CPoint(0, 0), 1, 1))
            keys = polyline;
        // Both ends leave the stretch and the keys, so that no inner key can be matched to an end
        // point. They are put back around the inner points below.
        stretch.RemoveHead();
        if (!stretch.IsEmpty()) stretch.RemoveTail();
        if (keys.GetCount() >= 2) {
            keys.RemoveHead();
            keys.RemoveTail();
        }
        CCtrlPointList inner;
        for (const CPoint& k : keys) {
            // A matched point is taken out of the stretch, so it cannot serve two keys. With A x y
            // B and keys at A, x, k, B, x is reused, k gets a new point and y is left over.
            if (POSITION at = FindCtrlPointAt(size, k, stretch)) {
                inner.AddTail(stretch.GetAt(at));
                stretch.RemoveAt(at);
            } else {
                inner.AddTail(NewPointOn(curve, size, k, innerType));
            }
        }
        // Points that matched no key fall out of the border with the list.
        stretch.RemoveAll();
        stretch.AddTail(first);
        stretch.AddTail(inner);
        stretch.AddTail(last);
        return;
    }
    // An arc is held by its ends and one middle point. Surplus is removed from the front: A x y z
    // B becomes A z B. With the two ends alone, the polyline point farthest out supplies the
    // middle.
    if (segmentType == SEG_ARC || segmentType == SEG_CIRCLE) {
        while (stretch.GetCount() > 3) stretch.RemoveAt(stretch.FindIndex(1));
        if (stretch.GetCount() == 2) {
            CPointList keys;
            keys.AddTail(symops::PosOf(first, size));
            keys.AddTail(symops::PosOf(last, size));
            if (InsertFarthestKeyPoint(polyline, keys) && keys.GetCount() == 3)
                stretch.InsertAfter(stretch.GetHeadPosition(),
                                    NewPointOn(curve, size, keys.GetAt(keys.FindIndex(1)), innerType));
        }
        if (stretch.GetCount() == 3) stretch.GetAt(stretch.FindIndex(1))->m_nType = CPT_ARC;
    }
}

// Does nothing unless both points exist, differ and lie on the same curve.
void SplitBorderAtPoints(CGPCtrlPoint* a, CGPCtrlPoint* b) {
    if (!a || !b || a == b || !a->m_pCurve || a->m_pCurve != b->m_pCurve) return;
    CGPCurve* curve = a->m_pCurve;
    int single = 0;
    if (curve->GetSingleSegmentType(&single)) {
        SplitSingleSegment(curve, single, a, b);
        return;
    }
    // The second call reads the segments anew, so both points may lie in one segment: S a b E is
    // first cut into S a and a b E, then the latter at b.
    SplitSegmentAt(a);
    SplitSegmentAt(b);
    // Set after both splits, because SplitSegmentAt returns at once for a point that is already a
    // corner.
    a->m_nType = CPT_CORNER;
    b->m_nType = CPT_CORNER;
}
