// The piece scope dialog (118): the caller's caption and one of three scopes
// (the selected pieces, the pieces in the work area, all pieces of the
// style). It lists no pieces; PiecesOfScope walks the chosen scope.
#pragma once

#include "platform/Dialog.h"

#include <string>
#include <vector>

class CGPattern;
class CGStyle;

constexpr UINT IDD_SELECT_PATTERN = 118;
constexpr int IDC_SCOPE_SELECTED = 2061;
constexpr int IDC_SCOPE_WORK_AREA = 2005;
constexpr int IDC_SCOPE_ALL = 2006;
constexpr UINT IDS_SCOPE_CAPTION = 47110;
constexpr UINT IDS_SCOPE_SELECTED = 47111;
constexpr UINT IDS_SCOPE_WORK_AREA = 47112;
constexpr UINT IDS_SCOPE_ALL = 47113;

enum EPieceScope { kScopeSelected = 0, kScopeWorkArea = 1, kScopeAll = 2 };

class CSelectPatternDlg : public CDialog {
public:
    CSelectPatternDlg() : CDialog(IDD_SELECT_PATTERN) {}
    // The caption from the string table and the scope the dialog opens at:
    // always all pieces, or by the rule (the selection when there is one,
    // else the work area when a piece lies there, else all pieces).
    void Prepare(UINT captionId, const CGStyle* style, bool startAtAll);

    std::string m_strCaption;
    int m_nScope = kScopeSelected;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The scope the rule opens the dialog at.
int InitialPieceScope(const CGStyle* style);
// The pieces of a scope: the selection in its order, the non-shadow pieces
// in the work area, or every non-shadow piece, in the style's order.
std::vector<CGPattern*> PiecesOfScope(const CGStyle* style, int scope);
