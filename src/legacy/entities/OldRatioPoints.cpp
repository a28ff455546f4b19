/*
 * Places points by two offset formulas from a reference point, or at a ratio between two points,
 * on a line or on a curve. Each ComputePosition returns a clean cached place if there is one,
 * otherwise works from its references and passes the outcome to StoreComputed. The ratio kinds
 * share one base that holds the ratio either as parts or as a fraction, and Ratio turns both into
 * one number. The two functions at the end work out a curve direction from the order of the
 * curve's stored control indices.
 */
#include "legacy/entities/OldRatioPoints.h"

#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldLine.h"
#include "legacy/entities/OldPointCurves.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldDimension.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointsLines.h"
#include "platform/Archive.h"

// The result points into the curve itself, so it must not outlive the curve. Two casts are needed
// because the open and the closed template instance are separate types; the splines are found too,
// as they derive from the polyline and the polygon. Null, another kind of element or a curve
// without control points gives null.
const std::vector<int>* OldStoredIndicesOf(const COldElement* curve) {
    if (!curve || curve->GetKind() != COldElement::kCurve) return nullptr;
    if (auto* open = dynamic_cast<const TOldPointCurve<COldCurveOpen>*>(curve)) return &open->StoredIndices();
    if (auto* closed = dynamic_cast<const TOldPointCurve<COldCurveClosed>*>(curve)) return &closed->StoredIndices();
    return nullptr;
}

// ---- Offset point.

COldPointOffset::COldPointOffset(COldStyle* style, WORD color)
    : COldPointBuilt(style, color, 2, {kPoint}, 2, {COldLabel::kLength, COldLabel::kLength}) {
    GetLabel(kHorizontal).SetDistance(0);
    GetLabel(kVertical).SetDistance(0);
}

COldPointOffset::COldPointOffset(COldStyle* style, WORD color, COldPoint* reference, const COldFormula& dx,
                                 const COldFormula& dy)
    : COldPointOffset(style, color) {
    Formula(0) = dx;
    Formula(1) = dy;
    SetReference(0, reference);
}

int COldPointOffset::Load(CArchive& ar) {
    const COldStyle* s = GetStyle();
    // A point without a style also takes the general form, as there is no version to ask.
    if (!s || s->GetVersion() > 100) return COldPointBuilt::Load(ar);
    // The oldest form: plain integers, no colour, no labels.
    int visible = 0, dx = 0, dy = 0;
    ar >> visible;
    SetVisibleFlag(visible);
    ReadRef(ar, 0);
    ar >> dx >> dy;
    Formula(0).SetAll(GetStyle(), {}, dx, 1.0, 1.0, 0);
    // The old record holds dy in the direction of the coordinates, while the formula runs the
    // other way: a stored 30 becomes -30, and ComputePosition turns it back to +30. INT_MIN has no
    // positive counterpart in an int, so it becomes INT_MAX.
    Formula(1).SetAll(GetStyle(), {}, dy == INT_MIN ? INT_MAX : -dy, 1.0, 1.0, 0);
    return 1;
}

void COldPointOffset::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Formula(*this, 0);
    walk.Formula(*this, 1);
    walk.Label(*this, kHorizontal);
    walk.Label(*this, kVertical);
}

// The second formula is subtracted: reference (100, 200) with formulas 10 and 30 gives (110, 170).
// Without a reference the offsets are taken from (0, 0), so x and y are written although the
// answer is 0.
int COldPointOffset::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const int dx = GetFormula(0).Evaluate(size);
    const int dy = -GetFormula(1).Evaluate(size);
    int result = 0;
    CPoint p(0, 0);
    if (const COldPoint* ref = Ref(0)) result = ref->ComputeUnchecked(size, p);
    const CPoint at = AddClamped(p, dx, dy);
    x = at.x;
    y = at.y;
    StoreComputed(size, x, y);
    return result;
}

void COldPointOffset::GetLabelLengthText(const COldLabel* label, std::string& text, CPoint& e, CPoint& f) const {
    const COldPoint* ref = Ref(0);
    if (!ref) return;
    const int base = BaseSize();
    CPoint at, r;
    GetPosition(base, at);
    ref->GetPosition(base, r);
    // The label is recognised by its address, and whatever is not the horizontal one counts as
    // vertical.
    const int which = label == &GetLabel(kHorizontal) ? 0 : 1;
    text = GetFormula(which).GetText(kOldLabelUnit, kOldLabelPrecision);
    // The measured line starts at the corner between the two points, so it spans one offset only.
    // For reference (100, 200) and point (110, 170) the horizontal label runs from (100, 170) and
    // the vertical one from (110, 200), both to the point.
    e = which == 0 ? CPoint(r.x, at.y) : CPoint(at.x, r.y);
    f = at;
}

void COldPointOffset::ShiftFormulas(int dx, int dy) {
    // A plain constant (divisor and factor 1) takes the shift, so the formula
    // still reads as one number; any other formula shifts by its offset.
    const auto shift = [](COldFormula& f, double by) {
        COldStyle* s = nullptr;
        COldTermList terms;
        int constant = 0, offset = 0;
        double divisor = 1.0, factor = 1.0;
        f.GetAll(s, terms, constant, divisor, factor, offset);
        // A constant of zero does not count as plain: shifted by 5 it stays 0 and the offset
        // becomes 5, whereas a plain 20 becomes 25. The shift is a double, so neither the sums nor
        // the negated dy below can overflow an int.
        if (constant != 0 && divisor == 1.0 && factor == 1.0)
            constant = RoundClamp(constant + by);
        else
            offset = RoundClamp(offset + by);
        f.SetAll(s, terms, constant, divisor, factor, offset);
    };
    shift(Formula(0), static_cast<double>(dx));
    // The vertical offset runs the other way.
    shift(Formula(1), -static_cast<double>(dy));
    // Without this, CachedIfClean could go on answering with the place from before the shift.
    MarkDirty(-1);
}

// ---- Ratio base.

void COldPointRatioBase::SetParts(int m, int n) {
    // The number of parts comes first and the number taken second: (4, 1) is a quarter. The stored
    // fraction is kept but not used in this mode.
    m_nParts = m;
    m_nTaken = n;
    m_nMode = 1;
    DefinitionChanged();
}

void COldPointRatioBase::SetFraction(double fraction) {
    m_dFraction = fraction;
    m_nMode = 0;
    // The ratio labels are drawn from the number of parts, which says nothing about a free
    // fraction, so they are hidden. SetParts does not show them again.
    for (int i = 0; i < GetLabelCount(); ++i) GetLabel(i).SetShown(0);
    DefinitionChanged();
}

double COldPointRatioBase::Ratio() const {
    if (!m_nMode) return m_dFraction;
    if (m_nTaken > m_nParts || m_nTaken < 0 || m_nParts <= 0) return 0.0;
    return static_cast<double>(m_nTaken) / static_cast<double>(m_nParts);
}

// Both forms of the ratio are recorded whatever the mode, and the mode comes last.
void COldPointRatioBase::RecordRatio(COldRecordWalk& walk) {
    walk.Int(m_nParts);
    walk.Int(m_nTaken);
    walk.Double(m_dFraction);
    walk.Int(m_nMode);
}

void COldPointRatioBase::Record(COldRecordWalk& walk) {
    walk.Ref(*this, 0);
    walk.Ref(*this, 1);
    RecordRatio(walk);
    walk.Label(*this, 0);
}

void COldPointRatioBase::RecordOnCurve(COldRecordWalk& walk) {
    // The direction stands ahead of the references and belongs to records from version 109 on. For
    // a curve without one, DeriveFromFirst and DeriveDirection can work it out from the stored
    // indices.
    if (walk.Present(walk.Version() >= 109)) walk.Int(m_nDirection);
    for (int i = 0; i < GetReferenceCount(); ++i) walk.Ref(*this, i);
    RecordRatio(walk);
}

void COldPointRatioBase::CopyValues(const COldPointBuilt& other) {
    // The cast is unchecked, so the other point must be a ratio kind too.
    const auto& o = static_cast<const COldPointRatioBase&>(other);
    m_nParts = o.m_nParts;
    m_nTaken = o.m_nTaken;
    m_dFraction = o.m_dFraction;
    m_nMode = o.m_nMode;
    m_nDirection = o.m_nDirection;
}

void COldPointRatioBase::DeriveFromFirst(int pointRef) {
    m_nDirection = OldHeadDirection(GetReference(0), GetReferenceIndex(pointRef));
}

// ---- Between two points.

COldPointRatio::COldPointRatio(COldStyle* style, WORD color)
    : COldPointRatioBase(style, color, 3, {kPoint, kPoint}, 0, {COldLabel::kRatio}) {}

COldPointRatio::COldPointRatio(COldStyle* style, WORD color, COldPoint* a, COldPoint* b, int m, int n)
    : COldPointRatio(style, color) {
    SetParts(m, n);
    Define({a, b});
}

COldPointRatio::COldPointRatio(COldStyle* style, WORD color, COldPoint* a, COldPoint* b, double fraction)
    : COldPointRatio(style, color) {
    SetFraction(fraction);
    Define({a, b});
}

// The step from the first point is the difference times the ratio: from (0, 0) to (100, 40) at
// 0.25 gives (25, 10). Differences are taken as doubles, since two far apart ints could overflow.
// If the first point fails nothing is written; if only the second fails a place is still written,
// but the answer is 0.
int COldPointRatio::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const double r = Ratio();
    int result = 0;
    CPoint p1, p2;
    if (HasAllRefs() && Ref(0)->GetPosition(size, p1)) {
        result = Ref(1)->GetPosition(size, p2) ? 1 : 0;
        const CPoint at = AddClamped(p1, RoundClamp((static_cast<double>(p2.x) - p1.x) * r),
                                     RoundClamp((static_cast<double>(p2.y) - p1.y) * r));
        x = at.x;
        y = at.y;
    }
    StoreComputed(size, x, y);
    return result;
}

// Decided by the references alone: both points must belong to the line. Merely having coordinates
// on it does not count.
int COldPointRatio::LiesOnLine(const COldLine* line) const {
    return line && HasAllRefs() && line->HasPoint(Ref(0)) && line->HasPoint(Ref(1));
}

void COldPointRatio::GetLabelRatioGeometry(const COldLabel*, int& count, CPoint& e, CPoint& f) const {
    count = m_nParts;
    const int base = BaseSize();
    OldPositionOf(Ref(0), base, e);
    OldPositionOf(Ref(1), base, f);
}

// ---- On a line.

COldPointLineRatio::COldPointLineRatio(COldStyle* style, WORD color)
    : COldPointRatioBase(style, color, 4, {kLine, kPoint}, 0, {COldLabel::kRatio}) {}

COldPointLineRatio::COldPointLineRatio(COldStyle* style, WORD color, COldLine* line, COldPoint* from, int m, int n)
    : COldPointLineRatio(style, color) {
    SetParts(m, n);
    Define({line, from});
}

COldPointLineRatio::COldPointLineRatio(COldStyle* style, WORD color, COldLine* line, COldPoint* from,
                                       double fraction)
    : COldPointLineRatio(style, color) {
    SetFraction(fraction);
    Define({line, from});
}

int COldPointLineRatio::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const double r = Ratio();
    const int result = HasAllRefs() ? Ref<COldLine>(0)->PointAtRatio(size, Ref(1), r, &x, &y) : 0;
    StoreComputed(size, x, y);
    return result;
}

int COldPointLineRatio::LiesOnLine(const COldLine* line) const { return line && line == GetReference(0); }

void COldPointLineRatio::GetLabelRatioGeometry(const COldLabel*, int& count, CPoint& e, CPoint& f) const {
    count = m_nParts;
    const COldLine* line = Ref<COldLine>(0);
    if (!line) return;
    COldPoint* a = nullptr;
    COldPoint* b = nullptr;
    line->GetEndElements(a, b);
    // The ends are put in order so that e is the point the ratio is measured from.
    if (a != Ref(1)) std::swap(a, b);
    const int base = BaseSize();
    OldPositionOf(a, base, e);
    OldPositionOf(b, base, f);
}

// ---- On a curve.

COldPointCurveRatio::COldPointCurveRatio(COldStyle* style, WORD color)
    : COldPointRatioBase(style, color, 5, {kCurve, kPoint}, 0, {}) {}

COldPointCurveRatio::COldPointCurveRatio(COldStyle* style, WORD color, COldCurve* curve, COldPoint* from,
                                         int direction, int m, int n)
    : COldPointCurveRatio(style, color) {
    // The direction is set before SetParts reports a changed definition, so that it is already in
    // place by then.
    m_nDirection = direction;
    SetParts(m, n);
    Define({curve, from});
}

COldPointCurveRatio::COldPointCurveRatio(COldStyle* style, WORD color, COldCurve* curve, COldPoint* from,
                                         int direction, double fraction)
    : COldPointCurveRatio(style, color) {
    m_nDirection = direction;
    SetFraction(fraction);
    Define({curve, from});
}

int COldPointCurveRatio::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const double r = Ratio();
    const int result = HasAllRefs() ? Ref<COldCurve>(0)->PointAtRatio(size, Ref(1), m_nDirection, r, &x, &y) : 0;
    StoreComputed(size, x, y);
    return result;
}

int COldPointCurveRatio::LiesOnCurve(const COldCurve* curve) const { return curve && curve == GetReference(0); }

// ---- On the part of a curve between two points.

COldPointCurveRatioEx::COldPointCurveRatioEx(COldStyle* style, WORD color)
    : COldPointRatioBase(style, color, 35, {kCurve, kPoint, kPoint}, 0, {}) {}

COldPointCurveRatioEx::COldPointCurveRatioEx(COldStyle* style, WORD color, COldCurve* curve, COldPoint* a,
                                             COldPoint* b, int direction, int m, int n)
    : COldPointCurveRatioEx(style, color) {
    m_nDirection = direction;
    SetParts(m, n);
    Define({curve, a, b});
}

COldPointCurveRatioEx::COldPointCurveRatioEx(COldStyle* style, WORD color, COldCurve* curve, COldPoint* a,
                                             COldPoint* b, int direction, double fraction)
    : COldPointCurveRatioEx(style, color) {
    m_nDirection = direction;
    SetFraction(fraction);
    Define({curve, a, b});
}

int COldPointCurveRatioEx::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const double r = Ratio();
    const int result =
        HasAllRefs() ? Ref<COldCurve>(0)->PointAtRatioFrom(size, Ref(1), Ref(2), m_nDirection, r, &x, &y) : 0;
    StoreComputed(size, x, y);
    return result;
}

int COldPointCurveRatioEx::LiesOnCurve(const COldCurve* curve) const { return curve && curve == GetReference(0); }

// Here the order of the two points along the curve decides, not whether one of them is its head as
// in DeriveFromFirst.
void COldPointCurveRatioEx::DeriveDirection() {
    m_nDirection = OldOrderDirection(GetReference(0), GetReferenceIndex(1), GetReferenceIndex(2));
}

// The index met first in the list decides. With 4, 7, 9 stored, first 4 and second 9 give 0, and
// the reverse gives 1. Equal indices that are in the list give 0; if neither is found, or the
// curve has no list, the answer is 1.
int OldOrderDirection(const COldElement* curve, int first, int second) {
    const std::vector<int>* list = OldStoredIndicesOf(curve);
    if (!list) return 1;
    for (int i : *list) {
        if (i == first) return 0;
        if (i == second) return 1;
    }
    return 1;
}

// Only the front of the list counts: with 4, 7, 9 stored, index 4 gives 1 and index 9 gives 0. The
// test for an empty list must come before front(), which needs an element; no list or an empty one
// gives 1.
int OldHeadDirection(const COldElement* curve, int index) {
    const std::vector<int>* list = OldStoredIndicesOf(curve);
    if (!list || list->empty()) return 1;
    return list->front() == index ? 1 : 0;
}
