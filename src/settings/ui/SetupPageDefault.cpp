/*
 * Edits the defaults for notches, seams, point marks, dart punches, drill holes and pieces.
 * OnInitDialog turns the globals into texts, indexes and flags and fills the drop-down lists,
 * DoDataExchange moves these between members and controls, and OnOK converts them back. Most
 * lengths and counts stay as typed text until OnOK, so a half-typed number is not parsed while the
 * user edits. OnChange reads the controls but leaves the globals alone.
 */
#include "settings/ui/SetupPageDefault.h"

#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "settings/DigitizerSettings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "settings/ui/PageTexts.h"
#include "settings/ui/SettingsUiStrings.h"

#include <string>

namespace {

// In this table and the next two the position is the stored value: the entry at index 1 is saved
// as 1. Reordering or inserting entries would change the meaning of settings already stored.
constexpr UINT kNotchCommandTexts[] = {20116, 20118, 20119};
constexpr UINT kDigitizerNotchTexts[] = {20103, 20104, 20105, 20106};
constexpr UINT kDrillCommandTexts[] = {20124, 20125, 20126, 20127, 20139};
constexpr const char* kNotchTypeTexts[] = {"T", "V", "U", "I", "BOX"};

// The array is taken by reference so that N, the number of entries, is deduced from each table.
// Clearing the list first keeps a second fill from doubling the entries, and without a site
// nothing happens.
template <std::size_t N>
void Fill(CDialog& page, int id, const UINT (&texts)[N]) {
    if (CDialogSite* site = page.GetSite()) {
        site->ResetContent(id);
        for (UINT text : texts) site->AddString(id, LoadResString(text));
    }
}

// A pixel size or the pick radius: taken only when typed as a plain integer.
void StorePixels(const std::string& text, int* setting) {
    // Has no value until ReadPlainInt succeeds, so the comparison must stay to the right of the
    // &&. Text that is refused leaves the setting as it was.
    int value;
    if (ReadPlainInt(text, &value) && value != *setting) *setting = value;
}

}  // namespace

CSetupPageDefault::CSetupPageDefault() : CPropertyPage(IDD_SETUP_DEFAULT, IDS_TAB_DEFAULT) {}

BOOL CSetupPageDefault::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The setting counts from 1 and the list from 0: a stored 5 selects index 4, "BOX", and OnOK
    // adds the 1 back.
    m_nNotchType = g_NotchType - 1;
    m_strNotchWidth = SettingLengthText(g_NotchWidth);
    m_strNotchDepth = SettingLengthText(g_NotchDepth);
    m_strNotchSpacing = SettingLengthText(g_DoubleNotchSpacing);
    m_dNotchAngle = g_NotchAngle;
    m_nNotchCommand = g_NotchCommand;
    m_nDigitizerNotch = g_DigitizerNotchPointType;
    m_bNotchOneWay = g_MultiNotchOneWay != 0;
    m_bShowSeam = g_ShowSeamAmount != 0;
    m_bAutoSeam = g_AutoSeamAllowance != 0;
    m_strAutoSeamWidth = SettingLengthText(g_AutoSeamAmount);
    m_strMarkDot = std::to_string(g_PointDotSize);
    m_strMarkRays = std::to_string(g_PointMarkSize2);
    m_strMarkSquare = std::to_string(g_PointMarkSize3);
    m_strDartTip = SettingLengthText(g_DartPunchTip);
    m_strDartWaist = SettingLengthText(g_DartPunchWaist);
    m_strDartBase = SettingLengthText(g_DartPunchBase);
    m_nDrillCommand = g_DrillCommand;
    m_strDrillRadius = SettingLengthText(g_DrillRadius);
    m_strPieceCount = std::to_string(g_DefaultPieceCount);
    m_strPickRadius = std::to_string(g_PickRadius);
    // The lists are filled before UpdateData(FALSE), because an index can only be selected once
    // its entry exists.
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_DEF_NOTCH_TYPE);
        for (const char* text : kNotchTypeTexts) site->AddString(IDC_DEF_NOTCH_TYPE, text);
    }
    Fill(*this, IDC_DEF_NOTCH_COMMAND, kNotchCommandTexts);
    Fill(*this, IDC_DEF_DIGITIZER_NOTCH, kDigitizerNotchTexts);
    Fill(*this, IDC_DEF_DRILL_COMMAND, kDrillCommandTexts);
    UpdateData(FALSE);
    return TRUE;
}

void CSetupPageDefault::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_DEF_NOTCH_TYPE, m_nNotchType);
    DDX_CBIndex(pDX, IDC_DEF_NOTCH_COMMAND, m_nNotchCommand);
    DDX_Text(pDX, IDC_DEF_NOTCH_WIDTH, m_strNotchWidth);
    DDX_Text(pDX, IDC_DEF_NOTCH_DEPTH, m_strNotchDepth);
    // Cuts the two texts only on the way in, after both boxes are read and before OnOK converts
    // them; on the way out they are shown whole.
    if (pDX->m_bSaveAndValidate) {
        for (std::string* text : {&m_strNotchWidth, &m_strNotchDepth})
            *text = TruncateUtf8(*text, kNotchSizeMaxChars);
    }
    // The angle is exchanged as a number, unlike the lengths around it, so OnOK stores it without
    // converting.
    DDX_Text(pDX, IDC_DEF_NOTCH_ANGLE, m_dNotchAngle);
    DDX_Text(pDX, IDC_DEF_NOTCH_SPACING, m_strNotchSpacing);
    DDX_CBIndex(pDX, IDC_DEF_DIGITIZER_NOTCH, m_nDigitizerNotch);
    DDX_Check(pDX, IDC_DEF_NOTCH_ONE_WAY, m_bNotchOneWay);
    DDX_Check(pDX, IDC_DEF_SHOW_SEAM, m_bShowSeam);
    DDX_Check(pDX, IDC_DEF_AUTO_SEAM, m_bAutoSeam);
    DDX_Text(pDX, IDC_DEF_AUTO_SEAM_WIDTH, m_strAutoSeamWidth);
    DDX_Text(pDX, IDC_DEF_MARK_DOT, m_strMarkDot);
    DDX_Text(pDX, IDC_DEF_MARK_RAYS, m_strMarkRays);
    DDX_Text(pDX, IDC_DEF_MARK_SQUARE, m_strMarkSquare);
    DDX_Text(pDX, IDC_DEF_DART_TIP, m_strDartTip);
    DDX_Text(pDX, IDC_DEF_DART_WAIST, m_strDartWaist);
    DDX_Text(pDX, IDC_DEF_DART_BASE, m_strDartBase);
    DDX_CBIndex(pDX, IDC_DEF_DRILL_COMMAND, m_nDrillCommand);
    DDX_Text(pDX, IDC_DEF_DRILL_RADIUS, m_strDrillRadius);
    DDX_Text(pDX, IDC_DEF_PIECE_COUNT, m_strPieceCount);
    DDX_Text(pDX, IDC_DEF_PICK_RADIUS, m_strPickRadius);
}

void CSetupPageDefault::OnChange() {
    // Reads every control, not just the changed one, so the members stay level with the page while
    // the globals wait for OnOK.
    UpdateData(TRUE);
    SetModified();
}

void CSetupPageDefault::OnOK() {
    // Picks up whatever is in the controls now, including edits that did not pass through
    // OnChange.
    UpdateData(TRUE);
    g_NotchType = m_nNotchType + 1;
    g_NotchDepth = SettingLengthFromText(m_strNotchDepth);
    g_NotchWidth = SettingLengthFromText(m_strNotchWidth);
    g_DoubleNotchSpacing = SettingLengthFromText(m_strNotchSpacing);
    g_MultiNotchOneWay = m_bNotchOneWay != 0;
    g_NotchAngle = m_dNotchAngle;
    g_NotchCommand = m_nNotchCommand;
    g_DigitizerNotchPointType = m_nDigitizerNotch;
    g_ShowSeamAmount = m_bShowSeam != 0;
    g_AutoSeamAllowance = m_bAutoSeam != 0;
    g_AutoSeamAmount = SettingLengthFromText(m_strAutoSeamWidth);
    // The three mark sizes and the pick radius go through StorePixels, so an empty or unreadable
    // box keeps its former value instead of clearing it.
    StorePixels(m_strMarkDot, &g_PointDotSize);
    StorePixels(m_strMarkRays, &g_PointMarkSize2);
    StorePixels(m_strMarkSquare, &g_PointMarkSize3);
    g_DartPunchTip = SettingLengthFromText(m_strDartTip);
    g_DartPunchWaist = SettingLengthFromText(m_strDartWaist);
    g_DartPunchBase = SettingLengthFromText(m_strDartBase);
    g_DrillCommand = m_nDrillCommand;
    g_DrillRadius = SettingLengthFromText(m_strDrillRadius);
    // Unlike the pixel sizes, the count is assigned whatever the text holds: LeadingInt's result
    // replaces the old value in every case.
    g_DefaultPieceCount = LeadingInt(m_strPieceCount);
    StorePixels(m_strPickRadius, &g_PickRadius);
}
