// What the items that sit on drafting elements (drill holes, point marks,
// assistant lines and curves, buttonholes) share: references linked by kind,
// re-bound by index when a piece is copied into another style, positions that
// may be missing, and the plot pen they set and hand back.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CArchive;
class CPlotJob;
class CTplCurve;
class CTplElement;
class CTplPoint;
class CTplStyle;

// The point at a stored index; another kind, -1 or an index past the end give none.
CTplPoint* TplPointAt(const CTplStyle* style, int index);
CTplCurve* TplCurveAt(const CTplStyle* style, int index);
// The element as that kind, or none.
CTplPoint* TplAsPoint(CTplElement* e);
CTplCurve* TplAsCurve(CTplElement* e);
// -1 for none.
int TplIndexOf(const CTplStyle* style, const CTplElement* e);
// The element of `to` at the index `e` has in `from`, as a point or a curve.
CTplPoint* TplSamePointIn(const CTplStyle* to, const CTplStyle* from, const CTplPoint* e);
CTplCurve* TplSameCurveIn(const CTplStyle* to, const CTplStyle* from, const CTplCurve* e);
// 0 without a point or without a position in the size.
int TplPositionOf(CTplPoint* point, int size, CPoint& out);
// The point's base-size place within the tolerance (distance rounded to units).
int TplHitsPointAtBase(const CTplStyle* style, CTplPoint* point, int x, int y, double tolerance, double* distance);
// The placed plots of items stay off devices without a cutter when the
// settings say so.
int TplSkipsPlacedPlot(const CPlotJob* job);
// The job's current pen gets the line type (with its dash length) and the
// palette colour (a pattern length below 0: the line type's); pen 1 is
// handed back solid in the template pen colour.
void TplSetItemPen(CPlotJob* job, int lineType, int colour, double pattern = -1.0);
void TplResetPenOne(CPlotJob* job);
void TplWritePoint(CArchive& ar, const CPoint& p);
// The stretch of the curve from start to end in the size (out emptied first):
// a closed curve forwards from start with wrap-around, nothing when a point
// lies off it; an open one through its ends, its ends made exact, the
// straight pair when the points are off it. 0 when a position is missing.
int TplCurvePart(CTplCurve* curve, CTplPoint* start, CTplPoint* end, int size, CPointList& out);
