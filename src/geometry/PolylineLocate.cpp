// Locating points on polylines and walking distances along them. Functions
// that walk from a located point work on a copy of the list with the query
// point made a vertex of it, so the caller's list never changes.
#include "geometry/PolylineLocate.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/OutlineIndex.h"
#include "geometry/PointsLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

double Len(const CPoint& a, const CPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double Dist2(double x1, double y1, double x2, double y2) { return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1); }

// The segment at a vertex: the one starting there, or the last one at the last point.
void SegmentAtVertex(POSITION pos, POSITION& segStart, POSITION& segEnd) {
    if (POSITION next = CPointList::NextPosition(pos)) {
        segStart = pos;
        segEnd = next;
    } else {
        segStart = CPointList::PrevPosition(pos);
        segEnd = pos;
    }
}

// Half-open boxes [l, r) x [t, b) in 64 bits: the tolerance box may pass the int range.
struct Box {
    long long l, t, r, b;
};

// Makes (x, y) a vertex of the copy a located point lies on: inserted after
// the segment start unless it located onto a vertex.
POSITION MakeVertex(CPointList& copy, int x, int y, POSITION segStart, POSITION vertex) {
    if (vertex) return vertex;
    return copy.InsertAfter(segStart, CPoint(x, y));
}

// A walk from the point at start over whole segments until the signed distance
// is reached or the list runs out.
struct Walk {
    CPoint prev, cur;
    double walked = 0.0;
    bool reached = false;
};

Walk WalkFrom(const CPointList& list, POSITION start, double d) {
    Walk w;
    w.cur = w.prev = list.GetAt(start);
    POSITION p = start;
    if (d >= 0) {
        p = CPointList::NextPosition(p);
        while (w.walked < d && p) {
            w.prev = w.cur;
            w.cur = list.GetNext(p);
            w.walked += Len(w.prev, w.cur);
        }
        w.reached = !(w.walked < d);
    } else {
        p = CPointList::PrevPosition(p);
        while (w.walked > d && p) {
            w.prev = w.cur;
            w.cur = list.GetPrev(p);
            w.walked -= Len(w.prev, w.cur);
        }
        w.reached = !(w.walked > d);
    }
    return w;
}

// The vertex just passed moved back by the overshoot along the last segment.
CPoint Interpolate(const Walk& w, double d) {
    const double g = d >= 0 ? w.walked - d : d - w.walked;
    const double l = Len(w.prev, w.cur);
    if (l == 0.0) return w.cur;
    return AddClamped(w.cur, RoundClamp((static_cast<double>(w.prev.x) - w.cur.x) * (g / l)),
                 RoundClamp((static_cast<double>(w.prev.y) - w.cur.y) * (g / l)));
}

// A closed outline as a walk round it sees it once (x, y) is a vertex of it:
// the list itself when the point located onto a vertex, else the list with
// the point after `after`, without copying the list to insert it. Positions
// are the list's own, with null for the inserted point.
class CRingWithPoint {
public:
    CRingWithPoint(const CPointList& list, POSITION after, CPoint point)
        : m_list(list), m_after(after), m_point(point) {}

    int Count() const { return m_list.GetCount() + (m_after ? 1 : 0); }
    POSITION Head() const { return m_list.GetHeadPosition(); }
    CPoint At(POSITION p) const { return p ? m_list.GetAt(p) : m_point; }
    POSITION Next(POSITION p) const {
        if (!p) return After(m_after);
        return m_after && p == m_after ? nullptr : After(p);
    }
    POSITION Prev(POSITION p) const {
        if (!p) return m_after;
        if (m_after && p == After(m_after)) return nullptr;
        const POSITION q = CPointList::PrevPosition(p);
        return q ? q : m_list.GetTailPosition();
    }

private:
    POSITION After(POSITION p) const {
        const POSITION q = CPointList::NextPosition(p);
        return q ? q : m_list.GetHeadPosition();
    }

    const CPointList& m_list;
    POSITION m_after;
    CPoint m_point;
};

// The perimeter of the ring; or, once the length from the head on is above
// 0 and at least half of `reach`, that length: a walk of `reach` then takes
// no whole lap (the perimeter, summed in the same order, is no less), and
// that is all a walk needs to know of it. So a long outline is not measured
// round for a walk of a millimetre.
double ClosedLength(const CRingWithPoint& ring, double reach) {
    const int n = ring.Count();
    if (n == 0) return 0.0;
    double sum = 0.0;
    POSITION p = ring.Head();
    const CPoint first = ring.At(p);
    CPoint prev = first;
    for (int k = 1; k < n; ++k) {
        p = ring.Next(p);
        const CPoint cur = ring.At(p);
        sum += Len(prev, cur);
        if (sum > 0.0 && 2 * sum >= reach) return sum;
        prev = cur;
    }
    return sum + Len(prev, first);
}

// Whole laps of a walk round a closed outline end where they began: keep the
// remainder (plus one lap, so short walks step exactly as before) so that a
// huge distance cannot walk for ever.
double DropWholeLaps(double d, double perimeter) {
    if (std::fabs(d) <= 2 * perimeter) return d;
    return std::copysign(std::fmod(std::fabs(d), perimeter) + perimeter, d);
}

// A walk round the ring from the vertex v; whole segments only.
Walk WalkClosed(const CRingWithPoint& ring, POSITION v, double d) {
    Walk w;
    w.cur = w.prev = ring.At(v);
    POSITION p = v;
    if (d >= 0) {
        while (w.walked < d) {
            p = ring.Next(p);
            w.prev = w.cur;
            w.cur = ring.At(p);
            w.walked += Len(w.prev, w.cur);
        }
    } else {
        while (w.walked > d) {
            p = ring.Prev(p);
            w.prev = w.cur;
            w.cur = ring.At(p);
            w.walked -= Len(w.prev, w.cur);
        }
    }
    w.reached = true;
    return w;
}

// Locates (x, y) on the open copy within tol and makes it a vertex there;
// null when it does not lie on the copy.
POSITION LocateAsVertex(CPointList& copy, double tol, int x, int y) {
    CPoint snapped;
    double dist;
    POSITION s, v, e;
    if (!LocateOnPolyline(copy, tol, x, y, snapped, dist, s, v, e)) return nullptr;
    return MakeVertex(copy, x, y, s, v);
}

// The start of a walk round a closed outline: (x, y) located within 5 units
// on it and made a vertex of the ring there, with as much of the perimeter
// as the walk of `distance` needs (see ClosedLength). Null when there is no
// walk to make: not located, or a distance without an end.
std::optional<CRingWithPoint> StartClosedWalk(const CPointList& list, int x, int y, double distance, POSITION& v,
                                              double& perimeter, const COutlineIndex* index = nullptr) {
    if (!std::isfinite(distance)) return std::nullopt;
    CPoint snapped;
    double dist;
    POSITION s, e;
    const int located = index ? LocateOnClosedOutline(*index, kFixedLocateTolerance, x, y, snapped, dist, s, v, e)
                              : LocateOnClosedPolyline(list, kFixedLocateTolerance, x, y, snapped, dist, s, v, e);
    if (!located) return std::nullopt;
    // As MakeVertex: the point itself, after the segment start, unless it
    // located onto a vertex.
    CRingWithPoint ring(list, v ? nullptr : s, CPoint(x, y));
    perimeter = ClosedLength(ring, std::fabs(distance));
    return ring;
}

}  // namespace

POSITION FindPointInList(const CPointList& list, int x, int y) { return list.Find(CPoint(x, y)); }

POSITION FindPointNearest(const CPointList& list, int x, int y, double tol) {
    double best = tol * tol;
    POSITION found = nullptr;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CPoint& q = list.GetNext(p);
        const double d2 = Dist2(x, y, q.x, q.y);
        if (d2 < best) {
            best = d2;
            found = here;
        }
    }
    return found;
}

int FindPointWithPrev(const CPointList& list, int x, int y, POSITION& prev, POSITION& pos, POSITION& next) {
    const POSITION p = FindPointInList(list, x, y);
    if (!p) return 0;
    prev = CPointList::PrevPosition(p);
    pos = p;
    next = CPointList::NextPosition(p);
    return 1;
}

int FindPointWithNext(const CPointList& list, int x, int y, POSITION& segStart, POSITION& vertex,
                      POSITION& segEnd) {
    const POSITION p = FindPointInList(list, x, y);
    if (!p) return 0;
    vertex = p;
    SegmentAtVertex(p, segStart, segEnd);
    return 1;
}

int NearestPointOnSegment(int x1, int y1, int x2, int y2, double tol, int x, int y, CPoint& out,
                          double& distance) {
    if ((x == x1 && y == y1) || (x == x2 && y == y2)) {
        out = CPoint(x, y);
        distance = 0.0;
        return 1;
    }
    CPoint best;
    double d2;
    if (x1 == x2 && y1 == y2) {
        best = CPoint(x1, y1);
        d2 = Dist2(x, y, x1, y1);
    } else {
        double a, b, c;
        LineCoefficients(x1, y1, x2, y2, a, b, c);
        const double n = a * a + b * b;
        const int fx = x1 == x2 ? x1 : RoundClamp((b * b * x - a * b * y - a * c) / n);
        const int fy = y1 == y2 ? y1 : RoundClamp((a * a * y - a * b * x - b * c) / n);
        const bool inBox = ((x1 <= fx && fx <= x2) || (x2 <= fx && fx <= x1)) &&
                           ((y1 <= fy && fy <= y2) || (y2 <= fy && fy <= y1));
        if (inBox) {
            const double e = a * x + b * y + c;
            best = CPoint(fx, fy);
            d2 = e * e / n;  // to the exact foot, not the rounded one
        } else {
            const double d1 = Dist2(x, y, x1, y1);
            const double e2 = Dist2(x, y, x2, y2);
            if (d1 > e2) {
                best = CPoint(x2, y2);
                d2 = e2;
            } else {
                best = CPoint(x1, y1);
                d2 = d1;
            }
        }
    }
    const double d = std::sqrt(d2);
    if (d > tol) return 0;
    out = best;
    distance = d;
    return 1;
}

double FootAndDistanceOnLine(int x1, int y1, int x2, int y2, int x, int y, CPoint& foot) {
    if ((x == x1 && y == y1) || (x == x2 && y == y2)) {
        foot = CPoint(x, y);
        return 0.0;
    }
    if (x1 == x2 && y1 == y2) {
        foot = CPoint(x1, y1);
        return std::sqrt(Dist2(x, y, x1, y1));
    }
    double a, b, c;
    LineCoefficients(x1, y1, x2, y2, a, b, c);
    const double n = a * a + b * b;
    foot.x = x1 == x2 ? x1 : RoundClamp((b * b * x - a * b * y - a * c) / n);
    foot.y = y1 == y2 ? y1 : RoundClamp((a * a * y - a * b * x - b * c) / n);
    const double e = a * x + b * y + c;
    return std::sqrt(e * e / n);
}

namespace {

// What one pass down the list finds for locating (x, y): the first vertex
// equal to it; else the segment nearest to it within the tolerance box, with
// the closing segment from the last point to the first when closed (equal
// distances: the later segment wins), and the vertex at the nearest point.
struct SLocated {
    POSITION exact = nullptr;  // the first vertex equal to (x, y)
    double distance = kNoDistance;
    CPoint point;
    POSITION start = nullptr;
    POSITION end = nullptr;
    POSITION vertex = nullptr;  // the first vertex equal to point
};

// The vertices in the tolerance box in list order, kept while the pass goes
// by so that the vertex at the nearest point needs no second pass: the
// nearest point lies within the tolerance of (x, y), so a vertex equal to it
// is nearly always one of these. When the point lies outside the box (a
// rounded foot a unit further off, a tolerance without a finite value) or
// more vertices were in the box than are kept, the list is searched.
class CNearVertices {
public:
    explicit CNearVertices(const Box& box) : m_box(box) {}

    void Offer(POSITION pos, const CPoint& p) {
        if (m_count < kKept) {
            m_pos[m_count] = pos;
            m_points[m_count] = p;
        }
        ++m_count;
    }
    POSITION FirstAt(const CPointList& list, const CPoint& p) const {
        if (m_count > kKept || p.x < m_box.l || p.x >= m_box.r || p.y < m_box.t || p.y >= m_box.b)
            return FindPointInList(list, p.x, p.y);
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_points[i] == p) return m_pos[i];
        return nullptr;
    }

private:
    static constexpr std::size_t kKept = 16;
    Box m_box;
    std::size_t m_count = 0;
    POSITION m_pos[kKept] = {};
    CPoint m_points[kKept];
};

SLocated LocateInOnePass(const CPointList& list, bool closed, double tol, int x, int y) {
    const long long t = RoundClamp(tol);
    const Box search{x - t, y - t, x + t + 1, y + t + 1};
    // A segment's box misses the search box exactly when both its ends lie
    // left of it, or right, above or below. Left and right are kept as two
    // bits per vertex, compared once for both its segments; they turn away
    // nearly every segment of a long outline, so above and below are only
    // asked of the few that pass.
    const auto sides = [&search](const CPoint& p) { return (p.x < search.l ? 1 : 0) | (p.x >= search.r ? 2 : 0); };
    const auto apart = [&search](const CPoint& p, const CPoint& q) {
        return (p.y < search.t && q.y < search.t) || (p.y >= search.b && q.y >= search.b);
    };
    CNearVertices near(search);
    const CPoint target(x, y);
    // A vertex inside the box is the query point itself (the first found
    // ends the pass: that is the vertex it locates onto) or one kept.
    const auto inBox = [&search](const CPoint& p) { return p.y >= search.t && p.y < search.b; };
    SLocated best;
    // Without a box round the query point the pass cannot meet it.
    if (t < 0) {
        best.exact = FindPointInList(list, x, y);
        if (best.exact) return best;
    }
    const auto consider = [&](const CPoint& p, const CPoint& q, POSITION start, POSITION end) {
        CPoint n;
        double d;
        if (NearestPointOnSegment(p.x, p.y, q.x, q.y, tol, x, y, n, d) && d <= best.distance) {
            best.distance = d;
            best.point = n;
            best.start = start;
            best.end = end;
        }
    };
    const POSITION head = list.GetHeadPosition();
    POSITION startPos = head;
    const CPoint first = list.GetAt(head);
    CPoint prev = first;
    const int firstSides = sides(first);
    int prevSides = firstSides;
    if (firstSides == 0 && inBox(first)) {
        if (first == target) {
            best.exact = head;
            return best;
        }
        near.Offer(head, first);
    }
    // Points left of the box one after another make segments that miss it
    // and are not in it: such a run is passed with one comparison a point
    // (and so is a run right of it). With a box of no width a point can lie
    // both left and right of it, so then every point takes the full test.
    const bool passRuns = t >= 0;
    for (POSITION endPos = CPointList::NextPosition(head); endPos; endPos = CPointList::NextPosition(endPos)) {
        if (passRuns && prevSides == 1) {
            while (list.GetAt(endPos).x < search.l) {
                prev = list.GetAt(endPos);
                startPos = endPos;
                endPos = CPointList::NextPosition(endPos);
                if (!endPos) break;
            }
            if (!endPos) break;
        } else if (passRuns && prevSides == 2) {
            while (list.GetAt(endPos).x >= search.r) {
                prev = list.GetAt(endPos);
                startPos = endPos;
                endPos = CPointList::NextPosition(endPos);
                if (!endPos) break;
            }
            if (!endPos) break;
        }
        const CPoint cur = list.GetAt(endPos);
        const int curSides = sides(cur);
        if (curSides == 0 && inBox(cur)) {
            if (cur == target) {
                best.exact = endPos;
                return best;
            }
            near.Offer(endPos, cur);
        }
        if ((prevSides & curSides) == 0 && !apart(prev, cur)) consider(prev, cur, startPos, endPos);
        prev = cur;
        prevSides = curSides;
        startPos = endPos;
    }
    // The closing segment last, from the last point back to the first.
    if (closed && (prevSides & firstSides) == 0 && !apart(prev, first)) consider(prev, first, startPos, head);
    if (best.end) best.vertex = near.FirstAt(list, best.point);
    return best;
}

// LocateInOnePass over the closed list of an index: only the segments whose
// box meets the tolerance box, in list order, so the same one wins. Every
// vertex in the box ends a segment among them.
SLocated LocateIndexed(const COutlineIndex& index, double tol, int x, int y) {
    const long long t = RoundClamp(tol);
    const int n = index.Count();
    if (t < 0 || n < 2) return LocateInOnePass(index.List(), true, tol, x, y);
    CSegBox q;
    q.minX = x - t;
    q.maxX = x + t;
    q.minY = y - t;
    q.maxY = y + t;
    std::vector<int> hits;
    index.SegmentsMeeting(q, hits);
    const std::vector<CPoint>& ring = index.Ring();
    const auto next = [n](int i) { return i + 1 < n ? i + 1 : 0; };
    // The first vertex in list order equal to p among the segments' ends.
    const auto firstAt = [&](CPoint p) {
        int found = -1;
        for (int h : hits)
            for (int v : {h, next(h)})
                if (ring[static_cast<std::size_t>(v)] == p && (found < 0 || v < found)) found = v;
        return found;
    };
    SLocated best;
    if (const int exact = firstAt(CPoint(x, y)); exact >= 0) {
        best.exact = index.PositionOf(exact);
        return best;
    }
    for (int h : hits) {
        const CPoint& p = ring[static_cast<std::size_t>(h)];
        const CPoint& e = ring[static_cast<std::size_t>(next(h))];
        CPoint foot;
        double d;
        if (NearestPointOnSegment(p.x, p.y, e.x, e.y, tol, x, y, foot, d) && d <= best.distance) {
            best.distance = d;
            best.point = foot;
            best.start = index.PositionOf(h);
            best.end = index.PositionOf(next(h));
        }
    }
    if (best.end) {
        const CPoint& b = best.point;
        const bool inBox = b.x >= q.minX && b.x <= q.maxX && b.y >= q.minY && b.y <= q.maxY;
        if (!inBox) {
            best.vertex = FindPointInList(index.List(), b.x, b.y);
        } else if (const int v = firstAt(b); v >= 0) {
            best.vertex = index.PositionOf(v);
        }
    }
    return best;
}

// What LocateOnClosedPolyline reports of a pass over the list.
int ClosedLocated(const CPointList& list, const SLocated& n, double tol, int x, int y, CPoint& snapped,
                  double& distance, POSITION& segStart, POSITION& vertex, POSITION& segEnd) {
    const POSITION head = list.GetHeadPosition();
    const auto after = [head](POSITION p) {
        const POSITION q = CPointList::NextPosition(p);
        return q ? q : head;
    };
    if (n.exact) {
        snapped = CPoint(x, y);
        distance = 0.0;
        vertex = n.exact;
        segStart = n.exact;
        segEnd = after(n.exact);
        return 1;
    }
    if (!n.end || n.distance > tol) return 0;
    snapped = n.point;
    distance = n.distance;
    if (n.vertex) {
        vertex = n.vertex;
        segStart = n.vertex;
        segEnd = after(n.vertex);
    } else {
        vertex = nullptr;
        segStart = n.start;
        segEnd = n.end;
    }
    return 1;
}

}  // namespace

int LocateOnPolyline(const CPointList& list, double tol, int x, int y, CPoint& snapped, double& distance,
                     POSITION& segStart, POSITION& vertex, POSITION& segEnd) {
    if (list.GetCount() < 2) return 0;
    const SLocated n = LocateInOnePass(list, false, tol, x, y);
    if (n.exact) {
        snapped = CPoint(x, y);
        distance = 0.0;
        vertex = n.exact;
        SegmentAtVertex(n.exact, segStart, segEnd);
        return 1;
    }
    if (!n.end || n.distance > tol) return 0;
    snapped = n.point;
    distance = n.distance;
    if (n.vertex) {
        vertex = n.vertex;
        SegmentAtVertex(n.vertex, segStart, segEnd);
    } else {
        vertex = nullptr;
        segStart = n.start;
        segEnd = n.end;
    }
    return 1;
}

// As LocateOnPolyline over the list with its first point appended, without
// copying the list: the closing segment runs from the last point to the
// first, and a position past the last stands for the first.
int LocateOnClosedPolyline(const CPointList& list, double tol, int x, int y, CPoint& snapped,
                           double& distance, POSITION& segStart, POSITION& vertex, POSITION& segEnd) {
    if (list.GetCount() < 3) return 0;
    return ClosedLocated(list, LocateInOnePass(list, true, tol, x, y), tol, x, y, snapped, distance, segStart, vertex,
                         segEnd);
}

int LocateOnClosedOutline(const COutlineIndex& index, double tol, int x, int y, CPoint& snapped, double& distance,
                          POSITION& segStart, POSITION& vertex, POSITION& segEnd) {
    const CPointList& list = index.List();
    if (list.GetCount() < 3) return 0;
    return ClosedLocated(list, LocateIndexed(index, tol, x, y), tol, x, y, snapped, distance, segStart, vertex,
                         segEnd);
}

int PointAtDistanceFromPos(const CPointList& list, POSITION start, double distance, CPoint& out) {
    if (list.GetCount() < 2 || !start) return 0;
    if (std::fabs(distance) <= kSmallestNormal) {
        out = list.GetAt(start);
        return 1;
    }
    if (std::isnan(distance)) {
        out = list.GetAt(start);
        return 0;
    }
    const Walk w = WalkFrom(list, start, distance);
    if (!w.reached) {
        out = w.cur;
        return 0;
    }
    out = Interpolate(w, distance);
    return 1;
}

CPoint PointHalfwayAlong(const CPointList& list) {
    CPoint at = list.IsEmpty() ? CPoint(0, 0) : list.GetHead();
    double length = 0.0;
    if (list.GetCount() < 2) return at;
    PolylineLengthEx(list, length);
    PointAtDistanceFromPos(list, list.GetHeadPosition(), length / 2, at);
    return at;
}

int PointAtDistanceFromPosExtend(int u, const CPointList& list, POSITION start, double distance,
                                 CPoint& out) {
    if (list.GetCount() < 2 || !start) return 0;
    if (std::fabs(distance) <= kSmallestNormal || std::isnan(distance)) {
        out = list.GetAt(start);
        return 1;
    }
    const Walk w = WalkFrom(list, start, distance);
    if (w.reached) {
        out = Interpolate(w, distance);
        return 1;
    }
    // Past the end: straight on along the chord of the last millimetre.
    const bool forwards = distance >= 0;
    const POSITION endPos = forwards ? list.GetTailPosition() : list.GetHeadPosition();
    const CPoint e = list.GetAt(endPos);
    CPoint f = e;
    PointAtDistanceFromPos(list, endPos, forwards ? -u : u, f);
    const double r = std::fabs(distance) - std::fabs(w.walked);
    const double l = Len(e, f);
    if (l == 0.0 || !std::isfinite(r)) {
        out = e;  // no direction to continue in
        return 1;
    }
    out = AddClamped(e, RoundClamp((static_cast<double>(e.x) - f.x) / l * r),
                RoundClamp((static_cast<double>(e.y) - f.y) / l * r));
    return 1;
}

int PointAtDistanceOnOpen(int u, const CPointList& list, int x, int y, double distance, CPoint& out) {
    if (list.GetCount() < 2) return 0;
    CPointList copy(list);
    const POSITION v = LocateAsVertex(copy, kLocateToleranceMM * u, x, y);
    return v ? PointAtDistanceFromPos(copy, v, distance, out) : 0;
}

int PointAtDistanceOnOpenExtend(int u, const CPointList& list, int x, int y, double distance, CPoint& out) {
    CPointList copy(list);
    const POSITION v = LocateAsVertex(copy, kFixedLocateTolerance, x, y);
    return v ? PointAtDistanceFromPosExtend(u, copy, v, distance, out) : 0;
}

namespace {

int PointAtDistanceOnClosedWith(const CPointList& list, const COutlineIndex* index, int x, int y, double distance,
                                CPoint& out) {
    POSITION v;
    double perimeter;
    const std::optional<CRingWithPoint> ring = StartClosedWalk(list, x, y, distance, v, perimeter, index);
    if (!ring) return 0;
    if (!(perimeter > 0.0)) {
        out = CPoint(x, y);  // an outline of zero length: nowhere to walk
        return 1;
    }
    const double d = DropWholeLaps(distance, perimeter);
    const Walk w = WalkClosed(*ring, v, d);
    const double g = d >= 0 ? w.walked - d : d - w.walked;
    const double l = Len(w.prev, w.cur);
    if (g > 0 && l > 0) {
        out = AddClamped(w.cur, RoundClamp(g / l * (static_cast<double>(w.prev.x) - w.cur.x)),
                    RoundClamp(g / l * (static_cast<double>(w.prev.y) - w.cur.y)));
    } else {
        out = w.cur;
    }
    return 1;
}

}  // namespace

int PointAtDistanceOnClosed(const CPointList& list, int x, int y, double distance, CPoint& out) {
    return PointAtDistanceOnClosedWith(list, nullptr, x, y, distance, out);
}

int PointAtDistanceOnClosed(const COutlineIndex& index, int x, int y, double distance, CPoint& out) {
    return PointAtDistanceOnClosedWith(index.List(), &index, x, y, distance, out);
}

int PointAtDistanceFromEnds(const CPointList& list, double distance, CPoint& out, POSITION& segStart,
                            POSITION& vertex, POSITION& segEnd) {
    if (list.IsEmpty() || std::isnan(distance)) return 0;
    const bool forwards = distance >= 0;
    const double target = std::fabs(distance);
    double walked = 0.0;
    POSITION s = forwards ? list.GetHeadPosition() : list.GetTailPosition();
    for (POSITION e = forwards ? CPointList::NextPosition(s) : CPointList::PrevPosition(s); e;
         s = e, e = forwards ? CPointList::NextPosition(e) : CPointList::PrevPosition(e)) {
        const CPoint& a = list.GetAt(s);
        const CPoint& b = list.GetAt(e);
        const double m = Len(a, b);
        if (m == 0.0) continue;
        if (walked + m >= target) {
            const double rest = target - walked;
            out = AddClamped(a, RoundClamp((static_cast<double>(b.x) - a.x) / m * rest),
                        RoundClamp((static_cast<double>(b.y) - a.y) / m * rest));
            segStart = forwards ? s : e;
            segEnd = forwards ? e : s;
            vertex = out == a ? s : out == b ? e : nullptr;
            return 1;
        }
        walked += m;
    }
    if (target - walked < 0.1) {
        // Short of the distance by a rounding error: report the end walked to.
        if (forwards) {
            vertex = list.GetTailPosition();
            segEnd = vertex;
            segStart = CPointList::PrevPosition(vertex) ? CPointList::PrevPosition(vertex) : list.GetHeadPosition();
        } else {
            vertex = list.GetHeadPosition();
            segStart = vertex;
            segEnd = CPointList::NextPosition(vertex) ? CPointList::NextPosition(vertex) : list.GetTailPosition();
        }
        out = list.GetAt(vertex);
    }
    return 0;
}

int VertexAtDistanceOnOpen(const CPointList& list, int x, int y, double distance, CPoint& out) {
    CPointList copy(list);
    const POSITION start = LocateAsVertex(copy, kFixedLocateTolerance, x, y);
    if (!start) return 0;
    if (std::fabs(distance) <= kSmallestNormal || std::isnan(distance)) {
        out = CPoint(x, y);
        return 1;
    }
    const Walk w = WalkFrom(copy, start, distance);
    out = w.cur;
    return w.reached ? 1 : 0;
}

int VertexAtDistanceOnClosed(const CPointList& list, int x, int y, double distance, CPoint& out) {
    POSITION v;
    double perimeter;
    const std::optional<CRingWithPoint> ring = StartClosedWalk(list, x, y, distance, v, perimeter);
    if (!ring) return 0;
    out = perimeter > 0.0 ? WalkClosed(*ring, v, DropWholeLaps(distance, perimeter)).cur : CPoint(x, y);
    return 1;
}

CClosedWalkRing::CClosedWalkRing(const CPointList& list) : m_list(list) {
    m_points.reserve(static_cast<std::size_t>(list.GetCount()));
    for (const CPoint& p : list) m_points.push_back(p);
    const std::size_t n = m_points.size();
    m_lengths.resize(n);
    // Summed in list order from the head, as ClosedLength sums them.
    for (std::size_t i = 0; i < n; ++i) {
        m_lengths[i] = Len(m_points[i], m_points[(i + 1) % n]);
        m_perimeter += m_lengths[i];
    }
}

int CClosedWalkRing::VertexAtDistance(int x, int y, double distance, CPoint& out) const {
    const std::size_t n = m_points.size();
    if (n < 3 || !std::isfinite(distance)) return 0;
    const auto at = std::find(m_points.begin(), m_points.end(), CPoint(x, y));
    // Off the vertices the walk starts from a point the list walk inserts.
    if (at == m_points.end()) return VertexAtDistanceOnClosed(m_list, x, y, distance, out);
    if (!(m_perimeter > 0.0)) {
        out = CPoint(x, y);
        return 1;
    }
    const double d = DropWholeLaps(distance, m_perimeter);
    std::size_t k = static_cast<std::size_t>(at - m_points.begin());
    double walked = 0.0;
    if (d >= 0) {
        while (walked < d) {
            walked += m_lengths[k];
            k = (k + 1) % n;
        }
    } else {
        while (walked > d) {
            k = (k + n - 1) % n;
            walked -= m_lengths[k];
        }
    }
    out = m_points[k];
    return 1;
}

int InsertPointByAxis(CPointList& list, int x, int y) {
    const int count = list.GetCount();
    if (count < 2) {
        list.AddTail(CPoint(x, y));
        return count;
    }
    const CPoint head = list.GetHead();
    const CPoint tail = list.GetTail();
    const bool onX = std::llabs(static_cast<long long>(tail.x) - head.x) >=
                     std::llabs(static_cast<long long>(tail.y) - head.y);
    auto axis = [onX](const CPoint& p) { return onX ? p.x : p.y; };
    const int c = onX ? x : y;
    const bool rising = axis(tail) >= axis(head);
    if (rising ? c < axis(head) : c > axis(head)) {
        list.AddHead(CPoint(x, y));
        return 0;
    }
    POSITION p = list.GetHeadPosition();
    int a = axis(list.GetNext(p));
    for (int k = 1; p; ++k) {
        const POSITION bPos = p;
        const int b = axis(list.GetNext(p));
        if ((a <= c && c <= b) || (b <= c && c <= a)) {
            list.InsertBefore(bPos, CPoint(x, y));
            return k;
        }
        a = b;
    }
    list.AddTail(CPoint(x, y));
    return list.GetCount();
}
