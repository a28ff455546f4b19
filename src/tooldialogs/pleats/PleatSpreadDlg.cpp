/*
 * Keeps each length twice, as the text of its edit and as an integer in model units, and builds
 * one values record from the integers and the button picks. A handler pulls the controls into the
 * members with UpdateData(TRUE), derives the integers or the enabled states, and previews. The
 * settings are read in the constructor and written in OnOK alone, so closing the dialog another
 * way keeps the old ones.
 */
#include "tooldialogs/pleats/PleatSpreadDlg.h"

#include "model/CurrentUnits.h"
#include "settings/PleatSettings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/RadioGroup.h"

#include <algorithm>
#include <array>
#include <cstdlib>

// The effect is remembered per type, so the type is settled first: mode 0 takes
// g_PleatSpreadValue1, and any other mode counts as type 1 and takes g_PleatSpreadValue2.
CPleatSpreadDlg::CPleatSpreadDlg(CPleatSpreadOwner* owner) : CDialog(IDD_PLEAT_SPREAD), m_pOwner(owner) {
    m_nType = g_PleatSpreadMode == 0 ? 0 : 1;
    m_nEffect = (m_nType == 0 ? g_PleatSpreadValue1 : g_PleatSpreadValue2) ? 1 : 0;
    m_bUseSlant = g_PleatSpreadFlag1 ? 1 : 0;
    m_bJoinCurves = g_PleatSpreadFlag2 ? 1 : 0;
    m_nSlantCount = g_PleatLineSettings.count;
    m_nSlantStart = SettingToUnits(g_PleatLineSettings.start);
    m_nSlantSpacing = SettingToUnits(g_PleatLineSettings.spacing);
}

void CPleatSpreadDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PSPREAD_UPPER, m_strUpper);
    DDX_Text(pDX, IDC_PSPREAD_LOWER, m_strLower);
    DDX_Text(pDX, IDC_PSPREAD_LINE_LENGTH, m_strLineLength);
    DDX_Text(pDX, IDC_PSPREAD_SLANT_START, m_strSlantStart);
    DDX_Text(pDX, IDC_PSPREAD_SLANT_SPACING, m_strSlantSpacing);
    DDX_Text(pDX, IDC_PSPREAD_SLANT_COUNT, m_nSlantCount);
    DDX_Text(pDX, IDC_PSPREAD_COUNT, m_strCount);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_PSPREAD_KNIFE, IDC_PSPREAD_BOX}, m_nType);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_PSPREAD_HIDDEN, IDC_PSPREAD_OPEN}, m_nEffect);
    ExchangeRadioGroup(pDX, std::array<int, 2>{IDC_PSPREAD_FEWER_LINES, IDC_PSPREAD_MORE_LINES}, m_nLineChoice);
    DDX_Check(pDX, IDC_PSPREAD_OTHER_SIDE, m_bOtherSide);
    DDX_Check(pDX, IDC_PSPREAD_USE_SLANT, m_bUseSlant);
    DDX_Check(pDX, IDC_PSPREAD_JOIN, m_bJoinCurves);
}

int CPleatSpreadDlg::PleatLineCount() const {
    // Text that does not start with a number parses to 0 and is raised to 1; "-5" gives 5 and
    // "5000" gives 1000.
    const long long typed = std::atoll(m_strCount.c_str());
    return static_cast<int>(std::clamp<long long>(std::llabs(typed), 1, kMaxPleatSpreadLines));
}

// A negative slant count is its absolute value, held to what a pleat can carry.
int CPleatSpreadDlg::SlantCount() const {
    // Widened before the absolute value, since the lowest int has no positive int counterpart.
    // Zero stays zero here, unlike in PleatLineCount.
    return static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(m_nSlantCount)), kMaxPleatSpreadLines));
}

// Flags and picks are brought to 0 or 1, an unset pick counting as 0, and lengths lose their sign;
// the members stay as they are.
CPleatSpreadValues CPleatSpreadDlg::Values() const {
    CPleatSpreadValues v;
    v.type = m_nType == 1 ? 1 : 0;
    v.otherSide = m_bOtherSide ? 1 : 0;
    v.effect = m_nEffect == 1 ? 1 : 0;
    v.lineOption = m_nLineChoice == 1 ? 1 : 0;
    v.upper = std::abs(m_nUpper);
    v.lower = std::abs(m_nLower);
    v.lineLength = std::abs(m_nLineLength);
    v.useSlant = m_bUseSlant ? 1 : 0;
    v.slantCount = SlantCount();
    v.slantStart = std::abs(m_nSlantStart);
    v.slantSpacing = std::abs(m_nSlantSpacing);
    return v;
}

void CPleatSpreadDlg::ShowTypeControls() {
    const char* labels[3][2] = {{"2", "3"}, {"3", "5"}, {"4", "6"}};
    // A knife pleat ignores the effect; type 1 with effect 1 gives row 2. Only the labels change
    // with the row, so m_nLineChoice keeps its 0 or 1 across a change of type.
    const int row = m_nType == 0 ? 0 : (m_nEffect == 1 ? 2 : 1);
    SetDlgItemText(IDC_PSPREAD_FEWER_LINES, labels[row][0]);
    SetDlgItemText(IDC_PSPREAD_MORE_LINES, labels[row][1]);
    EnableDlgItem(IDC_PSPREAD_OTHER_SIDE, m_nType == 0);
}

void CPleatSpreadDlg::EnableSlantEdits() {
    for (int id : {IDC_PSPREAD_SLANT_COUNT, IDC_PSPREAD_SLANT_START, IDC_PSPREAD_SLANT_SPACING})
        EnableDlgItem(id, m_bUseSlant != 0);
}

BOOL CPleatSpreadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // With no owner or no picked lines the count starts at 1 and stays editable; three picked
    // lines show "3" in a disabled edit.
    const int picked = m_pOwner ? m_pOwner->GetSpreadLineCount() : 0;
    m_strCount = std::to_string(picked > 0 ? picked : 1);
    if (picked > 0) EnableDlgItem(IDC_PSPREAD_COUNT, false);
    m_strUpper = DialogLengthText(m_nUpper);
    m_strLower = DialogLengthText(m_nLower);
    m_strLineLength = DialogLengthText(m_nLineLength);
    m_strSlantStart = DialogLengthText(m_nSlantStart);
    m_strSlantSpacing = DialogLengthText(m_nSlantSpacing);
    ShowTypeControls();
    EnableSlantEdits();
    UpdateData(FALSE);
    Preview();
    return TRUE;
}

void CPleatSpreadDlg::Preview() {
    if (m_pOwner) m_pOwner->PreviewSpread(Values());
}

// Sets both values, replacing a lower amount typed earlier: upper 30 and lower 10, then upper 40,
// leaves both at 40. Different amounts are entered upper first.
void CPleatSpreadDlg::OnChangeUpper() {
    UpdateData(TRUE);
    // The lower spread follows the upper until it is typed itself.
    m_nUpper = m_nLower = DialogTextLength(m_strUpper);
    m_strLower = m_strUpper;
    UpdateData(FALSE);
    Preview();
}

void CPleatSpreadDlg::OnChangeLower() {
    UpdateData(TRUE);
    m_nLower = DialogTextLength(m_strLower);
    UpdateData(FALSE);
    Preview();
}

void CPleatSpreadDlg::OnType() {
    UpdateData(TRUE);
    ShowTypeControls();
    UpdateData(FALSE);
    Preview();
}

// The effect helps select the row of labels, so it needs the same refresh as the type.
void CPleatSpreadDlg::OnEffect() { OnType(); }

void CPleatSpreadDlg::OnLineChoice() {
    UpdateData(TRUE);
    Preview();
    UpdateData(FALSE);
}

void CPleatSpreadDlg::OnChangeLineLength() {
    UpdateData(TRUE);
    m_nLineLength = DialogTextLength(m_strLineLength);
    UpdateData(FALSE);
    Preview();
}

void CPleatSpreadDlg::OnChangeSlant() {
    UpdateData(TRUE);
    m_nSlantStart = DialogTextLength(m_strSlantStart);
    m_nSlantSpacing = DialogTextLength(m_strSlantSpacing);
    UpdateData(FALSE);
    Preview();
}

void CPleatSpreadDlg::OnUseSlant() {
    UpdateData(TRUE);
    m_strSlantStart = DialogLengthText(m_nSlantStart);
    m_strSlantSpacing = DialogLengthText(m_nSlantSpacing);
    EnableSlantEdits();
    UpdateData(FALSE);
    Preview();
}

void CPleatSpreadDlg::OnChangeCount() {
    UpdateData(TRUE);
    const int n = PleatLineCount();
    // The strips are cut again before the preview spreads them. The typed text is not rewritten:
    // "5000" stays in the edit while the owner gets 1000.
    if (m_pOwner) m_pOwner->SetPleatLineCount(n);
    Preview();
    UpdateData(FALSE);
}

void CPleatSpreadDlg::OnOK() {
    // A count that is no integer was reported by the exchange: the dialog
    // stays open and no setting is kept.
    if (!UpdateData(TRUE)) return;
    m_nUpper = DialogTextLength(m_strUpper);
    m_nLower = DialogTextLength(m_strLower);
    // The effect goes into the slot of the chosen type and the other type keeps its own: an open
    // box pleat sets g_PleatSpreadValue2 to 1 and leaves g_PleatSpreadValue1 alone.
    g_PleatSpreadMode = m_nType == 1 ? 1 : 0;
    (m_nType == 1 ? g_PleatSpreadValue2 : g_PleatSpreadValue1) = m_nEffect == 1 ? 1 : 0;
    g_PleatSpreadFlag1 = m_bUseSlant ? 1 : 0;
    g_PleatSpreadFlag2 = m_bJoinCurves ? 1 : 0;
    g_PleatLineSettings.count = SlantCount();
    m_nSlantStart = DialogTextLength(m_strSlantStart);
    m_nSlantSpacing = DialogTextLength(m_strSlantSpacing);
    g_PleatLineSettings.start = UnitsToSetting(std::abs(m_nSlantStart));
    g_PleatLineSettings.spacing = UnitsToSetting(std::abs(m_nSlantSpacing));
    CDialog::OnOK();
}
