// Finishing spread slashes as darts or pleats (see SpreadElement.h).
#include "tools/darts/SpreadElement.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "platform/Rounding.h"
#include "settings/PleatSettings.h"
#include "settings/SettingUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The slash length: its line's end points at the size, or its two points (the
// left leg's length when they coincide).
int SfSlashLength(const CSpreadElement& e) {
    // Measures the straight distance between the ends, not the way along the line: a slash running
    // (0,0), (30,40), (60,0) counts 60, not 100. A polyline of fewer than two points gives 0.
    if (e.m_pSlashLine) {
        const CPointList poly = spread::SlashPolyline(e);
        return poly.GetCount() >= 2 ? PointDistance(poly.GetHead(), poly.GetTail()) : 0;
    }
    if (e.m_ptSlashStart != e.m_ptSlashEnd) return PointDistance(e.m_ptSlashStart, e.m_ptSlashEnd);
    return PolylineLength(e.m_LeftLeg);
}

CPoint SfMidpoint(const CPoint& a, const CPoint& b) {
    CPoint m;
    Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

// Leaves the legs alone. ReapplyFinish calls it before rebuilding them, so an element that gets no
// new caps or pleat lines shows no remains of the old finish.
void SfClearFinish(CSpreadElement& e) {
    e.m_LeftCap.RemoveAll();
    e.m_RightCap.RemoveAll();
    e.m_Knife.slashes.RemoveAll();
    e.m_Box.slashes1.RemoveAll();
    e.m_Box.slashes2.RemoveAll();
}

// The leg moved along with its outline piece from the template to the
// working copy: shifted by the piece's head, turned by the piece's turn,
// then put with its head on `anchor`.
void SfCarryLeg(CPointList& leg, const CPointList& templPiece, const CPointList& workPiece, const CPoint& anchor) {
    if (leg.IsEmpty()) return;
    const CPoint th = templPiece.GetHead(), wh = workPiece.GetHead();
    OffsetPointList(leg, wh.x - th.x, wh.y - th.y, leg);
    // Starts as no turn at all, so when AngleCosSin reports failure the leg is just shifted. The
    // turn is taken between the head-to-tail directions of the two pieces, so bends inside a piece
    // have no influence.
    double cosA = 1.0, sinA = 0.0;
    if (AngleCosSin(th, templPiece.GetTail(), wh, workPiece.GetTail(), cosA, sinA))
        RotatePointList(leg, wh, sinA, cosA, leg);
    // The turn was about the piece's head, which need not be the leg's own head, so the leg's head
    // is read again here before the final shift onto the anchor.
    const CPoint head = leg.GetHead();
    OffsetPointList(leg, anchor.x - head.x, anchor.y - head.y, leg);
}

}  // namespace

namespace spread {

// Closes an open slash to a dart by giving both legs a common tail point. The heads stay on the
// outline and each moved leg is mapped as a whole, so it keeps its shape and point count. With
// `reform` set, the one-sided cases are skipped and both legs move.
void FormDartLegs(CSpreadElementList& elements, int reform) {
    for (CSpreadElement& e : elements) {
        if (e.m_LeftLeg.GetCount() < 2 || e.m_RightLeg.GetCount() < 2) continue;
        const int before = e.m_BeforePiece.GetCount(), after = e.m_AfterPiece.GetCount();
        if (!reform && before < 2 && after >= 2) {
            // At the outline's first point: only the right leg closes onto the left.
            MapPolylineSimilar(e.m_RightLeg.GetHead(), e.m_RightLeg.GetTail(), e.m_LeftLeg.GetTail(), e.m_RightLeg,
                               e.m_RightLeg);
            continue;
        }
        // The reverse case, with outline before the slash but none after it: the right leg stays
        // and the left one closes onto its tail.
        if (!reform && before >= 2 && after < 2) {
            MapPolylineSimilar(e.m_LeftLeg.GetHead(), e.m_LeftLeg.GetTail(), e.m_RightLeg.GetTail(), e.m_LeftLeg,
                               e.m_LeftLeg);
            continue;
        }
        // Taken before the legs are mapped, since it decides below which of the two possible tips
        // lies on the side the legs already point to.
        const CPoint m = SfMidpoint(e.m_LeftLeg.GetTail(), e.m_RightLeg.GetTail());
        const int length = SfSlashLength(e);
        const CPoint a = e.m_LeftLeg.GetHead(), b = e.m_RightLeg.GetHead();
        CPoint o1, o2;
        // A tip at the slash length from both heads gives legs of equal chord. With heads 60 apart
        // and length 50, the candidates lie 40 to either side of the heads' middle. Heads 120
        // apart have no such point, and the legs stay open.
        if (IntersectCirclesPt(a.x, a.y, length, b.x, b.y, length, o1, o2) < 1) continue;
        const CPoint tip = PointDistance(o1, m) < PointDistance(o2, m) ? o1 : o2;
        MapPolylineSimilar(a, e.m_LeftLeg.GetTail(), tip, e.m_LeftLeg, e.m_LeftLeg);
        MapPolylineSimilar(b, e.m_RightLeg.GetTail(), tip, e.m_RightLeg, e.m_RightLeg);
    }
}

// Cuts or lengthens a cap so that it ends on the line p1-p2. `keepEnd` keeps the part from the
// crossing to the tail, otherwise the part from the head to the crossing. The direction from p1 to
// p2 matters when there are several crossings.
void TrimAtCentreLine(CPointList& cap, CPoint p1, CPoint p2, bool keepEnd, int u) {
    RemoveDuplicatePointsOpen(cap);
    if (cap.GetCount() <= 1 || p1 == p2) return;
    CPointList hits;
    const int n = IntersectLine2PPolyline(p1.x, p1.y, p2.x, p2.y, cap, hits);
    if (n > 0) {
        CPoint x = hits.GetHead();
        if (n > 1) {
            double best = 0.0;
            bool found = false;
            for (const CPoint& h : hits) {
                const double t = SegmentParameter(h, p1, p2);
                // Of several crossings the one farthest from p1 towards p2 wins: parameters -0.2,
                // 0.3 and 0.8 choose 0.8. If none is positive the cap is left as it was. A single
                // crossing is taken without this test.
                if (t > 0.0 && (!found || t > best)) best = t, x = h, found = true;
            }
            if (!found) return;
        }
        CPointList part;
        const int located = keepEnd ? PolylinePointToEnd(u, cap, x.x, x.y, part)
                                    : PolylineStartToPoint(u, cap, x.x, x.y, part);
        if (located) cap = part;
        return;
    }
    // No crossing: the cap is continued straight on to the centre line.
    POSITION pos = keepEnd ? cap.GetHeadPosition() : cap.GetTailPosition();
    // GetNext and GetPrev move `pos` on, so the following GetAt reads the neighbour of the end
    // point. At least two points are certain here because of the count check at the top.
    const CPoint end = keepEnd ? cap.GetNext(pos) : cap.GetPrev(pos);
    const CPoint inner = cap.GetAt(pos);
    // The negative distance steps away from the neighbour, which gives a point u beyond the cap's
    // end in the direction of its last stretch.
    const CPoint beyond = PointTowards(end, inner, -u);
    if (AreParallel(end, beyond, p1, p2)) return;
    CPoint x;
    IntersectLinesRef(end, beyond, p1, p2, x);
    // The meeting point must lie outward from the end. One lying behind it would make the cap
    // double back on itself.
    if (SegmentParameter(x, end, beyond) <= 0.0 || x == end) return;
    if (keepEnd)
        cap.AddHead(x);
    else
        cap.AddTail(x);
}

// Builds both caps for each element from the outline piece that folds over. Caps are emptied
// first, so a skipped element keeps empty ones, which BuildElementPleatLines takes as a sign to
// draw no lines.
void BuildFoldCaps(CSpreadElementList& elements, int fold, int reform, int u) {
    for (CSpreadElement& e : elements) {
        e.m_LeftCap.RemoveAll();
        e.m_RightCap.RemoveAll();
        if (e.m_LeftLeg.GetCount() < 2 || e.m_RightLeg.GetCount() != e.m_LeftLeg.GetCount()) continue;
        if (!reform && (e.m_BeforePiece.GetCount() < 2 || e.m_AfterPiece.GetCount() < 2)) continue;
        const CPoint h = SfMidpoint(e.m_LeftLeg.GetHead(), e.m_RightLeg.GetHead());
        const CPoint t = SfMidpoint(e.m_LeftLeg.GetTail(), e.m_RightLeg.GetTail());
        // The centre line needs two distinct points. For a dart, FormDartLegs has already brought
        // the tails together, so t is the dart's tip.
        if (h == t) continue;
        // Clockwise the after side folds over the right leg into the opening,
        // anticlockwise the before side over the left leg; the other cap is
        // its mirror image about the centre line, fitted onto its own leg.
        const bool clockwise = fold == 0;
        if (fold != 0 && fold != 1) continue;
        const CPointList& side = clockwise ? e.m_AfterPiece : e.m_BeforePiece;
        if (side.GetCount() < 2) continue;
        const CPointList& leg = clockwise ? e.m_RightLeg : e.m_LeftLeg;
        const CPointList& otherLeg = clockwise ? e.m_LeftLeg : e.m_RightLeg;
        CPointList& cap = clockwise ? e.m_RightCap : e.m_LeftCap;
        CPointList& mirror = clockwise ? e.m_LeftCap : e.m_RightCap;
        CPoint x;
        // x just gives the direction in which the leg leaves the outline. The extending variant
        // supplies it even when the leg is shorter than u.
        PointAtDistanceFromPosExtend(u, leg, leg.GetHeadPosition(), u, x);
        MirrorPointList2P(side, leg.GetHead(), x, cap);
        // The after piece starts at the right leg, so clockwise the head part is kept. The before
        // piece ends at the left leg, so anticlockwise the tail part is.
        TrimAtCentreLine(cap, h, t, !clockwise, u);
        MirrorPointList2P(cap, h, t, mirror);
        if (mirror.GetCount() < 2) continue;
        // The end on the centre line stays.
        const CPoint onCentre = clockwise ? mirror.GetTail() : mirror.GetHead();
        const CPoint atLeg = clockwise ? mirror.GetHead() : mirror.GetTail();
        // h halves the distance between the heads, but the centre line need not be square to the
        // line joining them. The mirrored leg end can therefore miss the other leg's head and is
        // mapped onto it.
        MapPolylineSimilar(onCentre, atLeg, otherLeg.GetHead(), mirror, mirror);
    }
}

void PleatLineUnits(int u, int* count, int* start, int* spacing) {
    *count = std::abs(g_PleatLineSettings.count);
    *spacing = std::abs(SettingToUnits(g_PleatLineSettings.spacing, u));
    *start = std::abs(SettingToUnits(g_PleatLineSettings.start, u));
}

void BuildPleatLines(CSpreadElementList& elements, int fold, int count, int start, int spacing, int u) {
    count = std::abs(count);
    spacing = std::abs(spacing);
    // With zero spacing the given start distance is ignored and the first line begins 1 unit down
    // the leg.
    start = spacing ? std::abs(start) : 1;
    for (CSpreadElement& e : elements) BuildElementPleatLines(e, fold, count, start, spacing, u);
}

// Fills the knife lines of one element, running from the leg that is folded over to the other one.
// The two box lists are just emptied. Both caps must exist, so BuildFoldCaps has to run first.
void BuildElementPleatLines(CSpreadElement& e, int fold, int count, int start, int spacing, int u) {
    e.m_Knife.slashes.RemoveAll();
    e.m_Box.slashes1.RemoveAll();
    e.m_Box.slashes2.RemoveAll();
    if (e.m_LeftCap.GetCount() < 2 || e.m_RightCap.GetCount() < 2) return;
    const CPointList& from = fold == 0 ? e.m_RightLeg : e.m_LeftLeg;
    const CPointList& to = fold == 0 ? e.m_LeftLeg : e.m_RightLeg;
    if (from.GetCount() < 2 || to.GetCount() < 2) return;
    CPoint s, d;
    if (!PointAtDistanceFromPos(from, from.GetHeadPosition(), start, s)) return;
    // The direction point may lie past the leg's end, so the leg still has a direction when the
    // start point falls close to its end.
    PointAtDistanceFromPosExtend(u, from, from.GetHeadPosition(), start + u, d);
    // The first line leaves the start leg at 60 degrees, to whichever side meets the end leg.
    const double a = 1.0471975511965979;
    for (const double sinA : {std::sin(a), -std::sin(a)}) {
        CPoint turned = d;
        RotatePointInPlace(turned, s, sinA, std::cos(a));
        CPointList hits;
        if (IntersectRayPolyline(s.x, s.y, turned.x, turned.y, to, hits) <= 0) continue;
        // A bent end leg can be met more than once. The hit with the smallest parameter, nearest
        // to the start point, is where the line stops.
        CPoint best = hits.GetHead();
        for (const CPoint& h : hits)
            if (SegmentParameter(h, s, turned) < SegmentParameter(best, s, turned)) best = h;
        e.m_Knife.slashes.AddTail(CSlash{s, best});
        break;
    }
    // Each further line is set off from the one before: three lines at spacing 50 lie 0, 50 and
    // 100 from the first. The loop ends early when the legs have no room left.
    while (!e.m_Knife.slashes.IsEmpty() && e.m_Knife.slashes.GetCount() < count) {
        const CSlash previous = e.m_Knife.slashes.GetTail();
        CPointList restFrom, restTo;
        // Just the leg parts beyond the previous line are searched. This sorts out the offset on
        // the wrong side, as its line would cross the stretch already used.
        PolylinePointToEnd(u, from, previous.from.x, previous.from.y, restFrom);
        PolylinePointToEnd(u, to, previous.to.x, previous.to.y, restTo);
        if (restFrom.GetCount() < 2 || restTo.GetCount() < 2) break;
        bool made = false;
        for (const int side : {1, 0}) {
            CPointList segment{previous.from, previous.to}, offset;
            OffsetPolylineTapered(segment, spacing, spacing, side, offset, 0.0);
            if (offset.GetCount() < 2) continue;
            const CPoint o1 = offset.GetHead(), o2 = offset.GetTail();
            CPointList hitsTo, hitsFrom;
            if (IntersectLine2PPolyline(o1.x, o1.y, o2.x, o2.y, restTo, hitsTo) <= 0 ||
                IntersectLine2PPolyline(o1.x, o1.y, o2.x, o2.y, restFrom, hitsFrom) <= 0)
                continue;
            int dist = 0;
            const CPoint ns = NearestPointInList(o1.x, o1.y, hitsFrom, dist);
            const CPoint ne = NearestPointInList(o2.x, o2.y, hitsTo, dist);
            e.m_Knife.slashes.AddTail(CSlash{ns, ne});
            made = true;
            break;
        }
        if (!made) break;
    }
}

// Rebuilds the legs from the slash, carries them along with the outline pieces and then finishes
// them anew. Elements are paired by position, so both lists must have the same order; with unequal
// counts the working list is left untouched.
void ReapplyFinish(const CSpreadElementList& templ, CSpreadElementList& working, int kind, int fold, int reform,
                   int u) {
    if (templ.IsEmpty() || templ.GetCount() != working.GetCount()) return;
    POSITION tp = templ.GetHeadPosition();
    for (CSpreadElement& w : working) {
        const CSpreadElement& t = templ.GetNext(tp);
        SfClearFinish(w);
        // Both legs start as the same polyline and therefore have equal point counts, which
        // BuildFoldCaps demands.
        w.m_LeftLeg = SlashPolyline(w);
        w.m_RightLeg = w.m_LeftLeg;
        if (w.m_BeforePiece.GetCount() >= 2 && t.m_BeforePiece.GetCount() >= 2)
            SfCarryLeg(w.m_LeftLeg, t.m_BeforePiece, w.m_BeforePiece, w.m_BeforePiece.GetTail());
        if (w.m_AfterPiece.GetCount() >= 2 && t.m_AfterPiece.GetCount() >= 2)
            SfCarryLeg(w.m_RightLeg, t.m_AfterPiece, w.m_AfterPiece, w.m_AfterPiece.GetHead());
    }
    // A dart's legs must be closed before its caps, because the centre line runs through the
    // middle of the leg tails. A pleat keeps its legs open and gets its lines after the caps they
    // depend on. Other kinds end with bare legs.
    if (kind == kSpreadDart) {
        FormDartLegs(working, reform);
        BuildFoldCaps(working, fold, reform, u);
    } else if (kind == kSpreadPleat) {
        BuildFoldCaps(working, fold, reform, u);
        int count = 0, start = 0, spacing = 0;
        PleatLineUnits(u, &count, &start, &spacing);
        BuildPleatLines(working, fold, count, start, spacing, u);
    }
}

// Gives the angle in degrees at a tip worked out from the two heads and the slash length, so the
// result does not depend on the legs being closed already. It is 0 when the legs are too short or
// the circles do not cross twice.
double OpeningAngle(const CSpreadElement& e) {
    if (e.m_LeftLeg.GetCount() <= 1 || e.m_RightLeg.GetCount() <= 1) return 0.0;
    const int length = RoundClamp(SlashNodeLength(e));
    if (length <= 0) return 0.0;
    const CPoint a = e.m_LeftLeg.GetHead(), b = e.m_RightLeg.GetHead();
    CPoint o1, o2;
    if (IntersectCirclesPt(a.x, a.y, length, b.x, b.y, length, o1, o2) < 2) return 0.0;
    const CPoint m = SfMidpoint(e.m_LeftLeg.GetTail(), e.m_RightLeg.GetTail());
    const CPoint tip = PointDistance(o2, m) < PointDistance(o1, m) ? o2 : o1;
    // atan2 keeps openings beyond a right angle apart from their supplements.
    const double ax = a.x - tip.x, ay = a.y - tip.y, bx = b.x - tip.x, by = b.y - tip.y;
    // For heads 60 apart and length 50 the cross product is 2400 and the dot product 700, which
    // gives about 73.7 degrees. The absolute value makes the order of the legs irrelevant.
    return std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by) * 180.0 / 3.14159265359;
}

}  // namespace spread
