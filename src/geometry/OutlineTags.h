// The tagged vertex outline of a piece, as the early piece records hold it:
// what every piece model whose border runs along the drafting shares once
// its vertices are tagged (0 and 2 corners; 1, 3 and 100 along curves).
#pragma once

#include "geometry/OutlineVertex.h"

#include <vector>

// The curved runs between corners reduced to their key points within the
// tolerance; an outline without corners is one closed run.
std::vector<COutlineVertex> FitCurvedRuns(const std::vector<COutlineVertex>& v, int scale, double tolerance);

// After the first vertex at the mark's place (not a mark vertex itself): a
// vertex tagged 128 holding the arriving width in the high and the leaving
// width in the low 16 bits (each clamped) as x and the corner type as y;
// corners 10-15 add one with the corner length. 0 when no vertex is there.
int InsertMarkVertices(std::vector<COutlineVertex>& v, CPoint at, int arriving, int leaving, int cornerType,
                       int cornerLength);
