// Picking over the whole drafting area of a style: the nearest design element,
// crossings of design lines, the nearest design point, and the drafting area's
// drawing and plotting. Searches work in the base size on visible elements.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CDC;
class CPlotJob;
class CViewTransform;
class CGStyle;
class CGDPPrimitive;
class CGDPLine;
class CGPattern;
class CGPPrimitive;
class CGGradeDataLabel;
class CGLengthRecord;
class CDraftIndex;

// kindMask -1 takes every kind. Points count by distance alone; lines by their
// hit test; a visible text whose box holds the point (distance 0) only when no
// point or line is within tol; reference lines, hidden or not, only when
// nothing else is. TRUE when the best candidate lies within the tolerance.
int PickElement(CGStyle* style, int x, int y, double tol, int kindMask, CGDPPrimitive** element, CPoint* point,
                double* distance);
// The nearest crossing of two visible lines; of three lines through one point
// the first pair in list order.
int PickLineCrossing(CGStyle* style, int x, int y, double tol, CGDPLine** first, CGDPLine** second, CPoint* crossing,
                     double* distance);
int PickCrossingOnLine(CGStyle* style, CGDPLine* line, int x, int y, double tol, CGDPLine** other, CPoint* crossing,
                       double* distance);
// The element whose own pick (a point itself, a line its nearest node point)
// is nearest; TRUE when any picked.
int PickDesignPoint(CGStyle* style, int x, int y, double tol, CGDPPrimitive** element, CGDPPrimitive** picked,
                    double* distance);
// The stretch of the line between the crossings (or ends) on either side of
// the point located on it within tol: the foot point, the stretch, and the
// lengths from its start to the foot and from the foot to its end. Crossings of
// one other line closer than 4 units to each other count as one.
int GetLineSectionAt(CGStyle* style, CGDPLine* line, int x, int y, double tol, CPoint* foot, CPointList* section,
                     double* before, double* after);
// The same searches asking a refreshed index (DraftIndex.h) instead of
// walking the style: the same answer whenever the search succeeds (the out
// values after a failed search may differ).
int PickElement(CGStyle* style, const CDraftIndex& index, int x, int y, double tol, int kindMask,
                CGDPPrimitive** element, CPoint* point, double* distance);
int PickLineCrossing(CGStyle* style, const CDraftIndex& index, int x, int y, double tol, CGDPLine** first,
                     CGDPLine** second, CPoint* crossing, double* distance);
int PickCrossingOnLine(CGStyle* style, const CDraftIndex& index, CGDPLine* line, int x, int y, double tol,
                       CGDPLine** other, CPoint* crossing, double* distance);
int PickDesignPoint(CGStyle* style, const CDraftIndex& index, int x, int y, double tol, CGDPPrimitive** element,
                    CGDPPrimitive** picked, double* distance);
int GetLineSectionAt(CGStyle* style, const CDraftIndex& index, CGDPLine* line, int x, int y, double tol,
                     CPoint* foot, CPointList* section, double* before, double* after);
// The grade label nearest to a point of the work area among the shown pieces
// (shadows aside), each asked in its own coordinates; of equal distances the
// later piece wins. TRUE when the best lies within the tolerance.
int PickGradeLabel(CGStyle* style, int screenX, int screenY, double tol, CGGradeDataLabel** label,
                   CGPattern** piece, CGPPrimitive** primitive, double* distance);
// The first shown length record one of whose labels holds the point.
int FindLengthRecordAt(CGStyle* style, int x, int y, CGLengthRecord** record);
// The shown length record whose dimension line is nearest within tol; the
// first in list order of equal distances.
int PickLengthRecord(CGStyle* style, int x, int y, double tol, CGLengthRecord** record, double* distance);
// The shown length records (a hidden record draws and plots nothing).
void DrawLengthRecords(CGStyle* style, CDC* dc, const CViewTransform& view);
void PlotLengthRecords(CGStyle* style, CPlotJob* job, const CViewTransform& view);
// Keeps the view's scale and origin in the style, then draws (or plots) every
// visible design element in the base size and the shown length records.
void DrawDesign(CGStyle* style, CDC* dc, const CViewTransform& view);
void PlotDesign(CGStyle* style, CPlotJob* job, const CViewTransform& view);
// The pieces shown in the work area in their shown sizes: the other sizes
// first, the base size over them, then the piece's shadow in the base size;
// then the shown length records. Only the view scale is kept: each piece is
// placed by its own offset.
void DrawSizes(CGStyle* style, CDC* dc, const CViewTransform& view);
// The shown pieces in every shown size, in size order, then the shown length
// records.
void PlotSizes(CGStyle* style, CPlotJob* job, const CViewTransform& view);

// The parts of the drawing extent, model units, empty when nothing counts:
// the drafting (with g_ShowDrafting: the shown length records and the visible
// design elements in the base size), one piece placed in each shown size, and
// the pieces in the work area that are not shadows (with g_ShowPieces).
CRect DraftingBounds(const CGStyle* style);
CRect PieceShownSizesBounds(const CGStyle* style, CGPattern* piece);
CRect ShownPiecesBounds(const CGStyle* style);
