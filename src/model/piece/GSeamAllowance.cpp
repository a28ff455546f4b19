// Seam-allowance and stitch-line records of piece control points.
#include "model/piece/GSeamAllowance.h"

#include "model/piece/GPCurve.h"
#include "model/piece/GSeamParam.h"

void CGSeamAllowance::CopyFrom(const CGSeamAllowance& other) {
    m_pOwner = other.m_pOwner;
    m_nWidthBefore = other.m_nWidthBefore;
    m_nWidthAfter = other.m_nWidthAfter;
    m_nCornerType = other.m_nCornerType;
    m_nExtension = other.m_nExtension;
    m_pLink = other.m_pLink;
    m_nLinkPieceIndex = m_nLinkPrimitiveIndex = m_nLinkPointIndex = -1;
}

// A corner linked to another edge follows that edge's shape in every size.
// Any other record keeps its own extension: a cut corner uses it, and a link
// a file gives such a record must not wipe it.
int CGSeamAllowance::GetExtensionInSize(int size) {
    if (!IsLinkedCorner(m_nCornerType) || !m_pLink || !m_pLink->m_pOwner) return m_nExtension;
    CGPCurve* curve = m_pLink->m_pOwner->GetCurve();
    if (!curve) return m_nExtension;
    m_nExtension = curve->ComputeLinkedExtension(size, m_pLink);
    return m_nExtension;
}

void CGStitchGroup::ToArray(int out[kValueCount]) const {
    const int values[kValueCount] = {m_bEnabled,   m_bKeepEnds,  m_nLineType,      m_nPatternType,
                                     m_nDistanceA, m_nDistanceB, m_nDistanceC,     m_nPatternLength,
                                     m_nPatternHeight, m_nLength};
    for (int i = 0; i < kValueCount; ++i) out[i] = values[i];
}

void CGStitchGroup::FromArray(const int in[kValueCount]) {
    int* fields[kValueCount] = {&m_bEnabled,   &m_bKeepEnds,  &m_nLineType,  &m_nPatternType,
                                &m_nDistanceA, &m_nDistanceB, &m_nDistanceC, &m_nPatternLength,
                                &m_nPatternHeight, &m_nLength};
    for (int i = 0; i < kValueCount; ++i) *fields[i] = in[i];
}

CGSeamParam::CGSeamParam(CGPCtrlPoint* owner, const int values[2 * CGStitchGroup::kValueCount])
    : m_pOwner(owner) {
    m_backward.FromArray(values);
    m_forward.FromArray(values + CGStitchGroup::kValueCount);
}
