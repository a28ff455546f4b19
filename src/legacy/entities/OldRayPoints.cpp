/*
 * Works out where a straight line through a point meets a curve or a line element at a given size,
 * and records and copies the values that fix that place. A definition is an ordered list of
 * references plus, depending on the kind, a crossing number and an angle; a reference's index
 * means the same in the definition, the record and the calculation. ComputePosition first tries a
 * cached or stored place, then forms the line as a*x + b*y + c = 0, crosses it with the target and
 * chooses a crossing. The outcome goes through StoreComputed even when no crossing was found.
 */
#include "legacy/entities/OldRayPoints.h"

#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldLine.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointConstructions.h"
#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Archive.h"

#include <cmath>

namespace {

// 1 when the line's two end points are p and q, in either order.
int LineBetween(const COldElement* line, const COldElement* p, const COldElement* q) {
    // The kind is tested before the cast below; null or another kind of element gives 0.
    if (!line || line->GetKind() != COldElement::kLine) return 0;
    COldPoint* a = nullptr;
    COldPoint* b = nullptr;
    static_cast<const COldLine*>(line)->GetEndElements(a, b);
    // Ends are compared as objects, so a different point standing at the same place does not
    // count.
    return (a == p && b == q) || (a == q && b == p);
}

// Of a and b, the line when the other is a curve (curve out), else null.
const COldElement* LineAndCurve(const COldElement* a, const COldElement* b, const COldElement*& curve) {
    if (!a || !b) return nullptr;
    // The comma expression sets the out parameter first and then returns the line. On a null
    // return curve is left as the caller had it.
    if (a->GetKind() == COldElement::kLine && b->GetKind() == COldElement::kCurve) return curve = b, a;
    if (b->GetKind() == COldElement::kLine && a->GetKind() == COldElement::kCurve) return curve = a, b;
    return nullptr;
}

// 1 when the point stands at (x, y) at the base size, one of a and b is a
// line from the point to `end` and the other is `curve`.
int EndsLineOnCurve(const COldPoint& point, int base, const COldElement* curve, const COldElement* end,
                    const COldElement* a, const COldElement* b, int x, int y) {
    CPoint p;
    point.ComputeUnchecked(base, p);
    // The match is exact, in whole units at the base size; a point one unit off is not this
    // crossing.
    if (p != CPoint(x, y)) return 0;
    const COldElement* other = nullptr;
    const COldElement* line = LineAndCurve(a, b, other);
    // other is set only when line is not null, so line has to be tested first.
    return line && other == curve && LineBetween(line, &point, end);
}

// Chooses crossing n of the line a*x + b*y + c = 0 with the polyline. The result is 0 when there
// is no such crossing, and callers then choose their own substitute place.
int CrossPolyline(double a, double b, double c, const CPointList& polyline, int n, int& x, int& y) {
    CPointList crossings;
    IntersectLinePolyline(a, b, c, polyline, crossings);
    return NthCrossing(crossings, n, x, y);
}

}  // namespace

// ---- Perpendicular to a direction.

COldPointParallelCurve::COldPointParallelCurve(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 39, {kPoint, kPoint, kPoint, kCurve}, 0, {}) {}

COldPointParallelCurve::COldPointParallelCurve(COldStyle* style, WORD color, COldPoint* origin, COldPoint* from,
                                               COldPoint* to, COldCurve* curve, int crossing)
    : COldPointParallelCurve(style, color) {
    // The delegated constructor has already fixed the sub kind and the four reference kinds, which
    // Define relies on.
    SetDefinition(origin, from, to, curve, crossing);
}

void COldPointParallelCurve::SetDefinition(COldPoint* origin, COldPoint* from, COldPoint* to, COldCurve* curve,
                                           int crossing) {
    // The crossing number is set before Define, because defining works the point out again and
    // must see the new number.
    m_nCrossing = crossing;
    Define({origin, from, to, curve});
}

void COldPointParallelCurve::GetDefinition(COldPoint*& origin, COldPoint*& from, COldPoint*& to, COldCurve*& curve,
                                           int& crossing) const {
    origin = Ref(0);
    from = Ref(1);
    to = Ref(2);
    curve = Ref<COldCurve>(3);
    crossing = m_nCrossing;
}

void COldPointParallelCurve::Record(COldRecordWalk& walk) {
    // The order of these calls is the record's layout: crossing number first, then the references.
    // 43 and 44 put the crossing after the references, so the layouts are not interchangeable.
    walk.Int(m_nCrossing);
    for (int i = 0; i < 4; ++i) walk.Ref(*this, i);
}

int COldPointParallelCurve::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    const int base = BaseSize();
    if (!HasAllRefs()) {
        // With a reference missing, a graded size borrows the base size's place, while the base
        // size itself has nothing to borrow and leaves x and y as they stand.
        if (size != base) BasePlace(x, y);
        StoreComputed(size, x, y);
        return 0;
    }
    CPoint p1, p2, p0;
    Ref(1)->GetPosition(size, p1);
    Ref(2)->GetPosition(size, p2);
    double a = 0, b = 0, c = 0;
    // Only the normal (a, b) is used from here. Turning it to (b, -a) gives the perpendicular, and
    // its constant makes P0 satisfy the equation. For P1 (0, 0), P2 (10, 0) and P0 (4, 7), a is 0,
    // so the new line is b*x - 4*b = 0, the vertical x = 4.
    GetLineCoefficients(p1, p2, a, b, c);
    Ref(0)->GetPosition(size, p0);
    // Through P0, perpendicular to P1 P2.
    const double la = b, lb = -a, lc = -b * p0.x + a * p0.y;
    CPointList polyline;
    CurvePolyline(Ref<COldCurve>(3), size, 1, polyline);
    // Without the wanted crossing the curve is continued at one end. An empty polyline has no head
    // or tail to read, so it skips this and x and y stay unchanged.
    if (!CrossPolyline(la, lb, lc, polyline, m_nCrossing, x, y) && !polyline.IsEmpty()) {
        const CPoint first = polyline.GetHead(), last = polyline.GetTail();
        CPoint at;
        // The end nearer to the line is continued. With distances 30 at the start and 12 at the
        // end, the end is chosen; equal distances choose the start.
        if (DistanceToLine(first.x, first.y, la, lb, lc) > DistanceToLine(last.x, last.y, la, lb, lc)) {
            // Anything but 1 means the continuation gave no usable place, and the end point itself
            // is taken.
            if (ExtendEndToLine(la, lb, lc, polyline, 100.0, at) != 1) at = last;
        } else if (ExtendStartToLine(la, lb, lc, polyline, 100.0, at) != 1) {
            at = first;
        }
        x = at.x, y = at.y;
    }
    StoreComputed(size, x, y);
    // The result is 1 here even when the place came from a continued end, unlike in the other
    // kinds.
    return 1;
}

int COldPointParallelCurve::IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const {
    // The line to look for runs from this point to the origin (0), and the curve is reference 3.
    return EndsLineOnCurve(*this, BaseSize(), GetReference(3), GetReference(0), a, b, x, y);
}

void COldPointParallelCurve::CopyValues(const COldPointBuilt& other) {
    // The cast is unchecked, so the caller must pass a point of this same class. References are
    // not copied here.
    m_nCrossing = static_cast<const COldPointParallelCurve&>(other).m_nCrossing;
}

// ---- At an angle.

COldPointAngleCurve::COldPointAngleCurve(COldStyle* style, WORD color, int subKind, double angle, int labelled)
    : COldPointOnCurves(style, color, subKind, {kPoint, kCurve}, 0,
                        labelled ? std::initializer_list<int>{COldLabel::kAngle} : std::initializer_list<int>{}),
      m_dAngle(angle) {}

void COldPointAngleCurve::SetDefinition(COldPoint* origin, double angle, COldCurve* curve, int crossing) {
    // For 41 and 42 the angle given is ignored and the one set by the constructor stays.
    if (GetSubKind() == 40) m_dAngle = angle;
    m_nCrossing = crossing;
    Define({origin, curve});
}

void COldPointAngleCurve::GetDefinition(COldPoint*& origin, double& angle, COldCurve*& curve, int& crossing) const {
    origin = Ref(0);
    angle = m_dAngle;
    curve = Ref<COldCurve>(1);
    crossing = m_nCrossing;
}

int COldPointAngleCurve::Load(CArchive& ar) {
    const int sub = GetSubKind();
    // Another sub kind returns 0 before the archive is touched. Store makes the same test, so both
    // sides agree on what has a record.
    return sub >= 40 && sub <= 42 ? COldPointOnCurves::Load(ar) : 0;
}

int COldPointAngleCurve::Store(CArchive& ar) const {
    const int sub = GetSubKind();
    return sub >= 40 && sub <= 42 ? COldPointOnCurves::Store(ar) : 0;
}

void COldPointAngleCurve::Record(COldRecordWalk& walk) {
    // 41 and 42 store no angle: theirs is fixed.
    if (GetSubKind() == 40) walk.Double(m_dAngle);
    else m_dAngle = GetSubKind() == 41 ? 90.0 : 0.0;
    // Kind 40 is laid out as angle, origin, curve, crossing, label; 41 and 42 have just origin,
    // curve, crossing.
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Int(m_nCrossing);
    // Only 40 is constructed with a label, so label 0 does not exist for 41 and 42.
    if (GetSubKind() == 40) walk.Label(*this, 0);
}

int COldPointAngleCurve::Cross(int through, int at, int& x, int& y) const {
    CPoint p;
    Ref(0)->GetPosition(through, p);
    const double t = OldRadians(m_dAngle);
    // The normal of a line in direction (cos t, sin t). At 90 degrees a is 1 and b practically 0,
    // which gives x = p.x; at 0 degrees a is 0 and b is -1, which gives y = p.y.
    const double a = std::sin(t), b = -std::cos(t);
    CPointList polyline;
    // The flag 0 leaves out a closed curve's closing segment; 39, 43 and 44 pass 1 and include it.
    CurvePolyline(Ref<COldCurve>(1), at, 0, polyline);
    return CrossPolyline(a, b, -a * p.x - b * p.y, polyline, m_nCrossing, x, y);
}

int COldPointAngleCurve::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        // The size's own geometry comes first. If that fails in a graded size, origin and curve
        // are both taken at the base size, and that crossing is stored for this size with result
        // 0.
        if (Cross(size, size, x, y)) result = 1;
        else if (size != BaseSize()) Cross(BaseSize(), BaseSize(), x, y);
    }
    StoreComputed(size, x, y);
    return result;
}

int COldPointAngleCurve::GetLabelAngleText(const COldLabel*, std::string& text, CPoint& centre, CPoint& arm1,
                                           CPoint& arm2) const {
    // The label argument is unused because this kind has at most one label.
    return AngleLabel(m_dAngle, 0, -1, -1, text, centre, arm1, arm2);
}

void COldPointAngleCurve::CopyValues(const COldPointBuilt& other) {
    const auto& o = static_cast<const COldPointAngleCurve&>(other);
    m_dAngle = o.m_dAngle;
    m_nCrossing = o.m_nCrossing;
}

// ---- Parallel to a turned direction.

COldPointRotDirCurve::COldPointRotDirCurve(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 43, {kPoint, kPoint, kPoint, kCurve}, 0, {COldLabel::kAngle}) {}

COldPointRotDirCurve::COldPointRotDirCurve(COldStyle* style, WORD color, COldPoint* origin, COldPoint* pivot,
                                           COldPoint* direction, double angle, COldCurve* curve, int crossing)
    : COldPointRotDirCurve(style, color) {
    SetDefinition(origin, pivot, direction, angle, curve, crossing);
}

void COldPointRotDirCurve::SetDefinition(COldPoint* origin, COldPoint* pivot, COldPoint* direction, double angle,
                                         COldCurve* curve, int crossing) {
    // Angle and crossing are set before Define, which works the position out from them.
    m_dAngle = angle;
    m_nCrossing = crossing;
    Define({origin, pivot, direction, curve});
}

void COldPointRotDirCurve::GetDefinition(COldPoint*& origin, COldPoint*& pivot, COldPoint*& direction, double& angle,
                                         COldCurve*& curve, int& crossing) const {
    origin = Ref(0);
    pivot = Ref(1);
    direction = Ref(2);
    angle = m_dAngle;
    curve = Ref<COldCurve>(3);
    crossing = m_nCrossing;
}

void COldPointRotDirCurve::Record(COldRecordWalk& walk) {
    // The layout is angle, four references, crossing, label; changing the order would make
    // existing records unreadable.
    walk.Double(m_dAngle);
    for (int i = 0; i < 4; ++i) walk.Ref(*this, i);
    walk.Int(m_nCrossing);
    walk.Label(*this, 0);
}

int COldPointRotDirCurve::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CPoint p0;
        // P0 is read once, outside the lambda, so the second attempt below still runs its line
        // through P0 at this size.
        Ref(0)->GetPosition(size, p0);
        const double t = OldRadians(m_dAngle);
        // The direction at one size, the line through P0 at this size, the curve at another.
        const auto cross = [&](int direction, int curveAt) {
            CPoint p1, p2;
            Ref(1)->GetPosition(direction, p1);
            Ref(2)->GetPosition(direction, p2);
            // Turns the local copy of the direction point about the pivot; the referenced point is
            // not moved. For pivot (0, 0), direction (10, 0) and 90 degrees the turned line is
            // vertical.
            RotatePointInPlace(p2, p1, std::sin(t), std::cos(t));
            double a = 0, b = 0, c = 0;
            GetLineCoefficients(p1, p2, a, b, c);
            CPointList polyline;
            CurvePolyline(Ref<COldCurve>(3), curveAt, 1, polyline);
            // The turned line's own c is dropped. The new constant shifts the line, keeping its
            // direction, until it passes through P0: a vertical one with P0 (4, 7) becomes x = 4.
            return CrossPolyline(a, b, -a * p0.x - b * p0.y, polyline, m_nCrossing, x, y);
        };
        // The second attempt uses the base size's direction and curve; its place is stored but the
        // result stays 0.
        if (cross(size, size)) result = 1;
        else if (size != BaseSize()) cross(BaseSize(), BaseSize());
    }
    StoreComputed(size, x, y);
    return result;
}

int COldPointRotDirCurve::GetLabelAngleText(const COldLabel*, std::string& text, CPoint& centre, CPoint& arm1,
                                            CPoint& arm2) const {
    return AngleLabel(m_dAngle, 0, 1, 2, text, centre, arm1, arm2);
}

void COldPointRotDirCurve::CopyValues(const COldPointBuilt& other) {
    const auto& o = static_cast<const COldPointRotDirCurve&>(other);
    m_dAngle = o.m_dAngle;
    m_nCrossing = o.m_nCrossing;
}

// ---- A curve's tangent meeting a curve.

COldPointCurvePoint44::COldPointCurvePoint44(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 44, {kCurve, kPoint, kCurve}, 0, {}) {}

COldPointCurvePoint44::COldPointCurvePoint44(COldStyle* style, WORD color, COldCurve* curve, COldPoint* touch,
                                             COldCurve* target, int crossing)
    : COldPointCurvePoint44(style, color) {
    SetDefinition(curve, touch, target, crossing);
}

void COldPointCurvePoint44::SetDefinition(COldCurve* curve, COldPoint* touch, COldCurve* target, int crossing) {
    m_nCrossing = crossing;
    Define({curve, touch, target});
}

void COldPointCurvePoint44::GetDefinition(COldCurve*& curve, COldPoint*& touch, COldCurve*& target,
                                          int& crossing) const {
    curve = Ref<COldCurve>(0);
    touch = Ref(1);
    target = Ref<COldCurve>(2);
    crossing = m_nCrossing;
}

void COldPointCurvePoint44::Record(COldRecordWalk& walk) {
    // The references come before the crossing here, the reverse of 39.
    for (int i = 0; i < 3; ++i) walk.Ref(*this, i);
    walk.Int(m_nCrossing);
}

int COldPointCurvePoint44::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CCurveTangent t;
        if (!TangentOf(Ref<COldCurve>(0), Ref(1), size, t)) {
            // Without a tangent the point is put at the touch place with result 0, in the base
            // size too, and the target curve is not consulted.
            x = t.touch.x, y = t.touch.y;
        } else {
            CPointList polyline;
            CurvePolyline(Ref<COldCurve>(2), size, 1, polyline);
            if (CrossPolyline(t.a, t.b, t.c, polyline, m_nCrossing, x, y)) result = 1;
            else if (size != BaseSize()) BasePlace(x, y);
        }
    }
    StoreComputed(size, x, y);
    return result;
}

int COldPointCurvePoint44::IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const {
    // The line to look for runs from this point to the touch point (1), and the curve is the
    // target (2), not the curve whose tangent is drawn.
    return EndsLineOnCurve(*this, BaseSize(), GetReference(2), GetReference(1), a, b, x, y);
}

void COldPointCurvePoint44::CopyValues(const COldPointBuilt& other) {
    m_nCrossing = static_cast<const COldPointCurvePoint44&>(other).m_nCrossing;
}

// ---- A curve's tangent meeting a line.

COldPointCurvePoint45::COldPointCurvePoint45(COldStyle* style, WORD color)
    : COldPointOnCurves(style, color, 45, {kCurve, kPoint, kLine}, 0, {}) {}

COldPointCurvePoint45::COldPointCurvePoint45(COldStyle* style, WORD color, COldCurve* curve, COldPoint* touch,
                                             COldLine* line)
    : COldPointCurvePoint45(style, color) {
    SetDefinition(curve, touch, line);
}

void COldPointCurvePoint45::SetDefinition(COldCurve* curve, COldPoint* touch, COldLine* line) {
    // No crossing number is needed, as two different straight lines meet at most once. The class
    // therefore has no values of its own to copy.
    Define({curve, touch, line});
}

void COldPointCurvePoint45::GetDefinition(COldCurve*& curve, COldPoint*& touch, COldLine*& line) const {
    curve = Ref<COldCurve>(0);
    touch = Ref(1);
    line = Ref<COldLine>(2);
}

void COldPointCurvePoint45::Record(COldRecordWalk& walk) {
    for (int i = 0; i < 3; ++i) walk.Ref(*this, i);
}

int COldPointCurvePoint45::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y) || StoredAwayFromBase(size, x, y)) return 1;
    int result = 0;
    if (HasAllRefs()) {
        CCurveTangent t;
        if (!TangentOf(Ref<COldCurve>(0), Ref(1), size, t)) {
            x = t.touch.x, y = t.touch.y;
        } else {
            CPoint e1, e2, at;
            Ref<COldLine>(2)->GetEndPositions(size, &e1, &e2);
            // The line counts beyond its ends: a crossing on its continuation is taken.
            const int code = IntersectLineSegmentPt(t.a, t.b, t.c, e1, e2, at);
            // Both accepted codes count as a full result. For any other code a graded size takes
            // the base size's place and the base size keeps x and y, with result 0.
            if (code == 1 || code == 2) {
                x = at.x, y = at.y;
                result = 1;
            } else if (size != BaseSize()) {
                BasePlace(x, y);
            }
        }
    }
    StoreComputed(size, x, y);
    return result;
}

int COldPointCurvePoint45::IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const {
    CPoint p;
    ComputeUnchecked(BaseSize(), p);
    if (p != CPoint(x, y) || !a || !b || a->GetKind() != kLine || b->GetKind() != kLine) return 0;
    // Both elements are lines here, so the target is recognised as reference 2 in either position.
    // The other one must join this point to the touch point; if neither is the target, the answer
    // is 0.
    const COldElement* other = a == GetReference(2) ? b : b == GetReference(2) ? a : nullptr;
    return other && LineBetween(other, this, GetReference(1));
}
