// The notch tool's steps: picks, presses, keys and drawing.
#include "tools/details/Notch.h"

#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/DetailSettings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/details/CornerNotchDlg.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tooldialogs/details/RatioNotchDlg.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Pick filters of the steps.
constexpr int kDetailCtrlPointOrFree = 0x3001;
constexpr int kDetailSegments = 0xC00;
constexpr int kDetailCtrlPoints = 0x3000;
constexpr int kDetailElements = 0x400;

}  // namespace

CTNotch::~CTNotch() { HidePositionDialog(); }

void CTNotch::HidePositionDialog() {
    if (!m_pPositionDlg) return;
    m_pPositionDlg->CloseWindow();
}

void CTNotch::Activate() {
    CTKSTool::Activate();
    SetPrompt(IDS_PROMPT_NOTCH);
}

void CTNotch::Reset() {
    ReleaseHelper();
    HidePositionDialog();
    m_bShiftDown = 0;
    m_bShiftReleased = 1;
    m_bUndoPushed = 0;
    m_NewNotches.clear();
    m_PickedSegments.clear();
    m_BoxCornerPoints.clear();
    m_pFirstCtrlPoint = nullptr;
    m_pSecondCtrlPoint = nullptr;
    m_HoverNotch = CNotchPick();
    m_EndCandidates.clear();
    m_EndSelection.clear();
    m_SnapPick.Clear();
    CTKSTool::Reset();
}

int CTNotch::OnMouseMove(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnMouseMove(flags, pt);
    SetCursorId(m_bCornerMode ? kCursorNotchCorner : kCursorNotch);
    m_ptCursor = pt;
    if (m_bBoxPick) m_ptBoxEnd = pt;
    m_EndCandidates.clear();
    ClearCursorTexts();
    m_HoverNotch = CNotchPick();
    m_SnapPick.Clear();
    CGStyle* style = GetStyle();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
    state.m_pPieceFilter = nullptr;
    int found = 0;
    auto pick = [&](int detail, int kinds) {
        state.m_nDetailMask = detail;
        state.m_nPieceKinds = kinds;
        found = CTKSTool::OnMouseMove(flags, pt);
        return found && state.m_Pick.m_nKind != PICK_NONE;
    };
    if (m_nStep == 2 && m_pPositionDlg && !m_pPositionDlg->m_Notches.empty()) {
        SetCursorId(kCursorNotchReference);
        found = PickNewReference(pt);
    } else if (m_nStep == 1 && m_pFirstCtrlPoint) {
        state.SetPieceFilter(m_pFirstCtrlPoint->GetCurve()->GetPattern());
        pick(kDetailCtrlPointOrFree, PK_MASK_BORDERS);
    } else if (!m_PickedSegments.empty()) {
        pick(kDetailSegments, PK_MASK_BORDERS);
        if (m_bBoxPick && m_bCornerMode) CollectBoxCornerPoints(m_BoxSegments, m_ptBoxStart, pt, &m_BoxCornerPoints);
    } else if (!m_EndSelection.empty()) {
        // With ends chosen for Enter and Delete a press adds ends, never
        // starts another kind of notch: only the ends under the cursor, or
        // inside the box, are sought.
        const int b = style ? style->GetBaseSizeIndex() : -1;
        if (style && m_bBoxPick) found = CollectBoxLineEnds(b, flags, m_ptBoxStart, pt, &m_EndCandidates);
        else if (style) found = HoverLineEnds(b, flags, pt, &m_EndCandidates) != 0;
    } else if (m_bBoxPick) {
        pick(kDetailSegments, PK_MASK_BORDERS);
        if (m_bCornerMode) CollectBoxCornerPoints(m_BoxSegments, m_ptBoxStart, pt, &m_BoxCornerPoints);
        // A box that crosses no outline notches the assistant-line ends it
        // holds: they are shown while it is dragged.
        if (m_BoxSegments.empty() && style)
            found = CollectBoxLineEnds(style->GetBaseSizeIndex(), flags, m_ptBoxStart, pt, &m_EndCandidates);
    } else if (!pick(kDetailElements, PK_NOTCH) && !pick(kDetailCtrlPoints, PK_MASK_BORDERS)) {
        // An end notch of an assistant line under the cursor comes before the
        // segments: Enter and Delete act on it.
        if (!m_bCornerMode && PickAssistantNotch(pt.x, pt.y, &m_HoverNotch)) {
            state.m_Pick.Clear();
            found = 1;
        } else {
            m_HoverNotch = CNotchPick();
            // An assistant line under the cursor comes before the segments,
            // also where it runs within reach of the outline: a press near
            // its end marks the end (or, where the end lies on the outline
            // under the cursor, notches the outline there), a press along it
            // notches its ends by the third it is in.
            std::vector<CNotchLineEnd> ends;
            const int hover = m_bCornerMode || !style ? 0 : HoverLineEnds(style->GetBaseSizeIndex(), flags, pt, &ends);
            if (hover) {
                m_EndCandidates = ends;
                found = 1;
            } else if (pick(kDetailSegments, PK_MASK_BORDERS) && state.m_Pick.m_Line1.m_pCurve && g_SnapToDrafting) {
                SnapToDrafting();
            }
        }
    }
    if (!m_strTyped.empty() && style) {
        const CPoint at = style->ScreenToModel(pt);
        AddCursorText(at.x, at.y, CCursorText(at, "D=" + m_strTyped));
    }
    SetPrompt(IDS_PROMPT_NOTCH);
    RedrawToolGraphics();
    return found;
}

int CTNotch::HandOverToNotchAdjust(UINT flags, CPoint pt) {
    CTKSTool* tool = FindSubTool("CTModifyNotch");
    if (!tool || tool == this) return 0;
    tool->Deactivate();
    tool->Activate();
    tool->SetOwner(this);
    m_pHelper = tool;
    return tool->OnLButtonDown(flags, pt);
}

int CTNotch::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonDown(flags, pt);
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int acted = 0;
    if (m_nStep == 2) return PickReference(pt);
    if (m_nStep == 0 && !m_EndCandidates.empty() && !m_bCornerMode && m_PickedSegments.empty()) {
        const std::vector<CNotchLineEnd> ends = m_EndCandidates;
        NotchLineEnds(ends);
        return 1;
    }
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
            if (m_bCornerMode) {
                RunCornerNotchDialog(pick.m_Elem.m_pCtrlPoint->GetCurve()->GetPattern());
                return 1;
            }
            m_pFirstCtrlPoint = pick.m_Elem.m_pCtrlPoint;
            m_pSecondCtrlPoint = nullptr;
            m_nStep = 1;
            acted = 1;
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && dynamic_cast<CGNotch*>(pick.m_pHost)) {
            auto* notch = static_cast<CGNotch*>(pick.m_pHost);
            // A notch at a control point keeps its place: only its
            // attributes can change.
            if (notch->GetPlacementMode() != NOTCH_AT_CTRL_POINT) return HandOverToNotchAdjust(flags, pt);
            EditNotchAttributes(notch);
            return 1;
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_pCurve) {
            if (!m_PickedSegments.empty()) {
                const int at = FindPickedSegment(pick.m_Line1);
                if (at >= 0) {
                    m_PickedSegments.erase(m_PickedSegments.begin() + at);
                } else {
                    CLineRef segment = pick.m_Line1;
                    segment.m_Polyline.RemoveAll();
                    segment.m_Polyline.AddTail(pick.m_pt);
                    m_PickedSegments.push_back(segment);
                }
                acted = 1;
            } else if (m_bCornerMode) {
                m_bUndoPushed = SaveUndo();
                const int made = AddCornerNotchesNearPoint(GetStyle()->GetBaseSizeIndex(), pick.m_pt, pick.m_Line1);
                // Both ends already notched: no empty step in the undo list.
                if (!made && m_bUndoPushed) DropUndo();
                Reset();
                Redraw();
                acted = 1;
            } else {
                // A drafting point or crossing under the cursor takes the click.
                const CPoint click = m_SnapPick.m_nKind != PICK_NONE ? SnappedClick(pick) : pick.m_pt;
                m_SnapPick.Clear();
                m_bUndoPushed = SaveUndo();
                m_NewNotches.clear();
                if (CGNotch* notch = AddNotchOnSegment(click, pick.m_Line1)) {
                    m_NewNotches.push_back(notch);
                    PresentNewNotches();
                } else {
                    // Nothing made: no empty step in the undo list.
                    if (m_bUndoPushed) DropUndo();
                    m_bUndoPushed = 0;
                }
                acted = 1;
            }
        } else if (pick.m_nKind == PICK_NONE && m_HoverNotch.m_pCurve) {
            // On an end notch of an assistant line: as a right press.
            return OnRButtonDown(flags, pt);
        } else if (pick.m_nKind == PICK_NONE && !m_HoverNotch.m_pCurve && !m_bBoxPick) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            acted = 1;
        }
    } else if (m_nStep == 1 && pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
        m_pSecondCtrlPoint = pick.m_Elem.m_pCtrlPoint;
        if (m_pSecondCtrlPoint == m_pFirstCtrlPoint) {
            m_bUndoPushed = SaveUndo();
            m_NewNotches.clear();
            if (CGNotch* notch = AddNotchAtCtrlPoint(m_pFirstCtrlPoint)) m_NewNotches.push_back(notch);
            m_nStep = 0;
            m_pFirstCtrlPoint = m_pSecondCtrlPoint = nullptr;
            PresentNewNotches();
        } else {
            RunRatioDialog();
        }
        acted = 1;
    }
    RedrawToolGraphics();
    return acted;
}

int CTNotch::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    if (m_nStep == 0 && m_bBoxPick) {
        // What the box holds at the release, as its last move collected it.
        const std::vector<CGPCtrlPoint*> points = m_BoxCornerPoints;
        const std::vector<CLineRef> crossed = m_BoxSegments;
        const std::vector<CNotchLineEnd> ends = m_EndCandidates;
        m_EndCandidates.clear();
        m_BoxSegments.clear();
        m_BoxSegmentSizes.clear();
        m_BoxPrimitives.clear();
        m_BoxPrimitiveSizes.clear();
        m_bBoxPick = 0;
        // Corner points inside the box come before the segments it crossed.
        if (m_bCornerMode && !points.empty()) {
            AddCornerNotchesAtPoints(points);
            return 1;
        }
        if (!crossed.empty()) {
            for (const CLineRef& segment : crossed) {
                if (FindPickedSegment(segment) >= 0) continue;
                CLineRef picked = segment;
                picked.m_Polyline.RemoveAll();
                picked.m_Polyline.AddTail(m_ptBoxStart);
                picked.m_Polyline.AddTail(pt);
                m_PickedSegments.push_back(picked);
            }
            // Corner notches come at once where the box crossed the outline.
            if (m_bCornerMode && !m_PickedSegments.empty()) return OnRButtonDown(flags, pt);
        } else if (!ends.empty()) {
            NotchLineEnds(ends);
        }
        RedrawToolGraphics();
        return 1;
    }
    if (m_nStep == 1 && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT) return OnLButtonDown(flags, pt);
    RedrawToolGraphics();
    return 0;
}

int CTNotch::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_pHelper) return m_pHelper->OnRButtonDown(flags, pt);
    m_NewNotches.clear();
    if (m_nStep != 0) {
        RedrawToolGraphics();
        return 1;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (!m_PickedSegments.empty()) {
        m_bUndoPushed = SaveUndo();
        if (!m_bCornerMode) {
            AddNotchesOnPickedSegments();
        } else if (!AddCornerNotchesOnCrossings(GetStyle()->GetBaseSizeIndex(), m_PickedSegments) &&
                   m_bUndoPushed) {
            DropUndo();
        }
        m_bUndoPushed = 0;
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && dynamic_cast<CGNotch*>(pick.m_pHost)) {
        auto* notch = static_cast<CGNotch*>(pick.m_pHost);
        if (notch->GetPlacementMode() == NOTCH_AT_CTRL_POINT) {
            EditNotchAttributes(notch);
        } else {
            m_NewNotches.push_back(notch);
            PresentNewNotches();
        }
    } else if (m_HoverNotch.m_pCurve) {
        EditEndNotchAttributes();
        return 1;
    } else if (!m_bBoxPick && m_EndSelection.empty()) {
        return CTKSTool::OnRButtonDown(flags, pt);
    }
    RedrawToolGraphics();
    return 1;
}

void CTNotch::RunRatioDialog() {
    CGPCurve* curve = m_pFirstCtrlPoint->GetCurve();
    // The position dialog of an earlier notch goes before the ratio dialog
    // opens: it would stand beside it for a notch no longer worked on.
    HidePositionDialog();
    m_pPositionDlg.reset();
    // The entry goes before the seam-line items are taken off the curve, so
    // that a cancel gives them back.
    m_bUndoPushed = SaveUndo();
    curve->GetPattern()->RemoveAttachedItems(curve);
    CRatioNotchDlg dlg;
    dlg.m_pFirst = m_pFirstCtrlPoint;
    dlg.m_pSecond = m_pSecondCtrlPoint;
    dlg.m_pReference = m_pFirstCtrlPoint;
    // Ratio and equal-division notches take the settings as they stand, the
    // angle unturned on an inner border too: the attribute dialog shows and
    // gives back those values, so its OK leaves the notches as made.
    dlg.m_Attributes = DefaultNotchAttributes(nullptr);
    // They are output as the notch setting says.
    dlg.m_Attributes.output = g_NotchCommand;
    dlg.m_nPerPosition = g_NotchOption;
    dlg.m_nSpacing = std::abs(SettingToUnits(g_DoubleNotchSpacing));
    dlg.m_bUndoTaken = m_bUndoPushed;
    dlg.m_fnPushUndo = [this] { m_bUndoPushed = SaveUndo(); };
    dlg.m_fnRepaint = [] { Redraw(); };
    m_pRatioDlg = &dlg;
    const bool kept = dlg.DoModal() == IDOK && !dlg.LiveNotches().empty();
    m_pRatioDlg = nullptr;
    Reset();
    // Cancelled, or nothing made: the entry goes back, seam-line items and all.
    if (!kept) RollBack();
    Redraw();
}

void CTNotch::PresentNewNotches() {
    // The choices made before serve no further: Enter and Delete act on no
    // old choice of ends.
    m_PickedSegments.clear();
    m_BoxCornerPoints.clear();
    m_EndSelection.clear();
    m_EndCandidates.clear();
    // A typed length serves one placement; several notches placed at a typed
    // length need no dialog.
    const bool typed = !m_strTyped.empty();
    m_strTyped.clear();
    m_SnapPick.Clear();
    m_HoverNotch = CNotchPick();
    m_PickState.m_Pick.Clear();
    std::vector<CGNotchBase*> notches(m_NewNotches.begin(), m_NewNotches.end());
    const int undoTaken = m_bUndoPushed;
    m_bUndoPushed = 0;
    if (notches.size() == 1) {
        // One notch: the dialog stays beside the work, OK applies.
        if (!m_pPositionDlg) m_pPositionDlg = std::make_unique<CNotchPositionDlg>();
        CNotchPositionDlg& dlg = *m_pPositionDlg;
        dlg.m_pOwner = this;
        dlg.m_bApplyMode = 1;
        dlg.m_bUndoTaken = undoTaken;
        dlg.m_Notches = notches;
        dlg.Present();
    } else if (notches.size() > 1 && typed) {
        HidePositionDialog();
        Reset();
    } else if (notches.size() > 1) {
        HidePositionDialog();
        CNotchPositionDlg dlg;
        dlg.m_pOwner = this;
        dlg.m_bApplyMode = 0;
        dlg.m_bUndoTaken = undoTaken;
        dlg.m_Notches = notches;
        m_pModalPositionDlg = &dlg;
        const int result = dlg.DoModal();
        m_pModalPositionDlg = nullptr;
        const int taken = dlg.m_bUndoTaken;
        Reset();
        // Only an entry of this placement or of the dialog goes back.
        if (result != IDOK && taken) RollBack();
    }
    Redraw();
}

void CTNotch::PushNotchUndo() { SaveUndo(); }

void CTNotch::AskForReferencePoint() {
    if (!m_pPositionDlg || m_pPositionDlg->m_Notches.empty()) return;
    m_nStep = 2;
    OnMouseMove(0, m_ptCursor);
}

void CTNotch::RestartTool() {
    Deactivate();
    Activate();
    Redraw();
}

int CTNotch::PickNewReference(CPoint pt) {
    // Only a control point of the notch's own curve that is not already one
    // of its references can become the new reference.
    CPickInfo& pick = m_PickState.m_Pick;
    pick.Clear();
    CGStyle* style = GetStyle();
    CNotchPlacement placement;
    m_pPositionDlg->m_Notches.front()->GetPlacement(&placement);
    CGPCurve* curve = placement.curve;
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!style || !piece) return 0;
    const int b = style->GetBaseSizeIndex();
    const double tol = style->GetViewScale() * g_PickRadius;
    const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
    const auto reference = [&](const CGDPPrimitive* p) {
        return p == placement.pointA || (placement.mode == NOTCH_BY_RATIO && p == placement.pointB);
    };
    CGPCtrlPoint* found = nullptr;
    double d = 0.0;
    if (g_ShowGradePoints || g_ShowNonGradePoints)
        if (curve->PickCtrlPointByGrading(b, at.x, at.y, tol, &found, &d, 1, 1) && found && reference(found->m_pPoint))
            found = nullptr;
    if (!found) {
        CGDPPrimitive* point = nullptr;
        if (curve->PickCtrlPoint(b, at.x, at.y, tol, &point, &d) && point && !reference(point))
            for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos && !found;)
                if (CGPCtrlPoint* cp = curve->GetNextCtrlPoint(pos); cp->m_pPoint == point) found = cp;
    }
    if (!found || !found->m_pPoint) return 0;
    pick.m_nKind = PICK_CTRL_POINT;
    pick.m_pPiece = piece;
    pick.m_pt = found->m_pPoint->GetPos(b);
    pick.m_pPoint = found->m_pPoint;
    pick.m_nSize = b;
    pick.m_Elem.m_pCtrlPoint = found;
    pick.m_Elem.m_pCurve = curve;
    pick.m_Elem.m_nSize = b;
    pick.m_pHost = curve;
    return 1;
}

int CTNotch::PickReference(CPoint pt) {
    const CPickInfo& pick = m_PickState.m_Pick;
    // Anything but a new reference point leaves the tool waiting for one.
    if (!m_pPositionDlg || m_pPositionDlg->m_Notches.empty() || pick.m_nKind != PICK_CTRL_POINT ||
        !pick.m_Elem.m_pCtrlPoint)
        return 0;
    CGNotchBase* notch = m_pPositionDlg->m_Notches.front();
    if (pick.m_Elem.m_pCtrlPoint->GetCurve() != notch->GetCurve()) return 0;
    m_nStep = 0;
    // No old point: a notch placed by ratio gives up the reference on the
    // side nearer the picked point.
    m_pPositionDlg->ChangeReference(notch, nullptr, pick.m_Elem.m_pCtrlPoint->m_pPoint);
    m_ptCursor = pt;
    RedrawToolGraphics();
    return 1;
}

int CTNotch::OnShiftDown() {
    m_bShiftReleased = 0;
    if (m_bShiftDown) return 0;
    m_bCornerMode = !m_bCornerMode;
    Reset();
    m_bShiftDown = 1;
    m_bShiftReleased = 0;
    OnMouseMove(0, g_ToolHost ? g_ToolHost->GetCursorPos() : m_ptCursor);
    return 1;
}

int CTNotch::OnShiftUp() {
    m_bShiftDown = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

void CTNotch::NotchLineEnds(const std::vector<CNotchLineEnd>& ends) {
    const int pushed = SaveUndo();
    const int applied = AddLineEndNotches(ends);
    // Every end notched already: no empty step in the undo list.
    if (applied == 0 && pushed) DropUndo();
    // Ends already notched join the ends chosen before, so that presses on
    // one line after another choose them all for Enter or Delete.
    std::vector<CNotchLineEnd> chosen = m_EndSelection;
    if (applied < static_cast<int>(ends.size()) || !chosen.empty())
        for (const CNotchLineEnd& e : ends) {
            const bool held = std::any_of(chosen.begin(), chosen.end(), [&](const CNotchLineEnd& c) {
                return c.curve == e.curve && c.end == e.end;
            });
            if (!e.crossed && !held) chosen.push_back(e);
        }
    Reset();
    m_EndSelection = chosen;
    Redraw();
}

void CTNotch::EditSelectedEndNotches() {
    const std::vector<CNotchLineEnd> chosen = m_EndSelection;
    const CAssistantNotchParams first = chosen.front().curve->GetNotchParams();
    CNotchAttrDlg dlg;
    if (RunAttributeDialog(dlg, first.type, first.depth, first.width, first.output)) {
        for (const CNotchLineEnd& e : chosen) {
            CAssistantNotchParams next = e.curve->GetNotchParams();
            next.type = dlg.m_nType;
            next.depth = dlg.m_nDepth;
            next.width = dlg.m_nWidth;
            next.output = dlg.m_nCutMode;
            e.curve->SetNotchParams(next);
            e.curve->SetModified(-1);
        }
    }
    Reset();
    Redraw();
}

void CTNotch::DeleteSelectedEndNotches() {
    const std::vector<CNotchLineEnd> chosen = m_EndSelection;
    SaveUndo();
    for (const CNotchLineEnd& e : chosen) {
        CAssistantNotchParams params = e.curve->GetNotchParams();
        (e.end == 0 ? params.atStart : params.atEnd) = 0;
        e.curve->SetNotchParams(params);
        e.curve->SetModified(-1);
    }
    Reset();
    Redraw();
}

int CTNotch::OnEnterDown() {
    // Enter edits the attributes of the chosen ends' notches, else of the
    // end notches under the cursor; it never applies the typed text.
    if (!m_EndSelection.empty()) EditSelectedEndNotches();
    else if (m_HoverNotch.m_pCurve) EditEndNotchAttributes();
    else RedrawToolGraphics();
    return 1;
}

int CTNotch::RunAttributeDialog(CNotchAttrDlg& dlg, int type, int depth, int width, int output) {
    dlg.m_nType = type;
    dlg.m_nDepth = depth;
    dlg.m_nWidth = width;
    dlg.m_nCutMode = output;
    // The notch stands square to its line or at its control point.
    dlg.m_bAngleLocked = 1;
    int pushed = 0;
    dlg.m_fnBeforeChange = [this, &pushed] { pushed = pushed || SaveUndo(); };
    dlg.m_fnRedraw = [] { Redraw(); };
    const int ok = dlg.DoModal() == IDOK;
    if (ok && !pushed) SaveUndo();
    return ok;
}

void CTNotch::EditEndNotchAttributes() {
    auto* curve = dynamic_cast<CGAssistantCurve*>(m_HoverNotch.m_pCurve);
    if (!curve) return;
    const CAssistantNotchParams params = curve->GetNotchParams();
    CNotchAttrDlg dlg;
    if (RunAttributeDialog(dlg, params.type, params.depth, params.width, params.output)) {
        CAssistantNotchParams next = curve->GetNotchParams();
        next.type = dlg.m_nType;
        next.depth = dlg.m_nDepth;
        next.width = dlg.m_nWidth;
        next.output = dlg.m_nCutMode;
        curve->SetNotchParams(next);
        curve->SetModified(-1);
    }
    Reset();
    Redraw();
}

void CTNotch::EditNotchAttributes(CGNotch* notch) {
    const CNotchAttributes a = notch->GetNotchAttributes();
    CNotchAttrDlg dlg;
    dlg.m_dAngle = a.angle;
    dlg.m_nMatchNumber = a.matchNumber;
    dlg.m_bAlignX = a.matchX;
    dlg.m_bAlignY = a.matchY;
    if (RunAttributeDialog(dlg, a.type, a.depth, a.width, a.output)) {
        CNotchAttributes next = dlg.Edited(a);
        // Without a match number the notch keeps the stripes it lines up with.
        if (next.matchNumber == 0) {
            next.matchX = a.matchX;
            next.matchY = a.matchY;
        }
        notch->SetNotchAttributes(next);
        notch->SetModified(-1);
    }
    Reset();
    Redraw();
}

int CTNotch::OnDeleteDown() {
    if (!m_EndSelection.empty()) {
        DeleteSelectedEndNotches();
        return 1;
    }
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_HoverNotch.m_pCurve)) {
        SaveUndo();
        CAssistantNotchParams params = curve->GetNotchParams();
        if (m_HoverNotch.m_bAtStart) params.atStart = 0;
        else params.atEnd = 0;
        curve->SetNotchParams(params);
        curve->SetModified(-1);
        Redraw();
        Reset();
    }
    return 1;
}

void CTNotch::Cancel() {
    if (m_nStep == 2) {
        m_nStep = 0;
    } else if (m_nStep == 1) {
        m_nStep = 0;
        m_pFirstCtrlPoint = m_pSecondCtrlPoint = nullptr;
    } else {
        CTKSTool::Cancel();
    }
    RedrawToolGraphics();
}

void CTNotch::Draw(CDC* dc) {
    if (m_pHelper) {
        m_pHelper->Draw(dc);
        return;
    }
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = g_LineThickness + 1.0f;
    const int b = style->GetBaseSizeIndex();
    for (const CLineRef& segment : m_PickedSegments) {
        auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
        if (!curve) continue;
        CPointList polyline;
        curve->BuildSegmentPolyline(segment.m_nSegmentKind, b, SegmentCtrlPoints(segment), &polyline);
        DrawPointList(curve->GetPattern(), dc, polyline, 0, width, g_MarkColor1);
    }
    if (m_nStep == 1 && m_pFirstCtrlPoint && m_pFirstCtrlPoint->m_pPoint) {
        CGPattern* piece = m_pFirstCtrlPoint->GetCurve()->GetPattern();
        const CPoint from = m_pFirstCtrlPoint->m_pPoint->GetPos(b);
        // The pressed point lit as the pick lights a control point: by its own mark.
        m_pFirstCtrlPoint->Draw(dc, b, piece->GetPlacement(), g_MarkColor1, piece->GetPlacedView(style->GetViewScale()));
        CPointList rubber;
        rubber.AddTail(from);
        rubber.AddTail(piece->ScreenToPattern(m_ptCursor.x, m_ptCursor.y));
        DrawPointList(piece, dc, rubber, 0, width, g_MarkColor1);
        // The ratios are measured from the dialog's reference point.
        if (m_pRatioDlg && m_pRatioDlg->m_pReference && m_pRatioDlg->m_pReference->m_pPoint) {
            const CPoint at = m_pRatioDlg->m_pReference->m_pPoint->GetPos(b);
            DrawPointMark(piece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        }
    }
    if (m_bBoxPick) DrawBoxOutline(dc, width, g_MarkColor1);
    // The assistant-line ends a press would notch, and the chosen ones: the
    // line and its end; where the line ends on the border, the border
    // segment there and the crossing.
    const auto drawEnds = [&](const std::vector<CNotchLineEnd>& ends) {
        for (const CNotchLineEnd& e : ends) {
            CGDPLine* line = e.curve ? e.curve->GetLine() : nullptr;
            CGDCtrlPointList nodes;
            if (line) line->GetNodes(&nodes);
            if (nodes.IsEmpty()) continue;
            CGPattern* piece = e.curve->GetPattern();
            CPointList polyline;
            line->BuildSizePolyline(b, &polyline);
            DrawPointList(piece, dc, polyline, 0, width, g_MarkColor1);
            if (e.crossed) {
                CGPCtrlPoint *first = nullptr, *last = nullptr;
                CPoint hit;
                double d = 0.0;
                int type = 0;
                CCtrlPointList segment;
                if (e.crossed->PickSegment(b, e.point.x, e.point.y, style->GetViewScale() * g_PickRadius, &first, &last,
                                           &hit, &d, &type, &segment)) {
                    CPointList part;
                    e.crossed->BuildSegmentPolyline(type, b, segment, &part);
                    DrawPointList(piece, dc, part, 0, width, g_MarkColor1);
                }
                DrawPointMark(piece, dc, e.point.x, e.point.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
                continue;
            }
            const CGDCtrlPoint* node = e.end == 0 ? nodes.GetHead() : nodes.GetTail();
            if (!node->m_pPoint) continue;
            const CPoint at = node->m_pPoint->GetPos(b);
            DrawPointMark(piece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
        }
    };
    // The end notch of an assistant line under the cursor: Enter and Delete act on it.
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_HoverNotch.m_pCurve)) {
        const CAssistantNotchParams n = curve->GetNotchParams();
        std::vector<CPointList> polylines;
        NotchShapePolylines(n.type, n.width, m_HoverNotch.m_Notch, style->GetViewScale(), &polylines);
        for (const CPointList& polyline : polylines) DrawPointList(curve->GetPattern(), dc, polyline, 0, width, g_MarkColor1);
    }
    drawEnds(m_EndCandidates);
    drawEnds(m_EndSelection);
    // The corner points a release would notch.
    for (CGPCtrlPoint* cp : m_BoxCornerPoints) {
        const CPoint at = cp->m_pPoint->GetPos(b);
        DrawPointMark(cp->GetCurve()->GetPattern(), dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    }
    // The drafting point or crossing a click would snap to.
    if (m_SnapPick.m_nKind != PICK_NONE) {
        if (auto* line = dynamic_cast<CGDPLine*>(m_SnapPick.m_pSnapLine1)) {
            CPointList polyline;
            line->BuildSizePolyline(m_SnapPick.m_nSize, &polyline);
            DrawPointList(nullptr, dc, polyline, 0, width, g_MarkColor2);
        }
        DrawPointMark(nullptr, dc, m_SnapPick.m_pt.x, m_SnapPick.m_pt.y, g_MarkColor2, g_PointDotSize,
                      g_PointMarkSize2);
    }
    // The notches the position dialog places while it is open: one with its
    // two reference control points and a mark at the point it is measured
    // from, several each highlighted.
    const CNotchPositionDlg* open = m_pModalPositionDlg;
    if (!open && m_pPositionDlg && m_pPositionDlg->IsModelessOpen()) open = m_pPositionDlg.get();
    if (open) {
        for (CGNotchBase* notch : open->m_Notches) HighlightPrimitive(dc, notch, b, false);
        if (open->m_Notches.size() == 1) {
            CGPattern* piece = open->m_Notches.front()->GetPattern();
            for (const CGPCtrlPoint* cp : {open->m_pFront, open->m_pBack}) {
                if (!cp || !cp->m_pPoint) continue;
                const CPoint at = cp->m_pPoint->GetPos(b);
                DrawDotMark(piece, dc, at.x, at.y, g_MarkColor1, g_PointMarkSize2);
            }
            if (open->m_pCurrent && open->m_pCurrent->m_pPoint) {
                const CPoint at = open->m_pCurrent->m_pPoint->GetPos(b);
                DrawPointMark(piece, dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            }
        }
    }
    // A segment a click would notch: the segment, and a mark at the end the
    // notch will be measured from.
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* hovered = pick.m_nKind == PICK_PIECE_ELEMENT ? dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve) : nullptr;
    if (m_nStep == 0 && hovered && !m_bCornerMode && !m_bBoxPick && m_PickedSegments.empty()) {
        bool forward = true;
        CPointList before, after, polyline;
        const CPoint click = m_SnapPick.m_nKind != PICK_NONE ? SnappedClick(pick) : pick.m_pt;
        if (CGPCtrlPoint* from = MeasuredEnd(click, pick.m_Line1, &forward, &before, &after)) {
            hovered->BuildSegmentPolyline(pick.m_Line1.m_nSegmentKind, b, SegmentCtrlPoints(pick.m_Line1), &polyline);
            DrawPointList(hovered->GetPattern(), dc, polyline, 0, width, g_MarkColor1);
            const CPoint at = from->m_pPoint->GetPos(b);
            DrawPointMark(hovered->GetPattern(), dc, at.x, at.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
            DrawWithoutPick(dc);
            return;
        }
    }
    CTKSTool::Draw(dc);
}

void CTNotch::RunCornerNotchDialog(CGPattern* piece) {
    CCornerNotchDlg dlg;
    // "剪口属性" may give every notch of the style new attributes: one entry,
    // pushed before that change, serves it and the corner notches after it.
    int pushed = 0;
    dlg.m_fnBeforeChange = [this, &pushed] { pushed = pushed || SaveUndo(); };
    dlg.m_fnRedraw = [] { Redraw(); };
    if (dlg.DoModal() != IDOK) {
        Reset();
        if (pushed) Redraw();
        return;
    }
    std::vector<CGPattern*> pieces;
    if (dlg.m_nScope == CCornerNotchDlg::SCOPE_PIECE) {
        if (piece) pieces.push_back(piece);
    } else {
        pieces = PiecesOfScope(GetStyle(), dlg.m_nScope == CCornerNotchDlg::SCOPE_WORK_AREA ? kScopeWorkArea : kScopeAll);
    }
    const int own = pushed ? 0 : SaveUndo();
    m_bUndoPushed = pushed || own;
    // No corner differed from the normal allowance: no empty undo step.
    if (!AddCornerNotchesToPieces(pieces) && own) DropUndo();
    Reset();
    Redraw();
}
