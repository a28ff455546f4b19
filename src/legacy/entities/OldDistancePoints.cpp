/*
 * Places a point at a formula distance from a start point, towards a second point, along a line or
 * along a curve. Each ComputePosition returns the cached position when the size is clean;
 * otherwise it works the point out from its references and formula and passes the outcome to
 * StoreComputed. The line and the curve measure along themselves, and only the two-point case does
 * its arithmetic here. The full constructors delegate to the short ones, which set the sub-kind
 * and the reference kinds, then fill in the values and call Define last.
 */
#include "legacy/entities/OldDistancePoints.h"

#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldLine.h"
#include "legacy/entities/OldRatioPoints.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldDimension.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "platform/Archive.h"

#include <utility>

#include <cmath>
#include <limits>

// ---- Shared.

void COldPointDistanceBase::Record(COldRecordWalk& walk) {
    // The order of these calls is the stored layout, so moving one would misread existing files.
    // The direction isn't recorded here, so kinds that use this version keep the default 1.
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    walk.Formula(*this, 0);
    walk.Label(*this, 0);
}

// The cast is unchecked: the caller must pass a point of this same family.
void COldPointDistanceBase::CopyValues(const COldPointBuilt& other) {
    m_nDirection = static_cast<const COldPointDistanceBase&>(other).m_nDirection;
}

// The text comes from the formula, not from measuring between the two positions, and both ends are
// taken at the base size. Without a reference point the outputs stay as the caller set them.
void COldPointDistanceBase::GetLabelLengthText(const COldLabel*, std::string& text, CPoint& e, CPoint& f) const {
    const COldPoint* from = Ref(LabelReference());
    if (!from) return;
    const int base = BaseSize();
    text = GetFormula(0).GetText(kOldLabelUnit, kOldLabelPrecision);
    from->GetPosition(base, e);
    GetPosition(base, f);
}

// ---- Towards a second point.

COldPointDistance::COldPointDistance(COldStyle* style, WORD color)
    : COldPointDistanceBase(style, color, 6, {kPoint, kPoint}, 1, {COldLabel::kLength}) {}

COldPointDistance::COldPointDistance(COldStyle* style, WORD color, COldPoint* from, COldPoint* toward,
                                     COldFormula distance)
    : COldPointDistance(style, color) {
    Formula(0) = std::move(distance);
    Define({from, toward});
}

// Scales the vector between the two points to the wanted length. From (0, 0) towards (300, 400) at
// distance 100, len is 500 and k is 0.2, which gives (60, 80). A distance above len runs past the
// second point, and a negative one goes the opposite way.
int COldPointDistance::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    int result = 0;
    const double d = GetFormula(0).Evaluate(size);
    CPoint p1, p2;
    if (HasAllRefs() && Ref(0)->GetPosition(size, p1)) {
        result = Ref(1)->GetPosition(size, p2) ? 1 : 0;
        // The first operand is widened to double before subtracting, so far-apart coordinates
        // can't overflow an int.
        const double vx = static_cast<double>(p2.x) - p1.x, vy = static_cast<double>(p2.y) - p1.y;
        const double len = std::sqrt(vx * vx + vy * vy);
        CPoint at = p1;
        // Guards the division: with coincident points len is 0 and the point stays at p1.
        if (std::fabs(len) > std::numeric_limits<double>::min()) {
            const double k = d / len;
            at = AddClamped(p1, RoundClamp(vx * k), RoundClamp(vy * k));
        }
        x = at.x;
        y = at.y;
    }
    StoreComputed(size, x, y);
    return result;
}

// The point is on the line whenever both its references are, since it is built on the straight
// through them.
int COldPointDistance::LiesOnLine(const COldLine* line) const {
    return line && HasAllRefs() && line->HasPoint(Ref(0)) && line->HasPoint(Ref(1));
}

// ---- Along a line.

COldPointLineDistance::COldPointLineDistance(COldStyle* style, WORD color)
    : COldPointDistanceBase(style, color, 7, {kLine, kPoint}, 1, {COldLabel::kLength}) {}

COldPointLineDistance::COldPointLineDistance(COldStyle* style, WORD color, COldLine* line, COldPoint* from,
                                             COldFormula distance)
    : COldPointLineDistance(style, color) {
    Formula(0) = std::move(distance);
    Define({line, from});
}

// Reference 0 is the line and reference 1 the end to measure from. The formula is handed over
// unevaluated, and the line evaluates it for the size.
int COldPointLineDistance::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const int result =
        HasAllRefs() ? Ref<COldLine>(0)->PointAtFormulaDistance(size, Ref(1), GetFormula(0), &x, &y) : 0;
    StoreComputed(size, x, y);
    return result;
}

// ---- Along a curve.

COldPointCurveDistance::COldPointCurveDistance(COldStyle* style, WORD color)
    : COldPointCurveDistance(style, color, 8, {kCurve, kPoint}) {}

COldPointCurveDistance::COldPointCurveDistance(COldStyle* style, WORD color, COldCurve* curve, COldPoint* start,
                                               int direction, COldFormula distance)
    : COldPointCurveDistance(style, color) {
    m_nDirection = direction;
    Formula(0) = std::move(distance);
    Define({curve, start});
}

COldPointCurveDistance::COldPointCurveDistance(COldStyle* style, WORD color, int subKind,
                                               std::initializer_list<int> refKinds)
    : COldPointDistanceBase(style, color, subKind, refKinds, 1, {COldLabel::kCurveLength}) {}

// One method serves both curve kinds: the loop records two references for 8 and three for 36. A
// file of version 101 or lower has no label, and one below 109 no direction.
void COldPointCurveDistance::Record(COldRecordWalk& walk) {
    if (walk.Present(walk.Version() >= 109)) walk.Int(m_nDirection);
    for (int i = 0; i < GetReferenceCount(); ++i) walk.Ref(*this, i);
    walk.Formula(*this, 0);
    if (walk.Present(walk.Version() > 101)) walk.Label(*this, 0);
}

int COldPointCurveDistance::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    // The toward point takes no part, but must be set (HasAllRefs).
    const int result = HasAllRefs() ? Ref<COldCurve>(0)->PointAtDistanceByFormula(size, Ref(1), m_nDirection,
                                                                                    GetFormula(0), &x, &y)
                                    : 0;
    StoreComputed(size, x, y);
    return result;
}

int COldPointCurveDistance::LiesOnCurve(const COldCurve* curve) const { return RefIs(0, curve); }

void COldPointCurveDistance::DeriveDirection() { m_nDirection = OldHeadDirection(GetReference(0), GetReferenceIndex(1)); }

int COldPointCurveDistance::LabelsMayShow() const { return GetReference(0) && GetReference(0)->IsVisible(); }

// Gives the stretch of curve between the start point and this point, at the base size. The list is
// emptied first, so an early return never leaves an older stretch in it.
void COldPointCurveDistance::GetLabelCurveText(const COldLabel*, std::string& text, CPointList& poly) const {
    poly.RemoveAll();
    const COldCurve* curve = Ref<COldCurve>(0);
    const COldPoint* start = Ref(1);
    if (!curve || !start || !GetStyle()) return;
    const int base = BaseSize();
    text = GetFormula(0).GetText(kOldLabelUnit, kOldLabelPrecision);
    CPointList full;
    curve->BuildPolyline(base, full);
    if (full.IsEmpty()) return;
    CPoint a, b;
    start->GetPosition(base, a);
    GetPosition(base, b);
    // A failed cut may leave some points behind, so the list is emptied again.
    if (!ExtractOpenPart(GetStyle()->GetScale(), full, a.x, a.y, b.x, b.y, poly)) poly.RemoveAll();
}

COldPointCurveDistanceEx::COldPointCurveDistanceEx(COldStyle* style, WORD color)
    : COldPointCurveDistance(style, color, 36, {kCurve, kPoint, kPoint}) {}

COldPointCurveDistanceEx::COldPointCurveDistanceEx(COldStyle* style, WORD color, COldCurve* curve, COldPoint* start,
                                                   COldPoint* toward, int direction, COldFormula distance)
    : COldPointCurveDistanceEx(style, color) {
    m_nDirection = direction;
    Formula(0) = std::move(distance);
    Define({curve, start, toward});
}

// The toward point's index goes in before the start point's; swapping them would reverse the
// derived direction.
void COldPointCurveDistanceEx::DeriveDirection() {
    // The toward point met first: 0; the start point first, or neither: 1.
    m_nDirection = OldOrderDirection(GetReference(0), GetReferenceIndex(2), GetReferenceIndex(1));
}
