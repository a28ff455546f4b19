// The line-adjust tool: choosing the run, the two functions' clicks and keys,
// the move of the line's end, the drawing.
#include "tools/curves/CurveAdjust.h"
#include "tools/curves/BorderRunLength.h"
#include "tools/curves/CurveAdjustParts.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace curve_adjust;

namespace {

bool IsPointKind(int kind) { return kind == PICK_POINT || kind == PICK_CTRL_POINT; }

// The class is checked as well as the kind, which is what permits the plain static cast to
// CGPCurve in SelectBetweenPoints.
bool IsBorder(const CGPPrimitive* p) {
    return p && (p->GetKind() == PK_BORDER || p->GetKind() == PK_INNER_BORDER) && dynamic_cast<const CGPCurve*>(p);
}

void Reverse(CPointList* list) {
    CPointList out;
    for (POSITION pos = list->GetTailPosition(); pos;) out.AddTail(list->GetPrev(pos));
    *list = out;
}

CPointList LinePolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line) line->BuildSizePolyline(size, &out);
    return out;
}

// The design point a pick of a point stands for: the node's or control
// point's own, else the picked design point.
CGDPPoint* PickedDesignPoint(const CPickInfo& pick) {
    if (CGDPPoint* p = pick.m_Elem.GetDesignPoint()) return p;
    return pick.m_pPoint;
}

// The polyline of a line a pick names in a size: a piece curve's closed by
// repeating its first point, a drafting line's or an assistant curve's line.
CPointList LineRefPolyline(const CLineRef& ref, int size) {
    CPointList out;
    if (ref.m_pLine) {
        ref.m_pLine->BuildSizePolyline(size, &out);
    } else if (auto* curve = dynamic_cast<CGPCurve*>(ref.m_pCurve)) {
        curve->GetPolyline(size, &out);
        // The closing segment has to be part of the polyline, or a crossing on it would be missed.
        if (out.GetCount() > 1 && !(out.GetHead() == out.GetTail())) out.AddTail(out.GetHead());
    }
    return out;
}

// The 1-based place of the point among the crossings of the two lines in the size; 0 when it is none.
int FindIntersectionIndex(CPoint point, int size, const CLineRef& a, const CLineRef& b) {
    // The place in the list identifies a crossing across sizes: found here in the picked size, it
    // is looked up by GetIntersectionInSize in another. The point must match a crossing exactly,
    // and both calls must pass the lines in the same order.
    CPointList crossings;
    IntersectPolylines(LineRefPolyline(a, size), LineRefPolyline(b, size), crossings);
    int index = 1;
    for (const CPoint& c : crossings) {
        if (c == point) return index;
        ++index;
    }
    return 0;
}

// Leaves the output untouched and returns false when this size has fewer crossings than the number
// asked for.
bool GetIntersectionInSize(int size, int k, const CLineRef& a, const CLineRef& b, CPoint* out) {
    CPointList crossings;
    IntersectPolylines(LineRefPolyline(a, size), LineRefPolyline(b, size), crossings);
    if (k < 1 || k > crossings.GetCount()) return false;
    *out = crossings.GetAt(crossings.FindIndex(k - 1));
    return true;
}

}  // namespace

CTCurveAdjust::CTCurveAdjust() {
    CTCurveAdjust::Reset();
}

// At least 1 even without a style, so BaseSize has a valid range to clamp to and loops over the
// sizes run once.
int CTCurveAdjust::SizeCount() const {
    CGStyle* style = GetStyle();
    return style ? std::max(style->GetSizeCount(), 1) : 1;
}

int CTCurveAdjust::BaseSize() const {
    CGStyle* style = GetStyle();
    return style ? std::clamp(style->GetBaseSizeIndex(), 0, SizeCount() - 1) : 0;
}

CPoint CTCurveAdjust::ToShown(CPoint p) const { return m_pPiece ? m_pPiece->GetPlacement().Apply(p) : p; }
CPoint CTCurveAdjust::FromShown(CPoint p) const { return m_pPiece ? m_pPiece->GetPlacement().Invert(p) : p; }

// Empties the run and what was derived from it. The vectors hold plain pointers to elements of the
// style or piece, so nothing is deleted here.
void CTCurveAdjust::ClearSelection() {
    m_Points.clear();
    m_LeadPoints.clear();
    m_Lines.clear();
    m_Elements.clear();
    m_PieceTangentNodes.clear();
    m_DesignTangentNodes.clear();
    m_Outline.RemoveAll();
}

// Returns to step 0 with no picks and no run. m_bMoveEnd is not among the cleared fields, so the
// function chosen with Shift stays in force for the next line.
void CTCurveAdjust::Reset() {
    CTKSTool::Reset();
    m_Pick1.Clear();
    m_Pick2.Clear();
    m_bPointStart = 0;
    ClearSelection();
    m_pPiece = nullptr;
    m_CurValues.clear();
    m_NewValues.clear();
    m_DeltaValues.clear();
    m_bPerSize = 0;
    m_bEnterHeld = 0;
    m_bShiftHeld = 0;
}

void CTCurveAdjust::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

// From step 0 or 1 the whole choice is dropped, since a run is not taken back point by point. At
// step 2 there is just a redraw.
int CTCurveAdjust::UndoStep() {
    if (m_nStep <= 1) Reset();
    Redraw();
    return 1;
}

// ---- keys.

int CTCurveAdjust::OnShiftDown() {
    // Shift swaps the two functions, but only before a line is chosen, and once per press:
    // m_bShiftHeld blocks the repeats of a held key. The move with the last cursor position brings
    // cursor and pick filter up to date at once.
    if (!m_bShiftHeld && m_nStep == 0) {
        m_bMoveEnd = m_bMoveEnd ? 0 : 1;
        OnMouseMove(0, m_ptLastMouse);
    }
    m_bShiftHeld = 1;
    return 1;
}

int CTCurveAdjust::OnShiftUp() {
    m_bShiftHeld = 0;
    return 1;
}

int CTCurveAdjust::OnEnterDown() {
    m_bEnterHeld = 1;
    if (m_nStep != 1 || !m_bMoveEnd) return 1;
    m_Pick1 = m_PickState.m_Pick;
    const int kind = m_Pick1.m_nKind;
    // An amount needs a definite point to start from, so a free pick or one on a line is ignored
    // here and the step stays as it is.
    if (kind != PICK_POINT && kind != PICK_CROSSING && kind != PICK_DIVISION && kind != PICK_CTRL_POINT) return 1;
    m_bMoveDlgOpen = 1;
    // The reference is kept apart because the dialog may move the live pick. Its offset is zeroed
    // first, so the dialog starts from no movement.
    m_ptMoveRef = m_Pick1.m_pt;
    m_PickState.m_Pick.m_szOffset = CSize(0, 0);
    const int result = RunMoveAmountDialog();
    m_bMoveDlgOpen = 0;
    if (result == IDOK) {
        const CPoint at = m_PickState.m_Pick.m_pt;
        // The pick keeps its original point and carries the movement separately. From (100,200) to
        // (130,180) the offset is (30,-20), which TargetInSize can add to that point's place in
        // each size.
        m_Pick1.m_szOffset = CSize(at.x - m_ptMoveRef.x, at.y - m_ptMoveRef.y);
        Finish();
    } else {
        Reset();
        Redraw();
    }
    return 1;
}

int CTCurveAdjust::OnEnterUp() {
    m_bEnterHeld = 0;
    return 1;
}

// ---- the pick filter.

int CTCurveAdjust::OnMouseMove(UINT flags, CPoint pt) {
    // Remembered so that OnShiftDown can repeat the move without a mouse message.
    m_ptLastMouse = pt;
    SetCursorId(m_bMoveEnd ? kCursorCurveMoveEnd : kCursorCurveAdjust);
    if (m_bMoveEnd && m_bPosDlgOpen) {
        const int found = CTKSTool::OnMouseMove(flags, pt);
        Redraw();
        return found;
    }
    SetPrompt(m_nStep == 0 ? kPromptCurveAdjust : kIdlePromptId);
    CPickState& state = m_PickState;
    state.m_nPieceKinds = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;
    // The filters outlast a single move, so both are cleared before the branches below set what
    // the current step needs.
    state.m_pPieceFilter = nullptr;
    state.m_nSizeFilter = -1;
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = m_bMoveEnd ? 0x0805 : 0xF807;
        state.m_nSizeFilter = BaseSize();
    } else if (!m_bMoveEnd) {
        // In the adjust function the second point must be in the same area as the first; on a
        // piece it must be on that very piece and in that size, as the run is measured in one
        // size.
        if (m_Pick1.m_pPiece) {
            state.m_nKindMask = PICK_AREA_PIECES;
            state.m_nDetailMask = 0xF003;
            state.m_pPieceFilter = m_Pick1.m_pPiece;
            state.m_nSizeFilter = m_Pick1.m_nSize;
        } else {
            state.m_nKindMask = PICK_AREA_DRAFTING;
            state.m_nDetailMask = 0x0003;
        }
    } else {
        // An empty run (a point clicked first) filters as the drafting area.
        CGPattern* owner = m_Points.empty() ? nullptr : m_Points.front()->GetOwnerPattern();
        // The end of a line on a piece can only be moved to something on that piece, picked in the
        // base size.
        if (owner) {
            state.m_nKindMask = PICK_AREA_PIECES;
            state.m_nDetailMask = 0xF0C7;
            state.m_pPieceFilter = owner;
            state.m_nSizeFilter = BaseSize();
        } else {
            state.m_nKindMask = PICK_AREA_DRAFTING;
            state.m_nDetailMask = 0x00C7;
        }
    }
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

// ---- clicks.

int CTCurveAdjust::RunAdjustDialog() {
    CLineAdjustDlg dlg(this);
    dlg.m_EndPoints = m_Points;
    // Marks the time in which the modal dialog runs; the dialog gets its own copy of the list of
    // run points.
    m_bDialogOpen = 1;
    const int result = dlg.DoModal();
    m_bDialogOpen = 0;
    return result;
}

// Common end of the ways to choose a run in the adjust function. A failed choice goes back to step
// 0, otherwise the run is shown and the dialog decides. On OK, Finish moves no points itself,
// because FinishMoveEnd belongs to the other function.
void CTCurveAdjust::OpenDialogOrReset(int selected) {
    if (!selected || m_Points.empty()) {
        Reset();
        Redraw();
        return;
    }
    // Drawn before the modal dialog starts, so that the chosen run is visible behind it.
    Redraw();
    if (RunAdjustDialog() == IDOK) {
        Finish();
    } else {
        Reset();
        Redraw();
    }
}

int CTCurveAdjust::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A copy, because the calls below may reset or refill the tool's live pick while this one is
    // still in use.
    const CPickInfo pick = m_PickState.m_Pick;
    const int kind = pick.m_nKind;
    if (m_nStep == 0) {
        if (kind == PICK_FREE) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            return 1;
        }
        if (IsOnLinePick(kind)) {
            const CPointList& polyline = pick.m_Line1.m_Polyline;
            // A closed outline has no end to start from, so it is refused before any state
            // changes.
            if (polyline.GetCount() < 2 || polyline.GetHead() == polyline.GetTail()) return 0;
            if (!m_bMoveEnd) m_pPiece = pick.m_pPiece;
            m_Pick1 = pick;
            // The step is set before the selection is tried; both failure paths lead through
            // Reset, which takes it back to 0.
            m_nStep = 1;
            const int selected = SelectPickedLine(pick);
            if (!m_bMoveEnd) OpenDialogOrReset(selected);
            else if (!selected) Reset();
            Redraw();
            return 1;
        }
        if (kind == PICK_POINT || kind == PICK_CTRL_POINT) {
            m_pPiece = pick.m_pPiece;
            m_Pick1 = pick;
            m_nStep = 1;
            // Tells the next click, or the release of this one, that a second point is awaited to
            // mark out the run.
            m_bPointStart = 1;
            Redraw();
            return 1;
        }
        return 0;
    }
    if (m_nStep != 1) return 0;
    if (!m_bMoveEnd) {
        if (!IsPointKind(kind) || !m_bPointStart) return 0;
        // A second point on the first is no run.
        if (PickedDesignPoint(pick) == PickedDesignPoint(m_Pick1)) return 0;
        // SelectBetweenPoints reads both picks from the members, so the second one has to be
        // stored before the call.
        m_Pick2 = pick;
        m_nStep = 2;
        OpenDialogOrReset(SelectBetweenPoints());
        return 1;
    }
    if (IsPointKind(kind) || kind == PICK_CROSSING || kind == PICK_DIVISION || kind == PICK_FREE) {
        m_Pick1 = pick;
        Finish();
        return 1;
    }
    if (IsOnLinePick(kind)) {
        if (CTKSTool::OnLButtonDown(flags, pt) == 1) {
            // The live pick is read again, since the base tool's click may have changed the
            // position on the line.
            m_Pick1 = m_PickState.m_Pick;
            Finish();
        } else {
            Reset();
            Redraw();
        }
        return 1;
    }
    return 0;
}

// Ends a box, or a drag from the first point of a run to the second. In the adjust function a box
// leads straight to the dialog; in the other it leaves the line chosen and waits for the click
// that gives the target.
int CTCurveAdjust::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nStep == 0 && m_bBoxPick) {
        // The last move runs while m_bBoxPick is still set, so the base tool sees it as part of
        // the box.
        OnMouseMove(flags, pt);
        m_bBoxPick = 0;
        const int selected = SelectBoxedLine();
        if (!m_bMoveEnd) {
            m_nStep = 1;
            OpenDialogOrReset(selected);
            return 1;
        }
        if (!selected) {
            Reset();
            Redraw();
            return 0;
        }
        m_nStep = 1;
        // Repeated after the step has changed, so that the pick filter is already the one for the
        // target.
        OnMouseMove(flags, pt);
        Redraw();
        return 1;
    }
    if (m_nStep == 1 && !m_bMoveEnd && m_bPointStart) {
        OnMouseMove(flags, pt);
        const CPickInfo pick = m_PickState.m_Pick;
        // A release on the first point is the end of a plain click: nothing happens, and the
        // second point can still be clicked.
        if (IsPointKind(pick.m_nKind) && !(pick == m_Pick1) && PickedDesignPoint(pick) != PickedDesignPoint(m_Pick1)) {
            m_Pick2 = pick;
            m_nStep = 2;
            OpenDialogOrReset(SelectBetweenPoints());
        }
        return 1;
    }
    return 0;
}

int CTCurveAdjust::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

void CTCurveAdjust::Finish() {
    // Must come before Reset, which clears the run and the target this step works with.
    if (m_bMoveEnd) FinishMoveEnd();
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- selection.

void CTCurveAdjust::BuildLeadRun(bool fromTail) {
    // Collects the part of the run from its start to the next grading point, that one included.
    // With A, C and D grading in a run A B C D, the part is A B C from the front and D C from the
    // tail. It looks points up in m_Elements, so the elements must be entered first.
    m_LeadPoints.clear();
    m_PieceTangentNodes.clear();
    const std::size_t n = m_Points.size();
    auto at = [&](std::size_t i) { return m_Points[fromTail ? n - 1 - i : i]; };
    auto isGrading = [&](CGDPPoint* point) {
        for (CGPPrimitive* element : m_Elements) {
            if (auto* curve = dynamic_cast<CGPCurve*>(element))
                if (CGPCtrlPoint* cp = curve->FindCtrlPointByPoint(point)) return cp->m_bGrading != 0;
            if (CGDPLine* line = AssistLine(element))
                if (CGDCtrlPoint* node = line->FindNodeOfPoint(point)) return node->m_nGrading != 0;
        }
        return false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        CGDPPoint* point = at(i);
        m_LeadPoints.push_back(point);
        for (CGPPrimitive* element : m_Elements)
            if (auto* curve = dynamic_cast<CGPCurve*>(element))
                if (CGPCtrlPoint* cp = curve->FindCtrlPointByPoint(point); cp && (cp->m_pStartTangent || cp->m_pEndTangent))
                    m_PieceTangentNodes.push_back(cp);
        // The starting point is exempt from the test, because it may be a grading point itself and
        // the part would end at once.
        if (i > 0 && isGrading(point)) break;
    }
}

// Appends the nodes in walking order and turns the outline with them. The head of m_Outline must
// stay at m_Points.front(), since the moving end is taken from the front in the points and from
// the head in the drawing.
void CTCurveAdjust::TakeLineNodes(CGDPLine* line, bool reversed, int size, bool lead) {
    std::vector<CGDCtrlPoint*> nodes = LineNodes(line);
    if (reversed) std::reverse(nodes.begin(), nodes.end());
    for (CGDCtrlPoint* node : nodes) {
        m_Points.push_back(node->m_pPoint);
        if (node->m_pStartTangent || node->m_pEndTangent) m_DesignTangentNodes.push_back(node);
    }
    m_Outline = LinePolyline(line, size);
    if (reversed) Reverse(&m_Outline);
    if (lead) BuildLeadRun(false);
}

void CTCurveAdjust::TakeCurvePoints(const std::vector<CGPCtrlPoint*>& points) {
    // Control points without a design point are skipped, so the run holds no null entries.
    for (CGPCtrlPoint* cp : points)
        if (cp->m_pPoint) m_Points.push_back(cp->m_pPoint);
}

// Makes a run of the clicked line, starting at the end nearer to the click, as that is the end to
// be moved. Returns 0 for a line it can't use, before anything is entered in the selection.
int CTCurveAdjust::SelectPickedLine(const CPickInfo& pick) {
    const CLineRef& ref = pick.m_Line1;
    const int size = pick.m_nSize;
    auto lastIsNearer = [&](CPoint first, CPoint last) {
        // At equal distances the stored order is kept. A click 10 from the last point and 30 from
        // the first reverses the run.
        return Exact(pick.m_pt, last) < Exact(pick.m_pt, first);
    };
    if (!pick.m_pPiece) {
        CGDPLine* line = ref.m_pLine;
        if (!line || line->GetNodeCount() < 2) return 0;
        if (line->IsClosed()) {
            // Without two ends there is nothing to orient: the points and outline are taken as
            // stored, and m_Lines stays empty.
            for (CGDCtrlPoint* node : LineNodes(line)) m_Points.push_back(node->m_pPoint);
            m_Outline = LinePolyline(line, size);
            return 1;
        }
        m_Lines.push_back(line);
        const std::vector<CGDCtrlPoint*> nodes = LineNodes(line);
        TakeLineNodes(line, lastIsNearer(PosOf(nodes.front()->m_pPoint, size), PosOf(nodes.back()->m_pPoint, size)),
                      size, false);
        return 1;
    }
    CGPPrimitive* element = ref.m_pCurve ? ref.m_pCurve : pick.m_pHost;
    if (IsBorder(element)) {
        // Copied so that reversing it leaves the pick's own list in order.
        std::vector<CGPCtrlPoint*> points = ref.m_CtrlPoints;
        if (points.size() < 2) return 0;
        m_Elements.push_back(element);
        const bool reversed = lastIsNearer(PosOf(points.front()->m_pPoint, size), PosOf(points.back()->m_pPoint, size));
        if (reversed) std::reverse(points.begin(), points.end());
        TakeCurvePoints(points);
        m_Outline = ref.m_Polyline;
        if (reversed) Reverse(&m_Outline);
        BuildLeadRun(false);
        return 1;
    }
    CGDPLine* line = AssistLine(element);
    if (!line || line->IsClosed() || line->GetNodeCount() < 2) return 0;
    m_Elements.push_back(element);
    const std::vector<CGDCtrlPoint*> nodes = LineNodes(line);
    TakeLineNodes(line, lastIsNearer(PosOf(nodes.front()->m_pPoint, size), PosOf(nodes.back()->m_pPoint, size)), size,
                  true);
    return 1;
}

// Turns a boxed run so that it starts at the end nearer to the middle of the box, the counterpart
// of the nearer end in SelectPickedLine. Points and outline are reversed together.
void CTCurveAdjust::OrientToBoxCentre() {
    if (m_Points.size() < 2) return;
    // Halfway between the corners, whichever way the box was drawn: (300,80) and (100,40) give
    // (200,60).
    const CPoint mid((m_ptBoxStart.x + m_ptBoxEnd.x) / 2, (m_ptBoxStart.y + m_ptBoxEnd.y) / 2);
    CGStyle* style = GetStyle();
    CGPattern* owner = m_Points.front()->GetOwnerPattern();
    CPoint centre = mid;
    // The box corners are view pixels: a piece turns them into its own frame.
    if (owner) centre = owner->ScreenToPattern(mid.x, mid.y);
    else if (style) centre = style->ScreenToModel(mid);
    const int base = BaseSize();
    if (Exact(centre, PosOf(m_Points.front(), base)) > Exact(centre, PosOf(m_Points.back(), base))) {
        std::reverse(m_Points.begin(), m_Points.end());
        Reverse(&m_Outline);
    }
}

// Chooses a run from the box's contents, looking at drafting elements first, then at border
// segments, then at assistant curves. Exactly one suitable line must be there; none or several
// select nothing, as the tool could not tell which one is meant.
int CTCurveAdjust::SelectBoxedLine() {
    const int base = BaseSize();
    int result = 0;
    // The pick engine stops at the piece lines; an assistant curve boxed with
    // them still counts, so the piece elements are collected too.
    if (m_BoxElements.empty() && !m_BoxSegments.empty() && m_BoxPrimitives.empty()) BoxPickPieceElements();
    if (!m_BoxElements.empty()) {
        m_pPiece = nullptr;
        CGDPLine* found = nullptr;
        int count = 0;
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e); line && !line->IsClosed() && line->GetNodeCount() >= 2) {
                found = line;
                ++count;
            }
        if (count == 1) {
            m_Lines.push_back(found);
            TakeLineNodes(found, false, base, false);
            OrientToBoxCentre();
            result = 1;
        }
    } else if (m_BoxPrimitives.empty() && !m_BoxSegments.empty()) {
        const CLineRef* found = nullptr;
        int count = 0;
        // Just segments of the base size count, so a border boxed in several sizes does not look
        // like several candidates.
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i)
            if (i < m_BoxSegmentSizes.size() && m_BoxSegmentSizes[i] == base && IsBorder(m_BoxSegments[i].m_pCurve) &&
                m_BoxSegments[i].m_CtrlPoints.size() >= 2) {
                found = &m_BoxSegments[i];
                ++count;
            }
        if (count == 1) {
            m_Elements.push_back(found->m_pCurve);
            m_pPiece = found->m_pCurve->GetPattern();
            TakeCurvePoints(found->m_CtrlPoints);
            BuildLeadRun(false);
            m_Outline = found->m_Polyline;
            OrientToBoxCentre();
            result = 1;
        }
    } else {
        CGPPrimitive* found = nullptr;
        int count = 0;
        // The comparison with the last find keeps a curve listed twice in a row from counting as
        // two.
        for (CGPPrimitive* p : m_BoxPrimitives)
            if (CGDPLine* line = AssistLine(p); line && !line->IsClosed() && line->GetNodeCount() >= 2 && p != found) {
                found = p;
                ++count;
            }
        if (count == 1) {
            m_Elements.push_back(found);
            m_pPiece = found->GetPattern();
            TakeLineNodes(AssistLine(found), false, base, true);
            OrientToBoxCentre();
            result = 1;
        }
    }
    // Cleared on every outcome, so the next box starts empty. The border branch points into
    // m_BoxSegments, so this has to wait until the run has been taken.
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_BoxSegments.clear();
    m_BoxSegmentSizes.clear();
    if (!result) ClearSelection();
    return result;
}

// Looks for a way from P to Q over one line, or over two that share an end point. All ways are
// collected before one is accepted, because the run must be unambiguous. A piece contributes the
// lines of its assistant curves, a null piece means the drafting area.
int CTCurveAdjust::SelectBetweenDesignPoints(CGDPPoint* p, CGDPPoint* q, CGPattern* piece) {
    // The open lines of the area: drafting lines, or a piece's assistant-curve lines.
    std::vector<std::pair<CGDPLine*, CGPPrimitive*>> lines;
    if (piece) {
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* prim = piece->GetNextPrimitive(pos);
            if (CGDPLine* line = AssistLine(prim); line && !line->IsClosed()) lines.emplace_back(line, prim);
        }
    } else if (CGStyle* style = GetStyle()) {
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
            if (auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos))) lines.emplace_back(line, nullptr);
    }
    struct CRun {
        std::vector<std::pair<CGDPLine*, bool>> parts;  // line, reversed
    };
    std::vector<CRun> runs;
    auto endsAt = [](CGDPLine* line, CGDPPoint* point) {
        const std::vector<CGDCtrlPoint*> nodes = LineNodes(line);
        return !nodes.empty() && (nodes.front()->m_pPoint == point || nodes.back()->m_pPoint == point);
    };
    for (const auto& entry : lines) {
        CGDPLine* line = entry.first;  // named: the lambda below captures it
        const std::vector<CGDCtrlPoint*> nodes = LineNodes(line);
        if (nodes.size() < 2 || !line->HasPoint(p)) continue;
        CGDPPoint* first = nodes.front()->m_pPoint;
        CGDPPoint* last = nodes.back()->m_pPoint;
        // Adds a run for each other line that contains Q and has R at one of its ends. The second
        // line is reversed when R is its last node, so that the walk leaves R in the right
        // direction.
        auto joinAt = [&](CGDPPoint* r, bool reversed) {
            for (auto [second, prim2] : lines) {
                (void)prim2;
                if (second == line || !second->HasPoint(q) || !endsAt(second, r)) continue;
                const bool secondReversed = LineNodes(second).back()->m_pPoint == r;
                runs.push_back(CRun{{{line, reversed}, {second, secondReversed}}});
            }
        };
        // Between a closed line's first and last points either way round is
        // a run: neither is taken.
        const bool closed = line->IsClosed() != 0;
        // The line leads from P to Q as it stands. If another line made a second way between them,
        // there would be two runs and the choice would fail below.
        if (first == p && last == q) {
            if (!closed) runs.push_back(CRun{{{line, false}}});
        } else if (first == p) {
            // P starts the line but Q does not end it. With lines P A R and R B Q the way
            // continues at R, and the run becomes P A R B Q.
            joinAt(last, false);
        } else if (first == q) {
            if (!closed) runs.push_back(CRun{{{line, true}}});
        } else {
            // P at the last node or inside: the whole line, walked back to
            // its first point, leads on to the line there.
            joinAt(first, true);
        }
    }
    if (runs.size() != 1) return 0;
    const int base = BaseSize();
    for (auto [line, reversed] : runs.front().parts) {
        std::vector<CGDCtrlPoint*> nodes = LineNodes(line);
        if (reversed) std::reverse(nodes.begin(), nodes.end());
        CPointList polyline = LinePolyline(line, base);
        if (reversed) Reverse(&polyline);
        for (CGDCtrlPoint* node : nodes) {
            // The point where two lines meet is the last of one and the first of the next; it goes
            // into the run once.
            if (!m_Points.empty() && m_Points.back() == node->m_pPoint) continue;
            m_Points.push_back(node->m_pPoint);
            if (node->m_pStartTangent || node->m_pEndTangent) m_DesignTangentNodes.push_back(node);
        }
        // The same holds for the outline: the joint is removed from the first part before the
        // second, which begins with it, is appended.
        if (!m_Outline.IsEmpty() && !polyline.IsEmpty() && m_Outline.GetTail() == polyline.GetHead()) m_Outline.RemoveTail();
        m_Outline.AddTail(polyline);
        if (piece) {
            // Finds the assistant curve belonging to the line, because on a piece the elements are
            // recorded and not the bare lines.
            for (auto [l, prim] : lines)
                if (l == line) m_Elements.push_back(prim);
        } else {
            m_Lines.push_back(line);
        }
    }
    if (piece) BuildLeadRun(false);
    return 1;
}

// Sorts the two picks by where they lie: both in the drafting area, both on the same border, or
// both on assistant curves of a piece. Other combinations give 0. A border is closed, so there are
// two ways between the points and the shorter one is taken.
int CTCurveAdjust::SelectBetweenPoints() {
    if (!m_Pick1.m_pPiece) {
        if (m_Pick1.m_nKind != PICK_POINT || m_Pick2.m_pPiece) return 0;
        return SelectBetweenDesignPoints(m_Pick1.m_pPoint, m_Pick2.m_pPoint, nullptr);
    }
    CGPPrimitive* e1 = m_Pick1.m_Elem.m_pCurve ? m_Pick1.m_Elem.m_pCurve : m_Pick1.m_pHost;
    CGPPrimitive* e2 = m_Pick2.m_Elem.m_pCurve ? m_Pick2.m_Elem.m_pCurve : m_Pick2.m_pHost;
    CGDPPoint* p1 = PickedDesignPoint(m_Pick1);
    CGDPPoint* p2 = PickedDesignPoint(m_Pick2);
    if (IsBorder(e1) && e2 == e1) {
        auto* curve = static_cast<CGPCurve*>(e1);
        CGPCtrlPoint* a = m_Pick1.m_Elem.m_pCtrlPoint ? m_Pick1.m_Elem.m_pCtrlPoint : curve->FindCtrlPointByPoint(p1);
        CGPCtrlPoint* b = m_Pick2.m_Elem.m_pCtrlPoint ? m_Pick2.m_Elem.m_pCtrlPoint : curve->FindCtrlPointByPoint(p2);
        // The second point's control point must belong to this very border, or the walk below
        // could not arrive at it.
        if (!a || !b || curve->FindCtrlPoint(b) == nullptr) return 0;
        CGStyle* style = GetStyle();
        const int size = m_Pick1.m_nSize;
        // The two ways are told apart in the border's list order, whichever
        // way round it runs.
        const CBorderRunLength lengths(*curve, size);
        // Both ways round are measured in list order; a negative length means there is no such way
        // and the choice is given up.
        const double ahead = lengths.Forward(a->m_pPoint, b->m_pPoint);
        const double back = lengths.Forward(b->m_pPoint, a->m_pPoint);
        if (ahead < 0.0 || back < 0.0) return 0;
        // At equal lengths the way forward in the list is taken.
        const bool goForward = ahead <= back;
        // The outline shown: the counter-clockwise part of the chosen length, from a to b.
        const CPointList polyline = OwnPolyline(*curve, size);
        CPointList forward, backward;
        const int upm = style ? style->GetUnitsPerMM() : 100;
        const CPoint pa = PosOf(a->m_pPoint, size), pb = PosOf(b->m_pPoint, size);
        ExtractClosedPartCCW(upm, polyline, pa.x, pa.y, pb.x, pb.y, forward);
        ExtractClosedPartCCW(upm, polyline, pb.x, pb.y, pa.x, pa.y, backward);
        const double chosen = std::min(ahead, back);
        // List order and counter-clockwise order need not agree, so the outline is matched by
        // length. With ways of 300 and 900 on a border listed clockwise, the part from a to b
        // measures 900 and the one from b to a 300; the second matches and is reversed below.
        const bool outlineForward = std::abs(ExactPolylineLength(forward) - chosen) <=
                                    std::abs(ExactPolylineLength(backward) - chosen);
        std::vector<CGPCtrlPoint*> run;
        CGPCtrlPoint* at = a;
        // The counter allows one more round than there are control points, so the walk ends even
        // if it doesn't meet b.
        for (int guard = curve->GetCtrlPointCount(); guard >= 0; --guard) {
            run.push_back(at);
            if (at == b) break;
            CGPCtrlPoint* next = nullptr;
            if (goForward) curve->GetNextCtrlPointWrapped(at, &next);
            else curve->GetPrevCtrlPointWrapped(at, &next);
            if (!next) break;
            at = next;
        }
        // Checked before the selection is touched, so a failed walk leaves nothing half entered.
        if (run.back() != b) return 0;
        m_Elements.push_back(curve);
        TakeCurvePoints(run);
        m_Outline = outlineForward ? forward : backward;
        if (!outlineForward) Reverse(&m_Outline);
        BuildLeadRun(false);
        return 1;
    }
    if (AssistLine(e1) && AssistLine(e2)) return SelectBetweenDesignPoints(p1, p2, m_Pick1.m_pPiece);
    return 0;
}

// ---- move line end.

CPoint CTCurveAdjust::TargetInSize(int size, CGDPPoint* head, int pickSize) {
    // Works out where the moved end goes in one size. How the target follows the sizes depends on
    // what was picked, so the line keeps its relation to that point, crossing or line when the
    // sizes differ.
    const CPickInfo& pick = m_Pick1;
    const CSize offset = pick.m_szOffset;
    const CPoint shift(offset.cx, offset.cy);
    switch (pick.m_nKind) {
    case PICK_FREE: {
        // A free pick is taken as a movement. With the end at (100,100) and the pick at (120,90)
        // it is (20,-10), so a size with its end at (110,105) gets (130,95).
        const CSize moved = pick.m_pt - PosOf(head, pickSize);
        return PosOf(head, size) + moved;
    }
    case PICK_POINT:
    case PICK_CTRL_POINT: {
        CGDPPoint* point = PickedDesignPoint(pick);
        // The point's own position in this size is used, plus the amount from the move dialog; the
        // picked position serves where no design point is known.
        return (point ? PosOf(point, size) : pick.m_pt) + shift;
    }
    case PICK_CROSSING: {
        // The crossing is numbered in the picked size and the same number is looked up in this
        // one. If this size has no such crossing, the picked position is kept; if the pick matches
        // no crossing at all, its design point is used where there is one.
        const int k = FindIntersectionIndex(pick.m_pt, pickSize, pick.m_Line1, pick.m_Line2);
        CPoint at = pick.m_pt;
        if (k && !GetIntersectionInSize(size, k, pick.m_Line1, pick.m_Line2, &at)) at = pick.m_pt;
        else if (!k) {
            CGDPPoint* point = PickedDesignPoint(pick);
            at = point ? PosOf(point, size) : pick.m_pt;
        }
        return at + shift;
    }
    default: {
        // On a line: the same fraction of its length in every size.
        CGPattern* piece = head->GetOwnerPattern();
        CGStyle* style = GetStyle();
        std::unique_ptr<CGDPPoint> temp;
        if (piece) temp = std::make_unique<CGDPPoint>(piece, RGB(255, 255, 255), 1);
        else if (style) temp = std::make_unique<CGDPPoint>(style, RGB(255, 255, 255), 1);
        if (!temp) return pick.m_pt + shift;
        // The helper point gets the picked position in all sizes first, so it has a usable place
        // even if neither kind of line below is there to grade it. It is freed when the function
        // returns.
        temp->SetPos(-1, pick.m_pt.x, pick.m_pt.y);
        if (pick.m_Line1.m_pLine) pick.m_Line1.m_pLine->GradePointAlong(pickSize, temp.get());
        else if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve)) curve->GradePointAlongCurve(pickSize, temp.get());
        return PosOf(temp.get(), size) + shift;
    }
    }
}

// Moves the run in each size so that its first point lands on that size's target and its last
// stays put; the points between and the tangent handles go through the same mapping. The list
// needs one target for each size.
void CTCurveAdjust::ApplyTargets(const std::vector<CPoint>& targets) {
    const int n = SizeCount();
    const std::vector<CGDPPoint*> tangents = TangentPoints(0);
    for (int s = 0; s < n; ++s) {
        const CPoint tail = PosOf(m_Points.back(), s), head = PosOf(m_Points.front(), s);
        const CPoint target = targets[static_cast<std::size_t>(s)];
        CPointList mapped, handles, mappedHandles;
        MapPolylineSimilar(tail, head, target, PositionsOf(m_Points, s), mapped);
        for (CGDPPoint* t : tangents) handles.AddTail(PosOf(t, s));
        // The handles are mapped from the old positions as well, so both lists have to be computed
        // before either is written back.
        MapPolylineSimilar(tail, head, target, handles, mappedHandles);
        if (!mapped.IsEmpty()) {
            // The ends are set outright, so rounding in the mapping can't shift the fixed end or
            // miss the target.
            mapped.GetHead() = target;
            mapped.GetTail() = tail;
        }
        WritePositions(m_Points, mapped, s);
        WritePositions(tangents, mappedHandles, s);
    }
}

// Carries out the move of the line's end for the stored run and target. A run on a piece gets a
// target per size and a drafting line the same one in all; if the drafting end is shared, it is
// first separated from the other elements. Does nothing with fewer than two points.
void CTCurveAdjust::FinishMoveEnd() {
    CGStyle* style = GetStyle();
    if (m_Points.size() < 2 || !style) return;
    SaveUndo();
    CGDPPoint* head = m_Points.front();
    CGPattern* piece = head->GetOwnerPattern();
    const int n = SizeCount();
    std::vector<CPoint> targets(static_cast<std::size_t>(n));
    if (piece) {
        for (int s = 0; s < n; ++s) targets[static_cast<std::size_t>(s)] = TargetInSize(s, head, m_Pick1.m_nSize);
    } else {
        // The links are rebuilt first because the count of dependants decides whether the end is
        // shared.
        style->RebuildLinks();
        CGDPPrimitiveList dependants;
        head->GetDependants(&dependants);
        if (dependants.GetCount() > 1) {
            // The other lines keep the old end; the moved line gets its own.
            CGDPPoint* own = nullptr;
            for (CGDPLine* line : m_Lines) {
                if (!dependants.Find(line)) continue;
                CGDCtrlPoint* node = line->FindNodeOfPoint(head);
                if (!node) continue;
                // One new point is made at the first line that needs it and reused for others in
                // the selection, so their common end stays common.
                if (!own) {
                    own = new CGDPPoint(style, head->GetColor(), head->IsVisible());
                    // The new end starts where the old one lies in the base size, which gives
                    // ApplyTargets a head position to map from.
                    const CPoint at = PosOf(head, BaseSize());
                    own->SetPos(-1, at.x, at.y);
                    style->AddCtrlPointHead(own);
                }
                node->m_pPoint = own;
                line->MarkChanged(-1);
            }
            // The run must refer to the new point from here on, otherwise ApplyTargets would move
            // the shared point and pull the other lines along.
            if (own) m_Points.front() = own;
        }
        const CPoint target = m_Pick1.m_pt + CPoint(m_Pick1.m_szOffset.cx, m_Pick1.m_szOffset.cy);
        std::fill(targets.begin(), targets.end(), target);
    }
    ApplyTargets(targets);
    if (piece) {
        CGDPPrimitiveList list;
        for (CGDPPoint* p : m_Points) list.AddTail(p);
        // The points are updated before the curve or line that runs through them, and the piece is
        // marked as changed after both.
        piece->UpdateCtrlPoints(-1, list);
        // The first element is enough: in this function the run comes from a clicked or boxed
        // line, and both ways enter a single element.
        if (!m_Elements.empty()) {
            CSelItemList items;
            if (auto* curve = dynamic_cast<CGPCurve*>(m_Elements.front())) {
                curve->SetModified(-1);
                UpdateCurveInSize(-1, curve, items);
            } else if (CGDPLine* line = AssistLine(m_Elements.front())) {
                UpdateLineInSize(-1, line, items);
            }
        }
        piece->MarkChanged(-1);
    } else {
        CGDPPrimitiveList list;
        for (CGDPPoint* p : m_Points) list.AddTail(p);
        style->UpdateCtrlPoints(list);
    }
    // Comes last because it has to work with the final positions of the run.
    UpdateRunTangents();
}

// ---- drawing.

void CTCurveAdjust::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    const float width = ToolLineWidth();
    // The frame to draw in comes from the run itself; m_pPiece stands in while there are no points
    // yet.
    CGPattern* owner = m_Points.empty() ? m_pPiece : m_Points.front()->GetOwnerPattern();
    if (m_nStep == 1 && m_bMoveEnd && !m_Outline.IsEmpty()) {
        CPointList moved;
        // The same mapping as in ApplyTargets, with the tail fixed and the head at the cursor, so
        // the preview shows the shape the click will give. The old outline is drawn beneath it for
        // comparison.
        MapPolylineSimilar(m_Outline.GetTail(), m_Outline.GetHead(), m_PickState.m_Pick.m_pt, m_Outline, moved);
        DrawPointList(owner, dc, m_Outline, 2, ToolLineWidth(), g_MarkColor2);
        DrawPointList(owner, dc, moved, 0, width, g_MarkColor1);
        return;
    }
    if (m_bMoveEnd || m_nStep == 0) return;
    if (m_Points.empty()) {
        // A first point clicked: the band to the cursor.
        CPointList band;
        band.AddTail(m_Pick1.m_pt);
        band.AddTail(m_PickState.m_Pick.m_pt);
        DrawPointList(m_Pick1.m_pPiece, dc, band, 0, width, g_MarkColor1);
        return;
    }
    DrawPointList(owner, dc, m_Outline, 0, width, g_MarkColor1);
    // In this combination of direction and kind the outline is shown without a mark at its first
    // point; otherwise the mark tells the user which end the run starts from.
    if (m_nDirection == 3 && m_nAdjustKind != 2) return;
    const CPoint head = PosOf(m_Points.front(), BaseSize());
    DrawPointMark(owner, dc, head.x, head.y, g_MarkColor2, g_PointDotSize, g_PointMarkSize2);
}
