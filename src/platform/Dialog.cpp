// The modal dialog base, the program-wide runner and the data exchange
// functions.
#include "platform/Dialog.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// Null until a runner is installed. The atomic covers only the pointer: an installed runner must
// outlive each dialog that runs through it, since the caller keeps ownership.
std::atomic<CDialogRunner*> g_dialogRunner{nullptr};

// The data exchange's prompts.
constexpr UINT IDS_PARSE_INT = 46200;
constexpr UINT IDS_PARSE_REAL = 61713;
constexpr UINT IDS_PARSE_INT_RANGE = 46201;   // %1 lowest, %2 highest
constexpr UINT IDS_PARSE_REAL_RANGE = 46202;  // %1 lowest, %2 highest

// Thrown by CDataExchange::Fail, caught by UpdateData: it never leaves it.
struct CDataExchangeFailure {};

// Whole text as a number: blanks around it and a leading '+' are allowed.
template <class T>
bool ParseNumber(std::string_view text, T* value) {
    std::string_view s = TrimChars(text, " \t");
    // std::from_chars takes a leading '-' but no '+', so "+5" has to lose its sign here to parse
    // as 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // Parsing stops at the first character that does not fit, so the end check refuses "12abc"
    // although 12 has already been written to *value. The error code refuses overflow, such as
    // "3000000000" for an int. After a false return *value must therefore not be used.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string FormatDouble(double value) {
    char buf[64];
    // Fifteen significant digits: every decimal a user types comes back as typed.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The site to exchange one control with. A control the view lacks is left
// out when saving, so its member keeps its value instead of failing as empty.
CDialogSite* ExchangeSite(CDataExchange* pDX, int id) {
    CDialogSite* site = pDX->Site();
    // Only saving tests for the control; when loading, the site gets the id even if the view has
    // no such control.
    if (site && pDX->m_bSaveAndValidate && !site->HasControl(id)) return nullptr;
    return site;
}

// Never returns, so callers may use their parsed value right after the check that leads here. The
// message comes first because the throw ends the whole pass.
[[noreturn]] void FailWith(CDataExchange* pDX, const std::string& message) {
    VLMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

}  // namespace

CDialogSite* CDataExchange::Site() const {
    CDialogSite* site = m_pDlgWnd ? m_pDlgWnd->GetSite() : nullptr;
    // Null makes every DDX function return early and leave both member and control alone. The DDV
    // functions don't ask for the site, so they still check the members when saving.
    return site && site->ExchangesData() ? site : nullptr;
}

void CDataExchange::Fail() { throw CDataExchangeFailure{}; }

int CDialog::DoModal() {
    CDialogRunner* runner = GetDialogRunner();
    if (!runner) {
        std::fprintf(stderr, "dialog %u: no dialog runner installed\n", m_nID);
        return -1;
    }
    return runner->RunModal(*this);
}

int CDialog::CreateModeless(CDialog* parent) {
    // A second call while the window is open reports success and keeps the first parent.
    if (m_bModeless) return 1;
    // Stored before the runner is called, so that OpenModeless can already read it through
    // GetModelessParent.
    m_pModelessParent = parent;
    CDialogRunner* runner = GetDialogRunner();
    m_bModeless = runner && runner->OpenModeless(*this);
    return m_bModeless ? 1 : 0;
}

void CDialog::DestroyWindow() {
    if (!m_bModeless) return;
    // Cleared before the runner is called, so a nested DestroyWindow during closing returns at
    // once.
    m_bModeless = false;
    if (CDialogRunner* runner = GetDialogRunner()) runner->CloseModeless(*this);
    AttachSite(nullptr);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed validation leaves the dialog open with the user's entries still in the controls.
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate != FALSE);
    try {
        // The exchange runs in the order of the override's calls and stops at the first failure.
        // Members saved before that keep their new values; nothing is rolled back.
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndDialog(int result) {
    // Result and flag are set before the site is told, so they can be read during EndModal, and
    // they are recorded even when no site is attached.
    m_nResult = result;
    m_bEnded = true;
    if (m_pSite) m_pSite->EndModal(result);
}

void CDialog::AttachSite(CDialogSite* site) {
    // Only attaching resets the state. Detaching with null keeps the result, so a runner can still
    // read it afterwards.
    if (site) {
        m_nResult = -1;
        m_bEnded = false;
    }
    m_pSite = site;
}

std::string CDialog::GetDlgItemText(int id) const { return m_pSite ? m_pSite->GetText(id) : std::string(); }

void CDialog::SetDlgItemText(int id, const std::string& utf8) {
    if (m_pSite) m_pSite->SetText(id, utf8);
}

int CDialog::GetDlgItemInt(int id, BOOL* translated) const {
    int value = 0;
    bool ok = ParseNumber(GetDlgItemText(id), &value);
    if (translated) *translated = ok ? TRUE : FALSE;
    // The value can't be returned unchecked: "12abc" leaves 12 in it, yet counts as no number and
    // gives 0.
    return ok ? value : 0;
}

void CDialog::SetDlgItemInt(int id, int value) { SetDlgItemText(id, std::to_string(value)); }

UINT CDialog::IsDlgButtonChecked(int id) const {
    return m_pSite ? static_cast<UINT>(m_pSite->GetCheck(id)) : 0;
}

void CDialog::CheckDlgButton(int id, UINT check) {
    if (m_pSite) m_pSite->SetCheck(id, static_cast<int>(check));
}

void CDialog::EnableDlgItem(int id, bool enable) {
    if (m_pSite) m_pSite->EnableControl(id, enable);
}

void CDialog::ShowDlgItem(int id, bool show) {
    if (m_pSite) m_pSite->ShowControl(id, show);
}

CDialogRunner* GetDialogRunner() { return g_dialogRunner.load(); }

// Swaps in one step and hands back the old runner, so a caller can put it back later.
CDialogRunner* SetDialogRunner(CDialogRunner* runner) { return g_dialogRunner.exchange(runner); }

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    CDialogSite* site = ExchangeSite(pDX, id);
    if (!site) return;
    if (pDX->m_bSaveAndValidate) value = site->GetText(id);
    else site->SetText(id, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    CDialogSite* site = ExchangeSite(pDX, id);
    if (!site) return;
    if (!pDX->m_bSaveAndValidate) {
        site->SetText(id, std::to_string(value));
        return;
    }
    // Parsed into a local, so the member keeps its old value when the text is refused.
    int parsed;
    if (!ParseNumber(site->GetText(id), &parsed)) FailWith(pDX, LoadResString(IDS_PARSE_INT));
    value = parsed;
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    CDialogSite* site = ExchangeSite(pDX, id);
    if (!site) return;
    if (!pDX->m_bSaveAndValidate) {
        site->SetText(id, FormatDouble(value));
        return;
    }
    double parsed;
    // std::from_chars also accepts "inf" and "nan" for a double, so the finite check is what keeps
    // these out of the member.
    if (!ParseNumber(site->GetText(id), &parsed) || !std::isfinite(parsed)) FailWith(pDX, LoadResString(IDS_PARSE_REAL));
    value = parsed;
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    CDialogSite* site = ExchangeSite(pDX, id);
    if (!site) return;
    if (pDX->m_bSaveAndValidate) value = site->GetCheck(id);
    else site->SetCheck(id, value);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    CDialogSite* site = ExchangeSite(pDX, id);
    if (!site) return;
    if (pDX->m_bSaveAndValidate) index = site->GetCurSel(id);
    else site->SetCurSel(id, index);
}

// Both limits are allowed values. The value comes by copy, so a DoDataExchange override must call
// this after the DDX_Text that fills the member, or the old value is checked.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    FailWith(pDX, FormatResString(IDS_PARSE_INT_RANGE, {std::to_string(minValue), std::to_string(maxValue)}));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue) {
    // Written as "inside the range" so that a NaN, for which both comparisons are false, is
    // refused.
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    FailWith(pDX, FormatResString(IDS_PARSE_REAL_RANGE, {FormatDouble(minValue), FormatDouble(maxValue)}));
}
