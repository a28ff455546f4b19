/*
 * Cuts a dart's opening into a piece border in one of two ways. OpenBorderBetween works with
 * lengths along the closed border polyline: it drops the control points inside the opening and
 * re-sorts the rest to start behind it. SpliceDartIntoBorder instead finds which border segments
 * the dart's sides meet and hands the cut to CutBorderAtOpening. Both work from the geometry of a
 * single size.
 */
#include "tools/darts/DartBorderOpening.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GTaperedDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "tools/BorderRefit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

CPointList ClosedBorderPolyline(CGPCurve* border, int size) {
    CPointList out;
    if (!border) return out;
    border->GetPolyline(size, &out);
    if (out.GetCount() > 1 && out.GetHead() != out.GetTail()) out.AddTail(CPoint(out.GetHead()));
    return out;
}

double DistanceAlongBorder(int unitsPerMM, const CPointList& closed, const CPoint& p) {
    CPointList part;
    if (!PolylineStartToPoint(unitsPerMM, closed, p.x, p.y, part)) return -1.0;
    return ExactPolylineLength(part);
}

double ForwardAlongBorder(double from, double to, double length) {
    // Adding two lengths keeps the argument of fmod positive when the way passes the border's
    // start. On a border of 1000, from 900 to 100 gives 1200 mod 1000 = 200; from 100 to 900 gives
    // 800. Equal positions give 0, not a full round.
    return length > 0.0 ? std::fmod(to - from + 2.0 * length, length) : 0.0;
}

int OpenBorderBetween(CGPCurve* border, int size, CGDPPoint* first, double firstAt, CGDPPoint* second,
                      double secondAt, int unitsPerMM, int notify) {
    if (!border || !first || !second) return 0;
    const CPointList closed = ClosedBorderPolyline(border, size);
    const double length = ExactPolylineLength(closed);
    if (closed.GetCount() < 3 || length <= 0.0) return 0;
    const int u = unitsPerMM;
    const double tolerance = 0.05 * u;
    const double opening = ForwardAlongBorder(firstAt, secondAt, length);
    CCtrlPointList old;
    // These are the border's own control points, not copies: the kept ones go back in through
    // SetCtrlPoints, and the others are deleted there, so old must not be used after that call.
    border->CopyCtrlPoints(&old);
    std::vector<std::pair<double, CGPCtrlPoint*>> kept;
    for (CGPCtrlPoint* cp : old) {
        const double at = cp->m_pPoint && size < cp->m_pPoint->GetPosCount()
                              ? DistanceAlongBorder(u, closed, cp->m_pPoint->GetPos(size))
                              : -1.0;
        // A control point with no position on the polyline gets the full length, which fails the
        // test below, so it is dropped like one inside the opening. With length 1000, opening 200
        // and tolerance 0.5, a point at 200.3 or 999.7 goes and one at 201 stays.
        const double f = at < 0.0 ? length : ForwardAlongBorder(firstAt, at, length);
        // Points within the opening (or on its ends) give way to the dart's ends.
        if (f > opening + tolerance && f < length - tolerance) kept.emplace_back(f, cp);
    }
    // Distances now count from the opening's start, so sorting moves the border's old starting
    // point to wherever it falls behind the opening.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    auto* into = new CGPCtrlPoint(border);
    into->m_pPoint = first;
    into->m_nType = CPT_OPENING_FIRST;
    into->m_bGrading = 1;
    auto* out = new CGPCtrlPoint(border);
    out->m_pPoint = second;
    out->m_nType = CPT_OPENING_SECOND;
    out->m_bGrading = 1;
    CCtrlPointList points;
    points.AddTail(out);
    for (const auto& k : kept) points.AddTail(k.second);
    points.AddTail(into);
    // The curve deletes the control points it no longer holds.
    border->SetCtrlPoints(points, notify);
    return 1;
}

int SpliceDartIntoBorder(int size, CGPCurve* border, CGTaperedDartBase* dart, int notify) {
    if (!border || !dart || size < 0) return 0;
    CTaperedDartParams d;
    dart->GetParams(&d);
    // The four points are read in this size below, so each must exist and have a position there.
    for (const CGDPPoint* p : {d.mouthStart, d.mouthEnd, d.waistPoint, d.tipPoint})
        if (!p || size >= p->GetPosCount()) return 0;
    const std::vector<CBorderSegmentAt> segments = BorderSegmentsAt(border, size);
    const CPoint o1 = d.mouthStart->GetPos(size), o2 = d.mouthEnd->GetPos(size);
    const CPoint k1 = d.waistPoint->GetPos(size), a = d.tipPoint->GetPos(size);
    CPoint c, k2;
    Midpoint(o1.x, o1.y, o2.x, o2.y, c);
    MirrorPoint2PXY(k1, c, a, k2.x, k2.y);
    // Where one side's leg meets the polyline in exactly one point.
    auto meets = [&a](const CPoint& o, const CPoint& k, const CPointList& polyline, CPoint* at) {
        CPointList hits;
        // The tries stop at the first that gives exactly one hit; a segment crossed twice by one
        // leg piece goes on to the next try. The last one needs k and o apart, since equal points
        // give the ray no direction.
        if (IntersectPolylines(CPointList{o, k}, polyline, hits) == 1 ||
            IntersectPolylines(CPointList{k, a}, polyline, hits) == 1 ||
            (k != o && IntersectRayPolyline(k.x, k.y, o.x, o.y, polyline, hits) == 1)) {
            *at = hits.GetHead();
            return true;
        }
        return false;
    };
    CBorderOpeningCut cut;
    cut.into = d.mouthStart;
    cut.out = d.mouthEnd;
    // A negative index means not found yet. The first matching segment in border order wins for
    // each side, and both sides may land on the same segment.
    for (int k = 0; k < static_cast<int>(segments.size()) && (cut.first < 0 || cut.second < 0); ++k) {
        const CPointList& polyline = segments[static_cast<std::size_t>(k)].polyline;
        if (cut.first < 0 && meets(o1, k1, polyline, &cut.firstAt)) cut.first = k;
        if (cut.second < 0 && meets(o2, k2, polyline, &cut.secondAt)) cut.second = k;
    }
    if (cut.first < 0 || cut.second < 0) return 0;
    if (!CutBorderAtOpening(size, border, segments, cut, 1, notify)) return 0;
    dart->SetModified(-1);
    return 1;
}
