// The strokes the notch figures of darts and notch items share, for a device
// context and a plot job alike: moves and lines to device points, the closing
// stroke that sets an end pixel, the short stub of a notch too small to show
// and the arc of a shallow U through three model points.
#pragma once

#include "geometry/PointsLines.h"
#include "platform/Dc.h"
#include "geometry/ViewTransform.h"
#include "platform/Rounding.h"
#include "platform/Types.h"

#include <climits>
#include <cmath>

namespace notch_strokes {

// The colour of the pen the caller selected (black without one): the pens
// the items make for dotted or solid lines take it.
inline COLORREF CurrentColour(const CDC* dc) {
    LOGPEN lp;
    const CPen* pen = dc->GetCurrentPen();
    return pen && pen->GetLogPen(&lp) ? lp.lopnColor : 0;
}

template <class Device>
void MoveTo(Device* device, CPoint p) {
    device->MoveTo(p.x, p.y);
}

template <class Device>
void LineTo(Device* device, CPoint p) {
    device->LineTo(p.x, p.y);
}

// One more line to the last point one unit down, so that its pixel is set.
template <class Device>
void Close(Device* device, CPoint last) {
    device->LineTo(last.x, RoundClamp(static_cast<double>(last.y) + 1.0));
}

inline CPoint Sum(CPoint a, CPoint b) {
    return CPoint(RoundClamp(static_cast<double>(a.x) + b.x), RoundClamp(static_cast<double>(a.y) + b.y));
}

// The V through three device points, closed.
template <class Device>
void VFigure(Device* device, CPoint a, CPoint tip, CPoint b) {
    MoveTo(device, a);
    LineTo(device, tip);
    LineTo(device, b);
    Close(device, b);
}

// A notch at most 4 device units long is a 4-unit stub from the base towards
// the tip. 1 when it was one (nothing is drawn without a direction).
template <class Device>
bool Stub(Device* device, const CViewTransform& view, CPoint base, CPoint tip) {
    const CPoint s0 = view.ModelToScreen(base);
    const CPoint s1 = view.ModelToScreen(tip);
    const double dx = static_cast<double>(s1.x) - s0.x;
    const double dy = static_cast<double>(s1.y) - s0.y;
    if (dx * dx + dy * dy > 16.0) return false;
    const double mx = static_cast<double>(tip.x) - base.x;
    const double my = static_cast<double>(tip.y) - base.y;
    const double length = std::hypot(mx, my);
    if (!(length > 0.0)) return true;
    MoveTo(device, s0);
    LineTo(device, Sum(s0, CPoint(RoundClamp(4.0 * mx / length), RoundClamp(4.0 * my / length))));
    return true;
}

// The arc of the circle through base left, the tip and base right, from base
// right to base left; 0 when the three points make no circle. The radius's
// sign only tells the sense of the points: the box takes its size.
template <class Device>
bool ArcThrough(Device* device, const CViewTransform& view, CPoint baseLeft, CPoint tip, CPoint baseRight) {
    CPoint c;
    int rho = 0;
    if (!CircleFrom3Points(baseLeft, tip, baseRight, c, rho)) return false;
    rho = rho < 0 ? (rho == INT_MIN ? INT_MAX : -rho) : rho;
    const CPoint a = view.ModelToScreen(
        CPoint(RoundClamp(static_cast<double>(c.x) - rho), RoundClamp(static_cast<double>(c.y) - rho)));
    const CPoint b = view.ModelToScreen(
        CPoint(RoundClamp(static_cast<double>(c.x) + rho), RoundClamp(static_cast<double>(c.y) + rho)));
    const CPoint s = view.ModelToScreen(baseRight);
    const CPoint e = view.ModelToScreen(baseLeft);
    device->Arc(a.x, a.y, RoundClamp(b.x + 1.0), RoundClamp(b.y + 1.0), s.x, s.y, e.x, e.y);
    return true;
}

// The arc of device radius r about a device centre, from one device point to
// another.
template <class Device>
void ArcAbout(Device* device, CPoint centre, int r, CPoint from, CPoint to) {
    device->Arc(RoundClamp(static_cast<double>(centre.x) - r), RoundClamp(static_cast<double>(centre.y) - r),
                RoundClamp(static_cast<double>(centre.x) + r + 1), RoundClamp(static_cast<double>(centre.y) + r + 1),
                from.x, from.y, to.x, to.y);
}

}  // namespace notch_strokes
