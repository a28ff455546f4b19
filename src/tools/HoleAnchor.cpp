// Picks of whole holes turned into their anchors, and the leg marks a dart or
// pleat leaves on its host curves when it goes.
#include "tools/TKSTool.h"

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

void CTKSTool::SnapPickToHoleAnchor(bool othersFree, const CPoint* cursor) {
    CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind != PICK_PIECE_ELEMENT || !pick.m_pHost) return;
    const int kind = pick.m_pHost->GetKind();
    if (kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE) {
        auto* hole = dynamic_cast<CGHoleRow*>(pick.m_pHost);
        auto* anchor = hole ? dynamic_cast<CGDPPoint*>(hole->GetAnchor()) : nullptr;
        if (anchor && pick.m_nSize >= 0 && pick.m_nSize < anchor->GetPosCount()) {
            pick.m_nKind = PICK_POINT;
            pick.m_pPoint = anchor;
            pick.m_pElement = anchor;
            pick.m_pt = anchor->GetPos(pick.m_nSize);
            pick.m_ptRef = pick.m_pt;
            return;
        }
    } else if (!othersFree) {
        return;
    }
    // Without a cursor the position stays where the pick engine found the
    // element; with one the free point is where the user pointed, which can
    // be a few pixels off the element's outline.
    if (cursor) {
        if (pick.m_pPiece) {
            pick.m_pt = pick.m_pPiece->ScreenToPattern(cursor->x, cursor->y);
        } else if (CGStyle* style = GetStyle()) {
            pick.m_pt = style->ScreenToModel(*cursor);
        }
    }
    pick.m_nKind = PICK_FREE;
    pick.m_pPoint = nullptr;
    pick.m_pElement = nullptr;
    pick.m_pHost = nullptr;
}

namespace {
void MarkCurvePoints(CGPCurve* curve, std::initializer_list<CGDPPoint*> points) {
    if (!curve) return;
    for (CGDPPoint* point : points)
        if (CGPCtrlPoint* cp = point ? curve->FindCtrlPointByPoint(point) : nullptr) cp->m_nType = CPT_CORNER;
}
}  // namespace

void CTKSTool::MarkDartPleatPoints(CGPPrimitive* primitive) {
    if (!primitive) return;
    if (auto* vdart = dynamic_cast<CGVDartBase*>(primitive)) {
        CVDartParams p;
        vdart->GetParams(&p);
        MarkCurvePoints(p.border, {p.legStart, p.legEnd});
    } else if (auto* tapered = dynamic_cast<CGTaperedDartBase*>(primitive)) {
        CTaperedDartParams p;
        tapered->GetParams(&p);
        MarkCurvePoints(p.border, {p.mouthStart, p.mouthEnd});
    } else if (dynamic_cast<CGKnifePleatBase*>(primitive) || dynamic_cast<CGBoxPleatBase*>(primitive)) {
        CPleatParams p;
        static_cast<CGPleat*>(primitive)->GetParams(&p);
        MarkCurvePoints(p.firstBorder, {p.lineStart1, p.lineStart2});
        MarkCurvePoints(p.secondBorder, {p.lineEnd1, p.lineEnd2});
    }
}
