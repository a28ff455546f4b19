// One border segment as the segment conversion reads it, whatever the
// source format: its element's kind, its bounding points A and B, the
// element's defining points, a spline's end conditions and the polyline of
// the part in every size of the style. Source points are told apart by id
// (equal ids: the same source point) and converted through `convert`, which
// finds or adds the piece's design point.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

class CGDPPoint;

struct CSegmentPoint {
    const void* id = nullptr;
    std::vector<CPoint> positions;  // source units, one per style size
};

struct CSegmentInput {
    int kind = 0;     // 2 straight line, 4 curve
    int subKind = 0;  // a curve's 1 to 8
    CSegmentPoint a, b;
    std::vector<CSegmentPoint> points;  // the curve's defining points in its order
    int hasEndConditions = 0;
    int natural = 0;
    int startFlag = 0;
    CSegmentPoint start;
    int endFlag = 0;
    CSegmentPoint end;
    std::vector<CPointList> polylines;  // the part from A to B, one per style size
    int sourceScale = 1;
    // An assistant curve along the element rather than a border segment: a
    // part of a spline takes A and B as key points where they are not the
    // part's ends, a part of a polygon where they are not its first and
    // last defining points on the part (as for a polyline).
    int assist = 0;
    // An oldest-format open spline: a border's part is refitted with the
    // spline flag and its points are natural spline points, as the whole
    // one's are (an assistant curve's part takes plain spline nodes).
    int oldSpline = 0;
    // The first and last defining points (the whole-curve test of open kinds).
    const void* first = nullptr;
    const void* last = nullptr;
    std::function<CGDPPoint*(const CSegmentPoint&)> convert;
};
