#include "tools/adjust/ProportionMap.h"

#include <cmath>

namespace {

struct CVec {
    double x, y;
};

CVec Sub(CPoint a, CPoint b) { return {double(a.x) - b.x, double(a.y) - b.y}; }
double Dot(CVec a, CVec b) { return a.x * b.x + a.y * b.y; }
double Len(CVec a) { return std::hypot(a.x, a.y); }

CPoint Round(double x, double y) { return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))); }

// The foot of p on the line a-b as a fraction along a->b.
double FootFraction(CPoint p, CPoint a, CPoint b) {
    const CVec ab = Sub(b, a);
    const double l2 = Dot(ab, ab);
    return l2 > 0.0 ? Dot(Sub(p, a), ab) / l2 : 0.0;
}

}  // namespace

CPoint MapPointSimilar(CPoint p, CPoint f, CPoint o, CPoint n) {
    const CVec fo = Sub(o, f), fn = Sub(n, f), fp = Sub(p, f);
    const double l2 = Dot(fo, fo);
    if (l2 <= 0.0) return p;
    // (n - f) / (o - f) as a complex number: the turn and the scale.
    const double re = (fn.x * fo.x + fn.y * fo.y) / l2, im = (fn.y * fo.x - fn.x * fo.y) / l2;
    return Round(f.x + fp.x * re - fp.y * im, f.y + fp.x * im + fp.y * re);
}

CPoint MapPointAlongChord(CPoint p, CPoint f, CPoint o, CPoint n) {
    const CVec fo = Sub(o, f), fn = Sub(n, f);
    const double lo = Len(fo), ln = Len(fn);
    if (lo <= 0.0 || ln <= 0.0) return p;
    const double t = FootFraction(p, f, o);
    // The offset from the foot, turned from the old chord's direction to the new one's.
    const double qx = f.x + t * fo.x, qy = f.y + t * fo.y;
    const double dx = p.x - qx, dy = p.y - qy;
    const double c = Dot(fo, fn) / (lo * ln), s = (fo.x * fn.y - fo.y * fn.x) / (lo * ln);
    return Round(f.x + t * fn.x + dx * c - dy * s, f.y + t * fn.y + dx * s + dy * c);
}

bool ChordDepthScale(CPoint p1, CPoint p2, CPoint o, CPoint n, double threshold, double* scale) {
    if (Len(Sub(p2, p1)) < threshold) return false;
    const double t = FootFraction(o, p1, p2);
    const double hx = p1.x + t * (double(p2.x) - p1.x), hy = p1.y + t * (double(p2.y) - p1.y);
    const double ox = o.x - hx, oy = o.y - hy;
    const double depth = std::hypot(ox, oy);
    if (depth < threshold) return false;
    // N's foot on the perpendicular through O, as a fraction of O's depth.
    *scale = ((n.x - hx) * ox + (n.y - hy) * oy) / (depth * depth);
    return true;
}

CPoint MapPointDepth(CPoint p, CPoint p1, CPoint p2, double scale, double threshold) {
    const double t = FootFraction(p, p1, p2);
    const double rx = p1.x + t * (double(p2.x) - p1.x), ry = p1.y + t * (double(p2.y) - p1.y);
    if (std::hypot(p.x - rx, p.y - ry) <= threshold) return p;
    return Round(rx + scale * (p.x - rx), ry + scale * (p.y - ry));
}
