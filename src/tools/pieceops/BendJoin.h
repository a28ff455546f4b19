// Joining two pieces along seams of different shape: A1-A2 on the first
// piece's border, B1-B2 on the second's. The first piece is laid with A1 on
// B1, its join line (the shorter way from A1 to A2) bent to follow B1-B2 a
// millimetre at a time, each strip of the piece turning with its stretch, its
// border rebuilt from the bent outline (curved stretches get new ungraded
// points), its border points' grading turned alike, and then it is joined
// into the second, which is brought up to date in every size (its grain line
// made again).
#pragma once

#include "tools/pieceops/PieceJoin.h"

// False, with nothing changed and beforeChange not called, when a point is
// missing, A1 is A2 or B1 is B2, both pairs are not on one border each, the
// pieces are the same, or a chord is under 5 mm. False after beforeChange when
// the bent piece cannot be joined (the caller takes its entry back).
bool JoinPieces(CGPCtrlPoint* a1, CGPCtrlPoint* a2, CGPCtrlPoint* b1, CGPCtrlPoint* b2, const CJoinOptions& options);
