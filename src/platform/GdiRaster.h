// GDI's pixel rules for the raster backends: which pixels a one-pixel line
// and an ellipse box cover, computed in closed form so that clipping to the
// device never changes a pixel, and the dash patterns of the styled pens.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// Pixels of the line from a to b in drawing order, a included, b left out
// (the next segment draws it). The major axis advances one pixel per step; the
// minor coordinate is the nearest one, a tie going to the smaller coordinate,
// so a line covers the same pixels in either direction (bar its end pixel).
// Only the steps whose pixel lies inside clip are produced; each pixel comes
// with its step index from a (the dash-pattern position).
struct SRasterPixel {
    CPoint pt;
    std::int64_t step = 0;
};
void RasterizeLine(CPoint a, CPoint b, const CRect& clip, std::vector<SRasterPixel>& out);
// Number of steps (pixels) of the whole line from a to b.
std::int64_t LineSteps(CPoint a, CPoint b);

// One row of a filled figure: pixels left..right inclusive.
struct SRasterSpan {
    LONG y = 0;
    LONG left = 0;
    LONG right = 0;
};

// The ellipse in the half-open box: a pixel belongs to it when its centre lies
// in the ellipse that touches the box's outer pixel edges; the middle row(s)
// and column(s) always reach the box's edges, so thin boxes draw a bar. The figure lies in
// [left, right) x [top, bottom), symmetric in both axes. Rows outside clip are
// skipped and spans are cut to clip. An empty box gives nothing.
void EllipseSpans(const CRect& box, const CRect& clip, std::vector<SRasterSpan>& out);

// Splits the ellipse's pixels into the outline (pixels with a 4-neighbour
// outside the figure) and the interior, both clipped as above. The outline
// comes in order around the centre, starting at the rightmost pixel of the
// middle row and turning towards the top, as styled pens need.
void EllipseOutline(const CRect& box, const CRect& clip, std::vector<CPoint>& outline,
                    std::vector<SRasterSpan>& interior);

// Dash pattern of a cosmetic pen style, in pixels, alternating on and off
// starting with on; empty for solid styles.
const std::vector<int>& PenStylePattern(int style);
// Whether the pixel at this pattern position is on.
bool PenStyleOn(int style, std::int64_t position);
