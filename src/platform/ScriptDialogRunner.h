// The dialog runner of the tests: each modal dialog is answered by the next
// script in a queue, which sets the dialog's members and calls OnOK or
// OnCancel. Members are the truth here: data exchange leaves them alone, and
// validation (DDV) still runs on OK. Installs itself while it lives.
#pragma once

#include "platform/Dialog.h"
#include "platform/PropertySheet.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Controls kept in memory for the script runner: what a handler sets can be
// read back, by the dialog or by the test. ExchangesData is false unless a
// test turns it on to exercise a dialog's DDX on the stored texts.
class CScriptDialogSite : public CDialogSite {
public:
    struct CControl {
        std::string text;
        int check = 0;
        int curSel = -1;
        std::vector<std::string> items;
        bool enabled = true;
        bool visible = true;
        std::vector<int> selected;  // rows of a list with several selected
        int selStart = -1, selEnd = -1;  // an edit box's selection; -1: the caret at the end
        CRect screenRect;                // set by a test for GetControlScreenRect
    };

    explicit CScriptDialogSite(bool exchangesData = false) : m_bExchange(exchangesData) {}
    bool ExchangesData() const override { return m_bExchange; }
    bool HasControl(int id) const override { return m_controls.count(id) != 0; }
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& utf8) override { m_controls[id].text = utf8; }
    int GetCheck(int id) const override;
    void SetCheck(int id, int check) override { m_controls[id].check = check; }
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override { m_controls[id].curSel = index; }
    void ResetContent(int id) override;
    void AddString(int id, const std::string& utf8) override { m_controls[id].items.push_back(utf8); }
    void EnableControl(int id, bool enable) override { m_controls[id].enabled = enable; }
    void ShowControl(int id, bool show) override { m_controls[id].visible = show; }
    void SetFocus(int id, bool selectAll) override {
        m_nFocus = id;
        m_bFocusSelectsAll = selectAll;
    }
    bool GetSel(int id, int index) const override;
    void SetSel(int id, int index, bool selected) override;
    void EndModal(int) override {}
    void SetEditSel(int id, int start, int end) override {
        m_controls[id].selStart = start;
        m_controls[id].selEnd = end;
    }
    void ReplaceSel(int id, const std::string& utf8) override;
    bool GetControlScreenRect(int id, CRect* rect) const override;
    void SetControlScreenRect(int id, const CRect& rect) { m_controls[id].screenRect = rect; }
    void MoveWindowTo(CPoint topLeft) override {
        m_windowPos = topLeft;
        ++m_nActivations;
    }
    void ActivateWindow() override { ++m_nActivations; }
    // No window until a test or the dialog gives it a rectangle.
    bool GetWindowScreenRect(CRect* rect) const override {
        if (m_bHasWindowRect) *rect = m_windowRect;
        return m_bHasWindowRect;
    }
    void SetWindowScreenRect(const CRect& rect) override {
        m_windowRect = rect;
        m_bHasWindowRect = true;
    }
    CPoint WindowPos() const { return m_windowPos; }
    int Activations() const { return m_nActivations; }
    // The control that last took the focus (0 none), and whether its text was selected.
    int Focus() const { return m_nFocus; }
    bool FocusSelectsAll() const { return m_bFocusSelectsAll; }
    // A control as the dialog left it (an empty one when never touched).
    CControl Control(int id) const;

private:
    bool m_bExchange;
    std::map<int, CControl> m_controls;
    CPoint m_windowPos;
    CRect m_windowRect;
    bool m_bHasWindowRect = false;
    int m_nActivations = 0;
    int m_nFocus = 0;
    bool m_bFocusSelectsAll = false;
};

// The pages of a sheet run by the script runner: each made page gets controls
// in memory of its own (exchanging data as the runner says).
class CScriptPageHost : public CPropertyPageHost {
public:
    explicit CScriptPageHost(bool exchangesData) : m_bExchange(exchangesData) {}
    CDialogSite* CreatePageSite(int index) override;
    void ShowPage(int index) override { m_nShown = index; }
    void EnableApply(bool enable) override { m_bApply = enable; }
    int Shown() const { return m_nShown; }
    bool ApplyEnabled() const { return m_bApply; }

private:
    bool m_bExchange;
    std::map<int, std::unique_ptr<CScriptDialogSite>> m_sites;
    int m_nShown = -1;
    bool m_bApply = false;
};

class CScriptDialogRunner : public CDialogRunner {
public:
    using Script = std::function<void(CDialog& dlg, CScriptDialogSite& site)>;

    CScriptDialogRunner();
    ~CScriptDialogRunner() override;
    CScriptDialogRunner(const CScriptDialogRunner&) = delete;
    CScriptDialogRunner& operator=(const CScriptDialogRunner&) = delete;

    // Answers the next dialog, which must have this id.
    void Expect(UINT id, Script script);
    // The same for a dialog of class T: the script gets it as a T.
    template <class T, class F>
    void ExpectDialog(UINT id, F script) {
        Expect(id, [this, id, script](CDialog& dlg, CScriptDialogSite& site) {
            if (T* typed = dynamic_cast<T*>(&dlg)) {
                if constexpr (std::is_invocable_v<F, T&, CScriptDialogSite&>) script(*typed, site);
                else script(*typed);
            } else {
                NoteProblem("dialog " + std::to_string(id) + " is not of the expected class");
            }
        });
    }
    // A dialog with no script left: IDOK runs OnOK, anything else OnCancel
    // (the initial choice). Either way it is noted as a problem unless
    // SetUnscriptedAllowed(true).
    void SetDefaultAnswer(int answer) { m_nDefaultAnswer = answer; }
    void SetUnscriptedAllowed(bool allowed) { m_bUnscriptedAllowed = allowed; }
    // Let data exchange use the stored control texts.
    void SetExchangesData(bool exchange) { m_bExchange = exchange; }

    int RunModal(CDialog& dlg) override;
    // Modeless windows open only once a test allows them: each gets controls
    // in memory of its own until it closes.
    void SetModelessAllowed(bool allowed) { m_bModelessAllowed = allowed; }
    int OpenModeless(CDialog& dlg) override;
    void CloseModeless(CDialog& dlg) override;
    // The controls of an open modeless window, null when it is not open.
    CScriptDialogSite* ModelessSite(const CDialog& dlg) const;

    // Ids of the dialogs run, in order.
    const std::vector<UINT>& Opened() const { return m_opened; }
    std::size_t PendingScripts() const { return m_scripts.size(); }
    // Scripts that did not fit: an unexpected id, a dialog left open, a
    // dialog without a script. Empty when every dialog went as scripted.
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    void NoteProblem(std::string text) { m_problems.push_back(std::move(text)); }

    struct CEntry {
        UINT id;
        Script script;
    };
    std::deque<CEntry> m_scripts;
    std::vector<UINT> m_opened;
    std::vector<std::string> m_problems;
    int m_nDefaultAnswer = IDCANCEL;
    bool m_bUnscriptedAllowed = false;
    bool m_bExchange = false;
    bool m_bModelessAllowed = false;
    std::map<const CDialog*, std::unique_ptr<CScriptDialogSite>> m_modeless;
    CDialogRunner* m_previous;
};
