// CGPatternText: a text written on a piece (kind 16), anchored at a design
// point of the piece, one string per size (a size may carry its own wording,
// its name for example) and one font; CGTextBox, the box it measures in one
// size.
#pragma once

#include "model/piece/GPPrimitive.h"

#include <string>
#include <vector>

class CGDPPoint;

// The box of a piece text in one size: the anchor corner, the height corner
// (anchor + height), the width corner (anchor + width) and the far corner,
// turned about the anchor by the font's escapement. Its outline in drawing
// order is first, third, fourth, second.
struct CGTextBox {
    CGTextBox() = default;
    CGTextBox(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
        : m_corners{CPoint(x1, y1), CPoint(x2, y2), CPoint(x3, y3), CPoint(x4, y4)} {}
    bool operator==(const CGTextBox&) const = default;
    CPoint m_corners[4];
};

// Invariant: one text and one box per size of the style; a box is valid while
// its size is not marked changed. Ownership: the anchor belongs to the piece.
// The font's height and width are model units, its escapement tenths of a
// degree counter-clockwise.
class CGPatternText : public CGPPrimitive {
public:
    explicit CGPatternText(CGPattern* piece);
    static CGPatternText* CGPatternTextWithAttributes(CGPattern* piece, CGDPPoint* anchor,
                                                      const std::vector<std::string>& texts, const LOGFONT& font);
    static CGPatternText* CGPatternTextFromParams(CGPattern* piece, CGDPPoint* anchor, const LOGFONT& font,
                                                  const std::string& text);

    // Missing texts are empty, surplus ones dropped: one per size. Marks every
    // size changed.
    void SetTextAttributes(CGDPPoint* anchor, const std::vector<std::string>& texts, const LOGFONT& font);
    void GetTextAttributes(CGDPPoint** anchor, std::vector<std::string>* texts, LOGFONT* font) const;
    CGDPPoint* GetAnchor() const { return m_pAnchor; }
    // The box of a size, measured first when the size is marked changed; an
    // empty text measures as a zero box at the anchor.
    void GetTextCorners(int size, CPoint* c0, CPoint* c1, CPoint* c2, CPoint* c3);
    // The box outline c0, c2, c3, c1 (the list is emptied first).
    void GetTextOutline(int size, CPointList* outline);
    // 1 when every size's text is empty once its leading and trailing line
    // breaks are gone; spaces count as text.
    int IsBlank() const;

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Rebuild(int size) override;
    // Inside or on the box outline: the point itself at distance 0; the
    // tolerance does not widen the box.
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    // The text turns with the piece: its escapement less the piece's rotation.
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    // One TextOut per line, the lines spread evenly from the anchor corner
    // towards the height corner.
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    // Files before version 106 hold one text for every size.
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    // Font height and width scale; every size is remeasured.
    void Scale(double factor) override;
    void ResolveRefs() override;
    // A text stands on its anchor.
    int HasRequiredRefs() const override { return m_pAnchor != nullptr; }
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_Texts.size()); }
    // The box of a size, rebuilt when stale; NULL for a size that does not exist.
    const CGTextBox* BoxOf(int size);
    // The font's escapement less the piece's rotation, in 0..3599.
    LONG PlacedEscapement() const;

    CGDPPoint* m_pAnchor = nullptr;
    std::vector<std::string> m_Texts;
    LOGFONT m_Font;
    std::vector<CGTextBox> m_TextBoxes;
    int m_nAnchorIndex = -1;  // read or copied, until ResolveRefs
};

// Adds the piece text's row to the primitive factory (kind 16).
void RegisterPatternTextKind();
