/*
 * Places a point that a curve moves in sizes other than the base size, and carries it through
 * copying and files. ConstructPosition asks the curve or falls back to the drafted position, and
 * returns 1 either way. Load and CopyFrom set just the curve's index; LinkReferences must run
 * afterwards to turn it into the pointer.
 */
#include "template/points/TplPointCurveVertex.h"

#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"

#include "platform/Archive.h"

void CTplPointCurveVertex::SetDraftedPosition(int x, int y) {
    m_ptDrafted = {x, y};
    MarkDirty(-1);
}

int CTplPointCurveVertex::ComputePosition(int size, int& x, int& y) {
    const int result = CTplPoint::ComputePosition(size, x, y);
    // Other sizes stay dirty: the curve moves the point without telling it.
    if (GetStyle() && size != GetStyle()->GetBaseSizeIndex()) MarkDirty(size);
    return result;
}

int CTplPointCurveVertex::ConstructPosition(int size, int& x, int& y) {
    CPoint at;
    if (m_pCurve && size != GetStyle()->GetBaseSizeIndex() && m_pCurve->GetVertexPosition(size, this, at)) {
        x = at.x;
        y = at.y;
    } else {
        x = m_ptDrafted.x;
        y = m_ptDrafted.y;
    }
    return 1;
}

void CTplPointCurveVertex::ReplaceReference(CTplElement* oldElement, CTplElement* newElement) {
    if (!m_pCurve || m_pCurve != oldElement) return;
    // A replacement that is not a curve leaves the pointer null, and the point then takes its
    // drafted position in each size.
    m_pCurve = dynamic_cast<CTplCurve*>(newElement);
    if (GetStyle()) GetStyle()->PropagateChange(this, 1);
}

CTplElement* CTplPointCurveVertex::Clone() const {
    auto* copy = new CTplPointCurveVertex(GetStyle(), GetColor(), m_ptDrafted.x, m_ptDrafted.y);
    copy->SetVisible(IsVisible());
    copy->SetCurve(m_pCurve);
    return copy;
}

void CTplPointCurveVertex::LinkReferences() {
    m_pCurve = dynamic_cast<CTplCurve*>(GetStyle()->GetCurveAt(m_nIdxCurve));
}

int CTplPointCurveVertex::Load(CArchive& ar) {
    LoadHead(ar);
    ar >> m_ptDrafted >> m_nIdxCurve;
    return 1;
}

int CTplPointCurveVertex::Store(CArchive& ar) const {
    ar << static_cast<int>(kPoint) << GetSubKind() << IsVisible() << GetColor() << m_ptDrafted
       << GetStyle()->GetElementIndex(m_pCurve);
    return 1;
}

void CTplPointCurveVertex::CopyFrom(const CTplElement* source) {
    const auto* vertex = dynamic_cast<const CTplPointCurveVertex*>(source);
    if (!vertex) return;
    SetVisibleFlag(vertex->IsVisible());
    SetColor(vertex->GetColor());
    m_ptDrafted = vertex->m_ptDrafted;
    // The index comes from the source's style, while LinkReferences looks it up in this point's
    // style, so the curve must have the same index in both.
    m_nIdxCurve = vertex->GetStyle()->GetElementIndex(vertex->m_pCurve);
}
