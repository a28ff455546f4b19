// The drill-hole figure both piece models draw on a point: symbol 0 a circle,
// 1 a cross, 2 a circle with a cross, 3 that with arms on past the circle,
// 4 a rectangle turned by the angle; any other symbol shows nothing. The
// screen radius is at least 3 pixels. Sums near the int limits clamp.
#pragma once

#include "platform/Types.h"

#include <vector>

class CDC;
class CPlacement;
class CPlotJob;
class CViewTransform;

struct CDrillFigure {
    int symbol = 0;
    int radius = 0;  // model units, symbols 0-3
    int width = 0;   // model units, symbol 4
    int height = 0;
    double angle = 0.0;  // degrees, symbol 4
};

struct CDrillStroke {
    enum EKind { kCircle, kMove, kLine } kind;
    CPoint at;
    int radius = 0;
};

// No symbol besides 0-2 bounds like a circle.
constexpr int kNoSquareDrillSymbol = -2147483647 - 1;
// The figure's model bounds about p; squareSymbol (besides 0-2) bounds like a
// circle; another symbol gives (0, 0, 1, 1).
CRect DrillBounds(const CDrillFigure& f, CPoint p, int squareSymbol = kNoSquareDrillSymbol);
// The figure's strokes in device units for the hole at model point p (a
// placement, when given, turns the piece first; the rectangle is then formed
// in model units).
void DrillStrokes(const CDrillFigure& f, CPoint p, const CViewTransform& view, const CPlacement* placement,
                  std::vector<CDrillStroke>& out);
void EmitDrillStrokes(CDC* dc, const std::vector<CDrillStroke>& strokes);
void EmitDrillStrokes(CPlotJob* job, const std::vector<CDrillStroke>& strokes);
