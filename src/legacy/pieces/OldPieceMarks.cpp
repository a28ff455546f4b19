#include "legacy/pieces/OldPieceMarks.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "platform/Archive.h"

void COldPiecePointMark::MarkUsedSpans() {
    if (m_pPoint) m_pPoint->SetVisible(1);
}

int COldPiecePointMark::HitTest(CPoint p, double tolerance, double* distance) {
    return HitsPointAtBase(m_pPoint, p, tolerance, distance);
}

void COldPiecePointMark::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pPoint) out.push_back(m_pPoint);
}

int COldPiecePointMark::UsesElement(const COldElement* e) const { return m_pPoint && e == m_pPoint ? 1 : 0; }

void COldPiecePointMark::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    if (!m_pPoint || m_pPoint != oldElement) return;
    m_pPoint = dynamic_cast<COldPoint*>(newElement);
    MarkDirty(-1);
}

CRect COldPiecePointMark::GetBounds(int size) {
    CPoint at;
    if (!m_pPoint || !m_pPoint->GetPosition(size, at)) return CRect();
    return CRect(at.x, at.y, at.x + 1, at.y + 1);
}

CRect COldPiecePointMark::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    CPoint at;
    if (!m_pPoint || !m_pPoint->GetPosition(size, at)) return CRect();
    RotatePointInPlace(at, centre, sine, cosine);
    return CRect(at.x, at.y, at.x + 1, at.y + 1);
}

int COldPiecePointMark::Load(CArchive& ar) {
    int index = -1;
    ar >> m_nColor >> index;
    m_pPoint = OldPointAt(GetStyle(), index);
    return 1;
}

int COldPiecePointMark::Store(CArchive& ar) {
    ar << GetKind() << m_nColor << ElementIndex(m_pPoint);
    return 1;
}

int COldPiecePointMark::GetOutline(int size, double, int& typeCode, CVertexList& out) {
    out.RemoveAll();
    typeCode = 9;
    CPoint at;
    if (m_pPoint) m_pPoint->GetPosition(size, at);
    COutlineVertex v(at.x, at.y, 0);
    v.reserved = m_pPoint ? m_pPoint->GetId() : 0;
    out.AddTail(v);
    out.AddTail(v);
    return 1;
}

void COldPiecePointMark::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPiecePointMark*>(&other);
    if (!src) return;
    m_nColor = src->m_nColor;
    m_pPoint = OldPointAt(GetStyle(), src->ElementIndex(src->m_pPoint));
}

void COldPiecePointMark::MarkElementsUsed() {
    if (m_pPoint) m_pPoint->SetUsed(1);
}

void COldPiecePointMark::RegisterWithElements() {
    if (m_pPoint) m_pPoint->AddReferrer(GetPiece());
}
