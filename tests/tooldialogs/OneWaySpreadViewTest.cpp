// The one-way spread dialog on the offscreen platform: a typed total is
// shared out over the cut lines and reaches the tool at once; with picked
// cut lines the count cannot change and the total has the focus; on a piece
// "分割" is not offered.
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/spread/OneWaySpreadDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays the tool behind the dialog: it answers with a section count and records each preview, so a
// test can compare the amount and mode sent.
class CSpreadTool : public COneWaySpreadOwner {
public:
    int GetSectionCount() const override { return m_nSections; }
    // Cut lines and sections differ by one: the starting 5 sections go with 4 cut lines, and a
    // count of 0 still leaves 1 section.
    void SetDivisionCount(int count) override { m_nSections = count + 1; }
    void PreviewSpread(int amount, int mode) override { m_previews.push_back({amount, mode}); }
    int m_nSections = 5;
    std::vector<std::pair<int, int>> m_previews;
};

class OneWaySpreadView : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres at 100 units each
        g_LengthPrecision = 100;
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    // Runs before the fixture's members are destroyed, so the global runner pointer does not
    // outlive m_runner.
    void TearDown() override { SetDialogRunner(m_previous); }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CSpreadTool m_tool;
};

TEST_F(OneWaySpreadView, ATypedTotalIsSharedOverTheCutLines) {
    const struct {
        const char* what;
        int picked, onPiece;
        bool countEnabled, splitEnabled, totalFocused;
        int mode;
    } cases[] = {
        {"even cut lines", 0, 0, true, true, false, 0},
        {"picked cut lines", 4, 0, false, true, true, 0},
        {"on a piece", 0, 1, true, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture object, so the tool is replaced to drop the previews
        // recorded by the case before.
        m_tool = CSpreadTool();
        COneWaySpreadDlg dlg(&m_tool);
        dlg.m_nCount = 4;
        dlg.m_nPickedCutLines = c.picked;
        dlg.m_bOnPiece = c.onPiece;
        struct {
            bool countEnabled = false, splitEnabled = false, totalFocused = false, modeChecked = false;
            QString average;
        } seen;
        // Registered before DoModal because that call blocks until the dialog ends; the lambda
        // runs meanwhile and copies what it sees into seen, which is compared afterwards.
        WhenModal([&](QWidget* view) {
            auto edit = [&](int id) { return DialogControl<QLineEdit>(view, id); };
            // The enabled states, the focus and the mode are read before anything is typed, so
            // they show how the dialog opens.
            seen.countEnabled = edit(IDC_SPREAD_COUNT)->isEnabled();
            seen.splitEnabled = DialogControl<QRadioButton>(view, IDC_SPREAD_SPLIT)->isEnabled();
            seen.totalFocused = view->window()->focusWidget() == edit(IDC_SPREAD_TOTAL);
            // The position in this array is the mode number the tool receives: 0 split, 1 smooth,
            // 2 shape. On a piece split is disabled, and the dialog opens on 2.
            const int modeIds[] = {IDC_SPREAD_SPLIT, IDC_SPREAD_SMOOTH, IDC_SPREAD_SHAPE};
            seen.modeChecked = DialogControl<QRadioButton>(view, modeIds[c.mode])->isChecked();
            TypeInto(edit(IDC_SPREAD_TOTAL), QStringLiteral("10"));
            seen.average = edit(IDC_SPREAD_AVERAGE)->text();
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(seen.countEnabled, c.countEnabled);
        EXPECT_EQ(seen.splitEnabled, c.splitEnabled);
        EXPECT_EQ(seen.totalFocused, c.totalFocused);
        EXPECT_TRUE(seen.modeChecked);
        // 10 mm over 4 cut lines.
        EXPECT_EQ(seen.average.toStdString(), "2.5");
        ASSERT_FALSE(m_tool.m_previews.empty());
        // The tool gets the share of one cut line, not the total: 10 mm is 1000 units, and 1000 /
        // 4 = 250. Only the last preview counts, as typing may send earlier ones.
        EXPECT_EQ(m_tool.m_previews.back(), std::make_pair(250, c.mode));
    }
}

TEST_F(OneWaySpreadView, ACountTypedDividesAgainAndZeroLinesGiveAverageZero) {
    COneWaySpreadDlg dlg(&m_tool);
    dlg.m_nCount = 4;
    QString average, total;
    WhenModal([&](QWidget* view) {
        auto edit = [&](int id) { return DialogControl<QLineEdit>(view, id); };
        TypeInto(edit(IDC_SPREAD_AVERAGE), QStringLiteral("3"));
        // A new count keeps the average and recomputes the total: 3 mm over 4 lines would be 12,
        // over 2 lines it is 6.
        TypeInto(edit(IDC_SPREAD_COUNT), QStringLiteral("2"));
        total = edit(IDC_SPREAD_TOTAL)->text();
        TypeInto(edit(IDC_SPREAD_COUNT), QStringLiteral("0"));
        // With no cut lines there is nothing to divide by, so the average must read 0 whatever the
        // total.
        TypeInto(edit(IDC_SPREAD_TOTAL), QStringLiteral("10"));
        average = edit(IDC_SPREAD_AVERAGE)->text();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(total.toStdString(), "6");
    EXPECT_EQ(average.toStdString(), "0");
    // The 0 typed last reached the tool as 0 + 1 sections while the dialog was open, and Cancel
    // does not put the earlier count back.
    EXPECT_EQ(m_tool.m_nSections, 1);
}

}  // namespace
