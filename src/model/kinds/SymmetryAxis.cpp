// The turned symmetry axis of a piece.
#include "model/kinds/SymmetryAxis.h"

#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"

bool TurnedSymmetryAxis(const CGPattern* piece, int size, const CPlacement& placement, double* a, double* b,
                        double* c) {
    if (!piece || !piece->HasSymmetryAxis()) return false;
    CGDPPoint *first = nullptr, *second = nullptr;
    piece->GetSymmetryAxis(&first, &second);
    // The two points are checked separately because their position counts may differ; on failure
    // a, b and c stay unwritten.
    if (size < 0 || size >= first->GetPosCount() || size >= second->GetPosCount()) return false;
    // Both points are turned before the line is formed, so the coefficients hold in turned
    // coordinates.
    LineCoefficients(placement.Turn(first->GetPos(size)), placement.Turn(second->GetPos(size)), *a, *b, *c);
    return true;
}
