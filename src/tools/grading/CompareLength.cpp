#include "tools/grading/CompareLength.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/edit/OutlineQueries.h"
#include "model/elements/GStyle.h"
#include "geometry/Offsets.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/grading/DistanceOfTwoPoints.h"
#include "tools/grading/PieceItemPoints.h"

namespace {

ICompareLengthWindow* g_Window = nullptr;

constexpr int kCLCursorCompare = 748;
constexpr int kCLCursorMeasure = 853;
constexpr UINT kCLPromptShiftToDistance = 38020;
constexpr UINT kCLPromptEndFirstGroup = 38011;
constexpr UINT kCLPromptEndMeasurement = 38013;

bool IsBorder(const CGPPrimitive* p) { return p && (p->GetKind() == PK_BORDER || p->GetKind() == PK_INNER_BORDER); }
bool IsAssistant(const CGPPrimitive* p) { return p && p->GetKind() == PK_ASSISTANT_CURVE; }

// The design line a line reference measures along: a drafting line, or the
// line an assistant curve wraps.
CGDPLine* DesignLineOf(const CLineRef& ref) {
    if (ref.m_pLine) return ref.m_pLine;
    return IsAssistant(ref.m_pCurve) ? static_cast<CGAssistantCurve*>(ref.m_pCurve)->GetLine() : nullptr;
}

CPointList SizePolyline(CGDPLine* line, int size) {
    CPointList polyline;
    if (line) line->BuildSizePolyline(size, &polyline);
    return polyline;
}

// The design point of a node or control point pick.
CGDPPoint* PickedPoint(const CPickInfo& pick) {
    if (pick.m_nKind == PICK_POINT) return pick.m_pPoint;
    if (pick.m_nKind == PICK_CTRL_POINT) return pick.m_Elem.GetDesignPoint();
    return nullptr;
}

bool IsItem(const CPickInfo& pick) {
    const int kind = pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost ? pick.m_pHost->GetKind() : 0;
    return kind == PK_NOTCH || kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE;
}

// The number of the notch record, or of the hole, that a pick of an item
// stands for, and its point in the pick's size; false for an item that marks
// no point of a line (a hole row on a single point).
bool ItemPoint(const CPickInfo& pick, int* index, CPoint* point) {
    CGPPrimitive* item = pick.m_pHost;
    if (item->GetKind() == PK_NOTCH) {
        auto* notch = static_cast<CGNotchBase*>(item);
        CGNotchGeometryList records;
        notch->GetGeometry(pick.m_nSize, &records);
        int i = 0;
        *index = -1;
        for (POSITION pos = records.GetHeadPosition(); pos; ++i) {
            const CGNotchGeometry& record = records.GetNext(pos);
            if (*index < 0 && record.GetExtent().PtInRect(pick.m_pt)) *index = i;
        }
        const CPointList firsts = NotchRecordPoints(notch, pick.m_nSize);
        if (*index < 0) *index = NearestIndex(firsts, pick.m_pt);
        POSITION at = *index >= 0 ? firsts.FindIndex(*index) : nullptr;
        if (!at) return false;
        *point = firsts.GetAt(at);
        return true;
    }
    auto* row = static_cast<CGHoleRow*>(item);
    if (!row->GetAnchor() || row->GetAnchor()->GetKind() != 2) return false;
    const CPointList holes = HoleRowPositions(row, pick.m_nSize);
    *index = NearestIndex(holes, pick.m_pt);
    if (*index < 0) return false;
    // The hole's foot on its line.
    CPointList line;
    static_cast<CGDPLine*>(row->GetAnchor())->BuildSizePolyline(pick.m_nSize, &line);
    CPoint foot;
    double distance = 0;
    const CPoint hole = holes.GetAt(holes.FindIndex(*index));
    *point = NearestPointOnPolyline(line, hole, foot, distance) ? foot : hole;
    return true;
}

// Whether the item sits on the curve: a notch on its curve, a hole row on
// the line an assistant curve wraps.
bool ItemOnCurve(const CPickInfo& pick, const CGPPrimitive* curve) {
    CGPPrimitive* item = pick.m_pHost;
    if (!curve) return false;
    if (item->GetKind() == PK_NOTCH) return static_cast<CGNotchBase*>(item)->GetCurve() == curve;
    return IsAssistant(curve) &&
           static_cast<const CGAssistantCurve*>(curve)->GetLine() == static_cast<CGHoleRow*>(item)->GetAnchor();
}

// A pick on the chosen line over one of the line's notches, or over a hole
// of a row along it, stands for that item: the engine prefers the line it
// lies on.
void PreferItemOnLine(CPickInfo* pick, const CGPPrimitive* line, double radius) {
    if (!IsOnLinePick(pick->m_nKind) || !pick->m_pPiece || !line) return;
    for (POSITION pos = pick->m_pPiece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = pick->m_pPiece->GetNextPrimitive(pos);
        const int kind = item->GetKind();
        if ((kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE) && IsAssistant(line) &&
            static_cast<const CGAssistantCurve*>(line)->GetLine() == static_cast<CGHoleRow*>(item)->GetAnchor()) {
            for (const CPoint& hole : HoleRowPositions(item, pick->m_nSize))
                if (PointDistance(hole, pick->m_pt) <= radius) {
                    pick->m_nKind = PICK_PIECE_ELEMENT;
                    pick->m_pHost = item;
                    return;
                }
            continue;
        }
        if (kind != PK_NOTCH || static_cast<CGNotchBase*>(item)->GetCurve() != line) continue;
        CGNotchGeometryList records;
        static_cast<CGNotchBase*>(item)->GetGeometry(pick->m_nSize, &records);
        for (POSITION r = records.GetHeadPosition(); r;)
            if (records.GetNext(r).GetExtent().PtInRect(pick->m_pt)) {
                pick->m_nKind = PICK_PIECE_ELEMENT;
                pick->m_pHost = item;
                return;
            }
    }
}

}  // namespace

void SetCompareLengthWindow(ICompareLengthWindow* window) { g_Window = window; }
ICompareLengthWindow* GetCompareLengthWindow() { return g_Window; }

void ICompareLengthWindow::ResetTable() {
    m_Comparison.Clear(GetCurrentStyle());
    m_bTableCleared = true;
    Refill();
}

void ICompareLengthWindow::Update(CGStyle* style) {
    if (!style || style != m_Comparison.GetStyle() || !m_Comparison.ItemsStillValid(style)) {
        m_Comparison.Clear(GetCurrentStyle());
        m_bTableCleared = true;
    }
    Refill();
}

CTCompareLength::CTCompareLength() { CTCompareLength::Reset(); }

ICompareLengthWindow& CTCompareLength::Window() { return g_Window ? *g_Window : m_Headless; }

void CTCompareLength::Reset() {
    CTKSTool::Reset();
    m_nMode = MODE_NONE;
    m_nPartStep = 0;
    m_bBound = m_bDragging = m_bPartPending = m_bShiftHeld = false;
    m_FirstEnd.Clear();
    m_LinePick.Clear();
    m_SecondEnd.Clear();
}

void CTCompareLength::Activate() {
    CTKSTool::Activate();
    Window().SetTool(this);
    Redraw();
}

int CTCompareLength::OnShiftDown() {
    if (!m_bShiftHeld) {
        if (CTKSTool* distance = FindSubTool(CTDistanceOfTwoPoints::kClassName)) {
            Reset();
            if (g_ToolHost) g_ToolHost->HandOverTo(distance, kCLCursorMeasure);
        }
    }
    m_bShiftHeld = true;
    return 1;
}

int CTCompareLength::OnShiftUp() {
    m_bShiftHeld = false;
    return 1;
}

void CTCompareLength::Bind() {
    if (m_bBound) return;
    m_bBound = true;
    Window().ResetTable();
}

void CTCompareLength::UpdateWindow() { Window().Update(GetStyle()); }

CPointList CTCompareLength::ChosenPolyline() const { return LinePolylineOf(m_LinePick); }

CPointList CTCompareLength::LinePolylineOf(const CPickInfo& pick) {
    const CLineRef& ref = pick.m_Line1;
    if (CGDPLine* line = DesignLineOf(ref)) return SizePolyline(line, pick.m_nSize);
    return MeasuredPolyline(ref.m_pCurve, pick.m_nSize);
}

CPointList CTCompareLength::PartSoFar(const CPickInfo& linePick, CPoint to) const {
    CPointList out;
    const CPointList polyline = LinePolylineOf(linePick);
    if (polyline.GetCount() < 2) return out;
    const int scale = StyleUnitsPerMM();
    const CPoint a = m_FirstEnd.m_pt;
    // Along a border the way runs forwards round it, along a closed drafting
    // line counter-clockwise, along any other line between the two points.
    if (IsBorder(linePick.m_Line1.m_pCurve)) ExtractClosedPartForward(scale, polyline, a.x, a.y, to.x, to.y, out);
    else if (DesignLineOf(linePick.m_Line1) && polyline.GetHead() == polyline.GetTail())
        ExtractClosedPartCCW(scale, polyline, a.x, a.y, to.x, to.y, out);
    else ExtractOpenPart(scale, polyline, a.x, a.y, to.x, to.y, out);
    return out;
}

void CTCompareLength::SetPickFilter() {
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nElementKinds = 2;
    const bool piecePart = m_nMode == MODE_PIECES;
    if (m_nMode == MODE_NONE || (piecePart && !m_bDragging && !m_bPartPending)) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = 0xFC47;
        state.m_nPieceKinds = 0x62B;
        if (m_nMode == MODE_PIECES) state.m_nKindMask = PICK_AREA_PIECES;
        return;
    }
    if (m_nMode == MODE_DRAFTING) {
        state.m_nKindMask = PICK_AREA_DRAFTING;
        if (!m_bPartPending) {
            state.m_nDetailMask = PD_DEFAULT;
        } else if (m_nPartStep == 1) {
            state.m_nDetailMask = PD_FREE | PD_ON_LINE;
            if (m_nStep == 0) state.m_nSizeFilter = m_FirstEnd.m_nSize;
        } else {
            // Only what lies on the chosen line.
            state.m_nDetailMask = 0x39;
            if (m_nStep == 0) state.m_nSizeFilter = m_FirstEnd.m_nSize;
            state.m_Candidate.m_pLine = m_LinePick.m_Line1.m_pLine;
            state.m_Candidate.m_Polyline = ChosenPolyline();
        }
        return;
    }
    state.m_nKindMask = PICK_AREA_PIECES;
    if (m_bDragging) {
        state.m_nDetailMask = m_nStep == 0 ? 0xF003 : 0xF403;
        state.m_nPieceKinds = m_nStep == 0 ? 0x203 : 0x62B;
        state.SetPieceFilter(m_FirstEnd.m_pPiece);
        state.m_nSizeFilter = m_FirstEnd.m_nSize;
    } else if (m_nPartStep == 1) {
        state.m_nDetailMask = PD_FREE | PD_ON_LINE;
        state.m_nPieceKinds = 0x203;
        state.SetPieceFilter(m_FirstEnd.m_pPiece);
        state.m_nSizeFilter = m_FirstEnd.m_nSize;
    } else {
        const bool border = IsBorder(m_LinePick.m_Line1.m_pCurve);
        state.m_nDetailMask = border ? 0x30C39 : 0xC0439;
        state.m_nPieceKinds = 0x428;
        state.SetPieceFilter(m_LinePick.m_pPiece);
        state.m_nSizeFilter = m_LinePick.m_nSize;
        state.m_Candidate = m_LinePick.m_Line1;
        state.m_Candidate.m_Polyline = ChosenPolyline();
    }
}

int CTCompareLength::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCLCursorCompare);
    // The user closed the window: the comparison is given up.
    if (!Window().IsVisible()) Reset();
    SetPickFilter();
    const int result = CTKSTool::OnMouseMove(flags, pt);
    if (m_bDragging) m_ptDragEnd = m_PickState.m_Pick.m_pt;
    const int kind = m_PickState.m_Pick.m_nKind;
    if (m_nStep == 0 && m_nMode == MODE_NONE) SetPrompt(kCLPromptShiftToDistance);
    else if (kind == PICK_FREE && !m_bPartPending && !m_bDragging)
        SetPrompt(m_nStep == 0 ? kCLPromptEndFirstGroup : kCLPromptEndMeasurement);
    else SetPrompt(kIdlePromptId);
    RedrawToolGraphics();
    return result;
}

void CTCompareLength::AddDraftingLine(CGDPLine* line) {
    if (!line || line->GetNodeCount() == 0) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CLengthEnds ends;
    ends[0].m_pPoint = nodes.GetHead()->m_pPoint;
    // A closed line is measured all round, from its first node back to it.
    ends[1].m_pPoint = line->IsClosed() ? ends[0].m_pPoint : nodes.GetTail()->m_pPoint;
    Window().Comparison().AddLine(Group(), line, ends);
}

void CTCompareLength::AddPieceLine(CGPPrimitive* curve, const std::vector<CGPCtrlPoint*>& section) {
    if (!curve) return;
    CLengthEnds ends;
    if (IsAssistant(curve)) {
        CGDPLine* line = static_cast<CGAssistantCurve*>(curve)->GetLine();
        if (!line || line->GetNodeCount() == 0) return;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        ends[0].m_pPoint = nodes.GetHead()->m_pPoint;
        ends[1].m_pPoint = line->IsClosed() ? ends[0].m_pPoint : nodes.GetTail()->m_pPoint;
    } else if (IsBorder(curve)) {
        // The section, or the whole border from its first control point.
        auto* border = static_cast<CGPCurve*>(curve);
        if (border->GetCtrlPointCount() == 0) return;
        ends[0].m_pCtrlPoint = section.empty() ? border->GetCtrlPointByIndex(0) : section.front();
        ends[1].m_pCtrlPoint = section.empty() ? ends[0].m_pCtrlPoint : section.back();
    } else {
        return;
    }
    Window().Comparison().AddPiece(Group(), curve, ends);
}

bool CTCompareLength::AddBoxedLines() {
    CGStyle* style = GetStyle();
    const bool drafting = !m_BoxElements.empty();
    if (!style || (!drafting && m_BoxPrimitives.empty() && m_BoxSegments.empty())) return false;
    if (!m_bBound) Bind();
    if (m_nMode == MODE_NONE) m_nMode = drafting ? MODE_DRAFTING : MODE_PIECES;
    if (m_nMode == MODE_DRAFTING) {
        for (CGDPPrimitive* element : m_BoxElements)
            if (element->GetKind() == 2) AddDraftingLine(static_cast<CGDPLine*>(element));
    } else {
        for (CGPPrimitive* primitive : m_BoxPrimitives)
            if (IsAssistant(primitive)) AddPieceLine(primitive, {});
        // Border sections of the base size only: a section shown in several
        // sizes is one length.
        const int base = style->GetBaseSizeIndex();
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i)
            if (i < m_BoxSegmentSizes.size() && m_BoxSegmentSizes[i] == base && IsBorder(m_BoxSegments[i].m_pCurve))
                AddPieceLine(m_BoxSegments[i].m_pCurve, m_BoxSegments[i].m_CtrlPoints);
    }
    UpdateWindow();
    return true;
}

void CTCompareLength::ChooseLine(const CPickInfo& pick) {
    m_LinePick = pick;
    // The line must pass through the first end, in the same piece: within
    // 0.05 mm of a design line, as the part will be cut from it at the
    // second end, within 0.1 mm of a border.
    const double t = StyleUnitsPerMM() * (DesignLineOf(pick.m_Line1) ? 0.05 : 0.1);
    const CPointList polyline = ChosenPolyline();
    const bool samePlace = pick.m_pPiece == m_FirstEnd.m_pPiece;
    const bool through = IsItem(m_FirstEnd) ? ItemOnCurve(m_FirstEnd, pick.m_Line1.m_pCurve)
                                            : !polyline.IsEmpty() && DistanceToPolyline(m_FirstEnd.m_pt.x, m_FirstEnd.m_pt.y, polyline) <= t;
    if (!samePlace || !through) {
        Reset();
        return;
    }
    m_nPartStep = 2;
}

bool CTCompareLength::TrySecondEnd(const CPickInfo& pick) {
    const int u = StyleUnitsPerMM();
    if (pick.m_pPiece != m_LinePick.m_pPiece) return false;
    const CPointList polyline = ChosenPolyline();
    if (DesignLineOf(m_LinePick.m_Line1)) {
        // On a design line the part itself must be cut out: both ends within
        // 0.05 mm of the line.
        CPointList part;
        const CPoint a = m_FirstEnd.m_pt;
        if (!ExtractOpenPart(u, polyline, a.x, a.y, pick.m_pt.x, pick.m_pt.y, part)) return false;
    } else if (DistanceToPolyline(pick.m_pt.x, pick.m_pt.y, polyline) > u * 0.1) {
        return false;
    }
    m_SecondEnd = pick;
    m_nPartStep = 3;
    return true;
}

bool CTCompareLength::BindEnd(const CPickInfo& end, CLengthEndRef* ref) {
    const CLineRef& measured = m_LinePick.m_Line1;
    const int size = m_LinePick.m_nSize;
    const double t = StyleUnitsPerMM() * 0.1;
    CGDPLine* line = DesignLineOf(measured);
    CGDPPoint* point = PickedPoint(end);
    if (IsItem(end)) {
        CPoint at;
        ref->m_nType = CLengthEndRef::END_ELEMENT;
        ref->m_pElement = end.m_pHost;
        return ItemOnCurve(end, measured.m_pCurve) && ItemPoint(end, &ref->m_nIndex, &at);
    }
    if (line) {
        // A node of the line, picked or within 0.1 mm.
        if (point && line->HasPoint(point)) {
            ref->m_pPoint = point;
            return true;
        }
        CGDCtrlPoint* node = nullptr;
        double distance = 0;
        if (line->FindNearestNode(end.m_pt.x, end.m_pt.y, t, size, &node, &distance) && node && node->m_pPoint) {
            ref->m_pPoint = node->m_pPoint;
            return true;
        }
        if (m_nMode == MODE_DRAFTING) {
            // Not a node: what lies on the line there, picked afresh with
            // the line's filter (the first end was picked before the line
            // was chosen), may be a crossing with another line.
            CGStyle* style = GetStyle();
            if (!style) return false;
            const CPoint at = end.m_pt;
            OnMouseMove(0, style->ModelToScreen(at));
            const CPickInfo again = m_PickState.m_Pick;
            return again.m_nKind == PICK_CROSSING && BindCrossing(again, ref);
        }
        // A design point on an assistant line that is no node of it binds
        // to nothing: the window keeps only ends at the line's nodes.
        // An assistant line ending on a control point of another curve: the
        // crossing with that curve, by its number among their crossings.
        CGPPrimitive* crossed = end.m_nKind == PICK_CTRL_POINT && end.m_Elem.m_pCtrlPoint ? end.m_Elem.m_pCurve : nullptr;
        if (IsAssistant(measured.m_pCurve) && crossed && crossed != measured.m_pCurve) {
            ref->m_nType = CLengthEndRef::END_CROSSING;
            ref->m_pElement = crossed;
            ref->m_nIndex = CrossingNumber(SizePolyline(line, size), MeasuredPolyline(crossed, size), end.m_pt);
            return ref->m_nIndex > 0;
        }
    } else if (IsBorder(measured.m_pCurve)) {
        auto* curve = static_cast<CGPCurve*>(measured.m_pCurve);
        CGPCtrlPoint* ctrl = end.m_nKind == PICK_CTRL_POINT ? end.m_Elem.m_pCtrlPoint : nullptr;
        if (ctrl && curve->FindCtrlPoint(ctrl)) {
            ref->m_pCtrlPoint = ctrl;
            return true;
        }
        // Whatever was picked there (a crossing, another line's node), an
        // end on one of the border's control points is that control point:
        // it follows the point when the border is graded or reshaped.
        if (CGPCtrlPoint* at = CtrlPointNearPosition(curve, size, end.m_pt.x, end.m_pt.y, t)) {
            ref->m_pCtrlPoint = at;
            return true;
        }
        if (point) {
            if (CGPCtrlPoint* own = curve->FindCtrlPointByPoint(point)) {
                ref->m_pCtrlPoint = own;
                return true;
            }
            // A node of an assistant curve where it meets the border between
            // the border's control points: the end is that crossing.
            CGPPrimitive* host = IsAssistant(end.m_Elem.m_pCurve) ? end.m_Elem.m_pCurve
                                 : IsAssistant(end.m_pHost)       ? end.m_pHost
                                                                  : nullptr;
            CGDPLine* assist = host ? static_cast<CGAssistantCurve*>(host)->GetLine() : nullptr;
            if (assist && assist->HasPoint(point)) {
                ref->m_nType = CLengthEndRef::END_CROSSING;
                ref->m_pCrossLine = assist;
                ref->m_nIndex = CrossingNumber(MeasuredPolyline(curve, size), SizePolyline(assist, size), end.m_pt);
                return ref->m_nIndex > 0;
            }
        }
    }
    return end.m_nKind == PICK_CROSSING && BindCrossing(end, ref);
}

bool CTCompareLength::BindCrossing(const CPickInfo& crossing, CLengthEndRef* ref) const {
    // The crossing with the other line, by its number among their crossings.
    const CLineRef& measured = m_LinePick.m_Line1;
    const int size = m_LinePick.m_nSize;
    CGDPLine* line = DesignLineOf(measured);
    const CLineRef& other =
        crossing.m_Line1.m_pLine == line && (line || crossing.m_Line1.m_pCurve == measured.m_pCurve) ? crossing.m_Line2
                                                                                                     : crossing.m_Line1;
    const CPointList own = line ? SizePolyline(line, size) : MeasuredPolyline(measured.m_pCurve, size);
    ref->m_nType = CLengthEndRef::END_CROSSING;
    if (CGDPLine* crossed = DesignLineOf(other)) {
        ref->m_pCrossLine = crossed;
        ref->m_nIndex = CrossingNumber(own, SizePolyline(crossed, size), crossing.m_pt);
    } else if (other.m_pCurve) {
        ref->m_pElement = other.m_pCurve;
        ref->m_nIndex = CrossingNumber(own, MeasuredPolyline(other.m_pCurve, size), crossing.m_pt);
    }
    return ref->m_nIndex > 0;
}

bool CTCompareLength::FinishPart() {
    CLengthEnds ends;
    // A part whose end binds to nothing is refused: every kept item has two ends.
    if (!BindEnd(m_FirstEnd, &ends[0]) || !BindEnd(m_SecondEnd, &ends[1])) return false;
    const CLineRef& measured = m_LinePick.m_Line1;
    if (m_nMode == MODE_DRAFTING) {
        if (!measured.m_pLine) return false;
        Window().Comparison().AddLine(Group(), measured.m_pLine, ends);
    } else {
        if (!measured.m_pCurve) return false;
        Window().Comparison().AddPiece(Group(), measured.m_pCurve, ends);
    }
    UpdateWindow();
    return true;
}

namespace {

// Two design points at one place in the size, within the tolerance.
bool IsSamePosition(const CGDPPoint* a, const CGDPPoint* b, int size, double tolerance) {
    if (!a || !b || size < 0 || size >= a->GetPosCount() || size >= b->GetPosCount()) return false;
    double distance = 0.0;
    PointDistanceEx(a->GetPos(size), b->GetPos(size), distance);
    return distance <= tolerance;
}

CGDPLine* LineOf(const CGPPrimitive* curve) {
    return IsAssistant(curve) ? static_cast<const CGAssistantCurve*>(curve)->GetLine() : nullptr;
}

// The point of the assistant curve's node standing where the point stands
// in the size; null when none does (CtrlPointAt is a border's counterpart).
CGDPPoint* NodeAt(const CGPPrimitive* curve, const CGDPPoint* point, int size, double tolerance) {
    if (CGDPLine* line = LineOf(curve)) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (CGDCtrlPoint* node : nodes)
            if (IsSamePosition(node->m_pPoint, point, size, tolerance)) return node->m_pPoint;
    }
    return nullptr;
}
CGPCtrlPoint* CtrlPointAt(const CGPPrimitive* curve, const CGDPPoint* point, int size, double tolerance) {
    if (!IsBorder(curve)) return nullptr;
    const auto* border = static_cast<const CGPCurve*>(curve);
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (IsSamePosition(cp->m_pPoint, point, size, tolerance)) return cp;
    }
    return nullptr;
}

// The assistant curve whose line holds both points: the given one when its
// line holds b, else the first of its piece's (in the base size) that holds
// both; false when there is none.
bool FindCommonAssistantCurve(CGPPrimitive** curve, const CGDPPoint* a, const CGDPPoint* b) {
    CGDPLine* line = LineOf(*curve);
    if (line && line->HasPoint(b)) return true;
    CGPattern* piece = *curve ? (*curve)->GetPattern() : nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style) return false;
    const int base = style->GetBaseSizeIndex();
    for (CGPPrimitive* other = nullptr; piece->FindNextInSize(base, PK_ASSISTANT_CURVE, &other) && other;) {
        CGDPLine* otherLine = LineOf(other);
        if (otherLine && otherLine->HasPoint(a) && otherLine->HasPoint(b)) {
            *curve = other;
            return true;
        }
    }
    return false;
}

}  // namespace

bool CTCompareLength::AddDraggedSection(const CPickInfo& end) {
    CGPPrimitive* start = m_FirstEnd.m_Elem.m_pCurve;
    CGPPrimitive* other = end.m_Elem.m_pCurve;
    CGDPPoint* a = m_FirstEnd.m_Elem.GetDesignPoint();
    CGDPPoint* b = end.m_Elem.GetDesignPoint();
    CGStyle* style = GetStyle();
    if (!style || !start || !other || !a || !b || start->GetPattern() != other->GetPattern()) return false;
    const int size = m_FirstEnd.m_nSize >= 0 ? m_FirstEnd.m_nSize : style->GetBaseSizeIndex();
    const double t = style->GetUnitsPerMM() * 0.1;
    // A drag that ends where it started is no section.
    if (IsSamePosition(a, b, size, t)) return false;
    CGPPrimitive* curve = nullptr;
    CLengthEnds ends;
    const auto byCtrlPoints = [&](CGPPrimitive* on, CGPCtrlPoint* from, CGPCtrlPoint* to) {
        if (!from || !to) return;
        curve = on;
        ends[0].m_pCtrlPoint = from;
        ends[1].m_pCtrlPoint = to;
    };
    const auto byNodes = [&](CGPPrimitive* on, CGDPPoint* from, CGDPPoint* to) {
        if (!from || !to) return;
        curve = on;
        ends[0].m_pPoint = from;
        ends[1].m_pPoint = to;
    };
    CGPCtrlPoint* const startCp = m_FirstEnd.m_Elem.m_pCtrlPoint;
    CGPCtrlPoint* const endCp = end.m_Elem.m_pCtrlPoint;
    const bool endOnNode = !endCp && end.m_Elem.m_pNode && IsAssistant(other);
    if (IsBorder(start)) {
        auto* border = static_cast<CGPCurve*>(start);
        if (endCp) {
            // A control point of the border: the run between the two.
            if (startCp && border->FindCtrlPoint(endCp)) byCtrlPoints(start, startCp, endCp);
        } else if (endOnNode) {
            // A node of an assistant line: on the border where a control point
            // stands there, else along that line when the start is a node of it.
            if (CGPCtrlPoint* there = CtrlPointAt(start, b, size, t)) byCtrlPoints(start, startCp, there);
            else if (CGDPPoint* from = NodeAt(other, a, size, t)) byNodes(other, from, b);
        }
    } else if (IsAssistant(start)) {
        if (endOnNode) {
            CGPPrimitive* common = start;
            if (FindCommonAssistantCurve(&common, a, b)) byNodes(common, a, b);
            else if (CGDPPoint* to = NodeAt(start, b, size, t)) byNodes(start, a, to);
            else if (CGDPPoint* from = NodeAt(other, a, size, t)) byNodes(other, from, b);
        } else if (endCp) {
            // A control point: along the line when a node stands there, else
            // along the control point's curve when the start stands on it.
            if (CGDPPoint* to = NodeAt(start, b, size, t)) byNodes(start, a, to);
            else if (CGPCtrlPoint* from = CtrlPointAt(other, a, size, t)) byCtrlPoints(other, from, endCp);
        }
    }
    if (!curve) return false;
    Window().Comparison().AddPiece(Group(), curve, ends);
    UpdateWindow();
    return true;
}

int CTCompareLength::OnLButtonDown(UINT flags, CPoint pt) {
    if (!Window().IsVisible()) {
        Window().ShowWindow();
        Window().ResetTable();
        Reset();
    }
    OnMouseMove(flags, pt);
    CPickInfo pick = m_PickState.m_Pick;
    if (m_bPartPending && m_nPartStep == 2)
        if (CGStyle* style = GetStyle())
            PreferItemOnLine(&pick, m_LinePick.m_Line1.m_pCurve, g_PickRadius * style->GetViewScale());
    const int kind = pick.m_nKind;
    if (!m_bBound && kind != PICK_FREE && kind != PICK_NONE) Bind();
    const int pickMode = pick.m_pPiece ? MODE_PIECES : MODE_DRAFTING;
    // Both groups compare the same kind of lines.
    const bool fits = m_nMode == MODE_NONE || m_nMode == pickMode;
    bool used = false;
    if (kind == PICK_FREE && !m_bPartPending && !m_bDragging) {
        // A rubber band: what it catches is taken whole at the release.
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        used = true;
    } else if (IsOnLinePick(kind)) {
        if (!m_bPartPending && fits) {
            m_nMode = pickMode;
            if (pickMode == MODE_DRAFTING) AddDraftingLine(pick.m_Line1.m_pLine);
            else AddPieceLine(pick.m_Line1.m_pCurve, pick.m_Line1.m_CtrlPoints);
            UpdateWindow();
            used = true;
        } else if (m_bPartPending && m_nPartStep == 1) {
            ChooseLine(pick);
            used = true;
        }
    } else if (kind == PICK_POINT || kind == PICK_CROSSING) {
        if (!m_bPartPending && fits) {
            m_nMode = pickMode;
            m_FirstEnd = pick;
            m_bPartPending = true;
            m_nPartStep = 1;
            m_bDragging = false;
            used = true;
        } else if (m_bPartPending && m_nPartStep == 2) {
            used = TrySecondEnd(pick);
        }
    } else if (IsItem(pick)) {
        int index = 0;
        CPoint at;
        const bool marks = ItemPoint(pick, &index, &at);
        if (!m_bPartPending && !m_bDragging && (m_nMode == MODE_NONE || m_nMode == MODE_PIECES) && marks) {
            m_nMode = MODE_PIECES;
            m_FirstEnd = pick;
            m_FirstEnd.m_pt = at;
            m_bPartPending = true;
            m_nPartStep = 1;
            used = true;
        } else if (m_bPartPending && m_nPartStep == 2 && marks) {
            CPickInfo onLine = pick;
            onLine.m_pt = at;
            used = TrySecondEnd(onLine);
        } else if (m_bPartPending || !marks) {
            // An item that marks no point, or one while the line is awaited.
            Reset();
        }
    } else if (kind == PICK_CTRL_POINT) {
        if (m_bPartPending && m_nPartStep == 2) {
            used = TrySecondEnd(pick);
        } else if (!m_bPartPending && !m_bDragging && (m_nMode == MODE_NONE || m_nMode == MODE_PIECES)) {
            m_nMode = MODE_PIECES;
            m_FirstEnd = pick;
            m_ptDragStart = m_ptDragEnd = pick.m_pt;
            m_bDragging = true;
            used = true;
        }
    }
    if (m_bPartPending && m_nPartStep == 3) {
        FinishPart();
        m_bPartPending = false;
        m_nPartStep = 0;
        m_FirstEnd.Clear();
        m_LinePick.Clear();
        m_SecondEnd.Clear();
    }
    Redraw();
    return used ? 1 : 0;
}

int CTCompareLength::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_bBoxPick) {
        OnMouseMove(flags, pt);
        m_bBoxPick = 0;
        AddBoxedLines();
        ClearBoxPick();
        Redraw();
        return 1;
    }
    if (!m_bDragging) return 0;
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    // Over nothing the drag goes on until a later release.
    if (pick.m_nKind == PICK_FREE) return 1;
    m_bDragging = false;
    if (pick.m_nKind == PICK_CTRL_POINT) {
        const CGDPPoint* a = m_FirstEnd.m_Elem.GetDesignPoint();
        const CGDPPoint* b = pick.m_Elem.GetDesignPoint();
        const int size = pick.m_nSize;
        const bool samePlace = a && b && size < a->GetPosCount() && size < b->GetPosCount() &&
                               PointDistance(a->GetPos(size), b->GetPos(size)) <= StyleUnitsPerMM() * 0.1;
        if (samePlace) {
            // A click on a control point: it is the first end of a part.
            m_bPartPending = true;
            m_nPartStep = 1;
        } else {
            AddDraggedSection(pick);
            m_FirstEnd.Clear();
        }
    }
    Redraw();
    return 1;
}

int CTCompareLength::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) {
        if (m_nMode == MODE_NONE) return CTKSTool::OnRButtonDown(flags, pt);
        if (!m_bPartPending && !m_bDragging) m_nStep = 1;
        Redraw();
        return 1;
    }
    if (m_bPartPending || m_bDragging) return 0;
    // The comparison is complete: the window keeps showing it.
    Reset();
    OnMouseMove(flags, pt);
    Redraw();
    return 1;
}

void CTCompareLength::Cancel() {
    if (m_nStep == 0 || m_nStep == 1) {
        Window().ResetTable();
        Reset();
    }
    CTKSTool::Cancel();
    Redraw();
}

int CTCompareLength::UndoStep() {
    if (m_nStep == 0 || m_nStep == 1) {
        Window().ResetTable();
        Reset();
    }
    Redraw();
    return 1;
}

void CTCompareLength::DrawBand(CDC* dc) const {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const int base = style->GetBaseSizeIndex();
    // Only what the release would take: drafting lines in a drafting
    // comparison, assistant curves and border sections of the base size in
    // a piece comparison.
    if (m_nMode != MODE_PIECES)
        for (CGDPPrimitive* element : m_BoxElements)
            if (element->GetKind() == 2)
                DrawPointList(nullptr, dc, SizePolyline(static_cast<CGDPLine*>(element), base), 0, width, g_MarkColor1);
    if (m_nMode != MODE_DRAFTING) {
        for (CGPPrimitive* primitive : m_BoxPrimitives)
            if (IsAssistant(primitive))
                DrawPointList(primitive->GetPattern(), dc, MeasuredPolyline(primitive, base), 0, width, g_MarkColor1);
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
            const CLineRef& segment = m_BoxSegments[i];
            if (i < m_BoxSegmentSizes.size() && m_BoxSegmentSizes[i] == base && IsBorder(segment.m_pCurve))
                DrawPointList(segment.m_pCurve->GetPattern(), dc, segment.m_Polyline, 0, width, g_MarkColor1);
        }
    }
    DrawBoxOutline(dc, BoxOutlineWidth(), g_MarkColor1);
}

void CTCompareLength::Draw(CDC* dc) {
    // An item shows the hole or notch record that marks the end, not the
    // whole item; while a part is pending its way so far stands for the line
    // under the cursor. A line picked in a graded size is not lit: the
    // comparison measures the base size's lines.
    const CPickInfo& picked = m_PickState.m_Pick;
    int item = -1;
    CPoint itemAt;
    const bool single = IsItem(picked) && ItemPoint(picked, &item, &itemAt);
    const bool unlitLine = IsOnLinePick(picked.m_nKind) && (m_bPartPending || picked.m_nSize != StyleBaseSize());
    if (m_bBoxPick) {
        DrawBand(dc);
    } else if (single || unlitLine) {
        DrawWithoutPick(dc);
        if (single && !HighlightItemAt(dc, GetStyle(), picked.m_pHost, picked.m_nSize, item, g_MarkColor1, g_ViewBackColor))
            HighlightPrimitive(dc, picked.m_pHost, picked.m_nSize, true);
    } else {
        CTKSTool::Draw(dc);
    }
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    if (m_bBound) {
        CLengthComparison& comparison = Window().Comparison();
        const int base = style->GetBaseSizeIndex();
        for (int group = 0; group <= (m_nStep >= 1 ? 1 : 0); ++group) {
            const CLengthGroup& g = comparison.Group(group);
            for (std::size_t i = 0; i < g.m_Ends.size(); ++i) {
                CPointList part;
                if (!comparison.PartPolyline(group, i, base, &part)) continue;
                CGPattern* piece = i < g.m_Pieces.size() && !comparison.IsDrafting() ? g.m_Pieces[i]->GetPattern() : nullptr;
                DrawPointList(piece, dc, part, 0, width, group == 0 ? g_MarkColor2 : g_MarkColor3);
            }
        }
    }
    if (m_bDragging) {
        CPointList line;
        line.AddTail(m_ptDragStart);
        line.AddTail(m_ptDragEnd);
        DrawPointList(m_FirstEnd.m_pPiece, dc, line, 0, width, g_MarkColor1);
    }
    if (!m_bPartPending) return;
    DrawPointMark(m_FirstEnd.m_pPiece, dc, m_FirstEnd.m_pt.x, m_FirstEnd.m_pt.y, g_MarkColor1, 3, 4);
    // The part so far: along the line under the cursor (straight to the
    // cursor off any line) until a line is chosen, then along that line to
    // the cursor's nearest point on it.
    CPointList part;
    if (m_nPartStep == 1 && IsOnLinePick(picked.m_nKind)) {
        part = PartSoFar(picked, picked.m_pt);
    } else if (m_nPartStep == 1 && picked.m_nKind != PICK_NONE) {
        part.AddTail(m_FirstEnd.m_pt);
        part.AddTail(picked.m_pt);
    } else if (m_nPartStep == 2 && picked.m_nKind != PICK_NONE) {
        CPoint foot = picked.m_pt;
        double distance = 0.0;
        NearestPointOnPolyline(ChosenPolyline(), picked.m_pt, foot, distance);
        part = PartSoFar(m_LinePick, foot);
    }
    if (part.GetCount() > 1) DrawPointList(m_FirstEnd.m_pPiece, dc, part, 0, width, g_MarkColor1);
}
