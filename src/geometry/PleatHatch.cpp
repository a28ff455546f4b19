/*
 * Fills the regions of knife and box pleats with parallel strokes, returned as lists of start and
 * end points that pair up by index. A grid is set up first, stepping along a diagonal of the
 * region's bounding box, and is then laid by cutting each stroke's line with the closed outline.
 * For a box pleat the first half must be laid before the second, whose start depends on a crossing
 * found during the first.
 */
#include "geometry/PleatHatch.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Rounding.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The constants as the format's drawings were made with.
constexpr double kHatchTwoPi = 6.28318530718;
constexpr double kHatchPi = 3.14159265359;
constexpr double kHatchSixty = 1.0471975511966667;
constexpr double kHatchQuarter = 1.570796326795;

double HatchIntoRange(double a, double span) {
    if (!std::isfinite(a)) return 0.0;
    // fmod keeps the sign of a, so a negative angle is lifted by one span: -1.05 with a span of
    // 6.28 gives 5.23.
    a = std::fmod(a, span);
    return a < 0.0 ? a + span : a;
}

double HatchLength(CDPoint a, CDPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
CDPoint HatchD(CPoint p) { return CDPoint(p.x, p.y); }

// The result is an open loop, which LayHatchGrid closes; nothing checks that the indices are below
// N.
template <std::size_t N>
CPointList HatchRegion(const CPoint (&points)[N], std::initializer_list<int> order) {
    CPointList out;
    for (int i : order) out.AddTail(points[i]);
    return out;
}

// The line a x + b y + c = 0 through at in the stroke direction, with (a, b) as unit normal; theta
// 0 gives y = at.y.
void HatchLineAt(const CHatchGrid& g, CDPoint at, double& a, double& b, double& c) {
    a = std::sin(g.theta);
    b = -std::cos(g.theta);
    c = -a * at.x - b * at.y;
}

void HatchLay(const CPointList& region, CPoint p, CPoint q, double beta, int count, int spacing, int offset,
         EHatchGreatest greatest, CPointList& start, CPointList& end) {
    CHatchGrid g;
    if (SetUpHatchGrid(region, p, q, beta, count, spacing, offset, g))
        LayHatchGrid(g, g.s, count, region, greatest, start, end);
}

}  // namespace

int SetUpHatchGrid(const CPointList& region, CPoint p, CPoint q, double beta, int n, int s, int f, CHatchGrid& g) {
    const CRect r = BoundingRectOfPoints(region);
    // g is filled only at the very end, so after a result of 0 it must not be laid.
    if (r.IsRectEmpty() || s < 1 || n < 1) return 0;
    const double beta0 = HatchIntoRange(beta, kHatchTwoPi);
    const CPoint d1a(r.left, r.top), d1b(r.right, r.bottom), d2a(r.right, r.top), d2b(r.left, r.bottom);
    // The angle from the strokes to a diagonal, brought below half a turn because a line has no
    // sense of direction.
    const auto reduce = [beta0](CPoint a, CPoint b) {
        double t = HatchIntoRange(GetLineAngle(a, b) - beta0, kHatchTwoPi);
        while (t >= kHatchPi) t -= kHatchPi;
        return t;
    };
    const double t1 = reduce(d1a, d1b);
    const double t2 = reduce(d2a, d2b);
    // The diagonal more across the strokes; the first on a tie.
    const bool second = std::fabs(t1 - kHatchQuarter) < std::fabs(t2 - kHatchQuarter);
    const double t = second ? t2 : t1;
    CPoint c = second ? d2a : d1a;
    CPoint d = second ? d2b : d1b;
    // Strokes running along the diagonal have no spacing across it.
    if (!(std::sin(t) > 0.0)) return 0;
    // The distance along the diagonal that keeps neighbouring strokes s apart: s = 10 at an angle
    // of 30 degrees gives a step of 20.
    double step = s / std::sin(t);
    const double pl = HatchLength(HatchD(p), HatchD(q));
    if (!(pl > 0.0)) return 0;
    const CDPoint u((q.x - static_cast<double>(p.x)) / pl, (q.y - static_cast<double>(p.y)) / pl);
    const CDPoint m(p.x + u.x * f, p.y + u.y * f);
    const double sb = std::sin(beta);
    const double cb = std::cos(beta);
    // No crossing to start from: the strokes spread evenly along the diagonal.
    const auto spread = [&] {
        // n strokes leave n + 1 equal gaps, and c moves one gap in: a diagonal of 1000 with n = 4
        // gives strokes at 200, 400, 600 and 800. The spacing s no longer applies then.
        step = HatchLength(HatchD(c), HatchD(d)) / (n + 1);
        const double cd = HatchLength(HatchD(c), HatchD(d));
        if (cd > 0.0)
            c = CPoint(RoundClamp(c.x + static_cast<double>(RoundClamp((d.x - static_cast<double>(c.x)) / cd * step))),
                       RoundClamp(c.y + static_cast<double>(RoundClamp((d.y - static_cast<double>(c.y)) / cd * step))));
    };
    CPoint crossing;
    // The line through m only decides whether the strokes can be tied to p-q; the grid starts
    // where the line one step farther along p-q meets the diagonal.
    if (IntersectLineSegmentPt(sb, -cb, -(sb * m.x - cb * m.y), c, d, crossing) == 1) {
        const CDPoint m2(p.x + u.x * (f + step), p.y + u.y * (f + step));
        const double la = static_cast<double>(d.y) - c.y;
        const double lb = static_cast<double>(c.x) - d.x;
        const double lc = -(la * c.x + lb * c.y);
        int xx = 0;
        int xy = 0;
        const bool met = IntersectLines(sb, -cb, -(sb * m2.x - cb * m2.y), la, lb, lc, xx, xy) == 1;
        if (!IsSameDirection(c, d, p, q, 0.9998476951563913)) std::swap(c, d);
        const CPoint x(xx, xy);
        // d is the end the strokes run towards, so the swap has to come first; when n steps do not
        // fit before it, the strokes are spread instead.
        if (!met || n * step > HatchLength(HatchD(d), HatchD(x))) {
            spread();
        } else {
            c = x;
        }
    } else {
        spread();
    }
    g.s = HatchD(c);
    g.e = HatchD(d);
    g.step = step;
    g.theta = HatchIntoRange(beta, kHatchPi);
    // Flatter strokes are ordered by x and steeper ones by y, the coordinate that changes more
    // along the stroke.
    g.alongX = g.theta < 0.7853981633975 || g.theta > 2.3561944901925003;
    return 1;
}

void LayHatchGrid(const CHatchGrid& g, CDPoint from, int n, const CPointList& region, EHatchGreatest greatest,
                  CPointList& start, CPointList& end, std::function<bool(double, double, double)> watch) {
    const double length = HatchLength(g.s, g.e);
    if (!(length > 0.0)) return;
    const CDPoint v((g.e.x - g.s.x) / length * g.step, (g.e.y - g.s.y) / length * g.step);
    CPointList closed = region;
    if (!closed.IsEmpty()) closed.AddTail(CPoint(closed.GetHead()));
    double t = 0.0;
    // t counts from 0 whatever from is, so a shifted start moves the strokes without changing how
    // many are tried.
    for (int i = 0; i < n && t < length; ++i, t += g.step) {
        const CDPoint at(from.x + i * v.x, from.y + i * v.y);
        double a = 0.0, b = 0.0, c = 0.0;
        HatchLineAt(g, at, a, b, c);
        // Asked before the region is cut, so it also sees strokes that miss the region; after its
        // first yes it is dropped.
        if (watch && watch(a, b, c)) watch = nullptr;
        CPointList cuts;
        IntersectLinePolyline(a, b, c, closed, cuts);
        // A stroke with fewer than two cuts is skipped but still uses up its place in the count.
        if (cuts.GetCount() < 2) continue;
        if (cuts.GetCount() == 2) {
            start.AddTail(CPoint(cuts.GetHead()));
            end.AddTail(CPoint(cuts.GetTail()));
            continue;
        }
        // A dented outline can give more than two cuts; the stroke then spans the outermost two,
        // across any gap. Among equal keys lo keeps the first cut.
        CPoint lo = cuts.GetHead();
        CPoint hi = lo;
        const auto key = [&g](const CPoint& x) { return g.alongX ? x.x : x.y; };
        for (const CPoint& x : cuts) {
            if (key(x) < key(lo)) lo = x;
            if (key(x) > key(hi) || (greatest == EHatchGreatest::Last && key(x) == key(hi))) hi = x;
        }
        start.AddTail(lo);
        end.AddTail(hi);
    }
}

void LayKnifeHatch(const CPoint (&p)[8], int side, int count, int spacing, int offset, EHatchGreatest greatest,
                   CPointList& start, CPointList& end) {
    start.RemoveAll();
    end.RemoveAll();
    // The strokes lean sixty degrees to opposite sides of p0-p1 for the two values of side. With
    // alpha 0, side 0 gives -1.047, which the grid holds as a theta of 2.094.
    const double alpha = GetLineAngle(p[0], p[1]);
    const CPointList region = HatchRegion(p, {2, 6, 4, 5, 7, 3});
    if (side)
        HatchLay(region, p[4], p[5], alpha + kHatchSixty, count, spacing, offset, greatest, start, end);
    else
        HatchLay(region, p[2], p[3], alpha - kHatchSixty, count, spacing, offset, greatest, start, end);
}

int LayBoxHatch(const CPoint (&p)[10], int side, int count, int spacing, int offset, EHatchGreatest greatest,
                CPointList& firstStart, CPointList& firstEnd, CPointList& secondStart, CPointList& secondEnd,
                CPoint& x) {
    for (CPointList* l : {&firstStart, &firstEnd, &secondStart, &secondEnd}) l->RemoveAll();
    int aligned = 0;
    const double alpha = GetLineAngle(p[0], p[1]);
    // First half, watching where consecutive lines cross the middle line.
    const CPointList first = HatchRegion(p, {2, 6, 0, 1, 7, 3});
    CPointList middle;
    middle.AddTail(p[0]);
    middle.AddTail(p[1]);
    int previousOne = 0;
    const auto watch = [&](double a, double b, double c) {
        CPointList cuts;
        IntersectLinePolyline(a, b, c, middle, cuts);
        if (cuts.GetCount() == 1) {
            // Two strokes in a row must each cut the middle line once, and the later cut is kept;
            // a stroke that does not starts the count again. Without such a pair x is left
            // untouched.
            if (previousOne) {
                x = cuts.GetHead();
                aligned = 1;
                return true;
            }
            previousOne = 1;
        } else {
            previousOne = 0;
        }
        return false;
    };
    CHatchGrid g;
    // The halves lean opposite ways, and side swaps both leans. It also moves the line each grid
    // starts from, from the shared middle p0-p1 to that half's outer edge.
    const bool grid = side ? SetUpHatchGrid(first, p[2], p[3], alpha - kHatchSixty, count, spacing, offset, g)
                           : SetUpHatchGrid(first, p[0], p[1], alpha + kHatchSixty, count, spacing, offset, g);
    if (grid) LayHatchGrid(g, g.s, count, first, greatest, firstStart, firstEnd, watch);
    // Second half, shifted onto the first half's middle-line point.
    const CPointList second = HatchRegion(p, {0, 8, 4, 5, 9, 1});
    CHatchGrid h;
    const bool grid2 = side ? SetUpHatchGrid(second, p[4], p[5], alpha + kHatchSixty, count, spacing, offset, h)
                            : SetUpHatchGrid(second, p[0], p[1], alpha - kHatchSixty, count, spacing, offset, h);
    // The result speaks of the first half only: it can be 1 while the second half's lists are
    // empty.
    if (!grid2) return aligned;
    CDPoint from = h.s;
    if (aligned) {
        double a = 0.0, b = 0.0, c = 0.0;
        // The second half's stroke through x is cut with that grid's diagonal to find how far from
        // h.s it belongs.
        HatchLineAt(h, HatchD(x), a, b, c);
        const double la = h.e.y - h.s.y;
        const double lb = h.s.x - h.e.x;
        const double lc = -(la * h.s.x + lb * h.s.y);
        double ix = 0.0, iy = 0.0;
        if (IntersectLinesD(a, b, c, la, lb, lc, ix, iy) != 1) return aligned;
        CDPoint w(ix - h.s.x, iy - h.s.y);
        const double wl = std::hypot(w.x, w.y);
        // On the grid's start already: no shift.
        if (wl > 0.0 && h.step > 0.0) {
            // Whole steps are taken off, leaving a shift of at most half a step either way. With a
            // step of 20, a distance of 66 is 3.3 steps and leaves 6, so strokes fall at 6, 26, 46
            // and 66; a distance of 74 leaves -6.
            const double k = RoundClamp(wl / h.step);
            w = CDPoint(w.x - w.x / wl * h.step * k, w.y - w.y / wl * h.step * k);
        }
        from = CDPoint(h.s.x + static_cast<double>(RoundClamp(w.x)), h.s.y + static_cast<double>(RoundClamp(w.y)));
    }
    LayHatchGrid(h, from, count, second, greatest, secondStart, secondEnd);
    return aligned;
}
