// The decoration of design lines: one motif every step along the plain
// polyline of a size, fitted end to end, the rest cut square at the line's end.
#include "model/elements/DecoratedLine.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"

#include <cmath>

namespace {

// The baseline of one motif. The styles place their points by a position along s->e plus a side
// offset, so the same shape works for any direction of the line. s and e lie one step apart, up to
// rounding.
struct CMotifFrame {
    CPoint s, e;
    double step;
    // The side offset w(k, t): k along s->e per step, turned a quarter towards
    // decreasing (t = -1) or increasing (t = +1) angles.
    CPoint Side(double k, double t) const {
        // Dividing by the step makes s->e a unit vector, so k is a length in model units. For s
        // (0,0), e (100,0) and step 100, Side(20, -1) gives (0,-20) and Side(20, 1) gives (0,20).
        CPoint v(RoundClamp(k * (e.x - s.x) / step), RoundClamp(k * (e.y - s.y) / step));
        RotatePointInPlace(v, 0, 0, t, 0.0);
        return v;
    }
    // One operand is made a double before adding, so the sum of two large coordinates cannot
    // overflow an int.
    CPoint Mid() const { return CPoint(RoundClamp((s.x + static_cast<double>(e.x)) / 2), RoundClamp((s.y + static_cast<double>(e.y)) / 2)); }
    CPoint Quarter() const { return CPoint(RoundClamp(s.x * 0.75 + e.x / 4.0), RoundClamp(s.y * 0.75 + e.y / 4.0)); }
    CPoint ThreeQuarters() const { return CPoint(RoundClamp(s.x / 4.0 + e.x * 0.75), RoundClamp(s.y / 4.0 + e.y * 0.75)); }
};

void Append(CPointList* out, std::initializer_list<CPoint> points) {
    for (CPoint p : points) out->AddTail(p);
}

void AppendMoved(CPointList* out, const CPointList& part, CPoint by, bool reversed) {
    // Walking the part backwards lets an arc that was built in one sense of turning be joined on
    // in the other.
    if (reversed) {
        for (POSITION pos = part.GetTailPosition(); pos;) out->AddTail(part.GetPrev(pos) + by);
    } else {
        for (CPoint p : part) out->AddTail(p + by);
    }
}

void Waves(const CMotifFrame& f, int variant, double h, int u, CPointList* out) {
    const double s = f.step;
    // The smaller of the wave's half axes, s/4 along the line and h/2 across it. It only sets the
    // size of the circle that the quarter arcs are taken from.
    const double r = s / 2 > h ? h / 2 : s / 4;
    // Kept at 1 or more because the scaling below divides by it.
    const int ri = std::max(1, RoundClamp(r));
    const double tol = u * 0.05;
    CPointList q[4];
    const CPoint starts[4] = {CPoint(ri, 0), CPoint(0, -ri), CPoint(-ri, 0), CPoint(0, ri)};
    const double angle = GetLineAngle(f.s, f.e);
    for (int k = 0; k < 4; ++k) {
        CPointList arc;
        ArcPolylineByAngle(0, 0, starts[k].x, starts[k].y, kHalfPi, arc, tol);
        CPointList scaled;
        // Stretches the quarter circle to a quarter ellipse. With step 80 and height 20, ri is 10,
        // so (10,0) becomes (20,0) and (0,10) stays (0,10).
        for (CPoint p : arc) scaled.AddTail(CPoint(RoundClamp(p.x * (s / 4) / ri), RoundClamp(p.y * (h / 2) / ri)));
        RotatePointList(scaled, 0, 0, std::sin(angle), std::cos(angle), q[k]);
    }
    CPoint c1(RoundClamp(f.s.x + (f.e.x - f.s.x) / 4.0), RoundClamp(f.s.y + (f.e.y - f.s.y) / 4.0));
    CPoint c2(RoundClamp(f.s.x + (f.e.x - f.s.x) / 4.0 * 3), RoundClamp(f.s.y + (f.e.y - f.s.y) / 4.0 * 3));
    // Variant 1 swings h/2 to either side of the line. The others move the wave's axis aside by
    // h/2, so with height 20 it reaches from the line itself to 20 units away on one side.
    if (variant != 1) {
        const CPoint w = f.Side(h / 2, -1);
        c1 = c1 + w;
        c2 = c2 + w;
    }
    AppendMoved(out, q[2], c1, false);
    AppendMoved(out, q[3], c1, false);
    // The second hump lies on the other side of the axis. Its quarters turn the same way as the
    // first hump's, so they are walked backwards and in swapped order to keep the points running
    // forward.
    AppendMoved(out, q[1], c2, true);
    AppendMoved(out, q[0], c2, true);
}

void Arcs(const CMotifFrame& f, double h, int u, CPointList* out) {
    // The radius is the height, but at most half a step so that neighbouring arcs do not overlap.
    // With height 20, a step of 80 gives radius 20 and gaps between the arcs, while a step of 30
    // gives 15 and the arcs meet.
    const double r = f.step / 2 > h ? h : f.step / 2;
    const int ri = std::max(1, RoundClamp(r));
    const CPoint m = f.Mid();
    CPointList arc;
    ArcPolylineByAngle(0, 0, -ri, 0, -kPi, arc, u * 0.05);
    CPointList moved;
    OffsetPointList(arc, m.x, m.y, moved);
    const double angle = GetLineAngle(f.s, f.e);
    RotatePointList(moved, m, std::sin(angle), std::cos(angle), *out);
}

}  // namespace

void BuildDecorationMotif(int style, int variant, CPoint s, CPoint p, double h, double step, int u, CPointList* out) {
    out->RemoveAll();
    double d = 0.0;
    PointDistanceEx(s, p, d);
    // Coinciding points give no direction, and d is a divisor below. The negated test also stops a
    // step that is not a number.
    if (d <= 0.0 || !(step > 0.0)) return;
    // p gives only the direction; the end lies one step from s however far away p is. For s (0,0),
    // p (30,40) and step 100, d is 50 and e is (60,80).
    const CMotifFrame f{s, CPoint(RoundClamp(s.x + (p.x - s.x) / d * step), RoundClamp(s.y + (p.y - s.y) / d * step)),
                        step};
    const CPoint m = f.Mid();
    switch (style) {
    case DECO_WAVES: Waves(f, variant, h, u, out); break;
    case DECO_ZIGZAG:
        // With s at the origin, e at (80,0) and height 20, variant 1 crosses the line through
        // (20,-10), (40,0) and (60,10); the others make one peak at (40,-20).
        if (variant == 1)
            Append(out, {f.s, f.Quarter() + f.Side(h / 2, -1), m, f.ThreeQuarters() + f.Side(h / 2, 1), f.e});
        else
            Append(out, {f.s, m + f.Side(h, -1), f.e});
        break;
    case DECO_SQUARE:
        // Variant 1 goes h/2 to one side in the first half step and h/2 to the other in the
        // second. The rest use one side only: variant 2 has its tooth in the first half, the
        // others in the second.
        if (variant == 1)
            Append(out, {f.s, f.s + f.Side(h / 2, -1), m + f.Side(h / 2, -1), m, m + f.Side(h / 2, 1),
                         f.e + f.Side(h / 2, 1), f.e});
        else if (variant == 2)
            Append(out, {f.s, f.s + f.Side(h, -1), m + f.Side(h, -1), m, f.e});
        else
            Append(out, {f.s, m, m + f.Side(h, -1), f.e + f.Side(h, -1), f.e});
        break;
    case DECO_ARCS: Arcs(f, h, u, out); break;
    default: break;
    }
}

namespace {

// Waves of variants 2 and 4 are stretched so that each wave starts where the
// one before it ended (variant 4 builds backwards from the line's end).
void Fit(int style, int variant, CPointList& motif, const CPointList& result) {
    // The first motif has nothing to join on to. Later ones need fitting because the side offset
    // follows each motif's direction, so at a bend the shifted ends would not meet.
    if (motif.IsEmpty() || result.IsEmpty() || !(style & DECO_WAVES) || !(variant & (2 | 4))) return;
    if (variant == 2) MapPolylineStretch(motif.GetTail(), motif.GetHead(), result.GetTail(), motif, motif);
    else MapPolylineStretch(motif.GetHead(), motif.GetTail(), result.GetHead(), motif, motif);
}

// Variant 4 runs from the line's end: its motifs go in front, in their order.
void Add(bool reverse, const CPointList& motif, CPointList& result) {
    if (reverse) {
        // Taking points from the tail while adding at the head keeps their order: motif a, b, c
        // before result x gives a, b, c, x.
        for (POSITION pos = motif.GetTailPosition(); pos;) result.AddHead(motif.GetPrev(pos));
    } else {
        for (CPoint p : motif) result.AddTail(p);
    }
}

}  // namespace

void BuildDecorationPolyline(int style, int variant, int height, int step, int u, const CPointList& plain,
                             CPointList* out) {
    // out is emptied before plain is read, so the two must be different lists.
    out->RemoveAll();
    if (style != DECO_WAVES && style != DECO_ZIGZAG && style != DECO_SQUARE && style != DECO_ARCS) return;
    // A step so short against the line that it would take more motifs than
    // kMaxDecorationMotifs (a stored value of a damaged file, never a drawing)
    // would build and write millions of points: the plain line stands in.
    double length = 0.0;
    PolylineLengthEx(plain, length);
    // The step is tested first, so the division cannot be by zero. A line of 600000 units at step
    // 50 would need 12000 motifs and therefore stays plain.
    if (step < 1 || height <= 0 || length / step > kMaxDecorationMotifs) {
        *out = plain;
        return;
    }
    const double s = step, h = height;
    const int radius = RoundClamp(s);
    const bool reverse = variant == 4;
    CPointList work = plain;
    CPointList result;
    // Each pass takes one motif off the front of work. start is where the last one ended, and the
    // next end is where the line first leaves a circle of one step round it, so steps are measured
    // straight, not along bends.
    while (work.GetCount() >= 2) {
        const CPoint start = work.GetHead();
        bool found = false;
        CPoint hit;
        while (work.GetCount() > 1) {
            const CPoint a = work.RemoveHead();
            const CPoint b = work.GetHead();
            if (a == b) continue;  // a repeated point is no segment to cross
            CPoint i1, i2;
            if (IntersectSegmentCirclePt(a, b, start.x, start.y, radius, i1, i2) >= 1) {
                hit = i1;
                if (hit != a) work.AddHead(hit);
                found = true;
                break;
            }
        }
        CPointList motif;
        if (found) {
            // Variant 4 builds the motif from the hit back to start. That turns the direction
            // round and puts the side offsets on the other side of the line.
            if (reverse) BuildDecorationMotif(style, variant, hit, start, h, s, u, &motif);
            else BuildDecorationMotif(style, variant, start, hit, h, s, u, &motif);
            Fit(style, variant, motif, result);
            Add(reverse, motif, result);
            continue;
        }
        // The rest is shorter than a step: one more motif, cut square at the
        // line's end, unless the rest is under 0.1 mm.
        const CPoint t = work.GetTail();
        const int rest = PointDistance(start, t);
        // At 100 units per mm a rest of 10 units or less is dropped. A rest of zero has to stop
        // here, since it is a divisor next.
        if (rest <= RoundClamp(u / 10.0) || rest == 0) break;
        // q lies a full step from start, beyond the line's end, so that the last motif has its
        // normal shape before it is cut.
        const CPoint q(RoundClamp(start.x + (t.x - start.x) / static_cast<double>(rest) * s),
                       RoundClamp(start.y + (t.y - start.y) / static_cast<double>(rest) * s));
        if (reverse) BuildDecorationMotif(style, variant, q, start, h, s, u, &motif);
        else BuildDecorationMotif(style, variant, start, q, h, s, u, &motif);
        if (motif.IsEmpty()) break;
        Fit(style, variant, motif, result);
        CPoint across = q;
        RotatePointInPlace(across, start, -1.0, 0.0);
        // Together with t this gives the line square to the rest. For start (0,0), t (30,0) and
        // step 100, q (100,0) turns to (0,-100) and moves to (30,-100), so the cut runs along x =
        // 30.
        across = CPoint(across.x + t.x - start.x, across.y + t.y - start.y);
        CPointList cuts;
        CPointList part;
        if (IntersectLine2PPolyline(t.x, t.y, across.x, across.y, motif, cuts) > 0) {
            const CPoint cut = cuts.GetHead();
            CPoint snapped;
            double dist = 0.0;
            POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
            if (LocateOnPolyline(motif, u / 10.0, cut.x, cut.y, snapped, dist, segStart, vertex, segEnd)) {
                // A cut between two vertices gets a vertex of its own, so that the motif can be
                // split at a list position.
                if (!vertex && segStart) vertex = motif.InsertAfter(segStart, snapped);
                // A reversed motif runs from q to start, so the piece on the line is what follows
                // the cut; otherwise it is what comes before it.
                if (reverse) {
                    part.AddTail(snapped);
                    for (POSITION pos = vertex; pos;) {
                        const CPoint p = motif.GetNext(pos);
                        // The cut point is already in part, so its own vertex is skipped at the
                        // beginning of the walk.
                        if (p != snapped || part.GetCount() > 1) part.AddTail(p);
                    }
                } else {
                    for (POSITION pos = motif.GetHeadPosition(); pos && pos != vertex;) part.AddTail(motif.GetNext(pos));
                    part.AddTail(snapped);
                }
            } else {
                part = motif;
            }
        } else {
            // Without a crossing there is nowhere to cut, and the motif is kept whole.
            part = motif;
        }
        Add(reverse, part, result);
        break;
    }
    // One motif can end on the very point where the next begins, which would leave the point in
    // the list twice.
    RemoveDuplicatePointsOpen(result);
    out->Swap(result);
}

void CGDPLine::BuildDecoration(int, const CPointList& plain, CPointList* out) const {
    // The size plays no part of its own: it shows only in the plain polyline passed in, as height
    // and step are the same for all sizes.
    BuildDecorationPolyline(m_nDecoStyle, m_nDecoVariant, m_nDecoHeight, m_nDecoStep, UnitsPerMM(), plain, out);
}
