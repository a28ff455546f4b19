/*
 * Measures and reduces pixel polylines, with no state kept between calls. SimplifyPolyline grows a
 * run point by point and asks IsNearlyStraight whether it still holds; that test rests on
 * MeanChordDeviation, which averages PointSegmentDistance over the inner points. TurnAngle serves
 * both the bend test and the tracer's step test, while ExtentCentre uses CountCoordinateEqual to
 * spot lone extremes.
 */
#include "digitize/photo/recognition/PolylineMeasures.h"

#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

double TurnAngle(const CPoint& p, const CPoint& c, const CPoint& q) {
    const double a = LineAngleDiff(c, p, c, q);
    // Folds a reflex difference back to the smaller angle, so 270 degrees becomes 90 and the order
    // of p and q does not matter.
    return a > 3.14159265359 ? 6.28318530718 - a : a;
}

void DecimatePolyline(CPointList& polyline, int n) {
    // A negative n has to stop here: n = -1 would make the step 0 and the loop endless.
    if (polyline.GetCount() < 20 || n < 0) return;
    const std::vector<CPoint> all = ListToVector(polyline);
    CPointList out;
    const std::size_t step = static_cast<std::size_t>(n) + 1;
    for (std::size_t i = 0; i < all.size(); i += step) out.AddTail(all[i]);
    out.AddTail(all.back());
    polyline = std::move(out);
}

CPoint MeanPoint(const CPointList& polyline) {
    if (polyline.IsEmpty()) return CPoint(0, 0);
    long long sx = 0, sy = 0;
    for (const CPoint& p : polyline) sx += p.x, sy += p.y;
    const long long n = static_cast<long long>(polyline.GetCount());
    return CPoint(static_cast<LONG>(sx / n), static_cast<LONG>(sy / n));
}

void ContourCentres(const CPointListArray& contours, CPointList& out) {
    out.RemoveAll();
    for (int i = 0; i < contours.GetSize(); ++i) out.AddTail(MeanPoint(contours[i]));
}

int CountCoordinateEqual(const CPointList& polyline, int v, bool yCoordinate) {
    int n = 0;
    for (const CPoint& p : polyline) n += (yCoordinate ? p.y : p.x) == v;
    return n;
}

CPoint ExtentCentre(const CPointList& polyline) {
    if (polyline.IsEmpty()) return CPoint(0, 0);
    long long x0 = polyline.GetHead().x, x1 = x0, y0 = polyline.GetHead().y, y1 = y0;
    for (const CPoint& p : polyline) {
        x0 = std::min<long long>(x0, p.x), x1 = std::max<long long>(x1, p.x);
        y0 = std::min<long long>(y0, p.y), y1 = std::max<long long>(y1, p.y);
    }
    // The four counts are taken before any bound moves, since they compare with the true extremes.
    // If both extremes of an axis are lone, the shifts cancel; a spike on one side only moves the
    // centre: x values 0, 5, 5 give (1 + 5) / 2 = 3 instead of 2.
    const auto single = [&](long long v, bool y) { return CountCoordinateEqual(polyline, static_cast<int>(v), y) == 1; };
    const bool sx0 = single(x0, false), sx1 = single(x1, false), sy0 = single(y0, true), sy1 = single(y1, true);
    if (sx0) ++x0;
    if (sx1) --x1;
    if (sy0) ++y0;
    if (sy1) --y1;
    return CPoint(static_cast<LONG>((x0 + x1) / 2), static_cast<LONG>((y0 + y1) / 2));
}

double PointSegmentDistance(const CPoint& p, const CPoint& a, const CPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    // Clamping t measures to the nearer end when the foot falls outside the segment; coinciding
    // ends leave t at 0, the distance to a.
    const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * dx, py - t * dy);
}

double MeanChordDeviation(const CPointList& run) {
    if (run.GetCount() < 3) return 0;
    const CPoint a = run.GetHead(), b = run.GetTail();
    double sum = 0;
    int k = 0;
    const int n = static_cast<int>(run.GetCount());
    for (const CPoint& p : run) {
        if (k > 0 && k < n - 1) sum += PointSegmentDistance(p, a, b);
        ++k;
    }
    return sum / (n - 2);
}

int IsNearlyStraight(const CPointList& run, const CPoint& q, double tolerance) {
    if (run.GetCount() < 2) return 1;
    const double m = MeanChordDeviation(run);
    if (m <= tolerance) {
        if (run.GetCount() == 3) return 1;
        POSITION pos = run.GetTailPosition();
        run.GetPrev(pos);
        // GetPrev has stepped past the tail, so this is the point before it. A low mean over a
        // long run can hide a corner just made there, hence its own distance test.
        const CPoint last = pos ? run.GetAt(pos) : run.GetHead();
        const double d = PointSegmentDistance(last, run.GetHead(), run.GetTail());
        if (d <= tolerance || d <= m) return 1;
    }
    // SimplifyPolyline passes the run's own last point as q, which adds a zero distance: six
    // points summing 4.4 go from 4.4 / 4 = 1.1 to 4.4 / 5 = 0.88 and pass a tolerance of 1.
    CPointList longer = run;
    longer.AddTail(q);
    const double m2 = MeanChordDeviation(longer);
    return m2 < tolerance && m2 < m ? 1 : 0;
}

void SimplifyPolyline(CPointList& polyline, double tolerance) {
    if (polyline.GetCount() <= 2) return;
    CPointList run, out;
    for (const CPoint& p : polyline) {
        run.AddTail(p);
        if (!IsNearlyStraight(run, p, tolerance)) {
            // The point that broke the run is taken off, and the next run starts at the one before
            // it, so neighbouring runs share that corner. Only the head is written here; the
            // shared corner follows as the head of the next run.
            run.RemoveTail();
            out.AddTail(run.GetHead());
            const CPoint last = run.GetTail();
            run.RemoveAll();
            run.AddTail(last);
            run.AddTail(p);
        }
    }
    if (run.GetCount() >= 2) {
        out.AddTail(run.GetHead());
        out.AddTail(run.GetTail());
    }
    polyline = std::move(out);
}

int IsGentleBend(const CPoint& p1, const CPoint& p2, const CPoint& p3) {
    return TurnAngle(p1, p2, p3) >= 2.268928027592778 ? 1 : 0;
}

int AcceptTraceStep(const COPRTrace& trace, const CPoint& c) {
    const std::size_t n = trace.size();
    if (n <= 1) return 1;
    const CPoint& t = trace.back();
    constexpr double kQuarter = 0.7853981633975;
    if (n <= 10) return TurnAngle(trace.front(), t, c) < kQuarter ? 0 : 1;
    // The reference is four points behind the end, so the direction follows the recent course of a
    // long trace rather than its start.
    const CPoint& r = trace[n - 5];
    if (std::abs(static_cast<long long>(t.x) - r.x) > std::abs(static_cast<long long>(t.y) - r.y)) {
        if (c.x == t.x) return TurnAngle(r, t, c) < kQuarter ? 0 : 1;
        // A short upright line through t divides back from forward: with r = (0, 0) and t = (4,
        // 1), c = (5, 1) is accepted and c = (3, 2) refused. A candidate on that line has no side,
        // which is why c.x == t.x went to the angle test.
        return SameSideOfLine(r.x, r.y, c.x, c.y, t.x, t.y + 2, t.x, t.y - 2) == 0 ? 1 : 0;
    }
    if (c.y == t.y) return TurnAngle(r, t, c) < kQuarter ? 0 : 1;
    return SameSideOfLine(r.x, r.y, c.x, c.y, t.x + 2, t.y, t.x - 2, t.y) == 0 ? 1 : 0;
}

int FindPointNearInHalf(int x, int y, const COPRTrace& polyline, bool fromHead, int tolerance, CPoint& out) {
    const std::size_t n = polyline.size();
    // Here out stays untouched, unlike after a search that fails.
    if (n < 4) return 0;
    const std::size_t look = n / 2 + 1;
    for (std::size_t k = 0; k < look; ++k) {
        const CPoint& p = fromHead ? polyline[k] : polyline[n - 1 - k];
        out = p;
        if (std::abs(static_cast<long long>(p.x) - x) <= tolerance && std::abs(static_cast<long long>(p.y) - y) <= tolerance)
            return 1;
    }
    return 0;
}
