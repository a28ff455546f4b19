/*
 * Lets the user edit the word lists of a dictionary, either category by category or one category
 * alone, and stores the category last used in g_DictionaryNames. The category editor keeps its
 * state in m_editor. A handler that needs the typed text reads the edit box first with
 * UpdateData(TRUE), then calls the editor and reports a failure. Where the shown category may have
 * changed, Show fills the controls again from the editor. The Edit functions at the end run the
 * dialogs modally and take over the category name on IDOK.
 */
#include "sizes/ui/DictionaryDlgs.h"

#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeStrings.h"
#include "tooldialogs/DictionaryEditing.h"

void CDictNameDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_DICT_NAME, m_strName); }

// CheckNewName gives the string id of a refusal, or 0 for a name that may be used; without an
// owner no check is made. The name is trimmed first, so " abc " is checked and handed back as
// "abc".
void CDictNameDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_strName = std::string(TrimChars(m_strName, " \t\r\n"));
    if (const UINT refused = m_pOwner ? m_pOwner->CheckNewName(m_strName) : 0) {
        GetMessageReporter().MessageBox(LoadResString(refused), std::string(), MB_OK);
        if (GetSite()) GetSite()->SetFocus(IDC_DICT_NAME, true);
        return;
    }
    EndDialog(IDOK);
}

void CEditDictDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_DICT_ENTRIES, m_editor.m_strEntries); }

BOOL CEditDictDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_editor.Begin(m_strExtension, m_strCategory);
    Show();
    return TRUE;
}

void CEditDictDlg::Show() {
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_DICT_CATEGORY);
        for (const std::string& category : m_editor.GetCategories()) site->AddString(IDC_DICT_CATEGORY, category);
        site->SetCurSel(IDC_DICT_CATEGORY, m_editor.GetSelection());
    }
    UpdateData(FALSE);
    // New is not in this list, so it is not switched off here when the editor has nothing to edit.
    for (int id : {IDC_DICT_CATEGORY, IDC_DICT_SAVE, IDC_DICT_SAVE_AS, IDC_DICT_DELETE, IDC_DICT_ENTRIES})
        EnableDlgItem(id, m_editor.CanEdit());
}

namespace {

void ReportDictSaveError(const std::string& category, const std::string& error) {
    GetMessageReporter().MessageBox(FormatResString(IDS_DICT_SAVE_ERROR, {category}) + "\r\n" + error, std::string(),
                                    MB_OK | MB_ICONERROR);
}

}  // namespace

void CEditDictDlg::Report(bool saved, const std::string& error) const {
    if (!saved) ReportDictSaveError(m_editor.GetCategory(), error);
}

void CEditDictDlg::OnSelectCategory(int index) {
    UpdateData(TRUE);
    std::string error;
    // The error text is passed by reference and read after Select has returned, so the order in
    // which the two arguments are evaluated does not matter.
    Report(m_editor.Select(index, &error), error);
    Show();
}

void CEditDictDlg::OnSave() {
    UpdateData(TRUE);
    std::string error;
    Report(m_editor.Save(&error), error);
}

void CEditDictDlg::OnNew() {
    CDictNameDlg name(&m_editor);
    if (name.DoModal() != IDOK) return;
    // Read after the name dialog, so a cancelled name leaves the editor's entries text as it was.
    UpdateData(TRUE);
    std::string error;
    Report(m_editor.New(name.m_strName, &error), error);
    Show();
    if (GetSite()) GetSite()->SetFocus(IDC_DICT_ENTRIES, false);
}

void CEditDictDlg::OnSaveAs() {
    CDictNameDlg name(&m_editor);
    if (name.DoModal() != IDOK) return;
    UpdateData(TRUE);
    std::string error;
    Report(m_editor.SaveAs(name.m_strName, &error), error);
    Show();
}

// The edit box is not read here: Show replaces its text with that of the category the editor is on
// after the deletion.
void CEditDictDlg::OnDelete() {
    m_editor.Delete();
    Show();
}

// The category is taken after Ok has run, and the dialog closes even when the save was reported as
// failed.
void CEditDictDlg::OnOK() {
    UpdateData(TRUE);
    std::string error;
    Report(m_editor.Ok(&error), error);
    m_strCategory = m_editor.GetCategory();
    EndDialog(IDOK);
}

void CDictTextDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_DICT_ENTRIES, m_strEntries); }

BOOL CDictTextDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strEntries = JoinDictEntries(ReadDictCategory(m_strExtension, m_strCategory));
    UpdateData(FALSE);
    return TRUE;
}

void CDictTextDlg::OnOK() {
    UpdateData(TRUE);
    std::string error;
    if (!WriteDictCategory(m_strExtension, m_strCategory, EditorEntries(m_strEntries), &error)) {
        ReportDictSaveError(m_strCategory, error);
        return;
    }
    EndDialog(IDOK);
}

namespace {

// The editor 171 for the dialogs below the windows (the piece-information
// dialog's dictionary buttons).
class CEditDictEditing : public CDictionaryEditing {
public:
    bool EditDictionary(const std::string& extension) override { return EditCurrentDictionary(extension); }
    bool EditDictionaryEntries(const std::string& extension) override { return EditCurrentCategory(extension); }
};

}  // namespace

void RegisterDictionaryEditing() {
    // Static, because SetDictionaryEditing gets a bare pointer that must outlive this call.
    static CEditDictEditing editing;
    SetDictionaryEditing(&editing);
}

bool EditCurrentDictionary(const std::string& extension) {
    const int index = DictExtensionIndex(extension);
    if (index < 0) return false;
    CEditDictDlg dlg;
    dlg.m_strExtension = extension;
    dlg.m_strCategory = g_DictionaryNames[index];
    if (dlg.DoModal() != IDOK) return false;
    // The name is stored before EnsureDictCategory runs, so that call works with the new choice.
    // Cancel and an unknown extension leave g_DictionaryNames as it was.
    g_DictionaryNames[index] = dlg.m_strCategory;
    EnsureDictCategory(extension);
    return true;
}

bool EditCurrentCategory(const std::string& extension) {
    const int index = DictExtensionIndex(extension);
    if (index < 0) return false;
    // The category the phrase lists show; with none yet, a new one.
    EnsureDictCategory(extension);
    CDictTextDlg dlg;
    dlg.m_strExtension = extension;
    dlg.m_strCategory = g_DictionaryNames[index].empty() ? std::string("new") : g_DictionaryNames[index];
    if (dlg.DoModal() != IDOK) return false;
    g_DictionaryNames[index] = dlg.m_strCategory;
    return true;
}
