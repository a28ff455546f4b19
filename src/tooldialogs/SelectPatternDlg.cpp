/*
 * Works out which pieces a command is to handle: a starting scope from the selection and the
 * style, then the pieces that scope stands for. Prepare has to run before the first data exchange,
 * since it sets the m_nScope the radios open at.
 */
#include "tooldialogs/SelectPatternDlg.h"

#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/RadioGroup.h"

int InitialPieceScope(const CGStyle* style) {
    if (!g_PatternSelection.GetSelected().empty()) return kScopeSelected;
    if (style && style->GetShownPatternCount() > 0) return kScopeWorkArea;
    return kScopeAll;
}

std::vector<CGPattern*> PiecesOfScope(const CGStyle* style, int scope) {
    // The selection is returned as it stands, so it needs no style, and the shadow test below is
    // not applied to it.
    if (scope == kScopeSelected) return g_PatternSelection.GetSelected();
    std::vector<CGPattern*> pieces;
    if (!style) return pieces;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (piece->IsShadow()) continue;
        if (scope == kScopeAll || piece->IsShown()) pieces.push_back(piece);
    }
    return pieces;
}

void CSelectPatternDlg::Prepare(UINT captionId, const CGStyle* style, bool startAtAll) {
    m_strCaption = LoadResString(captionId);
    m_nScope = startAtAll ? kScopeAll : InitialPieceScope(style);
}

void CSelectPatternDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The ids stand in the order of EPieceScope's values 0, 1 and 2; the two orders have to change
    // together.
    ExchangeRadioGroup(pDX, std::array<int, 3>{IDC_SCOPE_SELECTED, IDC_SCOPE_WORK_AREA, IDC_SCOPE_ALL}, m_nScope);
}
