#include "settings/ui/DigitizerDialogs.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "settings/DigitizerSettings.h"

#include <climits>
#include <cmath>
#include <tuple>

namespace {

constexpr UINT IDS_PARSE_REAL = 61713;  // "请键入一个数。"

constexpr const char* kBaud[] = {"1200", "2400", "4800", "9600", "19200", "38400"};
constexpr const char* kDataBits[] = {"4", "5", "6", "7", "8"};
constexpr const char* kParity[] = {"None", "Odd", "Even", "Mark", "Space"};
constexpr const char* kStopBits[] = {"1", "1.5", "2"};
constexpr const char* kFormat[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr const char* kResolution[] = {"10 lpmm", "20 lpmm", "40 lpmm", "100 lpmm", "500 lpi", "1000 lpi"};
constexpr const char* kInterval[] = {"3", "5", "8", "10", "12", "15", "18", "20", "25", "30", "40", "50", "100"};
constexpr const char* kXonLim[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
constexpr const char* kXoffLim[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

struct CCombo {
    int id;
    const char* const* items;
    int count;
};
template <std::size_t N>
constexpr CCombo Combo(int id, const char* const (&items)[N]) {
    return {id, items, static_cast<int>(N)};
}
constexpr CCombo kCombos[] = {
    Combo(CDigitizerCommDlg::kBaud, kBaud),           Combo(CDigitizerCommDlg::kDataBits, kDataBits),
    Combo(CDigitizerCommDlg::kParity, kParity),       Combo(CDigitizerCommDlg::kStopBits, kStopBits),
    Combo(CDigitizerCommDlg::kFormat, kFormat),       Combo(CDigitizerCommDlg::kResolution, kResolution),
    Combo(CDigitizerCommDlg::kInterval, kInterval),   Combo(CDigitizerCommDlg::kXonLim, kXonLim),
    Combo(CDigitizerCommDlg::kXoffLim, kXoffLim)};

// The tablet's millimetres for the reference length as a setting: the typed
// number in the current style's units, truncated, then in 1/10000 mm. False
// for no number, a value not above 0, or one beyond the int range.
bool ReadCalibration(const std::string& text, int* setting) {
    const double mm = ReadLeadingNumber(text);
    if (!(mm > 0)) return false;
    const double units = std::trunc(GetCurrentUnitsPerMM() * mm);
    if (!(units >= 1) || units >= INT_MAX) return false;
    // A setting at the clamp is a product that overflowed.
    *setting = UnitsToSetting(static_cast<int>(units));
    return *setting > 0 && *setting < INT_MAX - 1;
}

}  // namespace

const char* const* DigitizerCommItems(int combo, int* count) {
    for (const CCombo& c : kCombos)
        if (c.id == combo) {
            *count = c.count;
            return c.items;
        }
    *count = 0;
    return nullptr;
}

// ---- communication ----------------------------------------------------------------

BOOL CDigitizerCommDlg::OnInitDialog() {
    const CDigitizerSettings& d = g_DigitizerSettings;
    m_nBaud = d.m_nBaudRate;
    m_nDataBits = d.m_nDataBits;
    m_nParity = d.m_nParity;
    m_nStopBits = d.m_nStopBits;
    m_nFormat = d.m_nFormat;
    m_bUseConfig = d.m_nUseConfig;
    m_nResolution = d.m_nResolution;
    m_nInterval = d.m_nInterval;
    m_nXonLim = d.m_nXonLim;
    m_nXoffLim = d.m_nXoffLim;
    m_bXonXoff = d.m_nXonXoff;
    if (CDialogSite* site = GetSite())
        for (const CCombo& c : kCombos) {
            site->ResetContent(c.id);
            for (int i = 0; i < c.count; ++i) site->AddString(c.id, c.items[i]);
        }
    return CDialog::OnInitDialog();
}

void CDigitizerCommDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, kBaud, m_nBaud);
    DDX_CBIndex(pDX, kDataBits, m_nDataBits);
    DDX_CBIndex(pDX, kParity, m_nParity);
    DDX_CBIndex(pDX, kStopBits, m_nStopBits);
    DDX_CBIndex(pDX, kFormat, m_nFormat);
    DDX_Check(pDX, kUseConfig, m_bUseConfig);
    DDX_CBIndex(pDX, kResolution, m_nResolution);
    DDX_CBIndex(pDX, kInterval, m_nInterval);
    DDX_CBIndex(pDX, kXonLim, m_nXonLim);
    DDX_CBIndex(pDX, kXoffLim, m_nXoffLim);
    DDX_Check(pDX, kXonXoff, m_bXonXoff);
}

void CDigitizerCommDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    CDigitizerSettings& d = g_DigitizerSettings;
    d.m_nBaudRate = m_nBaud;
    d.m_nDataBits = m_nDataBits;
    d.m_nParity = m_nParity;
    d.m_nStopBits = m_nStopBits;
    d.m_nFormat = m_nFormat;
    d.m_nUseConfig = m_bUseConfig;
    d.m_nResolution = m_nResolution;
    d.m_nInterval = m_nInterval;
    d.m_nXonLim = m_nXonLim;
    d.m_nXoffLim = m_nXoffLim;
    d.m_nXonXoff = m_bXonXoff;
    EndDialog(IDOK);
}

// ---- calibration --------------------------------------------------------------------

BOOL CDigitizerCalibrateDlg::OnInitDialog() {
    const double u = GetCurrentUnitsPerMM();
    m_strHorizontal = DoubleToText2(SettingToUnits(g_DigitizerSettings.m_nCalibrationX) / u);
    m_strVertical = DoubleToText2(SettingToUnits(g_DigitizerSettings.m_nCalibrationY) / u);
    return CDialog::OnInitDialog();
}

void CDigitizerCalibrateDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kHorizontal, m_strHorizontal);
    DDX_Text(pDX, kVertical, m_strVertical);
    if (pDX->m_bSaveAndValidate) {
        m_strHorizontal = TruncateUtf8(m_strHorizontal, kMaxChars);
        m_strVertical = TruncateUtf8(m_strVertical, kMaxChars);
    }
}

void CDigitizerCalibrateDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    int x = 0, y = 0;
    for (const auto& [text, value, id] : {std::tuple{&m_strHorizontal, &x, kHorizontal},
                                          std::tuple{&m_strVertical, &y, kVertical}}) {
        if (!ReadCalibration(*text, value)) {
            VLMessageBox(LoadResString(IDS_PARSE_REAL), MB_OK | MB_ICONEXCLAMATION);
            if (GetSite()) GetSite()->SetFocus(id, true);
            return;
        }
    }
    g_DigitizerSettings.m_nCalibrationX = x;
    g_DigitizerSettings.m_nCalibrationY = y;
    EndDialog(IDOK);
}

// ---- free edit area -----------------------------------------------------------------

BOOL CFreeEditAreaDlg::OnInitDialog() {
    for (int i = 0; i < CDigitizerSettings::kFreeTextCount; ++i) m_texts[i] = g_DigitizerSettings.m_strFreeAreaTexts[i];
    m_nCell = m_nShownCell = -1;
    m_strText.clear();
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(kNumbers);
        for (int i = 1; i <= CDigitizerSettings::kFreeTextCount; ++i) site->AddString(kNumbers, std::to_string(i));
    }
    return CDialog::OnInitDialog();
}

void CFreeEditAreaDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, kNumbers, m_nCell);
    DDX_Text(pDX, kText, m_strText);
    if (pDX->m_bSaveAndValidate) m_strText = TruncateForGbk(m_strText, kMaxBytes);
}

void CFreeEditAreaDlg::OnSelChangeNumber() {
    if (!UpdateData(TRUE)) return;
    if (m_nShownCell >= 0 && m_nShownCell < CDigitizerSettings::kFreeTextCount) m_texts[m_nShownCell] = m_strText;
    m_nShownCell = m_nCell;
    m_strText = m_nCell >= 0 && m_nCell < CDigitizerSettings::kFreeTextCount ? m_texts[m_nCell] : std::string();
    UpdateData(FALSE);
}

void CFreeEditAreaDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_nShownCell >= 0 && m_nShownCell < CDigitizerSettings::kFreeTextCount) m_texts[m_nShownCell] = m_strText;
    for (int i = 0; i < CDigitizerSettings::kFreeTextCount; ++i) g_DigitizerSettings.m_strFreeAreaTexts[i] = m_texts[i];
    EndDialog(IDOK);
}
