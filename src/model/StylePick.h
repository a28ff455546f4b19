// Picking over the whole drafting area of a style: the nearest design element,
// crossings of design lines, the nearest design point, and the drafting area's
// drawing and plotting. Searches work in the base size on visible elements.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CDC;
class CPlotJob;
class CGStyle;
class CGDPPrimitive;
class CGDPLine;

// kindMask -1 takes every kind. Points count by distance alone; lines by their
// hit test; reference lines, hidden or not, only when nothing else is near.
// TRUE when the best candidate lies within the tolerance.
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
// Keeps the view's scale and origin in the style, then draws (or plots) every
// visible design element in the base size.
void DrawDesign(CGStyle* style, CDC* dc, double scale, int originX, int originY);
void PlotDesign(CGStyle* style, CPlotJob* job, double scale, int originX, int originY);
