#include "template/elements/TplLabel.h"

#include "template/TplStyle.h"

#include "platform/Archive.h"

#include <cmath>

void CTplLabel::Init(int kind, CTplStyle* style, CTplElement* owner) {
    m_pStyle = style;
    m_pOwner = owner;
    m_nKind = kind;
    if (kind != 3) m_nOrientation = 0;
    m_nOffset = style ? style->GetDefaultOffset() : 0;
    m_bDirty = 1;
}

void CTplLabel::InitKind0(CTplStyle* style, CTplElement* owner) { Init(0, style, owner); }

void CTplLabel::InitKind1(CTplStyle* style, CTplElement* owner) {
    Init(1, style, owner);
    const double angle = 60 * 3.14159265359 / 180;
    m_dA1 = 1.0;
    m_dB1 = -1.0;
    m_dA2 = std::sin(angle);
    m_dB2 = -std::cos(angle);
}

void CTplLabel::InitKind2(CTplStyle* style, CTplElement* owner) { Init(2, style, owner); }
void CTplLabel::InitKind3(CTplStyle* style, CTplElement* owner) { Init(3, style, owner); }
void CTplLabel::InitKind4(CTplStyle* style, CTplElement* owner) { Init(4, style, owner); }

int CTplLabel::Load(CArchive& ar) {
    ar >> m_nKind >> m_nOrientation >> m_nOffset >> m_ptTextOffset >> m_nParts;
    ar >> m_dA1 >> m_dB1 >> m_dA2 >> m_dB2 >> m_bShown;
    m_bDirty = 1;
    return 1;
}

int CTplLabel::Store(CArchive& ar) const {
    ar << m_nKind << m_nOrientation << m_nOffset << m_ptTextOffset << m_nParts;
    ar << m_dA1 << m_dB1 << m_dA2 << m_dB2 << m_bShown;
    return 1;
}

void CTplLabel::CopyFrom(const CTplLabel& other) {
    if (this == &other) return;
    // Every field but the text scale, which drawing sets for itself.
    m_pStyle = other.m_pStyle;
    m_pOwner = other.m_pOwner;
    m_nKind = other.m_nKind;
    m_nOrientation = other.m_nOrientation;
    m_strText = other.m_strText;
    m_ptAnchor1 = other.m_ptAnchor1;
    m_ptAnchor2 = other.m_ptAnchor2;
    m_ptApex = other.m_ptApex;
    m_nOffset = other.m_nOffset;
    m_ptTextOffset = other.m_ptTextOffset;
    m_nParts = other.m_nParts;
    m_dA1 = other.m_dA1;
    m_dB1 = other.m_dB1;
    m_dA2 = other.m_dA2;
    m_dB2 = other.m_dB2;
    m_rcBounds = other.m_rcBounds;
    m_rcText = other.m_rcText;
    m_ptRay1 = other.m_ptRay1;
    m_ptRay2 = other.m_ptRay2;
    m_nArcSense = other.m_nArcSense;
    m_bShown = other.m_bShown;
    m_bDirty = other.m_bDirty;
}

void CTplLabel::Assign(CTplLabel other) {
    CTplStyle* style = m_pStyle;
    CTplElement* owner = m_pOwner;
    CopyFrom(other);
    m_pStyle = style;
    m_pOwner = owner;
}
