// The digitizer's communication settings (152) and calibration (147)
// dialogs, behind the settings lock (AskLockPassword). Both edit
// g_DigitizerSettings in memory; the settings files are written when the
// program closes.
#pragma once

#include "platform/Dialog.h"
#include "settings/DigitizerSettings.h"

#include <string>
#include <vector>

constexpr UINT IDD_DIGITIZER_COMM = 152;
constexpr UINT IDD_DIGITIZER_CALIBRATE = 147;

class CDigitizerCommDlg : public CDialog {
public:
    // Combos in settings order, then the two checks.
    static constexpr int kBaud = 2364, kDataBits = 2365, kParity = 2366, kStopBits = 2368, kFormat = 2370,
                         kUseConfig = 2372, kResolution = 2374, kInterval = 2456, kXonLim = 2458, kXoffLim = 2459,
                         kXonXoff = 2454;
    CDigitizerCommDlg() : CDialog(IDD_DIGITIZER_COMM) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nBaud = -1, m_nDataBits = -1, m_nParity = -1, m_nStopBits = -1, m_nFormat = -1, m_nResolution = -1,
        m_nInterval = -1, m_nXonLim = -1, m_nXoffLim = -1;
    int m_bUseConfig = 0, m_bXonXoff = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDigitizerCalibrateDlg : public CDialog {
public:
    static constexpr int kHorizontal = 2216, kVertical = 2341;
    static constexpr std::size_t kMaxChars = 60;
    CDigitizerCalibrateDlg() : CDialog(IDD_DIGITIZER_CALIBRATE) {}
    BOOL OnInitDialog() override;
    // A measure that is no number, not above 0 or too large for a setting
    // keeps the dialog open with the platform's prompt: the link divides by it.
    void OnOK() override;

    std::string m_strHorizontal, m_strVertical;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The texts of the digitizer menu's free cells (151): a number list and one
// text box working on a copy of the 56 texts, stored on OK.
constexpr UINT IDD_FREE_EDIT_AREA = 151;

class CFreeEditAreaDlg : public CDialog {
public:
    static constexpr int kNumbers = 2346, kText = 2217;
    static constexpr std::size_t kMaxChars = 60;  // characters, whatever their script
    CFreeEditAreaDlg() : CDialog(IDD_FREE_EDIT_AREA) {}
    BOOL OnInitDialog() override;
    // A number was chosen: the box's text goes to the number shown before
    // (none: it is dropped), then the box shows the new number's text.
    void OnSelChangeNumber();
    void OnOK() override;

    std::string m_strText;
    int m_nCell = -1;
    std::string m_texts[CDigitizerSettings::kFreeTextCount];

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nShownCell = -1;
};

// The items of the communication dialog's combos, in the combos' order above
// (the two checks have none): what the dialog's initial data lists.
const char* const* DigitizerCommItems(int combo, int* count);

// The digitizer settings (177): the tablet model, size and port, the puck
// keys' functions and the menu area's grid; its buttons lead to the
// calibration and communication dialogs behind the settings lock and to the
// free edit area. "打印菜单(&P)" stores all but model and port and closes with
// the print flag set; the frame then prints the menu sheet.
constexpr UINT IDD_DIGITIZER_SETUP = 177;

class CDigitizerSetupDlg : public CDialog {
public:
    static constexpr int kModel = 2331, kComm = 2363, kSize = 2026, kPort = 2332, kKey = 2276, kFunction = 2275,
                         kDefaultKeys = 2277, kRows = 2069, kColumns = 2070, kWidth = 2072, kHeight = 2074,
                         kCalibrate = 2340, kPrintMenu = 2075, kEditMenu = 2344;
    static constexpr std::size_t kMaxGridChars = 3, kMaxSizeChars = 30;
    // The menu area's cells: rows x columns covers them.
    static constexpr int kMenuCells = 152;

    CDigitizerSetupDlg() : CDialog(IDD_DIGITIZER_SETUP) {}
    BOOL OnInitDialog() override;
    void OnChangeColumns();
    void OnChangeRows();
    void OnSelChangeKey();
    void OnSelChangeFunction();
    void OnDefaultKeys();
    void OnCalibrate();
    void OnCommunication();
    void OnEditMenu();
    void OnPrintMenu();
    void OnOK() override;

    int m_nModel = 0, m_nSize = 0, m_nPort = 0, m_nKey = 0, m_nFunction = 0;
    int m_bDefaultKeys = 0;
    int m_bPrintMenu = 0;
    std::string m_strRows, m_strColumns, m_strWidth, m_strHeight;
    int m_nKeyFunctions[CDigitizerSettings::kKeyCount] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool HasKey() const { return m_nKey >= 0 && m_nKey < CDigitizerSettings::kKeyCount; }
    // Size, grid and key functions into the settings.
    void StoreMenuAndKeys();
};

// The lists of the settings dialog, in index order.
const std::vector<std::string>& DigitizerModelNames();
const std::vector<std::string>& DigitizerSizeNames();
std::vector<std::string> DigitizerKeyNames();       // from the string table
std::vector<std::string> DigitizerFunctionNames();  // from the string table

// The menu sheet the settings dialog asks to print: rows and columns from
// their texts (a count not above 0 zeroes both), the cell width and height
// from theirs in 1/100 mm (the leading number in the "C" locale; negative or
// none counts as 0). Printed only with rows, width and height above 0.
struct CDigitizerMenuSheet {
    int m_nRows = 0, m_nColumns = 0, m_nCellWidth = 0, m_nCellHeight = 0;
    bool IsPrintable() const { return m_nRows > 0 && m_nCellWidth > 0 && m_nCellHeight > 0; }
};
CDigitizerMenuSheet DigitizerMenuSheet(const std::string& rows, const std::string& columns, const std::string& width,
                                       const std::string& height);

// Command ID_DIGITIZER_SETTINGS: the settings dialog; the sheet to print when it closed
// through "打印菜单(&P)", else none.
bool RunDigitizerSetup(CDigitizerMenuSheet* sheet);
