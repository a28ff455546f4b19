// The AAMA/ASTM export options dialog.
#include "exchange/ASTMExportDlg.h"

#include "exchange/ASTMExporter.h"
#include "settings/ToolSettings.h"

namespace {

// The content radio group: 0, 1 or 2 by the checked button.
void DDX_ContentRadios(CDataExchange* pDX, int& value) {
    CDialogSite* site = pDX->Site();
    // Without a site, value stays as it was in either direction.
    if (!site) return;
    const int ids[] = {CASTMExportDlg::kContentBase, CASTMExportDlg::kContentRuleFile,
                       CASTMExportDlg::kContentAllSizes};
    if (pDX->m_bSaveAndValidate) {
        // With no button checked, value keeps its earlier number.
        for (int i = 0; i < 3; ++i)
            if (site->GetCheck(ids[i])) value = i;
    } else {
        for (int i = 0; i < 3; ++i) site->SetCheck(ids[i], value == i);
    }
}

}  // namespace

void CASTMExportDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, kEnglishText, m_bEnglishText);
    DDX_Check(pDX, kOutputNotches, m_bOutputNotches);
    DDX_ContentRadios(pDX, m_nContent);
    DDX_Check(pDX, kOutputText, m_bOutputText);
    DDX_Check(pDX, kNotchCtrlPoints, m_bNotchCtrlPoints);
}

BOOL CASTMExportDlg::OnInitDialog() {
    m_bEnglishText = g_ASTMExportOptions[0];
    m_bOutputNotches = g_ASTMExportOptions[1];
    // A stored 3 or -1 becomes 1; kept as it is, it would match no button and leave the group
    // blank.
    m_nContent = g_ASTMExportOptions[2] >= 0 && g_ASTMExportOptions[2] <= 2 ? g_ASTMExportOptions[2] : 1;
    m_bOutputText = g_ASTMExportOptions[3];
    m_bNotchCtrlPoints = g_ASTMExportOptions[4];
    // CASTMExporter adds notch control points only when both options are on, so a check left in
    // the disabled box has no effect.
    EnableDlgItem(kNotchCtrlPoints, m_bOutputNotches != 0);
    CDialog::OnInitDialog();  // the members into the controls
    return 1;
}

void CASTMExportDlg::OnOutputNotches() {
    // This reads all five controls into the members, so the line below sees the new state; the
    // stored options change only in OnOK.
    UpdateData(TRUE);
    EnableDlgItem(kNotchCtrlPoints, m_bOutputNotches != 0);
}

void CASTMExportDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The indices must match those OnInitDialog reads.
    g_ASTMExportOptions[0] = m_bEnglishText;
    g_ASTMExportOptions[1] = m_bOutputNotches;
    g_ASTMExportOptions[2] = m_nContent;
    g_ASTMExportOptions[3] = m_bOutputText;
    g_ASTMExportOptions[4] = m_bNotchCtrlPoints;
    EndDialog(IDOK);
}

// Call this before Export, which sets up its writer from m_bEnglishText and chooses its files by
// m_nMode.
void CASTMExportDlg::ApplyTo(CASTMExporter& exporter) const {
    // The radio index is passed unconverted, so the button order must match the exporter's
    // ASTM_MODE values.
    exporter.m_nMode = m_nContent;
    exporter.m_bEnglishText = m_bEnglishText;
    exporter.m_bOutputNotches = m_bOutputNotches;
    exporter.m_bNotchCtrlPoints = m_bNotchCtrlPoints;
    exporter.m_bOutputText = m_bOutputText;
}
