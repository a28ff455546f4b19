/*
 * Turns a pleat's line and its two widths into side lines, middle lines and fold peaks, and fits
 * opening ends to the outline. The points live in one array that is filled in place, so the side
 * lines must be laid before the peaks, which read them. A peak comes from probing the outline near
 * a side line's end and meeting the probed direction, mirrored across that side line, with the
 * centre or middle line. A failed probe or a turn too flat to fold gives a midpoint instead.
 * Nothing is kept between calls.
 */
#include "geometry/PleatLines.h"

#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace {

// Two pi to eleven decimals, a hair above the exact value, so a difference of exactly one turn is
// left as it is by the strict comparisons below.
constexpr double kPleatFullTurn = 6.28318530718;

// A point moved by (u, v), each rounded.
CPoint PleatOffset(CPoint p, double u, double v) {
    // The offset is rounded before it is added, so the same (u, v) shifts points by the same whole
    // vector whatever their coordinates.
    return CPoint(RoundClamp(p.x + static_cast<double>(RoundClamp(u))), RoundClamp(p.y + static_cast<double>(RoundClamp(v))));
}

}  // namespace

CPoint PleatMid(CPoint a, CPoint b) {
    // The sum is taken in double, so two large coordinates cannot overflow an int.
    return CPoint(RoundClamp((static_cast<double>(a.x) + b.x) / 2.0), RoundClamp((static_cast<double>(a.y) + b.y) / 2.0));
}

// The sign is kept: 7 becomes about 0.717 and -7 about -0.717, while 5 stays 5 and is not turned
// into a negative angle. Callers must therefore expect values near either full turn as well as
// near 0.
double PleatTurnNormalised(double k) {
    while (k > kPleatFullTurn) k -= kPleatFullTurn;
    while (k < -kPleatFullTurn) k += kPleatFullTurn;
    return k;
}

bool PleatFoldTurn(const CPointList& outline, CPoint f, CPoint g, double distance, double& k) {
    CPoint probe = f;
    if (!PointAtDistanceOnClosed(outline, f.x, f.y, distance, probe)) return false;
    // Turning g about f by this k gives the outline's direction mirrored across f-g: with g at 90
    // degrees and the probe at 60, k is 30 and the turned line runs at 120.
    k = PleatTurnNormalised(GetLineAngle(f, g) - GetLineAngle(f, probe));
    return true;
}

// The bounds are 10 and 350 degrees, because a normalised turn of 355 degrees is as flat as one of
// 5. A turn near 180 degrees does not count as flat.
bool PleatTurnFlat(double k) { return std::fabs(k) < 0.17453292519944444 || std::fabs(k) > 6.108652381980556; }

CPoint PleatPeak(CPoint f, CPoint g, double k, CPoint a, CPoint b, CPoint none) {
    CPoint turned = g;
    RotatePointInPlace(turned, f, std::sin(k), std::cos(k));
    CPoint peak;
    return IntersectLinesPt(a, b, turned, f, peak) == 1 ? peak : none;
}

int PleatLinesCentred(CPoint (&p)[8], double wa, double wb) {
    const double dx = static_cast<double>(p[kPleatB].x) - p[kPleatA].x;
    const double dy = static_cast<double>(p[kPleatB].y) - p[kPleatA].y;
    const double length = std::hypot(dx, dy);
    if (!(length > DBL_MIN)) return 0;
    const double hx = wa * dx / 2.0 / length;
    const double hy = wa * dy / 2.0 / length;
    const double kx = wb * dx / 2.0 / length;
    const double ky = wb * dy / 2.0 / length;
    // (-hy, hx) is the left normal scaled to half the width. With A (0, 0), B (100, 0) and widths
    // 20 and 40, the first line runs (0, 10) to (100, 20) and the second (0, -10) to (100, -20). A
    // negative width swaps the sides at its end.
    p[kPleatA1] = CPoint(RoundClamp(p[kPleatA].x - hy), RoundClamp(p[kPleatA].y + hx));
    p[kPleatB1] = CPoint(RoundClamp(p[kPleatB].x - ky), RoundClamp(p[kPleatB].y + kx));
    p[kPleatA2] = CPoint(RoundClamp(p[kPleatA].x + hy), RoundClamp(p[kPleatA].y - hx));
    p[kPleatB2] = CPoint(RoundClamp(p[kPleatB].x + ky), RoundClamp(p[kPleatB].y - kx));
    return 1;
}

int PleatLinesByStayingLine(CPoint (&p)[8], int wa, int wb) {
    const CPoint a = p[kPleatA];
    const CPoint b = p[kPleatB];
    const double length = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    // The centre line's ends lie half of each width from A and B, so along the laying direction
    // they differ by half the width difference. The centre line is square to that direction when
    // the cosine of its angle to A-B is d / length, which is why d may not exceed the length.
    const double d = std::fabs((static_cast<double>(wa) - wb) / 2.0);
    // No direction, or the other line's ends too far apart to reach.
    if (!(length > DBL_MIN) || d > length) return 0;
    const double phi = std::acos(d / length);
    // The drafted line is the first for positive widths, the second for
    // negative ones; the other is laid along one direction from both ends.
    const bool positive = wa > 0 || (wa == 0 && wb > 0);
    double c = 0.0;
    if (positive) {
        // The angle is measured from the wider end towards the narrower. With A (0, 0), B (100, 0)
        // and widths 120 and 0, d is 60 and cos(c) 0.6, so A2 is (72, -96) and B2 (100, 0). The
        // middles (36, -48) and (100, 0) then give a line square to c.
        c = wa >= wb ? GetLineAngle(a, b) - phi : GetLineAngle(b, a) + phi;
        p[kPleatA1] = a;
        p[kPleatB1] = b;
        p[kPleatA2] = PleatOffset(a, std::cos(c) * wa, std::sin(c) * wa);
        p[kPleatB2] = PleatOffset(b, std::cos(c) * wb, std::sin(c) * wb);
    } else {
        const double ma = std::fabs(static_cast<double>(wa));
        const double mb = std::fabs(static_cast<double>(wb));
        // The mirror image of the branch above, worked with magnitudes, so the new line falls on
        // the other side of A-B.
        c = ma >= mb ? GetLineAngle(a, b) + phi : GetLineAngle(b, a) - phi;
        p[kPleatA2] = a;
        p[kPleatB2] = b;
        p[kPleatA1] = PleatOffset(a, std::cos(c) * ma, std::sin(c) * ma);
        p[kPleatB1] = PleatOffset(b, std::cos(c) * mb, std::sin(c) * mb);
    }
    // The drafted line is replaced here, after both pleat lines have been set from the copies a
    // and b. A second call on the same array would start from the centre line instead.
    p[kPleatA] = PleatMid(p[kPleatA1], p[kPleatA2]);
    p[kPleatB] = PleatMid(p[kPleatB1], p[kPleatB2]);
    return 1;
}

void PleatFoldPoints(const CPointList& outline, double scale, int foldSide, const CPoint (&p)[8], CPoint& ma,
                     CPoint& mb) {
    const bool second = foldSide != 0;
    const CPoint f = second ? p[kPleatA2] : p[kPleatA1];
    const CPoint g = second ? p[kPleatB2] : p[kPleatB1];
    double k = 0.0;
    double j = 0.0;
    // The walks have opposite signs at the two ends because an outline running from A1 to A2 over
    // the start opening runs from B2 to B1 over the end one. On such an outline both probes lead
    // away from the opening.
    const bool probed = PleatFoldTurn(outline, f, g, second ? scale : -scale, k) &&
                        PleatFoldTurn(outline, g, f, second ? -scale : scale, j);
    // Nearly along the outline (or no outline to probe): the middles.
    if (!probed || PleatTurnFlat(k) || PleatTurnFlat(j)) {
        // One flat or unprobed end is enough to send both peaks to the middles.
        ma = PleatMid(p[kPleatA1], p[kPleatA2]);
        mb = PleatMid(p[kPleatB1], p[kPleatB2]);
        return;
    }
    ma = PleatPeak(f, g, k, p[kPleatA], p[kPleatB], p[kPleatA]);
    mb = PleatPeak(g, f, j, p[kPleatA], p[kPleatB], p[kPleatB]);
}

CPoint PleatPeakAtA(const CPointList& outline, int scale, int foldSide, const CPoint (&p)[8]) {
    const bool second = foldSide != 0;
    const CPoint f = second ? p[kPleatA2] : p[kPleatA1];
    const CPoint g = second ? p[kPleatB2] : p[kPleatB1];
    double k = 0.0;
    if (!PleatFoldTurn(outline, f, g, second ? scale : -scale, k) || PleatTurnFlat(k)) return PleatMid(p[kPleatA1], p[kPleatA2]);
    return PleatPeak(f, g, k, p[kPleatA], p[kPleatB], p[kPleatA]);
}

bool PleatOpeningOnOutline(int scale, CPointList& outline, CPoint a1, CPoint a2, POSITION (&inserted)[2]) {
    int k = 0;
    for (const CPoint& p : {a1, a2}) {
        CPoint snapped;
        double distance = 0.0;
        POSITION start = nullptr, vertex = nullptr, end = nullptr;
        inserted[k] = nullptr;
        // The end itself is inserted, not its snapped place, so the outline then passes exactly
        // through it. A2 is located after A1 has gone in, so two ends on one segment are put in
        // the right order.
        if (LocateOnClosedPolyline(outline, 5.0, p.x, p.y, snapped, distance, start, vertex, end) && !vertex && start)
            inserted[k] = outline.InsertAfter(start, p);
        ++k;
    }
    int there = 0, back = 0;
    CcwRunLengths(scale, outline, a1, a2, there, back);
    return there > back;
}

namespace {

// The moved point onto the crossings the line from `from` through it has.
void EndOntoCrossings(CPoint from, CPoint& moved, const CPointList& crossings, int& ok) {
    // No crossing at all leaves both the point and ok untouched; ok is cleared only when crossings
    // exist but none lies on the moved point's side.
    if (crossings.IsEmpty()) return;
    CPoint found;
    ok = NearestPointTowards(from.x, from.y, moved.x, moved.y, crossings, found) ? 1 : 0;
    if (ok) moved = found;
}

}  // namespace

void PleatEndOntoOutline(CPoint from, CPoint& moved, const CPointList& closedOutline, int& ok) {
    // Several ends can share one ok: after the first failure the later calls leave their points
    // alone.
    if (!ok) return;
    CPointList crossings;
    IntersectLine2PPolyline(from.x, from.y, moved.x, moved.y, closedOutline, crossings);
    EndOntoCrossings(from, moved, crossings, ok);
}

void PleatEndOntoOutline(CPoint from, CPoint& moved, const COutlineIndex& outline, int& ok) {
    if (!ok) return;
    CPointList crossings;
    IntersectLine2POutline(from.x, from.y, moved.x, moved.y, outline, crossings);
    EndOntoCrossings(from, moved, crossings, ok);
}

void BoxPleatPeaks(const CPointList& outline, double scale, bool atB, CPoint (&p)[10]) {
    enum { kCA, kCB, kFA1, kFB1, kFA2, kFB2, kPA1, kPB1, kPA2, kPB2 };
    struct Row {
        int f, g;
        double walk;
        int peak, centre, m1, m2;
    } rows[] = {{kFA1, kFB1, -scale, kPA1, kCA, kPA1, kPB1},
                {kFB1, kFA1, scale, kPB1, kCB, kPA1, kPB1},
                {kFA2, kFB2, scale, kPA2, kCA, kPA2, kPB2},
                {kFB2, kFA2, -scale, kPB2, kCB, kPA2, kPB2}};
    // Points 6 to 9 must already hold the middle lines, as BoxPleatLines leaves them. The first
    // row of a half replaces one end of the middle line it meets, but the peak lies on that same
    // line, so the next row still meets it to within rounding.
    for (const Row& r : rows) {
        if (!atB && r.centre == kCB) continue;
        const CPoint f = p[r.f];
        const CPoint g = p[r.g];
        CPoint t;
        const bool walked = PointAtDistanceOnClosed(outline, f.x, f.y, r.walk, t) != 0;
        const double k = PleatTurnNormalised(GetLineAngle(f, g) - (walked ? GetLineAngle(f, t) : 0.0));
        if (!walked || PleatTurnFlat(k)) {
            p[r.peak] = PleatMid(f, p[r.centre]);
            continue;
        }
        CPoint rotated = g;
        RotatePointInPlace(rotated, f, std::sin(k), std::cos(k));
        CPoint crossing;
        if (IntersectLinesPt(p[r.m1], p[r.m2], rotated, f, crossing) == 1) p[r.peak] = crossing;
    }
}

void BoxPleatLines(CPoint (&p)[10], int wa, int wb, double c) {
    enum { kA, kB, kA1, kB1, kA2, kB2, kM1, kN1, kM2, kN2 };
    const double ab = GetLineAngle(p[kA], p[kB]);
    const double ba = GetLineAngle(p[kB], p[kA]);
    // c is measured from the wider end, hence the reversed direction when the second width is
    // greater. With A (0, 0), B (100, 0), widths 240 and 0 and cos(c) 0.6, A1 is (72, 96) and the
    // middle line runs (36, 48) to (100, 0), square to the side's direction. For widths of zero or
    // more the two tests agree and the halves mirror each other across A-B.
    const double t1 = PleatTurnNormalised(std::llabs(wa) < std::llabs(wb) ? ba - c : ab + c);
    const double t2 = PleatTurnNormalised(wa < wb ? ba + c : ab - c);
    const auto off = [](CPoint at, double t, int w) {
        return CPoint(RoundClamp(at.x + static_cast<double>(RoundClamp(std::cos(t) * w / 2.0))),
                      RoundClamp(at.y + static_cast<double>(RoundClamp(std::sin(t) * w / 2.0))));
    };
    p[kA1] = off(p[kA], t1, wa);
    p[kB1] = off(p[kB], t1, wb);
    p[kA2] = off(p[kA], t2, wa);
    p[kB2] = off(p[kB], t2, wb);
    p[kM1] = PleatMid(p[kA1], p[kA]);
    p[kN1] = PleatMid(p[kB1], p[kB]);
    p[kM2] = PleatMid(p[kA2], p[kA]);
    p[kN2] = PleatMid(p[kB2], p[kB]);
}
