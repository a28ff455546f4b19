// The single-category dictionary editor: it shows one category's entries,
// OK writes them by the editors' rules, Cancel writes nothing, and a category
// that cannot be written is reported with the dialog left open.

#include "SizeDataRoot.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/FileSettings.h"
#include "sizes/ui/DictionaryDlgs.h"
#include "tooldialogs/DictionaryEditing.h"
#include "tooldialogs/editing/TextDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Scripted runs of modal dialogs: a test queues a callback with CScriptDialogRunner, DoModal hands
// the dialog to it, and the callback plays the user by setting members and calling OnOK or
// OnCancel. The outcome is then judged by the dialog result, the bytes left on disk and the number
// of reports. The last test nests one dialog in another and also relies on process-wide dictionary
// settings, which it has to put back.
class DictTextDlgTest : public SizeDataRootTest {
protected:
    int Run(const std::string& category, std::function<void(CDictTextDlg&)> script) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CDictTextDlg>(IDD_DICT_TEXT, script);
        CDictTextDlg dlg;
        dlg.m_strExtension = ".d06";
        dlg.m_strCategory = category;
        const int result = dlg.DoModal();
        // The streamed front() is evaluated only when the check fails, so an empty problem list is
        // never indexed.
        EXPECT_TRUE(runner.Problems().empty()) << runner.Problems().front();
        return result;
    }
    CRecordingReporter m_reporter;
};

TEST_F(DictTextDlgTest, ShowsTheCategoryAndOkWritesItByTheEditorsRules) {
    PutFile("Dict/free.d06", "one\r\ntwo\r\n");
    EXPECT_EQ(Run("free", [](CDictTextDlg& dlg) {
                  EXPECT_EQ(dlg.m_strEntries, "one\r\ntwo");
                  // The Cancel run and the OK run use the same text, so only the button can
                  // explain the different file contents.
                  dlg.m_strEntries = " two\r\n\r\nthree \r\ntwo";
                  dlg.OnCancel();
              }),
              IDCANCEL);
    EXPECT_EQ(FileBytes("Dict/free.d06"), "one\r\ntwo\r\n");
    EXPECT_EQ(Run("free", [](CDictTextDlg& dlg) {
                  dlg.m_strEntries = " two\r\n\r\nthree \r\ntwo";
                  dlg.OnOK();
              }),
              IDOK);
    // Trimming gives two, three, two; the blank line goes, and of the two equal entries the later
    // one stays, leaving three, two.
    EXPECT_EQ(FileBytes("Dict/free.d06"), "three\r\ntwo\r\n");
    EXPECT_EQ(m_reporter.Count(), 0u);
}

TEST_F(DictTextDlgTest, ACategoryThatCannotBeWrittenIsReportedAndTheTextStays) {
    EXPECT_EQ(Run("../free", [this](CDictTextDlg& dlg) {
                  dlg.m_strEntries = "kept";
                  dlg.OnOK();
                  // The refused write must leave the dialog open, which is why the script still
                  // has to call OnCancel to end it.
                  EXPECT_FALSE(dlg.IsEnded());
                  EXPECT_EQ(m_reporter.Count(), 1u);
                  EXPECT_EQ(dlg.m_strEntries, "kept");
                  dlg.OnCancel();
              }),
              IDCANCEL);
    // Joined to the Dict folder, "../free" would land in the root, so this looks where an escaped
    // write would appear.
    EXPECT_FALSE(Exists("free.d06"));
}

// The text edit dialog's dictionary button edits the phrase category its
// list shows and lists the new phrases, sorted; Cancel there keeps the old ones.
TEST_F(DictTextDlgTest, TheTextDialogsButtonEditsThePhraseCategoryAndRelistsIt) {
    PutFile("Dict/garments.d06", "front\r\nback\r\n");
    PutFile("Dict/other.d06", "x\r\n");
    g_DictionaryNames[6] = "garments";
    RegisterDictionaryEditing();
    CScriptDialogRunner runner;
    runner.ExpectDialog<CTextEditDlg>(IDD_TEXT_EDIT, [&](CTextEditDlg& edit) {
        EXPECT_EQ(edit.m_Phrases, (std::vector<std::string>{"back", "front"}));
        // Queued from inside the outer script because the inner dialog opens only when
        // OnEditDictionary runs; each press needs its own expectation beforehand.
        runner.ExpectDialog<CDictTextDlg>(IDD_DICT_TEXT, [](CDictTextDlg& dlg) {
            EXPECT_EQ(dlg.m_strCategory, "garments");
            EXPECT_EQ(dlg.m_strEntries, "front\r\nback");
            dlg.m_strEntries = "front\r\nback\r\nsleeve";
            dlg.OnCancel();
        });
        edit.OnEditDictionary();
        EXPECT_EQ(edit.m_Phrases, (std::vector<std::string>{"back", "front"}));
        runner.ExpectDialog<CDictTextDlg>(IDD_DICT_TEXT, [](CDictTextDlg& dlg) {
            dlg.m_strEntries = "front\r\nback\r\nsleeve";
            dlg.OnOK();
        });
        edit.OnEditDictionary();
        EXPECT_EQ(edit.m_Phrases, (std::vector<std::string>{"back", "front", "sleeve"}));
        edit.OnCancel();
    });
    CTextEditDlg edit;
    EXPECT_EQ(edit.DoModal(), IDCANCEL);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(FileBytes("Dict/garments.d06"), "front\r\nback\r\nsleeve\r\n");
    EXPECT_EQ(FileBytes("Dict/other.d06"), "x\r\n");
    // The hook and the name array outlive the fixture, so both are reset to keep later tests
    // independent.
    SetDictionaryEditing(nullptr);
    g_DictionaryNames[6].clear();
}

}  // namespace
