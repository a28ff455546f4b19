#include "legacy/pieces/OldPieceButtonHole.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "platform/Archive.h"

COldPieceButtonHole::COldPieceButtonHole(COldPiece* piece, int subKind, COldPoint* anchor)
    : COldPieceItem(piece, kButtonHole), m_nSubKind(subKind), m_pAnchor(anchor) {
    m_aParams.assign(static_cast<std::size_t>(ParamCount(subKind)), 0);
}

int COldPieceButtonHole::ParamCount(int subKind) {
    switch (subKind) {
    case 64:
    case 256: return 2;
    case 1:
    case 2:
    case 128: return 3;
    case 32: return 4;
    case 4:
    case 8:
    case 16: return 5;
    default: return 0;
    }
}

void COldPieceButtonHole::SetAngle(double degrees) {
    m_dAngle = degrees;
    MarkDirty(-1);
}

int COldPieceButtonHole::SetParams(const std::vector<int>& params, double angle) {
    for (std::size_t i = 0; i < m_aParams.size(); ++i) m_aParams[i] = i < params.size() ? params[i] : 0;
    m_dAngle = angle;
    MarkDirty(-1);
    return 1;
}

void COldPieceButtonHole::GetParams(COldPoint*& anchor, std::vector<int>& params, double& angle) const {
    anchor = m_pAnchor;
    params = m_aParams;
    angle = m_dAngle;
}

int COldPieceButtonHole::HitTestElement(CPoint p, double tolerance, COldElement** element, double* distance) {
    const COldStyle* style = GetStyle();
    if (!m_pAnchor || !style || !m_pAnchor->HitTest(p.x, p.y, tolerance, style->GetBaseSizeIndex(), nullptr, distance))
        return 0;
    if (element) *element = m_pAnchor;
    return 1;
}

void COldPieceButtonHole::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pAnchor) out.push_back(m_pAnchor);
}

int COldPieceButtonHole::UsesElement(const COldElement* e) const { return m_pAnchor && e == m_pAnchor ? 1 : 0; }

void COldPieceButtonHole::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    if (OldReplaceRef(m_pAnchor, oldElement, newElement)) MarkDirty(-1);
}

int COldPieceButtonHole::Load(CArchive& ar) {
    int anchor = -1;
    ar >> anchor;
    m_pAnchor = OldPointAt(GetStyle(), anchor);
    for (int& p : m_aParams) ar >> p;
    ar >> m_dAngle;
    return 1;
}

int COldPieceButtonHole::Store(CArchive& ar) {
    ar << GetKind() << m_nSubKind << ElementIndex(m_pAnchor);
    for (int p : m_aParams) ar << p;
    ar << m_dAngle;
    return 1;
}

void COldPieceButtonHole::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceButtonHole*>(&other);
    if (!src || src->m_nSubKind != m_nSubKind) return;
    m_aParams = src->m_aParams;
    m_dAngle = src->m_dAngle;
    m_pAnchor = OldPointAt(GetStyle(), src->ElementIndex(src->m_pAnchor));
}

void COldPieceButtonHole::MarkElementsUsed() {
    if (m_pAnchor) m_pAnchor->SetUsed(1);
}

void COldPieceButtonHole::RegisterWithElements() {
    if (m_pAnchor) m_pAnchor->AddReferrer(GetPiece());
}
