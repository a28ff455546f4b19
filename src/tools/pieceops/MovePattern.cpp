// The move-piece tool: pick-up with one undo entry, the snapping follow and
// the put-down; Esc lets go of the piece where it is (the pick-up's entry
// on the document's undo list puts it back).
#include "tools/pieceops/MovePattern.h"

#include "geometry/PointsLines.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"

#include <cmath>

namespace {

// Control points of borders and inner borders and nodes of assistant lines.
constexpr int kPickUpMask = 0xF000;
// The same and crossings of lines.
constexpr int kSnapMask = 0xF040;
constexpr int kPieceKinds = 0x203;

}  // namespace

void CTMovePattern::Reset() {
    m_movingPiece = nullptr;
    CTKSTool::Reset();
}


int CTMovePattern::OnMouseMove(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    if (!m_movingPiece) {
        SetCursorId(kCursorMovePattern);
        state.Reset();
        state.m_nSizeFilter = StyleBaseSize();
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = kPickUpMask;
        state.m_nElementKinds = 0;
        state.m_nPieceKinds = kPieceKinds;
        int found = CTKSTool::OnMouseMove(flags, pt);
        if (!found || !state.m_Pick.m_pPiece) {
            state.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
        RedrawToolGraphics();
        return found && state.m_Pick.m_pPiece ? 1 : 0;
    }
    SetCursorId(kCursorMovePatternHolding);
    const CDPoint target = Target(flags, pt);
    CGStyle* style = GetStyle();
    const double s = style ? style->GetViewScale() : 1.0;
    const int dx = RoundClamp((target.x - m_lastScreenPoint.x) * s);
    const int dy = RoundClamp((target.y - m_lastScreenPoint.y) * s);
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    m_movingPiece->GetPlacement(&shown, &offset, &centre, &angle);
    m_movingPiece->SetPlacement(shown, CPoint(offset.x - dx, offset.y - dy), centre, angle);
    m_lastScreenPoint = target;
    Redraw();
    return 1;
}

void CTMovePattern::KeepGrabUnderCursor(CPoint cursor) {
    if (!m_movingPiece) return;
    const CPoint q = m_movingPiece->ScreenToPattern(cursor.x, cursor.y);
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    m_movingPiece->GetPlacement(&shown, &offset, &centre, &angle);
    // The piece's turn applies to the way from the held point to the one
    // under the cursor; the offset takes it away.
    CPoint v(q.x - m_ptGrab.x, q.y - m_ptGrab.y);
    RotatePointInPlace(v, CPoint(0, 0), std::sin(angle), std::cos(angle));
    m_movingPiece->SetPlacement(shown, CPoint(offset.x - v.x, offset.y - v.y), centre, angle);
    m_lastScreenPoint = CDPoint(cursor.x, cursor.y);
    Redraw();
}

CDPoint CTMovePattern::Target(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = kSnapMask;
    state.m_nElementKinds = 0;
    state.m_nPieceKinds = kPieceKinds;
    CGStyle* style = GetStyle();
    const CDPoint pointer(pt.x, pt.y);
    if (!style) return pointer;
    double best = g_PickRadius * style->GetViewScale() + 1.0;
    const int base = style->GetBaseSizeIndex();
    CGPattern* snapped = nullptr;
    // Base size first over every piece: the usual case ends after one pass.
    const auto pass = [&](bool baseSize) {
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (piece == m_movingPiece || !piece->IsShown() || piece->IsShadow()) continue;
            const CPoint p = piece->ScreenToPattern(pt.x, pt.y);
            for (int size = 0; size < style->GetSizeCount(); ++size) {
                if ((size == base) != baseSize) continue;
                if (PickPiecePointInSize(piece, size, p.x, p.y, &best)) snapped = piece;
            }
        }
    };
    if (!(flags & MK_CONTROL)) {
        pass(true);
        if (!snapped) pass(false);
    }
    if (snapped) return snapped->PatternToScreenD(state.m_Pick.m_pt.x, state.m_Pick.m_pt.y);
    state.m_Pick.Clear();
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_POINT;
    if (CTKSTool::OnMouseMove(flags, pt) && !state.m_Pick.m_pPiece && state.m_Pick.m_nKind == PICK_POINT) {
        CDPoint screen;
        style->ModelToScreenD(state.m_Pick.m_pt, &screen);
        return screen;
    }
    state.m_Pick.Clear();
    return pointer;
}

int CTMovePattern::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_movingPiece) {
        OnMouseMove(flags, pt);
        Finish();
        SetCursorId(kCursorMovePattern);
        return 1;
    }
    if (!OnMouseMove(flags, pt)) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    SaveUndo();
    m_movingPiece = pick.m_pPiece;
    m_ptGrab = pick.m_pt;
    m_lastScreenPoint = m_movingPiece->PatternToScreenD(pick.m_pt.x, pick.m_pt.y);
    SetCursorId(kCursorMovePatternHolding);
    g_PatternSelection.SelectOnly(m_movingPiece);
    if (g_ToolHost) g_ToolHost->RefreshPieceData();
    Redraw();
    return 1;
}

void CTMovePattern::Cancel() {
    // The held piece stays where it is; the document's undo of the pick-up's
    // entry puts it back.
    Reset();
    CTKSTool::Cancel();
    Redraw();
}

void CTMovePattern::Finish() {
    CTKSTool::Finish();
    Reset();
}

int CTMovePattern::UndoStep() {
    Cancel();
    return 1;
}

void CTMovePattern::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_CTRL_POINT || pick.m_nKind == PICK_POINT) CTKSTool::Draw(dc);
}
