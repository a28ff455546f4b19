// CTplPieceGrainLine: a piece's grain line, a straight segment with its own
// ends in every size (stored in the file, or one pair for all sizes in older
// files). It refers to no drafting element.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "geometry/OutlineVertex.h"
#include "platform/Lists.h"

#include <utility>
#include <vector>

class CTplPieceGrainLine : public CTplPieceItem {
public:
    explicit CTplPieceGrainLine(CTplPiece* piece);
    CTplPieceGrainLine(CTplPiece* piece, int sx, int sy, int ex, int ey);

    void SetEnds(int sx, int sy, int ex, int ey);
    void SetEndsAt(int size, int sx, int sy, int ex, int ey);
    void GetBaseEnds(CPoint& start, CPoint& end) const {
        start = m_ptBaseStart;
        end = m_ptBaseEnd;
    }
    // Nothing changes for a size outside the arrays.
    void GetEnds(int size, CPoint& start, CPoint& end) const;
    // Type 1 and the base start, then the base end, both tagged 0, added to
    // what the list already holds.
    int GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out) const;

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    // The line, then the arrowheads of the piece's grain direction, with the
    // device's current pen.
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    // The figure in model units: strokes from, to; none when the size is not
    // drawn. The turn applies to the ends first.
    void GetStrokes(int size, const CPlacement* turn, std::vector<std::pair<CPoint, CPoint>>& out) const;
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;

private:
    CPoint m_ptBaseStart;
    CPoint m_ptBaseEnd;
    std::vector<CPoint> m_aStart;
    std::vector<CPoint> m_aEnd;
};
