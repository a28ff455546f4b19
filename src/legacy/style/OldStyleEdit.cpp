// Deleting drafting elements with their clean-up, and picking the nearest
// point or line. A deleted curve first takes itself off every point that lies
// on it, so no point keeps a pointer to it.
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <unordered_set>

namespace {

// The snap switches for a line with a curve and for two curves: off, and
// nothing turns them on.
constexpr bool kSnapLineCurve = false;
// With both switches off, two lines are the one pairing that FindIntersectionBy lets through to a
// crossing test.
constexpr bool kSnapCurveCurve = false;

// The pick square of half-side RoundClamp(tolerance) about the position.
CRect PickSquare(int x, int y, double tolerance) {
    // The square reaches the rounded tolerance to each side: a position of (100, 50) with
    // tolerance 5 gives left 95, top 45, right 105, bottom 55.
    const int half = RoundClamp(tolerance);
    return CRect(x - half, y - half, x + half, y + half);
}

// Bounds that meet the pick square (or hold the position itself).
bool Meets(const CRect& bounds, const CRect& square, int x, int y) {
    CRect meet;
    // A tolerance that rounds to 0 makes an empty square, and IntersectRect reports no overlap
    // with an empty rectangle. PtInRect then still lets through bounds that hold the position.
    return meet.IntersectRect(bounds, square) || bounds.PtInRect({x, y});
}

// Tells whether a point takes its place from another point through GetBasePoint. Null and
// non-points give false, so the loops that climb from point to base can test any pointer with it.
bool IsDerivedPoint(const COldElement* e) {
    if (!e || e->GetKind() != COldElement::kPoint) return false;
    const int s = e->GetSubKind();
    return s == 13 || s == 14 || s == 26 || s == 27 || s == 33 || s == 34;
}

// The cast is unchecked, so p must already have passed IsDerivedPoint. The result can be null, and
// the climbing loops test for that before they step.
COldElement* BaseOf(const COldElement* p) { return static_cast<const COldPoint*>(p)->GetBasePoint(); }

// A line's two end elements as given, whatever its trim.
void LineEnds(const COldElement* line, COldElement*& a, COldElement*& b) {
    // GetEndElements fills COldPoint pointers, which cannot bind to the COldElement references of
    // this function, so two locals carry them across. They start as null.
    COldPoint* p = nullptr;
    COldPoint* q = nullptr;
    static_cast<const COldLine*>(line)->GetEndElements(p, q);
    a = p;
    b = q;
}

// The points to refresh after a line or curve goes: its end elements, and a
// trimmed line's trim points besides.
void EndsOf(const COldElement* e, std::vector<COldElement*>& out) {
    // Keeps the points in the order found, without nulls or repeats, so that RefreshEnds handles a
    // point once even when it is both an end and a trim point.
    auto add = [&out](COldElement* p) {
        if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    COldElement* a = nullptr;
    COldElement* b = nullptr;
    if (e->GetKind() == COldElement::kLine) {
        LineEnds(e, a, b);
        add(a);
        add(b);
    }
    // Runs for lines as well as for other kinds. For a line it adds whatever points OldEndElements
    // names beyond the two given ends, and add drops those already there.
    OldEndElements(e, a, b);
    add(a);
    add(b);
}

}  // namespace

// Tells whether an element other than x takes its course from e. Just elements of e's own kind are
// compared, lines by their source line and curves by their base curve; for other kinds, and for a
// null e, the answer is 0. A null x leaves out nobody.
int COldStyle::IsDerivationBaseForOther(const COldElement* x, const COldElement* e) const {
    if (!e) return 0;
    for (const COldElement* d : m_lstElements) {
        if (d == x || d == e || d->GetKind() != e->GetKind()) continue;
        if (e->GetKind() == COldElement::kLine) {
            auto* line = static_cast<const COldLine*>(d);
            if (line->HasSourceLine() && line->GetSourceLine() == e) return 1;
        } else if (e->GetKind() == COldElement::kCurve) {
            auto* curve = static_cast<const COldCurve*>(d);
            if (curve->IsDerived() && curve->GetBaseCurve() == e) return 1;
        }
    }
    return 0;
}

// Collects one level of derivation: a curve derived from a derived curve is not in the result.
// InsertCurvePoint and RemoveCurvePoint reach the deeper levels by calling this again for the
// curves they find. The list is emptied first, even when e is null.
void COldStyle::GetDerivedElements(const COldElement* e, COldElementList& out) const {
    out.RemoveAll();
    if (!e) return;
    for (COldElement* d : m_lstElements) {
        if (d == e || d->GetKind() != e->GetKind()) continue;
        if (e->GetKind() == COldElement::kLine && static_cast<const COldLine*>(d)->IsSourceLine(
                                                        static_cast<const COldLine*>(e)))
            out.AddTail(d);
        if (e->GetKind() == COldElement::kCurve && static_cast<const COldCurve*>(d)->IsDerived() &&
            static_cast<const COldCurve*>(d)->GetBaseCurve() == e)
            out.AddTail(d);
    }
}

// Returns 1 when e is referred to and every reference comes from a mirrored point (sub kind 13)
// that uses it as its axis. Two such points give 1; add a line that refers to e and the answer is
// 0. An element with no references gives 0 too.
int COldStyle::IsOnlyMirrorAxis(const COldElement* e) const {
    int axes = 0;
    for (const COldElement* x : m_lstElements) {
        if (x == e || !x->RefersTo(e)) continue;
        if (x->GetKind() != COldElement::kPoint || x->GetSubKind() != 13 ||
            !static_cast<const COldPoint*>(x)->UsesAsMirrorAxis(e))
            return 0;
        ++axes;
    }
    return axes > 0 ? 1 : 0;
}

// Takes the first match in list order. On failure out is left as the caller set it.
int COldStyle::FindLineReferring(const COldElement* e, COldElement*& out) const {
    for (COldElement* x : m_lstElements) {
        if (x->GetKind() == COldElement::kLine && x->RefersTo(e)) {
            out = x;
            return 1;
        }
    }
    return 0;
}

// Compares the ends as given, not the trim points, and in both directions, so a line from b to a
// is found as well. Several lines between the same points yield the first in the list.
int COldStyle::FindLineBetween(const COldElement* a, const COldElement* b, COldElement*& out) const {
    for (COldElement* x : m_lstElements) {
        if (x->GetKind() != COldElement::kLine) continue;
        COldElement* p = nullptr;
        COldElement* q = nullptr;
        LineEnds(x, p, q);
        if ((p == a && q == b) || (p == b && q == a)) {
            out = x;
            return 1;
        }
    }
    return 0;
}

// Hides the element while anything still uses it and deletes it otherwise. The caller therefore
// can't tell from the call whether e still exists; RemoveCurvePoint looks it up with
// FindElementPosition before it goes on using the pointer.
void COldStyle::RemoveElement(COldElement* e) {
    if (!e) return;
    if (IsReferenced(e) || IsDerivationBase(e) || IsUsedByDimension(e)) {
        e->SetVisible(0);
        COldElement* line = nullptr;
        // The labels of a hidden point go too, unless a line still refers to it or mirrored points
        // alone use it as their axis. The line found is not needed, just the fact that there is
        // one.
        if (!IsOnlyMirrorAxis(e) && e->GetKind() == COldElement::kPoint && !FindLineReferring(e, line))
            e->SetLabelsVisible(0);
        return;
    }
    DeleteUnused(e);
}

// Ignores the references and derivations that x holds on e, for a caller that is about to drop or
// change x. Unlike RemoveElement, it leaves an element still in use as it is and does not hide it.
void COldStyle::RemoveElementExcept(const COldElement* x, COldElement* e) {
    if (!e || IsReferencedByOther(x, e) || IsDerivationBaseForOther(x, e) || IsUsedByDimension(e)) return;
    DeleteUnused(e);
}

// Carries out the deletion without asking whether e is in use; the callers have checked that. An
// element that is not in the list is left alone, not deleted.
void COldStyle::DeleteUnused(COldElement* e) {
    POSITION pos = FindElementPosition(e);
    if (!pos) return;
    // The element leaves the list before its owned elements are dealt with. DeleteElements scans
    // the list for references from elements outside its own set, and e, still listed, could hold
    // its own points back.
    m_lstElements.RemoveAt(pos);
    if (e->GetKind() != COldElement::kPoint) {
        COldElementList owned;
        if (e->GetOwnedElements(owned)) DeleteElements(owned);
    }
    for (COldPiece* p : m_lstPieces) p->ForgetElement(e);
    std::vector<COldElement*> ends;
    // The ends must be collected while e still exists, and refreshed after it is gone, so that the
    // refresh no longer meets it in the list.
    EndsOf(e, ends);
    TakeCurveOffItsPoints(e);
    delete e;
    RefreshEnds(ends);
}

// Has to run before the curve is deleted, because it reads the curve's kind. For anything but a
// curve it returns at once, so both deleting methods can call it for whatever element they hold.
void COldStyle::TakeCurveOffItsPoints(const COldElement* curve) {
    if (curve->GetKind() != COldElement::kCurve) return;
    for (COldElement* x : m_lstElements)
        if (x->GetKind() == COldElement::kPoint && x->GetSubKind() == 38 &&
            static_cast<COldPointCurveVertex*>(x)->GetCurve() == curve)
            static_cast<COldPointCurveVertex*>(x)->SetCurve(nullptr);
}

// The pointers may belong to points that were deleted in the meantime, for instance as owned
// elements or earlier in the same DeleteElements run. Each one is looked up in the list by address
// before anything is read through it.
void COldStyle::RefreshEnds(const std::vector<COldElement*>& ends) {
    for (COldElement* p : ends) {
        if (!FindElementPosition(p)) continue;
        p->SetVisible(p->IsVisible());
        UpdateDimensionsOf(p);
    }
}

// Deletes those listed elements that are hidden and no longer used, and leaves the list empty. The
// first loop takes out whatever has to stay and the second deletes the rest. The pointers must be
// valid on entry; elements that stay remain in the style.
void COldStyle::DeleteElements(COldElementList& list) {
    std::unordered_set<const COldElement*> listed(list.begin(), list.end());
    // Taking one element off the list can change the verdict on others: its own references now
    // count as coming from outside. The scan therefore starts again after each removal and ends
    // with the first full pass that removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            // GetNext moves pos on, so the position of the current entry has to be saved for
            // RemoveAt.
            POSITION here = pos;
            COldElement* e = list.GetNext(pos);
            bool keep = e->IsVisible() || IsReferenced(e) || IsDerivationBase(e) || IsUsedByDimension(e);
            if (!keep) {
                // The container's first element is not examined.
                POSITION c = m_lstElements.GetHeadPosition();
                if (c) c = COldElementList::NextPosition(c);
                for (; c && !keep; c = COldElementList::NextPosition(c)) {
                    const COldElement* x = m_lstElements.GetAt(c);
                    // A reference from another listed element does not hold e back here, since
                    // that element is due to go as well.
                    keep = x->RefersTo(e) && !listed.count(x);
                }
            }
            if (keep) {
                list.RemoveAt(here);
                // The set must stay in step with the list, or this element would still pass as one
                // that is about to be deleted.
                listed.erase(e);
                removed = true;
                break;
            }
        }
    }
    for (COldElement* e : list) {
        POSITION pos = FindElementPosition(e);
        // An entry listed twice is gone from the style by its second turn. The lookup fails on the
        // address alone, and the element is not deleted again.
        if (!pos) continue;
        m_lstElements.RemoveAt(pos);
        for (COldPiece* p : m_lstPieces) p->ForgetElement(e);
        std::vector<COldElement*> ends;
        EndsOf(e, ends);
        // As the purge does: a point on the curve must not keep pointing at it.
        TakeCurveOffItsPoints(e);
        delete e;
        RefreshEnds(ends);
    }
    // The entries now point at deleted elements, so the caller gets back an empty list.
    list.RemoveAll();
}

// Hidden points take part, as visibility is not tested here; filter limits the search to one
// state, and -1 admits all states. When nothing is found the outputs keep their old values.
int COldStyle::PickPoint(int x, int y, double tolerance, COldElement*& point, CPoint& at, double& distance,
                         int filter) const {
    double best = DBL_MAX;
    COldElement* found = nullptr;
    CPoint foundAt;
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kPoint || (filter != -1 && e->GetState() != filter)) continue;
        CPoint p;
        double d = 0.0;
        // Because the test is d > best, a later point at the same distance replaces the earlier
        // one: of two points at 2.0, the one further down the list is picked.
        if (!e->HitTest(x, y, tolerance, m_nBaseSize, &p, &d) || d > best) continue;
        best = d;
        found = e;
        foundAt = p;
        // A point practically at the position ends the search, so among points standing on top of
        // each other there the first in the list wins, unlike the tie rule above.
        if (best <= 0.0001) break;
    }
    // The limit is inclusive: a distance of exactly the tolerance still counts, whereas the
    // crossing and element point picks below demand a smaller one.
    if (!found || best > tolerance) return 0;
    point = found;
    at = foundAt;
    distance = best;
    return 1;
}

int COldStyle::PickLineOrCurve(int x, int y, double tolerance, int mask, COldElement*& element, CPoint& at,
                               double& distance) const {
    return PickLineOrCurveBy(x, y, tolerance, mask, 0, element, at, distance);
}

int COldStyle::PickDrawnLineOrCurve(int x, int y, double tolerance, int mask, COldElement*& element, CPoint& at,
                                    double& distance) const {
    return PickLineOrCurveBy(x, y, tolerance, mask, 1, element, at, distance);
}

// Finds the nearest shown line or curve. With drawn set, elements answer through HitTestVisible,
// otherwise through HitTest. The outputs are written on success alone.
int COldStyle::PickLineOrCurveBy(int x, int y, double tolerance, int mask, int drawn, COldElement*& element,
                                 CPoint& at, double& distance) const {
    const CRect square = PickSquare(x, y, tolerance);
    double best = DBL_MAX;
    long long bestLength = 0;
    COldElement* found = nullptr;
    CPoint foundAt;
    for (COldElement* e : m_lstElements) {
        const int kind = e->GetKind();
        if (!e->IsVisible() || (kind != COldElement::kLine && kind != COldElement::kCurve)) continue;
        // The mask is tested bit by bit against the kind value, and -1 switches the test off.
        if (mask != -1 && !(mask & kind)) continue;
        // Curves far from the position are dropped by their bounds before the hit test; lines go
        // straight to it.
        if (kind == COldElement::kCurve && !Meets(e->GetBounds(m_nBaseSize), square, x, y)) continue;
        CPoint p;
        double d = 0.0;
        const int hit = drawn ? e->HitTestVisible(x, y, tolerance, m_nBaseSize, &p, &d)
                              : e->HitTest(x, y, tolerance, m_nBaseSize, &p, &d);
        if (!hit) continue;
        long long length = 0;
        if (kind == COldElement::kLine) {
            COldElement* a = nullptr;
            COldElement* b = nullptr;
            OldEndElements(e, a, b);
            CPoint pa, pb;
            if (a && a->GetKind() == COldElement::kPoint) static_cast<COldPoint*>(a)->GetPosition(m_nBaseSize, pa);
            if (b && b->GetKind() == COldElement::kPoint) static_cast<COldPoint*>(b)->GetPosition(m_nBaseSize, pb);
            // The length matters just for the tie between two lines below. Curves keep 0, which is
            // never compared, because that rule asks for a line on both sides.
            length = PointDistance(pa, pb);
        }
        // Of two lines whose distances round to the same number the shorter wins, which makes a
        // short line lying over a long one reachable. With a line at 2.3 and length 500 kept, a
        // line at 2.4 and length 200 takes over, as both round to 2. The best distance then rises
        // to 2.4.
        const bool better = d < best || (found && kind == COldElement::kLine && found->GetKind() == COldElement::kLine &&
                                         RoundClamp(d) == RoundClamp(best) && length < bestLength);
        if (!better) continue;
        best = d;
        bestLength = length;
        found = e;
        foundAt = p;
    }
    if (!found || best > tolerance) return 0;
    element = found;
    at = foundAt;
    distance = best;
    return 1;
}

// ---- Crossings.

namespace {

// A line's segment (drawn: between its trim points) or a curve's polyline
// (drawn: the visible one) at the base size; 0 when it has none.
int PickGeometry(const COldElement* e, int base, int drawn, CPointList& out) {
    // The list is emptied first, so a result of 0 for an element without geometry or of another
    // kind does not leave old points in it.
    out.RemoveAll();
    if (e->GetKind() == COldElement::kLine) {
        const auto* l = static_cast<const COldLine*>(e);
        CPoint a, b;
        if (!(drawn ? l->GetTrimPositions(base, &a, &b) : l->GetEndPositions(base, &a, &b))) return 0;
        out.AddTail(a);
        out.AddTail(b);
        return 1;
    }
    if (e->GetKind() != COldElement::kCurve) return 0;
    const auto* c = static_cast<const COldCurve*>(e);
    if (drawn) c->GetPolyline(base, out);
    else c->BuildPolyline(base, out);
    // The polyline of a closed curve gets its first point again at the end, so that the closing
    // segment can be crossed as well. A drawn curve that shows just a part of itself stays open,
    // or a segment that is not there would join its two ends.
    if (c->IsClosed() && !out.IsEmpty() && (!drawn || c->IsWholeCurve())) out.AddTail(CPoint(out.GetHead()));
    return out.GetCount() >= 2;
}

}  // namespace

int COldStyle::FindIntersectionWith(const COldElement* e, int x, int y, double tolerance, COldElement*& other,
                                    CPoint& at, double& distance) const {
    return FindIntersectionBy(e, x, y, tolerance, 0, other, at, distance);
}

int COldStyle::FindDrawnIntersectionWith(const COldElement* e, int x, int y, double tolerance, COldElement*& other,
                                         CPoint& at, double& distance) const {
    return FindIntersectionBy(e, x, y, tolerance, 1, other, at, distance);
}

// Looks for the crossing of e with another shown line or curve that lies nearest to the position.
// The visibility of e itself is not tested here. Cheap bounds tests come first, and the geometry
// of e is built once for all partners.
int COldStyle::FindIntersectionBy(const COldElement* e, int x, int y, double tolerance, int drawn,
                                  COldElement*& other, CPoint& at, double& distance) const {
    if (!e) return 0;
    const CRect square = PickSquare(x, y, tolerance);
    const CRect own = e->GetBounds(m_nBaseSize);
    CPointList mine;
    if (!PickGeometry(e, m_nBaseSize, drawn, mine)) return 0;
    double best = DBL_MAX;
    COldElement* found = nullptr;
    CPoint foundAt;
    for (COldElement* o : m_lstElements) {
        const int kind = o->GetKind();
        if (o == e || !o->IsVisible() || (kind != COldElement::kLine && kind != COldElement::kCurve)) continue;
        const CRect b = o->GetBounds(m_nBaseSize);
        CRect meet;
        // The partner must overlap the bounds of e and also reach the pick square; otherwise no
        // crossing of the two can lie near the position.
        if (!meet.IntersectRect(b, own) || !Meets(b, square, x, y)) continue;
        const bool lineE = e->GetKind() == COldElement::kLine, lineO = kind == COldElement::kLine;
        // The snap switches for a line with a curve and two curves are off.
        if ((lineE != lineO && !kSnapLineCurve) || (!lineE && !lineO && !kSnapCurveCurve)) continue;
        CPointList theirs;
        if (!PickGeometry(o, m_nBaseSize, drawn, theirs)) continue;
        CPoint p;
        double d = 0.0;
        int index = 0;
        int hit = 0;
        if (lineE && lineO) {
            const CPoint a1 = mine.GetHead(), a2 = mine.GetTail(), b1 = theirs.GetHead(), b2 = theirs.GetTail();
            hit = SegmentsCrossNear(x, y, tolerance, a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, p, d);
        } else if (lineE || lineO) {
            const CPointList& seg = lineE ? mine : theirs;
            const CPointList& poly = lineE ? theirs : mine;
            const CPoint a = seg.GetHead(), b2 = seg.GetTail();
            hit = NearestSegmentCrossing(x, y, tolerance, a.x, a.y, b2.x, b2.y, poly, p, d, index);
        } else {
            hit = NearestPolylineCrossing(x, y, tolerance, mine, theirs, p, d, index);
        }
        // On equal distances the partner that comes first in the list stays. The hit functions
        // leave their point in p, which is copied just when it becomes the best.
        if (!hit || !(d < best)) continue;
        best = d;
        found = o;
        foundAt = p;
    }
    // The limit is exclusive: a crossing exactly at the tolerance is refused, and a tolerance of 0
    // finds nothing at all.
    if (!found || !(best < tolerance)) return 0;
    other = found;
    at = foundAt;
    distance = best;
    return 1;
}

int COldStyle::PickIntersection(int x, int y, double tolerance, COldElement*& first, COldElement*& second,
                                CPoint& at, double& distance) const {
    return PickIntersectionBy(x, y, tolerance, 0, first, second, at, distance);
}

int COldStyle::PickDrawnIntersection(int x, int y, double tolerance, COldElement*& first, COldElement*& second,
                                     CPoint& at, double& distance) const {
    return PickIntersectionBy(x, y, tolerance, 1, first, second, at, distance);
}

// Tries each shown line or curve near the position as the first partner and lets
// FindIntersectionBy find the second, so the work grows with the square of the elements nearby.
int COldStyle::PickIntersectionBy(int x, int y, double tolerance, int drawn, COldElement*& first,
                                  COldElement*& second, CPoint& at, double& distance) const {
    const CRect square = PickSquare(x, y, tolerance);
    double best = DBL_MAX;
    COldElement* foundFirst = nullptr;
    COldElement* foundSecond = nullptr;
    CPoint foundAt;
    for (COldElement* e : m_lstElements) {
        const int kind = e->GetKind();
        if (!e->IsVisible() || (kind != COldElement::kLine && kind != COldElement::kCurve)) continue;
        if (!Meets(e->GetBounds(m_nBaseSize), square, x, y)) continue;
        COldElement* other = nullptr;
        CPoint p;
        double d = 0.0;
        // A crossing is met twice, once from either partner. When both give the same distance, the
        // strict comparison keeps the first find, so first is the partner that comes earlier in
        // the list.
        if (!FindIntersectionBy(e, x, y, tolerance, drawn, other, p, d) || !(d < best)) continue;
        best = d;
        foundFirst = e;
        foundSecond = other;
        foundAt = p;
    }
    if (!foundFirst || !(best < tolerance)) return 0;
    first = foundFirst;
    second = foundSecond;
    at = foundAt;
    distance = best;
    return 1;
}

// ---- Element points.

int COldStyle::PickElementPoint(int x, int y, double tolerance, COldElement*& element, COldElement*& point,
                                double& distance) const {
    return PickElementPointBy(x, y, tolerance, 0, element, point, distance);
}

int COldStyle::PickDrawnElementPoint(int x, int y, double tolerance, COldElement*& element, COldElement*& point,
                                     double& distance) const {
    return PickElementPointBy(x, y, tolerance, 1, element, point, distance);
}

// Asks shown elements for a point of theirs at the position and returns both the element and that
// point. The point itself may be hidden. The plain pick makes one pass over all kinds; the drawn
// pick makes two.
int COldStyle::PickElementPointBy(int x, int y, double tolerance, int drawn, COldElement*& element,
                                  COldElement*& point, double& distance) const {
    double best = DBL_MAX;
    COldElement* foundElement = nullptr;
    COldElement* foundPoint = nullptr;
    // The drawn pick asks the shown points first, then the other shown elements.
    for (int pass = 0; pass < (drawn ? 2 : 1); ++pass)
        for (COldElement* e : m_lstElements) {
            // In the drawn pick, pass 0 lets through points and pass 1 everything else. As a later
            // hit has to be strictly nearer, a shown point wins over a line that reports the same
            // position.
            if (!e->IsVisible() || (drawn && (e->GetKind() == COldElement::kPoint) != (pass == 0))) continue;
            COldElement* hit = nullptr;
            CPoint p;
            const int found = drawn ? e->FindAtVisible(x, y, tolerance, m_nBaseSize, &hit, &p)
                                    : e->FindAt(x, y, tolerance, m_nBaseSize, &hit, &p);
            if (!found || !hit) continue;
            // The distance is worked out from the position the element reported, which puts the
            // answers of different kinds on the same measure.
            const double d = std::hypot(static_cast<double>(p.x) - x, static_cast<double>(p.y) - y);
            // Plain pick, with a hidden point kept at distance 1: a hit at 3 does not pass this
            // test but replaces the hidden point in the next branch, and best stays 1. Had the
            // hidden point been at distance 0, it would have been kept.
            if (d < best) {
                best = d;
            } else if (drawn || !(best != 0.0 && foundPoint && !foundPoint->IsVisible())) {
                // At no smaller a distance only a hidden point kept gives way
                // (the best distance stays), and only in the plain pick.
                continue;
            }
            foundElement = e;
            foundPoint = hit;
        }
    // This also hands back the kept best distance, which after such a replacement belongs to the
    // earlier hidden point and not to the point returned.
    if (!foundElement || !(best < tolerance)) return 0;
    element = foundElement;
    point = foundPoint;
    distance = best;
    return 1;
}

// ---- Common points.

int COldStyle::HasAsPoint(const COldElement* e, const COldElement* point) {
    // Null arguments and elements that are not points give 0, so callers can run whole lists
    // through this test.
    if (!e || !point || point->GetKind() != COldElement::kPoint) return 0;
    const auto* p = static_cast<const COldPoint*>(point);
    if (e->GetKind() == COldElement::kLine) {
        const auto* l = static_cast<const COldLine*>(e);
        COldPoint* t1 = nullptr;
        COldPoint* t2 = nullptr;
        l->GetTrimPoints(t1, t2);
        // A point belongs to a line as something the line refers to, as a trim point, or by lying
        // on it. Trim points that are not set stay null and cannot equal p.
        return l->RefersTo(p) || p == t1 || p == t2 || p->LiesOnLine(l);
    }
    if (e->GetKind() == COldElement::kCurve) return static_cast<const COldCurve*>(e)->UsesElement(p);
    return 0;
}

// Hidden points are included, and the result keeps the order of the element list. A null a or b
// leaves the result empty.
int COldStyle::GetCommonPoints(const COldElement* a, const COldElement* b, COldElementList& out) const {
    out.RemoveAll();
    for (COldElement* p : m_lstElements)
        if (p->GetKind() == COldElement::kPoint && HasAsPoint(a, p) && HasAsPoint(b, p)) out.AddTail(p);
    return out.IsEmpty() ? 0 : 1;
}

// Returns the common point nearest to the position however far away it is; there is no tolerance.
// The result is 0 just when the two have no point in common, and point is then untouched.
int COldStyle::FindCommonPoint(const COldElement* a, const COldElement* b, int x, int y, COldElement*& point) const {
    COldElementList common;
    if (!GetCommonPoints(a, b, common)) return 0;
    double best = DBL_MAX;
    for (COldElement* p : common) {
        CPoint at;
        static_cast<COldPoint*>(p)->GetPosition(m_nBaseSize, at);
        double d = 0.0;
        PointDistanceEx(at, CPoint(x, y), d);
        if (d < best) best = d, point = p;
    }
    return 1;
}

// Finds the nearest point of e that another shown line or curve also has. The visibility of e and
// of the point is not tested.
int COldStyle::FindCommonPointNear(const COldElement* e, int x, int y, double tolerance, COldElement*& point,
                                   double& distance) const {
    double best = DBL_MAX;
    COldElement* found = nullptr;
    for (COldElement* p : m_lstElements) {
        if (p->GetKind() != COldElement::kPoint || !HasAsPoint(e, p)) continue;
        CPoint at;
        static_cast<COldPoint*>(p)->GetPosition(m_nBaseSize, at);
        double d = 0.0;
        PointDistanceEx(at, CPoint(x, y), d);
        // The distance is checked before the search for a second owner, because that search goes
        // through the whole element list for one point.
        if (!(d < tolerance) || !(d < best)) continue;
        // Another shown line or curve has it too.
        bool shared = false;
        for (const COldElement* o : m_lstElements)
            if (o != e && o->IsVisible() && HasAsPoint(o, p)) shared = true;
        if (!shared) continue;
        best = d;
        found = p;
    }
    // No tolerance test is needed here, since points at or beyond the tolerance were already
    // passed over in the loop.
    if (!found) return 0;
    point = found;
    distance = best;
    return 1;
}

void COldStyle::DrawWithDependants(COldElement* e, int size, CDC* dc, const CViewTransform& view) {
    // Without recursion; each element drawn once (a damaged file may hold cycles).
    std::unordered_set<const COldElement*> drawn{e};
    std::vector<COldElement*> todo{e};
    // The first element in the list is not followed as a dependant; it is drawn just when it is e
    // itself.
    const COldElement* first = m_lstElements.IsEmpty() ? nullptr : m_lstElements.GetHead();
    while (!todo.empty()) {
        // The newest entry is taken first, so an element is drawn before the dependants found
        // through it. Elements are marked as drawn when pushed, not when taken, which prevents a
        // second entry while the first is waiting.
        COldElement* x = todo.back();
        todo.pop_back();
        x->Draw(size, dc, view);
        for (COldElement* y : m_lstElements)
            if (y != first && y->RefersTo(x) && drawn.insert(y).second) todo.push_back(y);
    }
}

void COldStyle::RefreshCurves() {
    for (COldElement* e : m_lstElements)
        if (e->GetKind() == COldElement::kCurve) static_cast<COldCurve*>(e)->Recompute();
}

// Refits all curves first and then marks curves, dimensions and pieces for renewal. The result is
// 1 in either case; without any curve nothing is marked.
int COldStyle::RefitCurves() {
    int curves = 0;
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kCurve) continue;
        static_cast<COldCurve*>(e)->Refit();
        ++curves;
    }
    if (!curves) return 1;
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kCurve) continue;
        e->MarkDirty(-1);
        e->MarkDirty(-1);
    }
    for (COldDimension* d : m_lstDimensions) d->SetDirty();
    MarkPiecesDirty(-1);
    return 1;
}

// Compares bounds at the base size. A text that merely touches the edge of the rectangle is not
// included, because its intersection is empty. Visibility is not tested here.
int COldStyle::GetTextsInRect(const CRect& r, COldElementList& out) const {
    out.RemoveAll();
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kText) continue;
        CRect meet;
        if (meet.IntersectRect(e->GetBounds(m_nBaseSize), r)) out.AddTail(e);
    }
    return out.IsEmpty() ? 0 : 1;
}

// The first text in list order that reports a hit wins, even if another overlaps it. The label and
// area searches below follow the same rule.
int COldStyle::PickText(int x, int y, COldElement*& out) const {
    for (COldElement* e : m_lstElements)
        if (e->GetKind() == COldElement::kText && e->HitArea(x, y)) {
            out = e;
            return 1;
        }
    return 0;
}

int COldStyle::HitPointLabel(int x, int y, COldElement*& point, int& label) const {
    for (COldElement* e : m_lstElements)
        if (e->GetKind() == COldElement::kPoint && e->HitLabel(x, y, &label)) {
            point = e;
            return 1;
        }
    return 0;
}

int COldStyle::HitPointArea(int x, int y, int a, int b, COldElement*& point) const {
    for (COldElement* e : m_lstElements)
        if (e->GetKind() == COldElement::kPoint && e->HitArea(x, y, a, b)) {
            point = e;
            return 1;
        }
    return 0;
}

int COldStyle::PickPointLabel(int x, int y, double tolerance, COldElement*& point, int& part,
                              double& distance) const {
    return PickPointPartBy(x, y, tolerance, 0, point, part, distance);
}

int COldStyle::PickPointMarker(int x, int y, double tolerance, COldElement*& point, int& part,
                               double& distance) const {
    return PickPointPartBy(x, y, tolerance, 1, point, part, distance);
}

// Serves both the label pick and the marker pick, which differ in the hit function alone. The part
// number is kept together with its point, so both come from the same nearest hit.
int COldStyle::PickPointPartBy(int x, int y, double tolerance, int marker, COldElement*& point, int& part,
                               double& distance) const {
    double best = DBL_MAX;
    COldElement* found = nullptr;
    int foundPart = 0;
    for (COldElement* e : m_lstElements) {
        if (e->GetKind() != COldElement::kPoint) continue;
        int which = 0;
        double d = 0.0;
        const int hit = marker ? e->HitMarker(x, y, tolerance, &which, &d) : e->HitLabelNear(x, y, tolerance, &which, &d);
        if (!hit || !(d < best)) continue;
        best = d;
        found = e;
        foundPart = which;
    }
    if (!found || !(best < tolerance)) return 0;
    point = found;
    part = foundPart;
    distance = best;
    return 1;
}

int COldStyle::HitDimensionLabel(int x, int y, COldDimension*& out) const {
    for (COldDimension* d : m_lstDimensions) {
        if (d->HitTestLabel(x, y)) {
            out = d;
            return 1;
        }
    }
    return 0;
}

// Nearest dimension line with an exclusive limit; on equal distances the earlier dimension stays.
int COldStyle::PickDimension(int x, int y, double tolerance, COldDimension*& out, double& distance) const {
    double best = DBL_MAX;
    COldDimension* found = nullptr;
    for (COldDimension* d : m_lstDimensions) {
        double dist = 0.0;
        if (d->HitTestLine(x, y, tolerance, dist) && dist < best) {
            best = dist;
            found = d;
        }
    }
    if (!found || !(best < tolerance)) return 0;
    out = found;
    distance = best;
    return 1;
}

// Climbs from a derived point to the point it finally depends on. A point that is not derived is
// returned itself, and null gives null.
COldElement* COldStyle::FindBasePoint(COldElement* p) const {
    // A damaged chain may loop: each point is passed once.
    std::unordered_set<const COldElement*> passed;
    while (IsDerivedPoint(p) && BaseOf(p) && passed.insert(p).second) p = BaseOf(p);
    return p;
}

int COldStyle::IsMovablePoint(COldElement* p) const {
    std::unordered_set<const COldElement*> passed;
    while (IsDerivedPoint(p) && BaseOf(p) && passed.insert(p).second) {
        // A point of sub kind 33 whose base is also its first direction point ends the climb here.
        // Its own sub kind is then tested below, and as 33 is not in that list the answer is 0.
        if (p->GetSubKind() == 33 && BaseOf(p) == static_cast<COldPoint*>(p)->GetFirstDirectionPoint()) break;
        p = BaseOf(p);
    }
    if (!p || p->GetKind() != COldElement::kPoint) return 0;
    const int s = p->GetSubKind();
    // Sub kinds 1, 20 and 38 can be given a position, and MovePoint moves sub kind 2 by shifting
    // its formulas.
    return s == 1 || s == 2 || s == 20 || s == 38 ? 1 : 0;
}

// Expects a point that is already the base: there is no climb as in MovePoint, and other sub
// kinds, 2 included, stay where they are. The dependants in the given lists are refreshed even
// when nothing was moved.
void COldStyle::MoveBasePoint(COldElement* p, int x, int y, const COldElementList& elements,
                              const COldDimensionList& dimensions, const COldPieceList& pieces) {
    if (p && p->GetKind() == COldElement::kPoint) {
        const int s = p->GetSubKind();
        if (s == 1 || s == 20 || s == 38) static_cast<COldPoint*>(p)->SetPosition(x, y);
    }
    RefreshDependants(elements, dimensions, pieces);
}

namespace {

// Arcs and circles keep their fixed number of points.
bool FixedPoints(const COldElement* c) {
    const int s = c->GetSubKind();
    return s == 3 || s == 4 || s == 7 || s == 8;
}

bool IsCurve(const COldElement* c) { return c && c->GetKind() == COldElement::kCurve; }

// A null or non-point gives a default CPoint, which cannot be told from a real position. Callers
// for whom the difference matters must test the pointer themselves.
CPoint BasePosition(const COldElement* p, int base) {
    CPoint at;
    if (p && p->GetKind() == COldElement::kPoint) static_cast<const COldPoint*>(p)->GetPosition(base, at);
    return at;
}

}  // namespace

// Puts n after a in the curve and carries the insertion down to all curves derived from it. If a
// is not among the control points, n goes to the end. Curves with a fixed number of points are
// refused.
void COldStyle::InsertCurvePoint(COldElement* c, COldElement* a, COldElement* n) {
    if (!IsCurve(c) || !n || FixedPoints(c)) return;
    // Down the derived curves without recursion; each curve once.
    std::vector<std::array<COldElement*, 3>> todo{{c, a, n}};
    std::unordered_set<const COldElement*> done;
    while (!todo.empty()) {
        // The entry is copied out, not referenced, because pop_back on the next line destroys it.
        auto [curveElement, after, added] = todo.back();
        todo.pop_back();
        if (!done.insert(curveElement).second) continue;
        auto* curve = static_cast<COldCurve*>(curveElement);
        COldElementList points;
        curve->GetControlPoints(points);
        POSITION at = points.Find(after);
        if (at) points.InsertAfter(at, added);
        else points.AddTail(added);
        curve->SetControlPoints(points);
        PropagateChange(curve, 1);
        COldElementList derived;
        GetDerivedElements(curve, derived);
        for (COldElement* d : derived) {
            COldElementList theirs;
            static_cast<COldCurve*>(d)->GetControlPoints(theirs);
            for (COldElement* q : theirs) {
                // Looks in the derived curve for the counterpart of the point inserted after. With
                // P1 and P2 mirrored as M1 and M2, inserting N after P1 finds M1, clones it with N
                // as its base, and puts the clone after M1.
                if (!IsDerivedPoint(q) || BaseOf(q) != after) continue;
                // Cloning the neighbour gives the new point the same kind of derivation; just its
                // base point and colour are replaced.
                COldElement* copy = q->Clone();
                if (copy) {
                    auto* point = static_cast<COldPoint*>(copy);
                    point->SetBasePoint(added);
                    point->SetColor(added->GetColor());
                    AddElement(copy);
                    // The derived curve is changed on its own turn, where the search goes on to
                    // the curves derived from it in the same way.
                    todo.push_back({d, q, copy});
                }
                break;
            }
        }
    }
}

// Climbs to the curve at the root of the derivation, turning the position into that curve's place
// on the way, and inserts there. InsertCurvePoint then brings the new point back down to the
// derived curves.
void COldStyle::InsertCurvePointAt(COldElement* c, int x, int y) {
    if (!IsCurve(c)) return;
    std::unordered_set<const COldElement*> passed;
    for (auto* curve = static_cast<COldCurve*>(c); curve->IsDerived() && passed.insert(c).second;) {
        COldElementList points;
        curve->GetControlPoints(points);
        // The first control point stands for the whole curve: its CarryBack changes x and y from
        // the derived curve's place to that of the base curve.
        if (!points.IsEmpty() && points.GetHead()->GetKind() == COldElement::kPoint)
            static_cast<COldPoint*>(points.GetHead())->CarryBack(x, y);
        COldElement* base = curve->GetBaseCurve();
        if (!IsCurve(base)) break;
        c = base;
        curve = static_cast<COldCurve*>(c);
    }
    COldElement* after = nullptr;
    int existing = 0;
    // The position is tested before a point is made, so a miss leaves no stray point in the style.
    if (!static_cast<COldCurve*>(c)->LocatePosition(x, y, static_cast<double>(m_nScale), after, existing)) return;
    auto* point = new COldPointRelative(this, 0, x, y);
    AddElement(point);
    InsertCurvePoint(c, after, point);
}

// Inserts n after a, or lets n take the place of a neighbour that stands within the tolerance.
// Returns the neighbour replaced, which is hidden but not deleted, or null when n was inserted or
// the input was refused.
COldElement* COldStyle::InsertOrMergeCurvePoint(COldElement* c, COldElement* a, COldElement* n, double tolerance) {
    if (!IsCurve(c) || !n || FixedPoints(c)) return nullptr;
    auto* curve = static_cast<COldCurve*>(c);
    COldElementList points;
    curve->GetControlPoints(points);
    POSITION at = points.Find(a);
    POSITION nextPos = at ? CList<COldElement*>::NextPosition(at) : nullptr;
    COldElement* next = nextPos ? points.GetAt(nextPos) : nullptr;
    const CPoint pn = BasePosition(n, m_nBaseSize);
    // The test is a square, not a circle, and includes its edge. With a tolerance of 0, as some
    // callers pass, just a neighbour at exactly the same position matches.
    const auto within = [&](const COldElement* q, double& dx, double& dy) {
        const CPoint pq = BasePosition(q, m_nBaseSize);
        dx = std::fabs(static_cast<double>(pn.x) - pq.x);
        dy = std::fabs(static_cast<double>(pn.y) - pq.y);
        return dx <= tolerance && dy <= tolerance;
    };
    COldElement* target = nullptr;
    double ax = 0, ay = 0, bx = 0, by = 0;
    const bool nearA = a && within(a, ax, ay);
    const bool nearNext = next && within(next, bx, by);
    // The following point is chosen over a just when it is at least as near on both axes. Offsets
    // of (2, 3) for a and (1, 3) for the next point choose the next; (1, 5) and (2, 0) choose a.
    if (nearA) target = nearNext && bx <= ax && by <= ay ? next : a;
    else if (nearNext) target = next;
    if (target) {
        // A hidden n takes over the visibility of the point it replaces, so a shown point does not
        // vanish from the drawing through the merge.
        if (!n->IsVisible()) n->SetVisible(target->IsVisible());
        // All users of the old point are redirected, the curve included, so this branch does not
        // set the control points itself. Hiding comes afterwards, when n has taken its place.
        ReplaceReference(target, n);
        target->SetVisible(0);
    } else {
        if (at) points.InsertAfter(at, n);
        else points.AddTail(n);
        curve->SetControlPoints(points);
    }
    PropagateChange(curve, 1);
    return target;
}

// Uses a control point already at the position or makes a new one, and reports it through point.
// The return value is the point that a new one replaced, or null if there was none.
COldElement* COldStyle::InsertPickedCurvePoint(COldElement* c, int x, int y, double tolerance, int relative,
                                               COldElement*& point) {
    if (!IsCurve(c) || FixedPoints(c)) return nullptr;
    auto* curve = static_cast<COldCurve*>(c);
    COldElementList points;
    curve->GetControlPoints(points);
    COldElement* taken = nullptr;
    const double t = std::fabs(tolerance);
    for (COldElement* q : points) {
        const CPoint pq = BasePosition(q, m_nBaseSize);
        // An exact match ends the search at once. Without one, the last control point within the
        // tolerance is used, not the nearest.
        if (pq == CPoint(x, y)) {
            taken = q;
            break;
        }
        if (std::fabs(static_cast<double>(pq.x) - x) <= t && std::fabs(static_cast<double>(pq.y) - y) <= t) taken = q;
    }
    // A point found is reused as it is, except one of sub kind 20 when relative is 0: then a new
    // point is made, which can replace the old one in the merge below if both stand at the same
    // position.
    if (taken && !(taken->GetSubKind() == 20 && !relative)) {
        point = taken;
        return nullptr;
    }
    COldPoint* made = relative ? static_cast<COldPoint*>(new COldPointRelative(this, 0, x, y))
                               : static_cast<COldPoint*>(new COldPointFree(this, 0, x, y));
    AddElement(made);
    point = made;
    COldElement* after = nullptr;
    int existing = 0;
    // When the position cannot be located on the curve, after becomes null and the new point is
    // added at the end of the control points.
    if (!curve->LocatePosition(x, y, static_cast<double>(m_nScale), after, existing)) after = nullptr;
    return InsertOrMergeCurvePoint(c, after, made, 0.0);
}

// Inserts p into the curve and spreads further points over the span it falls in, more of them the
// longer the span is. The result is that of inserting p, a replaced point or null; the further
// points are not reported.
COldElement* COldStyle::DensifyCurve(COldElement* c, COldElement* p) {
    if (!IsCurve(c) || !p || FixedPoints(c)) return nullptr;
    auto* curve = static_cast<COldCurve*>(c);
    const double scale = static_cast<double>(m_nScale);
    const CPoint at = BasePosition(p, m_nBaseSize);
    COldElement* after = nullptr;
    int existing = 0;
    if (!curve->LocatePosition(at.x, at.y, scale, after, existing)) return nullptr;
    // The span from the control point p falls after to the one that follows it.
    COldElementList points;
    curve->GetControlPoints(points);
    POSITION pos = points.Find(after);
    POSITION nextPos = pos ? CList<COldElement*>::NextPosition(pos) : nullptr;
    // After the last control point a closed curve goes on to its first one. An open curve has no
    // next point there, and the whole polyline then serves as the span.
    COldElement* next = nextPos ? points.GetAt(nextPos) : (curve->IsClosed() && !points.IsEmpty() ? points.GetHead() : nullptr);
    CPointList full, span;
    curve->GetPolyline(m_nBaseSize, full);
    if (curve->IsClosed() && !full.IsEmpty()) full.AddTail(CPoint(full.GetHead()));
    const CPoint from = BasePosition(after, m_nBaseSize);
    const CPoint to = BasePosition(next, m_nBaseSize);
    if (!next || !ExtractOpenPart(m_nScale, full, from.x, from.y, to.x, to.y, span)) span = full;
    double length = 0.0;
    // The span and its length are taken before p goes in, because the insertion changes the curve.
    PolylineLengthEx(span, length);
    static constexpr struct {
        double from;
        int parts;
    } kParts[] = {{2000, 12}, {1700, 11}, {1500, 10}, {1300, 9}, {1100, 8}, {900, 7},
                  {700, 6},   {500, 5},   {300, 4},   {100, 3}};
    // The rows run from long to short and the first that fits decides. At scale 1 a length of 800
    // passes 700 and gives 6 parts, so up to 5 further points; a length of 50 fits no row and
    // keeps 2 parts, one point at the middle.
    int n = 2;
    for (const auto& row : kParts)
        if (length >= row.from * scale) {
            n = row.parts;
            break;
        }
    // A nearly straight span needs no further points: with n at 0 the loop below does not run, and
    // p alone is inserted.
    if (IsNearlyStraight(span, scale / 10.0)) n = 0;
    COldElement* result = InsertOrMergeCurvePoint(c, after, p, 0.0);
    if (span.IsEmpty()) return result;
    const CPoint start = span.GetHead();
    for (int i = 1; i < n; ++i) {
        CPoint q;
        // Steps evenly along the old span: for length 800 and 6 parts the first two places are at
        // about 133 and 267. A place that cannot be found is skipped without ending the loop.
        if (!PointAtDistanceOnOpen(m_nScale, span, start.x, start.y, length * i / n, q)) continue;
        COldElement* before = nullptr;
        int onPoint = 0;
        // The curve has changed since the span was taken, so q may lie beside it; the value passed
        // is 40 times the scale, against the plain scale used for p. Places that fall on an
        // existing point are skipped.
        if (!curve->LocatePosition(q.x, q.y, 40.0 * scale, before, onPoint) || onPoint) continue;
        // The control points are read again on every turn, since p and the points of earlier turns
        // have been added meanwhile.
        COldElementList now;
        curve->GetControlPoints(now);
        POSITION b = now.Find(before);
        POSITION afterPos = b ? CList<COldElement*>::NextPosition(b) : nullptr;
        const CPoint pb = BasePosition(before, m_nBaseSize);
        const CPoint pa = afterPos ? BasePosition(now.GetAt(afterPos), m_nBaseSize) : pb;
        // Keeps new points more than 10 scale units from both neighbours, which also prevents
        // crowding around p. If no point follows, pa equals pb and the second test repeats the
        // first.
        if (SegLength(q, pb) <= 10.0 * scale || SegLength(q, pa) <= 10.0 * scale) continue;
        auto* added = new COldPointRelative(this, 0, q.x, q.y);
        AddElement(added);
        InsertOrMergeCurvePoint(c, before, added, 0.0);
    }
    return result;
}

// Moves the base point behind p so that p itself comes to the given position. The position is
// carried back through each derivation step on the way to the base, and everything that depends on
// the base follows through PropagateChange.
void COldStyle::MovePoint(COldElement* p, int x, int y) {
    if (!p || p->GetKind() != COldElement::kPoint) return;
    const CPoint given(x, y);
    COldElement* first = p;
    std::unordered_set<const COldElement*> passed;
    int bx = x, by = y;
    while (IsDerivedPoint(p) && BaseOf(p) && passed.insert(p).second) {
        static_cast<COldPoint*>(p)->CarryBack(bx, by);
        p = BaseOf(p);
    }
    if (p->GetKind() != COldElement::kPoint) return;
    auto* base = static_cast<COldPoint*>(p);
    const CPoint now = BasePosition(base, m_nBaseSize);
    // Both positions are read before anything moves, as the comparison below needs the state
    // before the change.
    const CPoint firstAt = BasePosition(first, m_nBaseSize);
    // A base point standing where the point given stands moves untransformed.
    if (std::abs(now.x - firstAt.x) <= 1 && std::abs(now.y - firstAt.y) <= 1) {
        // Takes the given position instead of the one carried back. This applies when both points
        // agree to within 1 unit on each axis, as with a mirrored point lying on its axis.
        bx = given.x;
        by = given.y;
    }
    switch (base->GetSubKind()) {
    case 1:
    case 20:
    case 38: base->SetPosition(bx, by); break;
    // A point of this sub kind is moved by the difference, not to a position: from (100, 50) to
    // (110, 45) its formulas are shifted by 10 and -5.
    case 2: base->ShiftFormulas(bx - now.x, by - now.y); break;
    // Other sub kinds stay where they are, and nothing is propagated.
    default: return;
    }
    PropagateChange(base, 1);
}

// Exchanges a point in what the elements derived directly from b own, and in all pieces. With a
// null b nothing happens, not even in the pieces.
void COldStyle::ReplaceInDerived(COldElement* oldPoint, COldElement* newPoint, COldElement* b) {
    if (!b) return;
    COldElementList derived;
    GetDerivedElements(b, derived);
    for (COldElement* d : derived) {
        COldElementList owned;
        if (!d->GetOwnedElements(owned)) continue;
        for (COldElement* e : owned) {
            // A mirrored point swaps only its source: its axis points stay.
            if (e->GetKind() == COldElement::kPoint && e->GetSubKind() == 13) {
                auto* mirrored = static_cast<COldPoint*>(e);
                if (mirrored->GetBasePoint() == oldPoint) mirrored->SetBasePoint(newPoint);
                continue;
            }
            e->ReplaceReference(oldPoint, newPoint);
        }
    }
    // Stands outside the loop over the derived elements, so the pieces are updated once, even when
    // nothing is derived from b.
    for (COldPiece* piece : m_lstPieces) piece->ReplaceElement(oldPoint, newPoint);
}

// Removes a point from a curve and its counterparts from all curves derived from the same base. It
// climbs to the base, gathers pairs of curve and point, changes or removes the curves, and deletes
// the points last, when the curves no longer hold them.
void COldStyle::RemoveCurvePoint(COldElement* c, COldElement* p) {
    if (!c || c->GetKind() != COldElement::kCurve || !p) return;
    // Up the derivation to the curve everything else follows.
    std::unordered_set<const COldElement*> passed;
    for (auto* curve = static_cast<COldCurve*>(c); curve->IsDerived() && IsDerivedPoint(p) && passed.insert(c).second;) {
        COldElement* base = curve->GetBaseCurve();
        // The climb stops as soon as the base curve does not use the base of the point, since c
        // and p must remain a matching pair.
        if (!base || base->GetKind() != COldElement::kCurve || !BaseOf(p) || !base->RefersTo(BaseOf(p))) break;
        c = base;
        p = BaseOf(p);
        curve = static_cast<COldCurve*>(c);
    }
    std::vector<std::pair<COldElement*, COldElement*>> pairs{{c, p}};
    std::unordered_set<const COldElement*> inPairs{c};
    // The vector grows while it is walked, which brings in deeper levels of derivation. An index
    // is used because emplace_back may move the entries and would invalidate iterators.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        COldElementList derived;
        GetDerivedElements(pairs[i].first, derived);
        for (COldElement* d : derived) {
            // A curve is looked at once, which also ends the walk if the derivations form a loop.
            if (!inPairs.insert(d).second) continue;
            COldElementList points;
            static_cast<COldCurve*>(d)->GetControlPoints(points);
            for (COldElement* q : points) {
                if (IsDerivedPoint(q) && BaseOf(q) == pairs[i].second) {
                    pairs.emplace_back(d, q);
                    break;
                }
            }
        }
    }
    std::vector<COldElement*> kept;
    for (auto [curveElement, point] : pairs) {
        auto* curve = static_cast<COldCurve*>(curveElement);
        COldElementList points;
        curve->GetControlPoints(points);
        const int sub = curve->GetSubKind();
        // A curve of sub kind 1 or 2 must have at least 3 points left, one of sub kind 5 or 6 at
        // least 2. With 4 points a curve of sub kind 1 drops to 3; with 3 the whole curve is
        // removed, as are curves of all other sub kinds.
        const bool keep = ((sub == 1 || sub == 2) && points.GetCount() > 3) || ((sub == 5 || sub == 6) && points.GetCount() > 2);
        if (keep) {
            if (POSITION at = points.Find(point)) points.RemoveAt(at);
            curve->SetControlPoints(points);
            curve->MarkDirty(-1);
            kept.push_back(curve);
            continue;
        }
        RemoveElement(curve);
        // RemoveElement may have just hidden the curve. It is looked up by address, and one that
        // still exists is recomputed with the others.
        if (FindElementPosition(curve)) kept.push_back(curve);
    }
    // Recomputing waits until all curves have their new control points, since a derived curve may
    // depend on its base curve.
    for (COldElement* curve : kept) static_cast<COldCurve*>(curve)->Recompute();
    COldElementList rest;
    for (auto [curve, point] : pairs)
        if (FindElementPosition(point)) rest.AddTail(point);
    DeleteElements(rest);
}
