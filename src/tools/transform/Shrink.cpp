// The fabric shrinkage tool: picking pieces, the click on empty space and the
// right click that open the shrinkage dialog, and stepping back.
#include "tools/transform/Shrink.h"

#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kPromptShrink = 40098;
// A press and release this close (view units) is a click on empty space.
constexpr int kClickReach = 15;

void RedrawBars() {
    if (g_ToolHost) g_ToolHost->RedrawBars();
}

}  // namespace

void CTShrink::Reset() {
    m_Pieces.clear();
    m_nSelectionSize = -1;
    m_pSelectionPiece = nullptr;
    m_ptDown = m_ptUp = CPoint(0, 0);
    m_bBoxOpen = 0;
    g_PatternSelection.ClearPatterns();
    CTKSTool::Reset();
}

int CTShrink::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorShrink);
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = PD_FREE;
    state.m_nSizeFilter = m_nSelectionSize;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(kPromptShrink);
    RedrawToolGraphics();
    return found;
}

void CTShrink::SyncSelection() const {
    g_PatternSelection.ClearPatterns();
    for (CGPattern* piece : m_Pieces) g_PatternSelection.Add(piece);
}

void CTShrink::PressAt(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_nKind == PICK_FREE ? pick.m_pPiece : nullptr;
    if (!m_Pieces.empty()) {
        if (piece) {
            const auto at = std::find(m_Pieces.begin(), m_Pieces.end(), piece);
            if (at != m_Pieces.end()) {
                m_Pieces.erase(at);
            } else {
                m_Pieces.push_back(piece);
                m_nSelectionSize = pick.m_nSize;
            }
        }
    } else if (!m_bBoxOpen) {
        // The press opens a box; its release decides (a piece, or empty space).
        m_pSelectionPiece = piece;
        m_bBoxOpen = 1;
    } else {
        if (piece) {
            m_Pieces = {piece};
            m_nSelectionSize = pick.m_nSize;
        }
        m_pSelectionPiece = nullptr;
        m_bBoxOpen = 0;
    }
    if (!m_Pieces.empty()) SyncSelection();
    if (m_Pieces.empty() && !m_bBoxOpen) Reset();
    RedrawBars();
}

int CTShrink::OnLButtonDown(UINT flags, CPoint pt) {
    m_ptDown = pt;
    PressAt(flags, pt);
    return 1;
}

int CTShrink::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    m_ptUp = pt;
    if (!m_bBoxOpen) return 1;
    if (m_pSelectionPiece) {
        PressAt(flags, pt);
    } else if (std::abs(m_ptUp.x - m_ptDown.x) <= kClickReach && std::abs(m_ptUp.y - m_ptDown.y) <= kClickReach) {
        m_bBoxOpen = 0;
        RunDialog();
    }
    m_bBoxOpen = 0;
    if (m_Pieces.empty()) Reset();
    Redraw();
    return 1;
}

int CTShrink::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_Pieces.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    RunDialog();
    return 1;
}

void CTShrink::RunDialog() {
    SetPrompt(kIdlePromptId);
    CShrinkageDlg dlg(this);
    dlg.m_ToolPieces = m_Pieces;
    dlg.DoModal();
    Reset();
    RedrawBars();
    Redraw();
}

void CTShrink::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

void CTShrink::Finish() {
    CTKSTool::Finish();
    Reset();
    RedrawBars();
}

int CTShrink::CanUndoStep() { return m_nStep > 0 || m_bBoxOpen || !m_Pieces.empty(); }

int CTShrink::UndoStep() {
    if (m_bBoxOpen) {
        m_bBoxOpen = 0;
        m_pSelectionPiece = nullptr;
    } else if (m_Pieces.empty()) {
        Reset();
    } else {
        m_Pieces.pop_back();
        SyncSelection();
        if (m_Pieces.empty()) Reset();
    }
    if (g_ToolHost) OnMouseMove(0, g_ToolHost->GetCursorPos());
    RedrawBars();
    return 1;
}
