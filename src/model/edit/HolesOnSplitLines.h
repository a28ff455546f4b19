// Drill holes and buttonholes on a line that was cut into new lines (the
// pleat tool's spread): every new line gets its own row that keeps, size by
// size, the holes of the source row lying on it: how many, how far the first
// is from the line's start and the last from its end. The caller removes the
// source row afterwards. Point lists are in model units.
#pragma once

#include "platform/Lists.h"

#include <vector>

class CGButtonHole;
class CGDPLine;
class CGDrillHole;
class CGHoleRow;
class CGPPrimitive;

// Keeps one point per step of the list: the first of a step while more than
// half a step is left behind it, else the last; a tail of more than half a
// step keeps its last point. No change for a step of 1 or less; a step of the
// list's size or more keeps the first point only.
void ThinOutPoints(std::vector<CPoint>* points, int step);
// Orders the points by their length along the polyline from its first point;
// equal lengths keep their order. scale: model units per mm.
void SortPointsAlongPolyline(int scale, const CPointList& poly, std::vector<CPoint>* points);
// The points lying on the open polyline between its first and last point.
void FilterPointsOnPolyline(int scale, const CPointList& poly, const std::vector<CPoint>& points,
                            std::vector<CPoint>* out);
// Where a drill-hole or buttonhole row puts its holes in a size.
std::vector<CPoint> HolePositions(CGHoleRow* row, int size);
// A length along a line of length L folded onto the nearer end; 0 for L <= 0.
int FoldDistance(int d, int length);

// Per new line, then per size.
struct CHoleSplitMeasure {
    std::vector<std::vector<int>> counts, starts, ends;
};
void MeasureHolesOnPieces(CGHoleRow* source, const std::vector<CGDPLine*>& lines, CHoleSplitMeasure* out);

// One new row per line that keeps a hole in some size, added to the piece, to
// every size the source is in, and to out.
void SplitDrillHoleOverLines(CGDrillHole* source, const std::vector<CGDPLine*>& lines,
                             std::vector<CGPPrimitive*>* out);
void SplitButtonHoleOverLines(CGButtonHole* source, const std::vector<CGDPLine*>& lines,
                              std::vector<CGPPrimitive*>* out);
