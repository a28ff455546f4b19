// CExactComboBox: a drop-down list of texts kept sorted as they are added (as
// a sorted combo box keeps them), with FindExact, the index of the first item
// whose text equals a string exactly, letter case included. Attached to a
// control of a running dialog, it fills that control too.
#pragma once

#include <string>
#include <vector>

class CDialog;

class CExactComboBox {
public:
    void Attach(CDialog* dlg, int id);
    // The index the text was inserted at.
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item's text; empty for an index out of range.
    std::string GetText(int index) const;
    // -1 when no item equals the text.
    int FindExact(const std::string& text) const;

private:
    void Fill() const;

    CDialog* m_pDlg = nullptr;
    int m_nID = 0;
    std::vector<std::string> m_items;
};
