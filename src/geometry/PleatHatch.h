// The hatch of a pleat: short slanted strokes, spacing apart across their
// direction, laid over the folded part of a pleat from an anchor line, at most
// count of them. A knife pleat's region is its points 2, 6, 4, 5, 7, 3; a box
// pleat's two halves are 2, 6, 0, 1, 7, 3 and 0, 8, 4, 5, 9, 1, slanted in
// mirror image and the second shifted so that the strokes meet on the middle
// line 0-1 as chevrons. Stateless: the pieces' shape records cache the result.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <functional>

// Which of several crossings at the greatest x (or y) ends a stroke that
// meets its region more than twice: the first in the region's order, or the
// last (the crossings taken in ascending order, first least first).
enum class EHatchGreatest { First, Last };

// Where the strokes of a region lie: from s towards e, step apart along that
// line, at the direction theta (reduced below a half turn); alongX says
// whether a stroke's crossings are ordered by x, else by y.
struct CHatchGrid {
    CDPoint s;
    CDPoint e;
    double step = 0.0;
    double theta = 0.0;
    bool alongX = true;
};

// The grid of count strokes at the direction beta, spacing apart, the first
// offset along the anchor line p -> q (its crossing with the region's
// bounding diagonal, else the strokes spread evenly along that diagonal).
// 0 when no stroke can be laid: an empty region, a spacing under one unit,
// no count, an anchor line of no length, or a diagonal along beta.
int SetUpHatchGrid(const CPointList& region, CPoint p, CPoint q, double beta, int count, int spacing, int offset,
                   CHatchGrid& g);

// The strokes of the grid from `from` on (the step still that of s -> e),
// each the chord its line cuts from the closed region; a line meeting the
// region fewer than twice adds none. `watch` sees each line's coefficients
// (a x + b y + c = 0) before its chord, until it answers true.
void LayHatchGrid(const CHatchGrid& g, CDPoint from, int count, const CPointList& region, EHatchGreatest greatest,
                  CPointList& start, CPointList& end, std::function<bool(double, double, double)> watch = {});

// A knife pleat's strokes: side non-zero anchors them on 4 -> 5 at 60 degrees
// past the direction of 0 -> 1, side 0 on 2 -> 3 at 60 degrees before it.
// Both lists are emptied first.
void LayKnifeHatch(const CPoint (&p)[8], int side, int count, int spacing, int offset, EHatchGreatest greatest,
                   CPointList& start, CPointList& end);

// A box pleat's strokes, both halves. The second half is shifted so that one
// of its strokes passes through x, the middle-line crossing of the second of
// the first two consecutive first-half lines that cross it once each; 1 when
// there was such a point (else the second half lies unshifted). A second half
// whose strokes run along its grid has none. The four lists are emptied first.
int LayBoxHatch(const CPoint (&p)[10], int side, int count, int spacing, int offset, EHatchGreatest greatest,
                CPointList& firstStart, CPointList& firstEnd, CPointList& secondStart, CPointList& secondEnd,
                CPoint& x);
