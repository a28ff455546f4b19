// The digitizer's communication settings (152) and calibration (147)
// dialogs, behind the settings lock (AskLockPassword). Both edit
// g_DigitizerSettings in memory; the settings files are written when the
// program closes.
#pragma once

#include "platform/Dialog.h"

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

// The items of the communication dialog's combos, in the combos' order above
// (the two checks have none): what the dialog's initial data lists.
const char* const* DigitizerCommItems(int combo, int* count);
