/*
 * Places points at a formula distance from another point, either along a straight direction or
 * round an arc. Each ComputePosition first tries the cached place, then asks the referenced points
 * for theirs at the size, evaluates Formula(0) for that size and hands the outcome to
 * StoreComputed. Label texts and angle arms are worked out at the base size instead. The order of
 * the calls in a Record method is the order of the record's fields, so it must not change.
 */
#include "legacy/entities/OldPolarPoints.h"

#include "legacy/entities/OldCrossingPoints.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/style/OldDimension.h"
#include "legacy/style/OldStyle.h"

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kArcFullTurn = 6.28318530718;
// Beyond this many turns the arc length is reduced by a remainder.
constexpr int kArcReductionSteps = 1000;

// The caller adds in 64 bits and the sum is cut to the int range here, as a plain int addition
// could overflow: 2147483000 + 1000 gives 2147483647. The lower limit is -2147483647, so the
// result can also be negated.
int PolarSum(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -2147483647LL, 2147483647LL)); }

}  // namespace

// ---- The polar kinds' shared part.

COldPointPolarBase::COldPointPolarBase(COldStyle* style, WORD color, int subKind, std::initializer_list<int> refs)
    : COldPointBuilt(style, color, subKind, refs, 1, {COldLabel::kLength, COldLabel::kAngle}) {}

void COldPointPolarBase::GetLabelLengthText(const COldLabel*, std::string& text, CPoint& from, CPoint& to) const {
    LengthLabel(0, 0, text, from, to);
}

// The text is set in either case, but without an origin the three points stay as the caller passed
// them. The answer tells only whether the angle is above zero; at zero or below it is 0 even
// though the points were filled.
int COldPointPolarBase::GetLabelAngleText(const COldLabel*, std::string& text, CPoint& centre, CPoint& arm1,
                                          CPoint& arm2) const {
    text = OldAngleText(m_dAngle);
    if (!Ref(0)) return m_dAngle > 0.0;
    Ref(0)->GetPosition(BaseSize(), centre);
    arm1 = AngleArm(centre);
    GetPosition(BaseSize(), arm2);
    return m_dAngle > 0.0;
}

void COldPointPolarBase::SetLabelAngle(int label, double angle) {
    if (label == 1) m_dAngle = angle;
}

void COldPointPolarBase::CopyValues(const COldPointBuilt& other) {
    m_dAngle = static_cast<const COldPointPolarBase&>(other).m_dAngle;
}

// ---- In a stored direction.

void COldPointPolar::SetDefinition(COldPoint* origin, COldFormula distance, double angle) {
    // The formula and the angle go in before Define, so that anything worked out there already
    // sees the new values.
    Formula(0) = std::move(distance);
    m_dAngle = angle;
    Define({origin});
}

void COldPointPolar::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Formula(*this, 0);
    walk.Double(m_dAngle);
    walk.Label(*this, 0);
    walk.Label(*this, 1);
}

// The answer is the origin's own. Without an origin x and y are not written and the answer is 0. A
// negative distance puts the point on the opposite side of the origin.
int COldPointPolar::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    if (Ref(0)) {
        CPoint o;
        // The origin's place is used even when it reports a failure (its replacement).
        result = Ref(0)->GetPosition(size, o);
        const int d = GetFormula(0).Evaluate(size);
        const double t = OldRadians(m_dAngle);
        x = PolarSum(static_cast<std::int64_t>(o.x) + RoundClamp(std::cos(t) * d));
        y = PolarSum(static_cast<std::int64_t>(o.y) + RoundClamp(std::sin(t) * d));
    }
    StoreComputed(size, x, y);
    return result;
}

void COldPointPolar::UpdateLabels(int show) {
    COldPointBuilt::UpdateLabels(show);
    // This has to follow the base call, which is given show for the labels and could otherwise
    // bring the angle label back for 16 and 17.
    if (GetSubKind() != 15) GetLabel(1).SetShown(0);
}

// The arm runs level from the origin, as long as the distance at the base size: origin (10, 20)
// and distance 50 give (60, 20).
CPoint COldPointPolar::AngleArm(const CPoint& origin) const {
    return {PolarSum(static_cast<std::int64_t>(origin.x) + GetFormula(0).Evaluate(BaseSize())), origin.y};
}

// ---- In a turned direction between two points.

void COldPointPolarDir::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Formula(*this, 0);
    walk.Ref(*this, 1);
    walk.Ref(*this, 2);
    walk.Double(m_dAngle);
    walk.Label(*this, 0);
    walk.Label(*this, 1);
}

// B is turned about A, and the vector from A to the turned B is scaled to the distance and added
// to the origin. With A (0, 0), turned B (30, 40), distance 100 and origin (10, 10), the length is
// 50, the factor 2 and the place (70, 90).
int COldPointPolarDir::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    CPoint a, b, o;
    // Without a direction, or with a first direction point that fails, nothing is placed.
    if (HasAllRefs() && Ref(1)->GetPosition(size, a) == 1) {
        result = Ref(2)->GetPosition(size, b) == 1;
        const double t = OldRadians(m_dAngle);
        int bx = 0, by = 0;
        OldRotatePoint(b.x, b.y, a.x, a.y, std::sin(t), std::cos(t), &bx, &by);
        const double dx = static_cast<double>(bx) - a.x, dy = static_cast<double>(by) - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const int d = GetFormula(0).Evaluate(size);
        // When B fails the point is still placed, from the origin's stored position, but the
        // answer stays 0.
        if (result) result = Ref(0)->GetPosition(size, o) == 1;
        else o = Ref(0)->GetStoredPosition(size);
        // Coincident direction points leave no direction: the place is out of range.
        x = RoundClamp(d / length * dx + o.x);
        y = RoundClamp(d / length * dy + o.y);
    }
    StoreComputed(size, x, y);
    return result;
}

// The arm is the unturned direction from A to B laid off at the origin, so its length is that of A
// to B and not the formula's distance.
CPoint COldPointPolarDir::AngleArm(const CPoint& origin) const {
    CPoint a, b;
    if (Ref(1)) Ref(1)->GetPosition(BaseSize(), a);
    if (Ref(2)) Ref(2)->GetPosition(BaseSize(), b);
    return AddClamped(origin, static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// ---- Along an arc.

COldPointArcDistance::COldPointArcDistance(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 46, {kPoint, kPoint}, 1, {COldLabel::kLength}) {}

COldPointArcDistance::COldPointArcDistance(COldStyle* style, WORD color, COldPoint* centre, COldPoint* start,
                                           int direction, COldFormula length)
    : COldPointArcDistance(style, color) {
    SetDefinition(centre, start, direction, std::move(length));
}

void COldPointArcDistance::SetDefinition(COldPoint* centre, COldPoint* start, int direction, COldFormula length) {
    m_nDirection = direction;
    Formula(0) = std::move(length);
    Define({centre, start});
}

void COldPointArcDistance::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Int(m_nDirection);
    walk.Formula(*this, 0);
    walk.Label(*this, 0);
}

// Needs r above zero, which both callers check first. With r 100 a lap is about 628.3, so 1500
// becomes 871.7 and then 243.4. The comparison is strict, so exactly one lap stays a full turn,
// and a negative length comes back unchanged.
double COldPointArcDistance::Reduced(double length, double r) {
    const double lap = kArcFullTurn * r;
    // The format steps whole laps off; a length of millions of laps takes a remainder instead.
    for (int i = 0; i < kArcReductionSteps && lap < length; ++i) length -= lap;
    if (lap < length) length = AngleInFirstTurn(length, lap);
    return length;
}

int COldPointArcDistance::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const int base = BaseSize();
    CPoint c, s;
    const int result = Ref(0) && Ref(1) && Ref(0)->GetPosition(size, c) == 1 && Ref(1)->GetPosition(size, s) == 1;
    // At the base size the arc is worked out even after a reference failed, as there is no other
    // size to fall back on; the answer is still 0. In another size a failed position, like a
    // missing reference, leads to BasePlace.
    if (result || size == base) {
        const double dx = static_cast<double>(s.x) - c.x, dy = static_cast<double>(s.y) - c.y;
        const double r = std::sqrt(dx * dx + dy * dy);
        // A start on the centre has no arc: nothing is placed.
        if (!(r > 0.0) || !Ref(0) || !Ref(1)) {
            StoreComputed(size, x, y);
            return 0;
        }
        // Arc length over radius is the turn in radians: length 157 at radius 100 turns the start
        // by 1.57, about a quarter.
        double theta = Reduced(GetFormula(0).Evaluate(size), r) / r;
        if (m_nDirection) theta = -theta;
        int px = 0, py = 0;
        OldRotatePoint(s.x, s.y, c.x, c.y, std::sin(theta), std::cos(theta), &px, &py);
        x = px, y = py;
    } else {
        BasePlace(x, y);
    }
    StoreComputed(size, x, y);
    return result;
}

// The sign is the reverse of the one ComputePosition gives OldRotatePoint: a nonzero direction is
// positive here and negative there. Code that combines the two has to allow for this.
double COldPointArcDistance::GetSweepAngle(int size) const {
    CPoint c, s;
    if (!Ref(0) || !Ref(1)) return 0.0;
    Ref(0)->GetPosition(size, c);
    Ref(1)->GetPosition(size, s);
    const double r = std::hypot(static_cast<double>(s.x) - c.x, static_cast<double>(s.y) - c.y);
    if (!(r > 0.0)) return 0.0;
    const double theta = Reduced(GetFormula(0).Evaluate(size), r) / r;
    return m_nDirection ? theta : -theta;
}

void COldPointArcDistance::GetLabelLengthText(const COldLabel*, std::string& text, CPoint& from, CPoint& to) const {
    LengthLabel(0, 1, text, from, to);
}

void COldPointArcDistance::CopyValues(const COldPointBuilt& other) {
    m_nDirection = static_cast<const COldPointArcDistance&>(other).m_nDirection;
}
