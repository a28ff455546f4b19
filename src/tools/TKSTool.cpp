// The tool base's own operations: reset and activation, typed values and the
// completion of a pick by a click or Enter, prompts, cursor texts, undo hooks.
#include "tools/TKSTool.h"

#include "geometry/PolylineLocate.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/CustomBar.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"

#include <cstdlib>

// Null until a host is set. Code here tests it before each use, so without a host the tools still
// change their own state but show no prompt and no repaint.
CToolHost* g_ToolHost = nullptr;

namespace {
// Null until SetToolDocument is called. SaveUndo and RollBack then return 0, and the two drops do
// no more than note the change.
CToolDocument* s_pToolDocument = nullptr;
// Cursor texts stand this many pixels right of their point.
constexpr double kCursorTextGapPx = 20.0;
}  // namespace

void SetToolDocument(CToolDocument* document) {
    s_pToolDocument = document;
}

CToolDocument* GetToolDocument() {
    return s_pToolDocument;
}

CTKSTool::CTKSTool() {
    ResetBase();
}

// Puts the state shared by the tools back to its start. The helper link and the undo lists are
// left alone; ReleaseHelper is the way to let go of a helper.
void CTKSTool::ResetBase() {
    g_PatternSelection.ClearSecond();
    g_PatternSelection.ClearThird();
    m_PickState.Reset();
    // The link goes before the owner's Reset runs: that Reset may reset this
    // tool again (a pen resets its sub-tool), which must not walk back up.
    if (CTKSTool* owner = m_pOwner) {
        m_pOwner = nullptr;
        owner->Reset();
    }
    m_nStep = 0;
    m_bPicking = 1;
    m_bEnterHeld = 0;
    m_bMoveDlgOpen = 0;
    m_bPosDlgOpen = 0;
    ClearBoxPick();
    m_bTypedInput = 1;
    m_strTyped.clear();
    m_strTypedX.clear();
    m_strTypedY.clear();
    m_bNextIsX = 1;
    m_nToolFlag = 0;
    m_bPlacing = 0;
    if (g_ToolHost) {
        g_ToolHost->DisengageZoom();
        g_ToolHost->RepaintPieceListBar();
    }
}

void CTKSTool::ClearBoxPick() {
    m_bBoxPick = 0;
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_BoxSegments.clear();
    m_BoxSegmentSizes.clear();
    m_BoxPoints.clear();
}

void CTKSTool::Reset() {
    // Stops a loop: ResetBase resets the owner, whose Reset may call back into this tool. The
    // inner call returns here, and the outer one finishes the work.
    if (m_bResetting) return;
    m_bResetting = 1;
    ResetBase();
    m_bResetting = 0;
}

void CTKSTool::Activate() {
    Reset();
}

void CTKSTool::Deactivate() {
    Reset();
    // Set after the reset, because the reset clears the pick state that holds the prompt id and
    // may run an owner's Reset that sets a prompt of its own.
    SetPrompt(kIdlePromptId);
}

void CTKSTool::Cancel() {
    Reset();
}

// Unlike Cancel, this leaves the tool's own state as it is and resets only the owner. The link is
// cut first, so that a reset coming back from the owner finds no owner to reset again.
void CTKSTool::Finish() {
    SetPrompt(kIdlePromptId);
    if (CTKSTool* owner = m_pOwner) {
        m_pOwner = nullptr;
        owner->Reset();
    }
}

CGStyle* CTKSTool::GetStyle() {
    return GetCurrentStyle();
}

int CTKSTool::StyleUnitsPerMM() {
    CGStyle* style = GetStyle();
    // Without a style, lengths fall back to 100 units per millimetre.
    return style ? style->GetUnitsPerMM() : 100;
}

int CTKSTool::StyleBaseSize() {
    CGStyle* style = GetStyle();
    return style ? style->GetBaseSizeIndex() : 0;
}

void CTKSTool::SetPrompt(UINT id) {
    m_PickState.m_nPromptId = static_cast<int>(id);
    if (g_ToolHost) g_ToolHost->ShowPrompt(id);
}

void CTKSTool::ReleaseHelper() {
    CTKSTool* helper = m_pHelper;
    if (!helper) return;
    // Both links are cut before the helper is reset. With its owner still set, the helper's
    // ResetBase would call this tool's Reset in turn.
    m_pHelper = nullptr;
    helper->SetOwner(nullptr);
    helper->Reset();
}

// Returns null when there is no host or the host has no tool of that class. The prompt then
// already tells the user, so the caller only has to test the result and stop.
CTKSTool* CTKSTool::FindSubTool(std::string_view className) {
    CTKSTool* tool = g_ToolHost ? g_ToolHost->GetToolByClass(className) : nullptr;
    if (!tool) SetPrompt(kPromptNotAvailable);
    return tool;
}

namespace {

// A change of the undo lists, or a step that asks for the picture again.
void NoteStyleChange() {
    if (CGStyle* style = GetCurrentStyle()) style->NoteChange();
}

}  // namespace

int CTKSTool::SaveUndo() {
    NoteStyleChange();
    return s_pToolDocument ? s_pToolDocument->SaveUndo() : 0;
}

void CTKSTool::DropUndo() {
    NoteStyleChange();
    if (s_pToolDocument) s_pToolDocument->DropUndo();
}

void CTKSTool::DropRedo() {
    NoteStyleChange();
    if (s_pToolDocument) s_pToolDocument->DropRedo();
}

int CTKSTool::RollBack() {
    const int result = s_pToolDocument ? s_pToolDocument->RollBack() : 0;
    // Noted after the roll-back, unlike in the functions above, so that the change lands on the
    // style that is current once the old state is back.
    NoteStyleChange();
    return result;
}

void CTKSTool::Redraw() {
    NoteStyleChange();
    if (g_ToolHost) g_ToolHost->InvalidateView();
}

void CTKSTool::AddToAllSizes(CGPPrimitive* primitive) {
    CGPattern* piece = primitive ? primitive->GetPattern() : nullptr;
    if (!piece) return;
    for (int s = 0; s < piece->GetSizeListCount(); ++s) piece->AddToSize(s, primitive);
}

void CTKSTool::AddCursorText(int x, int y, const CCursorText& text) {
    CGStyle* style = GetStyle();
    const double scale = style ? style->GetViewScale() : 1.0;
    CCursorText copy = text;
    // The gap is multiplied by the view scale because x is a model position. At a scale of 2.5 the
    // gap is 50 units, so a text for x = 1000 stands at 1050.
    copy.m_ptPos = CPoint(RoundClamp(static_cast<double>(x) + RoundClamp(kCursorTextGapPx * scale)), y);
    m_PickState.m_CursorTexts.push_back(copy);
}

void CTKSTool::SetCursorText(int x, int y, const CCursorText& text) {
    ClearCursorTexts();
    AddCursorText(x, y, text);
}

void CTKSTool::SetCursorTexts(int x, int y, const std::vector<CCursorText>& texts) {
    ClearCursorTexts();
    for (const CCursorText& text : texts) AddCursorText(x, y, text);
}

// ---- typed input.

int CTKSTool::OnDigitDown(char digit) {
    if (m_bTypedInput) {
        m_strTyped += digit;
        RefreshTypedInput();
    }
    return 1;
}

int CTKSTool::OnCharDown(char c) {
    // D stands for the distance the echo shows; it is never part of a value.
    if (c == 'D' || c == 'd' || !m_bTypedInput) return 1;
    m_strTyped += c;
    RefreshTypedInput();
    return 1;
}

int CTKSTool::OnPlusDown() {
    if (m_bTypedInput) {
        m_strTyped += '+';
        RefreshTypedInput();
    }
    return 1;
}

int CTKSTool::OnMinusDown() {
    if (m_bTypedInput) {
        m_strTyped += '-';
        RefreshTypedInput();
    }
    return 1;
}

int CTKSTool::OnBackspaceDown() {
    // The empty test is needed because pop_back on an empty string is undefined.
    if (m_bTypedInput && !m_strTyped.empty()) {
        m_strTyped.pop_back();
        RefreshTypedInput();
    }
    return 1;
}

int CTKSTool::RefreshTypedInput() {
    // m_strTyped is the text being typed, and it is copied after each key into the offset it
    // belongs to. The mouse move at the unchanged cursor position then lets the active tool work
    // out its pick again with the new text.
    if (m_bNextIsX) m_strTypedX = m_strTyped;
    else m_strTypedY = m_strTyped;
    OnMouseMove(0, g_ToolHost ? g_ToolHost->GetCursorPos() : CPoint(0, 0));
    return 1;
}

CSize CTKSTool::OffsetInPickFrame(const CPickInfo& pick, int dx, int dy) {
    if (!pick.m_pPiece) return CSize(dx, dy);
    // The offset is given along the unturned axes, while a piece's pick is held in the piece's own
    // frame, so it has to be turned back before it is added to the pick.
    const CPoint turned = pick.m_pPiece->UnrotatePoint(dx, dy);
    return CSize(turned.x, turned.y);
}

CPoint CTKSTool::PickToScreen(const CPickInfo& pick) const {
    if (pick.m_pPiece) return pick.m_pPiece->PatternToScreen(pick.m_pt.x, pick.m_pt.y);
    CGStyle* style = GetStyle();
    return style ? style->ModelToScreen(pick.m_pt) : pick.m_pt;
}

namespace {
bool IsOffsetKind(int kind) {
    return kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION;
}
// Any kind other than a point or a crossing comes out as a division offset, so test with
// IsOffsetKind before calling this.
int OffsetKindOf(int kind) {
    return kind == PICK_POINT ? PICK_POINT_OFFSET : kind == PICK_CROSSING ? PICK_CROSSING_OFFSET : PICK_DIVISION_OFFSET;
}
// The line of a pick in the pick's size. A whole border or other piece
// curve counts as closed, a segment of one between two control points as
// open; a drafting line, and the line of a piece's assistant curve, are
// closed or open as that line is, so that a distance on an open one goes on
// beyond its end instead of round over its chord.
void PickLinePolyline(const CPickInfo& pick, CPointList* out, bool* closed) {
    // The cases are tried in order: a piece curve, then a drafting line or an assistant curve's
    // line, and last the polyline stored in the pick, which counts as open.
    out->RemoveAll();
    *closed = false;
    if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve)) {
        *out = pick.m_Line1.m_Polyline;
        *closed = pick.m_Line1.m_CtrlPoints.empty();
        // Without control points the pick means the whole curve, so the stored polyline is
        // replaced by the curve's own in the pick's size.
        if (*closed) curve->GetPolyline(pick.m_nSize, out);
        return;
    }
    CGDPLine* line = pick.m_Line1.m_pLine;
    if (auto* assistant = dynamic_cast<CGAssistantCurve*>(pick.m_Line1.m_pCurve); assistant && !line)
        line = assistant->GetLine();
    if (line) {
        line->BuildSizePolyline(pick.m_nSize, out);
        *closed = line->IsClosed() != 0;
        return;
    }
    *out = pick.m_Line1.m_Polyline;
}
}  // namespace

int CTKSTool::PointAtPickLength(int length, CPoint* point) const {
    const CPickInfo& pick = m_PickState.m_Pick;
    // With neither a line nor a curve there is nothing to measure along; the result is 0 and the
    // point stays untouched.
    if (!pick.m_Line1.m_pLine && !pick.m_Line1.m_pCurve) return 0;
    // The sign of a length plays no part: the reference end says which way it runs.
    const double d = std::abs(static_cast<double>(length));
    CPointList polyline;
    bool closed = false;
    PickLinePolyline(pick, &polyline, &closed);
    // Positive runs from the start towards the end, negative the other way. A length of 500 or
    // -500 with the reference at the end of the line gives -500, a point 500 back from that end.
    const double signedDistance = pick.m_bFromStart ? d : -d;
    *point = pick.m_pt;
    if (closed) PointAtDistanceOnClosed(polyline, pick.m_ptRef.x, pick.m_ptRef.y, signedDistance, *point);
    else
        PointAtDistanceOnOpenExtend(GetCurrentUnitsPerMM(), polyline, pick.m_ptRef.x, pick.m_ptRef.y, signedDistance,
                                    *point);
    return 1;
}

int CTKSTool::TypedDistancePoint(const std::string& typed, CPoint* point) const {
    return PointAtPickLength(TextToLengthCurrent(typed), point);
}

// m_ptMoveRef must be set before this runs, since MoveToPoint adds the amounts to it.
int CTKSTool::RunMoveAmountDialog() {
    CMoveAmountDlg dlg(this);
    const int result = dlg.DoModal();
    // The values handed back are those the texts show; the pick takes them.
    if (result == IDOK) MoveToPoint(dlg.m_nX, dlg.m_nY);
    return result;
}

int CTKSTool::RunPointPositionDialog(CPositionAnswer* answer) {
    const CPickInfo& pick = m_PickState.m_Pick;
    CPointPositionDlg dlg(this);
    bool closed = false;
    PickLinePolyline(pick, &dlg.m_Line, &closed);
    dlg.m_ptPoint = pick.m_pt;
    dlg.m_ptRefEnd = pick.m_ptRef;
    const int result = dlg.DoModal();
    // The answer is filled only on OK, so the caller must test the result before reading it. The
    // pick itself is not changed here.
    if (result == IDOK) {
        answer->m_nLength = dlg.m_nLength;
        answer->m_dRatio = dlg.m_dRatio;
        answer->m_bByLength = dlg.m_bLengthActive;
    }
    return result;
}

int CTKSTool::OnEnterDown() {
    CPickInfo& pick = m_PickState.m_Pick;
    // A pick that takes no typed value is simply confirmed. This is the only path that returns 0.
    if (!m_bTypedInput || !(IsOffsetKind(pick.m_nKind) || IsOnLinePick(pick.m_nKind))) {
        OnConfirm();
        return 0;
    }
    if (IsOffsetKind(pick.m_nKind)) {
        // Key repeat is ignored until OnEnterUp. After the horizontal value the flag stays set, so
        // a held Enter cannot go on to complete the offset with an empty vertical value.
        if (m_bEnterHeld) return 1;
        m_bEnterHeld = 1;
        // Typing 30, Enter, 20, Enter stores "30" as the horizontal and "20" as the vertical text,
        // and the second Enter goes on to the click. If either text is empty, the click opens the
        // move dialog instead.
        if (!m_bNextIsX) {
            m_strTypedY = m_strTyped;
            m_strTyped.clear();
        } else if (!m_strTyped.empty()) {
            // The horizontal offset is in; the next typing is the vertical one.
            m_strTypedX = m_strTyped;
            m_strTyped.clear();
            m_bNextIsX = 0;
            return 1;
        }
        // Enter completes the pick as a click at the pick's own position, not at the cursor.
        // m_bEnterHeld is still set during the call, and that is how OnLButtonDown tells this
        // click from one of the mouse.
        OnLButtonDown(0, PickToScreen(pick));
        m_bEnterHeld = 0;
        return 1;
    }
    // One distance is enough on a line, so there is no second value to wait for. With nothing
    // typed, Enter does nothing here.
    if (!m_bEnterHeld && !m_strTyped.empty()) {
        m_bEnterHeld = 1;
        OnLButtonDown(0, PickToScreen(pick));
        m_bEnterHeld = 0;
    }
    return 1;
}

int CTKSTool::OnEnterUp() {
    m_bEnterHeld = 0;
    return 1;
}

int CTKSTool::OnRButtonDown(UINT, CPoint pt) {
    if (g_ToolHost && !g_CustomCommandLists[0].IsEmpty()) g_ToolHost->ShowToolPanel(pt);
    return 1;
}

// Settles the current pick: 1 means it can be used, 0 that a dialog was cancelled or the kind
// cannot be taken by a click.
int CTKSTool::OnLButtonDown(UINT, CPoint) {
    CPickInfo& pick = m_PickState.m_Pick;
    // Only a click sent by Enter asks for an offset. A mouse click on the same point takes the
    // point itself further down.
    if (m_bEnterHeld && IsOffsetKind(pick.m_nKind)) {
        int result = 0;
        // The picked point is kept as the reference before the offset moves m_pt.
        pick.m_ptRef = pick.m_pt;
        pick.m_nKind = OffsetKindOf(pick.m_nKind);
        if (!m_strTypedX.empty() && !m_strTypedY.empty()) {
            // If the texts read as 3000 and 2000 units, a pick at (1000, 500) outside any piece
            // moves to (4000, 2500).
            pick.m_szOffset =
                OffsetInPickFrame(pick, TextToLengthCurrent(m_strTypedX), TextToLengthCurrent(m_strTypedY));
            pick.m_pt = CPoint(pick.m_pt.x + pick.m_szOffset.cx, pick.m_pt.y + pick.m_szOffset.cy);
            result = 1;
        } else {
            m_bMoveDlgOpen = 1;
            pick.m_szOffset = CSize(0, 0);
            // Fixes the base for the whole dialog, because MoveToPoint may move the pick while it
            // is open.
            m_ptMoveRef = pick.m_ptRef;
            result = RunMoveAmountDialog() == 1 ? 1 : 0;
            m_bMoveDlgOpen = 0;
        }
        // The typed texts are used up whether or not the dialog was accepted, and the next typing
        // is a horizontal value again.
        m_strTyped.clear();
        m_strTypedX.clear();
        m_strTypedY.clear();
        m_bNextIsX = 1;
        return result;
    }
    // The first group is complete as it stands, the two on-line kinds still need a distance, and
    // any other kind is refused.
    switch (pick.m_nKind) {
    case PICK_FREE:
    case PICK_POINT:
    case PICK_CROSSING:
    case PICK_DIVISION:
    case PICK_CTRL_POINT: return 1;
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO: break;
    default: return 0;
    }
    if (!m_strTyped.empty()) {
        CPoint target;
        TypedDistancePoint(m_strTyped, &target);
        // Stored without its sign, since m_bFromStart holds the direction; typing 50 or -50 gives
        // the same point.
        pick.m_nDistance = std::abs(TextToLengthCurrent(m_strTyped));
        pick.m_nKind = PICK_ON_LINE;
        pick.m_pt = target;
        m_strTyped.clear();
        return 1;
    }
    // A pick with a snap line is taken where it is, without asking for a distance.
    if (pick.m_pSnapLine1) return 1;
    m_bPosDlgOpen = 1;
    CPositionAnswer answer;
    int result = 0;
    if (RunPointPositionDialog(&answer) == 1) {
        // Both values are stored, and the kind set below tells which of them fixes the point: the
        // length or the ratio.
        pick.m_nDistance = answer.m_nLength;
        pick.m_dRatio = answer.m_dRatio;
        pick.m_nKind = answer.m_bByLength ? PICK_ON_LINE : PICK_ON_LINE_RATIO;
        result = 1;
    }
    m_bPosDlgOpen = 0;
    return result;
}

void CTKSTool::MoveToPoint(int dx, int dy) {
    CPickInfo& pick = m_PickState.m_Pick;
    // Measured from m_ptMoveRef each time, so calls do not add up: 100 and then 200 leaves the
    // pick 200 from the reference, not 300.
    pick.m_szOffset = OffsetInPickFrame(pick, dx, dy);
    PlacePickPoint(CPoint(m_ptMoveRef.x + pick.m_szOffset.cx, m_ptMoveRef.y + pick.m_szOffset.cy));
}

void CTKSTool::SwapReferenceEnd() {
    CPickInfo& pick = m_PickState.m_Pick;
    const CPointList& polyline = pick.m_Line1.m_Polyline;
    // An empty list has no head or tail to read.
    if (polyline.GetCount() == 0) return;
    // The end and the direction flag must change together, as PointAtPickLength measures from the
    // one in the direction of the other. Where head and tail coincide, only the direction turns.
    pick.m_ptRef = pick.m_ptRef == polyline.GetHead() ? polyline.GetTail() : polyline.GetHead();
    pick.m_bFromStart = !pick.m_bFromStart;
    // The pick's reference end is drawn by the tool alone.
    RedrawToolGraphics();
}

void CTKSTool::PlacePickPoint(CPoint point) {
    const CPickInfo& pick = m_PickState.m_Pick;
    CPoint screen = point;
    if (pick.m_pPiece) screen = pick.m_pPiece->PatternToScreen(point.x, point.y);
    else if (CGStyle* style = GetStyle()) screen = style->ModelToScreen(point);
    // The exact point is kept beside the screen position, so that a mouse-move handler that sees
    // m_bPlacing can use it instead of converting a whole pixel back. The flag holds only for this
    // one call.
    m_ptPlaced = point;
    m_bPlacing = 1;
    OnMouseMove(0, screen);
    m_bPlacing = 0;
}

void CTKSTool::SetBoxAnchor(CPoint pt, const CTKSTool* requester) {
    // The anchor is passed down the helpers and stops at the last one, or at the tool whose helper
    // is the requester. GetBoxAnchor walks the same way, so it must be given the same requester to
    // find what was set.
    if (m_pHelper && m_pHelper != requester) {
        m_pHelper->SetBoxAnchor(pt, requester);
        return;
    }
    m_ptBoxAnchor = pt;
}

CPoint CTKSTool::GetBoxAnchor(const CTKSTool* requester) const {
    if (m_pHelper && m_pHelper != requester) return m_pHelper->GetBoxAnchor(requester);
    return m_ptBoxAnchor;
}
