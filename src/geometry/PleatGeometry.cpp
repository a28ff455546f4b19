/*
 * Turns a pleat line and the half amounts at its ends into the edges, corner points and fold line
 * of a pleat, and orders and places several pleats on one piece. Each end is the centre of a
 * circle with its half amount as radius; a line touching both circles is found first, and the
 * pleat line is then mirrored to get the edges. A through pleat's fold line is sampled between its
 * finished edges. The last part walks the closed border to find the side of the pleats that stays
 * fixed. Points are rounded as they are made, so chained steps each add a little rounding.
 */
#include "geometry/PleatGeometry.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "geometry/PointsLines.h"

#include <algorithm>
#include <cmath>

namespace {

// The rotation of v by the angle whose cosine is f (sine h), each component rounded.
CPoint TurnedVector(double vx, double vy, double f, double h) {
    return {RoundClamp(vx * f - vy * h), RoundClamp(vx * h + vy * f)};
}

// u need not be a unit vector: t is a share of its length, and a negative t steps to the other
// side of from, which the inner tangents below rely on.
CPoint AlongVector(const CPoint& from, const CPoint& u, double t) {
    return PointAtFraction(from.x, from.y, from.x + u.x, from.y + u.y, t);
}

CPoint MidOf(const CPoint& a, const CPoint& b) {
    CPoint m;
    Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

// The polyline mirrored about k1-k2 and then about its own chord, so that the
// image lies across k1-k2 but bends the same way as the original.
void MirrorKeepingBend(const CPointList& in, const CPoint& k1, const CPoint& k2, CPointList& out) {
    // The first mirror flips the bend as well: a line bulging 5 units up from its chord bulges 5
    // down across a level k1-k2, and the second mirror turns it up again while the chord's ends
    // stay put.
    MirrorPointList2P(in, k1, k2, out);
    if (out.GetCount() >= 2) {
        // Copied out of the list because the next call writes into the list it reads.
        const CPoint c1 = out.GetHead(), c2 = out.GetTail();
        MirrorPointList2P(out, c1, c2, out);
    }
}


}  // namespace

int PleatHalfAmount(int amount) { return RoundClamp(amount / 2.0); }

CPoint ReflectPoint(const CPoint& l1, const CPoint& l2, const CPoint& x) {
    if (l1 == l2) return x;
    CPoint f;
    FootOnLinePts(l1, l2, x, f);
    // The foot is already rounded, so doubling it doubles its rounding error too; working in
    // doubles lets a far-out result clamp instead of wrapping.
    return {RoundClamp(2.0 * f.x - x.x), RoundClamp(2.0 * f.y - x.y)};
}

void CommonTangentPoints(const CPoint& a, int ra, const CPoint& b, int rb, CPointList& out) {
    // C1 carries the larger radius; on equal radii it is b.
    const bool aLarger = ra > rb;
    const CPoint c1 = aLarger ? a : b, c2 = aLarger ? b : a;
    const double big = aLarger ? ra : rb, small = aLarger ? rb : ra;
    const double vx = static_cast<double>(c2.x) - c1.x, vy = static_cast<double>(c2.y) - c1.y;
    const int dist = PointDistance(c1, c2);
    // Coinciding centres have no tangent direction: treated as one circle holding
    // the other rather than dividing by the zero distance.
    if (dist == 0 || big - small > dist) return;
    out.RemoveAll();
    // t1 lies on the larger circle and t2 on the smaller, so the pair is swapped when b is c1; the
    // second tangent is the first one reflected about the line of centres.
    auto append = [&](const CPoint& t1, const CPoint& t2) {
        out.AddTail(aLarger ? t1 : t2);
        out.AddTail(aLarger ? t2 : t1);
        out.AddTail(aLarger ? ReflectPoint(c1, c2, t1) : ReflectPoint(c1, c2, t2));
        out.AddTail(aLarger ? ReflectPoint(c1, c2, t2) : ReflectPoint(c1, c2, t1));
    };
    // The radius to the touching point makes an angle with the centre line whose cosine is f. u is
    // the centre vector turned by it and keeps the length dist, so radius over dist is the share
    // of u to walk. Radii 60 and 20 about (0,0) and (100,0) give f = 0.4, u = (40,92) and the
    // touching points (24,55) and (108,18).
    double f = (big - small) / dist;
    CPoint u = TurnedVector(vx, vy, f, std::sqrt(1.0 - f * f));
    append(AlongVector(c1, u, big / dist), AlongVector(c2, u, small / dist));
    if (big + small >= dist) return;
    // An inner tangent passes between the centres, so the radii add up and the smaller circle is
    // touched on its opposite side, hence the negative share. The test above keeps f below 1 and
    // the root real.
    f = (big + small) / dist;
    u = TurnedVector(vx, vy, f, std::sqrt(1.0 - f * f));
    append(AlongVector(c1, u, big / dist), AlongVector(c2, u, -small / dist));
}

void TangentPointsFromPoint(const CPoint& c, int r, const CPoint& e, CPointList& out) {
    out.RemoveAll();
    const int dist = PointDistance(c, e);
    if (dist < r || dist == 0) return;
    // The radius meets the tangent at a right angle, so the angle at the centre has the cosine r /
    // dist. With r = 30, c = (0,0) and e = (50,0), f is 0.6, u is (30,40) and the points are
    // (18,24) and (18,-24). When dist equals r, both points fall on e.
    const double f = static_cast<double>(r) / dist;
    const CPoint u = TurnedVector(static_cast<double>(e.x) - c.x, static_cast<double>(e.y) - c.y, f,
                                  std::sqrt(1.0 - f * f));
    const CPoint t = AlongVector(c, u, f);
    out.AddTail(t);
    out.AddTail(ReflectPoint(c, e, t));
}

int TwoCircleEdgePoints(const CPoint& p, const CPoint& q, int a, int b, CPointList& out) {
    a = a < 0 ? 0 : a;
    b = b < 0 ? 0 : b;
    out.RemoveAll();
    if (a == 0 && b == 0) {
        out.AddTail(p);
        out.AddTail(q);
        out.AddTail(p);
        out.AddTail(q);
        return 1;
    }
    CPointList found;
    if (a > 0 && b > 0) {
        // found stays empty when no tangent exists, which the count shows. Up to eight points can
        // come back; the first four belong to the outer tangents, and the inner ones are dropped.
        CommonTangentPoints(p, a, q, b, found);
        if (found.GetCount() < 4) return 0;
        const std::vector<CPoint> t = ListToVector(found);
        for (int i = 0; i < 4; ++i) out.AddTail(t[static_cast<std::size_t>(i)]);
        return 1;
    }
    // One end has no amount: the tangents from that end to the other end's circle.
    const bool atQ = a == 0;
    // The end without an amount lies on both lines itself, so it is repeated in its place within
    // each pair: a = 0 gives p t p t2, b = 0 gives t q t2 q.
    TangentPointsFromPoint(atQ ? q : p, atQ ? b : a, atQ ? p : q, found);
    if (found.GetCount() != 2) return 0;
    const CPoint t = found.GetHead(), t2 = found.GetTail();
    if (atQ) {
        out.AddTail(p), out.AddTail(t), out.AddTail(p), out.AddTail(t2);
    } else {
        out.AddTail(t), out.AddTail(q), out.AddTail(t2), out.AddTail(q);
    }
    return 1;
}

void BuildFoldLine(int unitsPerMm, const CPointList& a, const CPointList& b, CPointList& out) {
    // out must be a list of its own, since it is emptied before a and b are read.
    out.RemoveAll();
    if (a.GetCount() < 2 || b.GetCount() < 2) return;
    out.AddTail(MidOf(a.GetHead(), b.GetHead()));
    // The tail midpoint goes in first and serves as an anchor: sampled points are inserted before
    // it, so the fold ends midway between the two ends even when the edges differ in length.
    const POSITION last = out.AddTail(MidOf(a.GetTail(), b.GetTail()));
    if (a.GetCount() > 2 || b.GetCount() > 2) {
        const double step = unitsPerMm > 0 ? unitsPerMm : 1;
        CPoint pa, pb;
        // Both edges are walked by the same arc length and the shorter one ends the sampling: at
        // 10 units per millimetre, edges 254 and 238 long give midpoints at 10, 20 and so on up to
        // 230.
        for (double t = step; PointAtDistanceFromPos(a, a.GetHeadPosition(), t, pa) &&
                              PointAtDistanceFromPos(b, b.GetHeadPosition(), t, pb);
             t += step) {
            out.InsertBefore(last, MidOf(pa, pb));
        }
    }
    RemoveDuplicatePointsOpen(out);
}

int ComputeThroughEdge(int unitsPerMm, const CPointList& line, int upperFirst, int c, int d,
                       const CPoint& fixedPoint, PleatEdges& out) {
    out = PleatEdges{};
    if (line.IsEmpty()) return 0;
    const CPoint upper = upperFirst ? line.GetHead() : line.GetTail();
    const CPoint lower = upperFirst ? line.GetTail() : line.GetHead();
    CPointList t;
    // Two zero amounts still count as formed, so a size without width returns 1; 0 is left for
    // amounts that no touching line can satisfy.
    const int formed = TwoCircleEdgePoints(upper, lower, c, d, t) && t.GetCount() == 4;
    if (!formed || (c <= 0 && d <= 0)) {
        // No width in this size: both edges and the fold are the line itself
        // (mirroring a curved line about its own chord would bend it the other way).
        out.sideA = out.sideB = out.fold = line;
        for (const CPoint& p : {upper, lower, upper, lower}) out.points.AddTail(p);
        return formed;
    }
    const std::vector<CPoint> v = ListToVector(t);
    const CPoint t1 = v[0], t2 = v[1], t3 = v[2], t4 = v[3];
    // Each touching line is judged by the summed distances of its two points from the fixed point;
    // on equal sums t1-t2 is taken.
    const int s1 = PointDistance(fixedPoint, t1) + PointDistance(fixedPoint, t2);
    const int s2 = PointDistance(fixedPoint, t3) + PointDistance(fixedPoint, t4);
    // The pleat opens away from the fixed point: mirror about the farther line.
    const CPoint k1 = s1 < s2 ? t3 : t1, k2 = s1 < s2 ? t4 : t2;
    out.sideA = line;
    // The upper end is c away from the touching line, so its image lies 2c from it: a half amount
    // of 30 opens that end by 60. The image keeps the order of points, so head and tail below mean
    // the same ends as on the line.
    MirrorPointList2P(line, k1, k2, out.sideB);
    BuildFoldLine(unitsPerMm, out.sideA, out.sideB, out.fold);
    const CPoint mUpper = upperFirst ? out.sideB.GetHead() : out.sideB.GetTail();
    const CPoint mLower = upperFirst ? out.sideB.GetTail() : out.sideB.GetHead();
    for (const CPoint& p : {upper, lower, mUpper, mLower}) out.points.AddTail(p);
    return 1;
}

int ComputeOneSidedEdge(const CPointList& line, int shape, int c, int d, PleatEdges& out) {
    out = PleatEdges{};
    if (line.IsEmpty()) return 0;
    const CPoint p = line.GetHead(), q = line.GetTail();
    CPointList t;
    if (!TwoCircleEdgePoints(p, q, c, d, t) || t.GetCount() != 4) {
        for (const CPoint& x : {p, q, p, q}) out.points.AddTail(x);
        out.sideA = line;
        return 0;
    }
    const std::vector<CPoint> v = ListToVector(t);
    const CPoint t1 = v[0], t2 = v[1], t3 = v[2], t4 = v[3];
    // The sign of this angle's sine, seen from q, tells on which side of the pleat line t1-t2
    // lies. With c = 0, t1 is p itself and would give no angle, so t2 is used.
    const double e = t1 == p ? LineAngleDiff(q, p, q, t2) : LineAngleDiff(q, p, q, t1);
    const double sinE = std::sin(e);
    if (shape == 1 || shape == 2) {
        // The two shapes pick opposite touching lines for the same sine; at exactly 0 both take
        // t3-t4.
        const bool first = shape == 1 ? sinE > 0 : !(sinE >= 0);
        const CPoint k1 = first ? t1 : t3, k2 = first ? t2 : t4;
        const CPoint p2 = ReflectPoint(k1, k2, p), q2 = ReflectPoint(k1, k2, q);
        const CPoint order[4] = {p, q, p2, q2};
        // Shape 1 lists the line's own ends first (p q p2 q2), shape 2 the mirrored ones (p2 q2 p
        // q). sideA is the line for both, so with shape 2 the first two points belong to sideB.
        for (int i = 0; i < 4; ++i) out.points.AddTail(order[shape == 1 ? i : (i + 2) % 4]);
        out.sideA = line;
        MirrorKeepingBend(line, k1, k2, out.sideB);
        return 1;
    }
    // Both sides: the pleat line stays in the middle of the two edges.
    const bool firstOnThird = sinE > 0;
    const CPoint a = firstOnThird ? t3 : t1, b = firstOnThird ? t4 : t2;
    const CPoint a2 = firstOnThird ? t1 : t3, b2 = firstOnThird ? t2 : t4;
    for (const CPoint& x : {a, b, a2, b2}) out.points.AddTail(x);
    // m1-m2 is the pleat's middle line. Mirroring about the line halfway between it and a-b gives
    // the edge on that side, and mirroring that edge about the middle gives the other. With c = d
    // = 30 the halfway line is 15 off, the edges lie 30 to either side and the width is 60, as for
    // shapes 1 and 2.
    const CPoint m1 = MidOf(t1, t3), m2 = MidOf(t2, t4);
    MirrorKeepingBend(line, MidOf(a, m1), MidOf(b, m2), out.sideA);
    MirrorKeepingBend(out.sideA, m1, m2, out.sideB);
    return 1;
}

PleatMotion RigidMotion(const CPointList& a, const CPointList& b) {
    PleatMotion m;
    if (a.GetCount() < 2 || b.GetCount() < 2) return m;
    double cosine = 1.0, sine = 0.0;
    // The fields are filled only once the turn is known, so a failure hands back the identity and
    // not a shift without its turn.
    if (!AngleCosSin(a.GetHead(), a.GetTail(), b.GetHead(), b.GetTail(), cosine, sine)) return m;
    m.shift = CPoint(b.GetHead().x - a.GetHead().x, b.GetHead().y - a.GetHead().y);
    // The shift has put a's first point here, so the turn leaves it in place. Only end points are
    // used: edges of unequal length meet at the first point and then merely share a direction.
    m.centre = b.GetHead();
    m.cosine = cosine;
    m.sine = sine;
    return m;
}

void ApplyPleatMotion(const PleatMotion& motion, const CPointList& in, CPointList& out) {
    // The shift must come first because the centre is given in shifted coordinates.
    OffsetPointList(in, motion.shift.x, motion.shift.y, out);
    RotatePointList(out, motion.centre, motion.sine, motion.cosine, out);
}

int LineMissesSegment(const CPoint& s1, const CPoint& s2, const CPoint& l1, const CPoint& l2) {
    CPoint x;
    return IntersectLine2PSegmentPt(l1, l2, s1, s2, x) == 1 ? 0 : 1;
}

int SegmentMissesPolyline(const CPoint& s1, const CPoint& s2, const CPointList& polyline) {
    if (polyline.GetCount() < 2) return 1;
    POSITION pos = polyline.GetHeadPosition();
    // Only consecutive points are joined, so a closed outline must repeat its first point for its
    // last side to be tested.
    CPoint prev = polyline.GetNext(pos);
    while (pos) {
        const CPoint cur = polyline.GetNext(pos);
        int x = 0, y = 0;
        if (IntersectSegments(s1.x, s1.y, s2.x, s2.y, prev.x, prev.y, cur.x, cur.y, x, y) == 1) return 0;
        prev = cur;
    }
    return 1;
}

std::vector<int> OrderPleatLines(const std::vector<CPointList>& lines, const CPoint& fixedPoint) {
    std::vector<int> left;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) left.push_back(i);
    if (lines.size() < 2) return left;
    auto line = [&](int i) -> const CPointList& { return lines[static_cast<std::size_t>(i)]; };
    // Removes and returns the unplaced index with the lowest score, the earliest on a tie; left
    // must not be empty.
    auto takeBest = [&](auto score) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < left.size(); ++k)
            if (score(left[k]) < score(left[best])) best = k;
        const int index = left[best];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
        return index;
    };
    const int farthest = takeBest([&](int i) { return -PointToPolylineDistance(fixedPoint, line(i)); });
    std::vector<int> order{farthest};
    while (left.size() >= 2)
        order.insert(order.begin(), takeBest([&](int i) { return MaxDeviationBetween(line(i), line(farthest)); }));
    order.insert(order.begin(), left.front());
    return order;
}

std::vector<bool> LinesAgainstFirst(const std::vector<CPointList>& lines) {
    constexpr double kQuarter = 1.570796326795, kThreeQuarters = 4.7123889803850005;
    std::vector<bool> against(lines.size(), false);
    if (lines.size() < 2 || lines[0].GetCount() < 2) return against;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].GetCount() < 2) continue;
        const double turn =
            LineAngleDiff(lines[0].GetHead(), lines[0].GetTail(), lines[i].GetHead(), lines[i].GetTail());
        // Headings 170 degrees (2.97) from the first line are against it; 80 or 350 degrees (1.40
        // or 6.11) are not.
        against[i] = turn > kQuarter && turn < kThreeQuarters;
    }
    return against;
}

int IsUpperAtHead(const CPointList& line, const CPoint& fixedPoint) {
    if (line.IsEmpty()) return 1;
    double toHead = 0.0, toTail = 0.0;
    PointDistanceEx(line.GetHead(), fixedPoint, toHead);
    PointDistanceEx(line.GetTail(), fixedPoint, toTail);
    return toHead < toTail ? 1 : 0;
}

namespace {

// Where p lies on the closed ring within tol: the distance along the ring from
// its first point, and the nearest ring point.
bool LocateAlongRing(const CPointList& ring, CPoint p, double tol, double* along, CPoint* at) {
    // best starts at tol, so it limits the search as well as ranking the hits.
    double walked = 0.0, best = tol;
    bool found = false;
    POSITION pos = ring.GetHeadPosition();
    if (!pos) return false;
    CPoint s = ring.GetNext(pos);
    while (pos) {
        const CPoint e = ring.GetNext(pos);
        const double dx = e.x - s.x, dy = e.y - s.y, len = std::hypot(dx, dy);
        // The share of the segment at which the perpendicular from p falls, held to 0-1 so that a
        // point past an end takes that end; a repeated ring point has no length and gets 0.
        const double t = len > 0.0 ? std::clamp(((p.x - s.x) * dx + (p.y - s.y) * dy) / (len * len), 0.0, 1.0) : 0.0;
        const CPoint foot = PointAtFraction(s.x, s.y, e.x, e.y, t);
        const double d = std::hypot(p.x - foot.x, p.y - foot.y);
        // An equal distance replaces the earlier hit, so the ring's first point, repeated at its
        // end, is placed at the full length instead of 0.
        if (d <= best) {
            best = d;
            found = true;
            *along = walked + t * len;
            *at = foot;
        }
        walked += len;
        s = e;
    }
    return found;
}

}  // namespace

CPoint PlaceThroughFixedPoint(const CPointList& border, const std::vector<CPointList>& lines, CPoint click,
                              double tol, int scale) {
    if (lines.empty() || border.GetCount() < 3) return click;
    CPointList ring;
    // The ring is brought to one sense of turning, so the forward parts cut from it run alike
    // whichever way the border was drawn.
    if (IsClockwise(border))
        ReversePointList(border, ring);
    else
        ring = border;
    // LocateAlongRing walks only the listed segments, so the side back to the first point has to
    // be listed too.
    if (ring.GetHead() != ring.GetTail()) ring.AddTail(CPoint(ring.GetHead()));
    struct Spot {
        double along;
        CPoint at;
        bool first;
    };
    std::vector<Spot> spots;
    const std::vector<bool> against = LinesAgainstFirst(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].GetCount() < 2) return click;
        for (bool head : {true, false}) {
            // Ends are named as if all lines ran like the first one: on a line running against it,
            // the head counts as a last end.
            Spot spot{0.0, {}, head != (i < against.size() && against[i])};
            if (!LocateAlongRing(ring, head ? lines[i].GetHead() : lines[i].GetTail(), tol, &spot.along, &spot.at))
                return click;
            spots.push_back(spot);
        }
    }
    auto part = [&](const Spot& a, const Spot& b) {
        CPointList out;
        if (!ExtractClosedPartForward(scale, ring, a.at.x, a.at.y, b.at.x, b.at.y, out)) out.RemoveAll();
        return out;
    };
    auto distance = [&](const CPointList& p) { return DistanceToPolyline(click.x, click.y, p); };
    CPointList chosen;
    if (lines.size() == 1) {
        const CPointList a = part(spots[0], spots[1]), b = part(spots[1], spots[0]);
        if (a.GetCount() < 2 || b.GetCount() < 2) return click;
        auto holds = [&](const CPointList& p) { return PointInPolygon(click, p) > 0; };
        if (holds(a) != holds(b))
            chosen = holds(a) ? a : b;
        else
            chosen = distance(b) < distance(a) ? b : a;
    } else {
        std::stable_sort(spots.begin(), spots.end(), [](const Spot& l, const Spot& r) { return l.along < r.along; });
        std::vector<Spot> ends;
        // Neighbours are compared round the ring, the last with the first. Two lines side by side,
        // with ends in the order F1 F2 L2 L1, give F2-L2 and L1-F1, the stretches beyond the
        // lines; F1-F2 and L2-L1 join ends of one kind and drop out. Ends that interleave give
        // more pairs and fail the count of four.
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const Spot& a = spots[i];
            const Spot& b = spots[(i + 1) % spots.size()];
            if (a.first != b.first) {
                ends.push_back(a);
                ends.push_back(b);
            }
        }
        if (ends.size() != 4) return click;
        const CPointList a = part(ends[0], ends[1]), b = part(ends[2], ends[3]);
        if (a.GetCount() < 2 || b.GetCount() < 2) return click;
        chosen = distance(b) < distance(a) ? b : a;
    }
    const double length = PolylineLength(chosen);
    auto far = [&](const CPoint& p) { return std::hypot(double(click.x - p.x), double(click.y - p.y)); };
    CPoint out = click;
    // A part 5000 units long puts the point 50 units in from the end nearer the click, the head
    // when both are equally near; a negative distance walks back from the tail.
    if (far(chosen.GetTail()) < far(chosen.GetHead()))
        PointAtDistanceFromPos(chosen, chosen.GetTailPosition(), -length / 100.0, out);
    else
        PointAtDistanceFromPos(chosen, chosen.GetHeadPosition(), length / 100.0, out);
    return out;
}
