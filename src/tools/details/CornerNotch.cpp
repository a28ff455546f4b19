// Corner notches: where the seam allowance of a piece changes at a corner,
// a notch at the corner's control point on one or both sides (side 1 where
// the stretch after the point starts, side 0 where the one before it ends).
#include "tools/details/Notch.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Corner control points: plain corners and the other corner type.
constexpr int kCornerTypeBits = 0x11;

}  // namespace

int CTNotch::CanAddCornerNotch(int size, CGDPPoint* point, int side) {
    if (!point) return 0;
    CGPattern* piece = point->GetOwnerPattern();
    if (!piece) return 0;
    CGPPrimitive* found = nullptr;
    piece->FindInSize(size, 1, &found);
    if (auto* border = dynamic_cast<CGPCurve*>(found)) {
        POSITION at = nullptr;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
            const POSITION here = pos;
            if (border->GetNextCtrlPoint(pos)->m_pPoint == point) {
                at = here;
                break;
            }
        }
        CGPCtrlPoint* c = at ? border->GetCtrlPointAt(at) : nullptr;
        if (c && (c->m_nType & kCornerTypeBits)) {
            int start = 0, end = 0, corner = 0, extension = 0;
            if (border->GetSeamAllowanceAt(point, &start, &end, &corner, &extension) && (side ? start : end) == 0)
                return 0;
            // The neighbours round the closed outline.
            POSITION p = at, n = at;
            border->GetPrevCtrlPoint(p);
            border->GetNextCtrlPoint(n);
            CGPCtrlPoint* before =
                p ? border->GetCtrlPointAt(p) : border->GetCtrlPointByIndex(border->GetCtrlPointCount() - 1);
            CGPCtrlPoint* after = n ? border->GetCtrlPointAt(n) : border->GetCtrlPointByIndex(0);
            if (before && after && before->m_pPoint && after->m_pPoint && (before->m_nType & kCornerTypeBits) &&
                (after->m_nType & kCornerTypeBits)) {
                const CPoint here = point->GetPos(size);
                double cosA = 0.0, sinA = 0.0;
                AngleCosSin(here, before->m_pPoint->GetPos(size), here, after->m_pPoint->GetPos(size), cosA, sinA);
                if (std::fabs(sinA) < std::sin(2.3561944901925003)) return 0;
            }
        }
    }
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        auto* notch = dynamic_cast<CGNotch*>(piece->GetNextInSize(size, pos));
        if (!notch || notch->GetPlacementMode() != NOTCH_AT_CTRL_POINT) continue;
        CNotchPlacement p;
        notch->GetPlacement(&p);
        if (p.pointA == point && (p.backEdge != 0) == (side != 0)) return 0;
    }
    return 1;
}

CGNotch* CTNotch::AddCornerNotch(CGPCtrlPoint* point, int side) {
    CGPCurve* curve = point ? point->GetCurve() : nullptr;
    if (!curve || !point->m_pPoint || !GetStyle()) return nullptr;
    CGNotch* notch = NewNotchOn(curve);
    notch->SetAtCtrlPoint(curve, side, point->m_pPoint);
    // The corner placement keeps no angle, count or spacing of its own.
    notch->SetNotchAttributes(DefaultNotchAttributes(curve));
    notch->SetModified(-1);
    return notch;
}

int CTNotch::AddCornerNotchesIfFree(int size, CGPCtrlPoint* point, int side) {
    if (!point || !CanAddCornerNotch(size, point->m_pPoint, side)) return 0;
    return AddCornerNotch(point, side) != nullptr;
}

int CTNotch::AddCornerNotchesAtPoints(const std::vector<CGPCtrlPoint*>& points) {
    CGStyle* style = GetStyle();
    if (points.empty() || !style) return 0;
    m_bUndoPushed = SaveUndo();
    const int b = style->GetBaseSizeIndex();
    int made = 0;
    for (CGPCtrlPoint* point : points) {
        made += AddCornerNotchesIfFree(b, point, 1);
        made += AddCornerNotchesIfFree(b, point, 0);
    }
    // Every side already notched: no empty step in the undo list.
    if (!made && m_bUndoPushed) DropUndo();
    Reset();
    Redraw();
    return made;
}

int CTNotch::AddCornerNotchesNearPoint(int size, CPoint point, const CLineRef& segment) {
    auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
    CGStyle* style = GetStyle();
    if (!curve || !style || segment.m_CtrlPoints.size() < 2) {
        Reset();
        Redraw();
        return 0;
    }
    CPointList polyline, before;
    curve->BuildSegmentPolyline(segment.m_nSegmentKind, style->GetBaseSizeIndex(), SegmentCtrlPoints(segment),
                                &polyline);
    double whole = 0.0, part = 0.0;
    PolylineLengthEx(polyline, whole);
    PolylineStartToPoint(style->GetUnitsPerMM(), polyline, point.x, point.y, before);
    PolylineLengthEx(before, part);
    int made = 0;
    if (part <= 2.0 * whole / 3.0) made += AddCornerNotchesIfFree(size, segment.m_CtrlPoints.front(), 0);
    if (part >= whole / 3.0) made += AddCornerNotchesIfFree(size, segment.m_CtrlPoints.back(), 1);
    return made;
}

int CTNotch::AddCornerNotchesOnCrossings(int size, const std::vector<CLineRef>& segments) {
    CGStyle* style = GetStyle();
    int made = 0;
    // The list may be the tool's own, which the reset at the end empties.
    const std::vector<CLineRef> list = segments;
    for (const CLineRef& segment : list) {
        auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
        if (!style || !curve || segment.m_Polyline.GetCount() != 2 || segment.m_CtrlPoints.size() < 2) continue;
        CGPattern* piece = curve->GetPattern();
        const CPoint h = segment.m_Polyline.GetHead(), t = segment.m_Polyline.GetTail();
        CPointList box;
        for (CPoint c : {h, CPoint(h.x, t.y), t, CPoint(t.x, h.y), h}) box.AddTail(piece->ScreenToPattern(c.x, c.y));
        CPointList polyline, crossings;
        curve->BuildSegmentPolyline(segment.m_nSegmentKind, size, SegmentCtrlPoints(segment), &polyline);
        if (IntersectPolylines(polyline, box, crossings) < 1 || crossings.IsEmpty()) continue;
        made += AddCornerNotchesNearPoint(size, crossings.GetHead(), segment);
    }
    Reset();
    Redraw();
    return made;
}

int CTNotch::AddCornerNotchesToPieces(const std::vector<CGPattern*>& pieces) {
    CGStyle* style = GetStyle();
    if (pieces.empty() || g_CornerNotchValue == 0 || !style) return 0;
    const int b = style->GetBaseSizeIndex();
    const double tolerance = 0.1 * style->GetUnitsPerMM();
    const int normal = SettingToUnits(g_CornerNotchValue);
    int made = 0;
    for (CGPattern* piece : pieces) {
        CGPPrimitive* found = nullptr;
        piece->FindInSize(b, 1, &found);
        auto* border = dynamic_cast<CGPCurve*>(found);
        if (!border) continue;
        // The seam flag comes with the outline: a piece changed since its last
        // build must not pass for one without seam allowance.
        border->EnsureRebuilt(b);
        if (!border->HasSeamAllowance() || border->HasInwardSeam()) continue;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
            CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
            if (!cp->m_bGrading || (cp->m_nType != 1 && cp->m_nType != 16) || !cp->m_pPoint) continue;
            int start = 0, end = 0, corner = 0, extension = 0;
            if (!border->GetSeamAllowanceAt(cp->m_pPoint, &start, &end, &corner, &extension)) continue;
            if (std::abs(start - normal) > tolerance) made += AddCornerNotchesIfFree(b, cp, 1);
            if (std::abs(end - normal) > tolerance) made += AddCornerNotchesIfFree(b, cp, 0);
        }
    }
    Redraw();
    return made;
}

void CTNotch::CollectBoxCornerPoints(const std::vector<CLineRef>& segments, CPoint start, CPoint end,
                                     std::vector<CGPCtrlPoint*>* out) {
    out->clear();
    CGStyle* style = GetStyle();
    if (!style || segments.empty() || start == end) return;
    const CPoint a = style->ScreenToModel(start), b = style->ScreenToModel(end);
    CRect box(a.x, a.y, b.x, b.y);
    box.NormalizeRect();
    const int base = style->GetBaseSizeIndex();
    for (const CLineRef& segment : segments) {
        auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
        CGPattern* piece = curve ? curve->GetPattern() : nullptr;
        if (!piece) continue;
        for (CGPCtrlPoint* cp : segment.m_CtrlPoints) {
            if (!cp || !cp->m_pPoint || !cp->m_bGrading || !(cp->m_nType & kCornerTypeBits)) continue;
            const CPoint at = cp->m_pPoint->GetPos(base);
            if (!box.PtInRect(PatternToWorkPoint(piece, at.x, at.y))) continue;
            if (std::find(out->begin(), out->end(), cp) == out->end()) out->push_back(cp);
        }
    }
}
