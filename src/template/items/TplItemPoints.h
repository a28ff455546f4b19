// What the piece items placed by drafting points share about those points:
// references that keep their kind, mapping into another style by index, and
// the clean-up of hidden points that exist only for their item.
#pragma once

#include <initializer_list>

#include "geometry/PointBounds.h"
#include "platform/Types.h"
#include <vector>

class CTplElement;
class CTplPiece;
class CTplPoint;
class CTplStyle;

// The element as a point; none for another kind.
CTplPoint* AsPoint(CTplElement* e);
// The point at the other's index in this style; none without one.
CTplPoint* MapPoint(const CTplPoint* p, const CTplStyle* from, CTplStyle* to);
// -1 for none.
int PointIndex(const CTplStyle* style, const CTplPoint* p);
// Hidden points go with the item that held them, unless the style is being
// torn down (its elements go anyway) or something else still uses them: an
// element, a dimension, another piece or another item of the piece. The
// item must hold them no longer when this is asked.
void DropHiddenPoints(CTplPiece* piece, CTplStyle* style, const std::vector<CTplPoint*>& points);
inline void DropHiddenPoints(CTplPiece* piece, CTplStyle* style, std::initializer_list<CTplPoint*> points) {
    DropHiddenPoints(piece, style, std::vector<CTplPoint*>(points));
}


// The point at a distance from `from` along the direction to `to` (each step
// rounded); 0, out untouched, when the two coincide: the figure needing the
// direction is not drawn, or sits on its point.
int PointAlong(CPoint from, CPoint to, int distance, CPoint& out);
