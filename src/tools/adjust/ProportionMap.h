// How the proportional adjustment carries a run of points when one point C
// moves from O to N: the similar map (a turn and a uniform scale about a fixed
// point F taking O to N) and the two chord maps. Positions are model units;
// the results are rounded once.
#pragma once

#include "platform/Types.h"

// The turn and scale about f that takes o to n; p itself when f equals o.
CPoint MapPointSimilar(CPoint p, CPoint f, CPoint o, CPoint n);
// The chord F-O becoming F-N: p's place along the chord scales with it and its
// offset from the chord keeps its length and turns with it.
CPoint MapPointAlongChord(CPoint p, CPoint f, CPoint o, CPoint n);
// The depth below the chord p1-p2 scaled as C's depth from o to n (measured
// along the perpendicular through o); a point within the threshold of the
// chord stays. False when the chord or C's depth is shorter than the
// threshold (the size keeps its points).
bool ChordDepthScale(CPoint p1, CPoint p2, CPoint o, CPoint n, double threshold, double* scale);
CPoint MapPointDepth(CPoint p, CPoint p1, CPoint p2, double scale, double threshold);
