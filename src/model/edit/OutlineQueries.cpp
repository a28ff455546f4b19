// The outline queries on piece curves, assistant curves and design lines: both
// kinds are read into one list of (item, point, type, grading flag) so that the
// neighbour, class and length rules are written once.
#include "model/edit/OutlineQueries.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The item pointer is untyped so that control points and nodes fit one list. Whoever casts it back
// must use the type the outline was built from, as LengthsBetweenGrading does.
struct COutlineItem {
    void* item;  // the control point or node
    CGDPPoint* point;
    int type;
    int grading;
};

// A snapshot of an outline with borrowed pointers. It is built afresh for each query and does not
// follow later changes to the curve or line, so it should not be kept across an edit.
struct COutline {
    std::vector<COutlineItem> items;
    bool closed = false;

    int IndexOf(const void* item) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].item == item) return static_cast<int>(i);
        return -1;
    }
    int FirstOn(const CGDPPoint* point) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].point == point) return static_cast<int>(i);
        return -1;
    }
    // This differs from FirstOn only when several items stand on one point: for points A, B, A,
    // FirstOn(A) gives 0 and LastOn(A) gives 2.
    int LastOn(const CGDPPoint* point) const {
        for (std::size_t i = items.size(); i-- > 0;)
            if (items[i].point == point) return static_cast<int>(i);
        return -1;
    }
    // The index k steps from i, wrapped on a closed outline; -1 past an open end.
    int Step(int i, int k) const {
        const int n = static_cast<int>(items.size());
        if (n == 0) return -1;
        const int j = i + k;
        // The remainder of a negative number is not positive in C++, hence the added n. With n =
        // 4, i = 0 and k = -1, j is -1, -1 % 4 is -1, and (-1 + 4) % 4 gives 3, the last item.
        if (closed) return ((j % n) + n) % n;
        return j >= 0 && j < n ? j : -1;
    }
    // Accepts the -1 that Step and IndexOf return and answers type 0, so a step past an open end
    // can be looked up without a separate check.
    int TypeAt(int i) const { return i < 0 ? 0 : items[static_cast<std::size_t>(i)].type; }
};

COutline OutlineOfCurve(const CGPCurve* curve) {
    COutline out;
    // Set before the null test, so a missing curve yields a closed outline without items; Step
    // answers -1 for it before it reaches the division by the item count.
    out.closed = true;
    if (!curve) return out;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* c = curve->GetNextCtrlPoint(pos);
        out.items.push_back({c, c->m_pPoint, c->m_nType, c->m_bGrading});
    }
    return out;
}

COutline OutlineOfLine(const CGDPLine* line) {
    COutline out;
    if (!line) return out;
    out.closed = line->IsClosed() != 0;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* n = line->GetNextNode(pos);
        out.items.push_back({n, n->m_pPoint, n->m_nType, n->m_nGrading});
    }
    return out;
}

// A missing assistant curve and one without a line give the same null, which OutlineOfLine turns
// into an empty outline.
const CGDPLine* LineOf(const CGAssistantCurve* curve) { return curve ? curve->GetLine() : nullptr; }

// A dynamic_cast of a null pointer is null, so a null primitive falls through both tests to the
// empty outline as well.
COutline OutlineOf(const CGPPrimitive* primitive) {
    if (const auto* curve = dynamic_cast<const CGPCurve*>(primitive)) return OutlineOfCurve(curve);
    if (const auto* assistant = dynamic_cast<const CGAssistantCurve*>(primitive))
        return OutlineOfLine(LineOf(assistant));
    return {};
}

// On a closed outline with a single item the step wraps onto that item, so the point is returned
// as its own neighbour. A null result can also mean that the neighbouring item has no design
// point.
CGDPPoint* NeighbourPoint(const CGPPrimitive* curve, const CGDPPoint* point, int step) {
    if (!point) return nullptr;
    const COutline outline = OutlineOf(curve);
    const int i = outline.FirstOn(point);
    if (i < 0) return nullptr;
    const int j = outline.Step(i, step);
    return j < 0 ? nullptr : outline.items[static_cast<std::size_t>(j)].point;
}

int CornerClassAt(const COutline& outline, int i) {
    switch (outline.TypeAt(i)) {
    case CPT_STRAIGHT: {
        // A corner next to an arc point that is closed by another corner ends the arc.
        auto arcThenCorner = [&](int dir) {
            // For types straight, arc, straight both corners get class 3, while in an open run
            // straight, arc, arc the corner stays 1. In a ring of just one corner and one arc
            // point, two steps lead back to the corner itself, which then counts as the closing
            // corner.
            return outline.TypeAt(outline.Step(i, dir)) == CPT_ARC &&
                   outline.TypeAt(outline.Step(i, 2 * dir)) == CPT_STRAIGHT;
        };
        return arcThenCorner(1) || arcThenCorner(-1) ? 3 : 1;
    }
    case CPT_CURVE:
    case CPT_FREE_CURVE: return 2;
    case CPT_ARC: return 3;
    case CPT_CORNER: {
        // The count covers the whole outline, so adding or removing one such point can change the
        // class of another: a lone one is class 1, and with a second both become 4.
        const auto count = std::count_if(outline.items.begin(), outline.items.end(),
                                         [](const COutlineItem& e) { return e.type == CPT_CORNER; });
        return count == 1 ? 1 : 4;
    }
    case CPT_OPENING_FIRST:
    case CPT_OPENING_SECOND: return 6;
    default: return 0;
    }
}

bool ValidPosSize(const CGDPPoint* point, int size) { return point && size >= 0 && size < point->GetPosCount(); }

int UnitsOf(const CGStyle* style) { return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM; }

// The length along the outline from p to q (0 when they coincide); false when
// either is not on it.
bool LengthBetween(const CPointList& poly, bool closed, int u, CPoint p, CPoint q, int* length) {
    *length = 0;
    // Equal ends are settled before any extraction, so the result does not depend on how the
    // extraction treats a walk from a point back to itself on a ring.
    if (p == q) return true;
    CPointList part;
    const int ok = closed ? ExtractClosedPartCCW(u, poly, p.x, p.y, q.x, q.y, part)
                          : ExtractOpenPart(u, poly, p.x, p.y, q.x, q.y, part);
    if (!ok) return false;
    *length = PolylineLength(part);
    return true;
}

int LengthsAlong(const CPointList& poly, bool closed, int u, double tol, int x, int y, int size,
                 const COutline& outline, int ia, int ib, int* toPoint, int* fromPoint) {
    *toPoint = *fromPoint = 0;
    // Callers pass IndexOf results straight in, so a null or foreign control point arrives here as
    // -1 and ends the query with both lengths 0.
    if (ia < 0 || ib < 0) return 0;
    const CGDPPoint* a = outline.items[static_cast<std::size_t>(ia)].point;
    const CGDPPoint* b = outline.items[static_cast<std::size_t>(ib)].point;
    if (!ValidPosSize(a, size) || !ValidPosSize(b, size)) return 0;
    CPoint snapped;
    double distance = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    // Both lengths are measured to the snapped place, not to the picked x and y, so they meet in
    // the same spot on the polyline.
    const int found = closed ? LocateOnClosedPolyline(poly, tol, x, y, snapped, distance, start, vertex, end)
                             : LocateOnPolyline(poly, tol, x, y, snapped, distance, start, vertex, end);
    if (!found) return 0;
    // The lengths are gathered in locals and copied out once both are known. If the second fails
    // after the first succeeded, the caller still sees 0 and 0.
    int to = 0, from = 0;
    // The order of the ends matters on a closed outline: first from a to the place, then from the
    // place to b, both in the same direction. Swapping a and b measures other parts of the ring.
    if (!LengthBetween(poly, closed, u, a->GetPos(size), snapped, &to) ||
        !LengthBetween(poly, closed, u, snapped, b->GetPos(size), &from))
        return 0;
    *toPoint = to;
    *fromPoint = from;
    return 1;
}

// The nearest grading item from i on in the direction (i itself first); -1
// when the walk meets none (an open outline stops at its ends).
int NearestGrading(const COutline& outline, int i, int dir) {
    const int n = static_cast<int>(outline.items.size());
    // The limit of n steps visits each item of a ring at most once, so the walk ends even without
    // a grading item. In a ring of 5 with only item 3 graded, walking back from 1 visits 1, 0, 4
    // and then finds 3.
    for (int k = 0; k < n; ++k) {
        const int j = outline.Step(i, dir * k);
        if (j < 0) return -1;
        if (outline.items[static_cast<std::size_t>(j)].grading) return j;
    }
    return -1;
}

// Item is deduced from a and b and must be the type the outline was built from, because the
// results are cast back from untyped pointers.
template <class Item>
int LengthsBetweenGrading(const CPointList& poly, const COutline& outline, int u, double tol, int x, int y, int size,
                          Item** a, Item** b, int* toPoint, int* fromPoint) {
    *toPoint = *fromPoint = 0;
    if (!a || !b) return 0;
    const int ia = outline.IndexOf(*a), ib = outline.IndexOf(*b);
    if (ia < 0 || ib < 0) return 0;
    // With a single grading item on a ring both walks end on it, and the two lengths then run from
    // that item to the place and on round to it again.
    const int ga = NearestGrading(outline, ia, -1), gb = NearestGrading(outline, ib, 1);
    if (ga < 0 || gb < 0) return 0;
    // *a and *b are overwritten only after this succeeds, so a failed call leaves the caller's
    // selection as it was.
    if (!LengthsAlong(poly, outline.closed, u, tol, x, y, size, outline, ga, gb, toPoint, fromPoint)) return 0;
    *a = static_cast<Item*>(outline.items[static_cast<std::size_t>(ga)].item);
    *b = static_cast<Item*>(outline.items[static_cast<std::size_t>(gb)].item);
    return 1;
}

// The curve must not be null here; the callers test it first. A curve without a piece, or a piece
// without a style, falls back to the default units.
int CurveUnits(const CGPCurve* curve) {
    return UnitsOf(curve->GetPattern() ? curve->GetPattern()->GetStyle() : nullptr);
}

}  // namespace

int CountCtrlPoints(const CGPCurve* curve) { return curve ? curve->GetCtrlPointCount() : 0; }

int CountGradingCtrlPoints(const CGPCurve* curve) {
    const COutline outline = OutlineOfCurve(curve);
    return static_cast<int>(std::count_if(outline.items.begin(), outline.items.end(),
                                          [](const COutlineItem& e) { return e.grading != 0; }));
}

int CountGradingNodes(const CGAssistantCurve* curve) {
    const COutline outline = OutlineOfLine(LineOf(curve));
    return static_cast<int>(std::count_if(outline.items.begin(), outline.items.end(),
                                          [](const COutlineItem& e) { return e.grading != 0; }));
}

CGDPPoint* NextOutlinePoint(const CGPPrimitive* curve, const CGDPPoint* point) {
    return NeighbourPoint(curve, point, 1);
}

CGDPPoint* PrevOutlinePoint(const CGPPrimitive* curve, const CGDPPoint* point) {
    return NeighbourPoint(curve, point, -1);
}

int GradingFlagOfPoint(const CGPPrimitive* curve, const CGDPPoint* point) {
    if (!point) return 0;
    const COutline outline = OutlineOf(curve);
    const int i = outline.LastOn(point);
    return i < 0 ? 0 : outline.items[static_cast<std::size_t>(i)].grading;
}

int OutlineUsesPoint(const CGPPrimitive* curve, const CGDPPoint* point) {
    return point && OutlineOf(curve).FirstOn(point) >= 0 ? 1 : 0;
}

CGPCtrlPoint* CtrlPointOfPoint(const CGPCurve* curve, const CGDPPoint* point) {
    return curve && point ? curve->FindCtrlPointByPoint(point) : nullptr;
}

CGPCtrlPoint* CtrlPointAtPosition(const CGPCurve* curve, int size, int x, int y) {
    // With tolerance 0 only a distance of exactly 0 qualifies, and the strict comparison for later
    // candidates keeps the first match.
    return CtrlPointNearPosition(curve, size, x, y, 0.0);
}

CGPCtrlPoint* CtrlPointNearPosition(const CGPCurve* curve, int size, int x, int y, double tol) {
    if (!curve) return nullptr;
    CGPCtrlPoint* nearest = nullptr;
    double best = tol;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* c = curve->GetNextCtrlPoint(pos);
        if (!ValidPosSize(c->m_pPoint, size)) continue;
        const CPoint p = c->m_pPoint->GetPos(size);
        const double d = std::hypot(double(p.x - x), double(p.y - y));
        // The first candidate may lie exactly at the tolerance, while later ones must be strictly
        // nearer. With a tolerance of 5 and distances 5, 3, 3 the second point wins. A negative
        // tolerance matches nothing.
        if (d <= best && (!nearest || d < best)) {
            nearest = c;
            best = d;
        }
    }
    return nearest;
}

CGDCtrlPoint* NodeOfPoint(const CGAssistantCurve* curve, const CGDPPoint* point) {
    const CGDPLine* line = LineOf(curve);
    return line && point ? line->FindNodeOfPoint(point) : nullptr;
}

int CornerClassOfCtrlPoint(const CGPCurve* curve, const CGPCtrlPoint* point) {
    const COutline outline = OutlineOfCurve(curve);
    const int i = outline.IndexOf(point);
    return i < 0 ? 0 : CornerClassAt(outline, i);
}

int CornerClassOfNode(const CGAssistantCurve* curve, const CGDCtrlPoint* node) {
    const COutline outline = OutlineOfLine(LineOf(curve));
    const int i = outline.IndexOf(node);
    if (i < 0) return 0;
    const int n = static_cast<int>(outline.items.size());
    // The ends of an open line are decided by position before their type is read, so an arc node
    // at an end is class 6, not 3.
    if (!outline.closed && (i == 0 || i == n - 1)) return 6;
    // Nodes know only the corner, curve and arc types.
    const int type = outline.TypeAt(i);
    const bool nodeType = type == NODE_CORNER || type == NODE_CURVE || type == NODE_CURVE_NATURAL || type == NODE_ARC;
    // The accepted node types go on to a switch over the CPT_ constants, so the NODE_ and CPT_
    // values must stay in step. Types outside the list are stopped here, or a value equal to
    // another control point type would get that type's class.
    return nodeType ? CornerClassAt(outline, i) : 0;
}

CGPCtrlPoint* NewCtrlPoint(CGPCurve* curve, int grading, int curvePoint, CGDPPoint* point) {
    if (!curve || !point) return nullptr;
    // The object is allocated here and entered in no list, so the caller has to put it into the
    // curve or delete it.
    auto* c = new CGPCtrlPoint(curve);
    c->m_nType = curvePoint ? CPT_CURVE : CPT_STRAIGHT;
    c->m_bGrading = grading;
    c->m_nFlagA = 1;
    c->m_pPoint = point;
    return c;
}

int LengthsToPointOnCurve(CGPCurve* curve, int size, double tol, int x, int y, const CGPCtrlPoint* a,
                          const CGPCtrlPoint* b, int* toPoint, int* fromPoint) {
    *toPoint = *fromPoint = 0;
    if (!curve) return 0;
    const COutline outline = OutlineOfCurve(curve);
    CPointList poly;
    // The polyline must be taken in the same size as the positions LengthsAlong reads from a and
    // b, otherwise their points need not lie on it.
    curve->GetPolyline(size, &poly);
    return LengthsAlong(poly, true, CurveUnits(curve), tol, x, y, size, outline, outline.IndexOf(a),
                        outline.IndexOf(b), toPoint, fromPoint);
}

int LengthsToPointOnLine(CGDPLine* line, int size, double tol, int x, int y, const CGDCtrlPoint* a,
                         const CGDCtrlPoint* b, int* toPoint, int* fromPoint) {
    *toPoint = *fromPoint = 0;
    if (!line) return 0;
    const COutline outline = OutlineOfLine(line);
    CPointList poly;
    line->BuildSizePolyline(size, &poly);
    // Unlike a curve, which finds its units through its piece, the line asks its own style.
    // Whether the walk is closed follows the line's own flag rather than being fixed.
    return LengthsAlong(poly, outline.closed, UnitsOf(line->GetStyle()), tol, x, y, size, outline,
                        outline.IndexOf(a), outline.IndexOf(b), toPoint, fromPoint);
}

int LengthsBetweenGradingPointsOnCurve(CGPCurve* curve, int size, double tol, int x, int y, CGPCtrlPoint** a,
                                       CGPCtrlPoint** b, int* toPoint, int* fromPoint) {
    *toPoint = *fromPoint = 0;
    if (!curve) return 0;
    CPointList poly;
    curve->GetPolyline(size, &poly);
    // Null a or b is left to LengthsBetweenGrading, which answers 0; the curve is tested above
    // because GetPolyline and CurveUnits dereference it.
    return LengthsBetweenGrading(poly, OutlineOfCurve(curve), CurveUnits(curve), tol, x, y, size, a, b, toPoint,
                                 fromPoint);
}

int LengthsBetweenGradingNodesOnLine(CGDPLine* line, int size, double tol, int x, int y, CGDCtrlPoint** a,
                                     CGDCtrlPoint** b, int* toPoint, int* fromPoint) {
    *toPoint = *fromPoint = 0;
    if (!line) return 0;
    CPointList poly;
    line->BuildSizePolyline(size, &poly);
    return LengthsBetweenGrading(poly, OutlineOfLine(line), UnitsOf(line->GetStyle()), tol, x, y, size, a, b,
                                 toPoint, fromPoint);
}
