// The notch band both piece models draw at a dart's leg end or along a pleat
// line, and the small drill mark darts carry: one implementation for the
// template pieces and the old-format pieces alike, for a device context and a
// plot job.
//
// A band runs from its base P to its tip Q with a width: its corners form an
// exact parallelogram (base right, base left, tip left, tip right). Styles:
// 1 T, 2 V, 3 U, 4 I, 5 box; any other style draws nothing. A band at most 4
// device units long is a 4-unit stub towards the tip. A band whose two points
// coincide has no direction and draws and plots nothing.
#pragma once

#include "platform/Types.h"

class CDC;
class CPlotJob;
class CViewTransform;

// The corners of the band from P to Q: base right, base left, tip left, tip
// right. 0, the corners all on Q, when P = Q.
int GetNotchCorners(CPoint p, CPoint q, int width, CPoint corners[4]);
void DrawNotch(CDC* dc, const CViewTransform& view, CPoint p, CPoint q, int style, int width);
// A digital cutter takes the whole band as one pleat-mark record (style, then
// P, Q and the four corners in device units); other drivers the strokes.
void PlotNotch(CPlotJob* job, const CViewTransform& view, CPoint p, CPoint q, int style, int width);

// A dart's mark at a model point: kinds 0 circle, 1 plus, 2 circle and plus,
// 3 with ticks past the circle; any other kind draws nothing. The size is a
// radius in model units; on the device it is never under 3 units.
void DrawDartMark(CDC* dc, const CViewTransform& view, CPoint at, int kind, int size);
// A digital cutter takes one mark call of any kind and nothing else.
void PlotDartMark(CPlotJob* job, const CViewTransform& view, CPoint at, int kind, int size);
