/*
 * Builds, draws, plots, hit-tests and bounds button holes, each chosen by a numeric sub-kind.
 * BuildButtonHole lays the points out along an axis from P, turns them about P and stores them in
 * a record; the drawing, hit and bounds functions then read that record through the index tables
 * of FormOf. The position of a point in the record is thus a contract: a change in a builder has
 * to be matched in the tables and in ButtonHolePointCount. Radii are not in the record, so drawing
 * and hit tests need the same parameters it was built from.
 */
#include "model/draw/ButtonHoleForms.h"

#include "geometry/Distances.h"
#include "geometry/Placement.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Lists.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using I = std::int64_t;

// Brings a 64-bit coordinate back to int. The sums here are of a few int-sized values, far below
// 2^53, so the step through double loses nothing.
int Clamp(I v) { return RoundClamp(static_cast<double>(v)); }

// How a sub-kind draws, hits and bounds its record (indices into it).
struct CButtonHoleForm {
    // 'S' segment a -> b; 'M' move to a; 'L' line to a; 'A' arc about a with
    // the radius of parameter `param` from b to c.
    struct SOp {
        char kind;
        int a, b = 0, c = 0, param = 0;
    };
    // 'E' eyelet about points[0] with the radius of parameter `param`
    // (strictly within); 'P' inside or on the polygon; 'S' the segment
    // within the tolerance; 'D' the segment's distance at most the tolerance.
    struct STest {
        char kind;
        // One index for 'E', two for 'S' and 'D', and for 'P' the corners in the order they are
        // walked round the outline.
        std::vector<int> points;
        int param = 0;
    };
    // A square about `centre`, half side the distance from-to on the record
    // (twinFrom-twinTo for the template model's turned bounds).
    struct SSquare {
        int centre, from, to, twinFrom, twinTo;
    };
    std::vector<SOp> ops;
    std::vector<STest> tests;
    std::vector<int> bounds;
    std::vector<SSquare> squares;
};

// Sub-kinds are matched exactly, so a combined value such as 3 gets the empty form, which draws
// nothing, cannot be hit and has empty bounds. The tables are static because callers hold
// references to them.
const CButtonHoleForm& FormOf(int subKind) {
    static const CButtonHoleForm none{};
    static const CButtonHoleForm slit{{{'S', 0, 1}, {'S', 2, 3}, {'S', 4, 5}},
                                      {{'D', {0, 1}}, {'D', {2, 3}}, {'D', {4, 5}}},
                                      {0, 1, 2, 3, 4, 5},
                                      {}};
    // The record comes from Taper: 0 the eye, 1 and 2 the joints, 3 the tip, 4 the slit's start.
    // An arc's start and end give directions, its size comes from the parameter; the same index
    // twice, as in 4, 4, stands for a whole circle.
    static const CButtonHoleForm keyhole{
        {{'S', 4, 3}, {'S', 2, 3}, {'S', 1, 3}, {'A', 0, 2, 1, 1}, {'A', 0, 4, 4, 0}},
        {{'E', {0}, 1}, {'P', {1, 2, 3}}, {'S', {1, 3}}, {'S', {2, 3}}},
        {1, 2, 3},
        {{0, 0, 2, 0, 2}}};
    // The move and the five lines trace one outline, 1-4-6-7-5-2, which stays open at the eye; the
    // arc from 2 to 1 closes it. Their order therefore matters, unlike that of the separate 'S'
    // segments.
    static const CButtonHoleForm neck{
        {{'S', 8, 3}, {'M', 1}, {'L', 4}, {'L', 6}, {'L', 7}, {'L', 5}, {'L', 2}, {'S', 4, 5}, {'A', 0, 2, 1, 1},
         {'A', 0, 8, 8, 0}},
        {{'E', {0}, 1}, {'P', {1, 2, 5, 7, 6, 4}}, {'S', {1, 4}}, {'S', {4, 6}}, {'S', {6, 7}}, {'S', {7, 5}},
         {'S', {5, 2}}},
        {1, 2, 3, 4, 5, 6, 7},
        {{0, 0, 2, 0, 2}}};
    static const CButtonHoleForm barred{
        {{'S', 4, 3}, {'S', 2, 3}, {'S', 1, 3}, {'S', 5, 6}, {'A', 0, 2, 1, 1}, {'A', 0, 4, 4, 0}},
        {{'E', {0}, 1}, {'P', {1, 2, 3}}, {'S', {1, 3}}, {'S', {2, 3}}, {'S', {5, 6}}},
        {1, 2, 3, 5, 6},
        {{0, 0, 2, 0, 2}}};
    static const CButtonHoleForm parallel{
        {{'S', 1, 5}, {'S', 3, 4}, {'S', 2, 6}, {'S', 7, 8}, {'A', 0, 3, 3, 0}, {'A', 0, 3, 2, 1}},
        {{'E', {0}, 1}, {'P', {2, 3, 4, 6}}, {'S', {3, 4}}, {'S', {2, 6}}, {'S', {7, 8}}},
        {2, 3, 4, 5, 6, 7, 8},
        {{0, 0, 2, 0, 2}}};
    // The second eye's square is measured from 1 to 6, or from 0 to 3 on the first eye for the
    // twin bounds. It is the one square whose two pairs differ.
    static const CButtonHoleForm twoEyes{
        {{'S', 2, 5}, {'S', 4, 7}, {'S', 3, 6}, {'A', 0, 4, 4, 0}, {'A', 0, 4, 3, 1}, {'A', 1, 5, 5, 0},
         {'A', 1, 6, 7, 1}},
        {{'E', {0}, 1}, {'E', {1}, 1}, {'P', {3, 4, 7, 6}}, {'S', {4, 7}}, {'S', {3, 6}}},
        {3, 4, 6, 7},
        {{0, 0, 3, 0, 3}, {1, 1, 6, 0, 3}}};
    static const CButtonHoleForm plain{{{'S', 0, 1}}, {{'S', {0, 1}}}, {0, 1}, {}};
    static const CButtonHoleForm boxed{
        {{'S', 0, 1}, {'S', 2, 4}, {'S', 3, 5}, {'S', 2, 3}, {'S', 4, 5}},
        {{'P', {2, 4, 5, 3}}, {'S', {2, 4}}, {'S', {4, 5}}, {'S', {5, 3}}, {'S', {3, 2}}},
        {0, 1, 2, 3, 4, 5},
        {}};
    static const CButtonHoleForm eyelet{{{'A', 0, 1, 1, 0}, {'A', 0, 2, 2, 1}}, {{'E', {0}, 1}}, {}, {{0, 0, 2, 0, 2}}};
    switch (subKind) {
    case 1: return slit;
    case 2: return keyhole;
    case 4: return neck;
    case 8: return barred;
    case 16: return parallel;
    case 32: return twoEyes;
    case 64: return plain;
    case 128: return boxed;
    case 256: return eyelet;
    default: return none;
    }
}

// (u, v) of the own frame as a model point turned about P: offsets summed in
// 64 bits.
CPoint Turned(const CPoint& P, double s, double c, I u, I v) {
    // u runs along the button hole's axis and v across it; with sine 0 and cosine 1 the point
    // stays at P + (u, v).
    CPoint q(Clamp(P.x + u), Clamp(P.y + v));
    RotatePointInPlace(q, P, s, c);
    return q;
}

// A joint whose offsets are doubles: added to P first, then rounded.
CPoint TurnedAt(const CPoint& P, double s, double c, double x, double y) {
    CPoint q(RoundClamp(P.x + x), RoundClamp(P.y + y));
    RotatePointInPlace(q, P, s, c);
    return q;
}

// NaN, as from 0 / 0, is tested first because std::clamp would hand it back. It becomes 1, so acos
// gives 0 and the joints fall on the axis.
double Clamped(double v) { return std::isnan(v) ? 1.0 : std::clamp(v, -1.0, 1.0); }

// The straight records of 1 and 128: the cut line and a bar across each end.
void SlitWithBars(const CPoint& P, double s, double c, I L, I W, I O, CPoint* out) {
    // L is the cut's length, O how far it starts before P, W the bars' length. L 200, W 41, O 30
    // give a cut from u = -30 to 170 and bars from v = -20 to 20, since the half is truncated.
    const I h = W / 2;
    out[0] = Turned(P, s, c, -O, 0);
    out[1] = Turned(P, s, c, -O + L, 0);
    out[2] = Turned(P, s, c, -O, -h);
    out[3] = Turned(P, s, c, -O, h);
    out[4] = Turned(P, s, c, -O + L, -h);
    out[5] = Turned(P, s, c, -O + L, h);
}

// Where the tangents from the tip at u = c - b touch the eyelet of radius b.
void TaperJoints(I b, I c, double& kc, double& ks) {
    // The radius to a touching point is at right angles to the tangent, so its cosine is the
    // radius over the tip's distance. With b 30 and c 80 the tip is 50 away, the ratio 0.6 and the
    // joint (18, 24). A tip inside the eyelet gives a ratio above 1, clamped so that both joints
    // meet at (b, 0).
    const double alpha = std::acos(Clamped(static_cast<double>(b) / static_cast<double>(c - b)));
    kc = static_cast<double>(b) * std::cos(alpha);
    ks = static_cast<double>(b) * std::sin(alpha);
}

// Where the side lines d / 2 either side of the axis meet the eyelet of radius b.
void SideJoints(I b, I d, double& kc, double& ks) {
    // With b 50 and d 60 the ratio is 0.6 and the joint lies at (40, 30). Callers come here when d
    // is below 2 * b; from there on the lines no longer cut the circle at two separate points.
    const double alpha = std::asin(Clamped(d / 2.0 / static_cast<double>(b)));
    kc = static_cast<double>(b) * std::cos(alpha);
    ks = static_cast<double>(b) * std::sin(alpha);
}

// The eye tapering to the tip: P, the two joints, the tip and the slit end.
void Taper(const CPoint& P, double s, double c, I a, I b, I len, CPoint* out) {
    double kc = 0.0, ks = 0.0;
    TaperJoints(b, len, kc, ks);
    out[0] = P;
    out[1] = Turned(P, s, c, RoundClamp(kc), RoundClamp(ks));
    // The rounded value is negated, in 64 bits, so the two joints lie exactly opposite each other
    // before the turn and the smallest int cannot overflow.
    out[2] = Turned(P, s, c, RoundClamp(kc), -I{RoundClamp(ks)});
    out[3] = Turned(P, s, c, len - b, 0);
    out[4] = Turned(P, s, c, a, 0);
}

void BuildNeck(const CPoint& P, double s, double c, I a, I b, I len, I d, I e, CPoint* out) {
    // The box, d long and e wide, ends at len - b, so the whole shape measures len from the back
    // of the eye. The tangent runs from the eye to the box corner (A, e / 2): beta adds the
    // corner's own angle to the tangent angle. With len 90, b 30, d 20, e 60, A is 40 and k 50;
    // the angles of 0.8 and 0.6 add up to 90 degrees and the joint is (0, 30), level with the
    // corner.
    const I A = len - b - d;
    const double half = e / 2.0;
    const double k = std::sqrt(static_cast<double>(A) * static_cast<double>(A) + half * half);
    const double beta = std::acos(Clamped(static_cast<double>(A) / k)) + std::acos(Clamped(static_cast<double>(b) / k));
    const double kc = static_cast<double>(b) * std::cos(beta);
    const double ks = static_cast<double>(b) * std::sin(beta);
    const I h = RoundClamp(e / 2.0);
    out[0] = P;
    out[1] = Turned(P, s, c, RoundClamp(kc), RoundClamp(ks));
    out[2] = Turned(P, s, c, RoundClamp(kc), -I{RoundClamp(ks)});
    out[3] = Turned(P, s, c, A, 0);
    out[4] = Turned(P, s, c, A, h);
    out[5] = Turned(P, s, c, A, -h);
    out[6] = Turned(P, s, c, A + d, h);
    out[7] = Turned(P, s, c, A + d, -h);
    out[8] = Turned(P, s, c, a, 0);
}

void BuildParallel(const CPoint& P, double s, double c, I a, I b, I len, I d, I e, CPoint* out) {
    const I h = e / 2;
    out[0] = P;
    out[1] = Turned(P, s, c, a, 0);
    out[5] = Turned(P, s, c, len - b, 0);
    out[7] = Turned(P, s, c, len - b, -h);
    out[8] = Turned(P, s, c, len - b, h);
    // Sides at least as far apart as the eye is wide start beside its centre at v = -b and b, and
    // their far ends are the bar's ends. Points 7 and 8 must therefore be set before this branch.
    if (d >= 2 * b) {
        out[3] = Turned(P, s, c, 0, -b);
        out[2] = Turned(P, s, c, 0, b);
        out[4] = out[7];
        out[6] = out[8];
        return;
    }
    double kc = 0.0, ks = 0.0;
    SideJoints(b, d, kc, ks);
    out[3] = TurnedAt(P, s, c, kc, -ks);
    out[2] = TurnedAt(P, s, c, kc, ks);
    out[4] = Turned(P, s, c, len - b, -(d / 2));
    out[6] = Turned(P, s, c, len - b, d / 2);
}

void BuildTwoEyes(const CPoint& P, double s, double c, I a, I b, I len, I d, CPoint* out) {
    // Distance between the eye centres; len covers both eyes from edge to edge. With len 100 and b
    // 10 the second centre is at 80 and the shape runs from -10 to 90.
    const I q = len - 2 * b;
    out[0] = P;
    out[1] = Turned(P, s, c, q, 0);
    out[2] = Turned(P, s, c, a, 0);
    out[5] = Turned(P, s, c, q - a, 0);
    if (d >= 2 * b) {
        out[4] = Turned(P, s, c, 0, -b);
        out[3] = Turned(P, s, c, 0, b);
        out[7] = Turned(P, s, c, q, -b);
        out[6] = Turned(P, s, c, q, b);
        return;
    }
    double kc = 0.0, ks = 0.0;
    SideJoints(b, d, kc, ks);
    out[4] = TurnedAt(P, s, c, kc, -ks);
    out[3] = TurnedAt(P, s, c, kc, ks);
    out[7] = TurnedAt(P, s, c, static_cast<double>(q) - kc, -ks);
    out[6] = TurnedAt(P, s, c, static_cast<double>(q) - kc, ks);
}

int ParamOf(const std::vector<int>& params, int i) {
    // A missing parameter counts as 0, so a short list cannot be read past its end.
    return i >= 0 && static_cast<std::size_t>(i) < params.size() ? params[static_cast<std::size_t>(i)] : 0;
}

template <class Device>
void Emit(int subKind, const std::vector<int>& params, const CButtonHoleRecord& r, Device* device,
          const CViewTransform& view, const CPlacement* placement) {
    if (!device) return;
    const int n = ButtonHolePointCount(subKind);
    // Has to hold the largest number ButtonHolePointCount returns, 9. The points are converted
    // once up front, as several operations share them; a null placement applies the view alone.
    CPoint s[kButtonHoleMaxPoints];
    for (int i = 0; i < n; ++i) {
        const CPoint& p = r[static_cast<std::size_t>(i)];
        s[i] = placement ? view.ModelToScreen(p, *placement) : view.ModelToScreen(p);
    }
    for (const CButtonHoleForm::SOp& op : FormOf(subKind).ops) {
        switch (op.kind) {
        case 'S':
            device->MoveTo(s[op.a].x, s[op.a].y);
            device->LineTo(s[op.b].x, s[op.b].y);
            break;
        case 'M': device->MoveTo(s[op.a].x, s[op.a].y); break;
        case 'L': device->LineTo(s[op.a].x, s[op.a].y); break;
        case 'A': {
            // The stored radius in output units; none below one.
            const I radius = RoundClamp(ParamOf(params, op.param) / view.Scale());
            // A radius of 40 at scale 4 becomes 10 and the arc's box reaches 10 units each way
            // from the centre; a radius of 1 rounds to 0 and is skipped.
            if (radius < 1) break;
            const CPoint& c = s[op.a];
            device->Arc(Clamp(c.x - radius), Clamp(c.y - radius), Clamp(c.x + radius), Clamp(c.y + radius), s[op.b].x,
                        s[op.b].y, s[op.c].x, s[op.c].y);
            break;
        }
        default: break;
        }
    }
}

}  // namespace

// Must equal the highest parameter index BuildButtonHole reads for the sub-kind, plus one.
int ButtonHoleParamCount(int subKind) {
    switch (subKind) {
    case 64:
    case 256: return 2;
    case 1:
    case 2:
    case 128: return 3;
    case 32: return 4;
    case 4:
    case 8:
    case 16: return 5;
    default: return 0;
    }
}

int ButtonHolePointCount(int subKind) {
    switch (subKind) {
    case 1:
    case 128: return 6;
    case 2: return 5;
    case 4:
    case 16: return 9;
    case 8: return 7;
    case 32: return 8;
    case 64: return 2;
    case 256: return 3;
    default: return 0;
    }
}

void BuildButtonHole(int subKind, const std::vector<int>& params, CPoint P, double s, double c,
                     CButtonHoleRecord& out) {
    // Slots past the sub-kind's point count keep their earlier contents, and an unknown sub-kind
    // leaves the whole record untouched.
    auto p = [&params](int i) { return I{ParamOf(params, i)}; };
    CPoint* o = out.data();
    switch (subKind) {
    case 1:
    case 128: SlitWithBars(P, s, c, p(0), p(1), p(2), o); break;
    case 2: Taper(P, s, c, p(0), p(1), p(2), o); break;
    case 4: BuildNeck(P, s, c, p(0), p(1), p(2), p(3), p(4), o); break;
    case 8: {
        Taper(P, s, c, p(0), p(1), p(2), o);
        // The tapered shape with a bar across it, p(4) short of the tip. With p(1) 30, p(2) 80 and
        // p(4) 10 the tip is at 50 and the bar at 40.
        const I h = p(3) / 2;
        o[5] = Turned(P, s, c, p(2) - p(1) - p(4), -h);
        o[6] = Turned(P, s, c, p(2) - p(1) - p(4), h);
        break;
    }
    case 16: BuildParallel(P, s, c, p(0), p(1), p(2), p(3), p(4), o); break;
    case 32: BuildTwoEyes(P, s, c, p(0), p(1), p(2), p(3), o); break;
    case 64:
        o[0] = Turned(P, s, c, -p(1), 0);
        o[1] = Turned(P, s, c, -p(1) + p(0), 0);
        break;
    case 256:
        o[0] = P;
        o[1] = Turned(P, s, c, p(0), 0);
        o[2] = Turned(P, s, c, p(1), 0);
        break;
    default: break;
    }
}

CRect ButtonHoleBounds(int subKind, const CButtonHoleRecord& r, const CPoint* turnCentre, double sine, double cosine,
                       bool twinTurnedEyes) {
    const CButtonHoleForm& form = FormOf(subKind);
    // Without this return an empty form would carry the extreme starting values into the
    // rectangle.
    if (form.bounds.empty() && form.squares.empty()) return CRect();
    I l = std::numeric_limits<I>::max(), t = l;
    I rt = std::numeric_limits<I>::min(), b = rt;
    const auto widen = [&](I x, I y) {
        l = std::min(l, x);
        t = std::min(t, y);
        rt = std::max(rt, x);
        b = std::max(b, y);
    };
    const auto turned = [&](CPoint p) {
        if (turnCentre) RotatePointInPlace(p, *turnCentre, sine, cosine);
        return p;
    };
    for (int i : form.bounds) {
        const CPoint p = turned(r[static_cast<std::size_t>(i)]);
        widen(p.x, p.y);
    }
    for (const CButtonHoleForm::SSquare& sq : form.squares) {
        // The twin pair applies only when the bounds are turned as well. A circle looks the same
        // after a turn, so just its centre is turned while the radius is measured on the record as
        // stored.
        const bool twin = turnCentre && twinTurnedEyes;
        const int from = twin ? sq.twinFrom : sq.from;
        const int to = twin ? sq.twinTo : sq.to;
        double exact = 0.0;
        PointDistanceEx(r[static_cast<std::size_t>(from)], r[static_cast<std::size_t>(to)], exact);
        const I e = RoundClamp(exact);
        const CPoint c = turned(r[static_cast<std::size_t>(sq.centre)]);
        widen(I{c.x} - e, I{c.y} - e);
        widen(I{c.x} + e, I{c.y} + e);
    }
    // Right and bottom lie one past the outermost point, as a rectangle excludes those edges:
    // radius 30 about (100, 100) gives 70 to 131.
    return CRect(Clamp(l), Clamp(t), Clamp(rt + 1), Clamp(b + 1));
}

int ButtonHoleHit(int subKind, const std::vector<int>& params, const CButtonHoleRecord& r, CPoint q,
                  double tolerance, double* distance) {
    const auto at = [&r](int i) { return r[static_cast<std::size_t>(i)]; };
    // The first test that hits ends the search, so the distance is that test's and not necessarily
    // the smallest. Eyelets and polygons stand before the segments, which makes a point inside the
    // shape report 0 instead of its distance to an edge.
    for (const CButtonHoleForm::STest& t : FormOf(subKind).tests) {
        double d = 0.0;
        bool hit = false;
        switch (t.kind) {
        case 'E': {
            double exact = 0.0;
            PointDistanceEx(q, at(t.points[0]), exact);
            // Measured from the rim, and 0 inside it. With radius 30 and tolerance 5, a point 34
            // from the centre hits at distance 4 and one at 35 misses; with tolerance 0 even the
            // centre misses.
            d = std::max(exact - ParamOf(params, t.param), 0.0);
            hit = d < tolerance;
            break;
        }
        case 'P': {
            CPointList polygon;
            for (int i : t.points) polygon.AddTail(at(i));
            hit = IsPointInPolygonOrOn(q.x, q.y, polygon) != 0;
            d = 0.0;
            break;
        }
        case 'S': {
            CPoint foot;
            const CPoint a = at(t.points[0]), b = at(t.points[1]);
            hit = NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, q.x, q.y, foot, d) != 0;
            break;
        }
        case 'D':
            d = DistanceToSegment(q, at(t.points[0]), at(t.points[1]));
            hit = d <= tolerance;
            break;
        default: break;
        }
        if (hit) {
            if (distance) *distance = d;
            return 1;
        }
    }
    return 0;
}

void EmitButtonHole(int subKind, const std::vector<int>& params, const CButtonHoleRecord& r, CDC* dc,
                    const CViewTransform& view, const CPlacement* placement) {
    Emit(subKind, params, r, dc, view, placement);
}

void EmitButtonHole(int subKind, const std::vector<int>& params, const CButtonHoleRecord& r, CPlotJob* job,
                    const CViewTransform& view, const CPlacement* placement) {
    Emit(subKind, params, r, job, view, placement);
}
