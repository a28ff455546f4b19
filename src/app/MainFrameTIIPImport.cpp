// The frame's TIIP import command: the exchange file dialog, the TIIP reader,
// the grading fix of every imported piece, and the shared import steps.
#include "app/FileChooser.h"
#include "app/MainFrame.h"
#include "exchange/ReadDXFFileDlg.h"
#include "exchange/TIIPReader.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"

#include <memory>
#include <vector>

void CMainFrame::OnImportTIIP() {
    std::string start = StartingPath();
    if (!start.empty() && start.back() == '/') start += "*.dxf";
    if (!SaveChangesFirst()) return;
    CReadDXFFileDlg dialog(0, start, LoadResString(IDS_TIIP_IMPORT_FILTER));
    const int answer = CReadDXFFileDlg::HasView() ? dialog.DoModal() : RunQtReadDXFFileDlg(this, dialog);
    if (answer != IDOK || dialog.m_strPath.empty()) return;
    CTIIPReader reader;
    reader.m_strScale = dialog.m_strScale;
    reader.m_bReadTexts = dialog.m_bReadTexts;
    std::unique_ptr<CGStyle> style = reader.Import(dialog.m_strPath) ? reader.TakeStyle() : nullptr;
    if (style) FinishTIIPStyle(style.get());
    ImportStyle(dialog.m_strPath, std::move(style), reader.Result(), {});
}

void CMainFrame::FinishTIIPStyle(CGStyle* style) {
    // The sizes came as whole outlines; what they share is fitted once
    // before the style is shown.
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        UpdateTIIPElements(piece);
        piece->MarkChanged(-1);
    }
}

void CMainFrame::UpdateTIIPElements(CGPattern* piece) {
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || style->GetSizeCount() == 1) return;
    const int sizes = style->GetSizeCount();
    std::vector<CGPPrimitive*> shared;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        const int kind = p->GetKind();
        if (kind != PK_BORDER && kind != PK_DRILL_HOLE && kind != PK_ASSISTANT_CURVE) continue;
        int listed = 0;
        for (int s = 0; s < sizes && listed < 2; ++s) listed += piece->IsInSize(s, p) ? 1 : 0;
        if (listed > 1) shared.push_back(p);
    }
    CSelItemList items;
    for (CGPPrimitive* p : shared) UpdateElementInSize(-1, p, items);
}
