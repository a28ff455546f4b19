// The digitizer's communication settings (152) and calibration (147)
// dialogs, behind the settings lock (AskLockPassword). Both edit
// g_DigitizerSettings in memory; the settings files are written when the
// program closes.
#pragma once

#include "platform/Dialog.h"
#include "settings/DigitizerSettings.h"

#include <string>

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
    static constexpr std::size_t kMaxBytes = 60;  // as the settings file holds them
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
