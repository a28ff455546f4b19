// Property sheets without Qt: a sheet is a modal dialog whose pages are
// dialogs of their own, shown one at a time under a row of tabs. The sheet
// decides every tab change: a page is made the first time its tab is shown,
// leaving a tab runs the page's exchange (a failure keeps the tab), OK
// exchanges the current page and then applies every page made during this
// run in tab order, Apply does the same and stays open (enabled while a page
// is marked modified), Cancel applies nothing. The runner gives the sheet a
// CPropertyPageHost that makes the pages' controls (the Qt view: a stacked
// widget under its own tab bar; the script runner: controls in memory).
#pragma once

#include "platform/Dialog.h"

#include <string>
#include <vector>

constexpr UINT ID_APPLY_NOW = 0x3021;

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // The tab text is the dialog resource's caption: a string id.
    CPropertyPage(UINT id, UINT captionId) : CDialog(id), m_nCaptionId(captionId) {}

    // The tab was selected (after the page was made); FALSE refuses it.
    virtual BOOL OnSetActive() { return TRUE; }
    // The tab is being left, or OK or Apply was pressed: the saving exchange.
    // FALSE keeps the page (the user has been told).
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // OK or Apply for a page that was made: OnOK stores the values, the
    // modified mark is cleared. FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // A page stores its values here; it never ends the sheet.
    void OnOK() override {}
    void OnCancel() override {}

    // The page's mark that enables the sheet's Apply button.
    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return m_bModified; }
    // Made during the current run of the sheet (its tab shown at least once).
    bool IsCreated() const { return m_bCreated; }
    UINT GetCaptionId() const { return m_nCaptionId; }
    CPropertySheet* GetSheet() const { return m_pSheet; }

private:
    friend class CPropertySheet;
    UINT m_nCaptionId;
    CPropertySheet* m_pSheet = nullptr;
    bool m_bModified = false;
    bool m_bCreated = false;
};

// What the runner does for a sheet's pages.
class CPropertyPageHost {
public:
    virtual ~CPropertyPageHost() = default;
    // The controls of page `index`, made the first time its tab is shown;
    // null leaves the page without controls (members are the truth).
    virtual CDialogSite* CreatePageSite(int index) = 0;
    // The page's controls are the ones shown, its tab the selected one.
    virtual void ShowPage(int index) = 0;
    virtual void EnableApply(bool enable) = 0;
};

class CPropertySheet : public CDialog {
public:
    // Sheets share one dialog id: the runner knows them by their class.
    static constexpr UINT kSheetDialogId = 0xFFFF;

    CPropertySheet(UINT captionId, int startPage = 0)
        : CDialog(kSheetDialogId), m_nCaptionId(captionId), m_nStartPage(startPage) {}

    // Pages are added in tab order; the sheet does not own them.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    UINT GetCaptionId() const { return m_nCaptionId; }
    // A sheet whose pages end it themselves shows no OK, Cancel or Apply.
    void SetButtonsHidden(bool hidden) { m_bButtonsHidden = hidden; }
    bool AreButtonsHidden() const { return m_bButtonsHidden; }

    // Makes and shows the start page.
    BOOL OnInitDialog() override;
    // A tab click: false when the page being left (or the new one) refused,
    // and then the old tab stays selected.
    bool SetActivePage(int index);
    // OK: the current page's exchange, then every made page applied in tab
    // order; the sheet closes with IDOK unless a page refused.
    void OnOK() override;
    // Apply: the same without closing; false when a page refused.
    bool OnApplyNow();
    void OnCancel() override;
    bool IsApplyEnabled() const;

    // The runner's part: the host for the pages, before OnInitDialog.
    void AttachPageHost(CPropertyPageHost* host) { m_pHost = host; }
    // Detaching (null) also detaches every page's controls.
    void AttachSite(CDialogSite* site) override;

private:
    friend class CPropertyPage;
    bool ApplyPages();
    void CreatePage(int index);
    void UpdateApply();

    UINT m_nCaptionId;
    int m_nStartPage;
    int m_nActive = -1;
    bool m_bButtonsHidden = false;
    std::vector<CPropertyPage*> m_pages;
    CPropertyPageHost* m_pHost = nullptr;
};
