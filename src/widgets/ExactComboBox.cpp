/*
 * Holds the texts in a sorted vector and, after each change, clears the attached dialog control
 * and fills it again from that vector; unattached, it works on the vector alone.
 */
#include "widgets/ExactComboBox.h"

#include "platform/Dialog.h"

#include <algorithm>

void CExactComboBox::Attach(CDialog* dlg, int id) {
    m_pDlg = dlg;
    m_nID = id;
    Fill();
}

void CExactComboBox::Fill() const {
    CDialogSite* site = m_pDlg ? m_pDlg->GetSite() : nullptr;
    if (!site) return;
    site->ResetContent(m_nID);
    for (const std::string& item : m_items) site->AddString(m_nID, item);
}

int CExactComboBox::AddString(const std::string& text) {
    // After the equal ones already there, in byte order.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), text);
    // The index is taken before the insert, which may invalidate the iterator: adding "b" to {a,
    // b, c} finds the place before c and returns 2.
    const int index = static_cast<int>(at - m_items.begin());
    m_items.insert(at, text);
    Fill();
    return index;
}

void CExactComboBox::ResetContent() {
    m_items.clear();
    Fill();
}

std::string CExactComboBox::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)] : std::string();
}

int CExactComboBox::FindExact(const std::string& text) const {
    const auto at = std::find(m_items.begin(), m_items.end(), text);
    return at == m_items.end() ? -1 : static_cast<int>(at - m_items.begin());
}
