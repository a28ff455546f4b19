// The piece clipboard: Cut, Copy and Paste of whole pieces between styles,
// in this program or another running copy. The clipboard carries a block
// naming a scratch file; the pieces travel in that file as a style of their
// own, and a paste reconciles the sizes before the pieces join the style.
#include "app/MainFrame.h"

#include "app/DesignView.h"
#include "app/document/PieceClipboard.h"
#include "model/edit/PiecePaste.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "platform/Clipboard.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "tools/select/GradeBarLink.h"

#include <vector>

bool CMainFrame::OnCopyPieces() {
    const std::vector<CGPattern*> pieces = g_PatternSelection.GetSelected();
    if (pieces.empty() || !m_pDoc->GetStyle()) return false;
    const std::string path = PieceClipScratchPath();
    const std::string block = MakePieceClipBlock(path);
    if (block.empty()) return false;
    // The file first: a block is published only once its file is complete,
    // and a failed write leaves the clipboard as it was.
    std::string failure;
    if (!m_pDoc->WritePieceClipFile(pieces, path, &failure)) {
        VLMessageBox(failure, MB_OK | MB_ICONERROR, m_strTitle);
        return false;
    }
    GetClipboard().SetData(kPieceClipMime, block);
    return true;
}

void CMainFrame::OnCutPieces() {
    if (OnCopyPieces()) RunPieceCommand(ID_DELETE_SELECTED_PIECES);
}

void CMainFrame::OnPastePieces() {
    CGStyle* target = m_pDoc->GetStyle();
    if (!target) return;
    const std::string block = GetClipboard().GetData(kPieceClipMime);
    if (block.empty()) return;
    std::string path;
    if (!ParsePieceClipBlock(block, &path) || !IsPieceClipFile(path)) {
        VLMessageBox(LoadResString(IDS_PIECE_CLIP_INVALID), MB_OK | MB_ICONERROR, m_strTitle);
        return;
    }
    std::unique_ptr<CGStyle> source = m_pDoc->ReadPieceClipFile(path);
    if (!source || source->GetSizeCount() <= 0) return;
    source->SetUnitsPerMM(target->GetUnitsPerMM());
    std::vector<CGPattern*> pieces;
    for (POSITION pos = source->GetFirstPatternPosition(); pos;) pieces.push_back(source->GetNextPattern(pos));
    if (pieces.empty()) return;
    const bool takeOver = TakesOverSizeTable(*target);
    if (!takeOver) {
        UINT question = 0;
        switch (ComparePasteSizes(*target, *source)) {
        case EPasteQuestion::kSizeNames: question = IDS_PASTE_SIZE_NAMES; break;
        case EPasteQuestion::kBasePosition: question = IDS_PASTE_BASE_POSITION; break;
        case EPasteQuestion::kSizeCount: question = IDS_PASTE_SIZE_COUNT; break;
        case EPasteQuestion::kNone: break;
        }
        if (question && VLMessageBox(LoadResString(question), MB_YESNO | MB_ICONSTOP, m_strTitle) != IDYES) return;
    }
    // A paste is one action, however many pieces it brings: one entry, pushed
    // before the size table it may take over, so that one Undo takes it all back.
    PushCommandUndo();
    if (takeOver) {
        TakeOverSizeTable(target, *source);
        RefreshGradeBar(1);
    }
    AlignPasteSizes(source.get(), *target);
    for (CGPattern* piece : pieces) AddPastedPiece(target, piece);
    RedrawBars();
}

bool CMainFrame::CanPastePieces() const {
    return m_pDoc->HasStyle() && GetClipboard().HasData(kPieceClipMime);
}
