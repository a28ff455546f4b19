/*
 * Ties a notch whose reference points have lost their control points back to its curve.
 * RelinkNotchToCurve reads the placement once, keeps references still on the curve and sends the
 * others through NearestCtrlPoint in the base size. It then writes the placement back with the
 * setter for its mode, but only when a reference differs.
 */
#include "model/edit/NotchRelink.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

#include <climits>

namespace {

CGDPPoint* NearestCtrlPoint(CGPCurve* curve, int size, CPoint to) {
    CGDPPoint* best = nullptr;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < curve->GetCtrlPointCount(); ++i) {
        CGDPPoint* point = curve->GetCtrlPointByIndex(i)->m_pPoint;
        if (!point || size >= point->GetPosCount()) continue;
        const CPoint p = point->GetPos(size);
        // The differences are widened to 64 bits before squaring: 100000 squared is 10000000000,
        // beyond a 32-bit integer.
        const long long dx = static_cast<long long>(p.x) - to.x, dy = static_cast<long long>(p.y) - to.y;
        // The strict comparison keeps the first of equally near points.
        if (dx * dx + dy * dy < bestDistance) bestDistance = dx * dx + dy * dy, best = point;
    }
    return best;
}

}  // namespace

int RelinkNotchToCurve(CGNotchBase* notch) {
    CNotchPlacement p;
    if (!notch) return 0;
    notch->GetPlacement(&p);
    if (!p.curve || p.curve->GetCtrlPointCount() == 0) return 0;
    const CGPattern* piece = notch->GetPattern();
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    const int b = style ? style->GetBaseSizeIndex() : 0;
    auto relinked = [&](CGDPPoint* point) {
        if (point && p.curve->FindCtrlPointByPoint(point)) return point;
        const CPoint near = point && b < point->GetPosCount() ? point->GetPos(b) : notch->LocateOnCurve(b);
        return NearestCtrlPoint(p.curve, b, near);
    };
    CGDPPoint* a = relinked(p.pointA);
    // Only a ratio notch needs its second reference; in the other modes pointB passes unchanged
    // and cannot trigger a relink.
    CGDPPoint* bPoint = p.mode == NOTCH_BY_RATIO ? relinked(p.pointB) : p.pointB;
    if (!a || (a == p.pointA && bPoint == p.pointB)) return 0;
    if (p.mode == NOTCH_BY_RATIO && bPoint) notch->SetByPosition(p.curve, a, bPoint, p.ratios, p.count, p.spacing, p.oneWay);
    else if (p.mode == NOTCH_BY_DISTANCE) notch->SetByDistance(p.curve, a, p.distances, p.count, p.spacing, p.oneWay);
    else notch->SetAtCtrlPoint(p.curve, p.backEdge, a);
    notch->SetModified(-1);
    return 1;
}
