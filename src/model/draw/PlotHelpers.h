// Plot helpers every element's plot operation shares: the point-mark symbol,
// a model polyline through the plot transform (the view's scale and origin,
// rounded per coordinate) and the dash length of a plot line style.
#pragma once

#include "platform/Lists.h"

class CPlotJob;
class CViewTransform;

// An eight-ray star with an octagon through the ray ends, and a second octagon
// of half the size; size in model units. The caller selects pen and colour.
void PlotPointMarkSymbol(CPlotJob* job, int x, int y, double size, const CViewTransform& view);
// Every point to page units, then one polyline (an empty list writes nothing).
void PlotPointList(CPlotJob* job, const CPointList& points, const CViewTransform& view);
// The same as one closed polygon.
void PlotClosedPointList(CPlotJob* job, const CPointList& points, const CViewTransform& view);

// The plot pattern (dash) length of a line type in mm: the three settings for
// types 1 to 3, 3 mm otherwise; never below 1 mm, which a pen cannot draw as
// dashes.
double PlotPatternLengthMM(int lineType);
// The pattern length in millimetres of plot line style 1, 2 or 3 from the
// g_PlotStyleDashLength settings (1/100 mm); 2.0 for any other style.
double GetPlotDashLength(int lineStyle);
