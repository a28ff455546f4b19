/*
 * Computes the points of darts from a few given positions and works out how a dart's mouth and
 * fold meet a piece's closed outline. The constructions run in doubles and are rounded with
 * RoundClamp when stored, and a direction without length leads to a failure result or a fallback
 * point instead of a division by zero. For folds, MirroredLeg supplies a mirrored line that
 * MirroredFold meets with the centre line and BisectorFold with the bisector. SnapIntoOutline and
 * SpliceMouth change the outline they are given; the other outline functions only read it.
 */
#include "geometry/DartGeometry.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "platform/Lists.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

CRect CDartShape::GetBounds() const {
    // The fold point counts towards the bounds too, so a fold lying outside the legs widens the
    // box.
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return BoundsOfPoints(points, 5);
}

CRect CDartShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return TurnedBoundsOfPoints(points, 5, cx, cy, sine, cosine);
}

// Half the width is laid off along the normal of A-B. With A (0,0), B (10,0) and w 4, hx is 0 and
// hy is 4 * 10 / 20 = 2, so l1 is (0,2) and l2 is (0,-2).
void MouthEnds(CPoint a, CPoint b, int w, CPoint& l1, CPoint& l2) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > DBL_MIN)) {
        l1 = l2 = a;
        return;
    }
    const double hx = w * dy / (2.0 * length);
    const double hy = w * dx / (2.0 * length);
    l1 = CPoint(RoundClamp(a.x - hx), RoundClamp(a.y + hy));
    l2 = CPoint(RoundClamp(a.x + hx), RoundClamp(a.y - hy));
}

// For P1 (0,0), P2 (10,0) and depth 5 the middle is (5,0), the normal (0,5) has length 5, and the
// apex lands on (5,5).
bool ApexOverChord(CPoint p1, CPoint p2, int depth, CPoint& mouth, CPoint& apex) {
    const double cx = (static_cast<double>(p1.x) + p2.x) / 2.0;
    const double cy = (static_cast<double>(p1.y) + p2.y) / 2.0;
    mouth = CPoint(RoundClamp(cx), RoundClamp(cy));
    // The way from the middle to P1 turned a quarter. It starts from the unrounded middle, so
    // rounding the mouth does not tilt or shift the apex.
    const double ux = p1.y - cy;
    const double uy = -(p1.x - cx);
    const double length = std::hypot(ux, uy);
    if (!(length > DBL_MIN)) {
        apex = p1;
        return false;
    }
    apex = CPoint(RoundClamp(cx + depth / length * ux), RoundClamp(cy + depth / length * uy));
    return true;
}

CPoint BisectorMeets(CPoint apex, CPoint p1, CPoint p2, CPoint q1, CPoint q2, CPoint fallback) {
    // Legs on either side of direction 0 give a mean pointing the opposite way: 10 and 350 degrees
    // average to 180. That is harmless because only the undirected line through the apex is used.
    const double f = (GetLineAngle(apex, p1) + GetLineAngle(apex, p2)) / 2.0;
    const double a = std::sin(f);
    const double b = -std::cos(f);
    // (a, b) is the normal of the bisector's direction, and c is chosen so that the apex satisfies
    // ax + by + c = 0.
    const double c = -a * apex.x - b * apex.y;
    double a2 = 0.0;
    double b2 = 0.0;
    double c2 = 0.0;
    GetLineCoefficients(q1, q2, a2, b2, c2);
    int x = 0;
    int y = 0;
    // A result of 1 means exactly one meeting point; parallel or coinciding lines give the
    // fallback.
    return IntersectLines(a, b, c, a2, b2, c2, x, y) == 1 ? CPoint(x, y) : fallback;
}

CPoint BisectorMouth(CPoint apex, CPoint p1, CPoint p2) { return BisectorMeets(apex, p1, p2, p1, p2, p2); }

int PointAlong(CPoint from, CPoint to, int distance, CPoint& out) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) return 0;
    // The step is rounded before it is added, so the same direction and distance give the same
    // offset wherever `from` lies. From (0,0) towards (3,4) at distance 10 the step is (6,8).
    out = CPoint(RoundClamp(from.x + static_cast<double>(RoundClamp(dx / length * distance))),
                 RoundClamp(from.y + static_cast<double>(RoundClamp(dy / length * distance))));
    return 1;
}

void SnapIntoOutline(CPointList& outline, CPoint p) {
    CPoint snapped;
    double distance = 0.0;
    POSITION start = nullptr;
    POSITION vertex = nullptr;
    POSITION end = nullptr;
    // A mouth end the outline does not pass near is not inserted.
    if (!LocateOnClosedPolyline(outline, 5.0, p.x, p.y, snapped, distance, start, vertex, end)) return;
    // The point itself is inserted, not its snapped place, so the outline bends slightly to pass
    // through it. A hit on a vertex inserts nothing, which avoids duplicates.
    if (!vertex && start) outline.InsertAfter(start, p);
}

int CcwRunLength(int scale, const CPointList& outline, CPoint from, CPoint to) {
    CPointList part;
    // A run that cannot be taken also gives 0, so callers cannot tell it from a run without
    // length.
    if (!ExtractClosedPartCCW(scale, outline, from.x, from.y, to.x, to.y, part)) return 0;
    return PolylineLength(part);
}

bool CcwRunLonger(int scale, const CPointList& outline, CPoint from, CPoint to) {
    int there = 0;
    int back = 0;
    CcwRunLengths(scale, outline, from, to, there, back);
    return there > back;
}

bool MirroredLeg(const CPointList& outline, double scale, int side, CPoint b, CPoint l1, CPoint l2, CPoint& leg,
                 CPoint& q) {
    if (side != 1 && side != 2) return false;
    leg = side == 1 ? l2 : l1;
    CPoint v;
    // The sign of the distance sends the walk opposite ways for the two sides.
    if (!VertexAtDistanceOnClosed(outline, leg.x, leg.y, (side == 1 ? 2.0 : -2.0) * scale, v)) return false;
    // The outline's direction at the leg end mirrored across the leg.
    const double t = GetLineAngle(leg, b) - GetLineAngle(leg, v);
    // Turning b about the leg end by the angle from v to b mirrors v's direction in the leg: with
    // b at 90 degrees and v at 30, the turn is 60 and q lies at 150. q keeps b's distance from the
    // leg end, as only the line through both matters.
    q = b;
    RotatePointInPlace(q, leg, std::sin(t), std::cos(t));
    return true;
}

bool MirroredFold(const CPointList& outline, double scale, int side, CPoint a, CPoint b, CPoint l1, CPoint l2,
                  CPoint& fold) {
    CPoint leg;
    CPoint f;
    if (!MirroredLeg(outline, scale, side, b, l1, l2, leg, f)) return false;
    // MirroredLeg must succeed first, since it fills both leg and f.
    return IntersectLinesPt(a, b, f, leg, fold) == 1;
}

CPoint BisectorFold(const CPointList& outline, double scale, int side, CPoint a, CPoint p1, CPoint p2) {
    const CPoint fallback = side == 2 ? p1 : p2;
    // Without a fold side there is no leg to mirror in, so the bisector meets the plain chord.
    if (side != 1 && side != 2) return BisectorMeets(a, p1, p2, p1, p2, fallback);
    CPoint leg;
    CPoint q;
    if (!MirroredLeg(outline, scale, side, a, p1, p2, leg, q)) return fallback;
    return BisectorMeets(a, p1, p2, q, leg, fallback);
}

CPoint MouthTowardsFold(const CPointList& outline, CPoint apex, CPoint fold) {
    CPointList closed(outline);
    // The outline has no closing point; without the repeated head the edge from last to first
    // would not be tested.
    if (!closed.IsEmpty()) closed.AddTail(CPoint(closed.GetHead()));
    CPointList hits;
    CPoint mouth = fold;
    if (IntersectSegmentPolylineNear(apex.x, apex.y, fold.x, fold.y, closed, hits) >= 1 && !hits.IsEmpty())
        NearestPointTowards(apex.x, apex.y, fold.x, fold.y, hits, mouth);
    return mouth;
}

void MoveOntoClosed(CPoint from, CPoint& point, const CPointList& closed, int& ok) {
    // A failure sticks, so several calls can share one flag and be checked once at the end.
    if (!ok) return;
    CPointList crossings;
    if (IntersectLine2PPolyline(from.x, from.y, point.x, point.y, closed, crossings) < 1 || crossings.IsEmpty()) return;
    ok = NearestPointTowards(from.x, from.y, point.x, point.y, crossings, point) ? 1 : 0;
}

void SpliceMouth(int scale, CPointList& outline, CPoint l1, CPoint cap, CPoint l2) {
    CPointList mouth;
    for (const CPoint& p : {l1, cap, l2}) mouth.AddTail(p);
    ReplacePolygonSection(scale, outline, mouth);
}

// The pairs follow the order of the eight-point constructor: mouth, bend, apex, leg end 1, bend 1,
// leg end 2, bend 2, cap. Changing it would swap points without any compile error.
CQuadDartShape::CQuadDartShape(const int (&xy)[16])
    : MouthPoint(xy[0], xy[1]), BendPoint(xy[2], xy[3]), Apex(xy[4], xy[5]), LegEnd1(xy[6], xy[7]),
      Bend1(xy[8], xy[9]), LegEnd2(xy[10], xy[11]), Bend2(xy[12], xy[13]), CapPoint(xy[14], xy[15]) {}

CRect CQuadDartShape::GetBounds() const {
    const CPoint points[] = {MouthPoint, BendPoint, Apex, LegEnd1, Bend1, LegEnd2, Bend2, CapPoint};
    return BoundsOfPoints(points, 8);
}

CRect CQuadDartShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    const CPoint points[] = {MouthPoint, BendPoint, Apex, LegEnd1, Bend1, LegEnd2, Bend2, CapPoint};
    return TurnedBoundsOfPoints(points, 8, cx, cy, sine, cosine);
}

CQuadDartShape CQuadDartShape::TurnedBy(const CPlacement& placement) const {
    // The arguments are all points, so only their order ties each turned point to its field.
    return CQuadDartShape(placement.Turn(MouthPoint), placement.Turn(BendPoint), placement.Turn(Apex),
                             placement.Turn(LegEnd1), placement.Turn(Bend1), placement.Turn(LegEnd2),
                             placement.Turn(Bend2), placement.Turn(CapPoint));
}

bool ForwardRunLonger(int scale, const CPointList& outline, CPoint from, CPoint to, bool exact) {
    CPointList there;
    CPointList back;
    if (!ExtractClosedPartCCW(scale, outline, from.x, from.y, to.x, to.y, there) ||
        !ExtractClosedPartCCW(scale, outline, to.x, to.y, from.x, from.y, back))
        return false;
    // Rounding can make close runs equal: 10.4 against 10.2 is longer when exact, but 10 against
    // 10 is not. Equal runs give false.
    if (!exact) return PolylineLength(there) > PolylineLength(back);
    return ExactPolylineLength(there) > ExactPolylineLength(back);
}

CPoint CapOnCentreLine(const CPointList& outline, int scale, int side, CPoint mouth, CPoint apex, CPoint l1,
                       CPoint b1, CPoint l2, CPoint b2) {
    if (side != 1 && side != 2) return mouth;
    const CPoint leg = side == 1 ? l2 : l1;
    const CPoint bend = side == 1 ? b2 : b1;
    CPoint q;
    // The walk goes one scale unit from the fold leg's end, with opposite signs for the two sides.
    if (outline.GetCount() < 3 || !PointAtDistanceOnClosed(outline, leg.x, leg.y, (side == 1 ? 1.0 : -1.0) * scale, q))
        return mouth;
    // The same mirroring as in MirroredLeg, but in the leg's lower stretch from its end to the
    // waist corner, because a tapered leg bends there and does not run straight to the apex.
    const double turn = GetLineAngle(leg, bend) - GetLineAngle(leg, q);
    CPoint e = bend;
    RotatePointInPlace(e, leg, std::sin(turn), std::cos(turn));
    CPoint cap;
    return IntersectLinesPt(mouth, apex, e, leg, cap) == 1 ? cap : mouth;
}

CRect CInnerTaperedDartShape::GetBounds() const {
    const CPoint points[] = {Tip1, Guide, Tip2, Side1, Side2};
    return BoundsOfPoints(points, 5);
}

CRect CInnerTaperedDartShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    const CPoint points[] = {Tip1, Guide, Tip2, Side1, Side2};
    return TurnedBoundsOfPoints(points, 5, cx, cy, sine, cosine);
}

CInnerTaperedDartShape CInnerTaperedDartShape::TurnedBy(const CPlacement& placement) const {
    CInnerTaperedDartShape t;
    t.Tip1 = placement.Turn(Tip1);
    t.Guide = placement.Turn(Guide);
    t.Tip2 = placement.Turn(Tip2);
    t.Side1 = placement.Turn(Side1);
    t.Side2 = placement.Turn(Side2);
    return t;
}

// The waist divides P1-P2 in the ratio of the guide's distances. With P1 (6,0), G (0,0) and P2
// (0,3) the distances are 6 and 3, so x = 6 * 3 / 9 = 2 and y = 3 - 3 * 3 / 9 = 2.
bool InnerTaperedWaist(CPoint p1, CPoint g, CPoint p2, double& x, double& y) {
    const double g1 = std::hypot(static_cast<double>(g.x) - p1.x, static_cast<double>(g.y) - p1.y);
    const double g2 = std::hypot(static_cast<double>(g.x) - p2.x, static_cast<double>(g.y) - p2.y);
    const double t = g1 + g2;
    // The sum of the distances is zero only when all three points coincide; x and y then stay as
    // they were.
    if (!(std::fabs(t) > DBL_MIN)) return false;
    x = p2.x + (static_cast<double>(p1.x) - p2.x) * g2 / t;
    y = p2.y + (static_cast<double>(p1.y) - p2.y) * g2 / t;
    return true;
}

// Takes the start in doubles, so a waist from InnerTaperedWaist can be used unrounded. From (0,0)
// towards (10,0) with w 4, hx is 2 and hy 0, giving the sides (0,2) and (0,-2).
bool SidesTowards(double x, double y, CPoint p2, int w, CPoint& side1, CPoint& side2) {
    const double length = std::hypot(p2.x - x, p2.y - y);
    if (!(length > DBL_MIN)) return false;
    const double hx = w * (p2.x - x) / 2.0 / length;
    const double hy = w * (p2.y - y) / 2.0 / length;
    side1 = CPoint(RoundClamp(x - hy), RoundClamp(y + hx));
    side2 = CPoint(RoundClamp(x + hy), RoundClamp(y - hx));
    return true;
}
