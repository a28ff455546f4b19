// Copies and releases of early curves and pieces: nodes, the common values
// and each kind's own fields (the least forms the early walks need).
#pragma once

class COldEarlyCurve;
class COldEarlyPiece;

// A curve of the same kind (block kinds 14-16 as 8-10) with copies of the
// nodes and fields; mode 0 keeps the points' ids, 1 gives every point id 1, 2
// lets the copy number its points. Null for a kind outside 0-29.
COldEarlyCurve* CloneEarlyCurve(const COldEarlyCurve& curve, int mode = 0);
// A piece with the same values and copies of its curves (node mode as for a
// curve; a curve that cannot be copied is left out), its smooth curve and
// partner marker linked again; not in any list.
COldEarlyPiece* CloneEarlyPiece(const COldEarlyPiece& piece, int mode = 0);
// The first kind-26 curve whose flags mark a partner becomes the partner of
// the piece's first kind-27 curve; one marking a partner the piece lacks has
// its mark cleared and the search goes on.
void LinkEarlyPartnerCurves(COldEarlyPiece& piece);
void FreeEarlyCurveNodes(COldEarlyCurve& curve);
// The early block as a read begins: no pieces (its partner pieces deleted
// too), no sizes, default texts, version 122, 100 units per millimetre.
void ResetEarlyBlock();
