// What the items that sit on drafting elements (drill holes, point marks,
// assistant lines and curves, buttonholes) share: references linked by kind,
// re-bound by index when a piece is copied into another style, positions that
// may be missing, and the plot pen they set and hand back.
#pragma once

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
// The placed plots of items stay off devices without a cutter when the
// settings say so.
int TplSkipsPlacedPlot(const CPlotJob* job);
// The job's current pen gets the line type (with its dash length) and the
// palette colour; pen 1 is handed back solid in the template pen colour.
void TplSetItemPen(CPlotJob* job, int lineType, int colour);
void TplResetPenOne(CPlotJob* job);
void TplWritePoint(CArchive& ar, const CPoint& p);
