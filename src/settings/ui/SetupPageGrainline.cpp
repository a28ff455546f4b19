/*
 * Edits the grain line's direction, size and two text templates, and runs a modeless dialog that
 * puts "&" codes into those templates. The page owns the dialog and the dialog points back at the
 * page. A click on a code changes the page's text box and then calls OnTextChanged, which reads
 * the box and brings the dialog's checks up to date. Typing in a box takes the same path. The
 * globals are written only in OnOK, which then has the frame rebuild the grain lines.
 */
#include "settings/ui/SetupPageGrainline.h"

#include "geometry/TextMeasure.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "settings/ui/PageTexts.h"
#include "settings/ui/SettingsFrame.h"
#include "settings/ui/SettingsUiStrings.h"

namespace {

constexpr UINT IDS_GRAIN_LINE_TOO_SHORT = 20130;
// In the unit of g_GrainLineLength, with which OnOK compares it directly.
constexpr int kMinRefLength = 10000;  // 1 mm

// Gives null for an id outside the table, on which OnCodeCheck returns without touching the text.
const char* CodeOf(int id) {
    for (const CGrainlineCode& c : kGrainlineCodes)
        if (c.id == id) return c.code;
    return nullptr;
}

}  // namespace

// Drops a CR only when an LF follows directly: "A\r\nB" becomes "A\nB", while a lone CR stays.
std::string ToBoxLineBreaks(const std::string& stored) {
    std::string box;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (!(stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')) box += stored[i];
    return box;
}

// Adds a CR only before an LF that lacks one: "A\nB" becomes "A\r\nB", and text already in the
// stored form passes through unchanged.
std::string ToStoredLineBreaks(const std::string& box) {
    std::string stored;
    for (std::size_t i = 0; i < box.size(); ++i) {
        // The test for i == 0 must come first, as a leading LF has no character before it.
        if (box[i] == '\n' && (i == 0 || box[i - 1] != '\r')) stored += '\r';
        stored += box[i];
    }
    return stored;
}

// ---- the information dialog ------------------------------------------------------

void CGrainlineInfoDlg::SyncChecks() {
    if (!m_bOpen || !m_pOwner) return;
    const std::string text = m_pOwner->GetDlgItemText(TargetBox());
    // A plain search that respects case: "&S" in the text checks its box, "&s" does not.
    for (const CGrainlineCode& c : kGrainlineCodes)
        CheckDlgButton(c.id, text.find(c.code) != std::string::npos ? 1 : 0);
}

void CGrainlineInfoDlg::OnCodeCheck(int id) {
    const char* code = CodeOf(id);
    CDialogSite* box = m_pOwner ? m_pOwner->GetSite() : nullptr;
    if (!code || !box) return;
    std::string text = box->GetText(TargetBox());
    if (text.find(code) == std::string::npos) {
        // Goes in through the selection rather than by setting the whole text, so the code lands
        // at the caret.
        box->ReplaceSel(TargetBox(), code);
    } else {
        const std::string codeText = code;
        // Each search starts again from the front, so a code formed by an erasure goes too: "&&SS"
        // becomes "&S" and then empty. The text shrinks each time, so the loop ends.
        for (std::size_t at; (at = text.find(codeText)) != std::string::npos;) text.erase(at, codeText.size());
        box->SetText(TargetBox(), text);
    }
    // The page follows the change of its box (as it does when the user types).
    m_pOwner->OnTextChanged(m_nTarget);
}

void CGrainlineInfoDlg::OnCancel() {
    // Cleared before the window is destroyed, so an OnDestroyWindow call reached meanwhile does
    // not cancel a second time.
    m_bOpen = 0;
    DestroyWindow();
}

// ---- the page ---------------------------------------------------------------------

CSetupPageGrainline::CSetupPageGrainline(CSettingsFrame* frame)
    : CPropertyPage(IDD_SETUP_GRAINLINE, IDS_TAB_GRAINLINE), m_pFrame(frame) {}

// m_infoDlg is a member and still exists in this body, so its window can be closed before the
// page's parts are destroyed.
CSetupPageGrainline::~CSetupPageGrainline() { OnDestroyWindow(); }

void CSetupPageGrainline::OnDestroyWindow() {
    if (m_infoDlg.m_bOpen) m_infoDlg.OnCancel();
}

void CSetupPageGrainline::AttachSite(CDialogSite* site) {
    // A null site means the page is losing its controls; the dialog must close while the old site
    // is still attached.
    if (!site) OnDestroyWindow();
    CPropertyPage::AttachSite(site);
}

BOOL CSetupPageGrainline::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_nDirection = g_GrainLineDirection;
    m_bShowInfo = g_GrainLineShowInfo != 0;
    m_bAllSizeNames = g_GrainLineAllSizeNames != 0;
    m_bToScale = g_GrainLineTextScaled != 0;
    m_nSizeMode = g_GrainLineFixedSize ? 1 : 0;
    m_strRefLength = SettingLengthText(g_GrainLineLength);
    m_strArrowSize = SettingLengthText(g_GrainLineLength2);
    m_strTextAbove = g_GrainLineText1;
    m_strTextBelow = g_GrainLineText2;
    // Show rather than a bare UpdateData(FALSE): change notifications raised while the boxes fill
    // would otherwise make OnTextChanged read half-filled controls back into the members.
    Show();
    EnableControls(g_GrainLineFixedSize ? 1 : 0);
    for (int id : {IDC_GL_TEXT_ABOVE, IDC_GL_TEXT_BELOW, IDC_GL_M1, IDC_GL_M2}) EnableDlgItem(id, m_bShowInfo != 0);
    return TRUE;
}

void CSetupPageGrainline::DoDataExchange(CDataExchange* pDX) {
    if (CDialogSite* site = pDX->Site()) {
        for (int i = 0; i < 6; ++i) {
            if (pDX->m_bSaveAndValidate) {
                // The index in IDC_GL_DIRECTIONS is the stored direction, so radio 2014 gives 2.
                // With no radio checked the former direction stays.
                if (site->GetCheck(IDC_GL_DIRECTIONS[i])) m_nDirection = i;
            } else {
                site->SetCheck(IDC_GL_DIRECTIONS[i], m_nDirection == i);
            }
        }
        if (pDX->m_bSaveAndValidate) {
            m_nSizeMode = site->GetCheck(IDC_GL_SIZE_GIVEN) ? 1 : 0;
            m_strTextAbove = ToStoredLineBreaks(site->GetText(IDC_GL_TEXT_ABOVE));
            m_strTextBelow = ToStoredLineBreaks(site->GetText(IDC_GL_TEXT_BELOW));
        } else {
            site->SetCheck(IDC_GL_SIZE_AUTO, m_nSizeMode == 0);
            site->SetCheck(IDC_GL_SIZE_GIVEN, m_nSizeMode != 0);
            site->SetText(IDC_GL_TEXT_ABOVE, ToBoxLineBreaks(m_strTextAbove));
            site->SetText(IDC_GL_TEXT_BELOW, ToBoxLineBreaks(m_strTextBelow));
        }
    }
    DDX_Text(pDX, IDC_GL_REF_LENGTH, m_strRefLength);
    DDX_Text(pDX, IDC_GL_ARROW_SIZE, m_strArrowSize);
    DDX_Check(pDX, IDC_GL_SHOW_INFO, m_bShowInfo);
    DDX_Check(pDX, IDC_GL_TO_SCALE, m_bToScale);
    DDX_Check(pDX, IDC_GL_ALL_SIZE_NAMES, m_bAllSizeNames);
}

void CSetupPageGrainline::EnableControls(int sizeMode) {
    EnableDlgItem(IDC_GL_REF_LENGTH, sizeMode != 0);
    EnableDlgItem(IDC_GL_ARROW_SIZE, sizeMode != 0);
}

void CSetupPageGrainline::OnSizeChange() {
    UpdateData(TRUE);
    EnableControls(m_nSizeMode);
    SetModified();
}

void CSetupPageGrainline::OnShowInfo() {
    UpdateData(TRUE);
    for (int id : {IDC_GL_TEXT_ABOVE, IDC_GL_TEXT_BELOW, IDC_GL_M1, IDC_GL_M2}) EnableDlgItem(id, m_bShowInfo != 0);
    SetModified();
}

void CSetupPageGrainline::OnInfoButton(int target) {
    if (m_infoDlg.m_bOpen && m_infoDlg.IsModelessOpen()) {
        if (CDialogSite* site = m_infoDlg.GetSite()) site->ActivateWindow();
    } else {
        // Flag, target and owner are set before creation so that code run while the window is
        // being created finds them; a failed creation takes the flag back.
        m_infoDlg.m_bOpen = 1;
        m_infoDlg.m_nTarget = target;
        m_infoDlg.m_pOwner = this;
        if (!m_infoDlg.CreateModeless(this)) m_infoDlg.m_bOpen = 0;
    }
    // Beside the pressed button: the window's top-left on the button's top-right.
    CRect button;
    if (CDialogSite* site = GetSite(); site && site->GetControlScreenRect(target ? IDC_GL_M1 : IDC_GL_M2, &button))
        if (CDialogSite* window = m_infoDlg.GetSite()) window->MoveWindowTo(CPoint(button.right, button.top));
    // Needed for a window that was already open: pressing "M2" after "M1" turns the target from 1
    // to 0, and SyncChecks must then read the other box.
    m_infoDlg.m_nTarget = target;
    m_infoDlg.m_pOwner = this;
    m_infoDlg.SyncChecks();
    SetModified();
}

void CSetupPageGrainline::Show() {
    m_bShowing = true;
    UpdateData(FALSE);
    m_bShowing = false;
}

void CSetupPageGrainline::OnTextChanged(int target) {
    if (m_bShowing) return;
    UpdateData(TRUE);
    // A change in the box the dialog is not aimed at leaves its checks alone.
    if (m_infoDlg.m_bOpen && m_infoDlg.m_nTarget == target) m_infoDlg.SyncChecks();
    SetModified();
}

void CSetupPageGrainline::OnOK() {
    UpdateData(TRUE);
    g_GrainLineDirection = m_nDirection;
    g_GrainLineFixedSize = m_nSizeMode != 0 ? 1 : 0;
    g_GrainLineLength = SettingLengthFromText(m_strRefLength);
    // The length is raised to the minimum before the arrow is measured against it. A length of
    // 5000 becomes 10000 after the message; an arrow of 8000 then fails, since 16000 exceeds
    // 10000, and becomes 5000.
    if (g_GrainLineLength < kMinRefLength) {
        VLMessageBox(LoadResString(IDS_GRAIN_LINE_TOO_SHORT), MB_OK | MB_ICONSTOP);
        g_GrainLineLength = kMinRefLength;
    }
    g_GrainLineLength2 = SettingLengthFromText(m_strArrowSize);
    // The LL makes the doubling a long long calculation, so a large arrow size cannot overflow an
    // int.
    if (g_GrainLineLength < 2LL * g_GrainLineLength2) g_GrainLineLength2 = g_GrainLineLength / 2;
    g_GrainLineShowInfo = m_bShowInfo != 0;
    g_GrainLineAllSizeNames = m_bAllSizeNames != 0;
    // Blank lines go from the outer edges only, the top of the upper text and the bottom of the
    // lower one; Show then puts the trimmed texts in the boxes.
    m_strTextAbove = TrimLeadingNewlines(m_strTextAbove);
    m_strTextBelow = TrimTrailingNewlines(m_strTextBelow);
    Show();
    g_GrainLineText1 = m_strTextAbove;
    g_GrainLineText2 = m_strTextBelow;
    g_GrainLineTextScaled = m_bToScale != 0;
    // Runs last, so the rebuild finds all the new settings in place.
    if (m_pFrame) m_pFrame->RebuildGrainLines();
}
