// The free functions the oldest format's model shares: its 256-colour palette,
// the length texts of its early pieces, rounding and scaling of points, and the
// small integer geometry of its early pieces (lines a x + b y = c, feet,
// parallels, segment crossings with their own result codes, fan areas).
// Texts are locale-independent; the inch mark is '"'. Pure but for the
// palette tables, built once (static locals).
#pragma once

#include "platform/Types.h"

#include <cmath>

#include <string>

// Entries 0-7 and 248-255 (and 8-15, repeating 248-255) are the display's
// sixteen fixed colours, 16-71 seven ramps of eight, 72-247 a colour cube
// whose top level (256) wraps to 0 in its byte. Outside 0-255: black.
COLORREF GetOldPaletteColor(int index);
// The first index holding the colour, 0 when none does.
WORD FindOldPaletteIndex(COLORREF color);

// Length units of the texts: 0 inch with fractions (precision = denominator),
// 1 decimal inch, 2 cm, 3 mm, 4 cun (1/30 m); decimals by precision 1-10000.
void OldLengthUnitName(int unit, std::string& out);
void OldLengthToText(int unit, int precision, int length, std::string& out);
// A length in the program's length unit and precision (g_LengthUnit,
// g_LengthPrecision), and that unit's suffix (other units leave out as it is).
void OldLengthText(int length, std::string& out);
void OldUnitSuffix(std::string& out);
void OldInchToText(int unit, int precision, int length, std::string& out);
void OldCmToText(int precision, int length, std::string& out);
void OldMmToText(int precision, int length, std::string& out);
void OldCunToText(int precision, int length, std::string& out);

// Half away from zero, truncated; beyond int (or NaN) clamped as RoundClamp.
int OldRoundHalfAway(double x);
// v + by held in the int range (a damaged file's places may lie at its limits).
int OldClampedAdd(int v, int by);
// r grown by `by` on every side, held in the int range.
CRect OldGrownRect(const CRect& r, int by);
void OldScaleOffsetPoint(int x, int y, int* outX, int* outY, double factor, int dx, int dy);
void OldUnscalePoint(int x, int y, int* outX, int* outY, double factor, int dx, int dy);
void OldRotatePoint(int x, int y, int cx, int cy, double sine, double cosine, int* outX, int* outY);
double OldLineAngle(int x1, int y1, int x2, int y2);
// 1 and the crossing; 0 parallel, 2 the same line (nothing written).
int OldIntersectLines(double a1, double b1, double c1, double a2, double b2, double c2, int* x, int* y);
void OldFootOnLine(int px, int py, double a, double b, double c, int* x, int* y);
// 0 when the segment is shorter than a millimetre of the early units.
int OldParallelLine(int x1, int y1, int x2, int y2, int distance, double* a, double* b, double* c);
// 0 no crossing, 1 a crossing on both, 2 on the lines outside a segment,
// 3 collinear overlap (the first end inside the other), 4 the same segment.
int OldIntersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int* x, int* y);
// A closed list (first point repeated at the end) by a fan from its first
// point: the triangles' areas summed in order. With stopAt the sum ends as
// soon as it reaches stopAt (a comparison with it stays exact).
double OldPolygonArea(const CPoint* points, int count, double stopAt = HUGE_VAL);
double OldDistanceToLine(int px, int py, int x1, int y1, int x2, int y2, int* fx, int* fy);

// The early pieces' model units per millimetre: g_EarlyBlock's (src/legacy/early).
int GetEarlyUnitsPerMM();
