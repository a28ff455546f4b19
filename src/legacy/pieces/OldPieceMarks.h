// The marks of an old-format piece that are not cut.
//
// COldPieceText: a text with its position and font, the same in every size;
// its box is measured on the screen whenever one of them is set. It plots
// (with the plot job's stroke fonts) but does not draw, and refers to no
// element.
//
// COldPiecePointMark: shows one drafting point of the style on the piece. It
// draws nothing; its colour is kept, copied and stored. A mark without a
// point bounds (empty) and hits nothing.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include <string>

class COldPieceText : public COldPieceItem {
public:
    explicit COldPieceText(COldPiece* piece) : COldPieceItem(piece, kText) {}
    COldPieceText(COldPiece* piece, CPoint position, const std::string& text, const LOGFONT& font);

    void SetParams(CPoint position, const std::string& text, const LOGFONT& font);
    void GetParams(CPoint& position, std::string& text, LOGFONT& font) const;
    // The width, height and opposite corners from position, text and font.
    void UpdateBox();
    void GetCorners(CPoint& width, CPoint& height, CPoint& opposite) const {
        width = m_ptWidth;
        height = m_ptHeight;
        opposite = m_ptOpposite;
    }

    // Inside or on the box, whatever the tolerance (distance 0).
    int HitTest(CPoint p, double tolerance, double* distance) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;

private:
    CPoint m_ptPos;
    std::string m_strText;
    LOGFONT m_lf{};
    CPoint m_ptWidth;
    CPoint m_ptHeight;
    CPoint m_ptOpposite;
};

class COldPoint;

class COldPiecePointMark : public COldPieceItem {
public:
    COldPiecePointMark(COldPiece* piece, WORD color) : COldPieceItem(piece, kPointMark), m_nColor(color) {}
    COldPiecePointMark(COldPiece* piece, WORD color, COldPoint* point)
        : COldPieceItem(piece, kPointMark), m_pPoint(point), m_nColor(color) {}

    void SetPoint(COldPoint* point) { m_pPoint = point; }
    void GetPoint(COldPoint*& point) const { point = m_pPoint; }
    void SetColor(WORD color) { m_nColor = color; }
    WORD GetColor() const { return m_nColor; }

    void MarkUsedSpans() override;
    int HitTest(CPoint p, double tolerance, double* distance) override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    // Nothing of the mark is cached: no flag is cleared.
    int Recompute(int) override { return 1; }
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { DrawHighlighted(size, dc, view); }
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    int GetOutline(int size, double, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    COldPoint* m_pPoint = nullptr;
    WORD m_nColor = 0;
};
