// The flip command's router and the two flips: the pick of a piece, the
// question for a piece placed on one side only, the axis through the middle
// of the shown outline and the whole-piece mirror in every size.
#include "tools/pieceops/FlipPattern.h"

#include "model/edit/PatternGeometry.h"
#include "model/edit/PieceMirror.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>

void GetPieceFlipAxis(bool vertical, int size, CGPattern* piece, CPoint* a, CPoint* b) {
    *a = CPoint(0, 0);
    *b = CPoint(0, 0);
    CGPPrimitive* found = nullptr;
    if (!piece || !piece->FindInSize(size, PK_BORDER, &found)) return;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return;
    CPointList outline;
    border->GetPolyline(size, &outline);
    if (outline.IsEmpty()) return;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (POSITION pos = outline.GetHeadPosition(); pos;) {
        const CPoint p = outline.GetNext(pos);
        const CPoint w = PatternToWorkPoint(piece, p.x, p.y);
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    // The sums in double: the box may span more than an int holds.
    CPoint start, end;
    if (vertical) {
        const int cy = RoundClamp((static_cast<double>(minY) + maxY) / 2.0);
        start = CPoint(minX, cy);
        end = CPoint(maxX, cy);
    } else {
        const int cx = RoundClamp((static_cast<double>(minX) + maxX) / 2.0);
        start = CPoint(cx, minY);
        end = CPoint(cx, maxY);
    }
    *a = WorkToPatternPoint(piece, start.x, start.y);
    *b = WorkToPatternPoint(piece, end.x, end.y);
}

// ---- the two flips.

CTPieceFlip::CTPieceFlip(bool vertical, int cursor) : m_bVertical(vertical), m_nCursor(cursor) {}

int CTPieceFlip::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_nCursor);
    m_ptLastMouse = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_FREE;
    state.m_nSizeFilter = -1;
    state.m_pPieceFilter = nullptr;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

int CTPieceFlip::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_pPiece;
    if (pick.m_nKind == PICK_FREE && piece) {
        const int side = piece->m_nPositioning;
        // A piece meant for one side only is flipped to the other one:
        // worth a question, No being the safe answer.
        const bool go = side == 0 || (side & 4) ||
                        VLMessageBox(LoadResString(kAskFlipPattern), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        if (go) {
            CPoint a, b;
            GetPieceFlipAxis(m_bVertical, pick.m_nSize, piece, &a, &b);
            SaveUndo();
            CPieceMirror().MirrorPattern(piece, a, b);
            Finish();
            Redraw();
            return 0;
        }
    }
    RedrawToolGraphics();
    return 0;
}

void CTPieceFlip::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

void CTPieceFlip::Finish() {
    CTKSTool::Finish();
    Reset();
    if (g_ToolHost) g_ToolHost->RedrawBars();
}

// ---- the router.

void CTFlipPattern::Reset() {
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    ReleaseHelper();
    CTKSTool::Reset();
}

void CTFlipPattern::LinkSubTool() {
    SetHelper(FindSubTool(m_nFlipMode ? kVFlipPatternClass : kHFlipPatternClass));
}

int CTFlipPattern::OnMouseMove(UINT flags, CPoint pt) {
    m_ptLastMouse = pt;
    SetPrompt(kPromptFlipPattern);
    if (CTKSTool* sub = SubTool()) return sub->OnMouseMove(flags, pt);
    LinkSubTool();
    RedrawToolGraphics();
    return 1;
}

int CTFlipPattern::OnShiftDown() {
    m_bShiftReleased = 0;
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    m_nFlipMode = m_nFlipMode ? 0 : 1;
    LinkSubTool();
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

int CTFlipPattern::OnShiftUp() {
    m_bShiftHeld = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTFlipPattern::OnLButtonDown(UINT flags, CPoint pt) {
    CTKSTool* sub = SubTool();
    return sub ? sub->OnLButtonDown(flags, pt) : 1;
}

int CTFlipPattern::OnLButtonUp(UINT flags, CPoint pt) {
    CTKSTool* sub = SubTool();
    return sub ? sub->OnLButtonUp(flags, pt) : 1;
}

int CTFlipPattern::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (CTKSTool* sub = SubTool()) return sub->OnRButtonDown(flags, pt);
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTFlipPattern::OnRButtonUp(UINT flags, CPoint pt) {
    CTKSTool* sub = SubTool();
    return sub ? sub->OnRButtonUp(flags, pt) : 1;
}

void CTFlipPattern::Cancel() {
    if (CTKSTool* sub = SubTool()) {
        sub->Cancel();
        return;
    }
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

void CTFlipPattern::Finish() {
    if (CTKSTool* sub = SubTool()) sub->Finish();
}

int CTFlipPattern::UndoStep() {
    CTKSTool* sub = SubTool();
    return sub ? sub->UndoStep() : 0;
}

void CTFlipPattern::Draw(CDC* dc) {
    if (CTKSTool* sub = SubTool()) sub->Draw(dc);
}

int CTFlipPattern::CanUndoStep() {
    CTKSTool* sub = SubTool();
    return sub ? sub->CanUndoStep() : 0;
}
