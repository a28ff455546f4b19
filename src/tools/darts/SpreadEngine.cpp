// Opening the slashes of a spread (see SpreadElement.h).
#include "tools/darts/SpreadElement.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSpreadPi = 3.14159265359;

// One coordinate rounded, kept within what a point can hold.
inline int SpRound(double v) { return static_cast<int>(std::lround(std::clamp(v, -2.0e9, 2.0e9))); }

// In place and inline: every opening turns all the pieces on either side of
// it, the bulk of a spread's work.
void SpTurnList(CPointList& list, const CPoint& centre, double sinA, double cosA) {
    // A list of one point is left where it is, not turned. For the others sinA 1 and cosA 0 take
    // the offset (10, 0) to (0, 10).
    if (list.GetCount() < 2) return;
    const double cx = centre.x, cy = centre.y;
    for (CPoint& p : list) {
        const double dx = p.x - cx, dy = p.y - cy;
        p = CPoint(SpRound(cx + dx * cosA - dy * sinA), SpRound(cy + dx * sinA + dy * cosA));
    }
}

void SpTurnSlashes(CSlashList& slashes, const CPoint& centre, double sinA, double cosA) {
    for (CSlash& s : slashes) {
        RotatePointInPlace(s.from, centre, sinA, cosA);
        RotatePointInPlace(s.to, centre, sinA, cosA);
    }
}

// Of two candidate heads, the one whose foot lies first along the slash axis
// H→T (the second on a tie).
CPoint SpNearerAlongAxis(const CPoint& a, const CPoint& b, const CPoint& h, const CPoint& t) {
    // Two circles cross at points mirrored about the line of their centres; comparing the feet
    // along the axis picks the crossing on the outline's side of the slash.
    CPoint fa, fb;
    FootOnLinePts(h, t, a, fa);
    FootOnLinePts(h, t, b, fb);
    return SegmentParameter(fa, h, t) < SegmentParameter(fb, h, t) ? a : b;
}

// The axis parameter of the point r before the foot of p on the axis.
double SpAxisBound(const CPoint& p, int r, const CPoint& h, const CPoint& t) {
    // Gives how far out along the axis a perpendicular can still touch the circle about p. On an
    // axis 100 long, a foot at 80 and a radius of 100 give -20, so the parameter -0.2: beyond the
    // head, on the side away from the tail.
    if (r == 0 || h == t) return 0.0;
    CPoint f;
    FootOnLinePts(h, t, p, f);
    const CPoint x = PointTowards(h, t, r);
    const CPoint q(h.x + (f.x - x.x), h.y + (f.y - x.y));
    return SegmentParameter(q, h, t);
}

// A point in doubles: the search below must not round its probe points, or
// the heads on a large circle jump by more than the tolerance between
// neighbouring probes.
struct CSpPoint {
    double x = 0.0, y = 0.0;
};

// The point of the circle about p (radius r) on the perpendicular to the
// axis through the point at fraction t of it: the crossing nearer that
// point, or the foot of p on the perpendicular when it misses the circle by
// less than 0.1 mm.
bool SpPointOnPerpendicular(const CPoint& p, int r, const CPoint& h, const CPoint& t, double at, int u,
                            CSpPoint& out) {
    if (r == 0 || h == t) return false;
    const double ax = t.x - h.x, ay = t.y - h.y, length = std::hypot(ax, ay);
    const CSpPoint c{h.x + at * ax, h.y + at * ay};
    // The perpendicular's direction: the axis turned by +90 degrees.
    const double nx = -ay / length, ny = ax / length;
    const double cx = c.x - p.x, cy = c.y - p.y;
    // The offset s from c solves s² + 2bs + q = 0, the direction being a unit vector. With p (0,
    // 0), r 50, c (30, 10) and the axis along +x: b is 10, q -1500, the root 40, so s is -50 or
    // 30, and 30 gives (30, 40). The cast keeps r·r from overflowing an int.
    const double b = nx * cx + ny * cy, q = cx * cx + cy * cy - static_cast<double>(r) * r;
    const double disc = b * b - q;
    if (disc >= 0.0) {
        const double root = std::sqrt(disc);
        const double s1 = -b - root, s2 = -b + root;
        const double s = std::fabs(s1) < std::fabs(s2) ? s1 : s2;
        out = {c.x + s * nx, c.y + s * ny};
        return true;
    }
    const CSpPoint foot{c.x - b * nx, c.y - b * ny};
    // Near the limit of the search rounding can put the perpendicular just outside the circle;
    // this margin keeps such a probe usable.
    if (std::fabs(std::hypot(foot.x - p.x, foot.y - p.y) - r) >= u * 0.1) return false;
    out = foot;
    return true;
}

}  // namespace

// The slash itself (m_pSlashLine, m_ptSlashStart, m_ptSlashEnd) does not turn. Legs rebuilt from
// it would no longer meet pieces turned earlier, which is why a spread has to start from a fresh
// copy of the placed elements.
void CSpreadElement::Transform(const CPoint& centre, double sinA, double cosA) {
    for (CList<CLineRef>* refs : {&m_BeforeCurves, &m_AfterCurves})
        for (CLineRef& ref : *refs) SpTurnList(ref.m_Polyline, centre, sinA, cosA);
    for (CPointList* list : {&m_BeforePiece, &m_AfterPiece, &m_LeftLeg, &m_RightLeg, &m_LeftCap, &m_RightCap,
                             &m_Knife.A, &m_Knife.B, &m_Knife.C, &m_Box.C, &m_Box.A, &m_Box.B, &m_Box.D, &m_Box.E,
                             &m_Box.F, &m_Box.G})
        SpTurnList(*list, centre, sinA, cosA);
    for (CSlashList* slashes : {&m_Knife.slashes, &m_Box.slashes1, &m_Box.slashes2})
        SpTurnSlashes(*slashes, centre, sinA, cosA);
}

namespace spread {

// The straight distance between the end nodes, not the length along the line. A missing node or a
// size out of range gives 0, which WidthFromAngle turns into a width of 0 and OpenElement then
// refuses.
double SlashNodeLength(const CSpreadElement& e) {
    if (e.m_pSlashLine) {
        const CGDPLine* line = e.m_pSlashLine;
        const CGDCtrlPoint* first = line->GetNodeAt(line->GetFirstNodePosition());
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        const CGDCtrlPoint* last = nodes.IsEmpty() ? nullptr : nodes.GetTail();
        if (!first || !last || !first->m_pPoint || !last->m_pPoint || e.m_nSize < 0 ||
            e.m_nSize >= first->m_pPoint->GetPosCount() || e.m_nSize >= last->m_pPoint->GetPosCount())
            return 0.0;
        double exact = 0.0;
        PointDistanceEx(first->m_pPoint->GetPos(e.m_nSize), last->m_pPoint->GetPos(e.m_nSize), exact);
        return exact;
    }
    double exact = 0.0;
    PointDistanceEx(e.m_ptSlashStart, e.m_ptSlashEnd, exact);
    return exact;
}

CPointList LinePolylineAtSize(CGDPLine* line, int size) {
    CPointList poly;
    if (!line) return poly;
    line->BuildSizePolyline(size, &poly);
    // The first point is added only where the tail differs from it, so no stretch of zero length
    // arises. SlashPolyline counts on this closing point being the last.
    if (line->IsClosed() && poly.GetCount() >= 3 && poly.GetTail() != poly.GetHead()) poly.AddTail(poly.GetHead());
    return poly;
}

CPointList SlashPolyline(const CSpreadElement& e) {
    if (!e.m_pSlashLine) return CPointList{e.m_ptSlashStart, e.m_ptSlashEnd};
    CPointList poly = LinePolylineAtSize(e.m_pSlashLine, e.m_nSize);
    if (!e.m_pSlashLine->IsClosed() || poly.GetCount() < 3) return poly;
    // A loop starts and ends on the cap: as a slash it runs from its first
    // node round to its last, the tip, or it would have no direction to open
    // along. The vertex nearest the last node ends it (the closing stretch
    // back to the first point is left out).
    CGDCtrlPointList nodes;
    e.m_pSlashLine->GetNodes(&nodes);
    const CGDCtrlPoint* lastNode = nodes.IsEmpty() ? nullptr : nodes.GetTail();
    if (!lastNode || !lastNode->m_pPoint || e.m_nSize < 0 || e.m_nSize >= lastNode->m_pPoint->GetPosCount())
        return poly;
    const CPoint tip = lastNode->m_pPoint->GetPos(e.m_nSize);
    int index = 0, best = 0, i = 0;
    double nearest = -1.0;
    // The closing point repeats the first and is not a candidate for the tip, nor is the first
    // itself (i > 0).
    const int closing = poly.GetCount() - 1;
    for (POSITION pos = poly.GetHeadPosition(); pos && i < closing; ++i) {
        const double d = PointDistance(poly.GetNext(pos), tip);
        if (i > 0 && (nearest < 0.0 || d < nearest)) {
            nearest = d;
            best = i;
        }
    }
    CPointList leg;
    // The vertex nearest the tip is replaced by the tip. For the loop A B C D A with its last node
    // nearest D, best is 3 and the slash becomes A B C and the tip.
    for (POSITION pos = poly.GetHeadPosition(); pos && index < best; ++index) leg.AddTail(poly.GetNext(pos));
    leg.AddTail(tip);
    return leg;
}

int WidthFromAngle(const CSpreadElement& e, double angle) {
    const double length = SlashNodeLength(e);
    if (length <= 0.0) return 0;
    const double a = angle * kSpreadPi / 180.0;
    // (L, 0) turned about the origin: the chord it draws.
    const double x = length * std::cos(a), y = length * std::sin(a);
    // A length of 100 turned by 60 degrees ends at (50, 86.6), and the chord from (100, 0) is 100.
    // A negative angle gives the same width as a positive one.
    return RoundClamp(std::hypot(x - length, y));
}

int OpenElement(const CSpreadElement& e, int width, CPoint first, CPoint last, CPoint& p1, CPoint& p2, int u) {
    p1 = p2 = CPoint(0, 0);
    const double w = std::abs(static_cast<double>(width));
    const double tol = u * 0.02;
    // A width below 0.02 mm counts as no opening and is refused. SpreadElements asks for a quarter
    // of the width first, so a slash of width 0 makes the whole spread fail.
    if (w < tol || first == last || e.m_LeftLeg.IsEmpty() || e.m_RightLeg.IsEmpty()) return 0;
    const CPoint a = e.m_LeftLeg.GetHead(), b = e.m_RightLeg.GetHead();
    // The axis runs midway between the two legs, so it stays usable on the later passes, when the
    // legs already stand apart.
    CPoint h, t;
    Midpoint(a.x, a.y, b.x, b.y, h);
    Midpoint(e.m_LeftLeg.GetTail().x, e.m_LeftLeg.GetTail().y, e.m_RightLeg.GetTail().x, e.m_RightLeg.GetTail().y,
             t);
    const int span = PointDistance(first, last);
    const int iw = RoundClamp(w);
    // A slash at an end of the outline: that head stays on the end, the other
    // lies the width from it on the circle through the far end.
    const bool atFirst = PointDistance(a, first) < tol;
    // With the outline's ends at (0, 0) and (300, 0) and a slash of width 40 at the start, the
    // left head stays at (0, 0). The right one lies 40 from it and 300 from the far end, at x =
    // 2.67 and y = ±39.9; the axis decides the side.
    if (atFirst || PointDistance(b, last) < tol) {
        CPoint o1, o2;
        if (IntersectCirclesPt(first.x, first.y, atFirst ? iw : span, last.x, last.y, atFirst ? span : iw, o1, o2) <
            2)
            return 0;
        (atFirst ? p1 : p2) = atFirst ? first : last;
        (atFirst ? p2 : p1) = SpNearerAlongAxis(o1, o2, h, t);
        return 1;
    }
    // Both heads keep their distance from their own end of the outline, so the pieces turn without
    // changing length.
    const int ra = PointDistance(first, a), rb = PointDistance(last, b);
    // The heads move outwards as the slash opens, so hi normally lies below lo, at a negative
    // parameter. The larger bound is the nearer limit: past it one of the two circles is no longer
    // reached.
    double lo = 0.0, hi = std::max(SpAxisBound(first, ra, h, t), SpAxisBound(last, rb, h, t));
    for (int step = 0; step < 20; ++step) {
        const double at = (lo + hi) / 2.0;
        CSpPoint left, right;
        if (!SpPointOnPerpendicular(first, ra, h, t, at, u, left) ||
            !SpPointOnPerpendicular(last, rb, h, t, at, u, right))
            break;
        // A gap still too narrow moves lo out to this probe, one too wide pulls hi back to it.
        // Twenty halvings shrink the range about a million times; if the width is not met by then,
        // the result is 0.
        const double d = std::hypot(left.x - right.x, left.y - right.y);
        if (std::fabs(d - w) < tol) {
            p1 = CPoint(RoundClamp(left.x), RoundClamp(left.y));
            p2 = CPoint(RoundClamp(right.x), RoundClamp(right.y));
            return 1;
        }
        (w > d ? lo : hi) = at;
    }
    return 0;
}

void RotateNeighbours(std::vector<CSpreadElement*>& elements, std::size_t index, CPoint first, CPoint last,
                      CPoint p1, CPoint p2) {
    if (index >= elements.size() || !elements[index]) return;
    CSpreadElement& e = *elements[index];
    double lcos = 1.0, lsin = 0.0, rcos = 1.0, rsin = 0.0;
    // Both turns are measured before anything moves, because the leg heads they are read from
    // change further down. At an end of the outline there is no piece to turn, so that side stays
    // still.
    const bool left = e.m_BeforePiece.GetCount() >= 2 && !e.m_LeftLeg.IsEmpty() && first != e.m_LeftLeg.GetHead() &&
                      first != p1 && AngleCosSin(first, e.m_LeftLeg.GetHead(), first, p1, lcos, lsin);
    const bool right = e.m_AfterPiece.GetCount() >= 2 && !e.m_RightLeg.IsEmpty() &&
                       last != e.m_RightLeg.GetHead() && last != p2 &&
                       AngleCosSin(last, e.m_RightLeg.GetHead(), last, p2, rcos, rsin);
    // Whole elements turn rigidly here, so slashes already opened keep their opening.
    if (left)
        for (std::size_t k = 0; k < index; ++k) elements[k]->Transform(first, lsin, lcos);
    if (right)
        for (std::size_t k = elements.size(); k-- > index + 1;) elements[k]->Transform(last, rsin, rcos);
    if (left) {
        SpTurnList(e.m_BeforePiece, first, lsin, lcos);
        // The turned points are rounded, so the piece is fitted to end exactly on the new head.
        // The leg is fitted likewise from its tail.
        MapPolylineSimilar(e.m_BeforePiece.GetHead(), e.m_BeforePiece.GetTail(), p1, e.m_BeforePiece,
                           e.m_BeforePiece);
        SpTurnList(e.m_LeftLeg, first, lsin, lcos);
        MapPolylineSimilar(e.m_LeftLeg.GetTail(), e.m_LeftLeg.GetHead(), p1, e.m_LeftLeg, e.m_LeftLeg);
        SpTurnList(e.m_LeftCap, first, lsin, lcos);
    }
    if (right) {
        SpTurnList(e.m_AfterPiece, last, rsin, rcos);
        // The mirror of the left side: the piece holds its tail, towards the outline's end, and
        // its head goes to the new right head.
        MapPolylineSimilar(e.m_AfterPiece.GetTail(), e.m_AfterPiece.GetHead(), p2, e.m_AfterPiece, e.m_AfterPiece);
        SpTurnList(e.m_RightLeg, last, rsin, rcos);
        MapPolylineSimilar(e.m_RightLeg.GetTail(), e.m_RightLeg.GetHead(), p2, e.m_RightLeg, e.m_RightLeg);
        SpTurnList(e.m_RightCap, last, rsin, rcos);
    }
}

void RefitOutlinePieces(CSpreadElementList& elements) {
    CSpreadElement* previous = nullptr;
    for (CSpreadElement& next : elements) {
        // The stretch between two slashes is stored twice, and the copies have been turned and
        // rounded separately. Fitting both to the same two leg heads makes their ends agree again.
        // The first before-piece and the last after-piece have no neighbour and are not touched.
        if (previous && previous->m_RightLeg.GetCount() >= 2 && next.m_LeftLeg.GetCount() >= 2) {
            const CPoint r = previous->m_RightLeg.GetHead(), l = next.m_LeftLeg.GetHead();
            for (CPointList* piece : {&previous->m_AfterPiece, &next.m_BeforePiece}) {
                if (piece->GetCount() < 2) continue;
                MapPolylineSimilar(piece->GetHead(), piece->GetTail(), l, *piece, *piece);
                MapPolylineSimilar(piece->GetTail(), piece->GetHead(), r, *piece, *piece);
            }
        }
        previous = &next;
    }
}

int SpreadElements(CSpreadElementList& elements, int kind, int fold, int reform, CPointList& samples,
                   CPointList& curve, int u) {
    // Cleared before any return, so a failed spread leaves no samples or curve of an earlier one.
    samples.RemoveAll();
    curve.RemoveAll();
    if (elements.IsEmpty()) return 0;
    std::vector<CSpreadElement*> order;
    for (CSpreadElement& e : elements) {
        if (e.m_nWidthMode == 1) e.m_nWidth = WidthFromAngle(e, e.m_dAngle);
        // Both legs start as the same polyline, a closed slash; the passes below move them apart.
        e.m_LeftLeg = SlashPolyline(e);
        e.m_RightLeg = e.m_LeftLeg;
        e.m_LeftCap.RemoveAll();
        e.m_RightCap.RemoveAll();
        order.push_back(&e);
    }
    CPointList outline;
    // Only the last after-piece is added, the others being repeated as the next element's
    // before-piece. The points doubled at the joins are then removed.
    for (const CSpreadElement* e : order) outline.AddTail(e->m_BeforePiece);
    outline.AddTail(order.back()->m_AfterPiece);
    RemoveDuplicatePointsOpen(outline);
    bool ok = !outline.IsEmpty();
    // These two points stay fixed through all passes; every turn is made about one of them.
    const CPoint first = ok ? outline.GetHead() : CPoint(0, 0), last = ok ? outline.GetTail() : CPoint(0, 0);
    for (int pass = 1; pass <= 4 && ok; ++pass) {
        const bool forward = pass % 2 == 1;
        for (std::size_t k = 0; k < order.size() && ok; ++k) {
            const std::size_t i = forward ? k : order.size() - 1 - k;
            const int full = std::abs(order[i]->m_nWidth);
            // The target is the total opening, not a step added to the last. A width of 40 is
            // opened to 10, 20, 30 and then 40; the last pass takes the width itself, free of
            // rounding.
            const int target = pass < 4 ? RoundClamp(full * pass / 4.0) : full;
            CPoint p1, p2;
            if (!OpenElement(*order[i], target, first, last, p1, p2, u)) {
                ok = false;
                break;
            }
            // Exactly the target apart about their midpoint.
            CPoint m;
            // OpenElement may be off by its tolerance and by rounding, which would add up over the
            // passes.
            Midpoint(p1.x, p1.y, p2.x, p2.y, m);
            const CPoint right = PointTowards(m, p2, target / 2.0);
            const CPoint left = PointTowards(m, p1, target / 2.0);
            RotateNeighbours(order, i, first, last, left, PointTowards(left, right, target));
        }
    }
    // One slash that does not open voids the whole spread. The emptied list tells callers that
    // look at the elements rather than at the result.
    if (!ok) {
        elements.RemoveAll();
        return 0;
    }
    // Has to come before the finishing, so that the legs, caps and pleat lines start from pieces
    // that meet the leg heads.
    RefitOutlinePieces(elements);
    if (kind == kSpreadDart || kind == kSpreadSmooth) FormDartLegs(elements, reform);
    BuildFoldCaps(elements, fold, reform, u);
    if (kind == kSpreadPleat) {
        int count = 0, start = 0, spacing = 0;
        PleatLineUnits(u, &count, &start, &spacing);
        BuildPleatLines(elements, fold, count, start, spacing, u);
    }
    if (kind == kSpreadSmooth) {
        samples.AddTail(first);
        // Samples lie a third and two thirds along each piece, never on the slashes, so the curve
        // runs smoothly across the openings. A piece 90 long gives points at 30 and 60; three
        // slashes with four pieces give up to ten samples with the two ends.
        auto thirds = [&samples](const CPointList& piece) {
            if (piece.GetCount() < 2) return;
            double length = 0.0;
            PolylineLengthEx(piece, length);
            for (double part : {length / 3.0, length * 2.0 / 3.0}) {
                CPoint p;
                PointAtDistanceFromPos(piece, piece.GetHeadPosition(), part, p);
                samples.AddTail(p);
            }
        };
        for (const CSpreadElement* e : order) thirds(e->m_BeforePiece);
        thirds(order.back()->m_AfterPiece);
        samples.AddTail(last);
        RemoveDuplicatePointsOpen(samples);
        MakeSplineThroughPoints(samples, 0, u * 0.05, curve, 0);
    }
    return 1;
}

}  // namespace spread
