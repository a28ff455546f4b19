/*
 * Works in two steps that the caller chains: first a base point is found by walking the outline,
 * then a tip is computed from the outline's shape around that base. Each step has a plain and an
 * indexed form. The two forms differ only in how they walk, gather nearby segments and test for
 * inside, and pass those results to shared helpers, so a change to the geometry belongs in the
 * helpers. The tip step takes its base as a rounded integer point, hence the 5 unit tolerance when
 * it looks for the segment again.
 */
#include "geometry/NotchPlace.h"

#include "geometry/Distances.h"
#include "geometry/OutlineIndex.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The operands become doubles before the subtraction, so points far apart cannot overflow int.
double NotchLength(CPoint a, CPoint b) {
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// Sums in double and clamps, so a point near the int limits stays at the limit instead of wrapping
// round.
CPoint NotchSum(CPoint a, CPoint b) {
    return CPoint(RoundClamp(static_cast<double>(a.x) + b.x), RoundClamp(static_cast<double>(a.y) + b.y));
}

}  // namespace

namespace {

// The walks along the outline by `walk(from, distance)`, which sets base.
template <class Walk>
int BaseOnOutline(const CPointList& outline, const Walk& walk, int scale, int mode, int hasA, CPoint a, int hasB,
                  CPoint b, double ratio, int distance) {
    // A path that returns before calling walk leaves base as the caller had it.
    switch (mode) {
    case 0:
    case 3: return hasA && walk(a, distance);
    // The cast comes before the minus sign, because negating the smallest int would overflow.
    case 4: return hasB && walk(b, -static_cast<double>(distance));
    case 1:
    case 2: {
        if (!hasA || !hasB) return 0;
        CPointList part;
        if (!ExtractClosedPartCCW(scale, outline, a.x, a.y, b.x, b.y, part)) return 0;
        double length = 0.0;
        const CPoint* last = nullptr;
        for (const CPoint& p : part) {
            if (last) length += NotchLength(*last, p);
            last = &p;
        }
        // With a run of 400 and a ratio of 0.25, mode 1 walks 100 from A and mode 2 walks -100
        // from B.
        return mode == 1 ? walk(a, length * ratio) : walk(b, -(length * ratio));
    }
    default: return 0;
    }
}

}  // namespace

int NotchBaseOnOutline(const CPointList& outline, int scale, int mode, int hasA, CPoint a, int hasB, CPoint b,
                       double ratio, int distance, CPoint& base) {
    const auto walk = [&outline, &base](CPoint from, double d) {
        return PointAtDistanceOnClosed(outline, from.x, from.y, d, base) != 0;
    };
    return BaseOnOutline(outline, walk, scale, mode, hasA, a, hasB, b, ratio, distance);
}

int NotchBaseOnOutline(const COutlineIndex& outline, int scale, int mode, int hasA, CPoint a, int hasB, CPoint b,
                       double ratio, int distance, CPoint& base) {
    const auto walk = [&outline, &base](CPoint from, double d) {
        return PointAtDistanceOnClosed(outline, from.x, from.y, d, base) != 0;
    };
    // The list serves only to extract the run from A to B in modes 1 and 2; the walks themselves
    // go through the index.
    return BaseOnOutline(outline.List(), walk, scale, mode, hasA, a, hasB, b, ratio, distance);
}

namespace {

// The segment the base lies on (within 5 units; an exact vertex first),
// found on the ring itself: the walks start from its two ends. `near` holds,
// in ring order, the segments whose box grown by 5 units holds the base:
// every vertex equal to it ends one of them.
void SegmentOfBase(const std::vector<CPoint>& ring, CPoint base, const std::vector<int>& near, int& before,
                   int& after) {
    const int n = static_cast<int>(ring.size());
    int exact = -1;
    // Both ends of each near segment are tried and the lowest index wins, so a repeated vertex
    // gives the same result whatever order the segments come in.
    for (int h : near)
        for (int v : {h, (h + 1) % n})
            if (ring[static_cast<std::size_t>(v)] == base && (exact < 0 || v < exact)) exact = v;
    if (exact >= 0) {
        // One index for both ends makes the two walks leave from the vertex itself, each with a
        // first leg of zero.
        before = after = exact;
        return;
    }
    // Starting at the tolerance lets a segment exactly 5 away still count. If none qualifies,
    // before and after keep the caller's values.
    double best = 5.0;
    for (int h : near) {
        const CPoint a = ring[static_cast<std::size_t>(h)];
        const CPoint b = ring[static_cast<std::size_t>((h + 1) % n)];
        CPoint foot;
        double d = 0.0;
        // Of equally near segments the later wins.
        if (NearestPointOnSegment(a.x, a.y, b.x, b.y, 5.0, base.x, base.y, foot, d) && d <= best) {
            best = d;
            before = h;
            after = (h + 1) % n;
        }
    }
}

// The tip from the base's segment on the ring, `inside` telling whether a
// point lies in the outline or on it.
template <class Inside>
CPoint TipFrom(const std::vector<CPoint>& ring, int before, int after, const Inside& inside, CPoint base, int scale,
               int depth, double angle) {
    const int n = static_cast<int>(ring.size());
    // Walk at least 1.5 mm each way; one turn at most (a ring of zero length
    // never gets there).
    const double reach = 1.5 * scale;
    // The sum starts with the leg from the base to the first vertex, and the result is a whole
    // vertex, not a point at the exact reach. At scale 100 the reach is 150: with vertices 60 and
    // 160 along the way, the walk passes the first and returns the second.
    const auto walk = [&](int from, int step) {
        double sum = NotchLength(base, ring[static_cast<std::size_t>(from)]);
        int k = from;
        for (int steps = 0; sum < reach && steps < n; ++steps) {
            // The second modulo brings a negative remainder back into range: from k = 0 with step
            // -1 and n = 4, -1 becomes 3.
            const int next = ((k + step) % n + n) % n;
            sum += NotchLength(ring[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>(next)]);
            k = next;
        }
        return ring[static_cast<std::size_t>(k)];
    };
    const CPoint q1 = walk(before, -1);
    const CPoint q2 = walk(after, 1);
    // Scaling both directions to length 100 gives them equal weight however far each walk went,
    // and leaves enough digits once the mean is rounded to integers.
    const auto unit100 = [base](CPoint q, double& x, double& y) {
        const double l = NotchLength(base, q);
        x = l > 0.0 ? (static_cast<double>(q.x) - base.x) / l * 100.0 : 0.0;
        y = l > 0.0 ? (static_cast<double>(q.y) - base.y) / l * 100.0 : 0.0;
    };
    double u1x = 0.0, u1y = 0.0, u2x = 0.0, u2y = 0.0;
    unit100(q1, u1x, u1y);
    unit100(q2, u2x, u2y);
    const double mx = (u1x + u2x) / 2.0;
    const double my = (u1y + u2y) / 2.0;
    // A mean shorter than 2 is too coarse after rounding to give a direction. A right-angled
    // corner with (100, 0) and (0, 100) gives (50, 50) and uses the bisector; a straight edge
    // gives (0, 0) and takes the perpendicular instead.
    const double alpha = mx * mx + my * my >= 4.0
                             ? GetLineAngle(base, NotchSum(base, CPoint(RoundClamp(mx), RoundClamp(my))))
                             : GetLineAngle(base, q1) - 1.570796326795;
    double vx = std::cos(alpha) * depth;
    double vy = std::sin(alpha) * depth;
    // Into the piece.
    const CPoint probe = NotchSum(base, CPoint(RoundClamp(vx), RoundClamp(vy)));
    // The sign of alpha is arbitrary up to here, and at a reflex corner the mean points outward.
    // The test must precede the turn, since the angle is measured from the inward direction.
    if (!inside(probe)) {
        vx = -vx;
        vy = -vy;
    }
    // A positive angle turns from the x axis towards the y axis: 90 degrees takes (0, 10) to (-10,
    // 0).
    const double theta = angle / 180.0 * 3.14159265359;
    const double tx = std::cos(theta) * vx - std::sin(theta) * vy;
    const double ty = std::sin(theta) * vx + std::cos(theta) * vy;
    const CPoint turned = NotchSum(base, CPoint(RoundClamp(tx), RoundClamp(ty)));
    // The turn's rounding undone: the depth exactly. No direction, no tip.
    const double l = NotchLength(base, turned);
    // A depth of 0 ends here, which also avoids dividing by zero below.
    if (!(l > 0.0)) return base;
    const double wx = (static_cast<double>(turned.x) - base.x) / l * depth;
    const double wy = (static_cast<double>(turned.y) - base.y) / l * depth;
    return NotchSum(base, CPoint(RoundClamp(wx), RoundClamp(wy)));
}

}  // namespace

CPoint NotchTipFrom(const CPointList& outline, CPoint base, int scale, int depth, double angle) {
    const std::vector<CPoint> ring = PointListToVector(outline);
    const int n = static_cast<int>(ring.size());
    std::vector<int> near;
    for (int i = 0; i < n; ++i) {
        const CPoint a = ring[static_cast<std::size_t>(i)];
        const CPoint b = ring[static_cast<std::size_t>((i + 1) % n)];
        // This is only a coarse filter: a base in the box of a long diagonal may be far from the
        // segment itself, and SegmentOfBase measures the real distance.
        if (base.x >= std::min(a.x, b.x) - 5.0 && base.x <= std::max(a.x, b.x) + 5.0 &&
            base.y >= std::min(a.y, b.y) - 5.0 && base.y <= std::max(a.y, b.y) + 5.0)
            near.push_back(i);
    }
    // These stand when no segment is near enough; both walks then start from the ring's first
    // vertex.
    int before = 0;
    int after = 0;
    SegmentOfBase(ring, base, near, before, after);
    const auto inside = [&outline](CPoint p) { return IsPointInPolygonOrOn(p.x, p.y, outline) != 0; };
    return TipFrom(ring, before, after, inside, base, scale, depth, angle);
}

CPoint NotchTipFrom(const COutlineIndex& outline, CPoint base, int scale, int depth, double angle) {
    CSegBox box;
    // Widened to 64 bits before the 5 is applied, so a base at the int limits does not wrap.
    box.minX = static_cast<std::int64_t>(base.x) - 5;
    box.maxX = static_cast<std::int64_t>(base.x) + 5;
    box.minY = static_cast<std::int64_t>(base.y) - 5;
    box.maxY = static_cast<std::int64_t>(base.y) + 5;
    std::vector<int> near;
    outline.SegmentsMeeting(box, near);
    int before = 0;
    int after = 0;
    SegmentOfBase(outline.Ring(), base, near, before, after);
    const auto inside = [&outline](CPoint p) { return outline.Inside(p) >= 0; };
    return TipFrom(outline.Ring(), before, after, inside, base, scale, depth, angle);
}
