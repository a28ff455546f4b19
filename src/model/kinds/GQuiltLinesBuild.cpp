// Quilting line generation for one size: the region outline from the ranges,
// the prototype between the two reference points, its repetition along its
// direction and sideways at the spacing (a second, turned family when the
// lines cross), and the clipping to the region.
#include "model/kinds/GQuiltLines.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
// Pens of the main line and the companions at offsets A and B per straight
// pattern code: 0 solid, 1 dashed, -1 not drawn.
struct CQuiltPens {
    int code;
    int pens[3];
};
// The codes come in groups that BuildPrototype and AddFamily test by range: 1 and 2 draw the main
// line alone, 4 to 32 add the companion at A, and 64 to 8192 use all three lines. A new code has
// to fit its group, or the offset checks and the sideways step no longer match the lines drawn.
constexpr CQuiltPens kQuiltPens[] = {
    {1, {0, -1, -1}},   {2, {1, -1, -1}},  {4, {1, 1, -1}},   {8, {1, 0, -1}},   {16, {0, 1, -1}},
    {32, {0, 0, -1}},   {64, {1, 1, 1}},   {128, {1, 1, 0}},  {256, {0, 1, 1}},  {512, {0, 1, 0}},
    {1024, {1, 0, 1}},  {2048, {1, 0, 0}}, {4096, {0, 0, 1}}, {8192, {0, 0, 0}}};

// An unknown code yields -1 for each line, so it draws no straight part.
int QuiltPenOf(int code, int line) {
    for (const CQuiltPens& p : kQuiltPens)
        if (p.code == code) return p.pens[line];
    return -1;
}

// A length's absolute value; |INT_MIN| does not fit and stays the largest int.
int QuiltAbs(int v) { return static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(v)), INT_MAX)); }

// Saturates instead of wrapping, so a copy moved far out stays on its own side of the coordinate
// range.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

CPoint ShiftedBy(CPoint p, long long dx, long long dy) { return CPoint(ClampToInt(p.x + dx), ClampToInt(p.y + dy)); }

// The point at distance d from `from` towards `to` (from itself when they meet).
CPoint QuiltToward(CPoint from, CPoint to, double d) {
    // The differences are taken in double because two int coordinates far apart can differ by more
    // than an int holds. The distance d may exceed the segment and then extends it: from (0,0)
    // towards (30,40) with d = 100 gives (60,80).
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    if (!(l > 0.0)) return from;
    return CPoint(RoundClamp(from.x + dx / l * d), RoundClamp(from.y + dy / l * d));
}

// A quarter turn about the centre: sine -1 turns by -90 degrees, +1 by +90.
CPoint QuarterTurn(CPoint p, CPoint centre, double sine) {
    RotatePointInPlace(p, centre, sine, 0.0);
    return p;
}

// Half of the vector a -> b, per coordinate with integer division.
CPoint HalfVector(CPoint a, CPoint b) {
    // Division truncates towards zero, so adding this to a can differ by one unit from Midpoint:
    // for x from -3 to 0, -3 + 3/2 is -2, while Midpoint gives -3/2 = -1.
    return CPoint(ClampToInt((static_cast<long long>(b.x) - a.x) / 2), ClampToInt((static_cast<long long>(b.y) - a.y) / 2));
}

CPoint Midpoint(CPoint a, CPoint b) {
    return CPoint(ClampToInt((static_cast<long long>(a.x) + b.x) / 2), ClampToInt((static_cast<long long>(a.y) + b.y) / 2));
}

std::vector<CPoint> PointsOf(const CPointList& list) {
    std::vector<CPoint> out;
    out.reserve(static_cast<std::size_t>(list.GetCount()));
    for (const CPoint& p : list) out.push_back(p);
    return out;
}

CPoint PlusVector(CPoint p, CPoint v) { return ShiftedBy(p, v.x, v.y); }

// The arc a -> g -> b with the distance of every inner point from the line
// a b multiplied by r; false when no arc goes through the three points.
bool ScaledArc(CPoint a, CPoint g, CPoint b, double r, double tol, CPointList* out) {
    // The guide point g sets the side and the shape of the arc, r then flattens or stretches it.
    // With the chord as axis, an arc point 25 units off it and r = 0.4 ends up 10 units off.
    out->RemoveAll();
    if (!ArcPolylineThrough3Points(a.x, a.y, g.x, g.y, b.x, b.y, *out, tol)) {
        out->RemoveAll();
        return false;
    }
    POSITION first = out->GetHeadPosition(), last = out->GetTailPosition();
    for (POSITION pos = first; pos; pos = CPointList::NextPosition(pos)) {
        // The two end points keep their exact place, so an arc joins the next one and the next
        // repeat without a gap.
        if (pos == first || pos == last) continue;
        const CPoint x = out->GetAt(pos);
        CPoint foot;
        FootOnLinePts(a, b, x, foot);
        out->SetAt(pos, CPoint(RoundClamp(foot.x + (static_cast<double>(x.x) - foot.x) * r),
                               RoundClamp(foot.y + (static_cast<double>(x.y) - foot.y) * r)));
    }
    return true;
}

CGPolyPart TwoPointPart(int pen, CPoint a, CPoint b) {
    CGPolyPart part;
    part.m_nType = pen;
    part.m_points.AddTail(a);
    part.m_points.AddTail(b);
    return part;
}

// The points a family line of this prototype holds after n repeats each way:
// straight parts stay two points.
double FamilyLinePoints(const CGPolyPartList& prototype, long long n) {
    // Counted in double so that a huge n cannot overflow before the budget check. A three-point
    // part repeated twice each way holds (3 - 1) * 5 + 1 = 11 points, since neighbouring repeats
    // share a point.
    double points = 0.0;
    for (const CGPolyPart& part : prototype) {
        const int c = part.m_points.GetCount();
        points += c == 2 ? 2.0 : (c - 1.0) * (2.0 * static_cast<double>(n) + 1.0) + 1.0;
    }
    return points;
}
}  // namespace

// ---- region outline ---------------------------------------------------------------------------------

void CGQuiltLines::BuildOutline(int size, CPointList* out) {
    out->RemoveAll();
    const int n = static_cast<int>(m_Ranges.size());
    if (n == 0) return;
    const int u = UnitsPerMM();
    // The walk starts at the first range that has no curve, or at the last range when every one
    // has a curve. The chain is closed, so this only rotates the order: with four ranges and range
    // 1 the first without a curve, it runs 1, 2, 3, 0.
    int first = n - 1;
    for (int i = 0; i < n; ++i) {
        if (!m_Ranges[static_cast<std::size_t>(i)]->m_pCurve) {
            first = i;
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        const CGCurveRange* r = m_Ranges[static_cast<std::size_t>((first + i) % n)];
        CPoint s, e;
        // A range whose start or end has no position in this size adds nothing, and the outline
        // then runs straight from the part before it to the part after it.
        if (!PositionIn(r->m_pStart, size, &s) || !PositionIn(r->m_pEnd, size, &e)) continue;
        CPointList part;
        if (r->m_pCurve) {
            // Equal start and end points stand for the whole curve, which an extraction between
            // two points could not express.
            if (r->m_pStart == r->m_pEnd) {
                if (m_Params.extendToSeam)
                    r->m_pCurve->GetSeamPolyline(size, &part);
                else
                    r->m_pCurve->GetPolyline(size, &part);
            } else if (!m_Params.extendToSeam) {
                CPointList net;
                r->m_pCurve->GetPolyline(size, &net);
                ExtractClosedPartForward(u, net, s.x, s.y, e.x, e.y, part);
            } else {
                CPointList net, seam;
                r->m_pCurve->GetPolyline(size, &net);
                r->m_pCurve->GetSeamPolyline(size, &seam);
                if (seam.IsEmpty()) continue;
                // The head is repeated at the tail while the crossings are sought, so that the
                // segment from the last seam point back to the first can be hit too. It is taken
                // off again before the closed extraction below.
                seam.AddTail(seam.GetHead());
                // Each end moves out along the net curve's normal to the
                // nearest crossing with the seam outline.
                const auto onSeam = [&](CPoint p) {
                    double a = 0.0, b = 0.0, c = 0.0;
                    CPointList hits;
                    // Without a normal or a crossing the end stays where it is on the net curve,
                    // so the range is still extracted from that position.
                    if (!NormalLineOnOutline(u, net, p.x, p.y, u, a, b, c) ||
                        !IntersectLinePolyline(a, b, c, seam, hits) || hits.IsEmpty())
                        return p;
                    int dist = 0;
                    return NearestPointInList(p.x, p.y, hits, dist);
                };
                const CPoint s2 = onSeam(s), e2 = onSeam(e);
                seam.RemoveTail();
                ExtractClosedPartForward(u, seam, s2.x, s2.y, e2.x, e2.y, part);
            }
        } else if (r->m_pLine) {
            CPointList line;
            r->m_pLine->BuildSizePolyline(size, &line);
            ExtractOpenPart(u, line, s.x, s.y, e.x, e.y, part);
        } else {
            // A range with neither curve nor line is the straight connection between its two
            // points.
            part.AddTail(s);
            part.AddTail(e);
        }
        out->AddTail(part);
    }
    // Neighbouring ranges both contribute the point where they meet, so the joined list holds
    // repeats until here.
    RemoveDuplicatePoints(*out);
}

// ---- prototype --------------------------------------------------------------------------------------

int CGQuiltLines::BuildPrototype(CPoint p, CPoint q, CGPolyPartList* out) {
    out->RemoveAll();
    CQuiltParams& v = m_Params;
    // This writes to the stored parameters, and it must come first: the tests against zero below,
    // BuildCurvePart and the step sum in AddFamily work with lengths that are not negative.
    for (int* length : {&v.offsetA, &v.offsetB, &v.curvePeriod, &v.curveHeight, &v.spacing}) *length = QuiltAbs(*length);
    if (p == q) return 0;
    // A code that needs a companion gives no prototype at all, not even the curve part, when the
    // offset it depends on is zero. For the codes from 64 on only offset B is tested; a zero
    // offset A there just leaves out that companion.
    if ((v.straightPattern >= 4 && v.straightPattern <= 32 && v.offsetA == 0) ||
        (v.straightPattern >= 64 && v.straightPattern <= 8192 && v.offsetB == 0))
        return 0;
    const int u = UnitsPerMM();
    // With a curve pattern the prototype is exactly one period long, which the arc heights in
    // BuildCurvePart rely on. Otherwise its length is arbitrary, 100 mm, because straight parts
    // are merged again when repeated.
    const double length = v.curvePattern && v.curvePeriod > 0 ? v.curvePeriod : 100.0 * u;
    // With crossing families the direction angle turns the line from P to Q about P. It is applied
    // before the length is set, so rounding in the turn does not alter the length.
    if (v.crossing) {
        const double a = v.directionAngle * kPi / 180.0;
        RotatePointInPlace(q, p, std::sin(a), std::cos(a));
    }
    q = QuiltToward(p, q, length);
    if (p == q) return 0;

    // The straight lines, and the companion the battlement and scallop stand on.
    CPoint base[2] = {p, q};
    if (v.straightPattern) {
        const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
        const double l = std::sqrt(dx * dx + dy * dy);
        CPoint lines[3][2] = {{p, q}, {p, q}, {p, q}};
        // Both ends get the same rounded shift, so a companion keeps the exact direction and
        // length of the main line.
        const auto shifted = [&](CPoint(&line)[2], double vx, double vy) {
            const long long sx = std::llround(vx), sy = std::llround(vy);
            line[0] = ShiftedBy(p, sx, sy);
            line[1] = ShiftedBy(q, sx, sy);
        };
        // A and B lie on opposite sides of the main line. For P = (0,0), Q = (100,0), A = 20 and B
        // = 30, the companion at A runs at y = -20 and the one at B at y = 30.
        if (v.offsetA) shifted(lines[1], dy / l * v.offsetA, -dx / l * v.offsetA);
        if (v.offsetB) shifted(lines[2], -dy / l * v.offsetB, dx / l * v.offsetB);
        if (v.offsetB) {
            base[0] = lines[2][0];
            base[1] = lines[2][1];
        } else if (v.offsetA) {
            base[0] = lines[1][0];
            base[1] = lines[1][1];
        }
        // The order main, A, B matters: BuildCurvePart takes the head and tail of this list as the
        // outer lines, and AddFamily takes its direction from the head.
        for (int i = 0; i < 3; ++i) {
            const int pen = QuiltPenOf(v.straightPattern, i);
            if (pen >= 0 && (i == 0 || (i == 1 ? v.offsetA : v.offsetB))) out->AddTail(TwoPointPart(pen, lines[i][0], lines[i][1]));
        }
    }
    CGPolyPart curve;
    // The curve part goes last, after BuildCurvePart has judged its placement by the number of
    // straight parts. If it fails, the straight lines still stand.
    if (BuildCurvePart(p, q, *out, base, &curve)) out->AddTail(curve);
    return out->IsEmpty() ? 0 : 1;
}

bool CGQuiltLines::BuildCurvePart(CPoint p, CPoint q, const CGPolyPartList& straight, const CPoint lastCompanion[2],
                                  CGPolyPart* out) const {
    const CQuiltParams& v = m_Params;
    const int h = v.curveHeight, period = v.curvePeriod;
    if (!v.curvePattern || h == 0 || period == 0) return false;
    const double tol = UnitsPerMM() * 0.05;
    out->m_nType = 0;
    out->m_points.RemoveAll();
    CPoint c1 = p, c2 = q;
    switch (v.curvePattern) {
    case QUILT_WAVE: {
        // Between exactly two straight lines the wave's axis moves from the main line towards the
        // companion by half the wave height; in the other cases the axis is P Q itself.
        if (straight.GetCount() == 2 && straight.GetHead().m_points.GetCount() == 2 &&
            straight.GetTail().m_points.GetCount() == 2) {
            const CPointList& l0 = straight.GetHead().m_points;
            const CPointList& l1 = straight.GetTail().m_points;
            c1 = QuiltToward(p, Midpoint(l0.GetHead(), l1.GetHead()), h / 2.0);
            c2 = QuiltToward(q, Midpoint(l0.GetTail(), l1.GetTail()), h / 2.0);
        }
        const CPoint m = Midpoint(c1, c2);
        // Each half wave starts as a semicircle over half a period, of radius period / 4, and r
        // scales it to height h / 2. With period 100 and h 20 the radius is 25, r is 0.4 and the
        // height 10, so the wave spans 20 from crest to trough.
        const double r = 2.0 * h / period;
        // The guide point is the chord's middle moved a quarter period sideways. The opposite
        // signs in g1 and g2 put the two bulges on opposite sides of the axis.
        const CPoint g1 = PlusVector(QuarterTurn(QuiltToward(c1, m, period / 4.0), c1, -1.0), HalfVector(c1, m));
        const CPoint g2 = PlusVector(QuarterTurn(QuiltToward(m, c2, period / 4.0), m, 1.0), HalfVector(m, c2));
        CPointList first, second;
        if (!ScaledArc(c1, g1, m, r, tol, &first) || !ScaledArc(m, g2, c2, r, tol, &second)) return false;
        out->m_points = first;
        out->m_points.AddTail(second);
        // Both arcs contain the middle point m, which would otherwise stand twice in the part.
        RemoveDuplicatePointsOpen(out->m_points);
        return true;
    }
    case QUILT_ZIGZAG: {
        // Beside three lines the zigzag stands on the last one, beside two on P Q. With one line
        // or none its base moves h / 2 to one side and the apex lies h to the other, so that it is
        // centred: h = 20 puts the base 10 off P Q and the apex 10 off on the far side.
        if (straight.GetCount() == 3) {
            const CPointList& l2 = straight.GetTail().m_points;
            c1 = l2.GetHead();
            c2 = l2.GetTail();
        } else if (straight.GetCount() != 2) {
            const CPoint side = QuarterTurn(QuiltToward(p, q, h / 2.0), p, 1.0);
            c1 = ShiftedBy(p, static_cast<long long>(side.x) - p.x, static_cast<long long>(side.y) - p.y);
            c2 = ShiftedBy(q, static_cast<long long>(side.x) - p.x, static_cast<long long>(side.y) - p.y);
        }
        const CPoint apex = PlusVector(QuarterTurn(QuiltToward(c1, c2, h), c1, -1.0), HalfVector(c1, c2));
        out->m_points = CPointList{c1, apex, c2};
        return true;
    }
    case QUILT_BATTLEMENT: {
        c1 = lastCompanion[0];
        c2 = lastCompanion[1];
        const CPoint k = QuarterTurn(QuiltToward(c1, c2, h), c1, -1.0);
        // One period is a rise of h, a flat half period, the drop to the middle of the base and a
        // flat run to c2. The rise at c2 comes from the next repeat.
        out->m_points = CPointList{c1, k, PlusVector(k, HalfVector(c1, c2)), Midpoint(c1, c2), c2};
        return true;
    }
    case QUILT_SCALLOP: {
        c1 = lastCompanion[0];
        c2 = lastCompanion[1];
        // The guide makes a semicircle of radius period / 2, which the factor 2h / period brings
        // to height h: for period 100 and h 20, 50 * 0.4 = 20.
        const CPoint g = PlusVector(QuarterTurn(QuiltToward(c1, c2, period / 2.0), c1, -1.0), HalfVector(c1, c2));
        return ScaledArc(c1, g, c2, 2.0 * h / period, tol, &out->m_points);
    }
    default:
        return false;
    }
}

// ---- repetition -------------------------------------------------------------------------------------

long long CGQuiltLines::CountRepeats(CPoint l1, CPoint l2, const CPoint* points, int count) {
    // The segment plays two parts: its line is what the distances are measured from, at right
    // angles, and its length is the step. Callers therefore pass a segment perpendicular to the
    // direction of repetition. A farthest point at 1040 with a step of 100 gives llround(10.4) + 2
    // = 12.
    if (l1 == l2 || !points || count < 3) return 0;
    double far = 0.0;
    for (int i = 0; i < count; ++i) {
        CPoint foot;
        FootOnLinePts(l1, l2, points[i], foot);
        double d = 0.0;
        PointDistanceEx(points[i], foot, d);
        far = std::max(far, d);
    }
    double length = 0.0;
    PointDistanceEx(l1, l2, length);
    // In 64 bits: a short line against a large region gives more than an int
    // holds, which the point budget then refuses.
    const double ratio = std::min(far / length, 1e15);
    return std::llround(ratio) + 2;
}

void CGQuiltLines::ExtendFamily(CGPolyPartList* family, const CGPolyPartList& prototype, CPoint e, long long k,
                                int side) {
    // Each call joins one repeat to the ends already there, so k has to run 1, 2, 3 and so on for
    // each side; a skipped k would leave a gap bridged by a straight segment. Family and prototype
    // parts are paired by position, hence the equal counts.
    if (family->IsEmpty() || family->GetCount() != prototype.GetCount() || (e.x == 0 && e.y == 0) || k < 1) return;
    const long long dx = (side ? k : -k) * e.x, dy = (side ? k : -k) * e.y;
    POSITION fp = family->GetHeadPosition();
    for (const CGPolyPart& proto : prototype) {
        CPointList& line = family->GetNext(fp).m_points;
        const CPointList& pts = proto.m_points;
        if (side) {
            bool first = true;
            for (const CPoint& pt : pts) {
                // The first point of a repeat coincides with the end of the repeat before it, so
                // it is left out.
                if (!first) line.AddTail(ShiftedBy(pt, dx, dy));
                first = false;
            }
        } else {
            // In front, in their order: walk backwards from the last but one.
            POSITION pos = pts.GetTailPosition();
            if (pos) pts.GetPrev(pos);
            while (pos) line.AddHead(ShiftedBy(pts.GetPrev(pos), dx, dy));
        }
        // A straight part is reduced to its two outer ends after each step. FamilyLinePoints
        // counts on this when it charges two points for such a part however often it is repeated.
        if (pts.GetCount() == 2 && line.GetCount() > 2) {
            const CPoint a = line.GetHead(), b = line.GetTail();
            line.RemoveAll();
            line.AddTail(a);
            line.AddTail(b);
        }
    }
}

void CGQuiltLines::OffsetParts(CGPolyPartList* parts, long long dx, long long dy) {
    if (parts->IsEmpty() || (dx == 0 && dy == 0)) return;
    for (CGPolyPart& part : *parts)
        for (POSITION pos = part.m_points.GetHeadPosition(); pos; pos = CPointList::NextPosition(pos))
            part.m_points.SetAt(pos, ShiftedBy(part.m_points.GetAt(pos), dx, dy));
}

// The prototype must hold at least one part with points, which a result of 1 from BuildPrototype
// gives.
bool CGQuiltLines::AddFamily(const CGPolyPartList& prototype, const CPointList& outline, long long* budget,
                             CGPolyPartList* lines) const {
    const std::vector<CPoint> pts = PointsOf(outline);
    const CPointList& head = prototype.GetHead().m_points;
    const CPoint h = head.GetHead(), t = head.GetTail();
    // The step along the line comes from the first part and serves the others too, so the parts of
    // a prototype have to share the same vector from start to end.
    const CPoint e(ClampToInt(static_cast<long long>(t.x) - h.x), ClampToInt(static_cast<long long>(t.y) - h.y));
    const long long n = CountRepeats(h, QuarterTurn(t, h, -1.0), pts.data(), static_cast<int>(pts.size()));

    // The spacing is the gap between neighbouring copies, so the width of the prototype is added
    // to it. Spacing 50 with code 64, A = 20 and B = 30 steps by 100. A sum of 0 makes m zero and
    // the step vector null, leaving the one unshifted copy.
    long long d = m_Params.spacing;
    if (m_Params.straightPattern == 0) d += QuiltAbs(m_Params.curveHeight);
    if (m_Params.straightPattern >= 4) d += m_Params.offsetA;
    if (m_Params.straightPattern >= 64) d += m_Params.offsetB;
    const CPoint uPoint = QuiltToward(h, t, static_cast<double>(d));
    const long long m = CountRepeats(h, uPoint, pts.data(), static_cast<int>(pts.size()));
    const CPoint turned = QuarterTurn(uPoint, h, -1.0);
    const long long wx = static_cast<long long>(turned.x) - h.x, wy = static_cast<long long>(turned.y) - h.y;
    // Only the copies that can reach the region are made: the others would
    // be cut away whole. In steps of W: where the outline lies, and how far
    // the prototype's parts stand off the line through H (one step spare).
    long long first = -m, last = m;
    const double ww = static_cast<double>(wx) * wx + static_cast<double>(wy) * wy;
    if (ww > 0.0) {
        const auto steps = [&](CPoint p) {
            // The projection of p on the sideways step, counted in steps from H: with H at the
            // origin and a step of (0,10), a point at y = 35 gives 3.5.
            return ((static_cast<double>(p.x) - h.x) * wx + (static_cast<double>(p.y) - h.y) * wy) / ww;
        };
        double lo = 1e300, hi = -1e300, plo = 1e300, phi = -1e300;
        for (const CPoint& p : pts) lo = std::min(lo, steps(p)), hi = std::max(hi, steps(p));
        for (const CGPolyPart& part : prototype)
            for (const CPoint& p : part.m_points) plo = std::min(plo, steps(p)), phi = std::max(phi, steps(p));
        // Copy k covers k + plo to k + phi and has to meet lo to hi. For an outline from 3.2 to
        // 8.5 and a prototype from -1 to 0, first is floor(3.2) - 1 = 2 and last is ceil(9.5) + 1
        // = 11, both then held within -m and m.
        first = std::max(first, static_cast<long long>(std::max(std::floor(lo - phi) - 1.0, -1e15)));
        last = std::min(last, static_cast<long long>(std::min(std::ceil(hi - plo) + 1.0, 1e15)));
    }
    const auto reaches = [&](long long k) { return k >= first && k <= last; };
    long long copies = 0;
    if (last >= first) copies = std::min(last, m) - std::max(first, -m) + 1;
    // Checked before anything is built: the family's points against what the
    // size has left.
    const double points = FamilyLinePoints(prototype, n) * static_cast<double>(copies);
    // The budget is shared by both families of a size, and the caller drops every line of the size
    // on false.
    if (points > static_cast<double>(*budget)) return false;
    *budget -= static_cast<long long>(points);
    // A family that misses the region is no failure; the other family can still be drawn.
    if (copies == 0) return true;

    CGPolyPartList family = prototype;
    for (long long k = 1; k <= n; ++k) {
        ExtendFamily(&family, prototype, e, k, 0);
        ExtendFamily(&family, prototype, e, k, 1);
    }
    if (reaches(0)) lines->AddTail(family);
    // The steps k or -k that reach: from the nearer end of the range when it
    // lies on one side of the line through H.
    const long long kFrom = first > 0 ? first : last < 0 ? -last : 1;
    const long long kTo = std::min(m, std::max(std::llabs(first), std::llabs(last)));
    for (long long k = kFrom; k <= kTo; ++k) {
        for (long long sign : {1LL, -1LL}) {
            if (!reaches(sign * k)) continue;
            // Each copy is shifted from the unshifted family, not from the copy before it, so
            // clamped or rounded positions do not build up.
            CGPolyPartList moved = family;
            OffsetParts(&moved, sign * k * wx, sign * k * wy);
            lines->AddTail(moved);
        }
    }
    return true;
}

// ---- clipping ---------------------------------------------------------------------------------------

void CGQuiltLines::SplitInside(const CGPolyPart& line, const CPointList& crossings, const CPoint* points, int count,
                               CGPolyPartList* out) const {
    const int u = UnitsPerMM();
    std::vector<CPointList> pieces{line.m_points};
    for (const CPoint& x : crossings) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            CPointList head, tail;
            // A crossing that lies at the end of a piece leaves a head or tail of fewer than two
            // points and splits nothing there; the search then goes on to the next piece.
            if (!PolylineStartToPoint(u, pieces[i], x.x, x.y, head) || !PolylinePointToEnd(u, pieces[i], x.x, x.y, tail) ||
                head.GetCount() < 2 || tail.GetCount() < 2)
                continue;
            // Each crossing splits one piece at most, so the order of the crossings does not
            // matter. The loop must end after push_back, or the same crossing would be tried on
            // the new tail as well.
            pieces[i] = head;
            pieces.push_back(tail);
            break;
        }
    }
    // Cut at its crossings, a piece lies on one side of the outline, so one test point decides for
    // it. A line crossing a convex region gives three pieces, of which the middle one stays.
    for (const CPointList& piece : pieces) {
        if (piece.GetCount() < 2) continue;
        CPoint middle = Midpoint(piece.GetHead(), piece.GetTail());
        // A curved piece needs the point half way along its length, since the middle between its
        // ends can lie off the piece and even across the outline.
        if (piece.GetCount() >= 3) {
            double length = 0.0;
            PolylineLengthEx(piece, length);
            PointAtDistanceFromPos(piece, piece.GetHeadPosition(), length / 2.0, middle);
        }
        if (PointInPolygonArray(middle, points, count) != 1) continue;
        CGPolyPart kept;
        kept.m_nType = line.m_nType;
        kept.m_points = piece;
        out->AddTail(kept);
    }
}

// The outline has to come with its first point repeated at the end, as Rebuild passes it;
// otherwise lines would run uncut through the closing edge.
void CGQuiltLines::ClipToOutline(const CGPolyPartList& lines, const CPointList& outline, CGPolyPartList* out) const {
    out->RemoveAll();
    if (outline.GetCount() < 3) return;
    const std::vector<CPoint> pts = PointsOf(outline);
    for (const CGPolyPart& line : lines) {
        CPointList crossings;
        IntersectPolylines(line.m_points, outline, crossings);
        SplitInside(line, crossings, pts.data(), static_cast<int>(pts.size()), out);
    }
}

// ---- rebuild ----------------------------------------------------------------------------------------

void CGQuiltLines::Rebuild(int size) {
    if (!HasSize(size)) return;
    CPointList& outline = m_Outlines[Slot(size)];
    BuildOutline(size, &outline);
    // The old lines and caches go before the first early return, so a size that can't be built
    // keeps its new outline and shows no stale lines.
    m_Lines[Slot(size)].RemoveAll();
    m_ScreenLines[Slot(size)].RemoveAll();
    ForgetScreen(size);
    SetBoundsCache(size, CRect());
    if (outline.GetCount() <= 2) return;
    // Only this copy is closed; the stored outline stays as BuildOutline made it.
    CPointList closed = outline;
    if (closed.GetTail() != closed.GetHead()) closed.AddTail(closed.GetHead());
    const CGPattern* piece = GetPattern();
    // The first reference point must also be a control point of this piece, because P is the
    // origin of the prototype and the centre of the second family's turn.
    CPoint p, q;
    if (!piece || piece->GetCtrlPointIndex(m_Params.ref1) < 0 || !PositionIn(m_Params.ref1, size, &p) ||
        !PositionIn(m_Params.ref2, size, &q))
        return;
    // A damaged or absurd angle gives no direction: no lines in this size.
    if (m_Params.crossing && (!std::isfinite(m_Params.directionAngle) || !std::isfinite(m_Params.crossingAngle)))
        return;
    CGPolyPartList prototype;
    if (!BuildPrototype(p, q, &prototype)) return;
    long long budget = kMaxQuiltPointsPerSize;
    CGPolyPartList lines;
    if (!AddFamily(prototype, closed, &budget, &lines)) return;
    if (m_Params.crossing) {
        // The second family is the finished prototype turned about P, curve part included, so its
        // companions and spacing match the first. The sign is the reverse of the one used for the
        // direction angle in BuildPrototype.
        const double a = -m_Params.crossingAngle * kPi / 180.0;
        CGPolyPartList turned = prototype;
        for (CGPolyPart& part : turned)
            for (POSITION pos = part.m_points.GetHeadPosition(); pos; pos = CPointList::NextPosition(pos)) {
                CPoint pt = part.m_points.GetAt(pos);
                RotatePointInPlace(pt, p, std::sin(a), std::cos(a));
                part.m_points.SetAt(pos, pt);
            }
        if (!AddFamily(turned, closed, &budget, &lines)) return;
    }
    // Clipping waits until both families are built, so a family refused by the budget leaves no
    // half of a crossing pattern.
    ClipToOutline(lines, closed, &m_Lines[Slot(size)]);
}
