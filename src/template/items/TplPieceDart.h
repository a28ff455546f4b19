// CTplPieceDart: what every dart of a template piece shares: its sub-kind, the
// dart defaults of the item slots, the operations through which the piece
// folds darts into its outlines and cuts them, and the two figures every dart
// draws: the drill mark near its end and the notch at the end of a leg.
// CTplDartShape is the geometry a V-dart computes for one size.
#pragma once

#include "template/pieces/TplPieceItem.h"

#include "geometry/PointBounds.h"
#include "platform/Lists.h"
#include "platform/Types.h"

// The outline between the two mouth ends replaced by the run through the cap
// point: the shorter section goes.
void SpliceMouth(int scale, CPointList& outline, CPoint l1, CPoint cap, CPoint l2);

class CTplDartShape {
public:
    CTplDartShape() = default;
    CTplDartShape(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
        : Base(x0, y0), Apex(x1, y1), LegEnd1(x2, y2), FoldPoint(x3, y3), LegEnd2(x4, y4) {}
    void Assign(const CTplDartShape& other) { *this = other; }
    // (min x, min y, max x + 1, max y + 1) over the five points.
    CRect GetBounds() const;
    // The turned points' own extremes (no + 1); empty when there are none.
    CRect GetRotatedBounds(int cx, int cy, double sine, double cosine) const;
    bool operator==(const CTplDartShape&) const = default;

    // The conversion reads the points directly.
    CPoint Base;
    CPoint Apex;
    CPoint LegEnd1;
    CPoint FoldPoint;
    CPoint LegEnd2;
};

class CTplPieceDart : public CTplPieceItem {
public:
    // The sub-kinds (one bit each) a template stores after the kind.
    enum : int {
        kVDart1 = 1,
        kInnerVDart2 = 2,
        kVDart4 = 4,
        kInnerVDart8 = 8,
        kVDart16 = 16,
        kInnerVDart32 = 32,
        kVDart64 = 64,
        kInnerTapered = 128,
        kTapered = 256,
        kDiamond = 512,
    };

    CTplPieceDart(CTplPiece* piece, int subKind);
    int GetSubKind() const { return m_nSubKind; }

    // Every dart class keeps its own per-size arrays in step and then calls
    // the item base itself; the base adds nothing here.
    void InsertSize(int) override {}
    void RemoveSize(int) override {}
    CRect GetBounds(int) override { return CRect(0, 0, 0, 0); }
    CRect GetRotatedBounds(int, double, double, double, double) override { return CRect(0, 0, 0, 0); }

    // The closed dart polygon of a size (darts on the outline).
    virtual void GetPolygon(int, CPointList&) {}
    // Replace the outline between the leg ends by the folded dart, in place.
    virtual void FoldIntoOutline(int, CPointList&) {}
    virtual void FoldIntoOuterOutline(int, CPointList&) {}
    // The dart's part of the piece's knife pass.
    virtual void CutPlot(int, CPlotJob*, const CViewTransform&, const CPlacement&) {}
    virtual void PlotPlacedDart(int, CPlotJob*, const CViewTransform&, const CPlacement&) {}

    // The drill mark at a model point: symbols 0 circle, 1 cross, 2 circle
    // and cross, 3 with ticks; others draw nothing. Radius in model units.
    static void DrawDrillMark(CDC* dc, const CViewTransform& view, CPoint at, int symbol, int radius);
    // A digital cutter takes one mark of any symbol.
    static void PlotDrillMark(CPlotJob* job, const CViewTransform& view, CPoint at, int symbol, int radius);
    // The corners of a notch from the leg end P to Q at its depth, as an exact
    // parallelogram: base right, base left, tip left, tip right. 0, the corners on Q,
    // when P = Q (the notch has no direction). The shared band of NotchBand.h.
    static int GetNotchCorners(CPoint p, CPoint q, int width, CPoint corners[4]);
    // Types 1 T, 2 V, 3 U, 4 I, 5 Box; others draw nothing. A notch of P = Q
    // draws nothing.
    static void DrawLegNotch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int type, int width);
    // A digital cutter takes the whole notch as one call of any type.
    static void PlotLegNotch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int type, int width);

private:
    int m_nSubKind;
};

// The notch and drill mark for either kind of device, so that one drawing
// routine serves the screen and the plotter.
inline void DartNotch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    CTplPieceDart::DrawLegNotch(dc, view, p, q, type, width);
}
inline void DartNotch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int type, int width) {
    CTplPieceDart::PlotLegNotch(job, view, p, q, type, width);
}
inline void DartDrill(CDC* dc, const CViewTransform& view, CPoint at, int symbol, int radius) {
    CTplPieceDart::DrawDrillMark(dc, view, at, symbol, radius);
}
inline void DartDrill(CPlotJob* job, const CViewTransform& view, CPoint at, int symbol, int radius) {
    CTplPieceDart::PlotDrillMark(job, view, at, symbol, radius);
}
