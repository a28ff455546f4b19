// The cut line of the outline item: widths spread along the outline between
// the entries, a plain mitred offset of every vertex as the reference, the
// fifteen corner shapes against that reference, and the loop and spike
// clean-ups of both rings.
#include "template/pieces/TplPieceBorder.h"

#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "geometry/SegmentBoxTree.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace {

// One record per vertex of the seam line, in ring order. win belongs to the edge arriving at the
// vertex and wout to the edge leaving it, so the width may jump at a corner.
struct CWork {
    CPoint pt;
    int win = 0;
    int wout = 0;
    // A type that Corner does not know adds no point. Records without an entry are passed on as
    // type 1 instead of this value.
    int type = -1;
    int ext = 0;
    bool carries = false;  // an entry sits here (its corner type may be any value)
    bool dropped = false;  // too near its neighbour for a corner of its own
};

struct CLine {
    double a = 0.0, b = 0.0, c = 0.0;
};

CLine Through(const CPoint& p, const CPoint& q) {
    CLine l;
    GetLineCoefficients(p, q, l.a, l.b, l.c);
    return l;
}

// The line through p with the direction (dx, dy).
CLine Along(const CPoint& p, double dx, double dy) {
    CLine l;
    LineCoefficientsD(p.x, p.y, p.x + dx, p.y + dy, l.a, l.b, l.c);
    return l;
}

// The crossing is rounded to whole units. Parallel lines return false and leave out as it was, so
// callers need a fallback.
bool Cross(const CLine& l1, const CLine& l2, CPoint& out) {
    int x = 0;
    int y = 0;
    if (IntersectLines(l1.a, l1.b, l1.c, l2.a, l2.b, l2.c, x, y) != 1) return false;
    out = CPoint(x, y);
    return true;
}

CPoint Foot(const CPoint& p, const CLine& l) {
    CPoint out;
    FootOnLinePt(p, l.a, l.b, l.c, out);
    return out;
}

double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// c + d · unit(to - from), rounded per coordinate; c when from = to.
CPoint Toward(const CPoint& c, const CPoint& from, const CPoint& to, double d) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double len = Length(dx, dy);
    // Two equal points have no direction, and dividing by their distance would give no number.
    if (len == 0.0) return c;
    return AddClamped(c, d * dx / len, d * dy / len);
}

// The cut line's reference ring with a box index of its segments: the
// crossing of a line or ray nearest a point is looked for in growing squares
// round the point, so that far segments are not tested. The answer equals
// that of the plain scan (the first of the nearest hits in ring order).
class CRingIndex {
public:
    // Keeps a reference to the ring, which must outlive the index and stay unchanged. Only
    // consecutive points form segments, so a closed ring has to repeat its first point at the end.
    explicit CRingIndex(const CPointList& ring)
        : m_ring(ring), m_pts(PointListToVector(ring)),
          m_tree(m_pts.data(), static_cast<int>(m_pts.size()), 0, false), m_bounds(BoundingRectOfPoints(ring)) {}

    const CPointList& List() const { return m_ring; }

    // The line through a and b; a ray keeps the hits at or ahead of a.
    bool Nearest(const CLine& l, const CPoint* rayFrom, const CPoint* rayThrough, const CPoint& z, CPoint& out) const {
        const int segments = static_cast<int>(m_pts.size()) - 1;
        // An empty or one-point ring has no segment, so every search on it fails at once.
        if (segments < 1) return false;
        std::vector<int> hits;
        // Doubles the half side of the square until the answer is certain. 64-bit values keep the
        // square's corners from overflowing near the end of the int range.
        for (std::int64_t r = 1024;; r *= 2) {
            // Widened by the slack of the segment test.
            const std::int64_t w = r + 2;
            CSegBox q;
            q.minX = z.x - w;
            q.maxX = z.x + w;
            q.minY = z.y - w;
            q.maxY = z.y + w;
            // Once the square covers the whole ring, a larger one could find nothing new; this
            // also ends the loop when there is no hit.
            const bool whole = q.minX <= m_bounds.left && q.minY <= m_bounds.top && q.maxX >= m_bounds.right &&
                               q.maxY >= m_bounds.bottom;
            hits.clear();
            m_tree.QueryAscending(q, 0, segments - 1, hits);
            int best = INT_MAX;
            CPoint found;
            for (const int j : hits) {
                CPoint x;
                const auto at = static_cast<std::size_t>(j);
                if (IntersectLineSegmentPt(l.a, l.b, l.c, m_pts[at], m_pts[at + 1], x) != 1) continue;
                // A negative parameter means the hit lies behind the ray's start. A plain line
                // passes null and keeps both directions.
                if (rayFrom && SegmentParameter(x, *rayFrom, *rayThrough) < 0.0) continue;
                const int d = PointDistance(z.x, z.y, x.x, x.y);
                // The strict comparison together with ascending order lets the first segment win
                // among equally near hits, as in the plain scan.
                if (d < best) {
                    best = d;
                    found = x;
                }
            }
            // Every hit as near as the best one lies inside the square.
            if (best != INT_MAX && (best <= r - 1 || whole)) {
                out = found;
                return true;
            }
            if (whole) return false;
        }
    }

private:
    const CPointList& m_ring;
    // Must stay declared before m_tree: members are initialised in declaration order, and the tree
    // is built from these points.
    std::vector<CPoint> m_pts;
    CSegmentBoxTree m_tree;
    CRect m_bounds;
};

// The hit nearest z of the ray from `from` through `through` with the ring.
bool RayHit(const CPoint& from, const CPoint& through, const CRingIndex& ring, const CPoint& z, CPoint& out) {
    return ring.Nearest(Through(from, through), &from, &through, z, out);
}

bool LineHit(const CLine& l, const CRingIndex& ring, const CPoint& z, CPoint& out) {
    return ring.Nearest(l, nullptr, nullptr, z, out);
}

// What every corner of a vertex works from.
struct CCorner {
    CPoint P, C, N;
    long long wP, wCin, wCout, wN;
    CPoint a1, b1, a2, b2;
    CLine L1, L2;
    // Its sign gives the turn: P (0, 0), C (1000, 0), N (1000, 1000) give -1000000, a convex
    // corner. Zero means the three are in line.
    double T = 0.0;
    CPoint F1, F2;

    // Adding 1.0 absorbs a T too small to matter, so a nearly straight corner counts as neither
    // convex nor concave.
    bool Convex() const { return T + 1.0 < 1.0; }
    bool Concave() const { return T + 1.0 > 1.0; }
    bool AllEqual() const { return wP == wCin && wCin == wCout && wCout == wN; }
    // The common fallback when two lines do not cross: one point on each offset line, in ring
    // order.
    void Feet(CPointList& out) const {
        out.AddTail(F1);
        out.AddTail(F2);
    }
};

// P and N must both differ from C, because the edge lengths are divisors; Vertex sees to that.
CCorner MakeCorner(const CPoint& P, int wP, const CPoint& C, int wCin, int wCout, const CPoint& N, int wN) {
    CCorner k{P, C, N, wP, wCin, wCout, wN, {}, {}, {}, {}, {}, {}, 0.0, {}, {}};
    // The unit normals to the right of each direction (turned by -90 degrees).
    const double l1 = Length(static_cast<double>(C.x) - P.x, static_cast<double>(C.y) - P.y);
    const double l2 = Length(static_cast<double>(N.x) - C.x, static_cast<double>(N.y) - C.y);
    const double q1x = (static_cast<double>(C.y) - P.y) / l1;
    const double q1y = -(static_cast<double>(C.x) - P.x) / l1;
    const double q2x = (static_cast<double>(N.y) - C.y) / l2;
    const double q2y = -(static_cast<double>(N.x) - C.x) / l2;
    // Different widths at the two ends tilt the offset line. For P (0, 0), C (1000, 0) and widths
    // 100 and 200, a1 is (0, -100) and b1 is (1000, -200).
    k.a1 = AddClamped(P, RoundClamp(wP * q1x), RoundClamp(wP * q1y));
    k.b1 = AddClamped(C, RoundClamp(wCin * q1x), RoundClamp(wCin * q1y));
    k.a2 = AddClamped(C, RoundClamp(wCout * q2x), RoundClamp(wCout * q2y));
    k.b2 = AddClamped(N, RoundClamp(wN * q2x), RoundClamp(wN * q2y));
    k.L1 = Through(k.a1, k.b1);
    k.L2 = Through(k.a2, k.b2);
    k.T = static_cast<double>(P.x) * (static_cast<double>(N.y) - C.y) +
          static_cast<double>(C.x) * (static_cast<double>(P.y) - N.y) +
          static_cast<double>(N.x) * (static_cast<double>(C.y) - P.y);
    k.F1 = Foot(C, k.L1);
    k.F2 = Foot(C, k.L2);
    return k;
}

void Mitre(const CCorner& k, CPointList& out) {
    CPoint x;
    const bool meets = Cross(k.L1, k.L2, x);
    // For inward widths the roles of convex and concave are exchanged: with equal widths only a
    // concave corner takes the crossing, the others take the feet.
    if (k.wCin < 0 || k.wCout < 0) {
        if (k.Concave() || !k.AllEqual()) {
            if (meets) {
                out.AddTail(x);
            } else {
                k.Feet(out);
            }
        } else {
            k.Feet(out);
        }
        return;
    }
    // A concave corner with equal outward widths gets both feet. They lie past the crossing of the
    // offset edges, and the small loop this makes is cut off later by RemoveLoops.
    if (!(k.Convex() || !k.AllEqual())) {
        k.Feet(out);
        return;
    }
    if (!meets) {
        k.Feet(out);
    } else if (k.wCin == k.wCout && k.wCin != 0) {
        // Equal widths put the tip on the line from C through the middle of b1 and a2. For the
        // square corner (0, 0), (1000, 0), (1000, 1000) with width 100, the middle is (1050, -50)
        // and the tip (1100, -100). If the middle falls on C, the plain crossing is used.
        const CPoint mid(RoundClamp((static_cast<double>(k.b1.x) + k.a2.x) / 2.0),
                         RoundClamp((static_cast<double>(k.b1.y) + k.a2.y) / 2.0));
        CPoint y;
        out.AddTail(mid != k.C && Cross(k.L1, Through(k.C, mid), y) ? y : x);
    } else if (k.wCin == k.wCout) {
        out.AddTail(x);
    } else if (5.0 * static_cast<double>(k.wCin + k.wCout) < PointDistance(x, k.C)) {
        k.Feet(out);
    } else {
        out.AddTail(x);
    }
}

// Folded back over the arriving edge (fold 0) or the leaving edge (fold 1).
void FoldBack(const CCorner& k, int fold, int s, const CRingIndex& ring, CPointList& out) {
    const CPoint& far = fold == 0 ? k.P : k.N;  // the fold edge's other end
    const CLine& own = fold == 0 ? k.L1 : k.L2;
    const CLine& other = fold == 0 ? k.L2 : k.L1;
    const CPoint& from = fold == 0 ? k.a1 : k.a2;
    const CPoint& to = fold == 0 ? k.b1 : k.b2;
    const double dirX = static_cast<double>(to.x) - from.x;
    const double dirY = static_cast<double>(to.y) - from.y;
    const CPoint& e1 = fold == 0 ? k.P : k.C;  // the fold edge
    const CPoint& e2 = fold == 0 ? k.C : k.N;
    CPoint x1;
    if (!Cross(other, Through(e1, e2), x1)) {
        k.Feet(out);
        return;
    }
    CPoint hit;
    // x1 is where the other edge's offset crosses the fold edge's line; a hit of that edge's
    // prolongation on the reference is preferred, so that x1 lies on the ring for the extraction
    // below.
    if (RayHit(far, k.C, ring, x1, hit)) x1 = hit;
    const double d = LineAngle(k.C, k.P) - LineAngle(k.C, k.N);
    // The far end is turned about C by the angle between the edges, in opposite senses for the two
    // folds. The result gives the direction of the side through x1.
    const double turn = fold == 0 ? d : -d;
    CPoint turned = far;
    RotatePointInPlace(turned, k.C, std::sin(turn), std::cos(turn));
    CPoint x2;
    if (!Cross(own, Along(x1, static_cast<double>(turned.x) - k.C.x, static_cast<double>(turned.y) - k.C.y), x2)) {
        k.Feet(out);
        return;
    }
    CPoint m2;
    MirrorPoint2P(x2, e1, e2, m2);
    CPoint snapped;
    // Moves the mirrored point onto the ring, along the direction of the fold edge's own offset
    // line; the extraction needs both ends on the ring.
    if (LineHit(Along(m2, dirX, dirY), ring, m2, snapped)) {
        m2 = snapped;
        CPointList part;
        // Ends within two units of each other leave no stretch worth mirroring. The ends are
        // swapped for fold 1, so that the points always run from the arriving side to the leaving
        // side.
        const bool got = PointDistance(m2, x1) > 2 &&
                         (fold == 0 ? ExtractClosedPartBackward(s, ring.List(), m2.x, m2.y, x1.x, x1.y, part)
                                    : ExtractClosedPartBackward(s, ring.List(), x1.x, x1.y, m2.x, m2.y, part));
        if (got) {
            CPointList mirrored;
            MirrorPointList2P(part, e1, e2, mirrored);
            out.AddTail(mirrored);
            return;
        }
    }
    if (fold == 0) {
        out.AddTail(x2);
        out.AddTail(x1);
    } else {
        out.AddTail(x1);
        out.AddTail(x2);
    }
}

// Squared off along the arriving (side 0) or leaving (side 1) edge's prolongation.
bool Squared(const CCorner& k, int side, const CRingIndex& ring, CPointList& out) {
    if (!k.Convex()) return false;
    CPoint h;
    if (!RayHit(side == 0 ? k.P : k.N, k.C, ring, k.C, h)) return false;
    if (5.0 * static_cast<double>(k.wCin + k.wCout) < PointDistance(h, k.C)) return false;
    if (side == 0) {
        out.AddTail(Foot(h, k.L1));
        out.AddTail(h);
    } else {
        out.AddTail(h);
        out.AddTail(Foot(h, k.L2));
    }
    return true;
}

// Ends each allowance at right angles to the seam edge itself, whereas the feet are square to the
// offset line; the two differ where the widths taper. C stands in if a line finds no crossing.
void CutStraight(const CCorner& k, CPointList& out) {
    CPoint y;
    const CLine across1 = Along(k.C, -(static_cast<double>(k.C.y) - k.P.y), static_cast<double>(k.C.x) - k.P.x);
    out.AddTail(Cross(k.L1, across1, y) ? y : k.C);
    const CLine across2 = Along(k.C, -(static_cast<double>(k.N.y) - k.C.y), static_cast<double>(k.N.x) - k.C.x);
    out.AddTail(Cross(k.L2, across2, y) ? y : k.C);
}

// Cuts the tip off at distance w from C, at right angles to the bisector. For the square corner
// with offsets and w of 100 at scale 100, the cut passes through about (1071, -71) and meets the
// offset lines near (1042, -100) and (1100, -42).
void Blunted(const CCorner& k, long long w, int s, CPointList& out) {
    const auto unit = [&k](const CPoint& to, double len, double& x, double& y) {
        const double dx = static_cast<double>(to.x) - k.C.x;
        const double dy = static_cast<double>(to.y) - k.C.y;
        const double l = Length(dx, dy);
        x = k.C.x + (l == 0.0 ? 0.0 : len * dx / l);
        y = k.C.y + (l == 0.0 ? 0.0 : len * dy / l);
    };
    double ax = 0, ay = 0, bx = 0, by = 0;
    // Equal lengths on both edges make the middle of the two points lie on the bisector, whatever
    // the real edge lengths are.
    unit(k.P, 10.0 * s, ax, ay);
    unit(k.N, 10.0 * s, bx, by);
    const double mx = (ax + bx) / 2.0 - k.C.x;
    const double my = (ay + by) / 2.0 - k.C.y;
    const double m = Length(mx, my);
    // When the edges run almost opposite to each other, the middle falls on C and gives no usable
    // direction.
    if (5.0 * std::numbers::sqrt2 > m) {
        k.Feet(out);
        return;
    }
    const CPoint q = AddClamped(k.C, -static_cast<double>(w) * mx / m, -static_cast<double>(w) * my / m);
    const double angle = LineAngle(CPoint(RoundClamp(ax), RoundClamp(ay)), CPoint(RoundClamp(bx), RoundClamp(by)));
    const CLine cut = Along(q, std::cos(angle) * 1000.0, std::sin(angle) * 1000.0);
    CPoint y1;
    CPoint y2;
    if (Cross(cut, k.L1, y1) && Cross(cut, k.L2, y2)) {
        out.AddTail(y1);
        out.AddTail(y2);
    } else {
        k.Feet(out);
    }
}

void Stepped(const CCorner& k, long long e, CPointList& out) {
    CPoint x;
    if (!Cross(k.L1, k.L2, x)) {
        k.Feet(out);
        return;
    }
    // The mitre tip reflected through C and then mirrored in each edge gives the points r1 and r2;
    // the lines from them to C are the bases for the two cuts.
    const CPoint xr = AddClamped(k.C, static_cast<double>(k.C.x) - x.x, static_cast<double>(k.C.y) - x.y);
    CPoint r1;
    CPoint r2;
    MirrorPoint2P(xr, k.P, k.C, r1);
    MirrorPoint2P(xr, k.C, k.N, r2);
    const int d1 = RoundClamp(DistanceToLine2P(x, r1, k.C));
    const int d2 = RoundClamp(DistanceToLine2P(x, r2, k.C));
    // The steps exist only while the extension is smaller than the tip's distance from both base
    // lines; otherwise the plain tip is kept.
    if (!(e < d1 && e < d2)) {
        out.AddTail(x);
        return;
    }
    const auto parallel = [&k, e](const CPoint& r, double sign) {
        const double dx = static_cast<double>(k.C.x) - r.x;
        const double dy = static_cast<double>(k.C.y) - r.y;
        const double l = Length(dx, dy);
        const double ux = l == 0.0 ? 0.0 : dx / l;
        const double uy = l == 0.0 ? 0.0 : dy / l;
        // Turned by -90 degrees (sign 1) or +90 degrees (sign -1).
        const CPoint at = AddClamped(r, static_cast<double>(e) * sign * uy, -static_cast<double>(e) * sign * ux);
        return Along(at, dx, dy);
    };
    const CLine k1 = parallel(r1, 1.0);
    const CLine k2 = parallel(r2, -1.0);
    CPoint y1;
    CPoint y2;
    if (!Cross(k.L1, k1, y1) || !Cross(k.L2, k2, y2)) {
        out.AddTail(x);
        return;
    }
    CPoint y3;
    out.AddTail(y1);
    // Parallel cuts have no point in common, and the corner then has two points. In the square
    // corner with width 100 and extension 50, both cuts are the same line and only (970, -100) and
    // (1100, 30) are added.
    if (Cross(k1, k2, y3)) out.AddTail(y3);
    out.AddTail(y2);
}

// Adds the points of one corner, from the arriving offset line to the leaving one; the ring is
// joined in that order. Types 2 to 5, 10 and 11 read the reference ring, so it must be finished
// first.
void Corner(const CCorner& k, int type, long long ext, int s, const CRingIndex& ring, CPointList& out) {
    CPoint y;
    switch (type) {
    case 1: Mitre(k, out); break;
    case 2: FoldBack(k, 0, s, ring, out); break;
    case 3: FoldBack(k, 1, s, ring, out); break;
    case 4:
    case 5:
        if (!Squared(k, type - 4, ring, out)) Mitre(k, out);
        break;
    case 6: CutStraight(k, out); break;
    case 7: {
        CPoint x1;
        CPoint x2;
        // Each offset line runs on to the line of the other seam edge. If either crossing is
        // missing, both points are replaced by the feet.
        if (Cross(k.L1, Through(k.C, k.N), x1) && Cross(k.L2, Through(k.P, k.C), x2)) {
            out.AddTail(x1);
            out.AddTail(x2);
        } else {
            k.Feet(out);
        }
        break;
    }
    case 10: {
        // Lengthens the arriving edge past C by the extension. For the square corner with width
        // 100 and extension 50, e is (1050, 0), g is (1050, -100), and the ray meets the reference
        // at (1100, 0).
        const CPoint e = Toward(k.C, k.P, k.C, static_cast<double>(ext));
        const CPoint g = Foot(e, k.L1);
        out.AddTail(g);
        out.AddTail(e);
        if (!k.Convex()) {
            // If e already lies on the offset line, the two points are equal and define no line to
            // cross with.
            if (e != g && Cross(Through(e, g), k.L2, y)) out.AddTail(y);
        } else if (RayHit(k.P, k.C, ring, k.C, y)) {
            out.AddTail(y);
        }
        break;
    }
    case 11: {
        // The mirror image of type 10 along the leaving edge; its points are added in reverse so
        // that the ring keeps its direction.
        const CPoint e = Toward(k.C, k.N, k.C, static_cast<double>(ext));
        const CPoint g = Foot(e, k.L2);
        if (!k.Convex()) {
            if (e != g && Cross(Through(e, g), k.L1, y)) out.AddTail(y);
        } else if (RayHit(k.N, k.C, ring, k.C, y)) {
            out.AddTail(y);
        }
        out.AddTail(e);
        out.AddTail(g);
        break;
    }
    case 8: Blunted(k, k.wCin, s, out); break;
    case 9: Blunted(k, k.wCout, s, out); break;
    case 12: Blunted(k, ext, s, out); break;
    case 13: Stepped(k, ext, out); break;
    case 14: {
        const CPoint e = Toward(k.C, k.P, k.C, static_cast<double>(ext));
        out.AddTail(Foot(e, k.L1));
        out.AddTail(e);
        // Goes straight back to the foot on the leaving line, without asking the reference ring as
        // type 10 does.
        out.AddTail(k.F2);
        break;
    }
    case 15: {
        out.AddTail(k.F1);
        const CPoint e = Toward(k.C, k.N, k.C, static_cast<double>(ext));
        out.AddTail(e);
        out.AddTail(Foot(e, k.L2));
        break;
    }
    // An unknown type adds nothing, so its vertex is simply missing from the cut line and the
    // neighbouring corners are joined.
    default: break;
    }
}

// One vertex of a ring: itself when it lies on a neighbour, else its corner
// (type 1, the plain mitred offset, for the reference ring).
void Vertex(const CWork& p, const CWork& c, const CWork& q, int type, int s, const CRingIndex& ring, CPointList& out) {
    // Catches zero-length edges before MakeCorner would divide by them.
    if (c.pt == p.pt || c.pt == q.pt) {
        out.AddTail(c.pt);
        return;
    }
    // Each neighbour contributes the width on the side facing this corner: the previous one its
    // leaving width, the next one its arriving width.
    Corner(MakeCorner(p.pt, p.wout, c.pt, c.win, c.wout, q.pt, q.win), type, c.ext, s, ring, out);
}

// ---- clean-ups on rings kept in arrays ---------------------------------------------

void Dedupe(std::vector<CPoint>& v) {
    CPointList l = VectorToPointList(v);
    RemoveDuplicatePoints(l);
    v = PointListToVector(l);
}

// The first segment j in [lo, hi] (skipping segments of one point) that meets
// A->B with a code that counts; the meeting point in x.
using CCounts = bool (*)(int);

// Code 1 supplies a crossing point; for the other accepted codes the searches take the far end d
// of the tested segment as the meeting point.
bool CountsForLoops(int code) { return code == 1 || code == 4 || code == 5; }
bool CountsForSmallLoops(int code) { return code == 1 || (code >= 3 && code <= 5); }

// Segment j runs from v[j] to the next point and the last one wraps to v[0], so hi may be n - 1.
// The scan must ascend, since the callers cut at the first meeting.
int MeetPlain(const std::vector<CPoint>& v, std::size_t i, std::size_t lo, std::size_t hi, CCounts counts, CPoint& x) {
    const std::size_t n = v.size();
    for (std::size_t j = lo; j <= hi; ++j) {
        const CPoint& c = v[j];
        const CPoint& d = v[(j + 1) % n];
        if (c == d) continue;
        CPoint at;
        const int code = IntersectSegmentsPt(v[i], v[(i + 1) % n], c, d, at);
        if (!counts(code)) continue;
        x = code == 1 ? at : d;
        return static_cast<int>(j);
    }
    return -1;
}

// The same answer through the box index: only segments whose boxes come
// within the crossing test's slack of A->B are tested, in ascending order.
int MeetIndexed(const std::vector<CPoint>& v, const CSegmentBoxTree& tree, std::size_t i, std::size_t lo,
                std::size_t hi, CCounts counts, CPoint& x, std::vector<int>& hits) {
    const std::size_t n = v.size();
    hits.clear();
    // The box of A->B is widened by 2 so that segments which only nearly touch still reach the
    // exact test; without it the answer could differ from MeetPlain.
    tree.QueryAscending(CSegBox::Of(v[i], v[(i + 1) % n], 2), static_cast<int>(lo), static_cast<int>(hi), hits);
    for (const int h : hits) {
        const auto j = static_cast<std::size_t>(h);
        const CPoint& c = v[j];
        const CPoint& d = v[(j + 1) % n];
        if (c == d) continue;
        CPoint at;
        const int code = IntersectSegmentsPt(v[i], v[(i + 1) % n], c, d, at);
        if (!counts(code)) continue;
        x = code == 1 ? at : d;
        return h;
    }
    return -1;
}

// The meeting search through a box index of the ring, built again whenever
// the ring has changed under it (a new generation).
class CIndexedMeet {
public:
    CIndexedMeet(const std::vector<CPoint>& ring, CCounts counts)
        : m_tree(ring.data(), static_cast<int>(ring.size()), 0, true), m_counts(counts) {}
    int operator()(const std::vector<CPoint>& r, std::size_t i, std::size_t lo, std::size_t hi, CPoint& x,
                   int generation) {
        // The constructor's tree belongs to generation 0, the value the loops start with, so the
        // first rebuild comes only after the ring has changed.
        if (generation != m_generation) {
            m_generation = generation;
            m_tree.Rebuild(r.data(), static_cast<int>(r.size()), 0, true);
        }
        return MeetIndexed(r, m_tree, i, lo, hi, m_counts, x, m_hits);
    }

private:
    CSegmentBoxTree m_tree;
    CCounts m_counts;
    int m_generation = 0;
    std::vector<int> m_hits;
};

// meet(ring, i, lo, hi, x, generation): the generation grows whenever the
// ring has changed since the last call.
template <class Meet>
void RemoveLoopsWith(std::vector<CPoint>& v, Meet meet) {
    // Follows the ring segment by segment. At a meeting the ring falls into two parts joined at x,
    // and the one with the larger area is kept.
    std::size_t i = 0;
    int generation = 0;
    while (v.size() > 3 && i + 1 < v.size()) {
        const std::size_t n = v.size();
        if (v[i] == v[i + 1]) {
            ++i;
            continue;
        }
        // The search starts at i + 2 because the next segment shares an end with this one. For i =
        // 0 the closing segment is left out too, as it ends in v[0].
        const std::size_t hi = i == 0 ? n - 2 : n - 1;
        CPoint x;
        const int found = i + 2 <= hi ? meet(v, i, i + 2, hi, x, generation) : -1;
        if (found < 0) {
            ++i;
            continue;
        }
        const auto j = static_cast<std::size_t>(found);
        const CPoint a = v[i];
        const CPoint d = v[(j + 1) % n];
        std::vector<CPoint> loop{x};
        loop.insert(loop.end(), v.begin() + static_cast<std::ptrdiff_t>(i + 1), v.begin() + static_cast<std::ptrdiff_t>(j + 1));
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i + 1), v.begin() + static_cast<std::ptrdiff_t>(j + 1));
        // Finds d again after the erase. If the cut reached the end of the ring, the index wraps
        // to 0.
        std::size_t dAt = (i + 1) % v.size();
        // The meeting point becomes a vertex only if it is neither a nor d. If all three coincide,
        // one copy is taken out, so that no segment of zero length remains.
        if (x != a && x != d) {
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(dAt), x);
            dAt = (dAt + 1) % v.size();
        } else if (x == a && a == d) {
            const std::size_t before = (dAt + v.size() - 1) % v.size();
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(before));
            dAt = before < dAt ? dAt - 1 : dAt % v.size();
        }
        ++generation;
        if (PolygonArea(v) >= PolygonArea(loop)) {
            // Steps back two places from d, because the segments around the cut are new and may
            // meet others.
            i = dAt >= 2 ? dAt - 2 : 0;
        } else {
            Dedupe(loop);
            // The part cut off was the larger one, so it becomes the ring; its indices are new and
            // the walk starts over.
            v = loop;
            i = 0;
        }
    }
}

std::vector<CPoint> Ring(const CPointList& ring) { return PointListToVector(ring); }

// The ring turned so that its first point of smallest x comes first.
void StartAtLeftmost(std::vector<CPoint>& v) {
    // Makes the start of the loop search depend on the shape and not on where the outline was
    // begun; among points of equal smallest x the first one wins.
    if (v.empty()) return;
    const auto first = std::min_element(v.begin(), v.end(), [](const CPoint& a, const CPoint& b) { return a.x < b.x; });
    std::rotate(v.begin(), first, v.end());
}

// The order matters: repeated points go first, loops before spikes, and points are deduplicated
// after each step that may bring new repeats. Closing comes last, because the steps before treat
// the ring as cyclic.
void Clean(CPointList& ring, int s, bool close) {
    RemoveDuplicatePoints(ring);
    std::vector<CPoint> v = Ring(ring);
    StartAtLeftmost(v);
    ring = VectorToPointList(v);
    CTplPieceBorder::RemoveLoops(ring);
    RemoveDuplicatePoints(ring);
    CTplPieceBorder::RemoveSpikes(ring, s);
    RemoveDuplicatePoints(ring);
    // Only the reference is closed, since CRingIndex does not wrap. The head is copied before it
    // is appended to its own list.
    if (close && !ring.IsEmpty()) ring.AddTail(CPoint(ring.GetHead()));
}

// The path length from record `from` to each record along the ring.
double EdgeLength(const std::vector<CWork>& w, std::size_t k) {
    // Measures the single edge from record k to the one after it; the last record's edge leads
    // back to the first.
    const CPoint& a = w[k].pt;
    const CPoint& b = w[(k + 1) % w.size()].pt;
    return Length(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// Squared distances are compared with squared limits, which saves the root; in double the squares
// cannot overflow as they could in int.
double SquaredBetween(const CPoint& a, const CPoint& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// Offers the indexed search and the plain scan behind one call, so that their answers can be
// compared. Without a crossing the result is 0 and out keeps its value.
int CTplPieceBorder::NearestCrossing(const CPointList& ring, CPoint a, CPoint b, int ray, CPoint z, CPoint& out,
                                     int indexed) {
    if (indexed) {
        const CRingIndex index(ring);
        return index.Nearest(Through(a, b), ray ? &a : nullptr, ray ? &b : nullptr, z, out) ? 1 : 0;
    }
    CPointList hits;
    const int count = ray ? IntersectRayPolyline(a.x, a.y, b.x, b.y, ring, hits)
                          : IntersectLine2PPolyline(a.x, a.y, b.x, b.y, ring, hits);
    if (ring.GetCount() < 2 || count <= 0) return 0;
    int dist = 0;
    out = NearestPointInList(z.x, z.y, hits, dist);
    return 1;
}

void CTplPieceBorder::RemoveLoopsPlain(CPointList& ring) {
    std::vector<CPoint> v = Ring(ring);
    if (v.size() <= 3) return;
    RemoveLoopsWith(v, [](const std::vector<CPoint>& r, std::size_t i, std::size_t lo, std::size_t hi, CPoint& x, int) {
        return MeetPlain(r, i, lo, hi, CountsForLoops, x);
    });
    ring = VectorToPointList(v);
}

// The same walk as RemoveLoopsPlain, with the meeting search done through the box index. Rings of
// up to three points are left alone.
void CTplPieceBorder::RemoveLoops(CPointList& ring) {
    std::vector<CPoint> v = Ring(ring);
    if (v.size() <= 3) return;
    RemoveLoopsWith(v, CIndexedMeet(v, CountsForLoops));
    ring = VectorToPointList(v);
}

namespace {

// meet(ring, i, lo, hi, x, generation) as for RemoveLoopsWith.
template <class Meet>
void RemoveSmallLoopsWith(std::vector<CPoint>& v, Meet meet) {
    std::size_t i = 0;
    int generation = 0;
    while (v.size() > 3 && i + 1 < v.size()) {
        const std::size_t n = v.size();
        if (v[i] == v[i + 1]) {
            ++i;
            continue;
        }
        const std::size_t hi = i == 0 ? n - 2 : n - 1;
        bool changed = false;
        // Unlike RemoveLoopsWith, a meeting does not always cut: if both parts are sizeable the
        // ring is kept, and the search goes on behind segment j.
        for (std::size_t lo = i + 2; lo <= hi && !changed;) {
            CPoint x;
            const int found = meet(v, i, lo, hi, x, generation);
            if (found < 0) break;
            const auto j = static_cast<std::size_t>(found);
            std::vector<CPoint> loop{x};
            loop.insert(loop.end(), v.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        v.begin() + static_cast<std::ptrdiff_t>(j + 1));
            std::vector<CPoint> rest{x};
            // Collects the other part from d round to v[i]. With n = 6, i = 1 and j = 3 the loop
            // is x, 2, 3 and the rest is x, 4, 5, 0, 1.
            for (std::size_t k = j + 1; k <= i + n; ++k) rest.push_back(v[k % n]);
            const double loopArea = PolygonArea(loop);
            const double restArea = PolygonArea(rest);
            if (loopArea > 0.2 && restArea > 0.2) {
                lo = j + 1;
                continue;
            }
            // Keeps the part that has a real area. When both are slivers the rest is kept, and the
            // walk then starts again from the first vertex.
            v = loopArea > 0.2 ? loop : rest;
            Dedupe(v);
            ++generation;
            changed = true;
        }
        i = changed ? 0 : i + 1;
    }
}

}  // namespace

void CTplPieceBorder::RemoveSmallLoops(CPointList& ring) {
    std::vector<CPoint> v = Ring(ring);
    if (v.size() <= 3) return;
    RemoveSmallLoopsWith(v, CIndexedMeet(v, CountsForSmallLoops));
    ring = VectorToPointList(v);
}

void CTplPieceBorder::RemoveSmallLoopsPlain(CPointList& ring) {
    std::vector<CPoint> v = Ring(ring);
    if (v.size() <= 3) return;
    RemoveSmallLoopsWith(v, [](const std::vector<CPoint>& r, std::size_t i, std::size_t lo, std::size_t hi, CPoint& x,
                               int) { return MeetPlain(r, i, lo, hi, CountsForSmallLoops, x); });
    ring = VectorToPointList(v);
}

// Takes out the second end of an edge shorter than s when the ring turns back by an angle below 90
// degrees at both of its ends. At least three points remain.
void CTplPieceBorder::RemoveSpikes(CPointList& ring, int s) {
    std::vector<CPoint> v = Ring(ring);
    const double limit = static_cast<double>(s) * s;
    const auto inner = [](const CPoint& at, const CPoint& p, const CPoint& q) {
        double a = LineAngleDiff(at, p, at, q);
        // Folds the difference into the range up to half a turn, so 350 degrees counts as 10.
        if (a > std::numbers::pi) a = 2.0 * std::numbers::pi - a;
        return a < std::numbers::pi / 2.0;
    };
    std::size_t i = 0;
    while (v.size() >= 4 && i < v.size()) {
        const std::size_t n = v.size();
        const CPoint& a = v[(i + n - 1) % n];
        const CPoint& b = v[i];
        const std::size_t ci = (i + 1) % n;
        const CPoint& c = v[ci];
        const CPoint& d = v[(i + 2) % n];
        if (b != c && SquaredBetween(b, c) < limit && inner(b, a, c) && inner(c, b, d)) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(ci));
            // Happens only when b is the last point and c the first: erasing index 0 moves every
            // point down by one. The same b is then tested against its new neighbour.
            if (ci < i) --i;
            continue;
        }
        ++i;
    }
    ring = VectorToPointList(v);
}

// Turns the seam line d of one size into its cut line: entries are matched to vertices, widths
// spread between them, crowded vertices dropped, and two passes made over the corners. An
// unsuitable size or outline returns early and leaves the stored ring as it was.
void CTplPieceBorder::BuildOuterOutline(int size, const CPointList& d) {
    if (m_lstOuter.empty() || size < 0 || size >= static_cast<int>(m_aOuter.size()) || d.GetCount() <= 2) return;
    CPointList& result = m_aOuter[static_cast<std::size_t>(size)];
    const int s = GetStyle() ? GetStyle()->GetScale() : 100;
    std::vector<CWork> w;
    for (const CPoint& p : d) w.push_back(CWork{p});
    const std::size_t n = w.size();

    int lastMatched = -1;
    for (const CTplOuterSegment* o : m_lstOuter) {
        CTplPoint* point = nullptr;
        int sw = 0;
        int ew = 0;
        int type = 0;
        int ext = 0;
        o->Get(point, sw, ew, type, ext);
        CPoint at;
        // Reset for each entry, so after the loop it points to a record only if the last entry
        // found its vertex.
        lastMatched = -1;
        if (!point || !point->GetPosition(size, at)) continue;
        // The match is by exact coordinates and takes the first such vertex. An entry whose point
        // is not on the outline at this size has no effect.
        const auto hit = std::find_if(w.begin(), w.end(), [at](const CWork& r) { return r.pt == at; });
        if (hit == w.end()) continue;
        *hit = CWork{at, sw, ew, type, ext, true, false};
        lastMatched = static_cast<int>(hit - w.begin());
    }
    const auto firstCarrying = std::find_if(w.begin(), w.end(), [](const CWork& r) { return r.carries; });
    if (firstCarrying == w.end()) {
        // No entry lies on this outline, so any earlier cut line would be wrong and is emptied.
        result.RemoveAll();
        return;
    }

    // Widths change linearly with the path length between two entries.
    const auto first = static_cast<std::size_t>(firstCarrying - w.begin());
    std::size_t start = n;  // where the last span with records inside it ended
    for (std::size_t e = first;;) {
        std::size_t f = (e + 1) % n;
        double total = EdgeLength(w, e);
        // Ends at the latest back at e, which carries an entry itself. With a single entry the
        // span is the whole ring, from its leaving width to its own arriving width.
        while (!w[f].carries) {
            total += EdgeLength(w, f);
            f = (f + 1) % n;
        }
        if (f != (e + 1) % n) {
            double along = 0.0;
            const double from = w[e].wout;
            const double to = w[f].win;
            for (std::size_t j = (e + 1) % n; j != f; j = (j + 1) % n) {
                along += EdgeLength(w, (j + n - 1) % n);
                const double part = total > 0.0 ? along / total : 0.0;
                // A vertex 250 along a span of 1000, between widths of 100 and 200, gets 100 + 25
                // = 125 on both sides.
                const int width = RoundClamp(from + static_cast<double>(RoundClamp((to - from) * part)));
                w[j].win = width;
                w[j].wout = width;
            }
            start = f;
        }
        e = f;
        if (e == first) break;
    }
    // No span had vertices inside it, so n is still the marker; the last entry's record is used,
    // or else the first carrying one.
    if (start == n) start = lastMatched >= 0 ? static_cast<std::size_t>(lastMatched) : first;

    // Points within half a millimetre of the one before are no corners of their own.
    const double near = (s * 0.5) * (s * 0.5);
    std::size_t r = start;
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t v = (start + k) % n;
        if (SquaredBetween(w[r].pt, w[v].pt) < near) {
            // A vertex with an entry outranks one without: if the later one carries, the earlier
            // one is dropped in its place. Two neighbouring entries both stay, however near they
            // are.
            if (!w[v].carries) {
                w[v].dropped = true;
                continue;
            }
            if (!w[r].carries) w[r].dropped = true;
        }
        r = v;
    }
    // Closes the circle between the last kept vertex and the start. Only the last can go, since
    // the start carries an entry.
    if (r != start && SquaredBetween(w[r].pt, w[start].pt) < near && !w[r].carries) w[r].dropped = true;

    const auto prev = [&w, n](std::size_t c) {
        std::size_t p = (c + n - 1) % n;
        while (w[p].dropped && p != c) p = (p + n - 1) % n;
        // Returns c itself when no other vertex is left; Vertex then sees equal points and adds c
        // unchanged.
        return p;
    };
    const auto next = [&w, n](std::size_t c) {
        std::size_t q = (c + 1) % n;
        while (w[q].dropped && q != c) q = (q + 1) % n;
        return q;
    };

    CPointList raw;
    const CPointList none;  // the mitre needs no reference
    const CRingIndex noRing(none);
    // Even dropped vertices get their mitre in the reference; only the second pass leaves them
    // out.
    for (std::size_t c = 0; c < n; ++c) Vertex(w[prev(c)], w[c], w[next(c)], 1, s, noRing, raw);
    Clean(raw, s, true);

    // Built after raw has been cleaned and closed; raw must not change from here on, as the index
    // refers to it.
    const CRingIndex reference(raw);
    CPointList outer;
    for (std::size_t c = 0; c < n; ++c) {
        // Only vertices with an entry use their own corner type; those with interpolated widths
        // are mitred.
        if (!w[c].dropped) Vertex(w[prev(c)], w[c], w[next(c)], w[c].carries ? w[c].type : 1, s, reference, outer);
    }
    Clean(outer, s, false);
    result = outer;
}
