// CTplLabel: the dimension annotation a drafting point carries (a distance,
// an angle, equal parts or a length along a curve), embedded by value in its
// owner. It takes its geometry from the owner at the base size and lays
// itself out lazily: every user (bounds, hit tests, drawing, plotting) lays it
// out first while it is dirty. Its text is measured with the style's first
// font on the screen metrics, so the text box is in model units.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CArchive;
class CTplStyle;
class CTplElement;
class CDC;
class CPlotJob;
class CViewTransform;

class CTplLabel;
// What an owner of several labels answers: the first label hit, and all drawn or plotted.
int HitLabelsText(const std::vector<CTplLabel*>& labels, int x, int y, CTplLabel** hit);
int HitLabelsNear(const std::vector<CTplLabel*>& labels, int x, int y, double tolerance, CTplLabel** hit,
                  double* distance);
void DrawLabelsOf(const std::vector<CTplLabel*>& labels, CDC* dc, const CViewTransform& view);
void PlotLabelsOf(const std::vector<CTplLabel*>& labels, CPlotJob* job, const CViewTransform& view);

// Equal-parts labels of more parts than this draw, bound and pick their
// dimension line without arcs.
constexpr int kMaxLabelPartArcs = 1000;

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
    // In model units; empty while hidden.
    CRect GetBounds();
    // On the text box (as last drawn: the enlargement of the minimum height).
    int HitText(int x, int y);
    // Within tolerance of the label's lines or arcs.
    int PickDistance(int x, int y, double tolerance, double* distance);
    // Kind 1: within tolerance of the apex.
    int PickApex(int x, int y, double tolerance, double* distance);
    // Lines with the pen the caller selected; the text in the style's first font.
    void Draw(CDC* dc, const CViewTransform& view);
    void Plot(CPlotJob* job, const CViewTransform& view);

    // Editing.
    void SetOrientation(int orientation) {
        m_nOrientation = orientation;
        m_bDirty = 1;
    }
    void MoveText(int dx, int dy);
    void SetOffsetThrough(int x, int y);
    void SetApexThrough(int x, int y);
    void ToggleLeader();

    // The layout's results (test access).
    std::string GetText() const { return m_strText; }
    CPoint GetAnchor1() const { return m_ptAnchor1; }
    CPoint GetAnchor2() const { return m_ptAnchor2; }
    CPoint GetApex() const { return m_ptApex; }
    CRect GetTextBox() const { return m_rcText; }
    double GetTextScale() const { return m_dTextScale; }
    void EnsureLayout() {
        if (m_bDirty) Layout();
    }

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

    // One arc of the equal parts: the box's centre and half side, and the
    // arc's start and end in the sense of a GDI arc (counterclockwise on the
    // screen). None for fewer than one part or more than kMaxLabelPartArcs.
    struct SPartArc {
        CPoint centre;
        int radius = 0;
        CPoint start;
        CPoint end;
    };
    static std::vector<SPartArc> PartArcs(CPoint anchor1, CPoint anchor2, int offset, int parts);

private:
    void Init(int kind, CTplStyle* style, CTplElement* owner);
    void Layout();
    CSize MeasureText() const;
    void PlaceText(int x, int y);
    void OffsetAnchors(const CPoint& from, const CPoint& to);
    CPoint OffsetVector(const CPoint& from, const CPoint& to) const;
    void ResolveOrientation();
    // Kind 2: the shown arc's start and end ray points.
    void ArcEnds(CPoint& start, CPoint& end) const;
    // Too many parts to bridge: the dimension line stands for them.
    int ShowsPartsAsLine() const { return m_nParts > kMaxLabelPartArcs; }
    // The orientation the text is laid out and drawn in (a damaged value as 0).
    int TextOrientation() const { return m_nOrientation >= 0 && m_nOrientation <= 3 ? m_nOrientation : 0; }
    template <class Sink>
    void EmitLines(const CViewTransform& view, const CRect& box, Sink& sink) const;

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
    // Kind 4: the curve stretch moved by the offset, from the last layout.
    CPointList m_lstPath;
};
