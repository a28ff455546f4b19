// CTplLabel: the dimension annotation a drafting point carries (a distance,
// an angle, equal parts or a length along a curve), embedded by value in its
// owner. This form keeps the fields, the set-up of each kind, the 60-byte
// stored record, copying and the shown flag; it takes no layout yet, so its
// bounds stay empty.
#pragma once

#include "platform/Types.h"

#include <string>

class CArchive;
class CTplStyle;
class CTplElement;

class CTplLabel {
public:
    CTplLabel() = default;
    CTplLabel(const CTplLabel& other) { CopyFrom(other); }
    CTplLabel& operator=(const CTplLabel& other) {
        CopyFrom(other);
        return *this;
    }
    virtual ~CTplLabel() = default;

    void InitKind0(CTplStyle* style, CTplElement* owner);
    void InitKind1(CTplStyle* style, CTplElement* owner);
    void InitKind2(CTplStyle* style, CTplElement* owner);
    void InitKind3(CTplStyle* style, CTplElement* owner);
    void InitKind4(CTplStyle* style, CTplElement* owner);
    void SetStyle(CTplStyle* style) { m_pStyle = style; }
    void SetOwner(CTplElement* owner) { m_pOwner = owner; }
    CTplElement* GetOwner() const { return m_pOwner; }

    void MarkDirty() { m_bDirty = 1; }
    int IsDirty() const { return m_bDirty; }
    int IsShown() const { return m_bShown; }
    void SetShown(int shown) { m_bShown = shown; }
    CRect GetBounds() const { return m_bShown ? m_rcBounds : CRect(); }

    // Kind, orientation, offset, text offset, parts, four leader
    // coefficients, shown flag: 60 bytes.
    virtual int Load(CArchive& ar);
    virtual int Store(CArchive& ar) const;
    void CopyFrom(const CTplLabel& other);
    // CopyFrom while this label's own style and owner stay.
    virtual void Assign(CTplLabel other);

    int GetKind() const { return m_nKind; }
    int GetOrientation() const { return m_nOrientation; }
    int GetOffset() const { return m_nOffset; }
    void SetOffset(int offset) { m_nOffset = offset; }
    CPoint GetTextOffset() const { return m_ptTextOffset; }
    int GetParts() const { return m_nParts; }
    void GetLeaders(double& a1, double& b1, double& a2, double& b2) const {
        a1 = m_dA1;
        b1 = m_dB1;
        a2 = m_dA2;
        b2 = m_dB2;
    }

private:
    void Init(int kind, CTplStyle* style, CTplElement* owner);

    CTplStyle* m_pStyle = nullptr;
    CTplElement* m_pOwner = nullptr;
    int m_bDirty = 1;
    int m_nKind = 0;
    int m_nOrientation = 4;
    std::string m_strText;
    CPoint m_ptAnchor1;
    CPoint m_ptAnchor2;
    int m_nOffset = 0;
    CPoint m_ptTextOffset;
    int m_nParts = 0;
    int m_nArcSense = 0;
    CRect m_rcBounds;
    CRect m_rcText;
    double m_dA1 = 0.0;
    double m_dB1 = 0.0;
    double m_dA2 = 0.0;
    double m_dB2 = 0.0;
    CPoint m_ptApex;
    CPoint m_ptRay1;
    CPoint m_ptRay2;
    int m_bShown = 0;
    double m_dTextScale = 1.0;
};
