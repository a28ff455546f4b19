// Knife runs with bridges: corners and ends found, bridge zones marked on a
// working copy of the run, then the run walked as zones and stretches.
#include "output/KnifeRun.h"

#include "geometry/GeomConst.h"
#include "output/PlotDriver.h"

#include <algorithm>
#include <cmath>

namespace {

// The marks of the working copy, one per point.
enum : int {
    kAnchor = -1,    // a corner, or an end bridge's anchor, not yet given its zone
    kZoneStart = 0,
    kZoneEnd = 1,
    kInZone = 2,
    kPlain = 3,
};

// Half away from zero, clamped to int, as the drivers round.
int RoundHalfAway(double v) { return CPlotDriver::Round(v); }

double SegmentLength(CPoint a, CPoint b) {
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

double Direction(CPoint from, CPoint to) {
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    if (dx == 0) return dy == 0 ? 0.0 : dy < 0 ? 4.7123889803850005 : kHalfPi;
    double r = std::atan(dy / dx);
    if (dx < 0)
        r += kPi;
    else if (dy < 0)
        r += 2 * kPi;
    return r;
}

class CKnifeWorkRun {
public:
    CKnifeWorkRun(const CPoint* points, int count) : m_points(points, points + count), m_marks(count, kPlain) {
        m_bClosed = m_points.front() == m_points.back();
    }

    int Count() const { return static_cast<int>(m_points.size()); }
    bool IsClosed() const { return m_bClosed; }
    CPoint At(int i) const { return m_points[static_cast<std::size_t>(i)]; }
    int& Mark(int i) { return m_marks[static_cast<std::size_t>(i)]; }
    // The walk's neighbours; a closed run goes on from its last point to its
    // first (the same place). -1 where an open run ends.
    int Next(int i) const { return i + 1 < Count() ? i + 1 : m_bClosed ? 0 : -1; }
    int Prev(int i) const { return i > 0 ? i - 1 : m_bClosed ? Count() - 1 : -1; }
    double Length(int a, int b) const { return SegmentLength(At(a), At(b)); }

    // A turn of more than 45°, judged over a window of one millimetre each way.
    bool IsCorner(int v, double window) const {
        const auto reach = [&](bool forward, double* sum) {
            int i = v;
            *sum = 0;
            while (*sum < window) {
                const int j = forward ? Next(i) : Prev(i);
                if (j < 0 || j == v) break;
                *sum += Length(i, j);
                i = j;
            }
            return i;
        };
        double e1 = 0, e2 = 0;
        const int q1 = reach(false, &e1), q2 = reach(true, &e2);
        if (e1 <= 0.1 * window || e2 <= 0.1 * window) return false;
        const double alpha = Direction(At(v), At(q1)), beta = Direction(At(v), At(q2));
        double delta = beta - alpha;
        if (beta < alpha) delta += 2 * kPi;
        if (delta > kPi) delta = 2 * kPi - delta;
        return delta < 3 * kPi / 4;
    }

    // The point `distance` along the run from v (backward when negative): an
    // existing point, or one inserted. *inserted is where a point went in (-1
    // for none), so callers can move their own positions on. False when the
    // run ends first; *found is then the last point reached.
    bool FindPointAtDistance(int v, double distance, int* found, int* inserted) {
        *inserted = -1;
        *found = v;
        const double target = std::fabs(distance);
        if (target == 0) return true;
        double sum = 0;
        for (int i = v;;) {
            const int j = distance > 0 ? Next(i) : Prev(i);
            if (j < 0 || j == v) {
                *found = i;
                return false;
            }
            const double s = Length(i, j);
            if (s > 0 && sum + s >= target) {
                const double back = (sum + s - target) / s;
                const CPoint q = At(i), r = At(j);
                const CPoint p(r.x + RoundHalfAway((q.x - static_cast<double>(r.x)) * back),
                               r.y + RoundHalfAway((q.y - static_cast<double>(r.y)) * back));
                if (p == r) {
                    *found = j;
                    return true;
                }
                // Neighbours of non-zero length are next to each other in the
                // list (the closing step of a closed run has no length).
                const int at = std::max(i, j);
                m_points.insert(m_points.begin() + at, p);
                m_marks.insert(m_marks.begin() + at, kPlain);
                *found = *inserted = at;
                return true;
            }
            sum += s;
            i = j;
        }
    }

    // A perforated zone of length c centred on the corner v; zones that touch
    // or overlap merge into one.
    void MarkBridgeZone(int v, double c) {
        int z0 = 0, z1 = 0, inserted = 0;
        FindPointAtDistance(v, -c / 2, &z0, &inserted);
        if (inserted >= 0 && inserted <= v) ++v;
        Mark(z0) = kZoneStart;
        FindPointAtDistance(v, c / 2, &z1, &inserted);
        if (inserted >= 0 && inserted <= z0) ++z0;
        Mark(z1) = kZoneEnd;
        for (int i = Next(z0); i >= 0 && i != z1 && i != z0; i = Next(i)) Mark(i) = kInZone;
        const int before = Prev(z0), after = Next(z1);
        if (before >= 0 && (Mark(before) == kZoneStart || Mark(before) == kInZone)) Mark(z0) = kInZone;
        if (after >= 0 && (Mark(after) == kZoneEnd || Mark(after) == kInZone)) Mark(z1) = kInZone;
        // A zone too short to hold any point still settles its corner.
        if (Mark(v) == kAnchor) Mark(v) = kInZone;
    }

    // Along the run from i up to and including the next zone start.
    double LengthToZoneStart(int i) {
        double sum = 0;
        for (int j = i;;) {
            const int k = Next(j);
            if (k < 0 || k == i) break;
            sum += Length(j, k);
            j = k;
            if (Mark(k) == kZoneStart) break;
        }
        return sum;
    }

    void SetAnchor(int v, double distance) {
        int found = 0, inserted = 0;
        FindPointAtDistance(v, distance, &found, &inserted);
        Mark(found) = kAnchor;
    }

private:
    std::vector<CPoint> m_points;
    std::vector<int> m_marks;
    bool m_bClosed = false;
};

// Walks the marked run from its start, handing the strokes to the sink.
class CKnifeWalk {
public:
    CKnifeWalk(CKnifeWorkRun& run, int start, CKnifeSink& sink) : m_run(run), m_sink(sink), m_nStart(start) {
        m_nAt = start;
        m_ptAt = run.At(start);
        sink.MoveTo(m_ptAt);
    }

    bool Done() const { return m_bDone; }
    int Point() const { return m_nAt; }

    // Point by point until a zone's end.
    void Zone() {
        m_sink.RequestKnife(true);
        while (!m_bDone) {
            const int j = m_run.Next(m_nAt);
            Reach(j);
            if (m_run.Mark(j) == kZoneEnd) break;
        }
    }

    // Along the run by `length`, ending inside a segment where it runs out;
    // true when a zone start or the walk's end came first.
    bool Advance(double length) {
        double remaining = length;
        while (!m_bDone) {
            const int j = m_run.Next(m_nAt);
            const double s = m_run.Length(m_nAt, j);
            const double available = s - m_dAlong;
            if (available > remaining) {
                m_dAlong += remaining;
                const CPoint a = m_run.At(m_nAt), b = m_run.At(j);
                const double t = m_dAlong / s;
                Line(CPoint(a.x + RoundHalfAway((b.x - static_cast<double>(a.x)) * t),
                            a.y + RoundHalfAway((b.y - static_cast<double>(a.y)) * t)));
                return false;
            }
            remaining -= available;
            Reach(j);
            if (m_run.Mark(j) == kZoneStart || m_bDone) return true;
            if (remaining <= 0) return false;
        }
        return true;
    }

private:
    void Reach(int j) {
        m_nAt = j;
        m_dAlong = 0;
        Line(m_run.At(j));
        const bool atEnd = m_run.IsClosed() ? j == m_nStart : j == m_run.Count() - 1;
        if (atEnd) m_bDone = true;
    }
    void Line(CPoint p) {
        if (p == m_ptAt) return;  // the closing step of a closed run
        m_sink.LineTo(p);
        m_ptAt = p;
    }

    CKnifeWorkRun& m_run;
    CKnifeSink& m_sink;
    int m_nStart;
    int m_nAt = 0;
    double m_dAlong = 0;  // along the segment from m_nAt
    CPoint m_ptAt;
    bool m_bDone = false;
};

void Whole(const CPoint* points, int count, bool perforate, CKnifeSink& sink) {
    sink.RequestKnife(perforate);
    sink.MoveTo(points[0]);
    for (int i = 1; i < count; ++i) sink.LineTo(points[i]);
}

}  // namespace

void CutPolyline(const CPoint* points, int count, const CKnifeLengths& lengths, CKnifeSink& sink) {
    if (!points || count <= 0) return;
    const double c = lengths.fixed, d = lengths.cut;
    if (!(c > 0)) {
        Whole(points, count, false, sink);
        return;
    }
    if (count < 2) return;
    double total = 0;
    for (int i = 1; i < count; ++i) total += SegmentLength(points[i - 1], points[i]);
    if (4 * c >= RoundHalfAway(total)) {
        Whole(points, count, true, sink);
        return;
    }

    CKnifeWorkRun run(points, count);
    bool anyCorner = false;
    for (int i = 0; i < run.Count(); ++i) {
        if (!run.IsCorner(i, lengths.unitsPerMM)) continue;
        run.Mark(i) = kAnchor;
        anyCorner = true;
    }
    if (!anyCorner || !run.IsClosed()) {
        run.SetAnchor(0, c / 2);
        if (!run.IsClosed()) run.SetAnchor(run.Count() - 1, -c / 2);
    }
    // In order: a corner an earlier zone covers has lost its anchor by then.
    // A zone adds no anchor and none lies before i, so points it puts in
    // before i only move later anchors on: the scan goes on from i.
    for (int i = 0; i < run.Count();) {
        if (run.Mark(i) != kAnchor) {
            ++i;
            continue;
        }
        run.MarkBridgeZone(i, c);
    }

    int start = 0;
    for (int i = 0; i < run.Count(); ++i) {
        if (run.Mark(i) != kZoneStart) continue;
        if (i != run.Count() - 1) start = i;
        break;
    }
    CKnifeWalk walk(run, start, sink);
    while (!walk.Done()) {
        walk.Zone();
        if (walk.Done()) break;
        // E cuts of d' and E - 1 bridges of c fill the stretch exactly.
        const double w = run.LengthToZoneStart(walk.Point());
        double cutLength = d;
        if (w > d) {
            int e = RoundHalfAway((w + c) / (d + c));
            if (c < w + c - e * (c + d)) ++e;
            cutLength = (w + c) / std::max(e, 1) - c;
        }
        cutLength = std::max(cutLength, 0.0);
        for (bool perforate = false;; perforate = !perforate) {
            sink.RequestKnife(perforate);
            if (walk.Advance(perforate ? c : cutLength)) break;
        }
    }
}
