// Rounding, points, lines, intersections, feet, mirror images, rotations and
// angles. Coordinates are ints; every difference and product is taken in
// doubles (exact for 32-bit coordinates) so no int arithmetic can overflow.
#include "geometry/PointsLines.h"

#include "geometry/GeomConst.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// c + d with the sum clamped as RoundClamp clamps; the sum of two ints is exact in a double.
int AddClamp(int c, int d) { return RoundClamp(static_cast<double>(c) + d); }

// v within the range of a and b with the one-unit slack of the segment tests.
bool WithinSlack(long long v, long long a, long long b) {
    // The ends a and b may come in either order, hence the two tests. The 64-bit parameters let
    // the slack be added at the limits of int without overflow.
    return (a - kSegmentSlack <= v && v <= b + kSegmentSlack) ||
           (b - kSegmentSlack <= v && v <= a + kSegmentSlack);
}

bool InSlackBox(int x, int y, int x1, int y1, int x2, int y2) {
    return WithinSlack(x, x1, x2) && WithinSlack(y, y1, y2);
}

// Unlike InSlackBox this allows no slack, but points on the border count as inside. It accepts the
// ends in either order on each axis.
bool InClosedBox(int x, int y, int x1, int y1, int x2, int y2) {
    return ((x1 <= x && x <= x2) || (x2 <= x && x <= x1)) && ((y1 <= y && y <= y2) || (y2 <= y && y <= y1));
}

double Dist(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// Collinear segments: the lower and upper end of a segment along the comparison
// axis; on a tie the second end is the lower one.
struct AxisEnds {
    CPoint lower, upper;
};

// The axis is chosen by the caller so that points on one line can be compared by a single
// coordinate. Both segments must be ordered on the same axis for their ends to be comparable.
AxisEnds OrderOnAxis(const CPoint& a, const CPoint& b, bool onY) {
    const int ca = onY ? a.y : a.x;
    const int cb = onY ? b.y : b.x;
    if (ca < cb) return {a, b};
    return {b, a};
}

// Steps 8 to 13 of the segment test: the segments lie on one line.
int IntersectCollinear(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4, int& x,
                       int& y) {
    // If two stretches of one line overlap, at least one end of one lies within the other, so four
    // end tests are enough. On a vertical line all x are equal and this test passes; the
    // comparisons along y then decide.
    if (!WithinSlack(p1.x, p3.x, p4.x) && !WithinSlack(p2.x, p3.x, p4.x) && !WithinSlack(p3.x, p1.x, p2.x) &&
        !WithinSlack(p4.x, p1.x, p2.x))
        return 0;
    // Only a vertical line needs y as the axis. On any other line x differs between distinct
    // points and orders them.
    const bool onY = p1.x == p2.x && p2.x == p3.x && p3.x == p4.x;
    const AxisEnds s1 = OrderOnAxis(p1, p2, onY);
    const AxisEnds s2 = OrderOnAxis(p3, p4, onY);
    auto c = [onY](const CPoint& p) { return onY ? p.y : p.x; };
    const int l1 = c(s1.lower), u1 = c(s1.upper), l2 = c(s2.lower), u2 = c(s2.upper);
    auto put = [&](const CPoint& p, int code) {
        x = p.x;
        y = p.y;
        return code;
    };
    // Code 4 means that the segments touch end to end, the upper end of one being the lower end of
    // the other; the common point is reported.
    if (u1 == l2) return put(s1.upper, 4);
    if (u2 == l1) return put(s2.upper, 4);
    // Code 5 means a shared end with overlap, and the point reported is the other end of the
    // overlap. For 0 to 5 and 0 to 8 that is 5; for 0 to 8 and 3 to 8, handled by the next line,
    // it is 3.
    if (l1 == l2) return put(u2 < u1 ? s2.upper : s1.upper, 5);
    if (u1 == u2) return put(l1 < l2 ? s2.lower : s1.lower, 5);
    // Equal ends have been dealt with above, so strict comparisons are enough here. Code 3 covers
    // partial overlap and one segment inside the other, and leaves x and y unset because no single
    // point describes it.
    if ((l1 < l2 && l2 < u1) || (l1 < u2 && u2 < u1) || (l2 < l1 && l1 < u2) || (l2 < u1 && u1 < u2)) return 3;
    return 0;
}

// A one-point segment against the other segment's line and box.
int PointAgainstSegment(const CPoint& p, const CPoint& s1, const CPoint& s2, int& x, int& y) {
    // The segment must have two different ends: DistanceToLine2P returns 0 for equal ones, and
    // then every point would pass as lying on the line.
    if (DistanceToLine2P(p, s1, s2) >= kPointOnLineDistance) return 0;
    x = p.x;
    y = p.y;
    // A point on the line but outside the box gives code 2, and x and y are written all the same.
    return InSlackBox(p.x, p.y, s1.x, s1.y, s2.x, s2.y) ? 1 : 2;
}

}  // namespace

// ---- Rounding and small point arithmetic ----------------------------------

CPoint AddClamped(const CPoint& p, double dx, double dy) { return {RoundClamp(p.x + dx), RoundClamp(p.y + dy)}; }

// The scaling is about the origin, so a point is moved as well as a shape resized.
CPoint ScalePoint(const CPoint& p, double f) { return {RoundClamp(p.x * f), RoundClamp(p.y * f)}; }

// The offset is added before the scaling and is therefore scaled too: (10, 20) with offset (-4, 5)
// and factor 2 gives (12, 50).
CPoint OffsetScalePoint(const CPoint& p, const CSize& offset, double f) {
    const long long x = static_cast<long long>(p.x) + offset.cx;
    const long long y = static_cast<long long>(p.y) + offset.cy;
    return {RoundClamp(static_cast<double>(x) * f), RoundClamp(static_cast<double>(y) * f)};
}

// t is the weight of p1, so 1 gives p1 and 0 gives p2. Between (100, 0) and (0, 0), t = 0.25 gives
// (25, 0). Values outside 0 to 1 continue along the line beyond the two points.
CPoint InterpolatePoint(const CPoint& p1, const CPoint& p2, double t) {
    return {RoundClamp((static_cast<double>(p1.x) - p2.x) * t + p2.x),
            RoundClamp((static_cast<double>(p1.y) - p2.y) * t + p2.y)};
}

// The result is an offset, not a position: p1 is not added back. From (0, 0) towards (30, 40) with
// length 10, f is 10 / 50 = 0.2 and the result is (6, 8). The two points must differ, since their
// distance is the divisor.
CPoint DirectionOfLength(const CPoint& p1, int length, const CPoint& p2) {
    const double dx = static_cast<double>(p2.x) - p1.x;
    const double dy = static_cast<double>(p2.y) - p1.y;
    const double f = length / std::sqrt(dx * dx + dy * dy);
    return {RoundClamp(dx * f), RoundClamp(dy * f)};
}

// Turns the line base-q onto the x direction, stretches x about the base and turns back, so the
// distance from the line is kept apart from rounding. With base (0, 0), q (0, 10) and f = 2, the
// point (3, 4) becomes (4, -3), then (8, -3), and ends at (3, 8).
CPoint StretchPointAlongLine(const CPoint& p, const CPoint& base, const CPoint& q, double f) {
    const double a = GetLineAngle(base, q);
    const double s = std::sin(-a);
    const double c = std::cos(-a);
    CPoint r = p;
    RotatePointInPlace(r, base, s, c);
    r.x = RoundClamp((static_cast<double>(r.x) - base.x) * f + base.x);
    // The opposite angle has the negated sine and the same cosine, so no further trigonometric
    // call is needed.
    RotatePointInPlace(r, base, -s, c);
    return r;
}

// ---- Line equations -----------------------------------------------------------

void LineCoefficients(int x1, int y1, int x2, int y2, double& a, double& b, double& c) {
    // The equation is a*x + b*y + c = 0 with (a, b) at right angles to the line. The points (1, 2)
    // and (4, 6) give 4, -3 and 2. The coefficients are not normalised: (a, b) is as long as the
    // two points are apart, and equal points give a = b = 0. Swapping the points flips all signs.
    a = static_cast<double>(y2) - y1;
    b = static_cast<double>(x1) - x2;
    c = -a * x1 - y1 * b;
}

void LineCoefficients(const CPoint& p1, const CPoint& p2, double& a, double& b, double& c) {
    LineCoefficients(p1.x, p1.y, p2.x, p2.y, a, b, c);
}

void GetLineCoefficients(int x1, int y1, int x2, int y2, double& a, double& b, double& c) {
    LineCoefficients(x1, y1, x2, y2, a, b, c);
}

void GetLineCoefficients(const CPoint& p1, const CPoint& p2, double& a, double& b, double& c) {
    LineCoefficients(p1.x, p1.y, p2.x, p2.y, a, b, c);
}

// Same equation and signs as LineCoefficients, for coordinates that are not whole numbers.
void LineCoefficientsD(double x1, double y1, double x2, double y2, double& a, double& b, double& c) {
    a = y2 - y1;
    b = x1 - x2;
    c = -a * x1 - y1 * b;
}

double DistanceToLine(double x, double y, double a, double b, double c) {
    const double n = a * a + b * b;
    // Without a usable normal there is no line, and the distance is reported as 0, the same as for
    // a point on the line. Written as a negation, the test also catches a NaN.
    if (!(n > kSmallestNormal)) return 0.0;
    return std::fabs(a * x + b * y + c) / std::sqrt(n);
}

double DistanceToLine2P(const CPoint& p, const CPoint& l1, const CPoint& l2) {
    if (l1 == l2) return 0.0;
    double a, b, c;
    GetLineCoefficients(l1, l2, a, b, c);
    return DistanceToLine(p.x, p.y, a, b, c);
}

// ---- Intersections of lines -------------------------------------------------

int IntersectLinesD(double a1, double b1, double c1, double a2, double b2, double c2, double& x,
                    double& y) {
    // A zero determinant means parallel normals, hence parallel lines. The result is 1 for one
    // crossing, 2 for the same line and 0 for separate parallels; x and y are written only for 1.
    const double det = a1 * b2 - a2 * b1;
    if (IsNegligible(std::fabs(det))) {
        // Both lines parallel to the y axis: compare their x offsets instead.
        const bool vertical = std::fabs(b1) < kSmallestNormal && std::fabs(b2) < kSmallestNormal;
        const double t = vertical ? c2 * a1 - c1 * a2 : c2 * b1 - c1 * b2;
        return IsNegligible(std::fabs(t)) ? 2 : 0;
    }
    // Cramer's rule. For x = 2 as (1, 0, -2) and y = 3 as (0, 1, -3), det is 1 and the formulas
    // give 2 and 3.
    x = (c2 * b1 - c1 * b2) / det;
    y = (a2 * c1 - a1 * c2) / det;
    return 1;
}

int IntersectLines(double a1, double b1, double c1, double a2, double b2, double c2, int& x, int& y) {
    double dx, dy;
    const int code = IntersectLinesD(a1, b1, c1, a2, b2, c2, dx, dy);
    // For the other codes dx and dy were never set, so they must not be read.
    if (code == 1) {
        x = RoundClamp(dx);
        y = RoundClamp(dy);
    }
    return code;
}

int IntersectLines2P(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int& x, int& y) {
    double a1, b1, c1, a2, b2, c2;
    LineCoefficients(x1, y1, x2, y2, a1, b1, c1);
    LineCoefficients(x3, y3, x4, y4, a2, b2, c2);
    return IntersectLines(a1, b1, c1, a2, b2, c2, x, y);
}

int IntersectLinesPt(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4,
                     CPoint& out) {
    int x, y;
    const int code = IntersectLines2P(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, x, y);
    // x and y hold a value only after code 1; otherwise the caller's point stays as it was.
    if (code == 1) out = CPoint(x, y);
    return code;
}

int IntersectRays(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4, CPoint& out) {
    // The crossing is first found for the endless lines, and out is already written at this point.
    // It keeps that value even when the direction tests below turn the result into 0.
    const int code = IntersectLinesPt(p1, p2, p3, p4, out);
    if (code == 0) return 0;
    // For code 2 the caller's out point is tested as it stands.
    if (!IsSameDirection(p1, p2, p1, out, kCosOneDegree) || !IsSameDirection(p3, p4, p3, out, kCosOneDegree))
        return 0;
    return code;
}

// ---- Intersections of segments ----------------------------------------------

int IntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int& x, int& y) {
    const CPoint p1(x1, y1), p2(x2, y2), p3(x3, y3), p4(x4, y4);
    // Both segments being single points must be settled first, because PointAgainstSegment needs a
    // real segment as its second operand.
    if (p1 == p2 && p3 == p4) {
        if (p1 != p3) return 0;
        x = x1;
        y = y1;
        return 1;
    }
    if (p1 == p2) return PointAgainstSegment(p1, p3, p4, x, y);
    if (p3 == p4) return PointAgainstSegment(p3, p1, p2, x, y);
    // The same segment, in either direction, is reported as code 5 with the first point given.
    if ((p1 == p3 && p2 == p4) || (p1 == p4 && p2 == p3)) {
        x = x1;
        y = y1;
        return 5;
    }
    const double dx1 = static_cast<double>(x2) - x1, dy1 = static_cast<double>(y2) - y1;
    const double dx2 = static_cast<double>(x4) - x3, dy2 = static_cast<double>(y4) - y3;
    // Every point of the first line satisfies x * dy1 - y * dx1 = c1, and the second line has the
    // same form with c2. Eliminating y gives x = nx / det. The diagonals (0, 0)-(10, 10) and (0,
    // 10)-(10, 0) have det -200 and nx -1000, so x is 5.
    const double c1 = x1 * dy1 - y1 * dx1;
    const double c2 = x3 * dy2 - y3 * dx2;
    const double det = dy2 * dx1 - dy1 * dx2;
    const double nx = c2 * dx1 - c1 * dx2;
    // With integer inputs det and nx are whole numbers: below 1 means zero.
    if (std::fabs(det) >= 1.0) {
        const int ix = RoundClamp(nx / det);
        const int iy = RoundClamp((dy1 * c2 - dy2 * c1) / det);
        x = ix;
        y = iy;
        // The box tests use the rounded point, so the slack takes up what rounding moved it. Code
        // 1 means the crossing is on both segments, code 2 that only the extended lines cross
        // there; the point is set for both.
        return InSlackBox(ix, iy, x1, y1, x2, y2) && InSlackBox(ix, iy, x3, y3, x4, y4) ? 1 : 2;
    }
    // A nonzero nx means separate parallel lines. Two vertical segments give nx = 0 even on
    // different lines, so the x comparisons in IntersectCollinear have to tell those apart.
    if (std::fabs(nx) >= 1.0) return 0;
    return IntersectCollinear(p1, p2, p3, p4, x, y);
}

int IntersectSegmentsPt(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4,
                        CPoint& out) {
    int x = 0, y = 0;
    const int code = IntersectSegments(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, x, y);
    // Codes 0 and 3 carry no point, so out is left alone for them.
    if (code == 1 || code == 2 || code == 4 || code == 5) out = CPoint(x, y);
    return code;
}

bool SegmentsMeet(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4) {
    CPoint x;
    const int code = IntersectSegmentsPt(p1, p2, p3, p4, x);
    // Code 2 is left out because there the lines cross beyond at least one of the segments.
    return code == 1 || code == 3 || code == 4 || code == 5;
}

bool SegmentSlackBoxesApart(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4) {
    const auto apart = [](long long a1, long long a2, long long b1, long long b2) {
        // Both boxes are widened by the slack, and a gap must remain between them. With a slack of
        // 1, ranges ending at 10 and starting at 13 are apart (11 < 12), but not when the second
        // starts at 12.
        return std::max(a1, a2) + kSegmentSlack < std::min(b1, b2) - kSegmentSlack ||
               std::max(b1, b2) + kSegmentSlack < std::min(a1, a2) - kSegmentSlack;
    };
    return apart(p1.x, p2.x, p3.x, p4.x) || apart(p1.y, p2.y, p3.y, p4.y);
}

int IntersectLineSegment(double a, double b, double c, int sx1, int sy1, int sx2, int sy2, int& x,
                         int& y) {
    double a2, b2, c2;
    LineCoefficients(sx1, sy1, sx2, sy2, a2, b2, c2);
    const double det = a2 * b - a * b2;
    const double nx = c * b2 - c2 * b;
    // The limit of 1 suits whole-number coefficients such as LineCoefficients yields from int
    // points. Scaling a, b and c down, for instance to a unit normal, could make a real crossing
    // count as parallel.
    if (std::fabs(det) >= 1.0) {
        const int ix = RoundClamp(nx / det);
        const int iy = RoundClamp((a * c2 - a2 * c) / det);
        x = ix;
        y = iy;
        // Only the segment's box is tested, since the line has no ends. The codes are 1 on the
        // segment, 2 on its extension, 3 for a segment lying along the line and 0 for a parallel
        // one.
        return InSlackBox(ix, iy, sx1, sy1, sx2, sy2) ? 1 : 2;
    }
    const bool vertical = std::fabs(b) < kSmallestNormal && std::fabs(b2) < kSmallestNormal;
    // When both lines are vertical, nx is 0 whatever their positions, so the x offsets are
    // compared instead.
    const double t = vertical ? c2 * a - c * a2 : nx;
    return std::fabs(t) < 1.0 ? 3 : 0;
}

int IntersectLineSegmentPt(double a, double b, double c, const CPoint& s1, const CPoint& s2,
                           CPoint& out) {
    int x = 0, y = 0;
    const int code = IntersectLineSegment(a, b, c, s1.x, s1.y, s2.x, s2.y, x, y);
    if (code == 1 || code == 2) out = CPoint(x, y);
    return code;
}

int IntersectLine2PSegment(int lx1, int ly1, int lx2, int ly2, int sx1, int sy1, int sx2, int sy2,
                           int& x, int& y) {
    double a, b, c;
    // Two equal line points make all three coefficients 0; the call then ends in code 3 and sets
    // no point.
    LineCoefficients(lx1, ly1, lx2, ly2, a, b, c);
    return IntersectLineSegment(a, b, c, sx1, sy1, sx2, sy2, x, y);
}

int IntersectLine2PSegmentPt(const CPoint& l1, const CPoint& l2, const CPoint& s1, const CPoint& s2,
                             CPoint& out) {
    double a, b, c;
    LineCoefficients(l1, l2, a, b, c);
    return IntersectLineSegmentPt(a, b, c, s1, s2, out);
}

// ---- Circles ------------------------------------------------------------------

int SolveQuadratic(double a, double b, double c, double& r1, double& r2) {
    // The codes are 0 for a nonzero constant, 1 for one root, 2 for two, and 3 both for an
    // equation that is always true and for one without real roots. r1 and r2 are set only for 1
    // and 2.
    if (IsNegligible(a) && IsNegligible(b) && IsNegligible(c)) return 3;
    if (IsNegligible(a)) {
        if (IsNegligible(b)) return 0;
        r1 = r2 = -c / b;
        return 1;
    }
    const double d = b * b - 4 * a * c;
    // Adding 1 drops a d too small to change it: -1e-17 passes and is treated as 0, while -1e-10
    // means no real root.
    if (d + 1.0 < 1.0) return 3;
    // A slightly negative d that passed the test above would make the square root NaN.
    const double s = d < 0 ? 0.0 : std::sqrt(d);
    r1 = (-b + s) / (2 * a);
    r2 = (-b - s) / (2 * a);
    return IsNegligible(d) ? 1 : 2;
}

int IntersectLineCircle(double a, double b, double c, int cx, int cy, int r, int& x1, int& y1,
                        int& x2, int& y2) {
    const double dcx = cx, dcy = cy, dr = r;
    double rx1, ry1, rx2, ry2;
    int code;
    // The unknown is chosen so that the later division is by the larger of a and b, which keeps
    // vertical and horizontal lines from dividing by 0. If both are 0, the second branch runs and
    // the solver's code leads to the result 0.
    if (std::fabs(b) < std::fabs(a)) {
        // Closer to the y direction: solve for y with x = -(B y + C) / A.
        const double a2 = a * a;
        const double qa = a2 + b * b;
        const double qb = 2 * b * c + 2 * a * b * dcx - 2 * a2 * dcy;
        const double qc = c * c + 2 * a * c * dcx + a2 * dcx * dcx + a2 * dcy * dcy - a2 * dr * dr;
        code = SolveQuadratic(qa, qb, qc, ry1, ry2);
        if (code != 1 && code != 2) return 0;
        rx1 = -(b * ry1 + c) / a;
        rx2 = -(b * ry2 + c) / a;
    } else {
        const double b2 = b * b;
        const double qa = a * a + b2;
        const double qb = 2 * a * c + 2 * a * b * dcy - 2 * b2 * dcx;
        const double qc = c * c + 2 * b * c * dcy + b2 * dcy * dcy + b2 * dcx * dcx - b2 * dr * dr;
        code = SolveQuadratic(qa, qb, qc, rx1, rx2);
        if (code != 1 && code != 2) return 0;
        ry1 = -(a * rx1 + c) / b;
        ry2 = -(a * rx2 + c) / b;
    }
    x1 = RoundClamp(rx1);
    y1 = RoundClamp(ry1);
    x2 = RoundClamp(rx2);
    y2 = RoundClamp(ry2);
    // The count is taken after rounding, so two close crossings that fall on the same int point
    // count as one. Both output pairs are written in either case.
    return x1 == x2 && y1 == y2 ? 1 : 2;
}

int IntersectLine2PCircle(int px1, int py1, int px2, int py2, int cx, int cy, int r, int& x1,
                          int& y1, int& x2, int& y2) {
    // The radius is only squared further on, where a negative one would act like its absolute
    // value, so it has to be rejected here.
    if ((px1 == px2 && py1 == py2) || r <= 0) return 0;
    double a, b, c;
    LineCoefficients(px1, py1, px2, py2, a, b, c);
    return IntersectLineCircle(a, b, c, cx, cy, r, x1, y1, x2, y2);
}

int IntersectLine2PCirclePt(const CPoint& p1, const CPoint& p2, int cx, int cy, int r, CPoint& out1,
                            CPoint& out2) {
    int x1, y1, x2, y2;
    const int code = IntersectLine2PCircle(p1.x, p1.y, p2.x, p2.y, cx, cy, r, x1, y1, x2, y2);
    if (code >= 1) out1 = CPoint(x1, y1);
    if (code >= 1) out2 = CPoint(x2, y2);
    return code;
}

int IntersectSegmentCircle(int px1, int py1, int px2, int py2, int cx, int cy, int r, int& x1,
                           int& y1, int& x2, int& y2) {
    int lx[2], ly[2];
    const int code = IntersectLine2PCircle(px1, py1, px2, py2, cx, cy, r, lx[0], ly[0], lx[1], ly[1]);
    if (code == 0) return 0;
    int n = 0;
    for (int i = 0; i < 2; ++i) {
        // The hit is already on the line apart from rounding, so a box test is enough to place it
        // on the segment.
        if (!InClosedBox(lx[i], ly[i], px1, py1, px2, py2)) continue;
        // Hits are packed from the front: if only the second line hit is on the segment, it still
        // goes into x1 and y1.
        if (n == 0) {
            x1 = lx[i];
            y1 = ly[i];
        } else {
            x2 = lx[i];
            y2 = ly[i];
        }
        ++n;
    }
    // A tangent point comes back twice from the line test; it counts once.
    return n < code ? n : code;
}

int IntersectSegmentCirclePt(const CPoint& p1, const CPoint& p2, int cx, int cy, int r, CPoint& out1,
                             CPoint& out2) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const int n = IntersectSegmentCircle(p1.x, p1.y, p2.x, p2.y, cx, cy, r, x1, y1, x2, y2);
    // The number returned says how many outputs were written; the others keep the caller's values.
    if (n >= 1) out1 = CPoint(x1, y1);
    if (n >= 2) out2 = CPoint(x2, y2);
    return n;
}

int IntersectPolylineCircle(const CPointList& list, int cx, int cy, int r, CPointList& out) {
    CPointList found;
    POSITION pos = list.GetHeadPosition();
    if (pos) {
        // Each segment runs from prev to cur and the last point is not joined to the first. An
        // empty list or a single point gives no segments and so an empty result.
        CPoint prev = list.GetNext(pos);
        while (pos) {
            const CPoint cur = list.GetNext(pos);
            CPoint q[2];
            const int n = IntersectSegmentCirclePt(prev, cur, cx, cy, r, q[0], q[1]);
            // A crossing at a shared vertex is found by both neighbouring segments; the lookup
            // keeps it in the list once.
            for (int i = 0; i < n; ++i)
                if (!found.Find(q[i])) found.AddTail(q[i]);
            prev = cur;
        }
    }
    // The result is swapped in after the walk, so out may be the input list itself. Its former
    // content is replaced, not extended.
    out.Swap(found);
    return out.GetCount();
}

int IntersectCircles(int x1, int y1, int r1, int x2, int y2, int r2, int& ox1, int& oy1, int& ox2,
                     int& oy2) {
    // The radical line: the difference of the two circle equations.
    const double dx1 = x1, dy1 = y1, dx2 = x2, dy2 = y2, dr1 = r1, dr2 = r2;
    // Points on both circles satisfy both equations, so they also lie on this line. Centres (0, 0)
    // and (6, 0) with radius 5 give 12x - 36 = 0, so x = 3, and the first circle then gives y = 4
    // and y = -4.
    const double a = 2 * dx2 - 2 * dx1;
    const double b = 2 * dy2 - 2 * dy1;
    const double c = dx1 * dx1 + dy1 * dy1 - dr1 * dr1 - dx2 * dx2 - dy2 * dy2 + dr2 * dr2;
    // Circles with one centre give a = b = 0 and therefore the result 0, even when the radii are
    // equal.
    return IntersectLineCircle(a, b, c, x1, y1, r1, ox1, oy1, ox2, oy2);
}

int IntersectCirclesPt(int x1, int y1, int r1, int x2, int y2, int r2, CPoint& out1, CPoint& out2) {
    int ax, ay, bx, by;
    const int code = IntersectCircles(x1, y1, r1, x2, y2, r2, ax, ay, bx, by);
    // Circles that touch fill both points with the same value.
    if (code != 0) {
        out1 = CPoint(ax, ay);
        out2 = CPoint(bx, by);
    }
    return code;
}

int CircleFrom3Points(const CPoint& p1, const CPoint& p2, const CPoint& p3, int& cx, int& cy, int& r) {
    if (p1 == p2 || p2 == p3 || p1 == p3) return 0;
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Perpendicular bisectors of p1p2 and p2p3.
    const double a1 = x1 - x2, b1 = y1 - y2;
    // The bisector's normal is the chord itself, and c makes it pass through the chord's midpoint.
    const double c1 = -(x1 + x2) * a1 / 2 - (y1 + y2) * b1 / 2;
    const double a2 = x3 - x2, b2 = y3 - y2;
    const double c2 = -(x2 + x3) * a2 / 2 - (y2 + y3) * b2 / 2;
    double ecx, ecy;
    // Three points on one line have parallel bisectors and so no circle.
    if (IntersectLinesD(a1, b1, c1, a2, b2, c2, ecx, ecy) != 1) return 0;
    const double er = Dist(x1, y1, ecx, ecy);
    // The centre and radius must fit an int after rounding, and the radius must be at least 1. The
    // negated form also rejects NaN values.
    if (!(er < 2147483646.0 && er >= 1.0 && std::fabs(ecx) < 2147483646.0 && std::fabs(ecy) < 2147483646.0))
        return 0;
    cx = RoundClamp(ecx);
    cy = RoundClamp(ecy);
    r = RoundClamp(er);
    // The sign of r holds the sense of travel: negative when p1, p2, p3 follow each other by
    // increasing angle, positive otherwise. The points (10, 0), (0, 10), (-10, 0) have angles 0,
    // 90 and 180 degrees about (0, 0), which gives r = -10.
    if (!IsAngleBetween(p1, p2, p3, CPoint(cx, cy))) r = -r;
    return 1;
}

int CircleFrom3Points(const CPoint& p1, const CPoint& p2, const CPoint& p3, CPoint& centre, int& r) {
    int cx, cy, rr;
    // The centre and radius are written only on success.
    if (!CircleFrom3Points(p1, p2, p3, cx, cy, rr)) return 0;
    centre = CPoint(cx, cy);
    r = rr;
    return 1;
}

// ---- Perpendiculars and mirror images -----------------------------------------

void FootOnLine(int x, int y, double a, double b, double c, int& fx, int& fy) {
    // The perpendicular through (x, y): B X - A Y + (A y - B x) = 0.
    if (IntersectLines(a, b, c, b, -a, a * y - b * x, fx, fy) != 1) {
        // The determinant of the line and its perpendicular is -(a*a + b*b), so this case arises
        // only when a and b are next to nothing. The point then serves as its own foot.
        fx = x;
        fy = y;
    }
}

void FootOnLineD(double x, double y, double a, double b, double c, double& fx, double& fy) {
    if (IntersectLinesD(a, b, c, b, -a, a * y - b * x, fx, fy) != 1) {
        fx = x;
        fy = y;
    }
}

void FootOnLinePt(const CPoint& p, double a, double b, double c, CPoint& out) {
    int fx, fy;
    FootOnLine(p.x, p.y, a, b, c, fx, fy);
    out = CPoint(fx, fy);
}

void FootOnLine2P(const CPoint& p, const CPoint& l1, const CPoint& l2, CPoint& out) {
    double a, b, c;
    GetLineCoefficients(l1, l2, a, b, c);
    FootOnLinePt(p, a, b, c, out);
}

void MirrorPointOnLine(int x, int y, double a, double b, double c, int& mx, int& my) {
    int fx, fy;
    FootOnLine(x, y, a, b, c, fx, fy);
    // The foot is already rounded, so the point and its image are symmetric about a whole-number
    // point: x = 3 with the foot at 4 gives 5. Doubling in double keeps it from overflowing.
    mx = RoundClamp(2.0 * fx - x);
    my = RoundClamp(2.0 * fy - y);
}

void MirrorPointOnLineD(double x, double y, double a, double b, double c, double& mx, double& my) {
    double fx, fy;
    FootOnLineD(x, y, a, b, c, fx, fy);
    // No rounding takes place here, unlike in the int version.
    mx = fx + (fx - x);
    my = fy + (fy - y);
}

void MirrorPointPt(const CPoint& p, double a, double b, double c, CPoint& out) {
    int mx, my;
    MirrorPointOnLine(p.x, p.y, a, b, c, mx, my);
    out = CPoint(mx, my);
}

void MirrorDPoint(const CDPoint& p, double a, double b, double c, CDPoint& out) {
    double mx, my;
    MirrorPointOnLineD(p.x, p.y, a, b, c, mx, my);
    out = CDPoint(mx, my);
}

void MirrorPoint2PXY(const CPoint& p, const CPoint& l1, const CPoint& l2, int& mx, int& my) {
    // Two equal points define no mirror line; mx and my are then left unset, so the caller must
    // have given them a value.
    if (l1 == l2) return;
    double a, b, c;
    LineCoefficients(l1, l2, a, b, c);
    MirrorPointOnLine(p.x, p.y, a, b, c, mx, my);
}

void MirrorPoint2P(const CPoint& p, const CPoint& l1, const CPoint& l2, CPoint& out) {
    if (l1 == l2) return;
    double a, b, c;
    LineCoefficients(l1, l2, a, b, c);
    MirrorPointPt(p, a, b, c, out);
}

void MirrorPointList(const CPointList& in, double a, double b, double c, CPointList& out) {
    CPointList tmp;
    for (const CPoint& p : in) {
        CPoint m;
        MirrorPointPt(p, a, b, c, m);
        tmp.AddTail(m);
    }
    // The list is built aside and swapped in at the end, so in and out may be the same list.
    out.Swap(tmp);
}

void MirrorPointList2P(const CPointList& in, const CPoint& l1, const CPoint& l2, CPointList& out) {
    double a, b, c;
    // There is no test for equal line points here. They give zero coefficients, each foot is the
    // point itself, and the list comes out as an unchanged copy.
    LineCoefficients(l1, l2, a, b, c);
    MirrorPointList(in, a, b, c, out);
}

void MirrorDPointList(const CDPointList& in, double a, double b, double c, CDPointList& out) {
    CDPointList tmp;
    for (const CDPoint& p : in) {
        double mx, my;
        MirrorPointOnLineD(p.x, p.y, a, b, c, mx, my);
        tmp.AddTail(CDPoint(mx, my));
    }
    out.Swap(tmp);
}

// ---- Rotation and translation -------------------------------------------------

void RotatePoint(int x, int y, int cx, int cy, double sinA, double cosA, int& rx, int& ry) {
    const double dx = static_cast<double>(x) - cx;
    const double dy = static_cast<double>(y) - cy;
    // No turn (most placed pieces): the sums below give the point itself
    // whenever its distance from the centre is an int, so they are skipped.
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (sinA == 0.0 && cosA == 1.0 && dx >= kMin && dx <= kMax && dy >= kMin && dy <= kMax) {
        rx = x;
        ry = y;
        return;
    }
    // A positive sine turns the x direction towards the y direction: (10, 0) about the origin with
    // sine 1 and cosine 0 goes to (0, 10). The offset is rounded before the centre is added, and
    // the sum is clamped.
    rx = AddClamp(cx, RoundClamp(dx * cosA - dy * sinA));
    ry = AddClamp(cy, RoundClamp(dx * sinA + dy * cosA));
}

void RotatePointD(double x, double y, double cx, double cy, double sinA, double cosA, double& rx,
                  double& ry) {
    const double dx = x - cx;
    const double dy = y - cy;
    rx = cx + (dx * cosA - dy * sinA);
    ry = cy + (dx * sinA + dy * cosA);
}

void RotatePointInPlace(CPoint& p, int cx, int cy, double sinA, double cosA) {
    int rx, ry;
    RotatePoint(p.x, p.y, cx, cy, sinA, cosA, rx, ry);
    p = CPoint(rx, ry);
}

void RotatePointInPlace(CPoint& p, const CPoint& centre, double sinA, double cosA) {
    // The centre is passed on as two ints, so it may be the very point being turned.
    RotatePointInPlace(p, centre.x, centre.y, sinA, cosA);
}

void RotatePointList(const CPointList& in, int cx, int cy, double sinA, double cosA, CPointList& out) {
    CPointList tmp;
    // The loop variable is a copy, so turning it in place leaves the input list untouched.
    for (CPoint p : in) {
        RotatePointInPlace(p, cx, cy, sinA, cosA);
        tmp.AddTail(p);
    }
    out.Swap(tmp);
}

void RotatePointList(const CPointList& in, const CPoint& centre, double sinA, double cosA,
                     CPointList& out) {
    RotatePointList(in, centre.x, centre.y, sinA, cosA, out);
}

void OffsetPointList(const CPointList& in, int dx, int dy, CPointList& out) {
    CPointList tmp;
    // Each coordinate is clamped on its own, so points pushed past the int range stop at its edge
    // instead of wrapping round.
    for (const CPoint& p : in) tmp.AddTail(CPoint(AddClamp(p.x, dx), AddClamp(p.y, dy)));
    out.Swap(tmp);
}

// ---- Angles -------------------------------------------------------------------

double LineAngle(const CPoint& p1, const CPoint& p2) {
    // The axis directions are answered from constants, which gives them without an arctangent and
    // avoids a division by zero for vertical lines. Equal points have no direction and give 0.
    if (p1.x == p2.x) {
        if (p1.y == p2.y) return 0.0;
        return p1.y < p2.y ? kPi / 2 : 3 * kPi / 2;
    }
    if (p1.y == p2.y) return p1.x < p2.x ? 0.0 : kPi;
    const double dx = static_cast<double>(p2.x) - p1.x;
    const double dy = static_cast<double>(p2.y) - p1.y;
    double a = std::atan(dy / dx);
    // The arctangent covers only the right half-plane, so the others are shifted to bring the
    // result into 0 up to, but not including, a full turn. The direction (-1, 1) gives -45 + 180 =
    // 135 degrees, and (1, -1) gives -45 + 360 = 315.
    if (dx < 0) a += kPi;
    if (dx > 0 && dy < 0) a += kTwoPi;
    return a;
}

double GetLineAngle(const CPoint& p1, const CPoint& p2) { return LineAngle(p1, p2); }

double LineAngleDiff(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4) {
    const double a1 = GetLineAngle(p1, p2);
    double a2 = GetLineAngle(p3, p4);
    // The result is the turn from the first line to the second by increasing angle, so it is not
    // negative: from 270 degrees to 0 it is 90.
    if (a2 < a1) a2 += kTwoPi;
    return a2 - a1;
}

int IsAngleBetween(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& c) {
    const double a1 = LineAngle(c, p1);
    // Both angles are measured from the direction of p1, which lets a sector that crosses the zero
    // direction be compared like any other.
    double d2 = LineAngle(c, p2) - a1;
    double d3 = LineAngle(c, p3) - a1;
    if (d2 < 0) d2 += kAngleWrap;
    if (d3 < 0) d3 += kAngleWrap;
    // The answer is 1 when p3 is met no later than p2 on going round from p1 by increasing angle;
    // directions equal to p1 or p2 count as between.
    return d3 <= d2 ? 1 : 0;
}

int IsSameDirection(CPoint p0, CPoint p1, CPoint q0, CPoint q1, double cosMin) {
    const double vx = static_cast<double>(p1.x) - p0.x, vy = static_cast<double>(p1.y) - p0.y;
    const double wx = static_cast<double>(q1.x) - q0.x, wy = static_cast<double>(q1.y) - q0.y;
    const double vv = vx * vx + vy * vy;
    const double ww = wx * wx + wy * wy;
    // A vector without length agrees with every direction. IntersectRays relies on this to accept
    // a crossing exactly at a ray's start.
    if (vv == 0.0 || ww == 0.0) return 1;
    // Away from the threshold the answer needs no root: the cosine the law of
    // cosines below computes lies within 4e-10 of the true one when the two
    // lengths are within a factor 1e6 of each other (its rounding error is at
    // most 3.5e(r + 1/r) + 5e, r the ratio of the lengths, e = 2^-53), and the
    // squared dot product below compares within 16e of the true one; so a true
    // cosine 1e-6 or more above or below cosMin gives the same answer both ways. Only the narrow band
    // between, and far unequal lengths, take the roots.
    constexpr double kBand = 1e-6, kRatio2 = 1e12;
    if (cosMin > kBand && cosMin < 1.0 - kBand && vv <= kRatio2 * ww && ww <= kRatio2 * vv) {
        const double dot = vx * wx + vy * wy;
        // A cosine of 0 or less is below cosMin, which is positive here. Returning now also makes
        // it valid to compare squares below, as the sign of dot would otherwise be lost.
        if (dot <= 0.0) return 0;
        const double d2 = dot * dot, vw = vv * ww;
        const double hi = cosMin + kBand, lo = cosMin - kBand;
        if (d2 >= hi * hi * vw) return 1;
        if (d2 <= lo * lo * vw) return 0;
    }
    // This is the third side of the triangle formed by the two vectors. For (1, 0) and (1, 1) its
    // square is 1, so the cosine is (1 + 2 - 1) / 2 / 1 / 1.414 = 0.707.
    const double ex = wx - vx, ey = wy - vy;
    // Law of cosines.
    const double cosA = (vv + ww - (ex * ex + ey * ey)) / 2 / std::sqrt(vv) / std::sqrt(ww);
    return cosA >= cosMin ? 1 : 0;
}

// ---- Numbers ------------------------------------------------------------------

int Gcd(int a, int b) {
    // 64 bits: the remainder of INT_MIN by -1 would overflow in int.
    long long lo = a, hi = b;
    if (lo > hi) std::swap(lo, hi);
    // A zero on either side gives 1 rather than the other number, so the result is never 0 and can
    // be used as a divisor.
    if (lo == 0 || hi == 0) return 1;
    long long r = hi % lo;
    // Euclid's algorithm: 12 and 18 leave 6, then 12 % 6 is 0 and the result is 6. The signs of
    // the inputs carry through, so -3 and 6 give -3 while -4 and 6 give 2.
    while (r != 0) {
        hi = lo;
        lo = r;
        r = hi % lo;
    }
    return static_cast<int>(lo);
}
