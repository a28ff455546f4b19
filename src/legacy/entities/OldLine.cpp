#include "legacy/entities/OldLine.h"

#include "legacy/entities/OldHelpers.h"

#include "legacy/entities/OldStoredPoints.h"
#include "legacy/style/OldStyle.h"

#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "platform/Archive.h"
#include "platform/NestingGuard.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

COldLine::COldLine(COldStyle* style, WORD color, int lineType, int lineWidth)
    : COldElement(kLine, style, color), m_nLineType(lineType), m_nLineWidth(lineWidth) {}

COldLine::COldLine(COldStyle* style, WORD color, int lineType, int lineWidth, COldPoint* end1, COldPoint* end2,
                   COldLine* source)
    : COldElement(kLine, style, color), m_nLineType(lineType), m_nLineWidth(lineWidth), m_pEnd1(end1),
      m_pEnd2(end2), m_pTrim1(end1), m_pTrim2(end2), m_pSource(source) {}

COldLine::COldLine(COldStyle* style, WORD color, int lineType, int lineWidth, int x1, int y1, int x2, int y2)
    : COldLine(style, color, lineType, lineWidth) {
    m_pEnd1 = m_pTrim1 = new COldPointFree(style, color, x1, y1);
    m_pEnd2 = m_pTrim2 = new COldPointFree(style, color, x2, y2);
    if (style) {
        style->AddElement(m_pEnd1);
        style->AddElement(m_pEnd2);
    }
}

void COldLine::GetEndPoints(COldPoint*& e1, COldPoint*& e2) const {
    e1 = m_bUntrimmed ? m_pEnd1 : m_pTrim1;
    e2 = m_bUntrimmed ? m_pEnd2 : m_pTrim2;
}

void COldLine::UpdateUntrimmed() {
    m_bUntrimmed = (m_pTrim1 == m_pEnd1 && m_pTrim2 == m_pEnd2) || (m_pTrim1 == m_pEnd2 && m_pTrim2 == m_pEnd1);
}

void COldLine::SetTrimPoints(COldPoint* t1, COldPoint* t2) {
    m_pTrim1 = t1;
    m_pTrim2 = t2;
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

int COldLine::GetEndPositions(int size, CPoint* p1, CPoint* p2) const {
    const int r = TwoPositions(m_pEnd1, m_pEnd2, size, p1, p2);
    ClearDirty(size);
    return r;
}

int COldLine::GetTrimPositions(int size, CPoint* p1, CPoint* p2) const {
    COldPoint* t1 = m_pTrim1 ? m_pTrim1 : m_pEnd1;
    COldPoint* t2 = m_pTrim2 ? m_pTrim2 : m_pEnd2;
    return TwoPositions(t1, t2, size, p1, p2);
}

int COldLine::PointAtRatio(int size, const COldPoint* from, double ratio, int* x, int* y) const {
    CPoint p1, p2;
    const int r = GetEndPositions(size, &p1, &p2);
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
    if (p1 == p2) {
        *x = p1.x;
        *y = p1.y;
        return r;
    }
    const double dx = static_cast<double>(other.x) - base.x, dy = static_cast<double>(other.y) - base.y;
    const double k = distance / std::sqrt(dx * dx + dy * dy);
    const CPoint at = AddClamped(base, RoundClamp(dx * k), RoundClamp(dy * k));
    *x = at.x;
    *y = at.y;
    return r;
}

int COldLine::PointAtFormulaDistance(int size, const COldPoint* from, COldFormula formula, int* x, int* y) const {
    return PointAtDistance(size, from, formula.Evaluate(size), x, y);
}

void COldLine::AddSegmentPoints(COldPoint* a, COldPoint* b) {
    m_lstSegmentPoints.AddTail(a);
    m_lstSegmentPoints.AddTail(b);
}

void COldLine::SetVisible(int visible) {
    COldElement::SetVisible(visible);
    if (!visible) {
        m_pTrim1 = m_pEnd1;
        m_pTrim2 = m_pEnd2;
        m_bUntrimmed = 1;
    }
}

CRect COldLine::GetBounds(int size) const {
    CPoint a, b;
    if (!GetTrimPositions(size, &a, &b)) return {};
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), OldClampedAdd(std::max(a.x, b.x), 1), OldClampedAdd(std::max(a.y, b.y), 1));
}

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
    for (COldPoint** slot : {&m_pEnd1, &m_pEnd2, &m_pTrim1, &m_pTrim2})
        if (*slot && *slot == oldElement) *slot = p, changed = 1;
    if (m_pSource && m_pSource == oldElement)
        m_pSource = newElement && newElement->GetKind() == kLine ? static_cast<COldLine*>(newElement) : nullptr;
    if (changed && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

void COldLine::Recompute() {
    if (m_pEnd1) m_pEnd1->Recompute();
    if (m_pEnd2) m_pEnd2->Recompute();
}

namespace {

int SegmentHit(const CPoint& a, const CPoint& b, int x, int y, double tolerance, CPoint* at, double* distance) {
    CPoint near;
    double d = 0.0;
    if (!NearestPointOnSegment(a.x, a.y, b.x, b.y, tolerance, x, y, near, d)) return 0;
    if (at) *at = near;
    if (distance) *distance = d;
    return 1;
}

}  // namespace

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

COldElement* COldLine::Clone() const {
    auto* c = new COldLine(GetStyle(), GetColor(), m_nLineType, m_nLineWidth, m_pEnd1, m_pEnd2);
    c->SetVisible(IsVisible());
    c->SetColor(GetColor());
    return c;
}

void COldLine::LinkReferences() {
    const COldStyle* s = GetStyle();
    m_pEnd1 = OldPointAt(s, m_aIndex[0]);
    m_pEnd2 = OldPointAt(s, m_aIndex[1]);
    m_pTrim1 = OldPointAt(s, m_aIndex[2]);
    m_pTrim2 = OldPointAt(s, m_aIndex[3]);
    m_pSource = OldLineAt(s, m_aIndex[4]);
    if (m_pSource == this) m_pSource = nullptr;
    // A trim point that names no point leaves the line untrimmed.
    if (!m_pTrim1 || !m_pTrim2) {
        m_pTrim1 = m_pEnd1;
        m_pTrim2 = m_pEnd2;
        m_bUntrimmed = 1;
    }
}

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
    if (v < 109 || !visible) {
        m_aIndex[2] = m_aIndex[0];
        m_aIndex[3] = m_aIndex[1];
    }
    m_bUntrimmed = (m_aIndex[2] == m_aIndex[0] && m_aIndex[3] == m_aIndex[1]) ||
                   (m_aIndex[2] == m_aIndex[1] && m_aIndex[3] == m_aIndex[0]);
    return 1;
}

int COldLine::Store(CArchive& ar) const {
    const COldStyle* s = GetStyle();
    ar << static_cast<int>(kLine) << IsVisible() << GetColor() << m_nLineType << m_nLineWidth;
    ar << OldIndexOf(s, m_pEnd1) << OldIndexOf(s, m_pEnd2) << OldIndexOf(s, m_pTrim1) << OldIndexOf(s, m_pTrim2)
       << OldIndexOf(s, m_pSource);
    return 1;
}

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
    if (IsVisible()) {
        if (m_pTrim1) m_pTrim1->SetUsed(1);
        if (m_pTrim2) m_pTrim2->SetUsed(1);
    }
    if (m_pSource) m_pSource->SetUsed(1);
}

void COldLine::RegisterAsDependant() {
    if (m_pEnd1) m_pEnd1->AddDependant(this);
    if (m_pEnd2) m_pEnd2->AddDependant(this);
    for (COldPoint* t : {m_pTrim1, m_pTrim2})
        if (t && t != m_pEnd1 && t != m_pEnd2) t->AddDependant(this);
    if (m_pSource) m_pSource->AddDependant(this);
}

int COldLine::HasPoint(const COldPoint* p) const {
    if (!p) return 0;
    if (RefersTo(p) || p == m_pTrim1 || p == m_pTrim2) return 1;
    CNestingGuard guard(m_bAskingHas);
    return guard ? p->LiesOnLine(this) : 0;
}
