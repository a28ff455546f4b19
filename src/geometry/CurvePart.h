// The part of a drafting curve between two of its points, and that part as
// early-piece outline vertices: one rule for every piece model whose
// assistant curves follow a curve of the drafting (sub-kinds 1-8: odd open,
// even closed; 5 and 6 angular, the others smooth).
#pragma once

#include "geometry/OutlineVertex.h"
#include "platform/Lists.h"

#include <vector>

// How the part's points stand to an open curve's natural ends.
struct CCurvePartEnds {
    bool ring = false;         // the curve's first and last points are one element
    bool startIsFirst = false;  // the part's start is that element
    bool endIsFirst = false;    // the part's end is that element
};

// The part of the curve's polyline poly from a to b (the curve's own points'
// places) at the locating scale. A closed curve walks forwards past its end
// and has no fallback (out unchanged when a point is off it); an open one
// gives the whole polyline for a ring from its element to itself, else starts
// exactly at a and ends exactly at b, the straight segment when the points
// are off it. A sub-kind outside 1-8 leaves out as it was.
void CurvePartOf(int subKind, const CPointList& poly, CPoint a, CPoint b, int scale, const CCurvePartEnds& ends,
                 CPointList& out);

// The part as outline vertices: a smooth curve fitted to key points (tag 1 at
// the curve's own points, type 8 for a whole closed curve, else 9); an
// angular one with its inner vertices tagged 2. A part of fewer than two
// vertices becomes the segment a-b. sameEnds: both points are one element.
void CurvePartOutline(CPointList part, int subKind, bool sameEnds, const std::vector<CPoint>& controls, CPoint a,
                      CPoint b, int scale, int& typeCode, CVertexList& out);
