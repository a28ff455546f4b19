// COldLabel: the dimension annotation a construction point of the oldest
// format carries (a length, a length with leader lines, an angle, equal parts
// or a length along a curve), embedded by value in its owner. The owner says
// whether it is shown and answers what it shows (COldElement's GetLabel*Text
// and GetLabelRatioGeometry, at the base size); the label lays itself out on
// the first GetBounds after ResetLayout. Its bounds take part in the style's
// extent, which places a converted style, so the layout is kept exactly.
//
// The layout is a cache behind const (UI thread only). Text extents come from
// the one screen metrics provider in a copy of the style's label font (its
// first font, height 0 as 1), one UTF-8 character at a time; the text is in
// model units as measured.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>

class CArchive;
class COldStyle;
class COldElement;

// Equal-parts labels of more parts than this bound unite only their first and
// last arcs (the others are translates between them).
constexpr int kOldMaxLabelPartArcs = 1000;

class COldLabel {
public:
    enum : int { kLength = 0, kLeader = 1, kAngle = 2, kRatio = 3, kCurveLength = 4 };

    COldLabel() = default;
    COldLabel(const COldLabel& other) { *this = other; }
    COldLabel& operator=(const COldLabel& other);
    virtual ~COldLabel() = default;

    // Style, owner, kind; the distance ten millimetres at the style's scale;
    // every kind but the ratio sets placement 0.
    void InitLength(COldStyle* style, COldElement* owner) { Init(kLength, style, owner); }
    void InitLeader(COldStyle* style, COldElement* owner);
    void InitAngle(COldStyle* style, COldElement* owner) { Init(kAngle, style, owner); }
    void InitRatio(COldStyle* style, COldElement* owner) { Init(kRatio, style, owner); }
    void InitCurveLength(COldStyle* style, COldElement* owner) { Init(kCurveLength, style, owner); }
    void SetStyle(COldStyle* style) { m_pStyle = style; }
    COldStyle* GetStyle() const { return m_pStyle; }
    void SetOwner(COldElement* owner) { m_pOwner = owner; }
    COldElement* GetOwner() const { return m_pOwner; }

    int IsShown() const { return m_bShown; }
    void SetShown(int shown) { m_bShown = shown; }
    void ResetLayout() { m_bLayoutDirty = 1; }
    int IsLayoutDirty() const { return m_bLayoutDirty; }
    // Text, ends, arm ends, leader anchor, text rectangle and bounds.
    void Layout() const;
    // The text's extent in model units.
    CSize MeasureText() const;
    void PlaceText(int x, int y) const;
    // Empty while hidden; lays out first when dirty.
    CRect GetBounds() const;

    virtual int Load(CArchive& ar);
    virtual int Store(CArchive& ar) const;
    // operator= keeping this label's own style and owner.
    virtual void Assign(COldLabel other);

    int GetKind() const { return m_nKind; }
    int GetPlacement() const { return m_nPlacement; }
    void SetPlacement(int placement) { m_nPlacement = placement, m_bLayoutDirty = 1; }
    int GetDistance() const { return m_nDistance; }
    void SetDistance(int distance) { m_nDistance = distance, m_bLayoutDirty = 1; }
    CPoint GetTextOffset() const { return m_ptTextOffset; }
    int GetDivisions() const { return m_nDivisions; }
    void GetLeaders(double& a1, double& b1, double& a2, double& b2) const {
        a1 = m_dA1, b1 = m_dB1, a2 = m_dA2, b2 = m_dB2;
    }
    // The layout's results.
    const std::string& GetText() const { return m_strText; }
    CPoint GetFirstEnd() const { return m_ptFirst; }
    CPoint GetSecondEnd() const { return m_ptSecond; }
    CPoint GetLeaderAnchor() const { return m_ptAnchor; }
    CRect GetTextRect() const { return m_rcText; }
    CRect GetStoredBounds() const { return m_rcBounds; }
    int GetDirection() const { return m_nDirection; }

    // The sideways shift of the stretch e-f by the distance.
    static CSize SideShift(const CPoint& e, const CPoint& f, int distance);

private:
    void Init(int kind, COldStyle* style, COldElement* owner);
    CRect ComputeBounds() const;

    COldStyle* m_pStyle = nullptr;
    COldElement* m_pOwner = nullptr;
    mutable int m_bLayoutDirty = 1;
    int m_nKind = 0;
    mutable int m_nPlacement = 4;
    mutable std::string m_strText;
    mutable CPoint m_ptFirst;
    mutable CPoint m_ptSecond;
    mutable int m_nDistance = 0;
    CPoint m_ptTextOffset;
    mutable int m_nDivisions = 0;
    mutable int m_nDirection = 0;
    mutable CRect m_rcBounds;
    mutable CRect m_rcText;
    double m_dA1 = 0.0;
    double m_dB1 = 0.0;
    double m_dA2 = 0.0;
    double m_dB2 = 0.0;
    mutable CPoint m_ptAnchor;
    mutable CPoint m_ptArm1;
    mutable CPoint m_ptArm2;
    int m_bShown = 0;
};

// The extent of a text on the screen DC in the font, one UTF-8 character at a
// time plus the DC's character extra between them (the old model's measure,
// shared by its labels and dimensions).
CSize MeasureOldText(LOGFONT font, const std::string& text);
