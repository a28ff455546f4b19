/*
 * Works out where points lie that are built from other elements: crossings of circles, lines and
 * curves, a place along a curve's tangent, and a tangent point between two circles. The five
 * ComputePosition methods share one path: a clean cache answers first, then a stored position away
 * from the base size; otherwise the references are read at the asked size, the place is worked out
 * and StoreComputed keeps it. A result of 0 can still come with a usable place, often borrowed
 * from the base size. SetDefinition fills the numbers and formulas before it hands the references
 * to Define, and Record walks the same fields in a fixed order.
 */
#include "legacy/entities/OldCurveCrossings.h"

#include "legacy/entities/OldArcCurves.h"
#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldLine.h"
#include "legacy/style/OldDimension.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointConstructions.h"
#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <climits>
#include <cmath>
#include <utility>

// ---- The shared frame.

int COldPointOnCurves::StoredAwayFromBase(int size, int& x, int& y) const {
    // A parametric point, or the base size itself, has to be computed, so 0 sends the caller on.
    // Otherwise the stored position is entered as the computed one, and the caller returns 1
    // without looking at its references.
    if (IsParametric() || size == BaseSize()) return 0;
    const CPoint p = GetStoredPosition(size);
    x = p.x, y = p.y;
    StoreComputed(size, x, y);
    return 1;
}

// Takes the full polyline, not the visible one, so cutting a curve at its end points does not
// remove crossings. The list can hold points even when the answer is 0, since BuildPolyline may
// hand out an older cached list; callers that need a complete curve must compare the answer with
// 1.
int COldPointOnCurves::CurvePolyline(const COldCurve* curve, int size, int closeIt, CPointList& out) {
    out.RemoveAll();
    if (!curve) return 0;
    const int built = curve->BuildPolyline(size, out);
    // The head is copied first, so the value added does not refer into the list that is being
    // extended.
    if (closeIt && curve->IsClosed() && !out.IsEmpty()) out.AddTail(CPoint(out.GetHead()));
    return built;
}

// The answer of CurvePolyline is not consulted: the tangent is taken on whatever points came back,
// and TangentOnPolyline decides whether they give one. Without a style the scale counts as 100.
int COldPointOnCurves::TangentOf(const COldCurve* curve, const COldPoint* touch, int size, CCurveTangent& out) const {
    CPointList polyline;
    CurvePolyline(curve, size, 0, polyline);
    CPoint p;
    OldPositionOf(touch, size, p);
    return TangentOnPolyline(polyline, p, GetStyle() ? GetStyle()->GetScale() : 100, out);
}

// Answers 0 for null and for a curve of another class, leaving centre and radius as they were, so
// callers must test the answer before using them.
int OldCircleOf(const COldCurve* curve, int size, CPoint& centre, int& radius) {
    if (!curve) return 0;
    // By class, not by the sub-kind alone: only the arc kinds know their circle.
    if (const auto* c = dynamic_cast<const COldCurveArc3P*>(curve)) return c->GetCircleAtSize(size, centre, radius);
    if (const auto* c = dynamic_cast<const COldCurveCircle3P*>(curve)) return c->GetCircleAtSize(size, centre, radius);
    if (const auto* c = dynamic_cast<const COldCurveArc*>(curve)) return c->GetCircleAtSize(size, centre, radius);
    if (const auto* c = dynamic_cast<const COldCurveCircle*>(curve)) return c->GetCircleAtSize(size, centre, radius);
    return 0;
}

// ---- Two circles.

COldPointCircleCircle::COldPointCircleCircle(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 10, {kPoint, kPoint}, 2, {}) {}

COldPointCircleCircle::COldPointCircleCircle(COldStyle* style, WORD color, COldPoint* centre1, COldFormula radius1,
                                             COldPoint* centre2, COldFormula radius2, int choice)
    : COldPointCircleCircle(style, color) {
    // The delegated constructor has finished by now, so the kind and the two reference kinds are
    // set before the definition is filled in. The other full constructors below work the same way.
    SetDefinition(centre1, std::move(radius1), centre2, std::move(radius2), choice);
}

void COldPointCircleCircle::SetDefinition(COldPoint* centre1, COldFormula radius1, COldPoint* centre2,
                                          COldFormula radius2, int choice) {
    Formula(0) = std::move(radius1);
    Formula(1) = std::move(radius2);
    m_nChoice = choice;
    // Define comes after the formulas and the choice, so whatever it does with the new references
    // meets the new values and not the old ones.
    Define({centre1, centre2});
}

void COldPointCircleCircle::GetDefinition(COldPoint*& centre1, COldFormula& radius1, COldPoint*& centre2,
                                          COldFormula& radius2, int& choice) const {
    centre1 = Ref(0);
    radius1 = GetFormula(0);
    centre2 = Ref(1);
    radius2 = GetFormula(1);
    choice = m_nChoice;
}

// The order of the calls is the order in which the walk meets the fields: each centre is followed
// by its own radius, and the choice comes last. Swapping two calls changes what the walk finds at
// each place.
void COldPointCircleCircle::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Formula(*this, 0);
    walk.Ref(*this, 1);
    walk.Formula(*this, 1);
    walk.Int(m_nChoice);
}

// With crossings, the choice picks one by its side of the line between the centres. Without any,
// the base size settles for the middle between the centres and counts that as success, while a
// graded size takes the base size's place and answers 0.
int COldPointCircleCircle::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    const int base = BaseSize();
    if (HasAllRefs()) {
        CPoint c1, c2;
        const int r1ok = Ref(0)->GetPosition(size, c1);
        const int r2ok = Ref(1)->GetPosition(size, c2);
        result = r1ok == 1 && r2ok == 1;
        CPoint s1, s2;
        const int a = IntersectCirclesPt(c1.x, c1.y, GetFormula(0).Evaluate(size), c2.x, c2.y,
                                         GetFormula(1).Evaluate(size), s1, s2);
        if (a > 0) {
            result = 1;
            // Only s1 is tested; s2 is taken to be on the other side. With two crossings and s1 on
            // the clockwise side, choice 0 gives s1 and choice 1 gives s2; with s1 on the other
            // side, choice 0 gives s2 and choice 1 gives s1. A single crossing is s1 for both
            // choices.
            const int clockwise = IsOnClockwiseSide(s1.x, s1.y, c1.x, c1.y, c2.x, c2.y);
            if (m_nChoice == 0) {
                const CPoint& p = a == 1 || clockwise ? s1 : s2;
                x = p.x, y = p.y;
            } else if (m_nChoice == 1) {
                const CPoint& p = a == 2 && clockwise ? s2 : s1;
                x = p.x, y = p.y;
            }
        } else if (size == base) {
            // Widened to double before adding, so two large coordinates cannot overflow an int.
            // Centres (0, 0) and (100, 40) give (50, 20).
            x = RoundClamp((static_cast<double>(c1.x) + c2.x) / 2.0);
            y = RoundClamp((static_cast<double>(c1.y) + c2.y) / 2.0);
            result = 1;
        } else {
            // Circles that miss in a graded size: the base size's place.
            result = 0;
        }
        // Only the place is borrowed; the result stays 0, so the caller can tell it from a real
        // crossing at this size.
        if (!result && size != base) BasePlace(x, y);
    }
    StoreComputed(size, x, y);
    return result;
}

void COldPointCircleCircle::CopyValues(const COldPointBuilt& other) {
    // The cast is unchecked, so the caller must pass a point of this same class. The same holds
    // for the other CopyValues methods here.
    m_nChoice = static_cast<const COldPointCircleCircle&>(other).m_nChoice;
}

// ---- A line and a curve.

COldPointLineCurve::COldPointLineCurve(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 11, {kLine, kCurve}, 0, {}) {}

COldPointLineCurve::COldPointLineCurve(COldStyle* style, WORD color, COldLine* line, COldCurve* curve, int crossing)
    : COldPointLineCurve(style, color) {
    SetDefinition(line, curve, crossing);
}

void COldPointLineCurve::SetDefinition(COldLine* line, COldCurve* curve, int crossing) {
    m_nCrossing = crossing;
    Define({line, curve});
}

void COldPointLineCurve::GetDefinition(COldLine*& line, COldCurve*& curve, int& crossing) const {
    line = Ref<COldLine>(0);
    curve = Ref<COldCurve>(1);
    crossing = m_nCrossing;
}

void COldPointLineCurve::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Int(m_nCrossing);
}

// Tries up to three ways to a crossing, each only when the ones before left the list empty: the
// line's segment against the polyline, the curve extended from one end, then
// IntersectLine2PPolyline on the same two ends. The crossing number then picks from the list that
// resulted.
int COldPointLineCurve::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    const int base = BaseSize();
    if (HasAllRefs()) {
        const auto* line = Ref<COldLine>(0);
        const auto* curve = Ref<COldCurve>(1);
        CPoint e1, e2;
        CPointList polyline, crossings;
        // Both must answer exactly 1; a partly built curve goes to the base size branch below. The
        // curve is not built at all when the line's ends are not to be had.
        const int b = line->GetEndPositions(size, &e1, &e2) == 1 && CurvePolyline(curve, size, 0, polyline) == 1;
        if (b) {
            IntersectSegmentPolylineNear(e1.x, e1.y, e2.x, e2.y, polyline, crossings);
            if (crossings.IsEmpty() && !polyline.IsEmpty()) {
                // The curve goes on straight beyond its end nearer to the line.
                double la = 0, lb = 0, lc = 0;
                GetLineCoefficients(e1, e2, la, lb, lc);
                const CPoint first = polyline.GetHead();
                const CPoint last = polyline.GetTail();
                // The style's scale serves as the chord length for the extension, with the same
                // 100 as in TangentOf when there is no style.
                const double chord = GetStyle() ? GetStyle()->GetScale() : 100;
                CPoint at;
                // The end is extended only when it is strictly nearer to the line; at equal
                // distances the start is. With the first point 30 away and the last 12, the curve
                // goes on from its last point.
                const int extended = DistanceToLine(first.x, first.y, la, lb, lc) > DistanceToLine(last.x, last.y, la, lb, lc)
                                         ? ExtendEndToLine(la, lb, lc, polyline, chord, at)
                                         : ExtendStartToLine(la, lb, lc, polyline, chord, at);
                if (extended == 1) crossings.AddTail(at);
            }
            if (crossings.IsEmpty()) IntersectLine2PPolyline(e1.x, e1.y, e2.x, e2.y, polyline, crossings);
            // From here a graded size can still fall back to 0, but the base size has no other
            // size to borrow from and keeps 1.
            result = 1;
            // No crossing at all in a graded size: the base size's place.
            if (!NthCrossing(crossings, m_nCrossing, x, y) && size != base) {
                BasePlace(x, y);
                result = 0;
            }
        } else if (size != base) {
            // The line or the curve failed at this size, so both are read again at the base size
            // and crossed there. CurvePolyline empties the list first, so no point of the failed
            // size is left in it. The result stays 0 even when a crossing is found.
            line->GetEndPositions(base, &e1, &e2);
            CurvePolyline(curve, base, 0, polyline);
            IntersectSegmentPolylineNear(e1.x, e1.y, e2.x, e2.y, polyline, crossings);
            if (!NthCrossing(crossings, m_nCrossing, x, y)) {
                // With no such crossing at the base size either, the line's end nearer to the
                // curve stands in; at equal distances that is the second end.
                const CPoint& nearer = DistanceToPolyline(e1.x, e1.y, polyline) < DistanceToPolyline(e2.x, e2.y, polyline)
                                           ? e1
                                           : e2;
                x = nearer.x, y = nearer.y;
            }
        }
    }
    StoreComputed(size, x, y);
    return result;
}

// The two elements may come in either order, but must be this point's own line and curve. The
// position is computed at the base size and must match exactly: a point at (120, 45) does not
// answer for (120, 46).
int COldPointLineCurve::IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const {
    const COldElement* l = GetReference(0);
    const COldElement* c = GetReference(1);
    if (!l || !c || !((a == l && b == c) || (a == c && b == l))) return 0;
    CPoint p;
    return ComputeUnchecked(BaseSize(), p) && p == CPoint(x, y);
}

// A point that is not visible itself still counts as displayed while both the line and the curve
// are visible; hiding one of them is enough to end that.
int COldPointLineCurve::IsDisplayed() const {
    if (IsVisible()) return 1;
    return GetReference(0) && GetReference(1) && GetReference(0)->IsVisible() && GetReference(1)->IsVisible();
}

void COldPointLineCurve::CopyValues(const COldPointBuilt& other) {
    m_nCrossing = static_cast<const COldPointLineCurve&>(other).m_nCrossing;
}

// ---- Two curves.

COldPointCurveCurve::COldPointCurveCurve(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 12, {kCurve, kCurve}, 0, {}) {}

COldPointCurveCurve::COldPointCurveCurve(COldStyle* style, WORD color, COldCurve* first, COldCurve* second,
                                         int crossing)
    : COldPointCurveCurve(style, color) {
    SetDefinition(first, second, crossing);
}

void COldPointCurveCurve::SetDefinition(COldCurve* first, COldCurve* second, int crossing) {
    m_nCrossing = crossing;
    Define({first, second});
}

void COldPointCurveCurve::GetDefinition(COldCurve*& first, COldCurve*& second, int& crossing) const {
    first = Ref<COldCurve>(0);
    second = Ref<COldCurve>(1);
    crossing = m_nCrossing;
}

void COldPointCurveCurve::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Int(m_nCrossing);
}

// Separates two cases: 0 means that a curve was not fully built, while 1 with an empty list means
// that both were built and do not meet. The crossing number counts in the order of this list, so
// exchanging the two curves may change which crossing a number means.
int COldPointCurveCurve::Crossings(int size, CPointList& out) const {
    CPointList first, second;
    const int ok1 = CurvePolyline(Ref<COldCurve>(0), size, 0, first);
    const int ok2 = CurvePolyline(Ref<COldCurve>(1), size, 0, second);
    out.RemoveAll();
    if (ok1 != 1 || ok2 != 1) return 0;
    IntersectPolylines(first, second, out);
    return 1;
}

int COldPointCurveCurve::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CPointList crossings;
        // A number with no crossing behind it is treated like a curve that failed to build: both
        // go on to the base size.
        if (Crossings(size, crossings) && NthCrossing(crossings, m_nCrossing, x, y)) {
            result = 1;
        } else if (size != BaseSize()) {
            CPointList atBase;
            // The base size's crossings, whether or not both polylines built.
            CPointList first, second;
            // Crossings is not called here because it would return an empty list as soon as one
            // curve was incomplete; this way the points that exist are still crossed.
            CurvePolyline(Ref<COldCurve>(0), BaseSize(), 0, first);
            CurvePolyline(Ref<COldCurve>(1), BaseSize(), 0, second);
            IntersectPolylines(first, second, atBase);
            // The answer is left aside on purpose of the result, which stays 0 because the place
            // belongs to another size.
            NthCrossing(atBase, m_nCrossing, x, y);
        }
    }
    StoreComputed(size, x, y);
    return result;
}

int COldPointCurveCurve::IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const {
    const COldElement* c1 = GetReference(0);
    const COldElement* c2 = GetReference(1);
    if (!c1 || !c2 || !((a == c1 && b == c2) || (a == c2 && b == c1))) return 0;
    CPoint p;
    return ComputeUnchecked(BaseSize(), p) && p == CPoint(x, y);
}

int COldPointCurveCurve::IsDisplayed() const {
    if (IsVisible()) return 1;
    return GetReference(0) && GetReference(1) && GetReference(0)->IsVisible() && GetReference(1)->IsVisible();
}

void COldPointCurveCurve::CopyValues(const COldPointBuilt& other) {
    m_nCrossing = static_cast<const COldPointCurveCurve&>(other).m_nCrossing;
}

// ---- Along a curve's tangent.

COldPointCurveChord::COldPointCurveChord(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 37, {kCurve, kPoint}, 1, {COldLabel::kLength}) {}

COldPointCurveChord::COldPointCurveChord(COldStyle* style, WORD color, COldCurve* curve, COldPoint* touch, int side,
                                         COldFormula distance)
    : COldPointCurveChord(style, color) {
    SetDefinition(curve, touch, side, std::move(distance));
}

void COldPointCurveChord::SetDefinition(COldCurve* curve, COldPoint* touch, int side, COldFormula distance) {
    m_nSide = side;
    Formula(0) = std::move(distance);
    Define({curve, touch});
}

void COldPointCurveChord::GetDefinition(COldCurve*& curve, COldPoint*& touch, int& side, COldFormula& distance) const {
    curve = Ref<COldCurve>(0);
    touch = Ref(1);
    side = m_nSide;
    distance = GetFormula(0);
}

void COldPointCurveChord::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Int(m_nSide);
    walk.Formula(*this, 0);
    walk.Label(*this, 0);
}

namespace {

// p + d along the direction (dx, dy) made a unit, each product rounded; p
// itself for a direction without length.
CPoint AlongBy(const CPoint& p, double dx, double dy, int d) {
    // The negated test also catches a length that is not a number, which would otherwise reach the
    // division. For d = 10 along (3, 4) the length is 5 and the step is (6, 8); a negative d steps
    // the opposite way.
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) return p;
    return AddClamped(p, RoundClamp(d * dx / length), RoundClamp(d * dy / length));
}

}  // namespace

// Finds the place at the formula's distance from the touch point along the curve's tangent, by
// cutting the tangent line with a circle around that point. It answers 1 on every path, also when
// no tangent or no cut is found and the touch point itself is used.
int COldPointCurveChord::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    if (HasAllRefs()) {
        CCurveTangent t;
        const CPoint p = [&] {
            CPoint q;
            OldPositionOf(Ref(1), size, q);
            return q;
        }();
        if (!TangentOf(Ref<COldCurve>(0), Ref(1), size, t)) {
            x = p.x, y = p.y;
        } else {
            const int d = GetFormula(0).Evaluate(size);
            // The radius must not be negative, and std::abs of INT_MIN has no int result, so that
            // one value becomes INT_MAX. The sign of d is kept for the reference places below.
            const int r = d == INT_MIN ? INT_MAX : std::abs(d);
            int x1 = p.x, y1 = p.y, x2 = p.x, y2 = p.y;
            const int h = IntersectLineCircle(t.a, t.b, t.c, p.x, p.y, r, x1, y1, x2, y2);
            if (h == 0) {
                x = p.x, y = p.y;
            } else if (h == 1) {
                x = x1, y = y1;
            } else {
                const CPoint bk = t.before, ah = t.after;
                // The direction ahead normally runs on from the neighbour before through p. Where
                // that neighbour is p itself, as at a curve's start, or only the one after was
                // reached, it points towards the one after instead. The next flag is the mirror
                // image for the direction behind.
                const bool aheadFromAfter = bk == p || (!t.beforeReached && t.afterReached && ah != p);
                const bool behindFromBefore = ah == p || (!t.afterReached && t.beforeReached && bk != p);
                const CPoint ahead = aheadFromAfter
                                         ? AlongBy(p, static_cast<double>(ah.x) - p.x, static_cast<double>(ah.y) - p.y, d)
                                         : AlongBy(p, static_cast<double>(p.x) - bk.x, static_cast<double>(p.y) - bk.y, d);
                const CPoint behind = behindFromBefore
                                          ? AlongBy(p, static_cast<double>(bk.x) - p.x, static_cast<double>(bk.y) - p.y, d)
                                          : AlongBy(p, static_cast<double>(p.x) - ah.x, static_cast<double>(p.y) - ah.y, d);
                // The reference place only decides between the two cuts. With p at (0, 0),
                // neighbours at (-10, 0) and (10, 0) and d = 5, ahead is (5, 0) and behind is (-5,
                // 0), so a nonzero side takes the cut at (5, 0). With d = -5 the two change places
                // and the same side takes (-5, 0).
                const CPoint ref = m_nSide ? ahead : behind;
                const CPoint s1(x1, y1), s2(x2, y2);
                // The cut itself is returned, not the reference place, so the point comes from the
                // tangent line; equal distances take the first cut.
                const CPoint& chosen = PointDistance(s2, ref) < PointDistance(s1, ref) ? s2 : s1;
                x = chosen.x, y = chosen.y;
            }
        }
    }
    StoreComputed(size, x, y);
    return 1;
}

void COldPointCurveChord::GetLabelLengthText(const COldLabel*, std::string& text, CPoint& from, CPoint& to) const {
    LengthLabel(0, 1, text, from, to);
}

void COldPointCurveChord::CopyValues(const COldPointBuilt& other) {
    m_nSide = static_cast<const COldPointCurveChord&>(other).m_nSide;
}

// ---- A common tangent of two circles.

COldPointCircleTangent::COldPointCircleTangent(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 48, {kCurve, kCurve}, 0, {}) {}

COldPointCircleTangent::COldPointCircleTangent(COldStyle* style, WORD color, COldCurve* circle1, COldCurve* circle2,
                                               int side1, int side2)
    : COldPointCircleTangent(style, color) {
    SetDefinition(circle1, circle2, side1, side2);
}

void COldPointCircleTangent::SetDefinition(COldCurve* circle1, COldCurve* circle2, int side1, int side2) {
    m_nSide1 = side1;
    m_nSide2 = side2;
    Define({circle1, circle2});
}

void COldPointCircleTangent::GetDefinition(COldCurve*& circle1, COldCurve*& circle2, int& side1, int& side2) const {
    circle1 = Ref<COldCurve>(0);
    circle2 = Ref<COldCurve>(1);
    side1 = m_nSide1;
    side2 = m_nSide2;
}

void COldPointCircleTangent::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Int(m_nSide1);
    walk.Int(m_nSide2);
}

// Unlike the crossings above, a failure in a graded size does not borrow the base size's place;
// the answer is simply 0.
int COldPointCircleTangent::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    CPoint c1, c2;
    int r1 = 0, r2 = 0;
    // Without two circles, or without the tangent asked for, nothing is written.
    if (OldCircleOf(Ref<COldCurve>(0), size, c1, r1) && OldCircleOf(Ref<COldCurve>(1), size, c2, r2)) {
        // Computed into a local point, so x and y change only once the tangent is known to exist.
        CPoint p;
        if (CircleTangentPoint(c1, r1, c2, r2, m_nSide1, m_nSide2, p)) {
            x = p.x, y = p.y;
            result = 1;
        }
    }
    StoreComputed(size, x, y);
    return result;
}

// Compares elements, not coordinates: the point belongs to the line only as one of its ends. Both
// pairs the line can name are tried, its end elements and then its end points, since either may
// hold this point.
int COldPointCircleTangent::LiesOnLine(const COldLine* line) const {
    if (!line) return 0;
    COldPoint* a = nullptr;
    COldPoint* b = nullptr;
    line->GetEndElements(a, b);
    if (a == this || b == this) return 1;
    line->GetEndPoints(a, b);
    return a == this || b == this;
}

int COldPointCircleTangent::IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const {
    if (!a || !b) return 0;
    // Puts the line first whichever way the caller passed them; only the local pointers are
    // exchanged. Two curves still fail the next test.
    if (a->GetKind() == kCurve) std::swap(a, b);
    // Only the first circle counts, as the point is the tangent's touch on that one; the second
    // merely helps to fix the tangent. The kind test also has to come before the cast to a line
    // below.
    if (a->GetKind() != kLine || b->GetKind() != kCurve || b != GetReference(0)) return 0;
    COldPoint* e1 = nullptr;
    COldPoint* e2 = nullptr;
    static_cast<const COldLine*>(a)->GetEndElements(e1, e2);
    if (e1 != this && e2 != this) return 0;
    CPoint p;
    ComputeUnchecked(BaseSize(), p);
    return p == CPoint(x, y);
}

void COldPointCircleTangent::CopyValues(const COldPointBuilt& other) {
    const auto& o = static_cast<const COldPointCircleTangent&>(other);
    m_nSide1 = o.m_nSide1;
    m_nSide2 = o.m_nSide2;
}
