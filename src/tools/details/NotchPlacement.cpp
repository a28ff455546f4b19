// Where the notch tool puts a notch in every size: at a control point, at a
// clicked point of a segment (measured per size from the nearer end, so it
// keeps its relative place on a graded segment), or at a fixed distance from
// the end of a segment nearer to where a box crossed it.
#include "tools/details/Notch.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <cstdlib>

namespace {

// Segment walks that run round a whole closed outline.
bool IsClosedSegmentType(int type) {
    return type == 4 || type == 16 || type == 64;
}

CCtrlPointList SegmentList(const CLineRef& segment) {
    CCtrlPointList out;
    for (CGPCtrlPoint* cp : segment.m_CtrlPoints) out.AddTail(cp);
    return out;
}

// The parts of the segment's polyline before and after the point: for a
// closed outline the counter-clockwise parts from the start to the point
// and back.
void SplitAt(int u, const CPointList& polyline, bool closed, CPoint start, CPoint at, CPointList* before,
             CPointList* after) {
    before->RemoveAll();
    after->RemoveAll();
    if (closed) {
        ExtractClosedPartCCW(u, polyline, start.x, start.y, at.x, at.y, *before);
        ExtractClosedPartCCW(u, polyline, at.x, at.y, start.x, start.y, *after);
    } else {
        PolylineStartToPoint(u, polyline, at.x, at.y, *before);
        PolylinePointToEnd(u, polyline, at.x, at.y, *after);
    }
}

// The typed length, or -1 for no typed text. A text that does not read as a
// length gives what the conversion gives for it.
int TypedLength(const std::string& typed) {
    if (typed.empty()) return -1;
    return std::abs(TextToLengthCurrent(typed));
}

}  // namespace

CNotchAttributes DefaultNotchAttributes(const CGPCurve* curve) {
    CNotchAttributes a;
    a.type = g_NotchType;
    a.depth = SettingToUnits(g_NotchDepth);
    a.width = SettingToUnits(g_NotchWidth);
    a.output = 0;
    double angle = g_NotchAngle;
    if (curve && curve->GetKind() == PK_INNER_BORDER) angle += 180.0;
    while (angle < 0.0) angle += 360.0;
    while (angle > 360.0) angle -= 360.0;
    a.angle = angle;
    return a;
}

CGNotch* CTNotch::NewNotchOn(CGPCurve* curve) {
    CGPattern* piece = curve->GetPattern();
    piece->RemoveAttachedItems(curve);
    auto* notch = new CGNotch(piece);
    piece->AddPrimitive(notch);
    const CGStyle* style = GetStyle();
    for (int s = 0; style && s < style->GetSizeCount(); ++s)
        if (piece->IsInSize(s, curve)) piece->AddToSize(s, notch);
    notch->SetNotchAttributes(DefaultNotchAttributes(curve));
    return notch;
}

CGNotch* CTNotch::AddNotchAtCtrlPoint(CGPCtrlPoint* point) {
    CGStyle* style = GetStyle();
    CGPCurve* curve = point ? point->GetCurve() : nullptr;
    if (!style || !curve || !point->m_pPoint) return nullptr;
    CGNotch* notch = NewNotchOn(curve);
    const int spacing = std::abs(SettingToUnits(g_DoubleNotchSpacing));
    notch->SetByUniformDistance(curve, point->m_pPoint, 0, g_NotchOption, spacing, 0);
    notch->SetModified(-1);
    Redraw();
    return notch;
}

CGNotch* CTNotch::AddNotchOnSegment(CPoint click, const CLineRef& segment) {
    CGStyle* style = GetStyle();
    auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
    if (!style || !curve || segment.m_CtrlPoints.size() < 2 || curve->GetCtrlPointCount() < 1) return nullptr;
    CGPattern* piece = curve->GetPattern();
    const int b = style->GetBaseSizeIndex();
    const int n = style->GetSizeCount();
    const int u = style->GetUnitsPerMM();
    const int type = segment.m_nSegmentKind;
    const bool closed = IsClosedSegmentType(type);
    const CCtrlPointList list = SegmentList(segment);
    CGPCtrlPoint* curveFirst = curve->GetCtrlPointByIndex(0);

    CPointList polyline, before, after;
    curve->BuildSegmentPolyline(type, b, list, &polyline);
    const CPoint start = curveFirst->m_pPoint->GetPos(b);
    SplitAt(u, polyline, closed, start, click, &before, &after);
    const bool forward = PolylineLength(before) <= PolylineLength(after);
    CGPCtrlPoint* reference =
        closed ? curveFirst : (forward ? segment.m_CtrlPoints.front() : segment.m_CtrlPoints.back());
    if (!reference->m_pPoint) return nullptr;

    std::vector<int> distances(static_cast<std::size_t>(n), 0);
    const int typed = TypedLength(m_strTyped);
    if (typed >= 0) {
        for (int& d : distances) d = forward ? typed : -typed;
    } else {
        distances[static_cast<std::size_t>(b)] = forward ? PolylineLength(before) : -PolylineLength(after);
        // A point of the piece at the click, graded along its segment, gives
        // every other size its own distance; it goes again afterwards.
        auto* probe = new CGDPPoint(piece, g_LineColor, 0);
        piece->AddCtrlPoint(probe);
        probe->SetPos(-1, click.x, click.y);
        curve->GradePointAlongCurve(b, probe);
        for (int s = 0; s < n; ++s) {
            if (s == b) continue;
            CPointList p, a, z;
            curve->BuildSegmentPolyline(type, s, list, &p);
            SplitAt(u, p, closed, reference->m_pPoint->GetPos(s), probe->GetPos(s), &a, &z);
            distances[static_cast<std::size_t>(s)] = forward ? PolylineLength(a) : -PolylineLength(z);
        }
        piece->DeleteCtrlPoint(probe);
    }
    CGNotch* notch = NewNotchOn(curve);
    notch->SetByDistance(curve, reference->m_pPoint, distances, g_NotchOption,
                         SettingToUnits(g_DoubleNotchSpacing), g_MultiNotchOneWay);
    notch->SetModified(-1);
    Redraw();
    return notch;
}

CGNotch* CTNotch::AddNotchAtCrossing(const CLineRef& segment, std::vector<int>* distances) {
    CGStyle* style = GetStyle();
    auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
    if (!style || !curve || segment.m_CtrlPoints.size() < 2) return nullptr;
    CGPattern* piece = curve->GetPattern();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    CPointList polyline;
    curve->BuildSegmentPolyline(segment.m_nSegmentKind, b, SegmentList(segment), &polyline);
    if (polyline.GetCount() < 2) return nullptr;

    CPoint x = polyline.GetHead();
    double dist = 0.0;
    if (segment.m_Polyline.GetCount() == 2) {
        // The box's corners in view pixels: its outline in piece coordinates.
        const CPoint h = segment.m_Polyline.GetHead(), t = segment.m_Polyline.GetTail();
        CPointList box;
        for (CPoint c : {h, CPoint(h.x, t.y), t, CPoint(t.x, h.y), h}) box.AddTail(piece->ScreenToPattern(c.x, c.y));
        CPointList crossings;
        if (IntersectPolylines(polyline, box, crossings) > 0 && crossings.GetCount() > 0)
            x = crossings.GetHead();
        else
            NearestPointOnPolyline(polyline, box.GetHead(), x, dist);
    } else if (segment.m_Polyline.GetCount() == 1) {
        NearestPointOnPolyline(polyline, segment.m_Polyline.GetHead(), x, dist);
    }
    CPointList before, after;
    PolylineStartToPoint(u, polyline, x.x, x.y, before);
    PolylinePointToEnd(u, polyline, x.x, x.y, after);
    const bool fromFirst = PolylineLength(before) <= PolylineLength(after);
    CGPCtrlPoint* reference = fromFirst ? segment.m_CtrlPoints.front() : segment.m_CtrlPoints.back();
    if (!reference->m_pPoint) return nullptr;

    if (distances->empty()) {
        const int typed = TypedLength(m_strTyped);
        distances->assign(static_cast<std::size_t>(style->GetSizeCount()), typed >= 0 ? typed : 10 * u);
    }
    const int d = (*distances)[static_cast<std::size_t>(b)];
    CGNotch* notch = NewNotchOn(curve);
    notch->SetByUniformDistance(curve, reference->m_pPoint, fromFirst ? d : -d, g_NotchOption,
                                std::abs(SettingToUnits(g_DoubleNotchSpacing)), 0);
    notch->SetModified(-1);
    return notch;
}

void CTNotch::AddNotchesOnPickedSegments() {
    if (m_PickedSegments.empty()) {
        Reset();
        return;
    }
    std::vector<int> distances;
    m_NewNotches.clear();
    for (const CLineRef& segment : m_PickedSegments)
        if (CGNotch* notch = AddNotchAtCrossing(segment, &distances)) m_NewNotches.push_back(notch);
    m_bBoxPick = 0;
    m_PickState.m_Pick.Clear();
    PresentNewNotches();
}

int CTNotch::FindPickedSegment(const CLineRef& segment) const {
    for (std::size_t i = 0; i < m_PickedSegments.size(); ++i) {
        const CLineRef& p = m_PickedSegments[i];
        if (p.m_pCurve == segment.m_pCurve && p.m_CtrlPoints.size() == segment.m_CtrlPoints.size() &&
            !p.m_CtrlPoints.empty() && p.m_CtrlPoints.front() == segment.m_CtrlPoints.front() &&
            p.m_CtrlPoints.back() == segment.m_CtrlPoints.back())
            return static_cast<int>(i);
    }
    return -1;
}
