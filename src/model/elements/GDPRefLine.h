// CGDPRefLine: an endless straight guide line of the drafting area (kind 8),
// horizontal or vertical through a point, or through a point at an angle. It is
// the same in every size, shown only with the base size and never plotted.
#pragma once

#include "model/elements/GDPPrimitive.h"

class CGDPRefLine : public CGDPPrimitive {
public:
    enum : int { REF_HORIZONTAL = 1, REF_VERTICAL = 2, REF_ANGLED = 3 };

    CGDPRefLine(CGStyle* owner, COLORREF colour, int visible);

    void SetAxisLine(int orientation, int x, int y);
    void SetAngleLine(int x, int y, double angle);
    void SetPosition(int x, int y);
    int GetOrientation() const { return m_nOrientation; }
    CPoint GetPosition() const { return m_ptPosition; }
    double GetAngle() const { return m_dAngle; }
    // The last paint's visible segment, for snapping and hit tests between paints.
    int IsOffView() const { return m_bOffView; }
    void GetVisibleEnds(CPoint* begin, CPoint* end) const;
    // Clips the line to the view (g_ViewClientRect in model units), stores the
    // visible ends and draws them; nothing for any size but the base size.
    void DrawVisible(int size, CDC* dc, int penStyle, COLORREF colour, const CViewTransform& view);

    CRect GetBounds(int size) override;
    void Invalidate() override {}
    int HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                    const CViewTransform& view) override;
    void DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                             const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGDPPrimitive* other) override;
    CGDPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;

private:
    int m_nOrientation = REF_HORIZONTAL;
    CPoint m_ptPosition;
    double m_dAngle = 0.0;  // radians, orientation 3 only
    CPoint m_ptVisibleBegin;
    CPoint m_ptVisibleEnd;
    int m_bOffView = 1;
};
