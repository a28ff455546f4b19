// The property sheet's model: lazy pages, exchange on leaving a tab, apply
// of the pages made during the run, Apply driven by the modified marks.
#include "platform/PropertySheet.h"

BOOL CPropertyPage::OnApply() {
    OnOK();
    // Clears the mark after OnOK, so changes OnOK itself might mark do not leave it set.
    SetModified(FALSE);
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
    m_bModified = changed != FALSE;
    // A page not yet added to a sheet only records the mark.
    if (m_pSheet) m_pSheet->UpdateApply();
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    // The page must not be null and has to outlive its use by the sheet, which keeps the bare
    // pointer.
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

void CPropertySheet::CreatePage(int index) {
    CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
    if (page->m_bCreated) return;
    // Set before OnInitDialog, so a call that comes back here for the same page returns at once.
    // The site is attached first, so it is in place when the page initialises.
    page->m_bCreated = true;
    page->AttachSite(m_pHost ? m_pHost->CreatePageSite(index) : nullptr);
    page->OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog() {
    // Clearing the marks makes a second run of the same sheet create its pages again.
    for (CPropertyPage* page : m_pages) {
        page->m_bCreated = false;
        page->m_bModified = false;
    }
    m_nActive = -1;
    if (m_pages.empty()) return TRUE;
    const int start = m_nStartPage >= 0 && m_nStartPage < GetPageCount() ? m_nStartPage : 0;
    CreatePage(start);
    m_nActive = start;
    m_pages[static_cast<std::size_t>(start)]->OnSetActive();
    if (m_pHost) m_pHost->ShowPage(start);
    UpdateApply();
    return TRUE;
}

bool CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return false;
    if (index == m_nActive) return true;
    CPropertyPage* current = GetActivePage();
    // The current page can refuse to be left; the host is then told to show it again, since its
    // tab may already have moved.
    if (current && !current->OnKillActive()) {
        if (m_pHost) m_pHost->ShowPage(m_nActive);
        return false;
    }
    CreatePage(index);
    if (!m_pages[static_cast<std::size_t>(index)]->OnSetActive()) {
        if (m_pHost) m_pHost->ShowPage(m_nActive);
        return false;
    }
    // Changes only after both pages have agreed, so m_nActive stays on the old page after a
    // refusal.
    m_nActive = index;
    if (m_pHost) m_pHost->ShowPage(index);
    return true;
}

bool CPropertySheet::ApplyPages() {
    CPropertyPage* current = GetActivePage();
    // The visible page goes first through the same check as on a tab change, and nothing is
    // applied if it refuses.
    if (current && !current->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<std::size_t>(i)];
        // Pages not opened in this run were never initialised and have nothing to apply.
        if (!page->m_bCreated) continue;
        if (!page->OnApply()) {
            // Tries to bring the refusing page to the front. Pages before it have already been
            // applied and stay so.
            SetActivePage(i);
            return false;
        }
    }
    UpdateApply();
    return true;
}

void CPropertySheet::OnOK() {
    if (ApplyPages()) EndDialog(IDOK);
}

bool CPropertySheet::OnApplyNow() { return ApplyPages(); }

void CPropertySheet::OnCancel() {
    for (CPropertyPage* page : m_pages)
        if (page->m_bCreated) page->OnCancel();
    EndDialog(IDCANCEL);
}

bool CPropertySheet::IsApplyEnabled() const {
    for (const CPropertyPage* page : m_pages)
        if (page->m_bCreated && page->m_bModified) return true;
    return false;
}

void CPropertySheet::UpdateApply() {
    if (m_pHost) m_pHost->EnableApply(IsApplyEnabled());
}

void CPropertySheet::AttachSite(CDialogSite* site) {
    if (!site) {
        // Pages are detached before the sheet itself, and with m_pHost cleared later calls to
        // UpdateApply do nothing.
        for (CPropertyPage* page : m_pages) page->AttachSite(nullptr);
        m_pHost = nullptr;
    }
    CDialog::AttachSite(site);
}
