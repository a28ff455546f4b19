#include "data/ui/PatternsByFabricDlg.h"

#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>

BOOL CPatternsByFabricDlg::OnInitDialog() {
    m_Names.clear();
    if (m_pStyle) {
        for (POSITION at = m_pStyle->GetFirstPatternPosition(); at;) {
            const CGPattern* piece = m_pStyle->GetNextPattern(at);
            if (piece->IsShadow()) continue;
            for (const CGPieceFabric& fabric : piece->GetFabrics())
                if (std::find(m_Names.begin(), m_Names.end(), fabric.m_strName) == m_Names.end())
                    m_Names.push_back(fabric.m_strName);
        }
    }
    m_Chosen.assign(m_Names.size(), false);
    m_bClearWorkArea = g_ShowByFabricOption ? 1 : 0;
    return CDialog::OnInitDialog();
}

void CPatternsByFabricDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BY_FABRIC_CLEAR, m_bClearWorkArea);
    CDialogSite* site = pDX->Site();
    if (!site) return;
    if (pDX->m_bSaveAndValidate) {
        for (std::size_t i = 0; i < m_Chosen.size(); ++i) m_Chosen[i] = site->GetSel(IDC_BY_FABRIC_LIST, int(i));
        return;
    }
    site->ResetContent(IDC_BY_FABRIC_LIST);
    for (std::size_t i = 0; i < m_Names.size(); ++i) {
        site->AddString(IDC_BY_FABRIC_LIST, m_Names[i]);
        site->SetSel(IDC_BY_FABRIC_LIST, int(i), m_Chosen[i]);
    }
}

void CPatternsByFabricDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_pStyle) {
        if (m_fnBeforeChange) m_fnBeforeChange();
        g_ShowOnePiece = 0;
        if (m_bClearWorkArea) {
            for (POSITION at = m_pStyle->GetFirstPatternPosition(); at;) {
                CGPattern* piece = m_pStyle->GetNextPattern(at);
                if (!piece->IsShadow() && piece->IsShown()) piece->SetShownInWorkArea(0);
            }
        }
        for (std::size_t i = 0; i < m_Names.size(); ++i) {
            if (!m_Chosen[i]) continue;
            for (POSITION at = m_pStyle->GetFirstPatternPosition(); at;) {
                CGPattern* piece = m_pStyle->GetNextPattern(at);
                if (piece->IsShadow() || piece->IsShown()) continue;
                for (const CGPieceFabric& fabric : piece->GetFabrics()) {
                    if (fabric.m_strName != m_Names[i]) continue;
                    piece->SetShownInWorkArea(1);
                    break;
                }
            }
        }
        g_ShowByFabricOption = m_bClearWorkArea ? 1 : 0;
        if (m_fnAfterChange) m_fnAfterChange();
    }
    EndDialog(IDOK);
}
