// Where the notch tool puts a notch in every size: at a control point, at a
// clicked point of a segment (measured per size from the nearer end, so it
// keeps its relative place on a graded segment), or at a fixed distance from
// the end of a segment nearer to where a box crossed it.
#include "tools/details/Notch.h"

#include "geometry/GeomConst.h"
#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "geometry/Placement.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Segment walks that run round a whole closed outline.
bool IsClosedSegmentType(int type) {
    return type == 4 || type == 16 || type == 64;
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

// A polyline closed by its first point where it does not end there.
void CloseRing(CPointList* list) {
    if (list->GetCount() > 1 && list->GetTail() != list->GetHead()) list->AddTail(list->GetHead());
}

// A curve's outline in a size, closed.
CPointList ClosedOutline(CGPCurve* curve, int size) {
    CPointList out;
    curve->GetPolyline(size, &out);
    CloseRing(&out);
    return out;
}

// An assistant line's polyline in a size, closed when the line is.
CPointList LinePolyline(CGDPLine* line, int size) {
    CPointList q;
    line->BuildSizePolyline(size, &q);
    if (line->IsClosed() && q.GetCount() > 2) CloseRing(&q);
    return q;
}

// Where the line carried on straight past its end (0 the first, 1 the last)
// meets the ring: the crossings of the ray from the end through the point
// 1 mm beyond it.
CPointList CrossingsBeyondEnd(int u, const CPointList& q, int end, const CPointList& ring) {
    CPointList hits;
    if (q.GetCount() < 2 || ring.GetCount() < 2) return hits;
    const CPoint e = end == 0 ? q.GetHead() : q.GetTail();
    double length = 0.0;
    PolylineLengthEx(q, length);
    CPoint beyond;
    PointAtDistanceFromPosExtend(u, q, q.GetHeadPosition(), end == 0 ? -u : length + u, beyond);
    if (beyond == e || IntersectRayPolyline(e.x, e.y, beyond.x, beyond.y, ring, hits) <= 0) hits.RemoveAll();
    return hits;
}

// The curve's control point nearest the place in the size, the first on a
// tie (null for none), and how far it is.
CGPCtrlPoint* NearestCtrlPoint(CGPCurve* curve, int size, CPoint at, double* distance = nullptr) {
    CGPCtrlPoint* nearest = nullptr;
    double best = 0.0;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        if (!cp->m_pPoint) continue;
        const double d = ExactDistance(cp->m_pPoint->GetPos(size), at);
        if (!nearest || d < best) {
            nearest = cp;
            best = d;
        }
    }
    if (distance) *distance = best;
    return nearest;
}

}  // namespace

CCtrlPointList SegmentCtrlPoints(const CLineRef& segment) {
    CCtrlPointList out;
    for (CGPCtrlPoint* cp : segment.m_CtrlPoints) out.AddTail(cp);
    return out;
}

CNotchAttributes DefaultNotchAttributes(const CGPCurve* curve) {
    CNotchAttributes a;
    a.type = g_NotchType;
    a.depth = SettingToUnits(g_NotchDepth);
    a.width = SettingToUnits(g_NotchWidth);
    a.output = 0;
    double angle = g_NotchAngle;
    if (curve && curve->GetKind() == PK_INNER_BORDER) angle += 180.0;
    // The setting comes from the settings file as any number.
    if (angle < 0.0 || angle > 360.0) angle = AngleInFirstTurn(angle, 360.0);
    a.angle = angle;
    return a;
}

template <class Notch>
Notch* CTNotch::AttachNotch(CGPCurve* curve, Notch* notch) {
    CGPattern* piece = curve->GetPattern();
    piece->AddPrimitive(notch);
    const CGStyle* style = GetStyle();
    for (int s = 0; style && s < style->GetSizeCount(); ++s)
        if (piece->IsInSize(s, curve)) piece->AddToSize(s, notch);
    notch->SetNotchAttributes(DefaultNotchAttributes(curve));
    return notch;
}

CGNotch* CTNotch::NewNotchOn(CGPCurve* curve) {
    CGPattern* piece = curve->GetPattern();
    piece->RemoveAttachedItems(curve);
    return AttachNotch(curve, new CGNotch(piece));
}

CGSeamLineNotch* CTNotch::NewSeamLineNotchOn(CGPCurve* seamLine) {
    return AttachNotch(seamLine, new CGSeamLineNotch(seamLine->GetPattern()));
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

CGPCtrlPoint* CTNotch::MeasuredEnd(CPoint click, const CLineRef& segment, bool* forward, CPointList* before,
                                   CPointList* after) const {
    CGStyle* style = GetStyle();
    auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
    if (!style || !curve || segment.m_CtrlPoints.size() < 2 || curve->GetCtrlPointCount() < 1) return nullptr;
    const int b = style->GetBaseSizeIndex();
    const int type = segment.m_nSegmentKind;
    const bool closed = IsClosedSegmentType(type);
    CGPCtrlPoint* curveFirst = curve->GetCtrlPointByIndex(0);
    if (!curveFirst->m_pPoint) return nullptr;
    CPointList polyline;
    curve->BuildSegmentPolyline(type, b, SegmentCtrlPoints(segment), &polyline);
    SplitAt(style->GetUnitsPerMM(), polyline, closed, curveFirst->m_pPoint->GetPos(b), click, before, after);
    *forward = PolylineLength(*before) <= PolylineLength(*after);
    CGPCtrlPoint* reference =
        closed ? curveFirst : (*forward ? segment.m_CtrlPoints.front() : segment.m_CtrlPoints.back());
    return reference->m_pPoint ? reference : nullptr;
}

CGNotch* CTNotch::AddNotchOnSegment(CPoint click, const CLineRef& segment) {
    CGStyle* style = GetStyle();
    bool forward = true;
    CPointList before, after;
    CGPCtrlPoint* reference = MeasuredEnd(click, segment, &forward, &before, &after);
    if (!style || !reference) return nullptr;
    auto* curve = static_cast<CGPCurve*>(segment.m_pCurve);
    CGPattern* piece = curve->GetPattern();
    const int b = style->GetBaseSizeIndex();
    const int n = style->GetSizeCount();
    const int u = style->GetUnitsPerMM();
    const int type = segment.m_nSegmentKind;
    const bool closed = IsClosedSegmentType(type);
    const CCtrlPointList list = SegmentCtrlPoints(segment);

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
    curve->BuildSegmentPolyline(segment.m_nSegmentKind, b, SegmentCtrlPoints(segment), &polyline);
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

// A control point inserted into the curve at the base size's position, its
// design point at each size's own; null when the insertion fails.
static CGPCtrlPoint* InsertPointAtSizes(int b, CGPCurve* curve, const std::vector<CPoint>& at) {
    CGPCtrlPoint* made = nullptr;
    const CPoint base = at[static_cast<std::size_t>(b)];
    if (!CTKSTool::InsertPointOnPieceLine(b, curve, base.x, base.y, &made) || !made || !made->m_pPoint) return nullptr;
    for (std::size_t s = 0; s < at.size() && static_cast<int>(s) < made->m_pPoint->GetPosCount(); ++s)
        made->m_pPoint->SetPos(static_cast<int>(s), at[s].x, at[s].y);
    curve->GetPattern()->UpdateCtrlPoint(made->m_pPoint);
    curve->SetModified(-1);
    return made;
}

CGNotchBase* CTNotch::AddNotchWhereLineEnds(CGAssistantCurve* assist, int end, const CNotchLineEnd& crossing) {
    CGStyle* style = GetStyle();
    CGDPLine* line = assist ? assist->GetLine() : nullptr;
    CGPCurve* curve = crossing.crossed;
    if (!style || !line || !curve || curve->GetCtrlPointCount() < 2 || (end != 0 && end != 1)) return nullptr;
    CGPattern* piece = curve->GetPattern();
    const int n = style->GetSizeCount();
    const int u = style->GetUnitsPerMM();
    const int at = crossing.size;
    // Where the line ends on the curve in each size: its end when that lies
    // on the curve, else where the line carried on straight meets it, else
    // the pressed point graded along the curve.
    auto* probe = new CGDPPoint(piece, g_LineColor, 0);
    piece->AddCtrlPoint(probe);
    probe->SetPos(-1, crossing.point.x, crossing.point.y);
    curve->GradePointAlongCurve(at, probe);
    std::vector<CPoint> ends(static_cast<std::size_t>(n));
    for (int s = 0; s < n; ++s) {
        CPoint& x = ends[static_cast<std::size_t>(s)];
        x = probe->GetPos(s);
        const CPointList q = LinePolyline(line, s);
        const CPointList ring = ClosedOutline(curve, s);
        if (q.GetCount() < 2 || ring.GetCount() < 2) continue;
        const CPoint e = end == 0 ? q.GetHead() : q.GetTail();
        if (DistanceToPolyline(e.x, e.y, ring) < 0.05 * u) {
            x = e;
            continue;
        }
        const CPointList hits = CrossingsBeyondEnd(u, q, end, ring);
        int d = 0;
        if (!hits.IsEmpty()) x = NearestPointInList(e.x, e.y, hits, d);
    }
    piece->DeleteCtrlPoint(probe);
    // Measured from the curve's control point nearest the press, the first on a tie.
    CGPCtrlPoint* reference = NearestCtrlPoint(curve, at, crossing.point);
    if (!reference) return nullptr;
    // The shorter way round along the curve's own direction: forward
    // positive, backward negative.
    std::vector<int> distances(static_cast<std::size_t>(n), 0);
    for (int s = 0; s < n; ++s) {
        const CPoint r = reference->m_pPoint->GetPos(s), x = ends[static_cast<std::size_t>(s)];
        if (r == x) continue;
        const CPointList ring = ClosedOutline(curve, s);
        CPointList ahead, back;
        ExtractClosedPartForward(u, ring, r.x, r.y, x.x, x.y, ahead);
        ExtractClosedPartForward(u, ring, x.x, x.y, r.x, r.y, back);
        const int d1 = PolylineLength(ahead), d2 = PolylineLength(back);
        distances[static_cast<std::size_t>(s)] = d1 < d2 ? d1 : -d2;
    }
    const int kind = curve->GetKind();
    CGNotchBase* notch = nullptr;
    if (kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE) notch = NewSeamLineNotchOn(curve);
    else notch = NewNotchOn(curve);
    // A line's end notch keeps the angle setting as it stands, on an inner
    // border too, and is output as the notch setting says.
    CNotchAttributes attributes = DefaultNotchAttributes(nullptr);
    attributes.output = g_NotchCommand;
    notch->SetNotchAttributes(attributes);
    notch->SetByDistance(curve, reference->m_pPoint, distances, 1, 0, g_MultiNotchOneWay);
    notch->SetModified(-1);
    Redraw();
    return notch;
}

CGNotch* CTNotch::AddNotchAtLineEnd(CGAssistantCurve* assist, CGDCtrlPoint* node) {
    CGStyle* style = GetStyle();
    CGDPLine* line = assist ? assist->GetLine() : nullptr;
    CGPattern* piece = assist ? assist->GetPattern() : nullptr;
    if (!style || !line || !piece || !node || !node->m_pPoint) return nullptr;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return nullptr;
    const int end = node == nodes.GetHead() ? 0 : node == nodes.GetTail() ? 1 : -1;
    if (end < 0) return nullptr;
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    // The border or inner border nearest the line's end, the first of equals.
    std::vector<CGPCurve*> candidates;
    CGPPrimitive* found = nullptr;
    if (piece->FindInSize(b, PK_BORDER, &found))
        if (auto* border = dynamic_cast<CGPCurve*>(found)) candidates.push_back(border);
    for (found = nullptr; piece->FindNextInSize(b, PK_INNER_BORDER, &found);)
        if (auto* inner = dynamic_cast<CGPCurve*>(found)) candidates.push_back(inner);
    CGPCurve* curve = nullptr;
    double nearest = 0.0;
    for (CGPCurve* c : candidates) {
        const double d = PointToPolylineDistance(node->m_pPoint->GetPos(b), ClosedOutline(c, b));
        if (!curve || d < nearest) {
            curve = c;
            nearest = d;
        }
    }
    if (!curve || curve->GetCtrlPointCount() < 2) return nullptr;
    // In a size: where the line crosses the curve or, carried on straight
    // past its end, meets it; and the line's end there.
    auto crossingsIn = [&](int s, CPoint* e) {
        const CPointList q = LinePolyline(line, s);
        const CPointList ring = ClosedOutline(curve, s);
        CPointList out;
        if (q.GetCount() < 2 || ring.GetCount() < 2) return out;
        *e = end == 0 ? q.GetHead() : q.GetTail();
        IntersectPolylines(q, ring, out);
        out.AddTail(CrossingsBeyondEnd(u, q, end, ring));
        return out;
    };
    CPoint e;
    const CPointList crossings = crossingsIn(b, &e);
    if (crossings.IsEmpty()) return nullptr;
    int d = 0;
    const CPoint x = NearestPointInList(e.x, e.y, crossings, d);
    if (ExactDistance(x, e) > 20.0 * u) return nullptr;
    // A control point within 3 mm takes the notch; else one is put in where
    // the line ends on the curve in each size.
    double closest = 0.0;
    CGPCtrlPoint* reference = NearestCtrlPoint(curve, b, x, &closest);
    if (!reference || closest >= 3.0 * u) {
        std::vector<CPoint> ends(static_cast<std::size_t>(n), x);
        for (int s = 0; s < n; ++s) {
            CPoint es;
            const CPointList hits = s == b ? CPointList() : crossingsIn(s, &es);
            if (!hits.IsEmpty()) ends[static_cast<std::size_t>(s)] = NearestPointInList(x.x, x.y, hits, d);
        }
        reference = InsertPointAtSizes(b, curve, ends);
        if (!reference) return nullptr;
    }
    reference->m_bGrading = 1;
    curve->SetModified(-1);
    CGNotch* notch = NewNotchOn(curve);
    // The angle setting as it stands, on an inner border too.
    notch->SetNotchAttributes(DefaultNotchAttributes(nullptr));
    notch->SetByUniformDistance(curve, reference->m_pPoint, 0, 1, std::abs(SettingToUnits(g_DoubleNotchSpacing)), 0);
    notch->SetModified(-1);
    Redraw();
    return notch;
}

int CTNotch::AnchorNotchOnCtrlPoint(CGNotchBase* notch, int gradePoints) {
    CGStyle* style = GetStyle();
    CGPCurve* curve = notch ? notch->GetCurve() : nullptr;
    if (!style || !curve || notch->GetPlacementMode() == NOTCH_AT_CTRL_POINT) return 0;
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    std::vector<CPoint> at;
    for (int s = 0; s < n; ++s) at.push_back(notch->LocateOnCurve(s));
    const double tolerance = 0.1 * style->GetUnitsPerMM();
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    auto placeOn = [&](CGPCtrlPoint* cp) {
        cp->m_bGrading = gradePoints ? 1 : 0;
        notch->SetByUniformDistance(curve, cp->m_pPoint, 0, placement.count, placement.spacing, placement.oneWay);
        notch->SetModified(-1);
        curve->GetPattern()->UpdatePrimitive(notch, 1);
        return 1;
    };
    bool partly = false;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos);
        if (!cp->m_pPoint) continue;
        int matched = 0;
        for (int s = 0; s < n && s < cp->m_pPoint->GetPosCount(); ++s) {
            double d = 0.0;
            PointDistanceEx(cp->m_pPoint->GetPos(s), at[static_cast<std::size_t>(s)], d);
            if (d < tolerance) ++matched;
        }
        if (matched == n) return placeOn(cp);
        if (matched > 0) partly = true;
    }
    // On a control point in some sizes only: a point inserted here would sit
    // on top of it there.
    if (partly) return 0;
    CGPCtrlPoint* made = InsertPointAtSizes(b, curve, at);
    return made ? placeOn(made) : 0;
}

void CTNotch::AnchorNotchesOnCtrlPoints(const std::vector<CGNotchBase*>& notches, int gradePoints) {
    std::vector<CGPCurve*> moved;
    for (CGNotchBase* notch : notches) {
        if (!AnchorNotchOnCtrlPoint(notch, gradePoints) || !gradePoints) continue;
        if (std::find(moved.begin(), moved.end(), notch->GetCurve()) == moved.end()) moved.push_back(notch->GetCurve());
    }
    // Curves that gained grading points are fitted again in every size.
    for (CGPCurve* curve : moved) {
        curve->SetModified(-1);
        curve->GetPattern()->UpdatePrimitive(curve, 1);
    }
    Redraw();
}

int CTNotch::SnapToDrafting() {
    m_SnapPick.Clear();
    CGStyle* style = GetStyle();
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve);
    const int kind = pick.m_nKind;
    if (!style || !pick.m_pPiece || !curve || pick.m_Line1.m_CtrlPoints.size() < 2 ||
        (kind != PICK_ON_LINE && kind != PICK_ON_LINE_RATIO && kind != PICK_PIECE_ELEMENT))
        return 0;
    const int size = pick.m_nSize;
    CPointList segment;
    curve->BuildSegmentPolyline(pick.m_Line1.m_nSegmentKind, size, SegmentCtrlPoints(pick.m_Line1), &segment);
    if (segment.GetCount() < 2) return 0;
    const double r = style->GetViewScale() * g_PickRadius;
    const int u = style->GetUnitsPerMM();
    // The segment and the cursor in the drafting area's frame.
    const CPlacement placement = pick.m_pPiece->GetPlacement();
    const CPointList work = placement.Apply(segment);
    const CPoint cursor = placement.Apply(pick.m_pt);
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
        if (!line || line->GetKind() != DP_LINE || !line->IsVisible()) continue;
        CGDCtrlPoint* node = nullptr;
        double d = 0.0;
        if (line->FindNearestNode(cursor.x, cursor.y, r, size, &node, &d) && node && node->m_pPoint) {
            m_SnapPick.m_nKind = PICK_POINT;
            m_SnapPick.m_pt = node->m_pPoint->GetPos(size);
            m_SnapPick.m_pPoint = node->m_pPoint;
            m_SnapPick.m_nSize = size;
            m_SnapPick.m_pSnapLine1 = line;
            return 1;
        }
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        if (line->IsClosed() && polyline.GetCount() > 2) CloseRing(&polyline);
        CPointList crossings;
        if (IntersectPolylines(polyline, work, crossings) <= 0 || crossings.IsEmpty()) continue;
        // A line laid along the segment crosses it everywhere: no snap.
        if (crossings.GetCount() > 2 && (MaxDeviationFrom(polyline, work) < u || MaxDeviationFrom(work, polyline) < u))
            continue;
        int gap = 0;
        const CPoint x = NearestPointInList(cursor.x, cursor.y, crossings, gap);
        double dx = 0.0;
        PointDistanceEx(x, cursor, dx);
        if (dx < r) {
            m_SnapPick.m_nKind = PICK_CROSSING;
            m_SnapPick.m_pt = x;
            m_SnapPick.m_nSize = size;
            m_SnapPick.m_pSnapLine1 = line;
            return 1;
        }
    }
    return 0;
}

CPoint CTNotch::SnappedClick(const CPickInfo& segmentPick) const {
    CGPattern* piece = segmentPick.m_pPiece;
    auto* curve = dynamic_cast<CGPCurve*>(segmentPick.m_Line1.m_pCurve);
    if (!piece || !curve) return segmentPick.m_pt;
    const CPoint at = piece->GetPlacement().Invert(m_SnapPick.m_pt);
    if (m_SnapPick.m_nKind != PICK_POINT) return at;
    CPointList segment;
    curve->BuildSegmentPolyline(segmentPick.m_Line1.m_nSegmentKind, segmentPick.m_nSize,
                                SegmentCtrlPoints(segmentPick.m_Line1), &segment);
    CPoint nearest = at;
    double d = 0.0;
    NearestPointOnPolyline(segment, at, nearest, d);
    return nearest;
}
