// The piece's symmetry axis as the line the mirrored halves of holes,
// buttonholes and pictures are drawn about.
#pragma once

class CGPattern;
class CPlacement;

// The coefficients (a x + b y + c = 0) of the line through the axis' two
// points in the size, turned by the placement first; false when the piece
// has no axis there.
bool TurnedSymmetryAxis(const CGPattern* piece, int size, const CPlacement& placement, double* a, double* b,
                        double* c);
