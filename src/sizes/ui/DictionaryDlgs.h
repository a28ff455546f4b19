// The dictionary editor (171) and its name dialog (119) on CDictionaryEditor:
// the categories of one dictionary in a combo box, the shown category's
// entries in a multi-line edit; New and Save as ask for a name.
#pragma once

#include "platform/Dialog.h"
#include "sizes/DictionaryEditor.h"

#include <string>

constexpr UINT IDD_EDIT_DICT = 171;
constexpr UINT IDD_DICT_NAME = 119;
constexpr UINT IDD_DICT_TEXT = 188;
constexpr int IDC_DICT_CATEGORY = 2046;
constexpr int IDC_DICT_NEW = 2042;
constexpr int IDC_DICT_SAVE = 2044;
constexpr int IDC_DICT_SAVE_AS = 2038;
constexpr int IDC_DICT_DELETE = 2048;
constexpr int IDC_DICT_ENTRIES = 2378;
constexpr int IDC_DICT_NAME = 2036;

class CDictNameDlg : public CDialog {
public:
    explicit CDictNameDlg(const CDictionaryEditor* owner) : CDialog(IDD_DICT_NAME), m_pOwner(owner) {}
    // An empty name or one the editor has already is refused with its message.
    void OnOK() override;
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CDictionaryEditor* m_pOwner;
};

class CEditDictDlg : public CDialog {
public:
    CEditDictDlg() : CDialog(IDD_EDIT_DICT) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectCategory(int index);
    void OnSave();
    void OnNew();
    void OnSaveAs();
    void OnDelete();
    // The editor behind the controls (its entries text is what the edit box shows).
    CDictionaryEditor& GetEditor() { return m_editor; }

    // In: the dictionary's extension and its current category; out (IDOK):
    // the category shown last.
    std::string m_strExtension;
    std::string m_strCategory;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Show();
    void Report(bool saved, const std::string& error) const;

    CDictionaryEditor m_editor;
};

// The single-category editor (188): one category's entries in a multi-line
// edit; OK writes them by the editors' rules. A category that cannot be
// written is reported and the dialog stays open with the text.
class CDictTextDlg : public CDialog {
public:
    CDictTextDlg() : CDialog(IDD_DICT_TEXT) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: the dictionary's extension and the category to edit.
    std::string m_strExtension;
    std::string m_strCategory;
    std::string m_strEntries;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Runs the dictionary editor on the current category of the extension's
// dictionary; on OK the shown category becomes current. True on OK.
bool EditCurrentDictionary(const std::string& extension);
// Runs the single-category editor on the current category of the
// extension's dictionary. True when its entries were written.
bool EditCurrentCategory(const std::string& extension);
// Lends the editor to the dialogs of the lower tiers (CDictionaryEditing).
void RegisterDictionaryEditing();
