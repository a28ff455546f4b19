/*
 * Turns a drill hole's figure into model bounds and into a list of device-unit strokes, then plays
 * that list on a screen context or a plot job. DrillStrokes does the geometry once, so both
 * outputs share it and differ only in how a circle is made. Strokes depend on their order, since a
 * line starts where the move or line before it ended. Coordinate sums are widened to 64 bits and
 * clamped on the way back to int.
 */
#include "model/draw/DrillFigure.h"

#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A sum past either limit lands one inside it, at 2147483646 or -2147483647, instead of wrapping
// to the other sign.
int ClampSum(std::int64_t sum) {
    if (sum > 2147483647LL) return 2147483646;
    if (sum < -2147483648LL) return -2147483647;
    return static_cast<int>(sum);
}

// The 64-bit parameters widen int arguments before the addition, so the sum itself can't overflow
// for int-sized values.
int Sum(std::int64_t a, std::int64_t b) { return ClampSum(a + b); }

double Radians(double degrees) { return degrees / 180.0 * 3.14159265359; }

// Reads p[0] unconditionally, so n must be at least 1. The corners may come in any order.
CRect CornersRect(const CPoint* p, int n) {
    int l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
    for (int i = 1; i < n; ++i) {
        l = std::min(l, static_cast<int>(p[i].x));
        t = std::min(t, static_cast<int>(p[i].y));
        r = std::max(r, static_cast<int>(p[i].x));
        b = std::max(b, static_cast<int>(p[i].y));
    }
    return CRect(l, t, Sum(r, 1), Sum(b, 1));
}

}  // namespace

CRect DrillBounds(const CDrillFigure& f, CPoint p, int squareSymbol) {
    const std::int64_t r = f.radius;
    // Replaced before the switch, so squareSymbol takes the circle's bounds even when it is 3 or
    // 4.
    const int symbol = f.symbol == squareSymbol ? 0 : f.symbol;
    switch (symbol) {
    case 0:
    case 1:
    case 2: return CRect(Sum(p.x, -r), Sum(p.y, -r), Sum(p.x, r + 1), Sum(p.y, r + 1));
    case 3: {
        // The arms reach half a radius past the circle, rounded up: radius 5 gives e = 3, so the
        // box runs from p - 8 to p + 9, exclusive.
        const std::int64_t e = (r + 1) / 2;
        return CRect(Sum(p.x, -r - e), Sum(p.y, -r - e), Sum(p.x, r + e + 1), Sum(p.y, r + e + 1));
    }
    case 4: {
        // Half sides round up here, while DrillStrokes halves downwards: a width of 5 gives 3 here
        // and 2 there, so the bounds keep the odd unit.
        const std::int64_t hw = (static_cast<std::int64_t>(f.width) + 1) / 2;
        const std::int64_t hh = (static_cast<std::int64_t>(f.height) + 1) / 2;
        CPoint c[4] = {{Sum(p.x, -hw), Sum(p.y, -hh)},
                       {Sum(p.x, -hw), Sum(p.y, hh)},
                       {Sum(p.x, hw), Sum(p.y, -hh)},
                       {Sum(p.x, hw), Sum(p.y, hh)}};
        const double a = Radians(f.angle);
        for (CPoint& q : c) RotatePointInPlace(q, p, std::sin(a), std::cos(a));
        return CornersRect(c, 4);
    }
    default: return CRect(0, 0, 1, 1);
    }
}

void DrillStrokes(const CDrillFigure& f, CPoint p, const CViewTransform& view, const CPlacement* placement,
                  std::vector<CDrillStroke>& out) {
    out.clear();
    const CPoint centre = placement ? view.ModelToScreen(p, *placement) : view.ModelToScreen(p);
    // A radius of 100 at scale 20 gives 5; at scale 50 it gives 2, raised to 3. The minimum exists
    // only in device units; DrillBounds uses the model radius.
    const int R = std::max(RoundClamp(f.radius / view.Scale()), 3);
    const auto move = [&out](std::int64_t x, std::int64_t y) {
        out.push_back({CDrillStroke::kMove, {Sum(x, 0), Sum(y, 0)}});
    };
    const auto line = [&out](std::int64_t x, std::int64_t y) {
        out.push_back({CDrillStroke::kLine, {Sum(x, 0), Sum(y, 0)}});
    };
    const std::int64_t x = centre.x, y = centre.y, r = R;
    switch (f.symbol) {
    case 0: out.push_back({CDrillStroke::kCircle, centre, R}); break;
    case 1:
        // LineTo on a device context leaves out its end pixel, hence the extra 1. The vertical
        // arms start one pixel off the centre, which the horizontal stroke already covers.
        move(x - r, y), line(x + r + 1, y);
        move(x, y - 1), line(x, y - r - 1);
        move(x, y + 1), line(x, y + r + 1);
        break;
    case 2:
    case 3:
        out.push_back({CDrillStroke::kCircle, centre, R});
        move(x - r + 1, y), line(x + r - 1, y);
        move(x, y - 1), line(x, y - r);
        move(x, y + 1), line(x, y + r);
        if (f.symbol == 3) {
            // With r = 4, e is 2: the left arm covers x - 6 and x - 5, the right one x + 5 and x +
            // 6, both clear of the circle's own pixels.
            const std::int64_t e = (r + 1) / 2;
            move(x - r - e, y), line(x - r, y);
            move(x + r + 1, y), line(x + r + e + 1, y);
            move(x, y - r - e), line(x, y - r);
            move(x, y + r + 1), line(x, y + r + e + 1);
        }
        break;
    case 4: {
        const double a = Radians(f.angle);
        const double s = std::sin(a);
        const double k = std::cos(a);
        CPoint c[4];
        if (!placement) {
            // Half the sides in device units, turned about the centre there.
            const std::int64_t hw = RoundClamp(f.width / 2 / view.Scale());
            const std::int64_t hh = RoundClamp(f.height / 2 / view.Scale());
            // Corners go round the rectangle, because the strokes below join them in index order.
            c[0] = {Sum(x, -hw), Sum(y, -hh)};
            c[1] = {Sum(x, hw), Sum(y, -hh)};
            c[2] = {Sum(x, hw), Sum(y, hh)};
            c[3] = {Sum(x, -hw), Sum(y, hh)};
            for (CPoint& q : c) RotatePointInPlace(q, centre, s, k);
        } else {
            // In model units: turned about the hole, then with the piece.
            const std::int64_t hw = f.width / 2;
            const std::int64_t hh = f.height / 2;
            c[0] = {Sum(p.x, -hw), Sum(p.y, -hh)};
            c[1] = {Sum(p.x, hw), Sum(p.y, -hh)};
            c[2] = {Sum(p.x, hw), Sum(p.y, hh)};
            c[3] = {Sum(p.x, -hw), Sum(p.y, hh)};
            for (CPoint& q : c) {
                RotatePointInPlace(q, p, s, k);
                q = view.ModelToScreen(q, *placement);
            }
        }
        out.push_back({CDrillStroke::kMove, c[0]});
        // Ending at corner 0 again closes the outline.
        for (int i : {1, 2, 3, 0}) out.push_back({CDrillStroke::kLine, c[i]});
        break;
    }
    default: break;
    }
}

namespace {

// Works for any device with MoveTo and LineTo; circles go through the callable, which is not
// reached when the device is null.
template <class Device, class Circle>
void Emit(Device* device, const std::vector<CDrillStroke>& strokes, Circle&& circle) {
    if (!device) return;
    for (const CDrillStroke& s : strokes) {
        switch (s.kind) {
        case CDrillStroke::kCircle: circle(s.at, s.radius); break;
        case CDrillStroke::kMove: device->MoveTo(s.at.x, s.at.y); break;
        case CDrillStroke::kLine: device->LineTo(s.at.x, s.at.y); break;
        }
    }
}

}  // namespace

void EmitDrillStrokes(CDC* dc, const std::vector<CDrillStroke>& strokes) {
    Emit(dc, strokes, [dc](CPoint c, int r) {
        // A full circle: an arc that starts and ends at its right-hand point.
        const int right = Sum(c.x, r + 1);
        // The box's right and bottom edges are exclusive, hence r + 1: centre 10 and radius 3 give
        // 7 to 14.
        dc->Arc(Sum(c.x, -r), Sum(c.y, -r), right, Sum(c.y, r + 1), right, c.y, right, c.y);
    });
}

void EmitDrillStrokes(CPlotJob* job, const std::vector<CDrillStroke>& strokes) {
    Emit(job, strokes, [job](CPoint c, int r) { job->Circle(c.x, c.y, r); });
}
