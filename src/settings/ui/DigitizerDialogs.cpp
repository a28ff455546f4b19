#include "settings/ui/DigitizerDialogs.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "platform/MessageReporter.h"
#include "platform/Rounding.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "settings/DigitizerSettings.h"
#include "settings/SettingsPassword.h"

#include <climits>
#include <cmath>
#include <cstdio>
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
    if (pDX->m_bSaveAndValidate) m_strText = TruncateChars(m_strText, kMaxChars);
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

// ---- settings -------------------------------------------------------------------------

namespace {

constexpr UINT IDS_KEY_NAMES_FIRST = 20093;  // "1(黄)键" to "C(绿)键"
constexpr UINT IDS_KEY_SUFFIX = 20097;       // "键"
constexpr UINT IDS_FUNCTIONS_FIRST = 20051;  // "放码转折点" to "辅助键"

// The integer a grid text means (saturating); the 152 cells over it, in a
// wider type so that no count overflows.
int GridCount(const std::string& text) { return LeadingInt(text); }
int CellsOver(int count) { return static_cast<int>((static_cast<long long>(count) + CDigitizerSetupDlg::kMenuCells - 1) / count); }

// The menu area's side between two registered tablet points, in mm ("%4.1f").
std::string MenuSide(int corner, double fallback) {
    const int* c = g_DigitizerSettings.m_nMenuCorners;
    const double dx = double(c[2 * corner]) - c[2];
    const double dy = double(c[2 * corner + 1]) - c[3];
    double mm = std::sqrt(dx * dx + dy * dy) / 10;
    if (mm < 1) mm = fallback;
    char text[64];
    std::snprintf(text, sizeof text, "%4.1f", mm);
    return text;
}

// Millimetres typed as 1/100 mm: negative or none counts as 0.
int HundredthsOfMm(const std::string& text) {
    const double mm = ReadLeadingNumber(text);
    return mm > 0 ? RoundClamp(mm * 100) : 0;
}

}  // namespace

const std::vector<std::string>& DigitizerModelNames() {
    static const std::vector<std::string> names = {
        "Summa grid  A0 16_Key", "Summa grid  A0 4_Key", "Summa grid  A3 16_Key", "Summa grid  A3 4_Key",
        "GTCO A0 16_Key(123C..)", "GTCO A0 16_Key(0123..)", "GTCO A0 4_Key", "Calcomp  A0 16_Key(123C..)",
        "Calcomp  A0 16_Key(0123..)A", "Calcomp  4_Key", "WACOM A3 4_Key", "WACOM A4 4_Key",
        "Numonics AccuGrid A0 16_Key(123C..)", "Numonics AccuGrid A0 16_Key(012A..)", "Numonics AccuGrid A0 4_Key",
        "Calcomp  A0 16_Key(0123..)B", "Summa Sketch A4 4_Key", "Summa grid  A00 16_Key", "CD-912 A0 16_Key",
        "Summa Sketch A3 16_Key", "Summa Sketch A3 4_Key", "GTCO Roll Up 16_Key(0123..)", "Lectra A00 16_Key",
        "Varnolith A0 16_Key(0123..)", "Altek 16_Key", "Gerber A00 16_Key"};
    return names;
}

const std::vector<std::string>& DigitizerSizeNames() {
    static const std::vector<std::string> names = {"A00 (60x44)", "A0 (48x36)", "A1 (36x24)",
                                                   "A2 (24x18)",  "A3 (18x12)", "A4 (12x12)"};
    return names;
}

std::vector<std::string> DigitizerKeyNames() {
    std::vector<std::string> names;
    for (UINT id = IDS_KEY_NAMES_FIRST; id < IDS_KEY_SUFFIX; ++id) names.push_back(LoadResString(id));
    for (const char* key : {"4", "5", "6", "D", "7", "8", "9", "E", "A", "0", "B", "F"})
        names.push_back(key + LoadResString(IDS_KEY_SUFFIX));
    return names;
}

std::vector<std::string> DigitizerFunctionNames() {
    std::vector<std::string> names;
    for (int i = 0; i < CDigitizerSettings::kKeyCount; ++i) names.push_back(LoadResString(IDS_FUNCTIONS_FIRST + i));
    return names;
}

BOOL CDigitizerSetupDlg::OnInitDialog() {
    const CDigitizerSettings& d = g_DigitizerSettings;
    m_strColumns = std::to_string(d.m_nMenuColumns);
    m_strRows = std::to_string(d.m_nMenuRows);
    m_strHeight = MenuSide(0, 90);
    m_strWidth = MenuSide(2, 150);
    m_nSize = d.m_nSize;
    m_nModel = d.m_nModel;
    m_nPort = d.m_nPort;
    for (int k = 0; k < CDigitizerSettings::kKeyCount; ++k) m_nKeyFunctions[k] = d.m_nKeyFunctions[k];
    m_nKey = 0;
    m_nFunction = m_nKeyFunctions[0] - 1;
    m_bDefaultKeys = 0;
    m_bPrintMenu = 0;
    if (CDialogSite* site = GetSite()) {
        std::vector<std::string> ports;
        for (int i = 1; i <= 16; ++i) ports.push_back("COM" + std::to_string(i));
        const std::pair<int, std::vector<std::string>> lists[] = {
            {kModel, DigitizerModelNames()}, {kSize, DigitizerSizeNames()}, {kPort, ports},
            {kKey, DigitizerKeyNames()},     {kFunction, DigitizerFunctionNames()}};
        for (const auto& [id, items] : lists) {
            site->ResetContent(id);
            for (const std::string& item : items) site->AddString(id, item);
        }
    }
    return CDialog::OnInitDialog();
}

void CDigitizerSetupDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, kModel, m_nModel);
    DDX_CBIndex(pDX, kSize, m_nSize);
    DDX_CBIndex(pDX, kPort, m_nPort);
    DDX_CBIndex(pDX, kKey, m_nKey);
    DDX_CBIndex(pDX, kFunction, m_nFunction);
    DDX_Check(pDX, kDefaultKeys, m_bDefaultKeys);
    DDX_Text(pDX, kRows, m_strRows);
    DDX_Text(pDX, kColumns, m_strColumns);
    DDX_Text(pDX, kWidth, m_strWidth);
    DDX_Text(pDX, kHeight, m_strHeight);
    if (pDX->m_bSaveAndValidate) {
        m_strRows = TruncateUtf8(m_strRows, kMaxGridChars);
        m_strColumns = TruncateUtf8(m_strColumns, kMaxGridChars);
        m_strWidth = TruncateUtf8(m_strWidth, kMaxSizeChars);
        m_strHeight = TruncateUtf8(m_strHeight, kMaxSizeChars);
    }
}

void CDigitizerSetupDlg::OnChangeColumns() {
    if (!UpdateData(TRUE)) return;
    const int columns = GridCount(m_strColumns);
    if (columns > 0) {
        m_strColumns = std::to_string(columns);
        m_strRows = std::to_string(CellsOver(columns));
    } else {
        m_strColumns.clear();
        m_strRows.clear();
    }
    UpdateData(FALSE);
}

void CDigitizerSetupDlg::OnChangeRows() {
    if (!UpdateData(TRUE)) return;
    const int rows = GridCount(m_strRows);
    const int columns = rows >= 1 && rows <= kMenuCells ? CellsOver(rows) : 0;
    if (rows != 0) {
        m_strRows = std::to_string(rows);
        m_strColumns = std::to_string(columns);
    } else {
        m_strRows.clear();
        m_strColumns.clear();
    }
    UpdateData(FALSE);
}

void CDigitizerSetupDlg::OnSelChangeKey() {
    if (!UpdateData(TRUE) || !HasKey()) return;
    m_nFunction = m_nKeyFunctions[m_nKey] - 1;
    UpdateData(FALSE);
}

void CDigitizerSetupDlg::OnSelChangeFunction() {
    if (!UpdateData(TRUE) || !HasKey()) return;
    if (m_nFunction >= 0 && m_nFunction < CDigitizerSettings::kKeyCount) m_nKeyFunctions[m_nKey] = m_nFunction + 1;
    UpdateData(FALSE);
}

void CDigitizerSetupDlg::OnDefaultKeys() {
    if (!UpdateData(TRUE) || !m_bDefaultKeys) return;
    for (int k = 0; k < CDigitizerSettings::kKeyCount; ++k) m_nKeyFunctions[k] = k + 1;
    if (HasKey()) m_nFunction = m_nKeyFunctions[m_nKey] - 1;
    UpdateData(FALSE);
}

void CDigitizerSetupDlg::OnCalibrate() {
    if (!AskLockPassword()) return;
    CDigitizerCalibrateDlg dlg;
    dlg.DoModal();
}

void CDigitizerSetupDlg::OnCommunication() {
    if (!AskLockPassword()) return;
    CDigitizerCommDlg dlg;
    dlg.DoModal();
}

void CDigitizerSetupDlg::OnEditMenu() {
    CFreeEditAreaDlg dlg;
    dlg.DoModal();
}

void CDigitizerSetupDlg::StoreMenuAndKeys() {
    CDigitizerSettings& d = g_DigitizerSettings;
    d.m_nSize = m_nSize;
    int rows = GridCount(m_strRows), columns = GridCount(m_strColumns);
    // A count that leaves no grid stores none.
    if (rows <= 0 || columns <= 0) rows = columns = 0;
    d.m_nMenuRows = rows;
    d.m_nMenuColumns = columns;
    for (int k = 0; k < CDigitizerSettings::kKeyCount; ++k) d.m_nKeyFunctions[k] = m_nKeyFunctions[k];
}

void CDigitizerSetupDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    g_DigitizerSettings.m_nModel = m_nModel;
    g_DigitizerSettings.m_nPort = m_nPort;
    StoreMenuAndKeys();
    m_bPrintMenu = 0;
    EndDialog(IDOK);
}

void CDigitizerSetupDlg::OnPrintMenu() {
    m_bPrintMenu = 1;
    if (!UpdateData(TRUE)) return;
    StoreMenuAndKeys();
    EndDialog(IDOK);
}

CDigitizerMenuSheet DigitizerMenuSheet(const std::string& rows, const std::string& columns, const std::string& width,
                                       const std::string& height) {
    CDigitizerMenuSheet sheet;
    sheet.m_nRows = GridCount(rows);
    sheet.m_nColumns = GridCount(columns);
    if (sheet.m_nRows <= 0 || sheet.m_nColumns <= 0) sheet.m_nRows = sheet.m_nColumns = 0;
    sheet.m_nCellWidth = HundredthsOfMm(width);
    sheet.m_nCellHeight = HundredthsOfMm(height);
    return sheet;
}

bool RunDigitizerSetup(CDigitizerMenuSheet* sheet) {
    CDigitizerSetupDlg dlg;
    if (dlg.DoModal() != IDOK || !dlg.m_bPrintMenu) return false;
    *sheet = DigitizerMenuSheet(dlg.m_strRows, dlg.m_strColumns, dlg.m_strWidth, dlg.m_strHeight);
    return true;
}
