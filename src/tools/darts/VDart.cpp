/*
 * Highlights what lies under the cursor and leaves the actual dart work to other tools through a
 * delegate. Hover tries several pick passes in order and leaves the winner in m_PickState, which
 * drawing and the right click then read. A left click goes to a variant tool if that one picks
 * something at the same spot, and a right click on a piece element goes to the dart adjust tool.
 * While a delegate is set, input, cancel, undo and drawing are forwarded to it. CopyLine and
 * ReverseLineNodes are separate helpers for working on lines.
 */
#include "tools/darts/VDart.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <map>

namespace {


// A V-dart on a border or inside a piece.
bool IsVDart(const CGPPrimitive* primitive) {
    // The cast yields null for a null primitive as well as for another class, so callers may pass
    // a pick's host unchecked.
    const auto* dart = dynamic_cast<const CGDart*>(primitive);
    return dart && dart->GetKind() == PK_DART && (dart->GetSubKind() == 1 || dart->GetSubKind() == 2);
}

}  // namespace

// The qualified name makes plain that this class's own Reset runs; a derived override cannot be
// reached from a constructor.
CTVDart::CTVDart() { CTVDart::Reset(); }

void CTVDart::Reset() {
    // While the flag is set a nested call returns at once, so the steps below are not run a second
    // time inside themselves.
    if (m_bResetting) return;
    m_pPiece = nullptr;
    m_nSize = -1;
    // Rolled back, not undone: an abandoned step leaves no redo entry.
    while (m_nUndoCount > 0) {
        // Counted down before the roll-back, so the loop makes exactly as many roll-backs as steps
        // were counted, even if a call made from inside it looks at the count.
        --m_nUndoCount;
        RollBack();
    }
    ReleaseHelper();
    m_nUndoCount = 0;
    CTKSTool::Reset();
}

// Without a delegate the shift and delete keys report 1 and do nothing, while the keys from Enter
// onward fall back to the base tool.
int CTVDart::OnShiftDown() { return Delegate() ? Delegate()->OnShiftDown() : 1; }
int CTVDart::OnShiftUp() { return Delegate() ? Delegate()->OnShiftUp() : 1; }
int CTVDart::OnDeleteDown() { return Delegate() ? Delegate()->OnDeleteDown() : 1; }
int CTVDart::OnDeleteUp() { return Delegate() ? Delegate()->OnDeleteUp() : 1; }
int CTVDart::OnEnterDown() { return Delegate() ? Delegate()->OnEnterDown() : CTKSTool::OnEnterDown(); }
int CTVDart::OnEnterUp() { return Delegate() ? Delegate()->OnEnterUp() : CTKSTool::OnEnterUp(); }
int CTVDart::OnDigitDown(char digit) {
    return Delegate() ? Delegate()->OnDigitDown(digit) : CTKSTool::OnDigitDown(digit);
}
int CTVDart::OnCharDown(char c) { return Delegate() ? Delegate()->OnCharDown(c) : CTKSTool::OnCharDown(c); }
int CTVDart::OnPlusDown() { return Delegate() ? Delegate()->OnPlusDown() : CTKSTool::OnPlusDown(); }
int CTVDart::OnMinusDown() { return Delegate() ? Delegate()->OnMinusDown() : CTKSTool::OnMinusDown(); }
int CTVDart::OnBackspaceDown() { return Delegate() ? Delegate()->OnBackspaceDown() : CTKSTool::OnBackspaceDown(); }

// The base class's mouse move does the picking, so all the filters must be in place before it is
// called. On a miss the pick is cleared; otherwise Draw would go on showing the last hit. The
// filters stay set until the next pass overwrites them.
int CTVDart::PickPass(UINT flags, CPoint pt, int kinds, int detail, int elementKinds, int pieceKinds, int size,
                      CGPattern* piece) {
    CPickState& state = m_PickState;
    state.m_nKindMask = kinds;
    state.m_nDetailMask = detail;
    state.m_nElementKinds = elementKinds;
    state.m_nPieceKinds = pieceKinds;
    state.m_nSizeFilter = size;
    state.m_pPieceFilter = piece;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (!found) state.m_Pick.Clear();
    return found;
}

// The first pass that finds something wins, so the order of the passes is the priority between
// overlapping things. The reference to the pick stays current, as each pass writes into the same
// state.
int CTVDart::Hover(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    auto pass = [&](int kinds, int detail, int elementKinds, int pieceKinds, int size, CGPattern* piece) {
        return PickPass(flags, pt, kinds, detail, elementKinds, pieceKinds, size, piece);
    };
    const CPickInfo& pick = state.m_Pick;
    // A border's control point, a whole assistant curve, a point on a border.
    int found = pass(PICK_AREA_PIECES, 0x3000, 0, 1, m_nSize, m_pPiece);
    if (!found) found = pass(PICK_AREA_PIECES, 0x600, 2, 512, m_nSize, m_pPiece);
    if (!found) {
        found = pass(PICK_AREA_PIECES, 0x84, 0, 1, m_nSize, m_pPiece);
        // This pass can also hit things whose host is not a border. Such a hit is cleared and
        // counted as none, so that the V-dart pass below still gets its turn.
        if (found && !(pick.m_pHost && pick.m_pHost->GetKind() == PK_BORDER)) {
            state.m_Pick.Clear();
            found = 0;
        }
    }
    if (!found) {
        // A whole V-dart, in the base size on any piece.
        found = pass(PICK_AREA_PIECES, 0x400, 0, 64, StyleBaseSize(), nullptr);
        // The masks let through more than V-darts, so the host is checked afterwards and anything
        // else is discarded.
        if (found && !(pick.m_nKind == PICK_PIECE_ELEMENT && IsVDart(pick.m_pHost))) {
            state.m_Pick.Clear();
            found = 0;
        }
    }
    return found;
}

int CTVDart::OnMouseMove(UINT flags, CPoint pt) {
    if (Delegate()) return Delegate()->OnMouseMove(flags, pt);
    SetCursorId(kVDartCursor);
    SetPrompt(kPromptVDart);
    const int found = Hover(flags, pt);
    RedrawToolGraphics();
    return found;
}

int CTVDart::OnLButtonDown(UINT flags, CPoint pt) {
    if (Delegate()) return Delegate()->OnLButtonDown(flags, pt);
    // Picks again at the click position, so the highlight does not depend on an earlier mouse
    // move.
    Hover(flags, pt);
    auto* variant = dynamic_cast<CTVDart*>(FindSubTool(kVDartPieceClass));
    int result = 0;
    // Making the tool its own delegate would send every forwarded call back to itself without end.
    if (variant && variant != this) {
        // Both reset it; then its own pick decides whether it takes the click.
        variant->Deactivate();
        variant->Activate();
        if (variant->OnMouseMove(flags, pt)) {
            // What was typed (and a held Enter) goes with the click.
            variant->m_strTyped = m_strTyped;
            variant->m_strTypedX = m_strTypedX;
            variant->m_strTypedY = m_strTypedY;
            variant->m_bNextIsX = m_bNextIsX;
            variant->m_bEnterHeld = m_bEnterHeld;
            // Emptied once handed over, so that the same input is not applied again by a later
            // click.
            m_strTyped.clear();
            m_strTypedX.clear();
            m_strTypedY.clear();
            m_bNextIsX = 1;
            // Owner and delegate are set before the click is passed on, so the variant is already
            // in charge while it handles it.
            variant->SetOwner(this);
            SetDelegate(variant);
            variant->OnLButtonDown(flags, pt);
            result = 1;
        }
    }
    RedrawToolGraphics();
    return result;
}

int CTVDart::OnLButtonUp(UINT flags, CPoint pt) {
    if (Delegate()) return Delegate()->OnLButtonUp(flags, pt);
    Hover(flags, pt);
    RedrawToolGraphics();
    return 0;
}

int CTVDart::OnRButtonDown(UINT flags, CPoint pt) {
    if (Delegate()) return Delegate()->OnRButtonDown(flags, pt);
    Hover(flags, pt);
    int result = 0;
    if (m_PickState.m_Pick.m_nKind == PICK_PIECE_ELEMENT) {
        // An assistant curve or a V-dart goes to the dart adjust tool.
        CTKSTool* adjust = FindSubTool(kModifyDartClass);
        if (adjust && adjust != this) {
            SetDelegate(adjust);
            // The adjust tool is reset and started afresh before it receives the click. Its result
            // is returned as this tool's own; if there is no such tool the click just reports 1.
            adjust->Deactivate();
            adjust->Activate();
            adjust->SetOwner(this);
            result = adjust->OnRButtonDown(flags, pt);
        } else {
            result = 1;
        }
    } else {
        result = CTKSTool::OnRButtonDown(flags, pt);
    }
    RedrawToolGraphics();
    return result;
}

int CTVDart::OnRButtonUp(UINT flags, CPoint pt) { return Delegate() ? Delegate()->OnRButtonUp(flags, pt) : 1; }

void CTVDart::Cancel() {
    if (Delegate()) {
        Delegate()->Cancel();
        return;
    }
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

// With no delegate there is nothing to finish, as this tool builds nothing by itself.
void CTVDart::Finish() {
    if (Delegate()) Delegate()->Finish();
}

int CTVDart::UndoStep() { return Delegate() ? Delegate()->UndoStep() : 1; }

// Without a delegate there is no step to take back, so this reports 0.
int CTVDart::CanUndoStep() { return Delegate() ? Delegate()->CanUndoStep() : 0; }

void CTVDart::Draw(CDC* dc) {
    if (Delegate()) {
        Delegate()->Draw(dc);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    // A picked assistant curve is drawn along its whole line in the picked size, and so is a
    // picked line. Other picks, and none at all, are left to the base tool.
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost); curve && curve->GetLine()) {
        CPointList polyline;
        curve->GetLine()->BuildSizePolyline(pick.m_nSize, &polyline);
        DrawPointList(curve->GetPattern(), dc, polyline, 0, ToolLineWidth(), g_MarkColor1);
    } else if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) {
        CPointList polyline;
        line->BuildSizePolyline(pick.m_nSize, &polyline);
        DrawPointList(line->GetOwnerPattern(), dc, polyline, 0, ToolLineWidth(), g_MarkColor1);
    } else {
        CTKSTool::Draw(dc);
    }
}

void CTVDart::ReverseLineNodes(CGDPLine* line) {
    if (line) ReverseLine(line);
}

// Makes an independent copy in the same piece, or in the style when the line has no piece. Null
// comes back for a null line or one that belongs to neither; nothing has been created by then.
CGDPLine* CTVDart::CopyLine(CGDPLine* line) {
    if (!line) return nullptr;
    CGPattern* piece = line->GetOwnerPattern();
    CGStyle* style = piece ? nullptr : line->GetOwnerStyle();
    if (!piece && !style) return nullptr;
    // One new point for every point the line stands on, shared as the source shares them.
    std::map<const CGDPPoint*, CGDPPoint*> copies;
    // The map keeps shared points shared: if the first and last node of a closed line use one
    // point, the copy's nodes also use one new point. Copying per node would let the ends drift
    // apart when one is moved. A missing tangent stays null.
    auto copyOf = [&](const CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        auto it = copies.find(p);
        if (it != copies.end()) return it->second;
        auto* q = piece ? new CGDPPoint(piece, p->GetColor(), p->IsVisible())
                        : new CGDPPoint(style, p->GetColor(), p->IsVisible());
        // Positions are held per size, so all of them are copied, not just the base size.
        for (int s = 0; s < p->GetPosCount(); ++s) q->SetPos(s, p->GetPos(s).x, p->GetPos(s).y);
        if (piece)
            piece->AddCtrlPoint(q);
        else
            style->AddCtrlPoint(q);
        copies[p] = q;
        return q;
    };
    auto* copy = piece ? new CGDPLine(piece, line->GetColor(), line->IsVisible())
                       : new CGDPLine(style, line->GetColor(), line->IsVisible());
    CGDCtrlPointList nodes, copied;
    line->GetNodes(&nodes);
    for (const CGDCtrlPoint* node : nodes) {
        // New node objects are needed because the copy must refer to the new points; reusing the
        // source's nodes would tie both lines together.
        auto* n = new CGDCtrlPoint();
        n->m_nType = node->m_nType;
        n->m_nGrading = node->m_nGrading;
        n->m_nSectionMode = node->m_nSectionMode;
        n->m_pPoint = copyOf(node->m_pPoint);
        n->m_pStartTangent = copyOf(node->m_pStartTangent);
        n->m_pEndTangent = copyOf(node->m_pEndTangent);
        copied.AddTail(n);
    }
    copy->SetNodes(copied);
    copy->SetClosed(line->IsClosed());
    copy->SetLineType(line->GetLineType());
    copy->SetLineWidth(line->GetLineWidth());
    int decoration[4] = {0, 0, 0, 0};
    line->GetDecoration(&decoration[0], &decoration[1], &decoration[2], &decoration[3]);
    copy->SetDecoration(decoration[0], decoration[1], decoration[2], decoration[3]);
    // The line is added last, when its nodes, points and appearance are complete.
    if (piece)
        piece->AddCtrlPoint(copy);
    else
        style->AddCtrlPoint(copy);
    return copy;
}
