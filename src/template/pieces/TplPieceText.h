// CTplPieceText: a free text on a template piece: a top-left position, lines
// of text and a font whose height is model units. The same in every size; it
// refers to no drafting element. Its turned text box (measured on the screen)
// serves hits and bounds.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "geometry/OutlineVertex.h"

#include <string>

class CTplPieceText : public CTplPieceItem {
public:
    explicit CTplPieceText(CTplPiece* piece);
    CTplPieceText(CTplPiece* piece, CPoint position, const std::string& text, const LOGFONT& font);

    void SetParams(CPoint position, const std::string& text, const LOGFONT& font);
    void GetParams(CPoint& position, std::string& text, LOGFONT& font) const;
    // The box corners from the position, text and font.
    void UpdateBox();
    // Box order: position, corner 1 (top right), corner 3, corner 2 (bottom left).
    void GetCorners(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const;
    // No outline: type code 11 and no vertices.
    void GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out) const;

    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;

private:
    // The piece's rotation in tenths of a degree, for the placed forms.
    int PlacedEscapement() const;

    CPoint m_ptPos;
    std::string m_strText;
    LOGFONT m_lf{};
    CPoint m_ptCorner1;
    CPoint m_ptCorner2;
    CPoint m_ptCorner3;
};
