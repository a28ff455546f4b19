#include "legacy/entities/OldStoredPoints.h"

#include "legacy/entities/OldCurve.h"
#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"

void LoadOldPointHead(COldElement& e, CArchive& ar) {
    int visible = 0;
    ar >> visible;
    e.SetVisibleFlag(visible);
    if (e.GetStyle() && e.GetStyle()->GetVersion() > 103) {
        WORD color = 0;
        ar >> color;
        e.SetColor(color);
    }
}

namespace {

void StoreHead(const COldElement& e, CArchive& ar) {
    ar << static_cast<int>(COldElement::kPoint) << e.GetSubKind() << e.IsVisible() << e.GetColor();
}

}  // namespace

// ---- Free and relative points.

COldPointDrafted::COldPointDrafted(COldStyle* style, WORD color, int subKind, int x, int y)
    : COldPoint(style, color, subKind), m_drafted(x, y) {}

void COldPointDrafted::SetDraftedPosition(int x, int y) {
    m_drafted = {x, y};
    MarkDirty(-1);
}

int COldPointDrafted::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const COldStyle* style = GetStyle();
    const CPoint p = IsParametric() || (style && size == style->GetBaseSizeIndex()) ? m_drafted
                                                                                     : GetStoredPosition(size);
    x = p.x;
    y = p.y;
    StoreComputed(size, x, y);
    return 1;
}

int COldPointDrafted::Load(CArchive& ar) {
    LoadOldPointHead(*this, ar);
    ar >> m_drafted.x >> m_drafted.y;
    const COldStyle* style = GetStyle();
    if (!style || style->GetVersion() < 110 || style->GetMode() != 2) return 1;
    int parametric = 1;
    ar >> parametric;
    SetParametric(parametric);
    if (parametric) return 1;
    // A size is at least eight bytes: a damaged count of sizes cannot run on.
    ar.CheckCount(style->GetSizeCount(), 8);
    const int yFirst = GetSubKind() == 1 && style->GetVersion() >= 164;
    for (int size = 0; size < style->GetSizeCount(); ++size) {
        int a = 0, b = 0;
        ar >> a >> b;
        if (yFirst) SetStoredPosition(size, b, a);
        else SetStoredPosition(size, a, b);
        ClearDirty(size);
    }
    return 1;
}

int COldPointDrafted::Store(CArchive& ar) const {
    StoreHead(*this, ar);
    ar << m_drafted.x << m_drafted.y << IsParametric();
    if (IsParametric() || !GetStyle()) return 1;
    for (int size = 0; size < GetStyle()->GetSizeCount(); ++size) {
        int x = 0, y = 0;
        ComputePosition(size, x, y);
        if (GetSubKind() == 1) ar << y << x;
        else ar << x << y;
    }
    return 1;
}

void COldPointDrafted::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != kPoint || other->GetSubKind() != GetSubKind()) return;
    auto* p = static_cast<const COldPointDrafted*>(other);
    SetVisible(p->IsVisible());
    SetColor(p->GetColor());
    m_drafted = p->m_drafted;
}

namespace {
template <class T>
COldElement* CloneDrafted(const T& p) {
    const CPoint d = p.GetDraftedPosition();
    auto* c = new T(p.GetStyle(), p.GetColor(), d.x, d.y);
    c->SetVisible(p.IsVisible());
    return c;
}
}  // namespace

COldElement* COldPointFree::Clone() const { return CloneDrafted(*this); }
COldElement* COldPointRelative::Clone() const { return CloneDrafted(*this); }

// ---- Linked points.

void COldPointLinked::SetLinks(COldElement* a, COldElement* b, int value) {
    m_pA = a;
    m_pB = b;
    m_nValue = value;
    Recompute();
}

void COldPointLinked::GetLinks(COldElement*& a, COldElement*& b, int& value) const {
    a = m_pA;
    b = m_pB;
    value = m_nValue;
}

int COldPointLinked::GetReferences(COldElementList& out) const {
    out.RemoveAll();
    if (m_pA) out.AddTail(m_pA);
    if (m_pB) out.AddTail(m_pB);
    return 1;
}

int COldPointLinked::RefersTo(const COldElement* e) const { return e && (e == m_pA || e == m_pB); }

void COldPointLinked::ReplaceReference(COldElement* oldElement, COldElement* newElement) {
    int changed = 0;
    if (m_pA == oldElement) m_pA = newElement, changed = 1;
    if (m_pB == oldElement) m_pB = newElement, changed = 1;
    if (changed && GetStyle()) GetStyle()->PropagateChange(this, 1);
}

COldElement* COldPointLinked::Clone() const {
    auto* c = static_cast<COldPointLinked*>(NewOldElement(GetStyle(), kPoint, GetSubKind()));
    if (!c) return nullptr;
    c->SetColor(GetColor());
    c->SetLinks(m_pA, m_pB, m_nValue);
    c->SetVisible(IsVisible());
    return c;
}

void COldPointLinked::LinkReferences() {
    m_pA = OldElementAt(GetStyle(), m_nIndexA);
    m_pB = OldElementAt(GetStyle(), m_nIndexB);
}

int COldPointLinked::Load(CArchive& ar) {
    LoadOldPointHead(*this, ar);
    ar >> m_nIndexA >> m_nIndexB >> m_nValue;
    return 1;
}

int COldPointLinked::Store(CArchive& ar) const {
    StoreHead(*this, ar);
    ar << OldIndexOf(GetStyle(), m_pA) << OldIndexOf(GetStyle(), m_pB) << m_nValue;
    return 1;
}

void COldPointLinked::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != kPoint || other->GetSubKind() != GetSubKind()) return;
    auto* p = static_cast<const COldPointLinked*>(other);
    SetVisible(p->IsVisible());
    SetColor(p->GetColor());
    m_nIndexA = OldIndexOf(p->GetStyle(), p->m_pA);
    m_nIndexB = OldIndexOf(p->GetStyle(), p->m_pB);
    m_nValue = p->m_nValue;
}

void COldPointLinked::MarkReferencedUsed() {
    if (m_pA) m_pA->SetUsed(1);
    if (m_pB) m_pB->SetUsed(1);
}

void COldPointLinked::RegisterAsDependant() {
    if (m_pA) m_pA->AddDependant(this);
    if (m_pB) m_pB->AddDependant(this);
}

// ---- Curve-vertex points.

COldPointCurveVertex::COldPointCurveVertex(COldStyle* style, WORD color, int x, int y)
    : COldPoint(style, color, 38), m_drafted(x, y) {}

void COldPointCurveVertex::SetDraftedPosition(int x, int y) {
    m_drafted = {x, y};
    MarkDirty(-1);
}

void COldPointCurveVertex::ReplaceReference(COldElement* oldElement, COldElement* newElement) {
    if (m_pCurve != oldElement) return;
    m_pCurve = newElement;
    if (GetStyle()) GetStyle()->PropagateChange(this, 1);
}

COldElement* COldPointCurveVertex::Clone() const {
    auto* c = new COldPointCurveVertex(GetStyle(), GetColor(), m_drafted.x, m_drafted.y);
    c->SetCurve(m_pCurve);
    c->SetVisible(IsVisible());
    return c;
}

void COldPointCurveVertex::LinkReferences() { m_pCurve = OldCurveAt(GetStyle(), m_nCurveIndex); }

int COldPointCurveVertex::Load(CArchive& ar) {
    LoadOldPointHead(*this, ar);
    int a = 0, b = 0;
    ar >> a >> b;
    if (GetStyle() && GetStyle()->GetVersion() >= 164) m_drafted = {b, a};
    else m_drafted = {a, b};
    ar >> m_nCurveIndex;
    return 1;
}

int COldPointCurveVertex::Store(CArchive& ar) const {
    StoreHead(*this, ar);
    ar << m_drafted.y << m_drafted.x << OldIndexOf(GetStyle(), m_pCurve);
    return 1;
}

void COldPointCurveVertex::CopyFrom(const COldElement* other) {
    if (!other || other->GetKind() != kPoint || other->GetSubKind() != 38) return;
    auto* p = static_cast<const COldPointCurveVertex*>(other);
    SetVisible(p->IsVisible());
    SetColor(p->GetColor());
    m_drafted = p->m_drafted;
    m_nCurveIndex = OldIndexOf(p->GetStyle(), p->m_pCurve);
}

int COldPointCurveVertex::ComputePosition(int size, int& x, int& y) const {
    if (CachedIfClean(size, x, y)) return 1;
    const COldStyle* style = GetStyle();
    const bool base = style && size == style->GetBaseSizeIndex();
    CPoint p = m_drafted;
    if (!IsParametric() && !base) {
        p = GetStoredPosition(size);
    } else if (m_pCurve && !base) {
        CPoint on;
        if (static_cast<const COldCurve*>(m_pCurve)->GetFollowingEndPosition(size, this, on)) p = on;
    }
    x = p.x;
    y = p.y;
    // The size stays dirty: every GetPosition asks the curve again.
    const_cast<COldPointCurveVertex*>(this)->SetStoredPosition(size, x, y);
    return 1;
}
