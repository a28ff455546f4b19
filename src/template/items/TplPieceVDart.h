// The two V-dart bases: a V-dart on the piece's outline, its mouth cut into
// the outline and folded (CTplPieceBorderVDart), and one inside the piece
// (CTplPieceInnerVDart). They hold the marks and notches every V-dart of
// their kind stores, one shape per size, and all drawing, plotting, bounds,
// hits and the folding into the outlines; the sub-kinds place the dart and
// fill the shapes in Recompute.
#pragma once

#include "template/items/TplPieceDart.h"

#include "geometry/OutlineVertex.h"

#include <vector>

class CTplPieceBorderVDart : public CTplPieceDart {
public:
    CTplPieceBorderVDart(CTplPiece* piece, int subKind);

    // The shape of a size, recomputed first when the size is dirty; 0 for a
    // size outside the arrays.
    virtual BOOL GetShape(int size, CTplDartShape& out);
    // 0 without touching out when the piece has no outer outline.
    virtual BOOL GetOuterShape(int size, CTplDartShape& out);

    // The sub-kinds fill the shapes; the base itself computes nothing.
    BOOL Recompute(int) override { return 0; }
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL StoreShape(int size, CArchive& ar) override;
    void GetPolygon(int size, CPointList& out) override;
    void FoldIntoOutline(int size, CPointList& outline) override;
    void FoldIntoOuterOutline(int size, CPointList& outline) override;
    void CutPlot(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlacedDart(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override {
        PlotPlaced(size, job, view, placement);
    }
    // Type 6: the leg ends, the apex and one record of the marks.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

    // Fields in record order.
    int m_nFoldSide = 0;        // 0 at the base point, 1 towards the second leg, 2 towards the first
    int m_nEndMark = 0;         // 0 drill mark, 1 none, 2 centre line from the fold point
    int m_nDrillSymbol = 0;
    int m_nReserved1 = 0;
    int m_nEndMarkDistance = 0;  // from the apex towards the base point
    int m_nDrillRadius = 0;
    int m_nNotchOption = 0;
    int m_nReserved2 = 0;
    int m_nNotchType = 1;
    int m_nNotchDepth = 0;
    int m_nNotchWidth = 0;

protected:
    std::vector<CTplDartShape> m_aShapes;
    std::vector<CTplDartShape> m_aOuterShapes;

private:
    // The shape placed output marks (outermost) and the seam-line one.
    void PlacedShapes(int size, CTplDartShape& outermost, CTplDartShape& seam);
};

class CTplPieceInnerVDart : public CTplPieceDart {
public:
    CTplPieceInnerVDart(CTplPiece* piece, int subKind);

    virtual BOOL GetShape(int size, CTplDartShape& out);

    BOOL Recompute(int) override { return 0; }
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL StoreShape(int size, CArchive& ar) override;
    // Type 9: the leg ends and the apex.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

    // Fields in record order.
    int m_nEndMark = 0;  // 0 drill marks, 1 none, 2 a centre line
    int m_nApexDrillSymbol = 0;
    int m_nReserved1 = 0;
    int m_nApexDrillDistance = 0;
    int m_nApexDrillRadius = 0;
    int m_nLegDrillSymbol = 0;
    int m_nReserved2 = 0;
    int m_nLegDrillDistance = 0;
    int m_nLegDrillRadius = 0;

protected:
    std::vector<CTplDartShape> m_aShapes;
};
