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
    virtual void PlotPlaced(int, CPlotJob*, const CViewTransform&) {}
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

// The shape of a size from the per-size cache, recomputed first when the
// size is dirty; 0 for a size outside the cache.
int OldShapeOfSize(COldPieceItem& item, const COldDartShapeArray& shapes, int size, COldDartShape& out);
// The shape stored for a size (nothing outside the cache).
void OldKeepShape(COldDartShapeArray& shapes, int size, const COldDartShape& s);

// A new empty dart of the sub-kind; none for a sub-kind this version does not
// read yet.
COldPieceDart* NewOldPieceDart(COldPiece* piece, int subKind);
