// The property sheet's lifecycle driven by the script runner: pages made on
// first show, the exchange on leaving a tab (a refused number keeps the tab),
// OK and Apply applying the made pages in tab order, Apply following the
// modified marks, Cancel applying nothing.
#include "platform/PropertySheet.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int IDC_VALUE = 1000;

// Set to the fixture's log in SetUp and cleared in TearDown. The pages use it without a null
// check, so they may be initialised or applied only while a fixture is alive.
std::vector<std::string>* g_log = nullptr;

// A page that records when it is made and when it is applied, and has one number field to
// exchange. The three pages share the control id, so a test reaches a field through the site of
// its own page.
class CLogPage : public CPropertyPage {
public:
    CLogPage(UINT id, std::string name) : CPropertyPage(id, 0), m_name(std::move(name)) {}
    BOOL OnInitDialog() override {
        g_log->push_back("init " + m_name);
        return CPropertyPage::OnInitDialog();
    }
    // Logs the apply and does not call the base class.
    void OnOK() override { g_log->push_back("apply " + m_name); }
    double m_dValue = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_VALUE, m_dValue); }

private:
    std::string m_name;
};

// The sheet is handed pointers to its own members, so the pages live as long as the sheet and keep
// their values between runs. The order of the AddPage calls fixes the tab indexes: a is 0, b is 1,
// c is 2.
class CTestSheet : public CPropertySheet {
public:
    explicit CTestSheet(int start = 0) : CPropertySheet(1, start), a(901, "a"), b(902, "b"), c(903, "c") {
        AddPage(&a);
        AddPage(&b);
        AddPage(&c);
    }
    CLogPage a, b, c;
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &m_log; }
    void TearDown() override { g_log = nullptr; }

    // Runs a sheet through the script; the log of inits and applies.
    std::vector<std::string> Run(CTestSheet& sheet, std::function<void(CTestSheet&)> script, int* result = nullptr) {
        // Clearing first lets a test run the same sheet twice and see the second run's entries
        // alone.
        m_log.clear();
        // The script must be registered before DoModal, which plays it. Capturing by reference is
        // fine because DoModal returns before Run does.
        runner.Expect(CPropertySheet::kSheetDialogId, [&](CDialog&, CScriptDialogSite&) { script(sheet); });
        const int r = sheet.DoModal();
        if (result) *result = r;
        EXPECT_TRUE(runner.Problems().empty());
        return m_log;
    }

    std::vector<std::string> m_log;
    CScriptDialogRunner runner;
};

TEST_F(PropertySheetTest, OkAndCancelApplyTheMadePagesOnlyInTabOrder) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        int start;
        std::vector<int> tabs;  // clicked in turn
        bool ok;
        Log log;
    };
    // Inits follow the order of visits and applies follow the tab order. Starting on tab 1 and
    // then clicking tab 0 gives init b, init a, but apply a, apply b.
    const Case cases[] = {
        {"OK at once applies the first page only", 0, {}, true, {"init a", "apply a"}},
        {"a visited page is applied, in tab order", 0, {2, 0}, true, {"init a", "init c", "apply a", "apply c"}},
        {"a later start page", 1, {0}, true, {"init b", "init a", "apply a", "apply b"}},
        {"Cancel applies nothing", 0, {1, 2}, false, {"init a", "init b", "init c"}},
        {"a page is made once", 0, {1, 0, 1}, true, {"init a", "init b", "apply a", "apply b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestSheet sheet(c.start);
        int result = 0;
        const Log log = Run(sheet, [&](CTestSheet& s) {
            for (int tab : c.tabs) EXPECT_TRUE(s.SetActivePage(tab));
            if (c.ok) s.OnOK();
            else s.OnCancel();
        }, &result);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
    }
}

TEST_F(PropertySheetTest, ARefusedNumberKeepsTheTabAndTheSheetOpen) {
    CRecordingReporter reporter;
    // The typed text has to pass through DoDataExchange here, or "wide" would not be refused and
    // 2.5 would not reach m_dValue.
    runner.SetExchangesData(true);
    CTestSheet sheet;
    int result = 0;
    const auto log = Run(sheet, [&](CTestSheet& s) {
        auto* site = dynamic_cast<CScriptDialogSite*>(s.a.GetSite());
        ASSERT_NE(site, nullptr);
        site->SetText(IDC_VALUE, "wide");
        // Leaving the tab runs the exchange on page a before page b is made, so a refusal leaves b
        // uncreated and index 0 active.
        EXPECT_FALSE(s.SetActivePage(1));
        EXPECT_EQ(s.GetActiveIndex(), 0);
        EXPECT_FALSE(s.b.IsCreated());
        s.OnOK();
        EXPECT_FALSE(s.IsEnded());
        site->SetText(IDC_VALUE, "2.5");
        s.OnOK();
    }, &result);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(sheet.a.m_dValue, 2.5);
    // One message comes from the refused tab change and one from the refused OK; the final OK with
    // 2.5 adds none.
    ASSERT_EQ(reporter.Messages().size(), 2u);
    EXPECT_EQ(reporter.Messages()[0].text, LoadResString(61713));
    EXPECT_EQ(log, (std::vector<std::string>{"init a", "apply a"}));
}

TEST_F(PropertySheetTest, ApplyFollowsTheModifiedMarksAndStaysOpen) {
    CTestSheet sheet;
    int result = 0;
    const auto log = Run(sheet, [&](CTestSheet& s) {
        EXPECT_FALSE(s.IsApplyEnabled());
        s.SetActivePage(1);
        // Marking b alone enables Apply, yet the log below shows that Apply also applies a, since
        // both pages have been made.
        s.b.SetModified();
        EXPECT_TRUE(s.IsApplyEnabled());
        EXPECT_TRUE(s.OnApplyNow());
        EXPECT_FALSE(s.IsApplyEnabled());
        EXPECT_FALSE(s.IsEnded());
        // Cancel after Apply takes nothing back: the result is IDCANCEL, and the log keeps the two
        // applies without gaining more.
        s.OnCancel();
    }, &result);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(log, (std::vector<std::string>{"init a", "init b", "apply a", "apply b"}));
    // A second run starts with no page made.
    const auto again = Run(sheet, [](CTestSheet& s) { s.OnOK(); });
    EXPECT_EQ(again, (std::vector<std::string>{"init a", "apply a"}));
}

}  // namespace
