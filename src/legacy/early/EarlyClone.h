// Copies and releases of early curves and pieces: nodes, the common values
// and each kind's own fields (the least forms the early walks need).
#pragma once

class COldEarlyCurve;
class COldEarlyPiece;

// A curve of the same kind with copies of the nodes (ids kept) and fields.
COldEarlyCurve* CloneEarlyCurve(const COldEarlyCurve& curve);
// A piece with the same values and copies of its curves; not in any list.
COldEarlyPiece* CloneEarlyPiece(const COldEarlyPiece& piece);
void FreeEarlyCurveNodes(COldEarlyCurve& curve);
