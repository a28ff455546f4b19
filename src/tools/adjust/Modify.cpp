// The adjust tool's picking and its hand-over to the sub-tools.
#include "tools/adjust/Modify.h"

#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GInnerDart.h"
#include "tools/adjust/ModifyDart.h"
#include "tools/adjust/ModifyHole.h"
#include "tools/adjust/ModifyGroupWare.h"
#include "tools/adjust/ModifyNotch.h"
#include "tools/adjust/ModifyNotchType.h"
#include "tools/adjust/MoveRotateModify.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"
#include "tools/adjust/ProportionModify.h"
#include "tools/adjust/ModifyBorder.h"

namespace {

constexpr UINT kPromptDrill = 39009;
constexpr UINT kPromptButtonHole = 39010;
constexpr UINT kPromptGroupWare = 39011;

// The pick filter of the idle tool: design points and lines of the drafting
// area and the pieces, and whole piece elements.
constexpr int kModifyDetail = PD_POINT | PD_ELEMENT | PD_PIECE_ELEMENT;
constexpr int kModifyPieceKinds = 0xFCB;

// Dart sub-kinds.
constexpr int kDartV = 1;
constexpr int kDartInnerV = 2;
constexpr int kDartExtraRefs = 4 | 8 | 16;

bool IsPointPick(const CPickInfo& pick) {
    return pick.m_nKind == PICK_POINT;
}

bool IsRefLinePick(const CPickInfo& pick) {
    return pick.m_nKind == PICK_ELEMENT && pick.m_pElement && pick.m_pElement->GetKind() == DP_REFLINE;
}

// A reference line under a release or a right press stands for the free
// position it runs through: it neither ends the wait for a run's second end
// nor keeps a right box from starting on it.
void DemoteRefLinePick(CPickInfo* pick) {
    if (!IsRefLinePick(*pick)) return;
    pick->m_nKind = PICK_FREE;
    pick->m_pElement = nullptr;
}

bool FoundSomething(const CPickInfo& pick) {
    return pick.m_nKind != PICK_NONE && pick.m_nKind != PICK_FREE;
}

// The pick's point in view pixels, through its piece or the drafting area.
CPoint PickPixels(const CGStyle& style, const CPickInfo& pick) {
    return pick.m_pPiece ? pick.m_pPiece->PatternToScreen(pick.m_pt.x, pick.m_pt.y) : style.ModelToScreen(pick.m_pt);
}

}  // namespace

CTModify::CTModify() {
    m_bPreferParallel = 1;
    Reset();
}

const char* CTModify::SubToolClassFor(const CPickInfo& pick, bool right) {
    if (CGPPrimitive* primitive = pick.m_pHost) {
        switch (primitive->GetKind()) {
        case PK_BORDER:
        case PK_INNER_BORDER: return kModifyBorderClass;
        case PK_DRILL_HOLE: return right ? kModifyDrillClass : kModifyPointCurveClass;
        case PK_DART: return right ? kModifyDartClass : kModifyPointCurveClass;
        case PK_PLEAT: return right ? kModifyPleatClass : kModifyPointCurveClass;
        case PK_POINT_MARK:
        case PK_ASSISTANT_CURVE: return kModifyPointCurveClass;
        case PK_BUTTONHOLE: return right ? kModifyButtonHoleClass : kModifyPointCurveClass;
        case PK_CRAFT_PICTURE: return kModifyGroupWareClass;
        default: return nullptr;
        }
    }
    const CGDPPrimitive* element = pick.m_pElement;
    if (element && (element->GetKind() == DP_POINT || element->GetKind() == DP_LINE)) return kModifyPointCurveClass;
    return nullptr;
}

// ---- state.

void CTModify::ClearRun() {
    m_PressPick.Clear();
    m_SecondPick.Clear();
    m_nSegmentMode = 0;
    m_SegmentNodes.clear();
    m_SegmentCtrlPoints.clear();
    m_SegmentPolylines.clear();
    m_pRunLine = nullptr;
    m_pRunCurve = nullptr;
    m_pRunHost = nullptr;
}

void CTModify::Reset() {
    if (m_bResetting) return;
    CTKSTool::Reset();
    ReleaseHelper();
    m_bUndoSaved = 0;
    m_bShiftHeld = m_bCtrlHeld = m_bDeleteHeld = m_bInsertHeld = 0;
    m_bPointPressed = 0;
    ClearRun();
    m_bOffsetDialog = 0;
    m_bLeftBox = m_bRightBox = 0;
    ClearBoxSelection();
    m_nSize = 0;
    m_bTensDigit = 0;
}

void CTModify::DropSubTool() {
    ReleaseHelper();
    m_bShiftHeld = m_bCtrlHeld = m_bDeleteHeld = m_bInsertHeld = 0;
    m_bUndoSaved = 0;
    m_bOffsetDialog = 0;
    m_bLeftBox = m_bRightBox = 0;
    ClearBoxSelection();
}

CTKSTool* CTModify::LinkSubTool(const char* className) {
    ReleaseHelper();
    if (!className) return nullptr;
    CTKSTool* tool = FindSubTool(className);
    if (!tool || tool == this) return nullptr;
    // The sub-tool starts from the same pick; this tool's pick starts over.
    tool->Reset();
    tool->m_PickState = m_PickState;
    m_PickState.Reset();
    tool->SetOwner(this);
    m_pHelper = tool;
    return tool;
}

CTKSTool* CTModify::PickSubToolForLeft() {
    return LinkSubTool(SubToolClassFor(m_PickState.m_Pick, false));
}

CTKSTool* CTModify::PickSubToolForRight() {
    return LinkSubTool(SubToolClassFor(m_PickState.m_Pick, true));
}

int CTModify::HandPress(CTKSTool* tool, UINT flags, CPoint pt, bool right) {
    if (!tool) {
        // A kind nobody adjusts yet: the prompt says so and the tool is idle.
        const bool missing = m_PickState.m_nPromptId == static_cast<int>(kPromptNotAvailable);
        Reset();
        if (missing) NotAvailableAt(pt);
        return 0;
    }
    const int result = right ? tool->OnRButtonDown(flags, pt) : tool->OnLButtonDown(flags, pt);
    if (!result) Reset();
    return result;
}

void CTModify::NotAvailableAt(CPoint pt) {
    SetPrompt(kPromptNotAvailable);
    m_bNotAvailableShown = 1;
    m_ptNotAvailable = pt;
}

// ---- picking.

void CTModify::ResolvePieceElement(CPoint cursor) {
    CPickInfo& pick = m_PickState.m_Pick;
    CGPPrimitive* primitive = pick.m_pHost;
    if (!primitive) return;
    switch (primitive->GetKind()) {
    case PK_BORDER:
    case PK_INNER_BORDER:
        // The engine found the segment under the cursor: it is the candidate.
        m_PickState.m_Candidate = pick.m_Line1;
        break;
    case PK_DRILL_HOLE:
        if (auto* hole = dynamic_cast<CGHoleRow*>(primitive)) pick.m_pElement = hole->GetAnchor();
        SetPrompt(kPromptDrill);
        break;
    case PK_BUTTONHOLE:
        if (auto* hole = dynamic_cast<CGHoleRow*>(primitive)) pick.m_pElement = hole->GetAnchor();
        SetPrompt(kPromptButtonHole);
        break;
    case PK_DART: {
        const int sub = primitive->GetSubKind();
        if (sub == kDartV) {
            if (auto* dart = dynamic_cast<CGVDartBase*>(primitive)) pick.m_pElement = dart->GetDartLine();
        } else if (sub == kDartInnerV) {
            if (auto* dart = dynamic_cast<CGInnerVDart*>(primitive)) pick.m_pElement = dart->GetLegLine();
        } else if (sub & kDartExtraRefs) {
            auto* dart = dynamic_cast<CGDart*>(primitive);
            CGDPPrimitive *first = nullptr, *second = nullptr;
            if (dart) dart->GetExtraRefs(&first, &second);
            // The nearer of the two; the first unless the second is strictly nearer.
            const CPoint at = pick.m_pPiece ? pick.m_pPiece->ScreenToPattern(cursor.x, cursor.y) : pick.m_pt;
            auto distance = [&](CGDPPrimitive* e) {
                auto* line = dynamic_cast<CGDPLine*>(e);
                CPointList polyline;
                if (line) line->BuildSizePolyline(pick.m_nSize, &polyline);
                return polyline.GetCount() ? DistanceToPolyline(at.x, at.y, polyline) : 1e300;
            };
            pick.m_pElement = (second && distance(second) < distance(first)) ? second : first;
        }
        break;
    }
    case PK_POINT_MARK:
        if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) pick.m_pElement = mark->GetPoint();
        break;
    case PK_ASSISTANT_CURVE:
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) pick.m_pElement = curve->GetLine();
        break;
    case PK_CRAFT_PICTURE: SetPrompt(kPromptGroupWare); break;
    default: break;
    }
}

void CTModify::SnapLineNode() {
    CPickInfo& pick = m_PickState.m_Pick;
    auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
    CGStyle* style = GetStyle();
    if (!line || !style) return;
    CGDCtrlPoint* node = nullptr;
    double distance = 0.0;
    const double tolerance = style->GetViewScale() * g_PickRadius;
    if (!line->FindNearestNode(pick.m_pt.x, pick.m_pt.y, tolerance, pick.m_nSize, &node, &distance) || !node ||
        !node->m_pPoint)
        return;
    pick.m_nKind = PICK_POINT;
    pick.m_pt = node->m_pPoint->GetPos(pick.m_nSize);
    pick.m_ptRef = pick.m_pt;
    pick.m_pPoint = node->m_pPoint;
}

int CTModify::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_nSegmentMode == 1   ? kCursorModifyParallel
                : m_nSegmentMode == 2 ? kCursorModifyProportion
                                      : kCursorModify);
    // While the offset dialog is open the mark follows the typed offset only.
    if (m_bOffsetDialog) return 1;
    if (HasBoxSelection()) return OnBoxMouseMove(flags, pt);
    const CPickInfo last = m_PickState.m_Pick;
    m_PickState.Reset();
    if (m_pHelper) {
        if (const int result = m_pHelper->OnMouseMove(flags, pt)) return result;
    }
    // The not-available prompt stays while the cursor rests where it was shown.
    if (!m_bNotAvailableShown || pt != m_ptNotAvailable) {
        m_bNotAvailableShown = 0;
        SetPrompt(kIdlePromptId);
    }
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = kModifyDetail;
    m_PickState.m_nElementKinds = DP_POINT | DP_LINE;
    m_PickState.m_nPieceKinds = kModifyPieceKinds;
    // Waiting for the second end of a run on a drafting line: only the
    // drafting area's points are sought.
    if (IsPointPick(m_PressPick) && last.m_pElement && !last.m_pHost) {
        m_PickState.Reset();
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
        m_PickState.m_nDetailMask = PD_POINT;
        m_PickState.m_nElementKinds = DP_LINE;
    }
    CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_POINT) {
        pick.m_pElement = pick.m_pPoint;
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        ResolvePieceElement(pt);
    } else if (pick.m_nKind == PICK_ELEMENT) {
        SnapLineNode();
    }
    // A reference line lies across the whole view: it is taken only where
    // nothing else is under the cursor, so it never hides a point or a line.
    if (pick.m_nKind == PICK_NONE && !m_pHelper && g_ShowReferenceLines) {
        m_PickState.Reset();
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING;
        m_PickState.m_nDetailMask = PD_ELEMENT;
        m_PickState.m_nElementKinds = DP_REFLINE;
        CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt);
    }
    const int found = pick.m_nKind != PICK_NONE;
    if (!found)
        if (CGStyle* style = GetStyle()) pick.m_pt = style->ScreenToModel(pt);
    RedrawToolGraphics();
    return found;
}

// ---- the mouse.

int CTModify::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bPointPressed) return 1;
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nSegmentMode) {
        CTKSTool* tool = HandRunOver();
        if (!tool) {
            Reset();
            NotAvailableAt(pt);
            return 0;
        }
        const int result = HandPress(tool, flags, pt, false);
        RedrawToolGraphics();
        return result;
    }
    if (!m_pHelper && !m_bLeftBox && IsRefLinePick(pick)) return HandRefLineOver(flags, pt);
    // Ctrl keeps the pick off points and lines; a box starts only where
    // nothing lies under the cursor even without it, so a press on a point
    // with Ctrl held still takes that point.
    if (!m_pHelper && !m_bLeftBox && (flags & MK_CONTROL)) OnMouseMove(flags & ~MK_CONTROL, pt);
    if (!m_pHelper && (m_bLeftBox || pick.m_nKind == PICK_NONE)) {
        m_bLeftBox = 1;
        if (!m_bBoxPick) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
        }
        RedrawToolGraphics();
        return 0;
    }
    m_PressPick.Clear();
    int result = 0;
    if (!m_pHelper) {
        if (IsPointPick(pick)) {
            m_bPointPressed = 1;
            m_PressPick = pick;
            m_nSize = pick.m_nSize;
            result = 1;
        } else {
            ClearRun();
            result = HandPress(PickSubToolForLeft(), flags, pt, false);
        }
    } else if (!m_pHelper->OnLButtonDown(flags, pt)) {
        // The sub-tool is done with this press: choose again from here.
        DropSubTool();
        OnMouseMove(flags, pt);
        result = HandPress(PickSubToolForLeft(), flags, pt, false);
    }
    RedrawToolGraphics();
    return result;
}

int CTModify::HandRefLineOver(UINT flags, CPoint pt) {
    CTKSTool* refLine = FindSubTool(kRefLineToolClass);
    Reset();
    if (!refLine || !g_ToolHost) {
        NotAvailableAt(pt);
        return 0;
    }
    // The line is dragged, copied (Ctrl) or edited (a double-click) there; it
    // gives the mouse back when it is done.
    refLine->Reset();
    g_ToolHost->BeginRefLineInput();
    refLine->OnLButtonDown(flags, pt);
    Redraw();
    return 1;
}

int CTModify::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    DemoteRefLinePick(&m_PickState.m_Pick);
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    if (m_bBoxPick && m_bLeftBox) {
        CompleteLeftBox();
        RedrawToolGraphics();
        return 1;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (IsPointPick(m_PressPick) && IsPointPick(pick) && pick.m_pPoint != m_PressPick.m_pPoint) {
        // A release on a second point of the same line or curve chooses the
        // run between them; elsewhere the tool keeps waiting for one.
        if (SelectRun(pick, flags, pt)) {
            m_bPointPressed = 0;
            RedrawToolGraphics();
            return 1;
        }
    } else if (pick.m_nKind != PICK_NONE && pick.m_nKind != PICK_FREE) {
        m_bPointPressed = 0;
    }
    int result = 0;
    if (!m_bPointPressed && IsPointPick(m_PressPick)) {
        ClearRun();
        // The click on a design point reaches its sub-tool at the release, as a press.
        result = HandPress(PickSubToolForLeft(), flags, pt, false);
    }
    RedrawToolGraphics();
    return result;
}

int CTModify::OnRButtonDown(UINT flags, CPoint pt) {
    DemoteRefLinePick(&m_PickState.m_Pick);
    if (m_pHelper) {
        if (const int result = m_pHelper->OnRButtonDown(flags, pt)) return result;
    }
    if (CTKSTool* owner = m_pOwner) {
        // Working for another tool, a right press gives control back.
        m_pOwner = nullptr;
        owner->Reset();
        Reset();
        return 0;
    }
    if (m_bLeftBox && !m_bBoxPick) {
        Reset();
        return OnRButtonDown(flags, pt);
    }
    int result = 0;
    // A pick at the press, a reference line standing for a free position.
    auto pickAt = [&](UINT pickFlags) {
        OnMouseMove(pickFlags, pt);
        DemoteRefLinePick(&m_PickState.m_Pick);
        return FoundSomething(m_PickState.m_Pick);
    };
    if (!m_bLeftBox) {
        if (!m_bRightBox && pickAt(flags)) {
            if (CTKSTool* tool = PickSubToolForRight()) {
                result = HandPress(tool, flags, pt, true);
            } else {
                const bool missing = m_PickState.m_nPromptId == static_cast<int>(kPromptNotAvailable);
                Reset();
                if (missing) NotAvailableAt(pt);
                else CTKSTool::OnRButtonDown(flags, pt);
            }
        } else if (m_bRightBox || !(flags & MK_CONTROL) || !pickAt(flags & ~MK_CONTROL)) {
            m_bRightBox = 1;
            if (!m_bBoxPick) {
                m_bBoxPick = 1;
                m_ptBoxStart = m_ptBoxEnd = pt;
            }
        }
    }
    RedrawToolGraphics();
    return result;
}

int CTModify::OnRButtonUp(UINT flags, CPoint pt) {
    DemoteRefLinePick(&m_PickState.m_Pick);
    const int result = m_pHelper ? m_pHelper->OnRButtonUp(flags, pt) : 0;
    if (!result && m_bBoxPick && m_bRightBox) {
        OnMouseMove(flags, pt);
        // A box over nothing that leaves nothing chosen is a right click over
        // nothing: it shows the panel.
        const bool emptyBox = m_BoxElements.empty() && m_BoxPrimitives.empty() && m_BoxCurveParts.empty();
        if (!CompleteRightBox() && emptyBox) CTKSTool::OnRButtonDown(flags, pt);
    }
    RedrawToolGraphics();
    return result;
}

// ---- keys: a linked sub-tool gets the first key-down; key-ups only clear the flag.

int CTModify::OnShiftDown() {
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    if (m_pHelper) return m_pHelper->OnShiftDown();
    if (m_nSegmentMode == 1) {
        m_nSegmentMode = 2;
        m_bPreferParallel = 0;
        SetCursorId(kCursorModifyProportion);
    } else if (m_nSegmentMode == 2) {
        m_nSegmentMode = 1;
        m_bPreferParallel = 1;
        SetCursorId(kCursorModifyParallel);
    }
    return 0;
}

int CTModify::OnShiftUp() {
    m_bShiftHeld = 0;
    return 1;
}

int CTModify::OnCtrlDown() {
    if (m_bCtrlHeld) return 0;
    m_bCtrlHeld = 1;
    return m_pHelper ? m_pHelper->OnCtrlDown() : 0;
}

int CTModify::OnCtrlUp() {
    m_bCtrlHeld = 0;
    return 1;
}

int CTModify::OnDeleteDown() {
    if (m_bDeleteHeld) return 0;
    m_bDeleteHeld = 1;
    return m_pHelper ? m_pHelper->OnDeleteDown() : 0;
}

int CTModify::OnDeleteUp() {
    m_bDeleteHeld = 0;
    return 1;
}

int CTModify::OnInsertDown() {
    if (m_bInsertHeld) return 0;
    m_bInsertHeld = 1;
    return m_pHelper ? m_pHelper->OnInsertDown() : 0;
}

int CTModify::OnInsertUp() {
    m_bInsertHeld = 0;
    return 1;
}

int CTModify::OnEnterDown() {
    if (m_pHelper) return m_pHelper->OnEnterDown();
    // A run waits for digits or its hand-over; Enter leaves it alone.
    if (m_nSegmentMode) return 1;
    return MoveByTypedOffset();
}

int CTModify::OnDigitDown(char digit) {
    if (m_pHelper) {
        m_pHelper->OnDigitDown(digit);
        return 1;
    }
    if (!m_nSegmentMode || !HasRun()) return CTKSTool::OnDigitDown(digit);
    // "1" waits for a second digit: 10 to 19 parts.
    if (digit == '1') {
        m_bTensDigit = 1;
        return 1;
    }
    const int parts = (m_bTensDigit ? 10 : 0) + (digit - '0');
    m_bTensDigit = 0;
    DivideRun(parts);
    return 1;
}

// ---- lifecycle.

void CTModify::Cancel() {
    if (m_pHelper) m_pHelper->Cancel();
    // Only an entry of this tool's own is taken back, and then no pointer of
    // the old style is touched again: the reset clears them all.
    if (m_bUndoSaved) {
        m_bUndoSaved = 0;
        RollBack();
    }
    CTKSTool::Cancel();
    Redraw();
}

void CTModify::Deactivate() {
    // A tool switch takes back a drag or dialog still under way, as Esc does;
    // an edit already made stays.
    auto* edit = dynamic_cast<CTAdjustEditTool*>(m_pHelper);
    if (m_pHelper && m_pHelper->CanUndoStep() && (!edit || edit->IsMidGesture())) Cancel();
    CTKSTool::Deactivate();
}

int CTModify::UndoStep() {
    Cancel();
    return 1;
}

void CTModify::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTModify::CanUndoStep() {
    if (m_pHelper && m_pHelper->CanUndoStep()) return 1;
    return m_bLeftBox || m_bRightBox || m_bOffsetDialog || m_nSegmentMode;
}

void CTModify::Draw(CDC* dc) {
    // The linked sub-tool draws first; what this tool still holds goes on top.
    if (m_pHelper) m_pHelper->Draw(dc);
    CGStyle* style = GetStyle();
    if (!style) return;
    const CPickInfo& pick = m_PickState.m_Pick;
    DrawBoxSelection(dc);
    if (IsPointPick(m_PressPick)) {
        if (!m_nSegmentMode) {
            // The rubber line from the pressed point to the cursor, in view
            // pixels taken back into the drafting area's frame.
            CPointList line;
            line.AddTail(style->ScreenToModel(PickPixels(*style, m_PressPick)));
            line.AddTail(style->ScreenToModel(PickPixels(*style, pick)));
            DrawPointList(nullptr, dc, line, 2, ToolLineWidth(), g_MarkColor1);
            const CPoint at = PickPixels(*style, m_PressPick);
            DrawPickMarker(dc, at.x, at.y, m_PressPick.m_Elem.IsGradePoint());
        } else {
            DrawRun(dc);
        }
        if (m_PressPick.m_pElement) DrawElementForEditing(dc, m_PressPick.m_pElement, m_PressPick.m_nSize);
    } else if (pick.m_pElement && pick.m_pElement->GetKind() == DP_LINE) {
        DrawElementForEditing(dc, pick.m_pElement, pick.m_nSize);
    }
    if (m_bOffsetDialog) {
        // Where the typed offset puts the point.
        if (pick.m_pPoint && !(m_bLeftBox && m_bRightBox))
            DrawXMark(pick.m_pPiece, dc, m_DragPos.x, m_DragPos.y, g_MarkColor1, g_PointMarkSize2);
        return;
    }
    if (pick.m_pHost && (pick.m_pHost->GetKind() & PK_MASK_BORDERS)) {
        DrawPointList(pick.m_pPiece, dc, m_PickState.m_Candidate.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
        if (IsPointPick(pick)) CTKSTool::Draw(dc);
        return;
    }
    CTKSTool::Draw(dc);
}

void CTModify::DrawRun(CDC* dc) const {
    CGStyle* style = GetStyle();
    CGPattern* piece = m_PressPick.m_pPiece;
    auto mark = [&](const CGDPPoint* p, int grading) {
        if (!p || m_nSize < 0 || m_nSize >= p->GetPosCount()) return;
        const CPoint at = p->GetPos(m_nSize);
        const CPoint px = piece ? piece->PatternToScreen(at.x, at.y) : style->ModelToScreen(at);
        DrawPickMarker(dc, px.x, px.y, grading);
    };
    for (const CGDCtrlPoint* node : m_SegmentNodes) mark(node->m_pPoint, node->m_nGrading);
    for (const CGPCtrlPoint* cp : m_SegmentCtrlPoints) mark(cp->m_pPoint, cp->m_bGrading);
    // The run in the size it was chosen in, in that size's colour.
    if (m_nSize < 0 || m_nSize >= static_cast<int>(m_SegmentPolylines.size()) || m_nSize >= style->GetSizeCount())
        return;
    const CPointList& run = m_SegmentPolylines[static_cast<std::size_t>(m_nSize)];
    if (run.GetCount() > 1) DrawPointList(piece, dc, run, 0, ToolLineWidth(), style->GetSize(m_nSize)->GetColor());
}

void CTModify::DrawElementForEditing(CDC* dc, CGDPPrimitive* element, int size) const {
    CGStyle* style = GetStyle();
    CGPattern* piece = element->GetOwnerPattern();
    const CPlacement placement = piece ? piece->GetPlacement() : CPlacement();
    const CViewTransform view = piece ? piece->GetPlacedView(style->GetViewScale()) : style->GetViewport();
    element->DrawPlacedWithNodes(size, dc, placement, g_MarkColor1, view);
}
