/*
 * Turns a notch band or a dart's drill mark into strokes for a screen device or a plot job. Both
 * notch entry points first build the band's corners in model units with GetNotchCorners, and
 * BandStrokes then converts them point by point and sends one figure per style. Being a template,
 * BandStrokes gives the screen and a pen plot the same shape. Marks take another path:
 * DrillStrokes fills a stroke list which EmitDrillStrokes sends to the device. A digital cutter
 * gets neither kind of stroke, but a single record or mark call with device coordinates.
 */
#include "model/draw/NotchBand.h"

#include "geometry/ViewTransform.h"
#include "model/draw/DrillFigure.h"
#include "model/draw/NotchStrokes.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cmath>
#include <vector>

namespace {

using notch_strokes::Close;
using notch_strokes::LineTo;
using notch_strokes::MoveTo;
using notch_strokes::Sum;
using notch_strokes::VFigure;

// All points are in model units. When valid is false the corners all lie on q and have no
// direction, so they must not reach the U style, which divides by the length of a side.
struct CBand {
    CPoint p, q;
    CPoint corners[4];  // base right, base left, tip left, tip right
    bool valid = false;
};

CBand Band(CPoint p, CPoint q, int width) {
    CBand f;
    f.p = p;
    f.q = q;
    f.valid = GetNotchCorners(p, q, width, f.corners) != 0;
    return f;
}

template <class Device>
void BandStrokes(Device* device, const CViewTransform& view, const CBand& f, int style) {
    if (!f.valid) return;
    const auto S = [&view](CPoint m) { return view.ModelToScreen(m); };
    const CPoint sp = S(f.p);
    const CPoint sq = S(f.q);
    const CPoint& br = f.corners[0];
    const CPoint& bl = f.corners[1];
    const CPoint& tl = f.corners[2];
    const CPoint& tr = f.corners[3];
    // A band this short is finished here, so the styles below start from one more than 4 device
    // units long.
    if (notch_strokes::Stub(device, view, f.p, f.q)) return;
    const double scale = view.Scale();
    switch (style) {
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
        // Depth and half width are compared in device units, so the same U can change form with
        // the zoom. Depth 300 and width 200 at scale 10 give n = 30 and r = 10, the deep form; at
        // scale 100 r is 1 and a line is enough.
        const int n = RoundClamp(depth / scale);
        const int r = RoundClamp(k / scale);
        if (r <= 1) {
            MoveTo(device, sp);
            LineTo(device, sq);
            Close(device, sq);
        } else if (n < r) {
            // A shallow band: the arc through the base corners and the tip.
            if (!notch_strokes::ArcThrough(device, view, bl, f.q, br)) VFigure(device, S(bl), sq, S(br));
        } else {
            // The tip corners drawn back towards the base by half the width,
            // joined by a half circle about their middle.
            const double ux = static_cast<double>(bl.x) - tl.x;
            // The side from tip to base is the band's own integer offset, at least one unit long
            // in a valid band, so the division by ul holds. With p (0,0), q (0,300) and width 200,
            // v is (0,-100): the legs end at y = 200 and the half circle of radius 100 about
            // (0,200) just reaches the tip.
            const double uy = static_cast<double>(bl.y) - tl.y;
            const double ul = std::hypot(ux, uy);
            const CPoint v(RoundClamp(ux / ul * k), RoundClamp(uy / ul * k));
            const CPoint tr2 = Sum(tr, v);
            const CPoint tl2 = Sum(tl, v);
            const CPoint m(RoundClamp((static_cast<double>(tl2.x) + tr2.x) / 2.0),
                           RoundClamp((static_cast<double>(tl2.y) + tr2.y) / 2.0));
            const CPoint str = S(tr2);
            const CPoint stl = S(tl2);
            const CPoint sbl = S(bl);
            MoveTo(device, S(br));
            LineTo(device, str);
            // A GDI arc neither uses nor moves the current position, hence the separate move to
            // stl before the second leg.
            notch_strokes::ArcAbout(device, S(m), r, str, stl);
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
    // The base side stays open, since the piece's outline runs there.
    case 5:
        MoveTo(device, S(bl));
        LineTo(device, S(tl));
        LineTo(device, S(tr));
        LineTo(device, S(br));
        break;
    default: break;
    }
}

bool MarkKindDraws(int kind) { return kind >= 0 && kind <= 3; }

// A temporary figure carries kind and size to DrillStrokes, so marks are shaped by the same code
// as drill holes.
std::vector<CDrillStroke> MarkStrokes(const CViewTransform& view, CPoint at, int kind, int size) {
    std::vector<CDrillStroke> strokes;
    CDrillFigure figure;
    figure.symbol = kind;
    figure.radius = size;
    DrillStrokes(figure, at, view, nullptr, strokes);
    return strokes;
}

}  // namespace

int GetNotchCorners(CPoint p, CPoint q, int width, CPoint corners[4]) {
    const double dx = static_cast<double>(p.x) - q.x;
    const double dy = static_cast<double>(p.y) - q.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) {
        for (int i = 0; i < 4; ++i) corners[i] = q;
        return 0;
    }
    // Half the width, set at right angles to the band. For p (0,0), q (0,300) and width 200 this
    // is (100,0), which puts the tip corners at x = 100 and x = -100.
    const double hx = -dy * width / (2.0 * length);
    const double hy = dx * width / (2.0 * length);
    // The base corners are the rounded tip corners plus this one integer offset. Rounding all four
    // separately could leave opposite sides a unit apart in length.
    const CPoint d(RoundClamp(dx), RoundClamp(dy));
    corners[2] = CPoint(RoundClamp(q.x + hx), RoundClamp(q.y + hy));
    corners[3] = CPoint(RoundClamp(q.x - hx), RoundClamp(q.y - hy));
    corners[1] = Sum(corners[2], d);
    corners[0] = Sum(corners[3], d);
    return 1;
}

void DrawNotch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int style, int width) {
    if (!dc) return;
    BandStrokes(dc, view, Band(p, q, width), style);
}

void PlotNotch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int style, int width) {
    if (!job) return;
    const CBand f = Band(p, q, width);
    // BandStrokes tests this too, but the cutter branch does not go through it and would otherwise
    // send a record for a band without direction.
    if (!f.valid) return;
    if (job->IsDigitalCutter()) {
        const CPoint points[6] = {view.ModelToScreen(p),          view.ModelToScreen(q),
                                  view.ModelToScreen(f.corners[0]), view.ModelToScreen(f.corners[1]),
                                  view.ModelToScreen(f.corners[2]), view.ModelToScreen(f.corners[3])};
        job->PleatMark(style, points);
        return;
    }
    BandStrokes(job, view, f, style);
}

void DrawDartMark(CDC* dc, const CViewTransform& view, CPoint at, int kind, int size) {
    if (!dc || !MarkKindDraws(kind)) return;
    EmitDrillStrokes(dc, MarkStrokes(view, at, kind, size));
}

void PlotDartMark(CPlotJob* job, const CViewTransform& view, CPoint at, int kind, int size) {
    if (!job) return;
    if (job->IsDigitalCutter()) {
        const CPoint s = view.ModelToScreen(at);
        job->PlotMark(s.x, s.y, kind, 0);
        return;
    }
    // The kind is tested here and not at the top, because the cutter branch passes on kinds that
    // have no strokes.
    if (MarkKindDraws(kind)) EmitDrillStrokes(job, MarkStrokes(view, at, kind, size));
}
