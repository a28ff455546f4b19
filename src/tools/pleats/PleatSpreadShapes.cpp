// The designed-pleat spread itself: every cut opened by the upper and lower
// amounts with the strips beyond moved and turned, the knife or box pleat in
// every opening, the pleat lines shortened and the slant strokes (see
// PleatSpread.h).
#include "tools/pleats/PleatSpread.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// In radians, because it goes straight into std::sin and std::cos. Knife, open box and hidden box
// strokes take their lean from it through SlantDirection.
constexpr double kSlantAngle = 1.134464013796389;  // 65 degrees

CPoint Mid(const CPoint& a, const CPoint& b) {
    CPoint m;
    Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

CPoint Mirror(const CPoint& p, const CPoint& a, const CPoint& b) {
    CPoint out;
    MirrorPoint2P(p, a, b, out);
    return out;
}

// With a == b there is no axis to reflect in, so the list comes back unchanged rather than empty.
CPointList MirrorList(const CPointList& list, const CPoint& a, const CPoint& b) {
    CPointList out;
    if (a == b) return list;
    MirrorPointList2P(list, a, b, out);
    return out;
}

double Length(const CPointList& list) {
    double exact = 0.0;
    PolylineLengthEx(list, exact);
    return exact;
}

// The hit of the line through a and b on the polyline nearest `near`.
bool LineHit(const CPoint& a, const CPoint& b, const CPointList& polyline, const CPoint& near, CPoint* hit) {
    // On failure *hit keeps its old value, so callers must test the result before they use the
    // point. The line is not limited to the stretch between a and b: a crossing beyond either end
    // counts too, and `near` decides which crossing is taken when a curved polyline is met more
    // than once.
    if (a == b || polyline.GetCount() < 2) return false;
    CPointList hits;
    if (IntersectLine2PPolyline(a.x, a.y, b.x, b.y, polyline, hits) <= 0 || hits.IsEmpty()) return false;
    int distance = 0;
    *hit = NearestPointInList(near.x, near.y, hits, distance);
    return true;
}

// Keeps the part from the head up to `at`. If the cut fails, the whole polyline comes back, so an
// edge or pleat line is left too long rather than lost. FromTo does the same for the part from
// `at` to the tail.
CPointList StartTo(int u, const CPointList& polyline, const CPoint& at) {
    CPointList out;
    return PolylineStartToPoint(u, polyline, at.x, at.y, out) ? out : polyline;
}

CPointList FromTo(int u, const CPointList& polyline, const CPoint& at) {
    CPointList out;
    return PolylinePointToEnd(u, polyline, at.x, at.y, out) ? out : polyline;
}

// Where a line through p along p->d crosses the chord a->b, as a fraction
// along it; 0 when they are parallel.
double FractionAlong(const CPoint& p, const CPoint& d, const CPoint& a, const CPoint& b) {
    if (AreParallel(p, d, a, b)) return 0.0;
    CPoint x;
    IntersectLinesRef(p, d, a, b, x);
    return SegmentParameter(x, a, b);
}

// The length is measured along the polyline from its head, the upper end of a pleat line. When no
// point is found at that distance the line stays as it is.
void CutToLength(CPointList& line, double length, int u) {
    if (line.GetCount() < 2) return;
    CPoint at;
    if (PointAtDistanceFromPos(line, line.GetHeadPosition(), length, at)) line = StartTo(u, line, at);
}

// Shortens a line to where the cross line through a and b meets it, so that it ends level with two
// neighbours already cut to length. Where there are several crossings, the one nearest a wins.
void CutAtCross(CPointList& line, const CPoint& a, const CPoint& b, int u) {
    CPoint hit;
    if (line.GetCount() >= 2 && LineHit(a, b, line, a, &hit)) line = StartTo(u, line, hit);
}

// The pleat's four corners: the near strip's cut line, the far strip's near side.
struct CPleatCorners {
    CPoint t1, b1, t2, b2;
};

CPleatCorners CornersOf(const CDesignPleatStrip& a, const CDesignPleatStrip& b) {
    CPleatCorners c;
    // A cut line with fewer than two points gives no usable ends, so the strip's stored end points
    // stand in for it.
    const CPointList& cut = a.m_CutLine.m_Polyline;
    c.t1 = cut.GetCount() >= 2 ? cut.GetHead() : a.m_UpperEnd;
    c.b1 = cut.GetCount() >= 2 ? cut.GetTail() : a.m_LowerEnd;
    const CPointList& bu = b.m_UpperPart.m_Polyline;
    const CPointList& bl = b.m_LowerPart.m_Polyline;
    const CPointList& bc = b.m_CutLine.m_Polyline;
    // The far strip's edges run away from the opening, so their heads are the corners on this
    // side. Without an edge the strip's own cut line is used, and after that its stored end. The
    // cut line runs from top to bottom, which is why the lower corner falls back to its tail and
    // not its head.
    c.t2 = bu.GetCount() >= 2 ? bu.GetHead() : bc.GetCount() >= 2 ? bc.GetHead() : b.m_UpperEnd;
    c.b2 = bl.GetCount() >= 2 ? bl.GetHead() : bc.GetCount() >= 2 ? bc.GetTail() : b.m_LowerEnd;
    return c;
}


// Both slant directions from p (turned from q by +-65 degrees): the one whose
// crossing with the chord a->b lies further along it, and that fraction.
CPoint SlantDirection(const CPoint& p, const CPoint& q, const CPoint& a, const CPoint& b, double* fraction) {
    // The result is a second point on the stroke's line, not a vector, so callers pass it on
    // together with p. Choosing the larger fraction makes the stroke lean towards b, the tail end
    // of the chord. A tie, for example when both fractions are 0, goes to r2.
    CPoint r1 = q, r2 = q;
    RotatePointInPlace(r1, p, std::sin(kSlantAngle), std::cos(kSlantAngle));
    RotatePointInPlace(r2, p, -std::sin(kSlantAngle), std::cos(kSlantAngle));
    const double f1 = FractionAlong(p, r1, a, b), f2 = FractionAlong(p, r2, a, b);
    *fraction = f1 > f2 ? f1 : f2;
    return f1 > f2 ? r1 : r2;
}

// The side later strokes advance to: the one whose offset of the segment
// crosses the chord a->b further along it.
int AdvanceSide(const CSlash& s, int spacing, const CPoint& a, const CPoint& b) {
    // Tries both sides and compares where the shifted line crosses a->b. With fractions 0.2 for
    // side 0 and 0.4 for side 1 the answer is 1, so later strokes walk towards b. Equal fractions
    // give side 0.
    double f[2] = {0.0, 0.0};
    for (int side : {0, 1}) {
        CPoint p, q;
        OffsetSegment(s.from, s.to, spacing, spacing, side, &p, &q);
        f[side] = FractionAlong(p, q, a, b);
    }
    return f[1] > f[0] ? 1 : 0;
}

}  // namespace

namespace designpleat {

// Finds where the cut's ends land when it opens by `upper` at a and `lower` at b. The signs of the
// amounts are dropped, and `side` alone decides the direction. With unequal amounts the new line
// is the old one mirrored in a middle line that lies upper/2 from a and lower/2 from b. A
// reflection keeps lengths, so the strips beyond can follow as rigid bodies.
void SpreadCutLine(CPoint a, CPoint b, int upper, int lower, int side, int u, CPoint* outA, CPoint* outB) {
    *outA = a;
    *outB = b;
    upper = std::abs(upper);
    lower = std::abs(lower);
    if (a == b || (upper == 0 && lower == 0)) return;
    // Nearly equal amounts give a plain shift at right angles to the cut. For a = (0,0), b =
    // (0,100), both amounts 30 and side 1, the normal is (100,0) and the ends become (30,0) and
    // (30,100). The recursive calls below pass two equal amounts and so end here, or at the early
    // return when both are 0.
    if (std::abs(upper - lower) < 0.1 * u) {
        const int dx = b.x - a.x, dy = b.y - a.y;
        const CSize n = side == 0 ? CSize(-dy, dx) : CSize(dy, -dx);
        *outA = PointTowards(a, CPoint(a.x + n.cx, a.y + n.cy), upper);
        *outB = PointTowards(b, CPoint(b.x + n.cx, b.y + n.cy), lower);
        return;
    }
    double length = 0.0;
    PointDistanceEx(a, b, length);
    const double half = std::abs(upper - lower) / 2.0;
    const double h = half / length;
    // The middle line cannot pass that far from one end: the cut stays closed.
    if (h > 1.0) return;
    // h is the cosine of the angle at the pivot and s its sine, which puts a right angle at x: the
    // line from x to the other end passes exactly `half` from the pivot. For length 100, upper 60
    // and lower 20, half is 20 and h is 0.2. Shifting that line by lower/2 = 10 leaves it 30 from
    // a and 10 from b, so mirroring moves the ends by 60 and 20.
    const double s = std::sqrt(1.0 - h * h);
    CPoint m1, m2;
    if (lower < upper) {
        CPoint turned = b;
        RotatePointInPlace(turned, a, side == 1 ? -s : s, h);
        const CPoint x = PointTowards(a, turned, half);
        const int l2 = RoundClamp(lower / 2.0);
        SpreadCutLine(x, b, l2, l2, side, u, &m1, &m2);
    } else {
        CPoint turned = a;
        // Here the pivot is b, the end that opens wider. Seen from the other end the same side
        // needs the opposite turn, hence the sign test is the reverse of the one in the branch
        // above.
        RotatePointInPlace(turned, b, side == 0 ? -s : s, h);
        const CPoint x = PointTowards(b, turned, half);
        const int u2 = RoundClamp(upper / 2.0);
        SpreadCutLine(a, x, u2, u2, side, u, &m1, &m2);
    }
    *outA = Mirror(a, m1, m2);
    *outB = Mirror(b, m1, m2);
}

// Makes two edges end on the fold line through p and q, and moves p and q to where they end.
// keepStart says which part survives: nonzero keeps the head and works on the tail, zero keeps the
// tail and works on the head. An edge that crosses the line is cut there, and one that falls short
// is extended. An edge with fewer than two points leaves its fold end alone.
void FitEdgesToFold(CPoint& p, CPoint& q, CPointList& upper, CPointList& lower, int keepStart, int u) {
    if (p == q || (upper.GetCount() <= 1 && lower.GetCount() <= 1)) return;
    // Fitting the upper edge overwrites p. The copies keep the original fold line, so that the
    // lower edge is fitted to the same line and not to one already tilted.
    const CPoint line1 = p, line2 = q;
    auto fit = [&](CPointList& edge, CPoint& end) {
        if (edge.GetCount() < 2) return;
        CPoint hit;
        if (LineHit(line1, line2, edge, end, &hit)) {
            edge = keepStart ? StartTo(u, edge, hit) : FromTo(u, edge, hit);
            end = hit;
            return;
        }
        CPoint e;
        if (keepStart) {
            // No crossing, so the edge is too short. A point one step u past the tail gives the
            // direction in which it leaves, and the edge is carried on straight to the fold line.
            PointAtDistanceFromPosExtend(u, edge, edge.GetTailPosition(), u, e);
            const CPoint tail = edge.GetTail();
            if (AreParallel(line1, line2, tail, e)) {
                // An edge that leaves parallel to the fold would never reach it, so it is replaced
                // by a straight line from its kept end to the present fold end.
                edge = CPointList{edge.GetHead(), end};
            } else {
                CPoint x;
                IntersectLinesRef(line1, line2, tail, e, x);
                edge.AddTail(x);
                end = x;
            }
        } else {
            PointAtDistanceFromPosExtend(u, edge, edge.GetHeadPosition(), -u, e);
            const CPoint head = edge.GetHead();
            if (AreParallel(line1, line2, head, e)) {
                edge = CPointList{end, edge.GetTail()};
            } else {
                CPoint x;
                IntersectLinesRef(line1, line2, head, e, x);
                edge.AddHead(x);
                end = x;
            }
        }
    };
    fit(upper, p);
    fit(lower, q);
}

// Stores an edge together with its reflection in the fold, the two layers that meet there. Entries
// therefore come in pairs, but an edge with fewer than two points adds none, so a position in the
// list does not tell which edge it belongs to.
void AddFoldedCopies(const CPointList& polyline, const CPoint& p, const CPoint& q, CDesignPleatStrip& strip) {
    if (polyline.GetCount() < 2 || p == q) return;
    strip.m_FoldedCopies.push_back(polyline);
    strip.m_FoldedCopies.push_back(MirrorList(polyline, p, q));
}

// Gives a pleat line the shape of the spread line between new ends. A two-point pattern is simply
// p to q. A longer one is first shifted so that its head falls on p, then stretched about p until
// its tail reaches q: a head at (10,10) with p at (40,10) shifts each point by (30,0). Coinciding
// ends give an empty line, which later steps must expect.
CPointList FitLineShape(const CPointList& pattern, const CPoint& p, const CPoint& q) {
    CPointList out;
    if (pattern.GetCount() < 2 || p == q) return out;
    if (pattern.GetCount() == 2) return CPointList{p, q};
    const CPoint head = pattern.GetHead();
    CPointList moved;
    for (POSITION pos = pattern.GetHeadPosition(); pos;) {
        const CPoint& at = pattern.GetNext(pos);
        moved.AddTail(CPoint(at.x - head.x + p.x, at.y - head.y + p.y));
    }
    MapPolylineStretch(p, moved.GetTail(), q, moved, out);
    return out;
}

void BuildKnifePleat(CDesignPleatStrip& a, const CDesignPleatStrip& b, const CPointList& pattern, int lineOption,
                     int otherSide, int u) {
    a.m_FoldedCopies.clear();
    CGKnifePleatShape& k = a.m_KnifeShape;
    k = CGKnifePleatShape();
    const CPleatCorners c = CornersOf(a, b);
    // The fold starts halfway across the opening: corners at x = 0 and x = 40 put it at x = 20.
    // FitEdgesToFold then moves f1 and f2 to where the cloth edges really meet it, so they may be
    // stored and drawn only after that call.
    CPoint f1 = Mid(c.t1, c.t2), f2 = Mid(c.b1, c.b2);
    CPointList upper, lower;
    if (otherSide) {
        // The near strip's edges end at the cut, so after mirroring their tails still touch it and
        // the tail part is kept (keepStart 0). The other branch mirrors the far strip's edges,
        // which begin at the opening, and keeps the head part.
        upper = MirrorList(a.m_UpperPart.m_Polyline, c.t1, c.b1);
        lower = MirrorList(a.m_LowerPart.m_Polyline, c.t1, c.b1);
        FitEdgesToFold(f1, f2, upper, lower, 0, u);
    } else {
        upper = MirrorList(b.m_UpperPart.m_Polyline, c.t2, c.b2);
        lower = MirrorList(b.m_LowerPart.m_Polyline, c.t2, c.b2);
        FitEdgesToFold(f1, f2, upper, lower, 1, u);
    }
    k.P1 = c.t1;
    k.P2 = c.b1;
    k.P3 = c.t2;
    k.P4 = c.b2;
    k.M1 = f1;
    k.M2 = f2;
    AddFoldedCopies(upper, f1, f2, a);
    AddFoldedCopies(lower, f1, f2, a);
    k.A = FitLineShape(pattern, c.t1, c.b1);
    k.B = FitLineShape(pattern, c.t2, c.b2);
    if (lineOption == 1) k.C = FitLineShape(pattern, f1, f2);
}

void BuildBoxPleat(CDesignPleatStrip& a, const CDesignPleatStrip& b, const CPointList& pattern, int effect,
                   int lineOption, int u) {
    a.m_FoldedCopies.clear();
    CGBoxPleatShape& x = a.m_BoxShape;
    x = CGBoxPleatShape();
    const CPleatCorners c = CornersOf(a, b);
    CPoint mt = Mid(c.t1, c.t2), mb = Mid(c.b1, c.b2);
    // Fold positions across the opening, for corners at x = 0 and x = 40: middle 20, quarters 10
    // and 30. The outer points are the quarters mirrored over the corner lines, at -10 and 50, on
    // the cloth outside the opening.
    CPoint qlt = Mid(c.t1, mt), qlb = Mid(c.b1, mb), qrt = Mid(mt, c.t2), qrb = Mid(mb, c.b2);
    CPoint rlt = Mirror(qlt, c.t1, c.b1), rlb = Mirror(qlb, c.t1, c.b1);
    CPoint rrt = Mirror(qrt, c.t2, c.b2), rrb = Mirror(qrb, c.t2, c.b2);
    // Captures by reference, so a call writes the points as they stand at that moment. It has to
    // run again once the fits have moved the quarter, middle or outer points.
    auto store = [&] {
        x.M1 = mt;
        x.M2 = mb;
        x.P1 = c.t1;
        x.P2 = c.b1;
        x.P3 = c.t2;
        x.P4 = c.b2;
        x.Q1 = qlt;
        x.Q2 = qlb;
        x.Q3 = qrt;
        x.Q4 = qrb;
        x.R1 = rlt;
        x.R2 = rlb;
        x.R3 = rrt;
        x.R4 = rrb;
    };
    store();
    if (effect == 0) {
        // Hidden: both sides fold in to meet at the middle, behind the cloth.
        CPointList upper = MirrorList(a.m_UpperPart.m_Polyline, c.t1, c.b1);
        CPointList lower = MirrorList(a.m_LowerPart.m_Polyline, c.t1, c.b1);
        FitEdgesToFold(qlt, qlb, upper, lower, 0, u);
        AddFoldedCopies(upper, qlt, qlb, a);
        AddFoldedCopies(lower, qlt, qlb, a);
        // The mirrored edge's tail lies at the cut, and reflecting it in the fitted quarter line
        // shows where the folded cloth reaches the middle. With the cut at 0 and the quarter at 10
        // that is 20. It replaces the plain midpoint, which stays in use when the strip has no
        // such edge.
        if (!upper.IsEmpty()) mt = Mirror(upper.GetTail(), qlt, qlb);
        if (!lower.IsEmpty()) mb = Mirror(lower.GetTail(), qlt, qlb);
        CPointList upper2 = MirrorList(b.m_UpperPart.m_Polyline, c.t2, c.b2);
        CPointList lower2 = MirrorList(b.m_LowerPart.m_Polyline, c.t2, c.b2);
        FitEdgesToFold(qrt, qrb, upper2, lower2, 1, u);
        AddFoldedCopies(upper2, qrt, qrb, a);
        AddFoldedCopies(lower2, qrt, qrb, a);
        store();
        x.A = FitLineShape(pattern, c.t1, c.b1);
        x.B = FitLineShape(pattern, c.t2, c.b2);
        x.C = FitLineShape(pattern, mt, mb);
        if (lineOption == 1) {
            x.D = FitLineShape(pattern, qlt, qlb);
            x.E = FitLineShape(pattern, qrt, qrb);
        }
        return;
    }
    // Open: the outer folds lie on the cloth either side of the opening.
    CPointList upper = a.m_UpperPart.m_Polyline, lower = a.m_LowerPart.m_Polyline;
    CPoint hit;
    // Only the cloth between the outer fold and the cut is wanted, so the edge is cut at the outer
    // line first and mirrored into the opening afterwards. If the outer line misses the edge, the
    // full edge is mirrored and the fit at the quarter line does the trimming.
    if (LineHit(rlt, rlb, upper, rlt, &hit)) upper = FromTo(u, upper, hit);
    if (LineHit(rlt, rlb, lower, rlb, &hit)) lower = FromTo(u, lower, hit);
    upper = MirrorList(upper, c.t1, c.b1);
    lower = MirrorList(lower, c.t1, c.b1);
    FitEdgesToFold(qlt, qlb, upper, lower, 0, u);
    // The fit may have moved the quarter points, so the outer points are mirrored from them
    // afresh. Otherwise the outer fold would no longer match the quarter fold it lies on.
    rlt = Mirror(qlt, c.t1, c.b1);
    rlb = Mirror(qlb, c.t1, c.b1);
    AddFoldedCopies(upper, qlt, qlb, a);
    AddFoldedCopies(lower, qlt, qlb, a);
    CPointList upper2 = b.m_UpperPart.m_Polyline, lower2 = b.m_LowerPart.m_Polyline;
    if (LineHit(rrt, rrb, upper2, rrt, &hit)) upper2 = StartTo(u, upper2, hit);
    if (LineHit(rrt, rrb, lower2, rrb, &hit)) lower2 = StartTo(u, lower2, hit);
    upper2 = MirrorList(upper2, c.t2, c.b2);
    lower2 = MirrorList(lower2, c.t2, c.b2);
    FitEdgesToFold(qrt, qrb, upper2, lower2, 1, u);
    rrt = Mirror(qrt, c.t2, c.b2);
    rrb = Mirror(qrb, c.t2, c.b2);
    AddFoldedCopies(upper2, qrt, qrb, a);
    AddFoldedCopies(lower2, qrt, qrb, a);
    store();
    // An open pleat needs its outer and quarter lines whatever the option, and lineOption 1 adds
    // the two edge lines. In a hidden pleat it is the quarter lines that are optional.
    // TrimBoxLines and the slant builders rely on this split.
    x.F = FitLineShape(pattern, rlt, rlb);
    x.D = FitLineShape(pattern, qlt, qlb);
    x.E = FitLineShape(pattern, qrt, qrb);
    x.G = FitLineShape(pattern, rrt, rrb);
    if (lineOption == 1) {
        x.A = FitLineShape(pattern, c.t1, c.b1);
        x.B = FitLineShape(pattern, c.t2, c.b2);
    }
}

void TrimKnifeLines(CDesignPleatStrip& strip, int length, int lineOption, int u) {
    CGKnifePleatShape& k = strip.m_KnifeShape;
    const double d = std::abs(length);
    const double whole = Length(k.A);
    if (d == 0.0 || d > whole || std::abs(d - whole) < 0.1 * u) return;
    CutToLength(k.A, d, u);
    CutToLength(k.B, d, u);
    if (lineOption == 1 && k.C.GetCount() >= 2 && !k.A.IsEmpty() && !k.B.IsEmpty())
        CutAtCross(k.C, k.A.GetTail(), k.B.GetTail(), u);
}

void TrimBoxLines(CDesignPleatStrip& strip, int length, int effect, int lineOption, int u) {
    CGBoxPleatShape& x = strip.m_BoxShape;
    const double d = std::abs(length);
    if (d == 0.0) return;
    if (effect == 0) {
        const double whole = Length(x.A);
        if (d > whole || std::abs(d - whole) < 0.1 * u) return;
        CutToLength(x.A, d, u);
        CutToLength(x.B, d, u);
        if (x.A.IsEmpty() || x.B.IsEmpty()) return;
        // The middle and quarter lines are not measured themselves: they end on the straight line
        // through the two shortened edge tails, so that the lower ends stay in one row even when
        // the pleat tapers.
        const CPoint l = x.A.GetTail(), r = x.B.GetTail();
        CutAtCross(x.C, l, r, u);
        if (lineOption == 1) {
            CutAtCross(x.D, l, r, u);
            CutAtCross(x.E, l, r, u);
        }
        return;
    }
    // Each half of an open pleat by itself: its outer and quarter lines (or
    // quarter and outer), the edge line cut at the cross line through them.
    auto half = [&](CPointList& first, CPointList& second, CPointList& edge) {
        // The half's first line decides whether it is cut, so one half can be shortened while the
        // other, being shorter, stays whole.
        if (d >= Length(first) - 0.1 * u) return;
        CutToLength(first, d, u);
        CutToLength(second, d, u);
        if (lineOption == 1 && !first.IsEmpty() && !second.IsEmpty()) CutAtCross(edge, first.GetTail(), second.GetTail(), u);
    };
    half(x.F, x.D, x.A);
    half(x.E, x.G, x.B);
}

// Draws up to `count` parallel strokes from line1 to line2, the first one `start` along line1. The
// list may come back shorter, or empty, since the work stops at the first stroke that misses
// either line.
CSlashList BuildSlantsBetween(const CPointList& line1, const CPointList& line2, int count, int start, int spacing,
                              int u) {
    CSlashList out;
    start = std::abs(start);
    spacing = std::abs(spacing);
    if (count <= 0 || line1.GetCount() < 2 || line2.GetCount() < 2) return out;
    const CPoint h1 = line1.GetHead(), t1 = line1.GetTail(), h2 = line2.GetHead(), t2 = line2.GetTail();
    if (h1 == t1 || h2 == t2) return out;
    CPoint p, q;
    if (!PointAtDistanceFromPos(line1, line1.GetHeadPosition(), start, p)) return out;
    // A second point one step u further along line1 gives the line's local direction, from which
    // the slant angle is turned. If it equals p there is no direction and nothing is drawn.
    PointAtDistanceFromPos(line1, line1.GetHeadPosition(), start + u, q);
    if (q == p) return out;
    double fraction = 0.0;
    const CPoint d = SlantDirection(p, q, h2, t2, &fraction);
    CPoint x;
    if (!LineHit(p, d, line2, p, &x) || x == p) return out;
    out.AddTail(CSlash{p, x});
    if (count == 1 || spacing == 0) return out;
    const int side = AdvanceSide(out.GetTail(), spacing, h1, t1);
    CSize shift(0, 0);
    for (int i = 1; i < count; ++i) {
        const CSlash s = out.GetTail();
        if (s.from == s.to) break;
        CPoint a2, b2;
        // The offset is worked out once, from the first stroke, and then reused, so that rounding
        // of the trimmed ends cannot bend later strokes away from the first. LineHit afterwards
        // slides the shifted ends along the stroke on to the two lines.
        if (shift == CSize(0, 0)) {
            OffsetSegment(s.from, s.to, spacing, spacing, side, &a2, &b2);
            shift = CSize(a2.x - s.from.x, a2.y - s.from.y);
        } else {
            a2 = CPoint(s.from.x + shift.cx, s.from.y + shift.cy);
            b2 = CPoint(s.to.x + shift.cx, s.to.y + shift.cy);
        }
        CPoint a3, b3;
        if (a2 == b2 || !LineHit(a2, b2, line1, a2, &a3) || !LineHit(a2, b2, line2, b2, &b3) || a3 == b3) break;
        out.AddTail(CSlash{a3, b3});
    }
    return out;
}

void BuildKnifeSlants(CDesignPleatStrip& strip, int count, int start, int spacing, int otherSide, int u) {
    CGKnifePleatShape& k = strip.m_KnifeShape;
    if (count == 0) return;
    // Strokes start on the edge line of the strip whose edges were folded in: the near one for
    // otherSide, else the far one. The start distance is measured along that line.
    k.slashes = otherSide ? BuildSlantsBetween(k.A, k.B, count, start, spacing, u)
                          : BuildSlantsBetween(k.B, k.A, count, start, spacing, u);
}

void BuildOpenBoxSlants(CDesignPleatStrip& strip, int count, int start, int spacing, int u) {
    CGBoxPleatShape& x = strip.m_BoxShape;
    if (count == 0) return;
    for (const CPointList* line : {&x.D, &x.F, &x.E, &x.G})
        if (line->GetCount() < 2) return;
    x.slashes1.RemoveAll();
    x.slashes2.RemoveAll();
    for (const CPointList* line : {&x.D, &x.F, &x.E, &x.G})
        if (line->GetHead() == line->GetTail()) return;
    // Strokes run from each quarter line outwards to its outer line, with the start distance
    // measured along the quarter line. The two halves are independent and may end up with
    // different numbers of strokes.
    x.slashes1 = BuildSlantsBetween(x.D, x.F, count, start, spacing, u);
    x.slashes2 = BuildSlantsBetween(x.E, x.G, count, start, spacing, u);
}

// Draws V shapes across a hidden box pleat, with both arms meeting on the middle line. slashes1
// holds the left arms and slashes2 the right ones. They are filled in step, so equal positions in
// the two lists form one V.
void BuildHiddenBoxSlants(CDesignPleatStrip& strip, int count, int start, int spacing, int u) {
    CGBoxPleatShape& x = strip.m_BoxShape;
    const CPointList& left = x.A;
    const CPointList& right = x.B;
    const CPointList& middle = x.C;
    start = std::abs(start);
    spacing = std::abs(spacing);
    if (count == 0 || left.GetCount() < 2 || right.GetCount() < 2 || middle.GetCount() < 2) return;
    x.slashes1.RemoveAll();
    x.slashes2.RemoveAll();
    for (const CPointList* line : {&left, &right, &middle})
        if (line->GetHead() == line->GetTail()) return;
    CPoint pl, pr;
    if (!PointAtDistanceFromPos(left, left.GetHeadPosition(), start, pl) ||
        !PointAtDistanceFromPos(right, right.GetHeadPosition(), start, pr))
        return;
    const CPoint mh = middle.GetHead(), mt = middle.GetTail();
    CPoint ql, qr;
    PointAtDistanceFromPosExtend(u, left, left.GetHeadPosition(), start + u, ql);
    PointAtDistanceFromPosExtend(u, right, right.GetHeadPosition(), start + u, qr);
    double fl = 0.0, fr = 0.0;
    const CPoint dl = SlantDirection(pl, ql, mh, mt, &fl);
    const CPoint dr = SlantDirection(pr, qr, mh, mt, &fr);
    // The V: a stroke from one edge line to the middle, reflected on to the other.
    const bool fromLeft = fl > fr;
    // The V starts from the edge whose slant reaches further along the middle line. The references
    // let the rest of the code treat both cases alike while slashes1 still receives the left arm.
    const CPoint p = fromLeft ? pl : pr, d = fromLeft ? dl : dr;
    const CPointList& to = fromLeft ? right : left;
    CSlashList& near = fromLeft ? x.slashes1 : x.slashes2;
    CSlashList& far = fromLeft ? x.slashes2 : x.slashes1;
    CPoint m;
    if (!LineHit(p, d, middle, p, &m)) return;
    near.AddTail(CSlash{p, m});
    CPoint y;
    // A step along the middle line from m gives its local direction, and p mirrored in it gives
    // the line of the second arm. Both arms thus make the same angle with the middle even where
    // that line is curved.
    PointAtDistanceOnOpenExtend(u, middle, m.x, m.y, u, y);
    const CPoint reflected = Mirror(p, m, y);
    CPoint z;
    if (!LineHit(reflected, m, to, m, &z)) {
        // Without a second arm there is no V, so the first arm is taken back and the two lists
        // stay equally long.
        near.RemoveAll();
        return;
    }
    far.AddTail(CSlash{z, m});
    if (count == 1 || spacing == 0) return;
    const int side = AdvanceSide(x.slashes1.GetTail(), spacing, mh, mt);
    CSize shift(0, 0);
    for (int i = 1; i < count; ++i) {
        const CSlash s = x.slashes1.GetTail();  // from the left edge line to the middle
        const CSlash t = x.slashes2.GetTail();  // from the right edge line to the middle
        if (s.from == s.to) break;
        CPoint a2, b2;
        if (shift == CSize(0, 0)) {
            OffsetSegment(s.from, s.to, spacing, spacing, side, &a2, &b2);
            shift = CSize(a2.x - s.from.x, a2.y - s.from.y);
        } else {
            a2 = CPoint(s.from.x + shift.cx, s.from.y + shift.cy);
            b2 = CPoint(s.to.x + shift.cx, s.to.y + shift.cy);
        }
        CPoint a3, b3, r3;
        if (!LineHit(a2, b2, left, a2, &a3) || !LineHit(a2, b2, middle, b2, &b3)) break;
        // The right arm is the previous one moved so that its lower end falls on the new middle
        // point. An arm from (40,30) to (20,60) with b3 = (20,80) moves by (0,20), giving r2 =
        // (40,50), which is then brought on to the right edge line.
        const CPoint r2(t.from.x + (b3.x - t.to.x), t.from.y + (b3.y - t.to.y));
        if (!LineHit(r2, b3, right, r2, &r3) || a3 == b3 || r3 == b3) break;
        x.slashes1.AddTail(CSlash{a3, b3});
        x.slashes2.AddTail(CSlash{r3, b3});
    }
}

// Works on a copy in four passes that must keep this order: open the cuts, build the pleats,
// shorten their lines, draw the slants. Each pass reads what the one before left in the strips.
// With both amounts zero the copy is returned as it came in.
std::vector<CDesignPleatStrip> ComputeSpread(const std::vector<CDesignPleatStrip>& strips, int flipSide,
                                             const CPleatSpreadValues& v, int u) {
    std::vector<CDesignPleatStrip> out = strips;
    if (v.upper == 0 && v.lower == 0) return out;
    const int side = flipSide ? 0 : 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const CPoint a = out[i].m_UpperEnd, b = out[i].m_LowerEnd;
        CPoint a2, b2;
        SpreadCutLine(a, b, v.upper, v.lower, side, u, &a2, &b2);
        double cosA = 1.0, sinA = 0.0;
        // A cut whose ends coincide moves what lies beyond it without a turn.
        const bool turn = a != b && a2 != b2 && AngleCosSin(a, b, a2, b2, cosA, sinA);
        // Everything beyond the cut moves along, so openings add up: with two cuts opened by 30
        // each, the second strip moves 30 and the third 60. Later rounds read ends that have
        // already moved. The shift comes first because it brings a to a2, the point the turn is
        // made about.
        for (std::size_t j = i + 1; j < out.size(); ++j) {
            out[j].Offset(a2.x - a.x, a2.y - a.y);
            if (turn) out[j].Rotate(a2, sinA, cosA);
        }
    }
    // The pleat lines take the shape of the spread line the cut came from.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        CDesignPleatStrip& a = out[i];
        const CDesignPleatStrip& b = out[i + 1];
        const CPleatCorners c = CornersOf(a, b);
        // The shape is read from the input strips, and FitLineShape brings it into place. A cut
        // without a source line gets a straight pattern.
        const CPointList pattern = strips[i].m_CutLine.m_pLine ? strips[i].m_CutLine.m_Polyline : CPointList{c.t1, c.b1};
        if (v.type == 0) BuildKnifePleat(a, b, pattern, v.lineOption, v.otherSide, u);
        else BuildBoxPleat(a, b, pattern, v.effect, v.lineOption, u);
    }
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        CDesignPleatStrip& s = out[i];
        if (v.type == 0) TrimKnifeLines(s, v.lineLength, v.lineOption, u);
        else TrimBoxLines(s, v.lineLength, v.effect, v.lineOption, u);
    }
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        CDesignPleatStrip& s = out[i];
        // Old strokes are cleared for both pleat types even when slants are switched off, so none
        // survive from earlier settings. Strokes are built after the trimming and therefore stay
        // within the shortened lines.
        s.m_KnifeShape.slashes.RemoveAll();
        s.m_BoxShape.slashes1.RemoveAll();
        s.m_BoxShape.slashes2.RemoveAll();
        if (!v.useSlant) continue;
        if (v.type == 0) BuildKnifeSlants(s, v.slantCount, v.slantStart, v.slantSpacing, v.otherSide, u);
        else if (v.effect == 0) BuildHiddenBoxSlants(s, v.slantCount, v.slantStart, v.slantSpacing, u);
        else BuildOpenBoxSlants(s, v.slantCount, v.slantStart, v.slantSpacing, u);
    }
    return out;
}

}  // namespace designpleat
