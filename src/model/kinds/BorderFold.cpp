// Locating legs on a border ring, opening the gap between them, finding the
// edge part beyond a fold line and folding it over.
#include "model/kinds/BorderFold.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"

#include <cmath>

namespace {
// Treats the list as closed: the node after the tail is the head.
POSITION NextWrapped(const CPointList& ring, POSITION pos) {
    POSITION next = CPointList::NextPosition(pos);
    return next ? next : ring.GetHeadPosition();
}

// Widened to double before subtracting, so far-apart coordinates can't overflow an int.
double Distance(CPoint a, CPoint b) { return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y); }
}  // namespace

// Gives the ring node for p, or null when the ring isn't met within tol. A hit between vertices
// adds a node holding p itself, not the snapped point, so the ring may grow.
POSITION LocateFoldNode(CPointList& ring, CPoint p, double tol) {
    CPoint snapped;
    double distance = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    if (!LocateOnClosedPolyline(ring, tol, p.x, p.y, snapped, distance, start, vertex, end)) return nullptr;
    if (vertex) return vertex;
    return ring.InsertAfter(start, p);
}

// One lap from a sums the perimeter, and the part up to b separately. With 30 of 100 forward, 60
// <= 100 gives true; an exact half also counts as forward.
bool IsShortWayForward(const CPointList& ring, POSITION a, POSITION b) {
    double total = 0.0, forward = 0.0;
    bool onWay = true;
    POSITION pos = a;
    for (int i = 0; i < ring.GetCount(); ++i) {
        POSITION next = NextWrapped(ring, pos);
        const double d = Distance(ring.GetAt(pos), ring.GetAt(next));
        total += d;
        if (onWay) forward += d;
        if (next == b) onWay = false;
        pos = next;
    }
    return 2.0 * forward <= total;
}

// Removes the nodes strictly between a and b; both ends stay.
void OpenGapForward(CPointList& ring, POSITION a, POSITION b) {
    if (a == b) return;
    POSITION pos = NextWrapped(ring, a);
    while (pos && pos != b && pos != a) {
        // Fetched before RemoveAt, which invalidates pos.
        POSITION next = NextWrapped(ring, pos);
        ring.RemoveAt(pos);
        pos = next;
    }
}

CPointList RingCrossings(const CPointList& ring, CPoint a, CPoint b) {
    CPointList hits;
    if (ring.GetCount() < 2 || a == b) return hits;
    CPointList closed = ring;
    // Repeats the head in the copy so the closing edge is tested too.
    if (closed.GetTail() != closed.GetHead()) closed.AddTail(closed.GetHead());
    IntersectLine2PPolyline(a.x, a.y, b.x, b.y, closed, hits);
    return hits;
}

CPointList ShortestPartTo(int u, const CPointList& ring, CPoint from, const CPointList& crossings, bool forward) {
    CPointList kept;
    double best = 0.0;
    for (const CPoint& h : crossings) {
        CPointList part;
        const int ok = forward ? ExtractClosedPartForward(u, ring, from.x, from.y, h.x, h.y, part)
                               : ExtractClosedPartBackward(u, ring, from.x, from.y, h.x, h.y, part);
        if (!ok || part.IsEmpty()) continue;
        double length = 0.0;
        PolylineLengthEx(part, length);
        // Strict comparison: of equally long parts the first crossing's wins.
        if (kept.IsEmpty() || length < best) {
            kept = part;
            best = length;
        }
    }
    return kept;
}

void FoldPartTowards(CPointList& part, double a, double b, double c, CPoint target, CPointList* mirrored) {
    // Mirrored from the part's original place, so this must precede the moves below; it is filled
    // even when the part is empty.
    MirrorPointList(part, a, b, c, *mirrored);
    if (part.IsEmpty()) return;
    const CPoint end = mirrored->GetTail();
    // Shifts the unmirrored part until its tail meets the mirrored tail: from (10,0) to (10,8)
    // moves every point by (0,8).
    OffsetPointList(part, end.x - part.GetTail().x, end.y - part.GetTail().y, part);
    MapPolylineSimilar(part.GetTail(), part.GetHead(), target, part, part);
}

CPointList Reversed(const CPointList& list) {
    CPointList out;
    ReversePointList(list, out);
    return out;
}

void InsertSectionAfter(CPointList& ring, POSITION pos, const CPointList& section) {
    // Advancing pos to each new node keeps the section's order; a fixed pos would reverse it.
    for (const CPoint& p : section) pos = ring.InsertAfter(pos, p);
}
