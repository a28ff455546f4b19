// Decorated design lines: the motifs (waves, zigzag, square wave, arcs) that a
// design line repeats every step along its plain polyline, and the decoration
// polyline built from them.
#pragma once

#include "platform/Lists.h"

// Decoration styles of a design line; 1 is the plain line.
enum : int { DECO_PLAIN = 1, DECO_WAVES = 2, DECO_ZIGZAG = 4, DECO_SQUARE = 8, DECO_ARCS = 16 };

// One motif from s towards p, one step long, in model units; out is emptied
// first. unitsPerMM sets the arc flatness. Nothing for s = p.
void BuildDecorationMotif(int style, int variant, CPoint s, CPoint p, double height, double step, int unitsPerMM,
                          CPointList* out);
// At most this many motifs along one polyline (10 m at a step of 1 mm).
constexpr double kMaxDecorationMotifs = 10000.0;

// The decoration polyline of a plain polyline. A step below one unit, a
// height of 0 or less, or a step that would take more than
// kMaxDecorationMotifs motifs cannot make a decoration: the plain polyline
// stands in for it, so the line is still drawn. Styles other than 2, 4, 8, 16
// give nothing.
void BuildDecorationPolyline(int style, int variant, int height, int step, int unitsPerMM, const CPointList& plain,
                             CPointList* out);
