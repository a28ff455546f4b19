// Modal dialogs without Qt: CDialog holds a dialog's members, its data
// exchange and its handlers; DoModal goes through the program-wide
// CDialogRunner (QtDialogRunner.cpp shows the dialog's Qt view; tests install
// a CScriptDialogRunner). A running dialog reaches its controls, by control
// id, through the CDialogSite the runner gives it.
#pragma once

#include "platform/MessageReporter.h"  // IDOK, IDCANCEL: the results of dialogs too
#include "platform/Types.h"

#include <string>

// The controls of a running dialog and the way to close it. The Qt site
// finds the control whose object name is "c<id>".
class CDialogSite {
public:
    virtual ~CDialogSite() = default;
    // False when data exchange leaves the controls alone and the members are
    // the truth (the script runner).
    virtual bool ExchangesData() const = 0;
    virtual bool HasControl(int id) const = 0;
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& utf8) = 0;
    // 0 clear, 1 checked, 2 indeterminate.
    virtual int GetCheck(int id) const = 0;
    virtual void SetCheck(int id, int check) = 0;
    // Selected row of a combo or list box, -1 for none.
    virtual int GetCurSel(int id) const = 0;
    virtual void SetCurSel(int id, int index) = 0;
    virtual void ResetContent(int id) = 0;
    virtual void AddString(int id, const std::string& utf8) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void ShowControl(int id, bool show) = 0;
    // Moves the keyboard focus to a control; selectAll marks an edit box's whole
    // text, so the user's next keys replace a refused entry (a grid opens its
    // current cell's edit so, as a dialog opening on it does).
    virtual void SetFocus(int id, bool selectAll) = 0;
    // Lists that allow several selected rows.
    virtual bool GetSel(int id, int index) const = 0;
    virtual void SetSel(int id, int index, bool selected) = 0;
    // Closes the view; the dialog has already recorded its result.
    virtual void EndModal(int result) = 0;
    // Edit boxes: the selection (byte offsets of the UTF-8 text, end exclusive)
    // and its replacement, the caret then after the new text. The defaults
    // keep no selection and append.
    virtual void SetEditSel(int /*id*/, int /*start*/, int /*end*/) {}
    virtual void ReplaceSel(int id, const std::string& utf8) { SetText(id, GetText(id) + utf8); }
    // A control's rectangle on the screen; false when it has none.
    virtual bool GetControlScreenRect(int /*id*/, CRect* /*rect*/) const { return false; }
    // The dialog's window: its top-left corner to a screen point, then shown
    // on top and given the focus (BringToTop) or just given the focus.
    virtual void MoveWindowTo(CPoint /*topLeft*/) {}
    // The window's client area on the screen, and a new place and size for
    // it; false (nothing) where there is no window.
    virtual bool GetWindowScreenRect(CRect* /*rect*/) const { return false; }
    virtual void SetWindowScreenRect(const CRect& /*rect*/) {}
    virtual void ActivateWindow() {}
    // The window the controls live in, for the platform's own use (a parent
    // for further windows); null when there is none.
    virtual void* NativeWindow() const { return nullptr; }
};

class CDialog;

// Carries the direction of one UpdateData pass. A DDX or DDV function that
// finds bad input tells the user and calls Fail, which ends the pass.
class CDataExchange {
public:
    CDataExchange(CDialog* dlg, bool saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    // The controls to exchange with, null when the members are the truth.
    CDialogSite* Site() const;
    [[noreturn]] void Fail();

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls to members, then validate
};

// Base of every modal dialog. The id names the dialog (and its Qt view).
class CDialog {
public:
    explicit CDialog(UINT id) : m_nID(id) {}
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    UINT GetDialogId() const { return m_nID; }

    // Runs the dialog through the program-wide runner and returns the value
    // given to EndDialog (IDOK, IDCANCEL, ...), or -1 when it cannot run.
    virtual int DoModal();
    // A modeless window through the runner; 1 when it opened. DestroyWindow
    // closes it (nothing when none is open).
    int CreateModeless(CDialog* parent = nullptr);
    void DestroyWindow();
    // The dialog whose window parents the modeless window (null: none).
    CDialog* GetModelessParent() const { return m_pModelessParent; }
    bool IsModelessOpen() const { return m_bModeless; }

    // Called once the controls exist: fills them from the members.
    virtual BOOL OnInitDialog();
    // The OK button: members from the controls; ends with IDOK when valid.
    virtual void OnOK();
    // The Cancel button, Escape and the close box: ends with IDCANCEL.
    virtual void OnCancel();

    // true: controls to members and validation; false: members to controls.
    // False when validation failed (the user has been told).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result);
    bool IsEnded() const { return m_bEnded; }
    int GetResult() const { return m_nResult; }

    // Controls by id; without a site (or a control) reads give empty values.
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& utf8);
    int GetDlgItemInt(int id, BOOL* translated = nullptr) const;
    void SetDlgItemInt(int id, int value);
    UINT IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, UINT check);
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    CDialogSite* GetSite() const { return m_pSite; }

    // For runners: attach the site before OnInitDialog, detach (null) after
    // the dialog has ended. Attaching clears the previous result.
    virtual void AttachSite(CDialogSite* site);

protected:
    // Pairs members with controls through the DDX_ and DDV_ functions.
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    UINT m_nID;
    CDialogSite* m_pSite = nullptr;
    int m_nResult = -1;
    bool m_bEnded = false;
    bool m_bModeless = false;
    CDialog* m_pModelessParent = nullptr;
};

// Runs a dialog modally: attaches a site, calls OnInitDialog, lets the user
// (or a script) work until EndDialog, detaches the site, returns the result.
class CDialogRunner {
public:
    virtual ~CDialogRunner() = default;
    virtual int RunModal(CDialog& dlg) = 0;
    // A modeless window for the dialog: attaches a site, calls OnInitDialog and
    // shows it; 1 when it is open. Closing detaches the site and destroys the
    // window. A runner without modeless windows opens none.
    virtual int OpenModeless(CDialog&) { return 0; }
    virtual void CloseModeless(CDialog&) {}
};

CDialogRunner* GetDialogRunner();
// Installs a runner (the caller keeps ownership) and returns the previous one.
CDialogRunner* SetDialogRunner(CDialogRunner* runner);

// Data exchange between members and controls. Numbers are written and read
// locale-independently; text that is no number fails the exchange.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Validation of members when saving; fails with the usual message.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue);
