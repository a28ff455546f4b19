// Free helpers over the early pieces the early-block reader and the upgrade
// call while they build a block: the values of mark nodes (code 128) at a
// point, the shorter way round a closed curve, the outline split where a ray
// crosses it, and the darts' ends snapped onto the outline.
#pragma once

class COldCurveNode;
class COldEarlyCurve;
class COldEarlyPiece;

// The mark of a point: the mark node directly after its run gives its type,
// its value B (high) and value A (low). Without one, type 6 and high = low =
// the value interpolated by chord length between the mark before (its A)
// and the mark after (its B), a missing mark counting 0; over a length of 0
// the start value. A null node: type 6, 0, 0.
void GetEarlyNodeMarkValues(const COldEarlyCurve& curve, COldCurveNode* node, int* type, int* high, int* low);
// 1 when the way from a to b along the curve's main nodes (neither size
// copies nor marks) is no longer than the way from b to a, else 0. A node the
// walk never reaches makes that way endless; a == b gives 1.
int IsForwardPathShorter(const COldEarlyCurve& curve, COldCurveNode* a, COldCurveNode* b);
// The first segment of the outline's first-size polyline that the ray from a
// through b crosses gets a following corner (code 2, with its size copies) at
// the crossing, inserted before the next drafted point; that node, or null
// when the ray misses (or the outline has no polyline). The outline's cache
// is rebuilt after a split.
COldCurveNode* SplitEarlyOutlineAtRay(COldEarlyCurve& outline, const COldCurveNode* a, const COldCurveNode* b);
// Every dart (kind 6) puts its two leg ends onto the outline: an outline
// point at the end's place, else the nearest within 2 mm, is marked (0x800)
// and lends the end its per-size positions; a dart with an end farther away
// is removed. Nothing happens without an outline.
void SnapEarlyDartsToOutline(COldEarlyPiece& piece);
