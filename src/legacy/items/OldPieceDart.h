// COldPieceDart: what every dart of an old-format piece shares: its sub-kind
// (fixed when it is made), id 0 until the piece gives it one, the dart
// defaults of the item slots (no bounds, nothing drawn, nothing folded) and
// the slots only darts have: their own outline points, the folding into the
// piece's border and outer line, the placed plot and drawing. The marks and
// bands are the shared figures of model/draw/NotchBand.h.
//
// COldDartShape is a V-dart's five points at one size (geometry's
// CDartShape); a V-dart keeps one per size, cached under its dirty flags.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include "geometry/DartGeometry.h"
#include "platform/Lists.h"

using COldDartShape = CDartShape;
using COldDartShapeArray = std::vector<COldDartShape>;

class COldPieceDart : public COldPieceItem, public CDartSubKinds {
public:
    COldPieceDart(COldPiece* piece, int subKind);

    int GetSubKind() const override { return m_nSubKind; }

    // The dart defaults: no bounds at all (not the item base's 1 x 1).
    CRect GetBounds(int) override { return CRect(0, 0, 0, 0); }
    CRect GetRotatedBounds(int, CPoint, double, double) override { return CRect(0, 0, 0, 0); }

    // The dart's own outline points at a size.
    virtual void GetDartPoints(int, CPointList&) {}
    // A dart on the outline splices itself into the piece's border (or outer)
    // polyline of the size; the inner darts leave it as it is.
    virtual void FoldIntoBorder(int, CPointList&) {}
    virtual void FoldIntoOuterLine(int, CPointList&) {}
    void PlotPlaced(int, CPlotJob*, const CViewTransform&) override {}
    virtual void DrawAtPlacement(int, CDC*, const CViewTransform&) {}

    // A mark at a model point: kinds 0 circle, 1 plus, 2 circle and plus, 3
    // with ticks; others nothing. Never under 3 device units; a digital
    // cutter takes one mark call of any kind.
    static void DrawMark(CDC* dc, const CViewTransform& view, CPoint at, int kind, int size);
    static void PlotMark(CPlotJob* job, const CViewTransform& view, CPoint at, int kind, int size);
    // The band centred on F-S: right and left at F, left and right at S; 0,
    // all on S, when the points coincide (a band without direction draws
    // nothing).
    static int GetBandCorners(CPoint first, CPoint second, int width, CPoint corners[4]);
    static void DrawBand(CDC* dc, const CViewTransform& view, CPoint first, CPoint second, int style, int width);
    static void PlotBand(CPlotJob* job, const CViewTransform& view, CPoint first, CPoint second, int style,
                         int width);

private:
    int m_nSubKind;
};

// A dart's mark on either kind of device, so one drawing routine serves the
// screen and the plotter.
inline void OldDartMark(CDC* dc, const CViewTransform& view, CPoint at, int kind, int size) {
    COldPieceDart::DrawMark(dc, view, at, kind, size);
}
inline void OldDartMark(CPlotJob* job, const CViewTransform& view, CPoint at, int kind, int size) {
    COldPieceDart::PlotMark(job, view, at, kind, size);
}
// The point a distance from `from` towards `to`; on `from` itself when the
// direction is undefined (a mark then sits on its point).
inline CPoint OldTowards(CPoint from, CPoint to, int distance) {
    CPoint at = from;
    PointAlong(from, to, distance, at);
    return at;
}

// A new empty dart of the sub-kind; none for a sub-kind this version does not
// read yet.
COldPieceDart* NewOldPieceDart(COldPiece* piece, int subKind);
