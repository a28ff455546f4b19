// Local shrinkage: a run of border segments, or of assistant lines, of one
// piece stretched along and across the piece's grain line, one end (or the
// middle of both ends) held, the neighbouring lines following the moved ends.
#pragma once

#include "tools/PickRecords.h"

#include <functional>
#include <vector>

class CGPattern;
class CGDPPoint;

// The selection ordered into a chain, in place: segments end to start,
// curves within 10 mm end to end (turned where needed); what never fits is
// dropped.
void ChainSegments(std::vector<CLineRef>* segments);
void ChainCurves(std::vector<CLineRef>* curves, int size, int unitsPerMM);
// The chain's first and last design points.
bool RunEnds(const std::vector<CLineRef>& run, bool curves, CGDPPoint** first, CGDPPoint** last);
// The stretch by 1 / (1 - warp) along the grain and 1 / (1 - weft) across it,
// about the fixed end (null: the middle of the run's ends). beforeChange runs
// once before the first change; false, nothing changed and nothing called,
// without a grain line in the size.
bool ApplyLocalShrinkage(CGPattern* piece, int size, const std::vector<CLineRef>& run, bool curves, CGDPPoint* fixed,
                         double warp, double weft, const std::function<void()>& beforeChange);
// The points of a neighbouring line follow its end E: the run split at E
// when E lies inside, each part mapped about its other end by rotation and
// uniform scale so that the old E lands on the new E.
void ReshapeNeighbour(const std::vector<CGDPPoint*>& points, CGDPPoint* end, const std::vector<CPoint>& oldPositions);
