// The frame's piece commands: whole pieces into and out of the work area,
// deleting pieces, shadow copies, and the piece-wide edits whose pieces the
// scope dialog chooses. Each is one transaction: the pieces are decided, one
// undo entry is pushed before the first change, and the view repaints.
#include "app/MainFrame.h"

#include "app/DesignView.h"
#include "model/ModelDocument.h"
#include "model/edit/AssistantAlongBorder.h"
#include "model/edit/PatternClearing.h"
#include "model/edit/PatternGeometry.h"
#include "model/edit/PieceShadows.h"
#include "model/edit/PieceToDrafting.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "model/piece/GPPrimitive.h"
#include "platform/Dialog.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tools/select/SelectTool.h"

#include <vector>

namespace {

enum class EEnable { kAlways, kSelection, kPieces, kAnyPiece, kWorkArea };

struct CPieceCommand {
    UINT id;
    EEnable enable;
};

const CPieceCommand kPieceCommands[] = {
    {ID_ALL_PIECES_IN, EEnable::kAlways},          {ID_ALL_PIECES_OUT, EEnable::kAlways},
    {ID_SELECTED_PIECES_OUT, EEnable::kSelection}, {ID_FOLD_SELECTED_PIECES, EEnable::kSelection},
    {ID_DELETE_SELECTED_PIECES, EEnable::kSelection},
    {ID_DELETE_WORK_AREA_PIECES, EEnable::kWorkArea}, {ID_CREATE_SHADOWS, EEnable::kSelection},
    {ID_SHOW_HIDE_SHADOWS, EEnable::kSelection},  {ID_DELETE_SHADOWS, EEnable::kSelection},
    {ID_SWITCH_TO_SHADOWS, EEnable::kAlways},     {ID_REDEFINE_GRAINLINES, EEnable::kPieces},
};

// A piece-wide edit run over the pieces the scope dialog chooses.
struct CScopeCommand {
    UINT id;
    UINT captionId;
    EEnable enable;
    bool skipShadows;  // all pieces (scope 2) leaves the shadows out
    void (*edit)(CGPattern*);
};

const CScopeCommand kScopeCommands[] = {
    {ID_REGENERATE_GRAINLINES, 21075, EEnable::kPieces, true, RegenerateGrainline},
    {ID_DELETE_PIECE_TEXTS, 21076, EEnable::kPieces, false,
     [](CGPattern* p) { DeletePieceElementsOfKind(p, -1, PK_TEXT); }},
    {ID_ASSIST_NODES_GRADING, 21077, EEnable::kPieces, false, [](CGPattern* p) { SetAssistantNodesGrading(p, 1); }},
    {ID_ASSIST_NODES_PLAIN, 21078, EEnable::kPieces, false, [](CGPattern* p) { SetAssistantNodesGrading(p, 0); }},
    {ID_CLEAR_PIECE_GRADING, 21079, EEnable::kPieces, false, ClearPieceGrading},
    {ID_CLEAR_ASSIST_GRADING, 21080, EEnable::kPieces, true, ClearAssistantLineGrading},
    {ID_DELETE_CORNER_NOTCHES, 21081, EEnable::kAnyPiece, false, [](CGPattern* p) { DeleteCornerNotches(p, -1); }},
    {ID_MOVE_TO_DRAFTING_PLACE, 20281, EEnable::kAnyPiece, false, nullptr},
    {ID_DELETE_ASSIST_LINES, 20283, EEnable::kAnyPiece, false, [](CGPattern* p) { DeleteAssistantCurves(p, false); }},
    {ID_DELETE_TEMP_ASSIST_LINES, 21101, EEnable::kAnyPiece, false,
     [](CGPattern* p) { DeleteAssistantCurves(p, true); }},
    {ID_SEPARATE_ASSIST_LINES, 22033, EEnable::kPieces, true, SeparateBorderAndAssistantLines},
    {ID_PIECES_TO_DRAFTING, IDS_PIECES_TO_DRAFTING, EEnable::kAnyPiece, true, nullptr},
    {ID_ASSIST_ALONG_BORDER, IDS_ASSIST_ALONG_BORDER, EEnable::kAnyPiece, false, GradeAssistantCurvesAlongBorder},
};

const CScopeCommand* FindScopeCommand(UINT id) {
    for (const CScopeCommand& row : kScopeCommands)
        if (row.id == id) return &row;
    return nullptr;
}

const CPieceCommand* FindPieceCommand(UINT id) {
    for (const CPieceCommand& row : kPieceCommands)
        if (row.id == id) return &row;
    return nullptr;
}

std::vector<CGPattern*> ShownPieces(const CGStyle* style) {
    std::vector<CGPattern*> pieces;
    for (POSITION pos = style->GetFirstShownPatternPosition(); pos;) pieces.push_back(style->GetNextShownPattern(pos));
    return pieces;
}

}  // namespace

void PushCommandUndo() {
    if (g_MainFrame) g_MainFrame->DropToolWorkingCopies();
    if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
}

bool CMainFrame::IsPieceCommand(UINT id) { return FindPieceCommand(id) || FindScopeCommand(id); }

int CMainFrame::PieceCommandState(UINT id) const {
    EEnable enable;
    if (const CPieceCommand* row = FindPieceCommand(id)) enable = row->enable;
    else if (const CScopeCommand* scoped = FindScopeCommand(id)) enable = scoped->enable;
    else return -1;
    const CGStyle* style = m_pDoc->GetStyle();
    switch (enable) {
    case EEnable::kAlways: return 1;
    case EEnable::kSelection: return !g_PatternSelection.GetSelected().empty();
    case EEnable::kPieces: return style && style->GetPatternCount() > 0;
    case EEnable::kAnyPiece: return style && style->GetPatternListCount() > 0;
    case EEnable::kWorkArea: return style && style->GetShownPatternCount() > 0;
    }
    return 0;
}

bool CMainFrame::RunPieceCommand(UINT id) {
    if (const CScopeCommand* row = FindScopeCommand(id)) {
        RunScopeCommand(id, row->captionId, row->id == ID_REGENERATE_GRAINLINES, row->skipShadows, row->edit);
        return true;
    }
    if (!FindPieceCommand(id)) return false;
    CGStyle* style = m_pDoc->GetStyle();
    CDesignView* view = View();
    if (!style) return true;
    const std::vector<CGPattern*> selected = g_PatternSelection.GetSelected();
    const auto repaint = [view] {
        if (view) view->InvalidateView();
    };
    switch (id) {
    case ID_ALL_PIECES_IN: OnAllPiecesIn(); break;
    case ID_ALL_PIECES_OUT:
        PushCommandUndo();
        for (CGPattern* piece : ShownPieces(style)) piece->SetShownInWorkArea(0);
        repaint();
        break;
    case ID_SELECTED_PIECES_OUT:
    case ID_FOLD_SELECTED_PIECES:
        if (selected.empty()) break;
        PushCommandUndo();
        for (CGPattern* piece : selected) piece->SetShownInWorkArea(0);
        if (id == ID_FOLD_SELECTED_PIECES) {
            g_PatternSelection.Clear();
            // Whatever tool is current may hold the pieces just put away.
            if (CDesignView* v = View())
                if (CTKSTool* tool = v->GetCurrentTool()) tool->Reset();
        }
        repaint();
        break;
    case ID_DELETE_SELECTED_PIECES:
        if (selected.empty()) break;
        if (VLMessageBox(LoadResString(IDS_ASK_DELETE_SELECTED), MB_YESNO | MB_ICONQUESTION, m_strTitle) != IDYES)
            break;
        PushCommandUndo();
        ReactivateTool();
        g_PatternSelection.Clear();
        DeletePiecesWithShadows(style, selected);
        RedrawBars();
        break;
    case ID_DELETE_WORK_AREA_PIECES:
        if (style->GetShownPatternCount() <= 0) break;
        if (VLMessageBox(LoadResString(IDS_ASK_DELETE_WORK_AREA), MB_YESNO | MB_ICONERROR, m_strTitle) != IDYES)
            break;
        PushCommandUndo();
        // The current tool may hold the pieces about to be freed: it lets go
        // of them first, as for the selected pieces.
        ReactivateTool();
        g_PatternSelection.Clear();
        DeletePiecesWithShadows(style, ShownPieces(style));
        RedrawBars();
        break;
    case ID_CREATE_SHADOWS:
        if (selected.empty()) break;
        PushCommandUndo();
        for (CGPattern* piece : selected) CreateShadow(style, piece);
        break;
    case ID_SHOW_HIDE_SHADOWS:
    case ID_DELETE_SHADOWS:
        if (selected.empty()) break;
        PushCommandUndo();
        // A shadow is a piece a tool may hold (the seam walk saves its
        // placement): the tool lets go before any shadow is freed.
        if (id == ID_DELETE_SHADOWS) ReactivateTool();
        for (CGPattern* piece : selected) {
            if (!ShadowOf(piece)) continue;
            if (id == ID_DELETE_SHADOWS) DeleteShadow(style, piece);
            else piece->SetShadowShown(piece->IsShadowShown() ? 0 : 1);
        }
        repaint();
        break;
    case ID_SWITCH_TO_SHADOWS: OnSwitchToShadows(); break;
    case ID_REDEFINE_GRAINLINES:
        if (selected.empty()) break;
        PushCommandUndo();
        for (CGPattern* piece : selected) RegenerateGrainline(piece);
        repaint();
        break;
    default: break;
    }
    return true;
}

void CMainFrame::OnAllPiecesIn(int ownUndoEntry) {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    if (ownUndoEntry) PushCommandUndo();
    g_ShowOnePiece = 0;
    CDesignView* view = View();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (piece->IsShadow() || piece->IsShown()) continue;
        if (view) view->ShowPieceInWorkArea(piece);
        else piece->SetShownInWorkArea(1);
    }
    if (view) {
        view->ZoomToFit();
        view->InvalidateView();
    }
}

void CMainFrame::OnSwitchToShadows() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style || g_PatternSelection.GetSelected().empty()) return;
    if (VLMessageBox(LoadResString(IDS_ASK_SWITCH_TO_SHADOWS), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
                     m_strTitle) == IDNO)
        return;
    // The tool's unfinished step is given up before the entry, so that its
    // Cancel cannot take the switch back; the switch is undone as one step.
    PushCommandUndo();
    std::vector<CGPattern*> selection = g_PatternSelection.GetSelected();
    for (CGPattern*& piece : selection)
        if (CGPattern* front = SwitchToShadow(style, piece)) piece = front;
    g_PatternSelection.ClearPatterns();
    for (CGPattern* piece : selection) g_PatternSelection.Add(piece);
    ReactivateTool();
    RedrawBars();
}

void CMainFrame::RunScopeCommand(UINT id, UINT captionId, bool startAtAll, bool skipShadows,
                                 void (*edit)(CGPattern*)) {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CSelectPatternDlg dlg;
    dlg.Prepare(captionId, style, startAtAll);
    if (dlg.DoModal() != IDOK) {
        // Separating borders and assistant lines shows the pieces afresh
        // even when nothing was chosen, so the view never lags the style.
        if (id == ID_SEPARATE_ASSIST_LINES)
            if (CDesignView* view = View()) view->InvalidateView();
        return;
    }
    const int scope = dlg.m_nScope;
    std::vector<CGPattern*> pieces;
    if (scope == kScopeAll && !skipShadows)
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) pieces.push_back(style->GetNextPattern(pos));
    else
        pieces = PiecesOfScope(style, scope);
    // Clearing the assistant lines' grading over no piece is no change at all.
    if (id == ID_CLEAR_ASSIST_GRADING && pieces.empty()) return;
    PushCommandUndo();
    if (id == ID_MOVE_TO_DRAFTING_PLACE) {
        if (!g_ShowDrafting) RunSwitchCommand(ID_SHOW_DRAFTING);
        const CPoint origin = m_pDoc->GetViewport().Origin();
        for (CGPattern* piece : pieces) {
            int shown = 0;
            CPoint offset, centre;
            double angle = 0.0;
            piece->GetPlacement(&shown, &offset, &centre, &angle);
            piece->SetPlacement(shown, origin, scope == kScopeSelected ? centre : CPoint(0, 0), 0.0);
        }
        if (scope == kScopeAll) OnAllPiecesIn();
    } else if (id == ID_PIECES_TO_DRAFTING) {
        if (!g_ShowDrafting) RunSwitchCommand(ID_SHOW_DRAFTING);
        // All pieces come into the work area first, so that each sketch lies
        // where its piece is shown: one undo entry takes back both.
        if (scope == kScopeAll) OnAllPiecesIn(0);
        const CPoint origin = m_pDoc->GetViewport().Origin();
        for (CGPattern* piece : pieces)
            if (!piece->IsShadow()) CopyPieceToDrafting(piece, origin);
    } else {
        for (CGPattern* piece : pieces) edit(piece);
    }
    if (CDesignView* view = View()) view->InvalidateView();
}
