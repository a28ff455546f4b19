// The rotate-piece tool: the two-click turn with its live preview, the
// grain-line alignment of a right click, and one undo entry for each turn.
#include "tools/pieceops/RotatePattern.h"

#include "geometry/GeomConst.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tools/ToolCatalog.h"

#include <cmath>

namespace {

constexpr UINT kPromptCentre = 39023;
constexpr UINT kPromptReference = 39024;
constexpr UINT kPromptTurn = 39025;
// Border and assistant points, crossings, plain points and free spots.
constexpr int kPickMask = 0xF043;
// A target within this many degrees of a quarter turn counts as reached.
constexpr double kLevelTolerance = 0.001;

}  // namespace

double GrainAlignTurn(double placementAngle, double grainAngle) {
    const double world = (placementAngle + grainAngle) * 180.0 / kPi;
    double target = 90.0 * RoundClamp(world / 90.0);
    // A line already level or upright goes on by a quarter turn, so that
    // repeated clicks walk it round.
    if (std::fabs(world - target) <= kLevelTolerance) target += 90.0;
    return (target - world) * kPi / 180.0;
}

void TurnPieceAbout(CGPattern* piece, CPoint about, double turn) {
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    // With the point as the turn's centre it stays where it is shown when
    // the offset takes up the difference.
    const CDPoint placed = piece->GetPlacement().ApplyD(about);
    const CPoint anchored(RoundClamp(about.x - placed.x), RoundClamp(about.y - placed.y));
    piece->SetPlacement(shown, anchored, about, angle + turn);
}

void CTRotatePattern::Reset() {
    // A rolled-back or replaced style leaves no piece to point into.
    m_CentrePick.Clear();
    m_RefPick.Clear();
    m_dStartAngle = 0.0;
    CTKSTool::Reset();
}

void CTRotatePattern::Deactivate() {
    // Another tool taking over mid-turn leaves the piece as it was.
    if (m_nStep == 2) Cancel();
    CTKSTool::Deactivate();
}

int CTRotatePattern::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorRotatePattern);
    if (m_nStep == 2) {
        SetPrompt(kPromptTurn);
        TurnAfter(flags, pt);
        return 1;
    }
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = kPickMask;
    state.m_pPieceFilter = nullptr;
    if (m_nStep == 1) state.SetPieceFilter(m_CentrePick.m_pPiece);
    CTKSTool::OnMouseMove(flags, pt);
    CPickInfo& pick = state.m_Pick;
    if (m_nStep == 1 && (pick.m_nKind == PICK_NONE || pick.m_pPiece != m_CentrePick.m_pPiece)) {
        // Any spot of the piece serves as the reference.
        CGPattern* piece = m_CentrePick.m_pPiece;
        pick.Clear();
        pick.m_nKind = PICK_FREE;
        pick.m_pPiece = piece;
        pick.m_nSize = StyleBaseSize();
        pick.m_pt = piece->ScreenToPattern(pt.x, pt.y);
    }
    SetPrompt(m_nStep == 0 ? kPromptCentre : kPromptReference);
    RedrawToolGraphics();
    return pick.m_nKind != PICK_NONE && pick.m_pPiece ? 1 : 0;
}

void CTRotatePattern::TurnAfter(UINT flags, CPoint pt) {
    CGPattern* piece = m_CentrePick.m_pPiece;
    if (!piece) return;
    const CPoint centre = m_CentrePick.m_pt;
    CPoint target = pt;
    if (!(flags & MK_CONTROL)) {
        // The nearest of the four screen directions, 200 pixels out.
        const CPoint shownAt = piece->PatternToScreen(centre.x, centre.y);
        const double quarter = 90.0 * RoundClamp(GetLineAngle(shownAt, pt) * 180.0 / kPi / 90.0) * kPi / 180.0;
        target = CPoint(shownAt.x + RoundClamp(200.0 * std::cos(quarter)),
                        shownAt.y + RoundClamp(200.0 * std::sin(quarter)));
    }
    int shown = 0;
    CPoint offset, turnCentre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &turnCentre, &angle);
    // The target in the piece as it lay when the reference was clicked.
    const CDPoint placed = piece->GetPlacement().ApplyD(piece->ScreenToPattern(target.x, target.y));
    const CPoint inPiece = CPlacement::FromAngle(offset, turnCentre, m_dStartAngle).InvertD(placed.x, placed.y);
    if (inPiece == centre) return;
    const double turn = LineAngleDiff(centre, m_RefPick.m_pt, centre, inPiece);
    piece->SetPlacement(shown, offset, turnCentre, m_dStartAngle + turn);
    Redraw();
}

void CTRotatePattern::EndDrag(UINT flags, CPoint pt) {
    TurnAfter(flags, pt);
    Reset();
    Redraw();
}

int CTRotatePattern::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 2) {
        EndDrag(flags, pt);
        return 1;
    }
    if (!OnMouseMove(flags, pt)) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        m_CentrePick = pick;
        m_RefPick = pick;
        m_nStep = 1;
        return 1;
    }
    // A reference on the centre gives no direction to turn.
    if (pick.m_pt == m_CentrePick.m_pt) return 0;
    CGPattern* piece = m_CentrePick.m_pPiece;
    SaveUndo();
    m_dStartAngle = piece->GetRotation();
    m_RefPick = pick;
    m_nStep = 2;
    TurnPieceAbout(piece, m_CentrePick.m_pt, 0.0);
    SetPrompt(kPromptTurn);
    return 1;
}

bool CTRotatePattern::AlignGrain(CGPattern* piece) {
    const int base = StyleBaseSize();
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(base, PK_GRAIN_LINE, &found)) return false;
    auto* grain = dynamic_cast<CGGrainLine*>(found);
    CGDPPoint *start = nullptr, *end = nullptr;
    if (grain) grain->GetEnds(&start, &end);
    if (!start || !end || base >= start->GetPosCount() || base >= end->GetPosCount()) return false;
    const CPoint a = start->GetPos(base), b = end->GetPos(base);
    if (a == b) return false;
    SaveUndo();
    TurnPieceAbout(piece, a, GrainAlignTurn(piece->GetRotation(), GetLineAngle(a, b)));
    return true;
}

int CTRotatePattern::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 1) return 0;
    if (m_nStep == 2) {
        if (flags & MK_CONTROL) return TypedTurnWhileDragging(pt) ? 1 : 0;
        EndDrag(flags, pt);
        return 0;
    }
    if (!OnMouseMove(flags, pt) || !m_PickState.m_Pick.m_pPiece) {
        CTKSTool::OnRButtonDown(flags, pt);
        return 0;
    }
    CGPattern* piece = m_PickState.m_Pick.m_pPiece;
    const bool turned = (flags & MK_CONTROL) ? TypedTurn(piece) : AlignGrain(piece);
    Reset();
    if (turned) Redraw();
    return turned ? 1 : 0;
}

bool CTRotatePattern::TypedTurn(CGPattern* piece) {
    CRotatePieceDlg dlg;
    if (dlg.DoModal() != IDOK || !std::isfinite(dlg.m_dAngle)) return false;
    const CRect box = piece->GetSizeBounds(StyleBaseSize());
    SaveUndo();
    TurnPieceAbout(piece, CPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), dlg.m_dAngle);
    return true;
}

bool CTRotatePattern::TypedTurnWhileDragging(CPoint pt) {
    CGPattern* piece = m_CentrePick.m_pPiece;
    if (!piece) return false;
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    piece->SetPlacement(shown, offset, centre, m_dStartAngle);
    Redraw();
    // The cursor's side of the reference gives the sense of the typed size.
    const CPoint cursor = piece->ScreenToPattern(pt.x, pt.y);
    CRotatePieceDlg dlg;
    if (dlg.DoModal() != IDOK || !std::isfinite(dlg.m_dAngle)) {
        // A cancelled typed turn leaves the piece as it was before the drag.
        Cancel();
        return false;
    }
    const double magnitude = std::fabs(dlg.m_dAngle);
    const double side = cursor == m_CentrePick.m_pt ? 0.0 : LineAngleDiff(m_CentrePick.m_pt, m_RefPick.m_pt,
                                                                          m_CentrePick.m_pt, cursor);
    const double turn = side >= kPi ? -magnitude : magnitude;
    piece->SetPlacement(shown, offset, centre, m_dStartAngle + turn);
    Reset();
    Redraw();
    return true;
}

void CTRotatePattern::Cancel() {
    // The entry of the reference click also holds the re-anchoring: taking
    // it back leaves the style's bytes as they were and no redo entry.
    if (m_nStep == 2) RollBack();
    CTKSTool::Cancel();
    Redraw();
}

int CTRotatePattern::UndoStep() {
    if (m_nStep != 1) return 0;
    Cancel();
    return 1;
}

void CTRotatePattern::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep < 2 && pick.m_nKind != PICK_NONE && pick.m_nKind != PICK_FREE) CTKSTool::Draw(dc);
    CGPattern* piece = m_CentrePick.m_pPiece;
    if (m_nStep == 0 || !piece) return;
    CPointList line;
    line.AddTail(m_CentrePick.m_pt);
    line.AddTail(m_nStep == 1 ? pick.m_pt : m_RefPick.m_pt);
    DrawPointList(piece, dc, line, 0, WideToolLineWidth(), g_MarkColor1);
}
