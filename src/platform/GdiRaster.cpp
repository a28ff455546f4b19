// Closed-form pixel rules of lines and ellipses, and the styled pens' dashes.
#include "platform/GdiRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using i64 = std::int64_t;
using i128 = __int128;
using u128 = unsigned __int128;

}  // namespace

std::int64_t LineSteps(CPoint a, CPoint b) {
    return std::max(std::llabs(i64{b.x} - a.x), std::llabs(i64{b.y} - a.y));
}

void RasterizeLine(CPoint a, CPoint b, const CRect& clip, std::vector<SRasterPixel>& out) {
    const i64 dx = i64{b.x} - a.x;
    const i64 dy = i64{b.y} - a.y;
    const i64 steps = LineSteps(a, b);
    if (steps == 0 || clip.IsRectEmpty()) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const i64 major0 = xMajor ? a.x : a.y;
    const i64 minor0 = xMajor ? a.y : a.x;
    const i64 dMajor = xMajor ? dx : dy;
    const i64 dMinor = xMajor ? dy : dx;
    const i64 dir = dMajor > 0 ? 1 : -1;
    // Steps whose major coordinate lies inside the clip.
    const i64 lo = xMajor ? clip.left : clip.top;
    const i64 hi = (xMajor ? clip.right : clip.bottom) - 1;
    i64 first = dir > 0 ? lo - major0 : major0 - hi;
    i64 last = dir > 0 ? hi - major0 : major0 - lo;
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, steps - 1);
    const i64 minorLo = xMajor ? clip.top : clip.left;
    const i64 minorHi = (xMajor ? clip.bottom : clip.right) - 1;
    if (first > last) return;
    // The minor offset at step t is ceil((2 t dMinor - steps) / (2 steps)):
    // found by one division at the first step, then carried along as a
    // quotient q and a remainder r in (-2 steps, 0].
    const i64 D = 2 * steps;
    const i128 n0 = i128{2} * first * dMinor - steps;  // may pass 64 bits far off the device
    i128 q0 = n0 / D;
    if (n0 % D > 0) ++q0;  // ceil
    i64 q = static_cast<i64>(q0);
    i64 r = static_cast<i64>(n0 - q0 * D);
    for (i64 t = first; t <= last; ++t) {
        if (t > first) {
            r += 2 * dMinor;
            if (r > 0) { ++q; r -= D; }
            else if (r <= -D) { --q; r += D; }
        }
        const i64 minor = minor0 + q;
        if (minor < minorLo || minor > minorHi) continue;
        const i64 major = major0 + dir * t;
        SRasterPixel px;
        px.pt = xMajor ? CPoint(static_cast<LONG>(major), static_cast<LONG>(minor))
                       : CPoint(static_cast<LONG>(minor), static_cast<LONG>(major));
        px.step = t;
        out.push_back(px);
    }
}

namespace {

// In doubled coordinates about the box centre (X = 2x - (left + right - 1)),
// a pixel is inside when (X / W)^2 + (Y / H)^2 <= 1 (W, H the box size).
struct SEllipse {
    i64 W, H, cx2, cy2;
    // As X^2 H^2 <= W^2 (H^2 - Y^2), which fits 128 unsigned bits for any
    // box of 32-bit corners (|Y| < H on every row of the box).
    bool Inside(i64 X, i64 Y) const {
        const u128 ax = static_cast<u128>(std::llabs(X)), ay = static_cast<u128>(std::llabs(Y));
        const u128 w = static_cast<u128>(W), h = static_cast<u128>(H);
        if (ay >= h) return false;
        return ax * ax * h * h <= w * w * (h * h - ay * ay);
    }
    // Largest X >= 0 of the right parity inside on row Y, or -1 when none.
    i64 HalfWidth(i64 Y) const {
        const long double r = static_cast<long double>(W) *
            std::sqrt(std::max(0.0L, 1.0L - (static_cast<long double>(Y) * Y) / (static_cast<long double>(H) * H)));
        i64 X = static_cast<i64>(std::floor(r)) + 2;
        const i64 parity = W & 1 ? 0 : 1;  // odd width: X even; even width: X odd
        if (((X % 2) + 2) % 2 != parity) --X;
        while (X >= 0 && !Inside(X, Y)) X -= 2;
        return X;
    }
};

// Every row of the box holds at least its middle pixel(s) and the middle
// row(s) the full width, so that thin boxes still touch all four edges.
bool SpanOfRow(const SEllipse& e, i64 y, i64& left, i64& right) {
    const i64 Y = 2 * y - e.cy2;
    i64 X = std::llabs(Y) <= 1 ? e.W - 1 : e.HalfWidth(Y);
    if (X < 0) X = (e.W & 1) ? 0 : 1;
    left = (e.cx2 - X) / 2;  // cx2 - X is even
    right = (e.cx2 + X) / 2;
    return true;
}

}  // namespace

void EllipseSpans(const CRect& box, const CRect& clip, std::vector<SRasterSpan>& out) {
    if (box.IsRectEmpty() || clip.IsRectEmpty()) return;
    const SEllipse e{i64{box.right} - box.left, i64{box.bottom} - box.top, i64{box.left} + box.right - 1,
                     i64{box.top} + box.bottom - 1};
    const i64 y0 = std::max<i64>(box.top, clip.top);
    const i64 y1 = std::min<i64>(box.bottom, clip.bottom);
    for (i64 y = y0; y < y1; ++y) {
        i64 l, r;
        if (!SpanOfRow(e, y, l, r)) continue;
        l = std::max<i64>(l, clip.left);
        r = std::min<i64>(r, i64{clip.right} - 1);
        if (l <= r) out.push_back({static_cast<LONG>(y), static_cast<LONG>(l), static_cast<LONG>(r)});
    }
}

namespace {

void EllipseOutlineOf(const CRect& box, const CRect& clip, std::vector<CPoint>& outline,
                      std::vector<SRasterSpan>& interior) {
    const SEllipse e{i64{box.right} - box.left, i64{box.bottom} - box.top, i64{box.left} + box.right - 1,
                     i64{box.top} + box.bottom - 1};
    const i64 y0 = std::max<i64>(box.top, clip.top);
    const i64 y1 = std::min<i64>(box.bottom, clip.bottom);
    const std::size_t firstOutline = outline.size();
    // Each row's span once, with the rows just outside the clipped run: every
    // row looks at both neighbours.
    const i64 r0 = std::max<i64>(y0 - 1, box.top), r1 = std::min<i64>(y1 + 1, box.bottom);
    std::vector<std::pair<i64, i64>> spans;
    spans.reserve(static_cast<std::size_t>(std::max<i64>(r1 - r0, 0)));
    for (i64 y = r0; y < r1; ++y) {
        i64 l = 0, r = -1;
        SpanOfRow(e, y, l, r);
        spans.emplace_back(l, r);
    }
    auto span = [&](i64 y) { return spans[static_cast<std::size_t>(y - r0)]; };
    for (i64 y = y0; y < y1; ++y) {
        const auto [l, r] = span(y);
        // Interior: inside the row's ends and covered by both neighbour rows.
        i64 il = l + 1, ir = r - 1;
        if (y > box.top) {
            const auto [nl, nr] = span(y - 1);
            il = std::max(il, nl);
            ir = std::min(ir, nr);
        } else {
            ir = il - 1;
        }
        if (y + 1 < box.bottom) {
            const auto [nl, nr] = span(y + 1);
            il = std::max(il, nl);
            ir = std::min(ir, nr);
        } else {
            ir = il - 1;
        }
        const i64 cl = std::max<i64>(l, clip.left), cr = std::min<i64>(r, i64{clip.right} - 1);
        for (i64 x = cl; x <= cr; ++x) {
            if (x >= il && x <= ir) {
                x = std::min(ir, cr);
                continue;
            }
            outline.emplace_back(static_cast<LONG>(x), static_cast<LONG>(y));
        }
        const i64 jl = std::max(il, cl), jr = std::min(ir, cr);
        if (jl <= jr) interior.push_back({static_cast<LONG>(y), static_cast<LONG>(jl), static_cast<LONG>(jr)});
    }
    // Order around the centre: angle from the right, turning towards the top;
    // each pixel's angle worked out once, not at every comparison.
    auto angle = [&](const CPoint& p) {
        const double a = std::atan2(-static_cast<double>(2 * i64{p.y} - e.cy2), static_cast<double>(2 * i64{p.x} - e.cx2));
        return a < 0 ? a + 2 * 3.14159265358979323846 : a;
    };
    std::vector<std::pair<double, CPoint>> ring;
    ring.reserve(outline.size() - firstOutline);
    for (std::size_t i = firstOutline; i < outline.size(); ++i) ring.emplace_back(angle(outline[i]), outline[i]);
    std::sort(ring.begin(), ring.end(), [](const std::pair<double, CPoint>& a, const std::pair<double, CPoint>& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.y != b.second.y ? a.second.y < b.second.y : a.second.x < b.second.x;
    });
    for (std::size_t i = 0; i < ring.size(); ++i) outline[firstOutline + i] = ring[i].second;
}

// The outline and interior of a small unclipped ellipse only move with its
// box: the dots of a drawing (tens of thousands a frame) take them from a
// table by box size instead of working out and sorting them every time.
constexpr int kShapeTableSize = 32;

struct SEllipseShape {
    bool built = false;
    std::vector<CPoint> outline;
    std::vector<SRasterSpan> interior;
};

const SEllipseShape& SmallEllipseShape(int w, int h) {
    thread_local std::vector<SEllipseShape> table(static_cast<std::size_t>(kShapeTableSize * kShapeTableSize));
    SEllipseShape& shape = table[static_cast<std::size_t>((h - 1) * kShapeTableSize + (w - 1))];
    if (!shape.built) {
        const CRect box(0, 0, w, h);
        EllipseOutlineOf(box, box, shape.outline, shape.interior);
        shape.built = true;
    }
    return shape;
}

}  // namespace

void EllipseOutline(const CRect& box, const CRect& clip, std::vector<CPoint>& outline,
                    std::vector<SRasterSpan>& interior) {
    if (box.IsRectEmpty() || clip.IsRectEmpty()) return;
    const i64 w = i64{box.right} - box.left, h = i64{box.bottom} - box.top;
    const bool inside = box.left >= clip.left && box.top >= clip.top && box.right <= clip.right &&
                        box.bottom <= clip.bottom;
    if (!inside || w > kShapeTableSize || h > kShapeTableSize) {
        EllipseOutlineOf(box, clip, outline, interior);
        return;
    }
    const SEllipseShape& shape = SmallEllipseShape(static_cast<int>(w), static_cast<int>(h));
    for (const CPoint& p : shape.outline) outline.emplace_back(p.x + box.left, p.y + box.top);
    for (const SRasterSpan& span : shape.interior)
        interior.push_back({span.y + box.top, span.left + box.left, span.right + box.left});
}

const std::vector<int>& PenStylePattern(int style) {
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case 1: return dash;
    case 2: return dot;
    case 3: return dashDot;
    case 4: return dashDotDot;
    default: return solid;
    }
}

namespace {

i64 Sum(const std::vector<int>& pattern) {
    i64 sum = 0;
    for (int n : pattern) sum += n;
    return sum;
}

}  // namespace

bool PenStyleOn(int style, std::int64_t position) {
    const std::vector<int>& p = PenStylePattern(style);
    if (p.empty()) return true;
    static const i64 periods[5] = {0, Sum(PenStylePattern(1)), Sum(PenStylePattern(2)), Sum(PenStylePattern(3)),
                                   Sum(PenStylePattern(4))};
    const i64 period = periods[style];  // the pattern is not empty: style is 1 to 4
    i64 r = position % period;
    if (r < 0) r += period;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (r < p[i]) return i % 2 == 0;
        r -= p[i];
    }
    return true;
}
