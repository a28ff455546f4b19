// CGDPText: a text label of the drafting area (design element kind 4): one
// position for every size, a text of one or more lines and a font. Its box is
// measured on the screen at ten pixels a millimetre, so it is the same at
// every zoom; the pick finds a text anywhere inside its box.
#pragma once

#include "model/elements/GDPPrimitive.h"

#include <string>

// Invariant: the box (extent and three corners) follows the position, text
// and font; every change of them measures it again. The font's height and
// width are model units, its escapement tenths of a degree counter-clockwise.
class CGDPText : public CGDPPrimitive {
public:
    CGDPText(CGStyle* owner, COLORREF colour, int visible);

    // The position is the top-left corner of the box before it turns.
    void SetPosition(int x, int y);
    CPoint GetPosition() const { return m_ptPosition; }
    std::string GetText() const { return m_strText; }
    void SetTextAttributes(CPoint position, const std::string& text, const LOGFONT& font);
    void GetTextAttributes(CPoint* position, std::string* text, LOGFONT* font) const;
    // The box outline: position, baseline corner, far corner, lower corner
    // (the list is emptied first).
    void GetBoxCorners(CPointList* corners) const;
    // Inside the box or within 3 units of its outline.
    int IsInside(int x, int y) const;
    // Measures the box again.
    void Update();

    // The extent, the same in every size.
    CRect GetBounds(int size) override;
    // Anywhere in the box: the point itself at distance 0.
    int HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance) override;
    // In the element's colour; the visible flag is the caller's to test.
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    // The same in the given colour; the placement does not apply to a text of
    // the drafting area.
    void DrawPlaced(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                    const CViewTransform& view) override;
    void DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                             const CViewTransform& view) override;
    // Line by line in the job's stroke font at the screen's line spacing; a
    // stroke font that runs wider than the screen font is made smaller.
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGDPPrimitive* other) override;
    // A new text of the owner style, appended to its elements; a text refers
    // to nothing, so the copy lists are not used.
    CGDPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    // Position, font height and width; the box follows.
    void Scale(double factor) override;

private:
    int UnitsPerMM() const;

    CPoint m_ptPosition;
    std::string m_strText;
    LOGFONT m_Font;
    CRect m_rcExtent;
    CPoint m_ptBaseline;  // position + (width, 0), turned
    CPoint m_ptLower;     // position + (0, height), turned
    CPoint m_ptFar;       // position + (width, height), turned
};
