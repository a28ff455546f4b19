// The darts whose legs bend on their way to the apex: CTplPieceTaperedDart
// opens on the outline, placed by the middles of its mouth and bend and its
// apex point, with a full width formula for each of the mouth and the bend.
// CTplQuadDartShape is the geometry it computes for one size.
// CTplPieceInnerTaperedDart lies inside the piece, pointed at its two tips
// and widest where the bisector at a guide point meets the line between
// them; CTplInnerTaperedDartShape is its geometry of a size.
// CTplPieceDiamondDart lies inside the piece on the tapered dart's three
// points and two widths, its legs open at the mouth line, and keeps one
// CTplQuadDartShape per size.
#pragma once

#include "template/items/TplItemFrame.h"
#include "template/items/TplPieceDart.h"

#include "template/items/TplItemShapes.h"

#include "geometry/OutlineVertex.h"
#include "platform/Rounding.h"

#include <vector>

class CTplPoint;
class CPlacement;

// The tapered dart's eight points, shared with the old-format darts.
using CTplQuadDartShape = CQuadDartShape;

class CTplPieceTaperedDart : public CTplFramedItem<CTplPieceDart> {
public:
    explicit CTplPieceTaperedDart(CTplPiece* piece);

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* centrePoint = nullptr;
        CTplPoint* bendCentre = nullptr;
        CTplPoint* apexPoint = nullptr;
        CTplFormula mouthWidth;
        CTplFormula bendWidth;
        int foldDirection = 0, apexMarkMode = 0, apexMarkType = 0, spare1 = 0, apexMarkDistance = 0,
            apexMarkSize = 0, bendMarkType = 0, spare3 = 0, bendMarkInset = 0, bendMarkSize = 0, notchCode = 0,
            spare2 = 0, notchType = 0, notchDepth = 0, notchWidth = 0;
        std::vector<CTplPoint**> Points() { return {&centrePoint, &bendCentre, &apexPoint}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceTaperedDart(CTplPiece* piece, const CParams& params) : CTplPieceTaperedDart(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);
    // The formulas and fields of in, the points kept; every size dirty.
    void SetSettings(const CParams& in) { SetFramedSettings(*this, in); }
    // The formulas and fields; out names no points.
    void GetSettings(CParams& out) const { GetParamsWithoutPoints(*this, out); }
    void GetPointReferences(CTplPoint*& centrePoint, CTplPoint*& bendCentre, CTplPoint*& apexPoint) const {
        centrePoint = m_frame.points[0];
        bendCentre = m_frame.points[1];
        apexPoint = m_frame.points[2];
    }
    // The fifteen fields alone; every size dirty.
    void SetFields(const CParams& in);

    // The shape of a size, recomputed first when the size is dirty; 0 for a
    // size outside the arrays.
    BOOL GetShape(int size, CTplQuadDartShape& out);
    // 0 without touching out when the piece has no outer outline.
    BOOL GetOuterShape(int size, CTplQuadDartShape& out);

    BOOL Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    // With a pen of 0.35 mm on any device; the knife pass takes nothing.
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void GetPolygon(int size, CPointList& out) override;
    void FoldIntoOutline(int size, CPointList& outline) override;
    void FoldIntoOuterOutline(int size, CPointList& outline) override;
    void CutPlot(int, CPlotJob*, const CViewTransform&, const CPlacement&) override {}
    void PlotPlacedDart(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override {
        PlotPlaced(size, job, view, placement);
    }
    // Type 9: the five points of the two legs.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

    // Fields in record order.
    int m_nFoldDirection = 0;  // 0 none, 1 towards the second leg, 2 towards the first
    int m_nApexMarkMode = 0;   // 0 three drill marks, 1 none, 2 a centre line
    int m_nApexMarkType = 0;
    int m_nSpare1 = 0;
    int m_nApexMarkDistance = 0;  // from the apex towards the mouth
    int m_nApexMarkSize = 0;
    int m_nBendMarkType = 0;
    int m_nSpare3 = 0;
    int m_nBendMarkInset = 0;  // from each bend point towards the other
    int m_nBendMarkSize = 0;
    int m_nNotchCode = 0;
    int m_nSpare2 = 0;
    int m_nNotchType = 0;
    int m_nNotchDepth = 0;
    int m_nNotchWidth = 0;

private:
    std::vector<CTplQuadDartShape> m_aShapes;
    std::vector<CTplQuadDartShape> m_aOuterShapes;
};

// The inner tapered dart's five points, shared with the old-format darts.
using CTplInnerTaperedDartShape = CInnerTaperedDartShape;

// A dart inside the piece with one shape per size: the arrays kept in step,
// bounds over the shape, and the same drawing on every device and placed
// (turned with the piece; on a plotter whether it cuts or not).
template <class Shape>
class CTplInnerShapeDart : public CTplFramedItem<CTplPieceDart> {
public:
    CTplInnerShapeDart(CTplPiece* piece, int subKind, std::size_t points, std::size_t formulas)
        : CTplFramedItem(piece, subKind, points, formulas), m_aShapes(static_cast<std::size_t>(GetSizeSlots())) {
        MarkDirty(-1);
    }

    BOOL GetShape(int size, Shape& out) { return ShapeOfSize(*this, m_aShapes, size, out); }

    void InsertSize(int index) override {
        InsertShapeAt(m_aShapes, index);
        CTplPieceItem::InsertSize(index);
    }
    void RemoveSize(int index) override {
        RemoveShapeAt(m_aShapes, index);
        CTplPieceItem::RemoveSize(index);
    }
    CRect GetBounds(int size) override {
        Shape s;
        return GetShape(size, s) ? s.GetBounds() : CRect(0, 0, 0, 0);
    }
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override {
        Shape s;
        return GetShape(size, s) ? s.GetRotatedBounds(RoundClamp(cx), RoundClamp(cy), sine, cosine)
                                 : CRect(0, 0, 0, 0);
    }
    void Draw(int size, CDC* dc, const CViewTransform& view) override {
        Shape s;
        if (dc && GetShape(size, s)) DrawShape(s, dc, view);
    }
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override {
        Shape s;
        if (job && GetShape(size, s)) PlotShape(s, job, view);
    }
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override {
        Shape s;
        if (dc && GetShape(size, s)) DrawShape(s.TurnedBy(placement), dc, view);
    }
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override {
        Shape s;
        if (job && GetShape(size, s)) PlotShape(s.TurnedBy(placement), job, view);
    }
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }

protected:
    virtual void DrawShape(const Shape& s, CDC* dc, const CViewTransform& view) const = 0;
    virtual void PlotShape(const Shape& s, CPlotJob* job, const CViewTransform& view) const = 0;

    std::vector<Shape> m_aShapes;
};

class CTplPieceInnerTaperedDart : public CTplInnerShapeDart<CTplInnerTaperedDartShape> {
public:
    explicit CTplPieceInnerTaperedDart(CTplPiece* piece);

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* tipPoint1 = nullptr;
        CTplPoint* guidePoint = nullptr;
        CTplPoint* tipPoint2 = nullptr;
        CTplFormula width;
        int markMode = 0, tipMarkType = 0, spare1 = 0, tipMarkDistance = 0, tipMarkSize = 0, sideMarkType = 0,
            spare2 = 0, sideMarkDistance = 0, sideMarkSize = 0;
        std::vector<CTplPoint**> Points() { return {&tipPoint1, &guidePoint, &tipPoint2}; }
    };
    // With every parameter, as SetParams takes them.
    CTplPieceInnerTaperedDart(CTplPiece* piece, const CParams& params) : CTplPieceInnerTaperedDart(piece) { SetParams(params); }
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);
    // The formulas and fields of in, the points kept; every size dirty.
    void SetSettings(const CParams& in) { SetFramedSettings(*this, in); }
    // The formulas and fields; out names no points.
    void GetSettings(CParams& out) const { GetParamsWithoutPoints(*this, out); }
    void GetPointReferences(CTplPoint*& tipPoint1, CTplPoint*& guidePoint, CTplPoint*& tipPoint2) const {
        tipPoint1 = m_frame.points[0];
        guidePoint = m_frame.points[1];
        tipPoint2 = m_frame.points[2];
    }
    // The nine marks settings only: no shape depends on them, none is dirty.
    void SetMarkSettings(const CParams& in);

    BOOL Recompute(int size) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    // Type 8: the tips and the sides, round the dart.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

    // Fields in record order.
    int m_nMarkMode = 0;  // 0 four drill marks, 1 none, 2 none and the last side stroked again
    int m_nTipMarkType = 0;
    int m_nSpare1 = 0;
    int m_nTipMarkDistance = 0;  // from each tip towards the other
    int m_nTipMarkSize = 0;
    int m_nSideMarkType = 0;
    int m_nSpare2 = 0;
    int m_nSideMarkDistance = 0;  // from each side point towards the other
    int m_nSideMarkSize = 0;

protected:
    void DrawShape(const CTplInnerTaperedDartShape& s, CDC* dc, const CViewTransform& view) const override;
    void PlotShape(const CTplInnerTaperedDartShape& s, CPlotJob* job, const CViewTransform& view) const override;
};

class CTplPieceDiamondDart : public CTplInnerShapeDart<CTplQuadDartShape> {
public:
    explicit CTplPieceDiamondDart(CTplPiece* piece);

    // What the conversion reads, in its order.
    struct CParams {
        CTplPoint* centrePoint = nullptr;
        CTplPoint* bendCentre = nullptr;
        CTplPoint* apexPoint = nullptr;
        CTplFormula mouthWidth;
        CTplFormula bendWidth;
        int apexMarkMode = 0, apexMarkType = 0, spare1 = 0, apexMarkDistance = 0, apexMarkSize = 0,
            bendMarkType = 0, spare2 = 0, bendMarkInset = 0, bendMarkSize = 0, mouthMarkType = 0, spare3 = 0,
            mouthMarkDistance = 0, mouthMarkSize = 0;
    };
    void GetParams(CParams& out) const;
    // Every size dirty afterwards.
    void SetParams(const CParams& in);
    // The thirteen marks settings only: none is dirty.
    void SetMarkSettings(const CParams& in);

    BOOL Recompute(int size) override;
    BOOL HitTest(int x, int y, double tolerance, double* distance) override;
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    // Type 9: the five points of the two legs.
    int GetOutlineVertices(double, double, int& typeCode, CVertexList& out);

    // Fields in record order.
    int m_nApexMarkMode = 0;  // 0 five drill marks, anything else none
    int m_nApexMarkType = 0;
    int m_nSpare1 = 0;
    int m_nApexMarkDistance = 0;  // from the apex towards the mouth centre
    int m_nApexMarkSize = 0;
    int m_nBendMarkType = 0;
    int m_nSpare2 = 0;
    int m_nBendMarkInset = 0;  // along both cross lines from each end
    int m_nBendMarkSize = 0;
    int m_nMouthMarkType = 0;
    int m_nSpare3 = 0;
    int m_nMouthMarkDistance = 0;  // kept for the conversion only
    int m_nMouthMarkSize = 0;

protected:
    void DrawShape(const CTplQuadDartShape& s, CDC* dc, const CViewTransform& view) const override;
    void PlotShape(const CTplQuadDartShape& s, CPlotJob* job, const CViewTransform& view) const override;
};
