/*
 * Hit-tests a V-dart's shape at the style's base size, which GetShape first recomputes when dirty;
 * without a style nothing is hit.
 */
#include "legacy/items/OldShapedDart.h"

#include "legacy/style/OldStyle.h"

int COldShapedDart::HitTest(CPoint p, double tolerance, double* distance) {
    const COldStyle* style = GetStyle();
    COldDartShape s;
    if (!style || !GetShape(style->GetBaseSizeIndex(), s)) return 0;
    return HitKeysOrInside(p.x, p.y, tolerance, distance, {s.Base, s.Apex, s.LegEnd1, s.FoldPoint, s.LegEnd2},
                           {s.LegEnd1, s.FoldPoint, s.LegEnd2, s.Apex});
}
