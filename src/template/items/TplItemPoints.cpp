#include "template/items/TplItemPoints.h"

#include "template/TplStyle.h"
#include "template/pieces/TplPiece.h"
#include "template/points/TplPoint.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "platform/Lists.h"
#include "platform/Rounding.h"

#include <cmath>

#include <vector>

CTplPoint* AsPoint(CTplElement* e) {
    return e && e->GetKind() == CTplElement::kPoint ? static_cast<CTplPoint*>(e) : nullptr;
}

CTplPoint* MapPoint(const CTplPoint* p, const CTplStyle* from, CTplStyle* to) {
    if (!p || !from || !to) return nullptr;
    return to->GetPointAt(from->GetElementIndex(p));
}

int PointIndex(const CTplStyle* style, const CTplPoint* p) { return style && p ? style->GetElementIndex(p) : -1; }

void DropHiddenPoints(CTplPiece* piece, CTplStyle* style, const std::vector<CTplPoint*>& points) {
    if (!style || style->IsBeingDestroyed()) return;
    std::vector<CTplPoint*> done;
    for (CTplPoint* p : points) {
        // A point named twice may be gone after its first turn: asked once.
        bool seen = false;
        for (CTplPoint* d : done) seen = seen || d == p;
        done.push_back(p);
        if (seen || !p || p->IsVisible() || style->FindElement(p) < 0) continue;
        // The style asks the elements and the listed pieces; a piece being
        // taken apart or not listed still answers for its other items.
        if (piece && piece->RefersTo(p)) continue;
        style->RemoveElement(p);
    }
}

int PointAlong(CPoint from, CPoint to, int distance, CPoint& out) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) return 0;
    out = CPoint(RoundClamp(from.x + static_cast<double>(RoundClamp(dx / length * distance))),
                 RoundClamp(from.y + static_cast<double>(RoundClamp(dy / length * distance))));
    return 1;
}
