// Modal dialogs run by the script runner, and data exchange on in-memory
// controls.
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"

#include <gtest/gtest.h>

namespace {

// Runs dialogs without a user: each test queues callbacks on a CScriptDialogRunner, and DoModal
// hands the opened dialog to the callback that matches it. The callback runs after OnInitDialog,
// plays the user by setting members or control texts, and has to end the dialog through OnOK or
// OnCancel. Scripts are therefore queued before DoModal is called. Unless a test turns on
// SetExchangesData, the members set by a script stand as they are and only validation acts on
// them.
constexpr UINT IDD_OFFSET = 709;
constexpr UINT IDD_CONFIRM = 710;
constexpr int IDC_NAME = 1001;
constexpr int IDC_WIDTH = 1002;
constexpr int IDC_LENGTH = 1003;
constexpr int IDC_BOTH_SIDES = 1004;
constexpr int IDC_KIND = 1005;

// A small dialog of the kind the tools open: members, exchange, validation,
// and a handler that opens a nested confirmation dialog.
class COffsetDlg : public CDialog {
public:
    COffsetDlg() : CDialog(IDD_OFFSET) {}
    std::string m_strName = "offset";
    int m_nWidth = 10;
    double m_dLength = 1.5;
    int m_bBothSides = 1;
    int m_nKind = 2;
    int m_nInitCalls = 0;
    int m_nConfirm = 0;

    BOOL OnInitDialog() override {
        ++m_nInitCalls;
        CDialog::OnInitDialog();
        // Emptying the list first makes the three strings its whole content, which the exchange
        // test counts through the site.
        GetSite()->ResetContent(IDC_KIND);
        for (const char* k : {"a", "b", "c"}) GetSite()->AddString(IDC_KIND, k);
        return TRUE;
    }
    void OnOK() override {
        // A width of 25 goes straight to the base class, while 500 asks first. Any answer but IDOK
        // returns before CDialog::OnOK, so the dialog stays open and OnOK can be called again.
        if (m_nWidth > 100) {
            CDialog confirm(IDD_CONFIRM);
            m_nConfirm = confirm.DoModal();
            if (m_nConfirm != IDOK) return;
        }
        CDialog::OnOK();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_WIDTH, m_nWidth);
        // Has to follow the DDX_Text of the same member, since it checks the value just stored. A
        // failure stops the exchange here: typing 1001 leaves 1001 in m_nWidth, and m_dLength
        // keeps its old value.
        DDV_MinMaxInt(pDX, m_nWidth, 1, 1000);
        DDX_Text(pDX, IDC_LENGTH, m_dLength);
        DDX_Check(pDX, IDC_BOTH_SIDES, m_bBothSides);
        DDX_CBIndex(pDX, IDC_KIND, m_nKind);
    }
};

}  // namespace

TEST(DialogTest, ScriptSetsMembersAndPressesOk) {
    CScriptDialogRunner runner;
    runner.ExpectDialog<COffsetDlg>(IDD_OFFSET, [](COffsetDlg& dlg) {
        EXPECT_EQ(dlg.m_nInitCalls, 1);
        dlg.m_nWidth = 25;
        dlg.m_strName = "seam";
        dlg.OnOK();
    });
    COffsetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nWidth, 25);
    EXPECT_EQ(dlg.m_strName, "seam");
    // The site exists only while the dialog runs, so code that uses GetSite() belongs in handlers
    // and scripts.
    EXPECT_EQ(dlg.GetSite(), nullptr);
    EXPECT_EQ(runner.Opened(), std::vector<UINT>{IDD_OFFSET});
    EXPECT_TRUE(runner.Problems().empty());
}

TEST(DialogTest, ValidationKeepsTheDialogOpenUntilCancel) {
    // Declared before the scope that takes its address, so the table outlives that scope.
    const CStringTable texts{{46201, "请输入一个介于 %1 和 %2 之间的整数。"}};
    CStringSourceScope language(&texts);
    CRecordingReporter reporter;
    CScriptDialogRunner runner;
    runner.ExpectDialog<COffsetDlg>(IDD_OFFSET, [](COffsetDlg& dlg) {
        // 0 lies below the minimum of 1, so OnOK reports one message and returns with the dialog
        // still open. OnCancel then ends it without a second message.
        dlg.m_nWidth = 0;
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        dlg.OnCancel();
    });
    COffsetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.Last().text, "请输入一个介于 1 和 1000 之间的整数。");
    EXPECT_TRUE(runner.Problems().empty());
}

TEST(DialogTest, NestedDialogsTakeTheNextScripts) {
    CScriptDialogRunner runner;
    // This script is still running when the confirmations open, so they take the two scripts
    // queued behind it, in order: Cancel, then OK. The width 500 is over 100, which triggers the
    // question, yet within 1 to 1000, so validation passes.
    runner.ExpectDialog<COffsetDlg>(IDD_OFFSET, [](COffsetDlg& dlg) {
        dlg.m_nWidth = 500;
        dlg.OnOK();  // opens the confirmation, which says Cancel
        EXPECT_FALSE(dlg.IsEnded());
        dlg.OnOK();  // asks again, OK this time
    });
    runner.Expect(IDD_CONFIRM, [](CDialog& confirm, CScriptDialogSite&) { confirm.OnCancel(); });
    runner.Expect(IDD_CONFIRM, [](CDialog& confirm, CScriptDialogSite&) { confirm.OnOK(); });
    COffsetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nConfirm, IDOK);
    EXPECT_EQ(runner.Opened(), (std::vector<UINT>{IDD_OFFSET, IDD_CONFIRM, IDD_CONFIRM}));
    EXPECT_TRUE(runner.Problems().empty());
}

TEST(DialogTest, UnscriptedAndMisfitDialogsAreReported) {
    CScriptDialogRunner runner;
    COffsetDlg unscripted;
    EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
    ASSERT_EQ(runner.Problems().size(), 1u);

    runner.Expect(IDD_CONFIRM, [](CDialog& dlg, CScriptDialogSite&) { dlg.OnOK(); });
    COffsetDlg wrongId;
    EXPECT_EQ(wrongId.DoModal(), IDCANCEL);
    EXPECT_EQ(runner.PendingScripts(), 1u);  // the script waits for its own dialog
    ASSERT_EQ(runner.Problems().size(), 2u);

    CScriptDialogRunner inner;
    inner.Expect(IDD_OFFSET, [](CDialog&, CScriptDialogSite&) {});  // forgets to end it
    // The default answer serves only dialogs that have no script. leftOpen had one that returned
    // without ending it, so it gives IDCANCEL and one problem; byDefault finds none queued and
    // gives IDOK with no new problem.
    inner.SetDefaultAnswer(IDOK);
    inner.SetUnscriptedAllowed(true);
    COffsetDlg leftOpen;
    EXPECT_EQ(leftOpen.DoModal(), IDCANCEL);
    COffsetDlg byDefault;
    EXPECT_EQ(byDefault.DoModal(), IDOK);
    EXPECT_EQ(inner.Problems().size(), 1u);
}

TEST(DialogTest, ExchangeWithControlsParsesAndFormatsNumbers) {
    CRecordingReporter reporter;
    CScriptDialogRunner runner;
    runner.SetExchangesData(true);
    // width2 and length2 are the members expected after DoModal. They show how far the exchange
    // got: "4x" changes neither, while "1,5" fails after the width 5 has been stored.
    struct Case { const char* name; std::string width; std::string length; bool ok; int width2; double length2; };
    const Case cases[] = {
        {"plain", "42", "2.25", true, 42, 2.25},
        {"blanks and sign", " +7 ", " -0.5 ", true, 7, -0.5},
        {"not an integer", "4x", "1", false, 10, 1.5},
        {"not a number", "5", "1,5", false, 5, 1.5},
        {"infinity", "5", "inf", false, 5, 1.5},
        {"out of range", "1001", "1", false, 1001, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.ExpectDialog<COffsetDlg>(IDD_OFFSET, [&](COffsetDlg& dlg, CScriptDialogSite& site) {
            // Members went to the controls on init.
            EXPECT_EQ(site.GetText(IDC_WIDTH), "10");
            EXPECT_EQ(site.GetText(IDC_LENGTH), "1.5");
            EXPECT_EQ(site.GetCheck(IDC_BOTH_SIDES), 1);
            EXPECT_EQ(site.Control(IDC_KIND).items.size(), 3u);
            site.SetText(IDC_WIDTH, c.width);
            site.SetText(IDC_LENGTH, c.length);
            site.SetCurSel(IDC_KIND, 0);
            // OnOK compares the member with 100 before the base class reads the controls. It still
            // holds 10 then, so no confirmation opens, not even for the text 1001.
            dlg.OnOK();
            if (!dlg.IsEnded()) dlg.OnCancel();
        });
        COffsetDlg dlg;
        // The reporter is shared by all cases, so each one compares against the count at its own
        // start.
        std::size_t boxes = reporter.Count();
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(reporter.Count(), boxes + (c.ok ? 0 : 1));
        EXPECT_EQ(dlg.m_nWidth, c.width2);
        EXPECT_EQ(dlg.m_dLength, c.length2);
        // The list index is exchanged last, so a failed case never reaches it.
        if (c.ok) {
            EXPECT_EQ(dlg.m_nKind, 0);
        }
    }
    EXPECT_TRUE(runner.Problems().empty());
}

TEST(DialogTest, NoRunnerMeansTheDialogCannotRun) {
    CDialogRunner* saved = SetDialogRunner(nullptr);
    COffsetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    // The runner setting is program-wide, so it is put back for the tests that follow.
    SetDialogRunner(saved);
}
