#include "geometry/TaperedDartGeometry.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "platform/Rounding.h"

#include <cstdlib>

namespace {

// Half a width, rounded; 10 model units for a zero width.
constexpr int kTaperedDartZeroExtent = 10;

int HalfOrMinimum(int width) {
    return width == 0 ? kTaperedDartZeroExtent : RoundClamp(width / 2.0);
}

CPoint Plus(const CPoint& a, const CPoint& b) {
    return {RoundClamp(static_cast<double>(a.x) + b.x), RoundClamp(static_cast<double>(a.y) + b.y)};
}

CPoint Minus(const CPoint& a, const CPoint& b) {
    return {RoundClamp(static_cast<double>(a.x) - b.x), RoundClamp(static_cast<double>(a.y) - b.y)};
}

// 2c - q.
CPoint MirrorThrough(const CPoint& q, const CPoint& c) {
    return {RoundClamp(2.0 * c.x - q.x), RoundClamp(2.0 * c.y - q.y)};
}

}  // namespace

CPoint QuarterTurn(const CPoint& q, const CPoint& c, int sign) {
    const double dx = static_cast<double>(q.x) - c.x, dy = static_cast<double>(q.y) - c.y;
    return sign >= 0 ? CPoint(RoundClamp(c.x - dy), RoundClamp(c.y + dx)) : CPoint(RoundClamp(c.x + dy), RoundClamp(c.y - dx));
}

CTaperedDartPoints TaperedDartPointsInSize(const CPoint& p, const CPoint& a, int d1, int w1, int w2) {
    CTaperedDartPoints out;
    const CPoint m = PointTowards(p, a, d1 == 0 ? kTaperedDartZeroExtent : d1);
    const CPoint across = QuarterTurn(m, p);
    out.k1 = Plus(PointTowards(p, across, HalfOrMinimum(w2)), Minus(m, p));
    out.k2 = MirrorThrough(out.k1, m);
    out.o1 = PointTowards(p, QuarterTurn(a, p), HalfOrMinimum(w1));
    out.o2 = MirrorThrough(out.o1, p);
    return out;
}

CPointList TaperedDartPreview(const CPoint& p, const CPoint& b, int w1, int w2, int d1, int d2) {
    CPointList out;
    w1 = std::abs(w1), w2 = std::abs(w2), d1 = std::abs(d1), d2 = std::abs(d2);
    if (w2 == 0 || d2 == 0) return out;
    const CPoint a = PointTowards(p, b, d2);
    const CPoint m = PointTowards(p, a, d1);
    out.AddTail(PointTowards(p, QuarterTurn(a, p), w1 / 2.0));
    out.AddTail(PointTowards(m, QuarterTurn(a, m), w2 / 2.0));
    out.AddTail(a);
    out.AddTail(PointTowards(m, QuarterTurn(a, m, -1), w2 / 2.0));
    out.AddTail(PointTowards(p, QuarterTurn(a, p, -1), w1 / 2.0));
    return out;
}

int BorderNormalAt(int unitsPerMM, const CPointList& closed, const CPoint& p, double distance, CPoint* from,
                   CPoint* to) {
    if (closed.GetCount() < 2) return 0;
    CPoint before, after;
    if (p == closed.GetHead()) {
        PointAtDistanceFromPosExtend(unitsPerMM, closed, closed.GetTailPosition(), -distance, before);
        PointAtDistanceFromPosExtend(unitsPerMM, closed, closed.GetHeadPosition(), distance, after);
    } else {
        CPointList first, second;
        if (!PolylineStartToPoint(unitsPerMM, closed, p.x, p.y, first) ||
            !PolylinePointToEnd(unitsPerMM, closed, p.x, p.y, second) || first.GetCount() < 2 || second.GetCount() < 2)
            return 0;
        PointAtDistanceFromPosExtend(unitsPerMM, first, first.GetTailPosition(), -distance, before);
        PointAtDistanceFromPosExtend(unitsPerMM, second, second.GetHeadPosition(), distance, after);
    }
    if (before == after) return 0;
    *from = before;
    *to = QuarterTurn(after, before);
    return 1;
}

CTaperedDartMeasure MeasureTaperedDartInSize(int unitsPerMM, const CPoint& p, const CPoint& a, const CPoint& w) {
    CTaperedDartMeasure out;
    out.d2 = PointDistance(p, a);
    CPointList axis{p, a}, toWaist, fromWaist;
    if (PolylineStartToPoint(unitsPerMM, axis, w.x, w.y, toWaist) &&
        PolylinePointToEnd(unitsPerMM, axis, w.x, w.y, fromWaist) && toWaist.GetCount() >= 2 &&
        fromWaist.GetCount() >= 2) {
        out.onAxis = true;
        out.d1 = PointDistance(p, toWaist.GetTail());
        return out;
    }
    CPoint foot;
    FootOnLinePts(p, a, w, foot);
    out.d1 = PointDistance(p, foot);
    out.w2 = 2 * PointDistance(w, foot);
    return out;
}

CFourPointDart FourPointDartInSize(const CPoint& p1, const CPoint& p2, const CPoint& apex, const CPoint& waist) {
    CFourPointDart out;
    Midpoint(p1.x, p1.y, p2.x, p2.y, out.m);
    out.apex = apex;
    if (out.m != p2) FootOnLinePts(out.m, QuarterTurn(p2, out.m), apex, out.apex);
    FootOnLinePts(out.m, out.apex, waist, out.q3);
    const int d = PointDistance(waist, out.q3);
    out.q1 = Plus(PointTowards(out.m, QuarterTurn(out.apex, out.m), d), Minus(out.q3, out.m));
    out.q2 = MirrorThrough(out.q1, out.q3);
    out.w1 = PointDistance(p1, p2);
    out.w2 = PointDistance(out.q1, out.q2);
    out.d1 = PointDistance(out.m, out.q3);
    out.d2 = PointDistance(out.m, out.apex);
    return out;
}
