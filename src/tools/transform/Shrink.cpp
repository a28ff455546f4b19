// The fabric shrinkage tool: picking pieces, the click on empty space and the
// right click that open the shrinkage dialog, and stepping back.
#include "tools/transform/Shrink.h"

#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/transform/LocalShrink.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kPromptShrink = 40098;
// A press and release this close (view units, straight-line distance) is a
// click on empty space.
constexpr int kClickReach = 15;
// Whole border segments (not whole borders), whole piece elements, free points.
constexpr int kLinesMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
constexpr int kBorders = PK_MASK_BORDERS;
constexpr double kNoShrink = 0.0001;

void RedrawBars() {
    if (g_ToolHost) g_ToolHost->RedrawBars();
}

}  // namespace

void CTShrink::Reset() {
    m_Pieces.clear();
    m_Segments.clear();
    m_Curves.clear();
    m_pLocalDlg = nullptr;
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
    state.m_nSizeFilter = m_nSelectionSize;
    if (!m_Pieces.empty()) {
        state.m_nDetailMask = PD_FREE;
    } else if (!m_Segments.empty()) {
        state.m_nDetailMask = kLinesMask;
        state.m_nPieceKinds = kBorders;
    } else if (!m_Curves.empty()) {
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
    } else if (m_bBoxOpen) {
        state.m_nDetailMask = kLinesMask;
        state.m_nPieceKinds = kBorders | PK_ASSISTANT_CURVE;
        if (state.m_nSizeFilter < 0) state.m_nSizeFilter = StyleBaseSize();
    } else {
        state.m_nDetailMask = kLinesMask | PD_FREE;
        state.m_nPieceKinds = kBorders | PK_ASSISTANT_CURVE;
    }
    if (m_pSelectionPiece && (!m_Segments.empty() || !m_Curves.empty())) state.SetPieceFilter(m_pSelectionPiece);
    const int found = CTKSTool::OnMouseMove(flags, pt);
    SetPrompt(kPromptShrink);
    RedrawToolGraphics();
    return found;
}

void CTShrink::SyncSelection() const {
    g_PatternSelection.ClearPatterns();
    for (CGPattern* piece : m_Pieces) g_PatternSelection.Add(piece);
}

void CTShrink::ToggleLine(std::vector<CLineRef>* list, const CLineRef& line) {
    const auto at = std::find_if(list->begin(), list->end(), [&](const CLineRef& r) {
        return r.m_pCurve == line.m_pCurve && r.m_CtrlPoints == line.m_CtrlPoints;
    });
    if (at != list->end()) list->erase(at);
    else list->push_back(line);
}

void CTShrink::PressAt(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_nKind == PICK_FREE ? pick.m_pPiece : nullptr;
    const bool wholeLine = pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_pCurve;
    const int lineKind = wholeLine ? pick.m_Line1.m_pCurve->GetKind() : 0;
    const bool segment = wholeLine && lineKind == PK_BORDER && pick.m_Line1.m_CtrlPoints.size() >= 2;
    const bool curve = wholeLine && lineKind == PK_ASSISTANT_CURVE && pick.m_Line1.m_pLine;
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
    } else if (!m_Segments.empty() || !m_Curves.empty()) {
        std::vector<CLineRef>& list = m_Segments.empty() ? m_Curves : m_Segments;
        if ((m_Segments.empty() ? curve : segment) && pick.m_pPiece == m_pSelectionPiece) ToggleLine(&list, pick.m_Line1);
        else OpenBox(pt);
    } else if (wholeLine && lineKind == PK_INNER_BORDER) {
        // A local run lies on the outer border: a click on an inner border
        // neither starts one nor, as a click on empty space would, opens the
        // whole-piece dialog.
    } else if (segment || curve) {
        // The first line of a local run names its piece and size.
        (segment ? m_Segments : m_Curves).push_back(pick.m_Line1);
        m_nSelectionSize = pick.m_nSize;
        m_pSelectionPiece = pick.m_pPiece;
    } else if (!m_bBoxOpen) {
        // The press opens a box; its release decides (the segments caught, a
        // piece, or empty space).
        m_pSelectionPiece = piece;
        OpenBox(pt);
    } else {
        if (CGPattern* under = FindPieceAt(pt.x, pt.y)) {
            m_Pieces = {under};
            m_nSelectionSize = StyleBaseSize();
        }
        m_pSelectionPiece = nullptr;
        ClearBoxPick();
        m_bBoxOpen = 0;
    }
    if (!m_Pieces.empty()) SyncSelection();
    if (m_Pieces.empty() && m_Segments.empty() && m_Curves.empty() && !m_bBoxOpen) Reset();
    RedrawBars();
}

int CTShrink::OnLButtonDown(UINT flags, CPoint pt) {
    m_ptDown = pt;
    PressAt(flags, pt);
    return 1;
}

void CTShrink::OpenBox(CPoint pt) {
    m_bBoxOpen = 1;
    m_bBoxPick = 1;
    m_ptBoxStart = m_ptBoxEnd = pt;
}

bool CTShrink::TakeCaughtLines() {
    const bool curvesOnly = m_Segments.empty() && !m_Curves.empty();
    const bool segmentsOnly = !m_Segments.empty();
    auto listed = [](const std::vector<CLineRef>& list, const CLineRef& line) {
        return std::any_of(list.begin(), list.end(), [&](const CLineRef& r) {
            return r.m_pCurve == line.m_pCurve && r.m_CtrlPoints == line.m_CtrlPoints;
        });
    };
    bool taken = false;
    if (!curvesOnly) {
        for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
            const CLineRef& line = m_BoxSegments[i];
            CGPattern* piece = line.m_pCurve ? line.m_pCurve->GetPattern() : nullptr;
            if (!piece || line.m_pCurve->GetKind() != PK_BORDER || line.m_CtrlPoints.size() < 2) continue;
            if (!m_pSelectionPiece) m_pSelectionPiece = piece;
            if (piece != m_pSelectionPiece || listed(m_Segments, line)) continue;
            if (m_nSelectionSize < 0) m_nSelectionSize = m_BoxSegmentSizes[i];
            m_Segments.push_back(line);
            taken = true;
        }
    }
    if (!segmentsOnly && !taken) {
        for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
            auto* curve = dynamic_cast<CGAssistantCurve*>(m_BoxPrimitives[i]);
            if (!curve || !curve->GetLine()) continue;
            if (!m_pSelectionPiece) m_pSelectionPiece = curve->GetPattern();
            if (curve->GetPattern() != m_pSelectionPiece) continue;
            CLineRef line;
            line.m_pCurve = curve;
            line.m_pLine = curve->GetLine();
            if (listed(m_Curves, line)) continue;
            if (m_nSelectionSize < 0) m_nSelectionSize = m_BoxPrimitiveSizes[i];
            curve->GetPolyline(m_nSelectionSize, &line.m_Polyline);
            m_Curves.push_back(line);
            taken = true;
        }
    }
    if (taken && m_nSelectionSize < 0) m_nSelectionSize = StyleBaseSize();
    return taken;
}

int CTShrink::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    m_ptUp = pt;
    if (!m_bBoxOpen) return 1;
    const bool hadLines = !m_Segments.empty() || !m_Curves.empty();
    if (!TakeCaughtLines() && !hadLines) {
        if (m_pSelectionPiece) {
            // The box began inside a piece and caught nothing: the piece is picked.
            PressAt(flags, pt);
        } else if (PointDistance(m_ptUp, m_ptDown) <= kClickReach) {
            ClearBoxPick();
            m_bBoxOpen = 0;
            RunDialog();
        }
    }
    ClearBoxPick();
    m_bBoxOpen = 0;
    if (m_Pieces.empty() && m_Segments.empty() && m_Curves.empty()) Reset();
    RedrawBars();
    Redraw();
    return 1;
}

int CTShrink::OnRButtonDown(UINT flags, CPoint pt) {
    if (!m_Segments.empty() || !m_Curves.empty()) {
        RunLocalDialog(pt);
        return 1;
    }
    if (m_Pieces.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    RunDialog();
    return 1;
}

void CTShrink::RunLocalDialog(CPoint pt) {
    const bool curves = m_Segments.empty();
    std::vector<CLineRef>& run = curves ? m_Curves : m_Segments;
    CGPattern* piece = m_pSelectionPiece;
    const int size = m_nSelectionSize >= 0 ? m_nSelectionSize : StyleBaseSize();
    // Curves picked in any size chain by their ends in the base size, so
    // that one pick gives the same run whichever size showed it.
    if (curves) ChainCurves(&run, StyleBaseSize(), StyleUnitsPerMM());
    else ChainSegments(&run);
    CGDPPoint *e1 = nullptr, *e2 = nullptr;
    if (!piece || !RunEnds(run, curves, &e1, &e2)) {
        Reset();
        RedrawBars();
        return;
    }
    CLocalShrinkDlg dlg(this);
    dlg.m_pFirst = e1;
    dlg.m_pSecond = e2;
    // The dialog hands the move to the other end as it opens, so that the
    // end nearer the click stays (the second on a tie); a run of curves
    // keeps its last end.
    CGDPPoint* stays = e2;
    if (!curves && size < e1->GetPosCount() && size < e2->GetPosCount()) {
        const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
        const CPoint a = e1->GetPos(size), b = e2->GetPos(size);
        const double da = std::hypot(double(at.x) - a.x, double(at.y) - a.y);
        const double db = std::hypot(double(at.x) - b.x, double(at.y) - b.y);
        stays = da < db ? e1 : e2;
    }
    dlg.m_pMoving = stays;
    SetPrompt(kIdlePromptId);
    m_pLocalDlg = &dlg;
    const int answer = dlg.DoModal();
    m_pLocalDlg = nullptr;
    if (answer == IDOK && (std::fabs(dlg.m_dWarp) > kNoShrink || std::fabs(dlg.m_dWeft) > kNoShrink) &&
        ApplyLocalShrinkage(piece, size, run, curves, dlg.FixedEnd(), dlg.m_dWarp, dlg.m_dWeft, [this] { SaveUndo(); })) {
        Finish();
        Redraw();
        return;
    }
    Reset();
    RedrawBars();
    Redraw();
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

int CTShrink::CanUndoStep() {
    return m_nStep > 0 || m_bBoxOpen || !m_Pieces.empty() || !m_Segments.empty() || !m_Curves.empty();
}

int CTShrink::UndoStep() {
    if (m_bBoxOpen) {
        m_bBoxOpen = 0;
        ClearBoxPick();
        if (m_Segments.empty() && m_Curves.empty()) m_pSelectionPiece = nullptr;
    } else if (!m_Curves.empty() || !m_Segments.empty()) {
        (m_Curves.empty() ? m_Segments : m_Curves).pop_back();
        if (m_Curves.empty() && m_Segments.empty()) Reset();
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

void CTShrink::Draw(CDC* dc) {
    // A click takes the border segment under the cursor, not the border it
    // belongs to: the base would light the whole closed border, so the tool
    // draws without that and shows the segment alone.
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool segment = !m_bBoxOpen && pick.m_Line1.m_pCurve == pick.m_pHost &&
                         DrawPickedBorderSegment(dc, kBorders, ToolLineWidth());
    if (!segment) CTKSTool::Draw(dc);
    // The chosen runs stand out from the piece's own lines.
    const float width = WideToolLineWidth();
    for (const auto* list : {&m_Segments, &m_Curves})
        for (const CLineRef& line : *list) DrawPointList(m_pSelectionPiece, dc, line.m_Polyline, 0, width, g_MarkColor1);
    if (!m_pLocalDlg || !m_pSelectionPiece) return;
    const int size = m_nSelectionSize >= 0 ? m_nSelectionSize : StyleBaseSize();
    for (CGDPPoint* end : {m_pLocalDlg->m_pFirst, m_pLocalDlg->m_pSecond}) {
        if (!end || end == m_pLocalDlg->FixedEnd() || size >= end->GetPosCount()) continue;
        const CPoint p = end->GetPos(size);
        DrawPointMark(m_pSelectionPiece, dc, p.x, p.y, g_MarkColor2, g_PointDotSize, g_PointMarkSize2);
    }
}
