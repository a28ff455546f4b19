// A piece curve's segments from its first corner as pick records: the curve,
// each segment's control points and type, and its polyline in a size.
#pragma once

#include "tools/PickRecords.h"

#include <vector>

class CGPCurve;

std::vector<CLineRef> CurveSegmentRefs(CGPCurve* curve, int size);
