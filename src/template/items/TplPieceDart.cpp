#include "template/items/TplPieceDart.h"

#include "template/items/TplNotchStrokes.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineParts.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

CRect CTplDartShape::GetBounds() const {
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return BoundsOfPoints(points, 5);
}

CRect CTplDartShape::GetRotatedBounds(int cx, int cy, double sine, double cosine) const {
    const CPoint points[] = {Base, Apex, LegEnd1, FoldPoint, LegEnd2};
    return TurnedBoundsOfPoints(points, 5, cx, cy, sine, cosine);
}

void SpliceMouth(int scale, CPointList& outline, CPoint l1, CPoint cap, CPoint l2) {
    CPointList mouth;
    for (const CPoint& p : {l1, cap, l2}) mouth.AddTail(p);
    ReplacePolygonSection(scale, outline, mouth);
}

CTplPieceDart::CTplPieceDart(CTplPiece* piece, int subKind) : CTplPieceItem(piece, kDart), m_nSubKind(subKind) {}

namespace {

// The two kinds of device take the same strokes; only the full circle of a
// drill mark differs (an arc on a device context, a circle on a plot job).
void FullCircle(CDC* dc, int x, int y, int r) { dc->Arc(x - r, y - r, x + r + 1, y + r + 1, x + r + 1, y, x + r + 1, y); }
void FullCircle(CPlotJob* job, int x, int y, int r) { job->Circle(x, y, r); }

template <class Device>
void Line(Device* device, int x0, int y0, int x1, int y1) {
    device->MoveTo(x0, y0);
    device->LineTo(x1, y1);
}

int DeviceRadius(int radius, double scale) { return std::max(RoundClamp(radius / scale), 3); }

template <class Device>
void DrillStrokes(Device* device, CPoint at, int symbol, int r) {
    const int x = at.x;
    const int y = at.y;
    switch (symbol) {
    case 0: FullCircle(device, x, y, r); break;
    case 1:
        Line(device, x - r, y, x + r + 1, y);
        Line(device, x, y - 1, x, y - r - 1);
        Line(device, x, y + 1, x, y + r + 1);
        break;
    case 2:
    case 3: {
        FullCircle(device, x, y, r);
        Line(device, x - r + 1, y, x + r - 1, y);
        Line(device, x, y - 1, x, y - r);
        Line(device, x, y + 1, x, y + r);
        if (symbol == 3) {
            const int f = (r + 1) / 2;
            Line(device, x - r - f, y, x - r, y);
            Line(device, x + r + 1, y, x + r + f + 1, y);
            Line(device, x, y - r - f, x, y - r);
            Line(device, x, y + r + 1, x, y + r + f + 1);
        }
        break;
    }
    default: break;
    }
}

// The device figure of a leg notch, in model units and their device points.
struct CNotchFigure {
    CPoint p, q;
    CPoint corners[4];  // base right, base left, tip left, tip right
    bool valid = false;
};

CNotchFigure NotchFigure(CPoint p, CPoint q, int width) {
    CNotchFigure f;
    f.p = p;
    f.q = q;
    f.valid = CTplPieceDart::GetNotchCorners(p, q, width, f.corners) != 0;
    return f;
}

using tpl_strokes::Close;
using tpl_strokes::LineTo;
using tpl_strokes::MoveTo;
using tpl_strokes::Sum;
using tpl_strokes::VFigure;

template <class Device>
void NotchStrokes(Device* device, const CViewTransform& view, const CNotchFigure& f, int type) {
    if (!f.valid) return;
    const auto S = [&view](CPoint m) { return view.ModelToScreen(m); };
    const CPoint sp = S(f.p);
    const CPoint sq = S(f.q);
    const CPoint& br = f.corners[0];
    const CPoint& bl = f.corners[1];
    const CPoint& tl = f.corners[2];
    const CPoint& tr = f.corners[3];
    if (tpl_strokes::Stub(device, view, f.p, f.q)) return;
    const double scale = view.Scale();
    switch (type) {
    case 1:
        MoveTo(device, sp);
        LineTo(device, sq);
        MoveTo(device, S(tl));
        LineTo(device, S(tr));
        break;
    case 2: VFigure(device, S(bl), sq, S(br)); break;
    case 3: {
        const double depth = std::hypot(static_cast<double>(f.q.x) - f.p.x, static_cast<double>(f.q.y) - f.p.y);
        const double k = std::hypot(static_cast<double>(tr.x) - tl.x, static_cast<double>(tr.y) - tl.y) / 2.0;
        const int n = RoundClamp(depth / scale);
        const int r = RoundClamp(k / scale);
        if (r <= 1) {
            MoveTo(device, sp);
            LineTo(device, sq);
            Close(device, sq);
        } else if (n < r) {
            if (!tpl_strokes::ArcThrough(device, view, bl, f.q, br)) VFigure(device, S(bl), sq, S(br));
        } else {
            const double ux = static_cast<double>(bl.x) - tl.x;
            const double uy = static_cast<double>(bl.y) - tl.y;
            const double ul = std::hypot(ux, uy);
            const CPoint v(RoundClamp(ux / ul * k), RoundClamp(uy / ul * k));
            const CPoint tr2 = Sum(tr, v);
            const CPoint tl2 = Sum(tl, v);
            const CPoint m(RoundClamp((static_cast<double>(tl2.x) + tr2.x) / 2.0),
                           RoundClamp((static_cast<double>(tl2.y) + tr2.y) / 2.0));
            const CPoint sm = S(m);
            const CPoint str = S(tr2);
            const CPoint stl = S(tl2);
            const CPoint sbl = S(bl);
            MoveTo(device, S(br));
            LineTo(device, str);
            tpl_strokes::ArcAbout(device, sm, r, str, stl);
            MoveTo(device, stl);
            LineTo(device, sbl);
            Close(device, sbl);
        }
        break;
    }
    case 4:
        MoveTo(device, sp);
        LineTo(device, sq);
        break;
    case 5:
        MoveTo(device, S(bl));
        LineTo(device, S(tl));
        LineTo(device, S(tr));
        LineTo(device, S(br));
        break;
    default: break;
    }
}

}  // namespace

void CTplPieceDart::DrawDrillMark(CDC* dc, const CViewTransform& view, CPoint at, int symbol, int radius) {
    if (!dc) return;
    DrillStrokes(dc, view.ModelToScreen(at), symbol, DeviceRadius(radius, view.Scale()));
}

void CTplPieceDart::PlotDrillMark(CPlotJob* job, const CViewTransform& view, CPoint at, int symbol, int radius) {
    if (!job) return;
    const CPoint s = view.ModelToScreen(at);
    if (job->IsDigitalCutter()) {
        job->PlotMark(s.x, s.y, symbol, 0);
        return;
    }
    DrillStrokes(job, s, symbol, DeviceRadius(radius, view.Scale()));
}

int CTplPieceDart::GetNotchCorners(CPoint p, CPoint q, int width, CPoint corners[4]) {
    const double dx = static_cast<double>(p.x) - q.x;
    const double dy = static_cast<double>(p.y) - q.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) {
        for (int i = 0; i < 4; ++i) corners[i] = q;
        return 0;
    }
    const double hx = -dy * width / (2.0 * length);
    const double hy = dx * width / (2.0 * length);
    const CPoint d(RoundClamp(dx), RoundClamp(dy));
    corners[2] = CPoint(RoundClamp(q.x + hx), RoundClamp(q.y + hy));
    corners[3] = CPoint(RoundClamp(q.x - hx), RoundClamp(q.y - hy));
    corners[1] = Sum(corners[2], d);
    corners[0] = Sum(corners[3], d);
    return 1;
}

void CTplPieceDart::DrawLegNotch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    if (!dc) return;
    NotchStrokes(dc, view, NotchFigure(p, q, width), type);
}

void CTplPieceDart::PlotLegNotch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    if (!job) return;
    const CNotchFigure f = NotchFigure(p, q, width);
    if (job->IsDigitalCutter()) {
        const CPoint points[6] = {view.ModelToScreen(p),          view.ModelToScreen(q),
                                  view.ModelToScreen(f.corners[0]), view.ModelToScreen(f.corners[1]),
                                  view.ModelToScreen(f.corners[2]), view.ModelToScreen(f.corners[3])};
        job->PleatMark(type, points);
        return;
    }
    NotchStrokes(job, view, f, type);
}
