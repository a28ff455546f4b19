// CTplPieceKnifePleat1: a knife pleat across the piece between two drafting
// points, as wide at each as its two width formulas give, its two lines
// carried onto the seam and cut lines and folded to the side its fold side
// names. The pleats' common record and the knife pleat's output live here
// too, for the other knife pleats to share.
#pragma once

#include "template/items/TplItemFrame.h"
#include "template/items/TplPiecePleat.h"

#include "geometry/OutlineVertex.h"

#include <vector>

class CTplPoint;

class CTplPieceKnifePleat1 : public CTplFramedItem<CTplPiecePleat> {
public:
    explicit CTplPieceKnifePleat1(CTplPiece* piece);

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* pointA = nullptr;
        CTplPoint* pointB = nullptr;
        CTplFormula widthA;
        CTplFormula widthB;
        int foldSide = 0, notchCode = 0, spareValue = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
    };
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);

    // The shape of a size (A, B, A1, B1, A2, B2, MA, MB), recomputed first
    // when the size is dirty.
    BOOL GetShape(int size, CTplPleatShape& out);
    // 0 without touching out when the piece has no outer outline.
    BOOL GetOuterShape(int size, CTplPleatShape& out);

    BOOL Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override {
        PlotPlacedPleat(size, job, view, placement);
    }
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL Load(CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void FoldIntoBorder(int size, CPointList& outline) override;
    void FoldIntoOuterBorder(int size, CPointList& outline) override;
    void PlotPlacedPleat(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    // Type 7: the pleat lines' ends and the fold points, tagged.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

    // Fields in record order.
    int m_nFoldSide = 0;
    int m_nNotchCode = 0;
    int m_nSpareValue = 0;
    int m_nNotchType = 0;
    int m_nNotchDepth = 0;
    int m_nNotchWidth = 0;

private:
    template <class Device>
    void Output(int size, Device* device, const CViewTransform& view);
    template <class Device>
    void OutputPlaced(int size, Device* device, const CViewTransform& view, const CPlacement& placement);
    // The fold points MA and MB of the pleat lines on the closed outline.
    void FoldPoints(const CPointList& outline, const CPoint (&p)[8], CPoint& ma, CPoint& mb) const;

    std::vector<CTplPleatShape> m_aShapes;
    std::vector<CTplPleatShape> m_aOuterShapes;
};

// A new empty pleat of the built sub-kinds; none for another.
CTplPieceItem* MakePleat(CTplPiece* piece, int subKind);
