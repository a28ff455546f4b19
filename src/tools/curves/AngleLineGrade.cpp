// The angle line on a piece: its end placed size by size, so that in every
// size the line starts at the start's position of that size and keeps the
// relation to its reference it has in the picked size (its absolute
// direction, its angle to the reference line, to the start-to-foot direction,
// to the second point, or the curve's tangent or normal), keeps that size's
// length, or ends on the same line of the piece.
#include "tools/curves/AngleLine.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <cmath>

namespace {
// Falls back to 100 units per millimetre when there is no style, so the distances built from it
// are never zero for want of one.
int Units() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetUnitsPerMM() : 100;
}
// Without a style the count is 0, so the size loops below make no pass and the ends keep the
// positions they have.
int Sizes() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetSizeCount() : 0;
}
// Works on its by-value copy of p, so the caller's point stays as it was. RotatePointInPlace takes
// the sine before the cosine.
CPoint TurnedBy(CPoint p, CPoint centre, double radians) {
    RotatePointInPlace(p, centre, std::sin(radians), std::cos(radians));
    return p;
}
// Guards the indexed position reads below: a null point, a negative size or a size past the
// point's last position all give false, and the callers then return or skip that size.
bool HasPos(const CGDPPoint* p, int size) {
    return p && size >= 0 && size < p->GetPosCount();
}
}  // namespace

// Compares each crossing's distance from p with l and keeps the smallest gap. With l = 500 and
// crossings 300 and 650 away, the gaps are 200 and 150, so the second wins. The strict comparison
// keeps the earlier crossing on a tie, and an empty list gives back p itself.
CPoint CTAngleLine::ChooseCrossing(const CPointList& crossings, CPoint p, double l) {
    CPoint best = crossings.GetCount() ? crossings.GetHead() : p;
    double bestGap = -1.0;
    for (const CPoint& c : crossings) {
        double d = 0.0;
        PointDistanceEx(c, p, d);
        const double gap = std::abs(d - l);
        if (bestGap < 0.0 || gap < bestGap) {
            bestGap = gap;
            best = c;
        }
    }
    return best;
}

// The result serves as a direction only, together with p. At the last point of an open polyline
// there is nothing ahead, so the walk goes backwards and the direction is reversed; with 100 units
// per millimetre the distance is then -100. On a closed polyline head and tail are equal, so the
// walk goes forward there too. Angles taken from this direction in the picked size are applied to
// the direction the same rule gives in the other sizes.
bool CTAngleLine::DirectionPointAlong(const CPointList& polyline, CPoint p, CPoint* out) {
    if (polyline.GetCount() < 2) return false;
    const int u = Units();
    const double distance = p == polyline.GetTail() && !(p == polyline.GetHead()) ? -u : u;
    const bool closed = polyline.GetHead() == polyline.GetTail();
    return (closed ? VertexAtDistanceOnClosed(polyline, p.x, p.y, distance, *out)
                   : VertexAtDistanceOnOpen(polyline, p.x, p.y, distance, *out)) != 0;
}

// The list is emptied first, so a pick without a host, or with a host of another kind, yields an
// empty polyline. Callers must therefore test for at least two points before they use it.
void CTAngleLine::ElementPolyline(const CPickInfo& pick, int size, bool wrappedLine, CPointList* out) {
    out->RemoveAll();
    CGPPrimitive* host = pick.m_pHost;
    if (!host) return;
    const int kind = host->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        auto* curve = dynamic_cast<CGPCurve*>(host);
        if (!curve) return;
        // No control points in the pick means that the whole curve is taken; otherwise only the
        // segment they describe is built, in their stored order.
        if (pick.m_Line1.m_CtrlPoints.empty()) {
            curve->GetPolyline(size, out);
            return;
        }
        CCtrlPointList segment;
        for (CGPCtrlPoint* p : pick.m_Line1.m_CtrlPoints) segment.AddTail(p);
        curve->BuildSegmentPolyline(pick.m_Line1.m_nSegmentKind, size, segment, out);
    } else if (kind == PK_ASSISTANT_CURVE) {
        auto* assistant = static_cast<CGAssistantCurve*>(host);
        // An assistant curve without a wrapped line falls back to its own polyline even when the
        // wrapped one was asked for.
        if (wrappedLine && assistant->GetLine()) assistant->GetLine()->BuildSizePolyline(size, out);
        else assistant->GetPolyline(size, out);
    }
}

// The plain result lies at the given length towards the direction point. If the end was picked on
// a line, that line's crossing with the ray in this size replaces it, and the length then only
// decides between several crossings. A ray that misses the line leaves the plain result in place.
void CTAngleLine::PlaceEnd(CGDPPoint* end, int size, CPoint start, CPoint direction, double length) {
    const CPickInfo& pick = m_PickState.m_Pick;
    CPointList line, crossings;
    if (pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO) ElementPolyline(pick, size, false, &line);
    CPoint placed = PointTowards(start, direction, length);
    if (line.GetCount() >= 2 && !(start == direction)) {
        IntersectRayPolyline(start.x, start.y, direction.x, direction.y, line, crossings);
        if (crossings.GetCount() == 1) placed = crossings.GetHead();
        else if (crossings.GetCount() > 1) placed = ChooseCrossing(crossings, start, length);
    }
    end->SetPos(size, placed.x, placed.y);
}

// The helpers write positions only; the change marks are set here afterwards, even when a helper
// returned early. The second point's positions matter only without a line reference.
void CTAngleLine::GradeAngleEnd(const std::vector<CPoint>& second, CGDPPoint* start, CGDPPoint* end) {
    if (!start || !end) return;
    if (m_bLineReference) GradeAngleEndHV(start, end);
    else GradeAngleEndTwoPoints(second, start, end);
    if (m_pickStart.m_pHost) m_pickStart.m_pHost->SetModified(-1);
    start->MarkChanged(-1);
    end->MarkChanged(-1);
}

// Keeps the line's absolute direction: the angle measured in the picked size is applied unchanged
// around every other size's start, whatever the reference does there.
void CTAngleLine::GradeAngleEndHV(CGDPPoint* start, CGDPPoint* end) {
    if (!m_bHVReference) {
        GradeAngleEndOnCurve(start, end);
        return;
    }
    const int s0 = m_pickStart.m_nSize;
    if (!HasPos(start, s0) || !HasPos(end, s0)) return;
    const CPoint p0 = start->GetPos(s0), e0 = end->GetPos(s0);
    const int length = PointDistance(p0, e0);
    const double theta = LineAngle(p0, e0);
    const int u = Units();
    for (int c = 0; c < Sizes(); ++c) {
        if (c == s0 || !HasPos(start, c)) continue;
        const CPoint sc = start->GetPos(c);
        // The helper point lies 2 mm from the start before it is turned. Points hold whole units,
        // so a very short arm would lose the angle to rounding.
        PlaceEnd(end, c, sc, TurnedBy(CPoint(sc.x + RoundClamp(2.0 * u), sc.y), sc, theta), length);
    }
}

// Keeps the angle between the line and the reference's local direction. If that angle is 30
// degrees and the reference runs 10 degrees further round in another size, the line turns by those
// 10 degrees as well. A start that is not on the reference is handed to the foot-based variant.
void CTAngleLine::GradeAngleEndOnCurve(CGDPPoint* start, CGDPPoint* end) {
    if (!IsOnReferencePolyline(Units(), m_pickStart.m_pt, m_ptsReference)) {
        GradeAngleEndOffCurve(start, end);
        return;
    }
    const int s0 = m_pickReference.m_nSize;
    if (!HasPos(start, s0) || !HasPos(end, s0)) return;
    const CPoint p0 = start->GetPos(s0), e0 = end->GetPos(s0);
    const int length = PointDistance(p0, e0);
    CPoint t0;
    if (!DirectionPointAlong(m_ptsReference, p0, &t0)) return;
    const double phi = LineAngleDiff(p0, t0, p0, e0);
    for (int c = 0; c < Sizes(); ++c) {
        if (c == s0 || !HasPos(start, c)) continue;
        const CPoint sc = start->GetPos(c);
        CPointList rc;
        ElementPolyline(m_pickReference, c, false, &rc);
        CPoint tc;
        // Where the walk along this size's line finds nothing, the end stays.
        if (!DirectionPointAlong(rc, sc, &tc)) continue;
        PlaceEnd(end, c, sc, TurnedBy(tc, sc, phi), length);
    }
}

// Works as a chain: the foot is graded along the reference, the start is rebuilt from the foot,
// and the end from the start. Unlike the other variants it therefore rewrites the start's
// positions too.
void CTAngleLine::GradeAngleEndOffCurve(CGDPPoint* start, CGDPPoint* end) {
    const int s0 = m_pickReference.m_nSize;
    CGPattern* piece = m_pickReference.m_pPiece;
    if (!piece || !HasPos(start, s0) || !HasPos(end, s0) || m_ptsReference.GetCount() < 2) return;
    const int u = Units();
    const CPoint p0 = start->GetPos(s0), e0 = end->GetPos(s0);
    const int length = PointDistance(p0, e0);
    const CPoint s = m_pickStart.m_pt;
    CPoint foot;
    // A reference that is straight within 2 mm is treated as the line through its two ends; a
    // curved one uses its nearest point instead.
    if (IsNearlyStraight(m_ptsReference, 2.0 * u)) {
        FootOnLine2P(s, m_ptsReference.GetHead(), m_ptsReference.GetTail(), foot);
    } else {
        int d = 0;
        foot = NearestPointInList(s.x, s.y, m_ptsReference, d);
    }
    const int f = PointDistance(s, foot);
    // The foot graded along the reference, on a point of its own that the
    // piece never holds.
    CGDPPoint temporary(piece, 0xFFFFFF, 1);
    // The foot must be set before the grading calls below, which work on this temporary point.
    temporary.SetPos(-1, foot.x, foot.y);
    CGPPrimitive* host = m_pickReference.m_pHost;
    if (host && (host->GetKind() == PK_BORDER || host->GetKind() == PK_INNER_BORDER)) {
        if (auto* curve = dynamic_cast<CGPCurve*>(host)) curve->GradePointAlongCurve(s0, &temporary);
    } else if (host && host->GetKind() == PK_ASSISTANT_CURVE) {
        if (CGDPLine* line = static_cast<CGAssistantCurve*>(host)->GetLine()) line->GradePointAlong(s0, &temporary);
    }
    CPoint t0;
    if (!DirectionPointAlong(m_ptsReference, foot, &t0)) return;
    // alpha places the start as seen from the foot, including the side of the reference it lies
    // on; beta places the end as seen from the start, relative to the direction back to the foot.
    const double alpha = LineAngleDiff(foot, t0, foot, s);
    const double beta = LineAngleDiff(p0, foot, p0, e0);
    for (int c = 0; c < Sizes(); ++c) {
        if (c == s0 || !HasPos(&temporary, c) || !HasPos(start, c)) continue;
        const CPoint fc = temporary.GetPos(c);
        CPointList rc;
        ElementPolyline(m_pickReference, c, false, &rc);
        CPoint tc;
        if (!DirectionPointAlong(rc, fc, &tc)) continue;
        const CPoint sc = PointTowards(fc, TurnedBy(tc, fc, alpha), f);
        // The start keeps its picked distance f from the foot in each size, and must be known
        // before the end, which is turned around it.
        start->SetPos(c, sc.x, sc.y);
        PlaceEnd(end, c, sc, TurnedBy(fc, sc, beta), length);
    }
}

// The vector is indexed by size, and sizes beyond its end are skipped. The angle between the
// directions to the second point and to the end is measured in the picked size, then applied to
// each size's own direction to its second point.
void CTAngleLine::GradeAngleEndTwoPoints(const std::vector<CPoint>& second, CGDPPoint* start, CGDPPoint* end) {
    const int s0 = m_pickStart.m_nSize;
    if (!HasPos(start, s0) || !HasPos(end, s0) || s0 >= static_cast<int>(second.size())) return;
    const CPoint p0 = start->GetPos(s0), b0 = second[static_cast<std::size_t>(s0)], e0 = end->GetPos(s0);
    const double g = LineAngleDiff(p0, b0, p0, e0);
    double length = 0.0;
    PointDistanceEx(p0, e0, length);
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool onLine = pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO;
    for (int c = 0; c < Sizes(); ++c) {
        if (c == s0 || !HasPos(start, c) || c >= static_cast<int>(second.size())) continue;
        const CPoint sc = start->GetPos(c);
        const CPoint x = TurnedBy(second[static_cast<std::size_t>(c)], sc, g);
        // The placed length drops its fraction, while the choice between crossings below uses the
        // full value: 1234.7 places at 1234 but compares with 1234.7.
        CPoint placed = PointTowards(sc, x, std::trunc(length));
        CPointList line, crossings;
        if (onLine) ElementPolyline(pick, c, true, &line);
        if (line.GetCount() >= 2 && !(sc == x)) {
            IntersectLine2PPolyline(sc.x, sc.y, x.x, x.y, line, crossings);
            if (crossings.GetCount() == 1) placed = crossings.GetHead();
            else if (crossings.GetCount() > 1) placed = ChooseCrossing(crossings, sc, length);
        }
        end->SetPos(c, placed.x, placed.y);
    }
}

// Finds a second point q on the tangent or normal in each size, then settles which way along that
// line the end lies, since q may fall on either side of the start.
void CTAngleLine::GradeTangentEnd(CGDPPoint* start, CGDPPoint* end) {
    const int s0 = m_pickStart.m_nSize;
    if (!start || !end || !HasPos(start, s0) || !HasPos(end, s0)) return;
    const int u = Units();
    const CPoint p0 = start->GetPos(s0), e0 = end->GetPos(s0);
    double length = 0.0;
    PointDistanceEx(p0, e0, length);
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool onLine = pick.m_nKind == PICK_ON_LINE || pick.m_nKind == PICK_ON_LINE_RATIO;
    for (int c = 0; c < Sizes(); ++c) {
        if (c == s0 || !HasPos(start, c)) continue;
        const CPoint sc = start->GetPos(c);
        CPointList rc;
        ElementPolyline(m_pickReference, c, true, &rc);
        if (rc.GetCount() < 2) continue;
        CPoint q;
        // At the two ends of the curve the direction comes from the 1 mm walk instead of the
        // fitted line.
        if (!(sc == rc.GetHead()) && !(sc == rc.GetTail())) {
            double a = 0, b = 0, k = 0;
            const bool closed = rc.GetHead() == rc.GetTail();
            int ok = 0;
            if (m_bTangent) ok = closed ? TangentLineOnOutline(u, rc, sc.x, sc.y, u, a, b, k)
                                        : TangentLineOnPolyline(u, rc, sc.x, sc.y, u, a, b, k);
            else ok = closed ? NormalLineOnOutline(u, rc, sc.x, sc.y, u, a, b, k)
                             : NormalLineOnPolyline(u, rc, sc.x, sc.y, u, a, b, k);
            // No tangent at this size's start: its end stays.
            if (!ok) continue;
            // A near-zero a means a horizontal line and a near-zero b a vertical one, so q is
            // simply stepped 10 mm along that axis. Otherwise q is the foot of the picked size's
            // end on the line.
            if (std::abs(a) < 1e-10) q = CPoint(sc.x + 10 * u, sc.y);
            else if (std::abs(b) < 1e-10) q = CPoint(sc.x, sc.y + 10 * u);
            else FootOnLinePt(e0, a, b, k, q);
        } else {
            if (!DirectionPointAlong(rc, sc, &q)) continue;
            // Sine 1 and cosine 0 make a quarter turn, which changes the tangent direction into
            // the normal.
            if (!m_bTangent) RotatePointInPlace(q, sc, 1.0, 0.0);
        }
        // A q that coincides with the start gives no direction, so this size's end is left alone.
        if (q == sc) continue;
        CPointList dline{sc, q};
        CPoint c1 = sc, c2 = sc;
        // c1 lies at the length towards q and c2 at the same length the opposite way; both begin
        // as the start in case no point is found.
        PointAtDistanceOnOpenExtend(u, dline, sc.x, sc.y, length, c1);
        PointAtDistanceOnOpenExtend(u, dline, sc.x, sc.y, -length, c2);
        CPoint placed;
        CPointList line, crossings;
        if (onLine) ElementPolyline(pick, c, true, &line);
        if (line.GetCount() >= 2) {
            IntersectLine2PPolyline(sc.x, sc.y, q.x, q.y, line, crossings);
            if (crossings.GetCount() == 1) placed = crossings.GetHead();
            else if (crossings.GetCount() > 1) placed = ChooseCrossing(crossings, sc, length);
            else placed = SameSideOfLine(c1.x, c1.y, e0.x, e0.y, sc.x, sc.y, p0.x, p0.y) ? c1 : c2;
        } else {
            // Takes the candidate within a quarter turn of the picked line's direction. If c1 is
            // 20 or 340 degrees away it is kept; at 170 degrees c2 is used.
            const double gamma = LineAngleDiff(p0, e0, sc, c1);
            placed = gamma <= 1.570796326795 || gamma >= 4.7123889803850005 ? c1 : c2;
        }
        end->SetPos(c, placed.x, placed.y);
    }
}
