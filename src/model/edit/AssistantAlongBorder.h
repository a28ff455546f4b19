// Assistant curves whose ends lie on the piece's border follow it in every
// size: each end is tied to the border it lies on (within 5 mm in the base
// size) and placed in the other sizes at the same share of the border's
// segment; the curve is rebuilt in all sizes. The base size never changes.
#pragma once

#include <vector>

class CGDPPoint;
class CGPattern;
class CGPPrimitive;

// Ties the point to the first border of the list that passes within tol of
// it in the base size and grades it along that border; the index of that
// border, or -1 (nothing changed).
int AttachPointToBorder(CGDPPoint* point, const std::vector<CGPPrimitive*>& borders, double tol);
void GradeAssistantCurvesAlongBorder(CGPattern* piece);
