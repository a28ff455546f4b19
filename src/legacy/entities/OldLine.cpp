/*
 * Implements a line through two defining end points, with two trim points that bound the part
 * shown. The line holds no coordinates: positions are asked from its points for each size, and
 * measuring, picking and bounds build on that. Load and CopyFrom fill m_aIndex with element
 * indexes, LinkReferences turns these into pointers, and RegisterAsDependant then enters the line
 * with the elements it hangs on, so the steps must run in that order. The defining ends serve
 * HitTest and PickAt, the trim points GetBounds and the visible variants. SplitAtSegments makes
 * curves from the point pairs collected by AddSegmentPoints.
 */
#include "legacy/entities/OldLine.h"

#include "legacy/entities/OldHelpers.h"

#include "legacy/entities/OldPointCurves.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"
#include "platform/NestingGuard.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

COldLine::COldLine(COldStyle* style, WORD color, int lineType, int lineWidth)
    : COldElement(kLine, style, color), m_nLineType(lineType), m_nLineWidth(lineWidth) {}

// The trim points start out as the ends. Nothing is registered with the points here; that takes a
// call to RegisterAsDependant.
COldLine::COldLine(COldStyle* style, WORD color, int lineType, int lineWidth, COldPoint* end1, COldPoint* end2,
                   COldLine* source)
    : COldElement(kLine, style, color), m_nLineType(lineType), m_nLineWidth(lineWidth), m_pEnd1(end1),
      m_pEnd2(end2), m_pTrim1(end1), m_pTrim2(end2), m_pSource(source) {}

COldLine::COldLine(COldStyle* style, WORD color, int lineType, int lineWidth, int x1, int y1, int x2, int y2)
    : COldLine(style, color, lineType, lineWidth) {
    m_pEnd1 = m_pTrim1 = new COldPointFree(style, color, x1, y1);
    m_pEnd2 = m_pTrim2 = new COldPointFree(style, color, x2, y2);
    // Without a style the two new points are known to this line alone. The body adds the points to
    // the style but not the line.
    if (style) {
        style->AddElement(m_pEnd1);
        style->AddElement(m_pEnd2);
    }
}

// For an untrimmed line the defining ends are given in their own order, even when the trim points
// hold them swapped.
void COldLine::GetEndPoints(COldPoint*& e1, COldPoint*& e2) const {
    e1 = m_bUntrimmed ? m_pEnd1 : m_pTrim1;
    e2 = m_bUntrimmed ? m_pEnd2 : m_pTrim2;
}

void COldLine::UpdateUntrimmed() {
    // The trim points may name the ends in either order.
    m_bUntrimmed = (m_pTrim1 == m_pEnd1 && m_pTrim2 == m_pEnd2) || (m_pTrim1 == m_pEnd2 && m_pTrim2 == m_pEnd1);
}

void COldLine::SetTrimPoints(COldPoint* t1, COldPoint* t2) {
    m_pTrim1 = t1;
    m_pTrim2 = t2;
    // Compares pointers, not positions: another point lying exactly on an end still counts as a
    // trim.
    const auto isEnd = [this](const COldPoint* p) { return p == m_pEnd1 || p == m_pEnd2; };
    m_bUntrimmed = isEnd(t1) && isEnd(t2) ? 1 : 0;
}

namespace {

// Both outputs written (a missing point writes (0, 0) and fails).
int TwoPositions(const COldPoint* a, const COldPoint* b, int size, CPoint* p1, CPoint* p2) {
    CPoint pa, pb;
    const int ra = a ? a->GetPosition(size, pa) : 0;
    const int rb = b ? b->GetPosition(size, pb) : 0;
    if (p1) *p1 = pa;
    if (p2) *p2 = pb;
    return ra && rb ? 1 : 0;
}

}  // namespace

// The size is marked clean even when a position could not be found. GetTrimPositions leaves the
// flag alone.
int COldLine::GetEndPositions(int size, CPoint* p1, CPoint* p2) const {
    const int r = TwoPositions(m_pEnd1, m_pEnd2, size, p1, p2);
    ClearDirty(size);
    return r;
}

int COldLine::GetTrimPositions(int size, CPoint* p1, CPoint* p2) const {
    // A missing trim point falls back on the end of the same number.
    COldPoint* t1 = m_pTrim1 ? m_pTrim1 : m_pEnd1;
    COldPoint* t2 = m_pTrim2 ? m_pTrim2 : m_pEnd2;
    return TwoPositions(t1, t2, size, p1, p2);
}

// Ratio 0 is the point named by from and 1 the other end, and values outside that range run on
// past the ends. From (0, 0) to (100, 40), a ratio of 0.25 gives (25, 10) from the first end and
// (75, 30) from the second. Any from other than m_pEnd1, null included, counts as the second end.
// The outputs are written even when the result is 0.
int COldLine::PointAtRatio(int size, const COldPoint* from, double ratio, int* x, int* y) const {
    CPoint p1, p2;
    const int r = GetEndPositions(size, &p1, &p2);
    // A ratio that is infinite or not a number gives the base point itself.
    if (!std::isfinite(ratio)) ratio = 0.0;
    const CPoint& base = from == m_pEnd1 ? p1 : p2;
    const CPoint& other = from == m_pEnd1 ? p2 : p1;
    // Far ratios clamp instead of wrapping.
    const CPoint at = AddClamped(base, RoundClamp(ratio * (static_cast<double>(other.x) - base.x)),
                                 RoundClamp(ratio * (static_cast<double>(other.y) - base.y)));
    *x = at.x;
    *y = at.y;
    return r;
}

int COldLine::PointAtDistance(int size, const COldPoint* from, int distance, int* x, int* y) const {
    CPoint p1, p2;
    const int r = GetEndPositions(size, &p1, &p2);
    const CPoint& base = from == m_pEnd1 ? p1 : p2;
    const CPoint& other = from == m_pEnd1 ? p2 : p1;
    // Coinciding ends give no direction and would divide by 0 below.
    if (p1 == p2) {
        *x = p1.x;
        *y = p1.y;
        return r;
    }
    const double dx = static_cast<double>(other.x) - base.x, dy = static_cast<double>(other.y) - base.y;
    // From (0, 0) to (30, 40) the length is 50, so a distance of 10 gives k = 0.2 and the point
    // (6, 8). A negative distance goes backwards from the base.
    const double k = distance / std::sqrt(dx * dx + dy * dy);
    const CPoint at = AddClamped(base, RoundClamp(dx * k), RoundClamp(dy * k));
    *x = at.x;
    *y = at.y;
    return r;
}

int COldLine::PointAtFormulaDistance(int size, const COldPoint* from, COldFormula formula, int* x, int* y) const {
    return PointAtDistance(size, from, formula.Evaluate(size), x, y);
}

// The list is read two at a time by SplitAtSegments, so the points must be added in pairs.
void COldLine::AddSegmentPoints(COldPoint* a, COldPoint* b) {
    m_lstSegmentPoints.AddTail(a);
    m_lstSegmentPoints.AddTail(b);
}

void COldLine::SetVisible(int visible) {
    COldElement::SetVisible(visible);
    // Hiding the line discards its trim for good; showing it again gives the full length between
    // the ends.
    if (!visible) {
        m_pTrim1 = m_pEnd1;
        m_pTrim2 = m_pEnd2;
        m_bUntrimmed = 1;
    }
}

CRect COldLine::GetBounds(int size) const {
    CPoint a, b;
    if (!GetTrimPositions(size, &a, &b)) return {};
    // The extra unit keeps a level or upright line from giving an empty rectangle: (10, 20) to
    // (50, 20) becomes 10, 20, 51, 21. A line without positions does give an empty one.
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), OldClampedAdd(std::max(a.x, b.x), 1), OldClampedAdd(std::max(a.y, b.y), 1));
}

// Lists the defining ends alone. Trim points and source are not in it, though RefersTo does answer
// for the trim points.
int COldLine::GetReferences(COldElementList& out) const {
    out.RemoveAll();
    if (m_pEnd1) out.AddTail(m_pEnd1);
    if (m_pEnd2) out.AddTail(m_pEnd2);
    return 1;
}

int COldLine::RefersTo(const COldElement* e) const {
    return e && (e == m_pEnd1 || e == m_pEnd2 || e == m_pTrim1 || e == m_pTrim2);
}

void COldLine::ReplaceReference(COldElement* oldElement, COldElement* newElement) {
    // Points stay points: another kind in their place links to nothing.
    COldPoint* p = newElement && newElement->GetKind() == kPoint ? static_cast<COldPoint*>(newElement) : nullptr;
    int changed = 0;
    // One point often fills an end and a trim slot at once, so all four are checked.
    for (COldPoint** slot : {&m_pEnd1, &m_pEnd2, &m_pTrim1, &m_pTrim2})
        if (*slot && *slot == oldElement) *slot = p, changed = 1;
    if (m_pSource && m_pSource == oldElement)
        m_pSource = newElement && newElement->GetKind() == kLine ? static_cast<COldLine*>(newElement) : nullptr;
    // A changed source alone does not propagate, as it has no part in the line's position.
    if (changed && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

void COldLine::Recompute() {
    if (m_pEnd1) m_pEnd1->Recompute();
    if (m_pEnd2) m_pEnd2->Recompute();
}

namespace {

// The outputs are written on a hit only, so a caller's earlier best values survive a miss.
int SegmentHit(const CPoint& a, const CPoint& b, int x, int y, double tolerance, CPoint* at, double* distance) {
    CPoint near;
    double d = 0.0;
    if (!NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, x, y, near, d)) return 0;
    if (at) *at = near;
    if (distance) *distance = d;
    return 1;
}

}  // namespace

// Tests the full stretch between the defining ends, whether or not the line is visible;
// HitTestVisible tests the trimmed part.
int COldLine::HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    CPoint a, b;
    if (!m_pEnd1 || !m_pEnd2 || !GetEndPositions(size, &a, &b)) return 0;
    return SegmentHit(a, b, x, y, tolerance, at, distance);
}

int COldLine::PickOver(COldPoint* a, COldPoint* b, int x, int y, double tolerance, int size, COldElement** hit,
                       CPoint* at) const {
    COldPoint* best = nullptr;
    CPoint bestAt;
    double bestD = 0.0;
    for (COldPoint* p : {a, b}) {
        CPoint pa;
        double d = 0.0;
        // The comparison is strict, so a is kept when both points are equally near.
        if (p && p->HitTest(x, y, tolerance, size, &pa, &d) && (!best || d < bestD)) best = p, bestAt = pa, bestD = d;
    }
    if (!best) return 0;
    if (hit) *hit = best;
    if (at) *at = bestAt;
    return 1;
}

int COldLine::PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    return PickOver(m_pEnd1, m_pEnd2, x, y, tolerance, size, hit, at);
}

int COldLine::HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) {
    if (!IsVisible()) return 0;
    CPoint a, b;
    if (!GetTrimPositions(size, &a, &b)) return 0;
    return SegmentHit(a, b, x, y, tolerance, at, distance);
}

int COldLine::PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) {
    if (!IsVisible()) return 0;
    return PickOver(m_pTrim1 ? m_pTrim1 : m_pEnd1, m_pTrim2 ? m_pTrim2 : m_pEnd2, x, y, tolerance, size, hit, at);
}

// The copy shares the same end points but starts untrimmed and is given no source. It is neither
// added to the style nor registered here; both are left to the caller.
COldElement* COldLine::Clone() const {
    auto* c = new COldLine(GetStyle(), GetColor(), m_nLineType, m_nLineWidth, m_pEnd1, m_pEnd2);
    c->SetVisible(IsVisible());
    c->SetColor(GetColor());
    return c;
}

// Indexes count within the style's elements, so all of them must be there before this runs.
void COldLine::LinkReferences() {
    const COldStyle* s = GetStyle();
    m_pEnd1 = OldPointAt(s, m_aIndex[0]);
    m_pEnd2 = OldPointAt(s, m_aIndex[1]);
    m_pTrim1 = OldPointAt(s, m_aIndex[2]);
    m_pTrim2 = OldPointAt(s, m_aIndex[3]);
    m_pSource = OldLineAt(s, m_aIndex[4]);
    // A line that names itself as source would otherwise be entered as its own dependant.
    if (m_pSource == this) m_pSource = nullptr;
    // A trim point that names no point leaves the line untrimmed.
    if (!m_pTrim1 || !m_pTrim2) {
        m_pTrim1 = m_pEnd1;
        m_pTrim2 = m_pEnd2;
        m_bUntrimmed = 1;
    }
}

// Older versions lack some fields, and reading one that is not there would shift everything after
// it. Version 103, for instance, has the trim indexes but no color, line type or width.
int COldLine::Load(CArchive& ar) {
    const int v = GetStyle() ? GetStyle()->GetVersion() : 164;
    int visible = 0;
    ar >> visible;
    SetVisibleFlag(visible);
    if (v > 103) {
        WORD color = 0;
        ar >> color;
        SetColor(color);
    }
    if (v > 108) ar >> m_nLineType;
    if (v > 113) ar >> m_nLineWidth;
    ar >> m_aIndex[0] >> m_aIndex[1];
    if (v > 102) {
        ar >> m_aIndex[2] >> m_aIndex[3];
    } else {
        m_aIndex[2] = m_aIndex[0];
        m_aIndex[3] = m_aIndex[1];
    }
    ar >> m_aIndex[4];
    // The indexes had to be read to keep the place in the archive, but here they are replaced by
    // the ends' own.
    if (v < 109 || !visible) {
        m_aIndex[2] = m_aIndex[0];
        m_aIndex[3] = m_aIndex[1];
    }
    // Decided on indexes, since the pointers are not linked yet.
    m_bUntrimmed = (m_aIndex[2] == m_aIndex[0] && m_aIndex[3] == m_aIndex[1]) ||
                   (m_aIndex[2] == m_aIndex[1] && m_aIndex[3] == m_aIndex[0]);
    return 1;
}

int COldLine::Store(CArchive& ar) const {
    const COldStyle* s = GetStyle();
    // The kind comes first, but Load begins with the visibility, so the kind must be taken off the
    // archive before Load is called. The layout written is the newest one, with all the fields
    // Load knows.
    ar << static_cast<int>(kLine) << IsVisible() << GetColor() << m_nLineType << m_nLineWidth;
    ar << OldIndexOf(s, m_pEnd1) << OldIndexOf(s, m_pEnd2) << OldIndexOf(s, m_pTrim1) << OldIndexOf(s, m_pTrim2)
       << OldIndexOf(s, m_pSource);
    return 1;
}

// Takes over indexes and not pointers, so the other line may belong to another style. This line's
// pointers still name its former points until LinkReferences looks the indexes up in its own
// style.
void COldLine::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != kLine) return;
    auto* l = static_cast<const COldLine*>(other);
    const COldStyle* s = l->GetStyle();
    SetVisible(l->IsVisible());
    SetColor(l->GetColor());
    m_nLineType = l->m_nLineType;
    m_nLineWidth = l->m_nLineWidth;
    COldPoint* e1 = nullptr;
    COldPoint* e2 = nullptr;
    l->GetEndPoints(e1, e2);
    m_aIndex[0] = OldIndexOf(s, l->m_pEnd1);
    m_aIndex[1] = OldIndexOf(s, l->m_pEnd2);
    m_aIndex[2] = OldIndexOf(s, e1);
    m_aIndex[3] = OldIndexOf(s, e2);
    m_aIndex[4] = OldIndexOf(s, l->m_pSource);
}

void COldLine::MarkReferencedUsed() {
    if (m_pEnd1) m_pEnd1->SetUsed(1);
    if (m_pEnd2) m_pEnd2->SetUsed(1);
    // The trim points of a hidden line do not count as used.
    if (IsVisible()) {
        if (m_pTrim1) m_pTrim1->SetUsed(1);
        if (m_pTrim2) m_pTrim2->SetUsed(1);
    }
    if (m_pSource) m_pSource->SetUsed(1);
}

void COldLine::RegisterAsDependant() {
    if (m_pEnd1) m_pEnd1->AddDependant(this);
    if (m_pEnd2) m_pEnd2->AddDependant(this);
    // A trim point that is also an end has been entered above and is not entered twice.
    for (COldPoint* t : {m_pTrim1, m_pTrim2})
        if (t && t != m_pEnd1 && t != m_pEnd2) t->AddDependant(this);
    if (m_pSource) m_pSource->AddDependant(this);
}

int COldLine::HasPoint(const COldPoint* p) const {
    if (!p) return 0;
    if (RefersTo(p) || p == m_pTrim1 || p == m_pTrim2) return 1;
    // LiesOnLine may come back to this line with the same question. The guard answers such a
    // nested call with 0 and so ends the recursion.
    CNestingGuard guard(m_bAskingHas);
    return guard ? p->LiesOnLine(this) : 0;
}

// ---- Operations nothing in the program calls yet.

namespace {

int OnePosition(const COldPoint* p, int size, CPoint* out) {
    CPoint at;
    const int r = p ? p->GetPosition(size, at) : 0;
    if (out) *out = at;
    return r;
}

// A point's position worked out anew (its cached one as the kind's start).
int FreshPosition(const COldPoint* p, int size, CPoint& out) {
    out = CPoint();
    const COldStyle* s = p ? p->GetStyle() : nullptr;
    // The size is checked before it is used to fetch the stored position; out has already been
    // reset for the failing case.
    if (!p || !s || size < 0 || size >= s->GetSizeCount()) return 0;
    const CPoint stored = p->GetStoredPosition(size);
    int x = stored.x, y = stored.y;
    const int r = p->ComputePosition(size, x, y);
    out = CPoint(x, y);
    return r ? 1 : 0;
}

int FreshPair(const COldPoint* a, const COldPoint* b, int size, CPoint* p1, CPoint* p2) {
    CPoint pa, pb;
    // Both are worked out before the results are combined, so a failure of the first does not
    // leave the second output unset.
    const int ra = FreshPosition(a, size, pa);
    const int rb = FreshPosition(b, size, pb);
    if (p1) *p1 = pa;
    if (p2) *p2 = pb;
    return ra && rb ? 1 : 0;
}

int MeasureOver(const COldPoint* a, const COldPoint* b, int size, const COldPoint* from, int x, int y, int* length,
                int* distance) {
    CPoint pa, pb;
    const int ra = OnePosition(a, size, &pa);
    const int rb = OnePosition(b, size, &pb);
    if (length) *length = PointDistance(pa, pb);
    // Any from other than a, null included, measures from b. Length and distance are written even
    // when a position is missing, so the result must be checked.
    if (distance) *distance = PointDistance(from && from == a ? pa : pb, CPoint(x, y));
    return ra && rb ? 1 : 0;
}

}  // namespace

int COldLine::GetEnd1Position(int size, CPoint* out) const { return OnePosition(m_pEnd1, size, out); }

int COldLine::GetEnd2Position(int size, CPoint* out) const { return OnePosition(m_pEnd2, size, out); }

// Bypasses the points' cached positions, unlike GetEndPositions, but marks the size clean in the
// same way.
int COldLine::ComputeEndPositions(int size, CPoint* p1, CPoint* p2) const {
    const int r = FreshPair(m_pEnd1, m_pEnd2, size, p1, p2);
    ClearDirty(size);
    return r;
}

int COldLine::ComputeTrimPositions(int size, CPoint* p1, CPoint* p2) const {
    return FreshPair(m_pTrim1 ? m_pTrim1 : m_pEnd1, m_pTrim2 ? m_pTrim2 : m_pEnd2, size, p1, p2);
}

COldPoint* COldLine::NearestTrimPoint(int size, int x, int y) const {
    COldPoint* t1 = m_pTrim1 ? m_pTrim1 : m_pEnd1;
    COldPoint* t2 = m_pTrim2 ? m_pTrim2 : m_pEnd2;
    CPoint a, b;
    const int ra = OnePosition(t1, size, &a);
    const int rb = OnePosition(t2, size, &b);
    // A point without a position loses to one that has it; with neither there is no answer.
    if (!ra) return rb ? t2 : nullptr;
    if (!rb) return t1;
    const double da = std::hypot(static_cast<double>(a.x) - x, static_cast<double>(a.y) - y);
    const double db = std::hypot(static_cast<double>(b.x) - x, static_cast<double>(b.y) - y);
    // Equal distances give the second point.
    return da < db ? t1 : t2;
}

int COldLine::MeasureFromEnd(int size, const COldPoint* from, int x, int y, int* length, int* distance) const {
    return MeasureOver(m_pEnd1, m_pEnd2, size, from, x, y, length, distance);
}

int COldLine::MeasureFromTrim(int size, const COldPoint* from, int x, int y, int* length, int* distance) const {
    return MeasureOver(m_pTrim1 ? m_pTrim1 : m_pEnd1, m_pTrim2 ? m_pTrim2 : m_pEnd2, size, from, x, y, length,
                       distance);
}

int COldLine::Joins(const COldElement* a, const COldElement* b) const {
    // Without this check two null arguments would match two missing ends.
    if (!m_pEnd1 || !m_pEnd2) return 0;
    return (a == m_pEnd1 && b == m_pEnd2) || (a == m_pEnd2 && b == m_pEnd1) ? 1 : 0;
}

CRect COldLine::GetBoundsWithMargin() const {
    const COldStyle* s = GetStyle();
    const CRect r = GetBounds(s ? s->GetBaseSizeIndex() : 0);
    // An empty rectangle is returned as it is, since growing it would invent an area around
    // nothing.
    return r.IsRectEmpty() ? r : OldGrownRect(r, 1);
}

// Makes one curve for each pair of segment points, running through every known point between them,
// and returns how many were made. The list of pairs is kept, so a second call makes the curves
// again.
int COldLine::SplitAtSegments() {
    COldStyle* s = GetStyle();
    if (!s || m_lstSegmentPoints.IsEmpty()) return 0;
    const int base = s->GetBaseSizeIndex();
    CPoint a, b;
    if (!GetEndPositions(base, &a, &b)) return 0;
    const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y;
    // Every point once, with its place along the line.
    std::vector<std::pair<double, COldPoint*>> order;
    const auto add = [&](COldPoint* p) {
        CPoint at;
        if (!p || !p->GetPosition(base, at)) return;
        for (const auto& o : order)
            if (o.second == p) return;
        // The dot product with the line's direction is not divided by its length, as it serves for
        // sorting only: on a line from (0, 0) to (100, 0), a point at 30 gets 3000 and the far end
        // 10000.
        order.emplace_back((static_cast<double>(at.x) - a.x) * ux + (static_cast<double>(at.y) - a.y) * uy, p);
    };
    add(m_pEnd1);
    add(m_pEnd2);
    for (COldPoint* p : m_lstSegmentPoints) add(p);
    // Points at the same place keep the order they were added in, so an end comes before a segment
    // point lying on it.
    std::stable_sort(order.begin(), order.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    const auto indexOf = [&](const COldPoint* p) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].second == p) return static_cast<long>(i);
        return -1L;
    };
    std::vector<COldPoint*> pairs;
    for (COldPoint* p : m_lstSegmentPoints) pairs.push_back(p);
    int made = 0;
    // A last point without a partner is passed over.
    for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
        const long from = indexOf(pairs[k]), to = indexOf(pairs[k + 1]);
        // Skips pairs with a point that has no position and pairs of one point with itself; the
        // walk below relies on two valid and different indexes.
        if (from < 0 || to < 0 || from == to) continue;
        COldElementList points;
        // Walks in either direction so that the curve starts at the pair's first point. With the
        // order A, P, Q, B, the pair Q, A gives Q, P, A.
        for (long i = from;; i += from < to ? 1 : -1) {
            points.AddTail(order[static_cast<std::size_t>(i)].second);
            if (i == to) break;
        }
        auto* curve = new COldCurvePolyline(s, GetColor(), m_nLineType, m_nLineWidth);
        curve->SetControlPoints(points);
        curve->SetEndPoints(pairs[k], pairs[k + 1]);
        curve->SetVisibleFlag(1);
        curve->MarkDirty(-1);
        // The curve joins the style before it is entered as a dependant of its points.
        s->AddElement(curve);
        curve->RegisterAsDependant();
        ++made;
    }
    return made;
}
