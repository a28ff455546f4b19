// The insert-dart-along-a-segment dialog on the offscreen platform: a fresh
// dialog shows what the tool placed, lengths are taken by their size, a
// total is shared out over the elements, and every change reaches the tool
// at once (a count change places anew and keeps the amounts typed).
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/QtDialogRunner.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/darts/InsertDartDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CPlacingTool : public CInsertDartOwner {
public:
    int PlacedCount() const override { return m_nPlaced; }
    int PlaceElements(int count, int head, int tail, int length) override {
        m_places.push_back({count, head, tail, length});
        m_nPlaced = count;
        return count > 0;
    }
    void SpreadPlaced(int width, bool setWidth, int mode) override {
        m_spreads.push_back(setWidth ? width : -1);
        m_nMode = mode;
    }
    void SpreadCarried(int mode) override {
        ++m_nCarried;
        m_nMode = mode;
    }
    void SetLineLength(int length) override { m_lengths.push_back(length); }
    int m_nPlaced = 5, m_nCarried = 0, m_nMode = -1;
    std::vector<std::vector<int>> m_places;
    std::vector<int> m_spreads, m_lengths;
};

class InsertDartView : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;  // millimetres at 100 units each
        g_LengthPrecision = 100;
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CPlacingTool m_tool;
};

TEST_F(InsertDartView, AFreshDialogShowsThePlacementAndEveryEditReachesTheTool) {
    m_tool.m_nPlaced = 4;
    CInsertDartSegmentDlg dlg(&m_tool, 100);
    std::vector<std::string> fresh, afterAverage, afterTotal, afterCount;
    bool dartChecked = false;
    std::vector<int> spreadAfter;
    WhenModal([&](QWidget* view) {
        auto edit = [&](int id) { return DialogControl<QLineEdit>(view, id); };
        const int ids[] = {IDC_INSERT_DART_COUNT, IDC_INSERT_DART_AVERAGE, IDC_INSERT_DART_TOTAL,
                           IDC_INSERT_DART_LENGTH, IDC_INSERT_DART_HEAD,    IDC_INSERT_DART_TAIL};
        auto texts = [&] {
            std::vector<std::string> out;
            for (int id : ids) out.push_back(edit(id)->text().toStdString());
            return out;
        };
        fresh = texts();
        dartChecked = DialogControl<QRadioButton>(view, IDC_INSERT_DART_DART)->isChecked();
        // -1 cm in millimetres: taken as its size.
        TypeInto(edit(IDC_INSERT_DART_AVERAGE), QStringLiteral("-10"));
        afterAverage = texts();
        spreadAfter.push_back(m_tool.m_spreads.empty() ? -2 : m_tool.m_spreads.back());
        TypeInto(edit(IDC_INSERT_DART_TOTAL), QStringLiteral("10"));
        afterTotal = texts();
        spreadAfter.push_back(m_tool.m_spreads.back());
        TypeInto(edit(IDC_INSERT_DART_COUNT), QStringLiteral("2"));
        afterCount = texts();
        spreadAfter.push_back(m_tool.m_spreads.back());
        TypeInto(edit(IDC_INSERT_DART_LENGTH), QStringLiteral("-30"));
        TypeInto(edit(IDC_INSERT_DART_LENGTH), QStringLiteral("0"));
        TypeInto(edit(IDC_INSERT_DART_HEAD), QStringLiteral("-5"));
        DialogControl<QRadioButton>(view, IDC_INSERT_DART_PLEAT)->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(fresh, (std::vector<std::string>{"4", "0", "0", "50", "0", "0"}));
    EXPECT_TRUE(dartChecked);
    EXPECT_EQ(afterAverage[1], "-10");  // the text stays as typed
    EXPECT_EQ(afterAverage[2], "40");
    // 10 mm over 4 elements.
    EXPECT_EQ(afterTotal[1], "2.5");
    EXPECT_EQ(afterTotal[2], "10");
    // A new count places anew; the amounts shown stay and the new elements open by the average.
    EXPECT_EQ(afterCount[0], "2");
    EXPECT_EQ(afterCount[1], "2.5");
    EXPECT_EQ(afterCount[2], "10");
    EXPECT_EQ(spreadAfter, (std::vector<int>{1000, 250, 250}));
    // The length (by its size; 0 changes nothing), then the distances place anew.
    EXPECT_EQ(m_tool.m_lengths, (std::vector<int>{300, 3000}));
    ASSERT_GE(m_tool.m_places.size(), 2u);
    EXPECT_EQ(m_tool.m_places.front(), (std::vector<int>{2, 0, 0, 5000}));
    EXPECT_EQ(m_tool.m_places.back(), (std::vector<int>{2, 500, 0, 3000}));
    EXPECT_EQ(m_tool.m_nMode, 1);
    EXPECT_EQ(dlg.m_nMode, 1);
    EXPECT_EQ(dlg.m_nAverage, 250);
}

// A total typed while there is no element leaves the average at 0; a
// typed count beyond the limit is held to it.
TEST_F(InsertDartView, NoElementsAndCountsBeyondTheLimit) {
    m_tool.m_nPlaced = 0;
    CInsertDartSegmentDlg dlg(&m_tool, 100);
    std::string average;
    WhenModal([&](QWidget* view) {
        auto edit = [&](int id) { return DialogControl<QLineEdit>(view, id); };
        TypeInto(edit(IDC_INSERT_DART_TOTAL), QStringLiteral("10"));
        average = edit(IDC_INSERT_DART_AVERAGE)->text().toStdString();
        TypeInto(edit(IDC_INSERT_DART_COUNT), QStringLiteral("100000"));
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(average, "0");
    ASSERT_FALSE(m_tool.m_places.empty());
    EXPECT_EQ(m_tool.m_places.back()[0], kMaxInsertDarts);
}

class CLineTool : public CInsertDartLineOwner {
public:
    int BaseCount() const override { return 4; }
    int WorkingCount() const override { return 4; }
    bool LinesMayMove() const override { return true; }
    bool OnPiece() const override { return true; }
    double FirstOpeningAngle() const override { return 0; }
    int FirstOpeningWidth() const override { return 0; }
    void WorkingAmounts(std::vector<int>*, std::vector<double>*) const override {}
    void SpreadAmounts(int, const std::vector<int>& lengths, const std::vector<double>&, int, int, int) override {
        m_last = lengths;
    }
    void RebuildFinish(int, int, int) override {}
    void TurnFold(int, int, int) override {}
    void KeepWorking() override {}
    void RestoreWorking() override {}
    std::vector<int> m_last;
};

// At the lines, in centimetres: an even 2 gives a total of 8 and four lines
// of 2 cm; on a piece the cap is never joined, so its option is off.
TEST_F(InsertDartView, AtTheLinesTheEvenAmountGoesToEveryLine) {
    g_LengthUnit = 2;
    CLineTool tool;
    CInsertDartLineDlg dlg(&tool);
    dlg.m_nCount = 4;
    std::string total;
    bool joinEnabled = true, moveEnabled = false, countEnabled = true;
    WhenModal([&](QWidget* view) {
        auto edit = [&](int id) { return DialogControl<QLineEdit>(view, id); };
        joinEnabled = DialogControl<QCheckBox>(view, IDC_INSERT_LINES_JOIN)->isEnabled();
        moveEnabled = DialogControl<QCheckBox>(view, IDC_INSERT_LINES_MOVE)->isEnabled();
        countEnabled = edit(IDC_INSERT_LINES_COUNT)->isEnabled();
        TypeInto(edit(IDC_INSERT_LINES_EVEN), QStringLiteral("2"));
        total = edit(IDC_INSERT_LINES_TOTAL)->text().toStdString();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(joinEnabled);
    EXPECT_TRUE(moveEnabled);
    EXPECT_FALSE(countEnabled);
    EXPECT_EQ(total, "8");
    EXPECT_EQ(tool.m_last, (std::vector<int>(4, 2000)));
}

}  // namespace
