// The settings lock: the five-digit code that guards the settings meant for
// whoever administers the installation (the fixed save folder, the copy on
// save, the plotter's error correction, the digitizer's calibration and
// communication, the restore of the default settings). The code is never kept:
// a lock file holds a salted PBKDF2-SHA256 digest of it, mode 0600, in the
// "Ini" folder of the data root; a lock file in the program folder's "Ini"
// takes precedence, so an installation can fix it for every user. Without a
// lock file nothing is guarded; a lock file that cannot be read refuses every
// entry, so a damaged lock never opens the guarded settings.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr const char* kSettingsLockFileName = "settings.lock";
constexpr int kSettingsPasswordDigits = 5;

enum class ESettingsLock { none, valid, damaged };

// The lock file in force: the program folder's when it exists, else the data
// root's; empty when neither exists. Folders end with '/'.
std::string ActiveSettingsLockFile(const std::string& programFolder, const std::string& dataRoot);
// The lock file of the running program (GetProgramFolder, GetDataRoot).
std::string ActiveSettingsLockFile();

// What a lock file holds: none for an empty path or a missing file.
ESettingsLock ReadSettingsLock(const std::string& lockFile);
// True when the entry is the code of the lock file: always true without a lock
// file, always false with a damaged one. The comparison of the digests takes
// the same time whatever the entry.
bool CheckSettingsPassword(const std::string& entry, const std::string& lockFile);
bool CheckSettingsPassword(const std::string& entry);
// Whether the guards ask at all (a lock file exists, valid or not).
bool SettingsPasswordRequired();

// A code the lock accepts: exactly five digits.
bool IsValidSettingsPassword(const std::string& code);
// Writes the digest of `code` (both entries must agree and be five digits)
// into `lockFile` with mode 0600. False with the reason otherwise; the
// reason never holds the code.
bool WriteSettingsLock(const std::string& code, const std::string& repeated, const std::string& lockFile,
                       std::string* error);
// `vl-gtz --set-settings-password`: asks twice for the code on the terminal
// without echo and writes the data root's lock file. Returns the exit status.
int RunSetSettingsPasswordCommand();

// The settings password dialog (165): OK with the right entry ends with IDOK,
// any other entry ends as Cancel, without a message.
class CSettingsPasswordDlg : public CDialog {
public:
    static constexpr UINT IDD = 165;
    static constexpr int IDC_ENTRY = 2316;
    CSettingsPasswordDlg() : CDialog(IDD) {}
    void OnOK() override;
    std::string m_strEntry;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The lock dialog of the digitizer settings and the restore of the defaults
// (148): a wrong entry is reported and the dialog stays open.
class CPasswordDlg : public CDialog {
public:
    static constexpr UINT IDD = 148;
    static constexpr int IDC_ENTRY = 2215;
    static constexpr int kMaxEntry = 10;
    CPasswordDlg() : CDialog(IDD) {}
    void OnOK() override;
    std::string m_strEntry;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The guards: true at once without a lock file, else the dialog's answer.
bool AskSettingsPassword();
bool AskLockPassword();
