/*
 * Hands the marks and bands of old-format darts on to the shared notch figures, with separate
 * calls for screen and plotter that take the same arguments. No geometry is worked out here, so a
 * change to those figures shows in the darts as well.
 */
#include "legacy/items/OldPieceDart.h"

#include "model/draw/NotchBand.h"

COldPieceDart::COldPieceDart(COldPiece* piece, int subKind) : COldPieceItem(piece, kDart), m_nSubKind(subKind) {
    // Set after the item base is built, so it replaces whatever id the base started with.
    SetId(0);
}

void COldPieceDart::DrawMark(CDC* dc, const CViewTransform& view, CPoint at, int kind, int size) {
    DrawDartMark(dc, view, at, kind, size);
}

void COldPieceDart::PlotMark(CPlotJob* job, const CViewTransform& view, CPoint at, int kind, int size) {
    PlotDartMark(job, view, at, kind, size);
}

int COldPieceDart::GetBandCorners(CPoint first, CPoint second, int width, CPoint corners[4]) {
    return GetNotchCorners(first, second, width, corners);
}

void COldPieceDart::DrawBand(CDC* dc, const CViewTransform& view, CPoint first, CPoint second, int style,
                             int width) {
    DrawNotch(dc, view, first, second, style, width);
}

void COldPieceDart::PlotBand(CPlotJob* job, const CViewTransform& view, CPoint first, CPoint second, int style,
                             int width) {
    PlotNotch(job, view, first, second, style, width);
}
