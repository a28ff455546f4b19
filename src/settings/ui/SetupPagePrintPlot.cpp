/*
 * Carries the plot settings and the display switches between the program's global values and the
 * controls of two property pages. On the plot page, values go from the globals to the members to
 * the controls; a change reads the controls back, sets which of them are enabled and marks the
 * page modified if the converted values differ from the globals. Storing writes the globals,
 * applies lower limits and loads the page again. The switches page takes the same path without a
 * modified mark and ends by having the frame redraw its bars. In both, UpdateData(TRUE) has to run
 * before the members are stored.
 */
#include "settings/ui/SetupPagePrintPlot.h"

#include "platform/NumberText.h"
#include "platform/Rounding.h"
#include "geometry/LengthUnits.h"
#include "settings/PlotSettings.h"
#include "settings/ViewSettings.h"
#include "settings/ui/PageTexts.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SettingsUiStrings.h"

namespace {

// Compared with the converted setting, not with the typed number: on OK 249 becomes 0, while 250
// is kept.
constexpr int kNoBridgesBelow = 250;
// A floor instead of a cutoff to 0: 999 is stored as 1000.
constexpr int kMinCutSegment = 1000;

// The two radios of a group as one value (0 the first, 1 the second).
void DDX_RadioPair(CDataExchange* pDX, int first, int second, int& value) {
    CDialogSite* site = pDX->Site();
    if (!site) return;
    if (pDX->m_bSaveAndValidate) {
        // The second radio alone decides, so a pair with neither radio on reads as 0.
        value = site->GetCheck(second) ? 1 : 0;
    } else {
        site->SetCheck(first, value == 0);
        site->SetCheck(second, value != 0);
    }
}

int PointRadiusFromText(const std::string& text) { return RoundClamp(ReadLeadingNumber(text) / 2.0 * 10000.0); }

}  // namespace

CSetupPagePrintPlot::CSetupPagePrintPlot() : CPropertyPage(IDD_SETUP_PRINT_PLOT, IDS_TAB_PRINT_PLOT) {}

void CSetupPagePrintPlot::Load() {
    m_strLineWidth = SettingLengthText(g_PlotLineWidth);
    m_strPointSize = TrimmedFixedText(g_PlotPointRadius * 2.0 / 10000.0);
    m_strDash[0] = SettingLengthText(g_PlotDashLength1);
    m_strDash[1] = SettingLengthText(g_PlotDashLength2);
    m_strDash[2] = SettingLengthText(g_PlotDashLength3);
    m_strFixedSegment = SettingLengthText(g_PlotFixedSegment);
    m_strCutSegment = SettingLengthText(g_PlotCutSegment);
    m_nOuterStyle = g_PlotOuterLineType != 0;
    m_nInnerStyle = g_PlotInnerLineStyle != 0;
    m_bSeamOutline = g_PlotSeamOutline != 0;
    m_bSeamNotches = g_PlotNetNotches != 0;
    m_bCutOutline = g_PlotCutOutline != 0;
    m_bGrainLine = g_PlotGrainLine != 0;
    // The check box has the opposite sense of the setting: a stored 0 shows as checked, and OnOK
    // inverts it back.
    m_bHalfSymmetric = g_PlotSymmetricWhole == 0;
    m_bSameNotch = g_PlotSameNotchType != 0;
    // Stored types run from 1 to 5, radio indexes from 0 to 4, so type 3 selects index 2. A stored
    // value outside that range leaves the index as it was.
    if (g_PlotNotchType >= 1 && g_PlotNotchType <= 5) m_nNotchType = g_PlotNotchType - 1;
    UpdateData(FALSE);
}

BOOL CSetupPagePrintPlot::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    Load();
    // Reads the members, so it must follow Load.
    EnableControls();
    return TRUE;
}

void CSetupPagePrintPlot::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PP_LINE_WIDTH, m_strLineWidth);
    DDX_Text(pDX, IDC_PP_POINT_SIZE, m_strPointSize);
    DDX_Text(pDX, IDC_PP_DASH1, m_strDash[0]);
    DDX_Text(pDX, IDC_PP_DASH2, m_strDash[1]);
    DDX_Text(pDX, IDC_PP_DASH3, m_strDash[2]);
    DDX_Text(pDX, IDC_PP_FIXED_SEGMENT, m_strFixedSegment);
    DDX_Text(pDX, IDC_PP_CUT_SEGMENT, m_strCutSegment);
    DDX_Check(pDX, IDC_PP_SAME_NOTCH, m_bSameNotch);
    if (CDialogSite* site = pDX->Site()) {
        for (int i = 0; i < 5; ++i) {
            if (pDX->m_bSaveAndValidate) {
                // The index is the place in IDC_PP_NOTCH_TYPES. With no radio on, the earlier
                // index stays.
                if (site->GetCheck(IDC_PP_NOTCH_TYPES[i])) m_nNotchType = i;
            } else {
                site->SetCheck(IDC_PP_NOTCH_TYPES[i], m_nNotchType == i);
            }
        }
    }
    DDX_RadioPair(pDX, IDC_PP_OUTER_SOLID, IDC_PP_OUTER_DASHED, m_nOuterStyle);
    DDX_RadioPair(pDX, IDC_PP_INNER_SOLID, IDC_PP_INNER_DASHED, m_nInnerStyle);
    DDX_Check(pDX, IDC_PP_SEAM_OUTLINE, m_bSeamOutline);
    DDX_Check(pDX, IDC_PP_SEAM_NOTCHES, m_bSeamNotches);
    DDX_Check(pDX, IDC_PP_CUT_OUTLINE, m_bCutOutline);
    DDX_Check(pDX, IDC_PP_GRAIN_LINE, m_bGrainLine);
    DDX_Check(pDX, IDC_PP_HALF_SYMMETRIC, m_bHalfSymmetric);
}

// Works from the members, so they must be current. The cut outline governs both segment lengths,
// the seam outline governs the inner line style and the seam notches, and the same-notch box
// governs the five type radios.
void CSetupPagePrintPlot::EnableControls() {
    EnableDlgItem(IDC_PP_FIXED_SEGMENT, m_bCutOutline != 0);
    EnableDlgItem(IDC_PP_CUT_SEGMENT, m_bCutOutline != 0);
    EnableDlgItem(IDC_PP_SEAM_OUTLINE, true);
    for (int id : {IDC_PP_INNER_SOLID, IDC_PP_INNER_DASHED, IDC_PP_SEAM_NOTCHES}) EnableDlgItem(id, m_bSeamOutline != 0);
    for (int id : IDC_PP_NOTCH_TYPES) EnableDlgItem(id, m_bSameNotch != 0);
}

// Compares converted values, not texts, so another spelling of the same number does not count as a
// change. Values that depend on a check box count only while that box is on, although OnOK stores
// them either way.
bool CSetupPagePrintPlot::DiffersFromSettings() const {
    bool differs = SettingLengthFromText(m_strLineWidth) != g_PlotLineWidth ||
                   PointRadiusFromText(m_strPointSize) != g_PlotPointRadius ||
                   SettingLengthFromText(m_strDash[0]) != g_PlotDashLength1 ||
                   SettingLengthFromText(m_strDash[1]) != g_PlotDashLength2 ||
                   SettingLengthFromText(m_strDash[2]) != g_PlotDashLength3 ||
                   SettingLengthFromText(m_strFixedSegment) != g_PlotFixedSegment ||
                   SettingLengthFromText(m_strCutSegment) != g_PlotCutSegment ||
                   m_nOuterStyle != (g_PlotOuterLineType != 0) || m_bCutOutline != (g_PlotCutOutline != 0) ||
                   m_bGrainLine != (g_PlotGrainLine != 0) || m_bHalfSymmetric != (g_PlotSymmetricWhole == 0) ||
                   m_bSeamOutline != (g_PlotSeamOutline != 0) || m_bSameNotch != (g_PlotSameNotchType != 0);
    if (m_bSeamOutline)
        differs = differs || m_nInnerStyle != (g_PlotInnerLineStyle != 0) || m_bSeamNotches != (g_PlotNetNotches != 0);
    // Index 2 has to be compared as stored type 3.
    if (m_bSameNotch) differs = differs || m_nNotchType + 1 != g_PlotNotchType;
    return differs;
}

void CSetupPagePrintPlot::OnChange() {
    // Both following calls read the members, so the controls are fetched first.
    UpdateData(TRUE);
    EnableControls();
    SetModified(DiffersFromSettings());
}

void CSetupPagePrintPlot::OnOK() {
    UpdateData(TRUE);
    g_PlotOuterLineType = m_nOuterStyle;
    g_PlotInnerLineStyle = m_nInnerStyle;
    g_PlotSeamOutline = m_bSeamOutline != 0;
    g_PlotNetNotches = m_bSeamNotches != 0;
    g_PlotCutOutline = m_bCutOutline != 0;
    g_PlotGrainLine = m_bGrainLine != 0;
    g_PlotSymmetricWhole = m_bHalfSymmetric == 0;
    g_PlotLineWidth = SettingLengthFromText(m_strLineWidth);
    g_PlotPointRadius = PointRadiusFromText(m_strPointSize);
    g_PlotDashLength1 = SettingLengthFromText(m_strDash[0]);
    g_PlotDashLength2 = SettingLengthFromText(m_strDash[1]);
    g_PlotDashLength3 = SettingLengthFromText(m_strDash[2]);
    g_PlotFixedSegment = SettingLengthFromText(m_strFixedSegment);
    // The limit is applied after conversion, so it holds whatever unit the text was typed in.
    if (g_PlotFixedSegment < kNoBridgesBelow) g_PlotFixedSegment = 0;
    g_PlotCutSegment = SettingLengthFromText(m_strCutSegment);
    if (g_PlotCutSegment < kMinCutSegment) g_PlotCutSegment = kMinCutSegment;
    g_PlotSameNotchType = m_bSameNotch != 0;
    if (m_nNotchType >= 0 && m_nNotchType < 5) g_PlotNotchType = m_nNotchType + 1;
    // Shows what was really stored: a cut segment raised to 1000 appears as such in the field
    // instead of the smaller text typed.
    Load();
}

// ---- the display switches page ----------------------------------------------------

CSetupPageSwitches::CSetupPageSwitches(CSettingsFrame* frame)
    : CPropertyPage(IDD_SETUP_SWITCHES, IDS_TAB_SWITCHES), m_pFrame(frame) {}

BOOL CSetupPageSwitches::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_bNonGradePoints = g_ShowNonGradePoints != 0;
    m_bGradePoints = g_ShowGradePoints != 0;
    m_bSeamLines = g_ShowSeamLines != 0;
    m_bFillPieces = g_FillPieces != 0;
    m_bWheelZoom = g_WheelZoom != 0;
    UpdateData(FALSE);
    return TRUE;
}

void CSetupPageSwitches::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_SW_NON_GRADE_POINTS, m_bNonGradePoints);
    DDX_Check(pDX, IDC_SW_GRADE_POINTS, m_bGradePoints);
    DDX_Check(pDX, IDC_SW_SEAM_LINES, m_bSeamLines);
    DDX_Check(pDX, IDC_SW_FILL_PIECES, m_bFillPieces);
    DDX_Check(pDX, IDC_SW_WHEEL_ZOOM, m_bWheelZoom);
}

void CSetupPageSwitches::OnOK() {
    // Without this the globals would get the values the page opened with.
    UpdateData(TRUE);
    g_ShowNonGradePoints = m_bNonGradePoints != 0;
    g_ShowGradePoints = m_bGradePoints != 0;
    g_ShowSeamLines = m_bSeamLines != 0;
    g_FillPieces = m_bFillPieces != 0;
    g_WheelZoom = m_bWheelZoom != 0;
    // Comes after all five globals are stored, so the redraw can use the new values. With no frame
    // the switches are stored all the same.
    if (m_pFrame) m_pFrame->RedrawBars();
}
