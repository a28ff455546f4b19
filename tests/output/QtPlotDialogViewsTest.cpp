// The plot dialogs' Qt views on the offscreen platform: the controls show the
// dialog's values, typing and clicking reach its handlers, an entry it refuses
// keeps the window open with that entry selected, and OK hands back what the
// controls show.
#include "output/dialogs/PlotDialogs.h"
#include "output/ui/PlotDialogViews.h"
#include "output/ui/PlotFolderDlg.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogRunner.h"
#include "platform/TempDir.h"

#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// W appears only in the return type, so callers must name the widget class; it cannot be deduced.
template <class W>
W* Control(QWidget* view, int id) {
    return DialogControl<W>(view, id);
}
void Type(QLineEdit* edit, const QString& text) { TypeInto(edit, text); }

// Button id 1 is IDOK. The click runs the dialog's handler before returning, so the caller can
// look at once whether the window stayed open.
void ClickOk(QWidget* view) { Control<QPushButton>(view, 1)->click(); }

// Each test gets its own temporary data root and its own Qt dialog runner. Both the root and the
// runner are process-wide settings, so whatever SetUp installs, TearDown has to take back.
class QtPlotDialogViews : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt widgets cannot be created without an application object.
        EnsureQtApplication();
        // Files a test writes under m_dir are then the ones the dialogs read, as the plotter setup
        // test relies on.
        SetDataRootOverride(m_dir.Root().string() + "/");
        m_previous = SetDialogRunner(&m_runner);
        RegisterPlotDialogViews();
    }
    void TearDown() override {
        // Must happen before the fixture is destroyed, or the installed pointer would refer to a
        // dead m_runner.
        SetDialogRunner(m_previous);
        SetDataRootOverride("");
    }
    CTempDir m_dir;
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

// The pattern of these tests: WhenModal is given its callback before DoModal, because DoModal
// returns only when the window closes, and the callback is what closes it. Values seen on screen
// are copied into locals there and checked afterwards.
TEST_F(QtPlotDialogViews, CorrectionKeepsARefusedEntrySelected) {
    CPlotCorrectionDlg dlg;
    // Corrections are held in hundredths of what the edit shows, so 99950 appears as 999.5.
    dlg.m_nWidthCorrection = 99950;
    bool stayedOpen = false;
    QString shownWidth, selected;
    QWidget* focused = nullptr;
    QLineEdit* lengthEdit = nullptr;
    WhenModal([&](QWidget* view) {
        shownWidth = Control<QLineEdit>(view, CPlotCorrectionDlg::kWidthEdit)->text();
        lengthEdit = Control<QLineEdit>(view, CPlotCorrectionDlg::kLengthEdit);
        // Zero is the refused entry. Visibility, focus and selection must be read before the next
        // Type call replaces the text and with it the selection.
        Type(lengthEdit, QStringLiteral("0"));
        ClickOk(view);
        stayedOpen = view->isVisible();
        focused = view->focusWidget();
        selected = lengthEdit->selectedText();
        // 1000.125 is 100012.5 hundredths and rounds up to 100013; 998 becomes 99800.
        Type(lengthEdit, QStringLiteral("1000.125"));
        Type(Control<QLineEdit>(view, CPlotCorrectionDlg::kWidthEdit), QStringLiteral("998"));
        ClickOk(view);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownWidth.toStdString(), "999.5");
    EXPECT_TRUE(stayedOpen);
    // Compares addresses only; neither widget is used after the window has closed.
    EXPECT_EQ(focused, lengthEdit);
    EXPECT_EQ(selected.toStdString(), "0");
    EXPECT_EQ(dlg.m_nLengthCorrection, 100013);
    EXPECT_EQ(dlg.m_nWidthCorrection, 99800);
}

TEST_F(QtPlotDialogViews, PageSizeTakesTypedMillimetres) {
    // Width comes first, then length. Unlike the corrections these are whole millimetres with no
    // scaling, so 890 is shown as 890, and a typed -1 must come back as -1 rather than be refused.
    CPageSizeDlg dlg(890, 500);
    QString width;
    WhenModal([&](QWidget* view) {
        width = Control<QLineEdit>(view, CPageSizeDlg::kWidthEdit)->text();
        Type(Control<QLineEdit>(view, CPageSizeDlg::kLengthEdit), QStringLiteral("-1"));
        ClickOk(view);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(width.toStdString(), "890");
    EXPECT_EQ(dlg.m_nWidth, 890);
    EXPECT_EQ(dlg.m_nLength, -1);
}

TEST_F(QtPlotDialogViews, PlotDialogListsSizesAndScales) {
    ResetModelSettings();
    CGStyle style("", "s", "", "", "", CGStyle::kCurrentVersion, 100);
    // S1 and S3 are inserted as shown, and these are the rows the dialog must preselect.
    for (int i = 0; i < 5; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(i, 0, 0), i == 1 || i == 3, "", 0);
    CPlotDlg dlg(&style);
    int rows = 0;
    std::vector<bool> selectedRows;
    // Both flags start at the opposite of what is expected, so the test fails if the callback
    // never runs.
    bool editBefore = true, editAfter = false;
    QString spun, contents;
    std::vector<std::string> stepped;
    WhenModal([&](QWidget* view) {
        contents = Control<QLabel>(view, CPlotDlg::kContents)->text();
        auto* list = Control<QListWidget>(view, CPlotDlg::kSizeList);
        rows = list->count();
        for (int i = 0; i < rows; ++i) selectedRows.push_back(list->item(i)->isSelected());
        auto* edit = Control<QLineEdit>(view, CPlotDlg::kScaleEdit);
        editBefore = edit->isEnabled();
        // The percentage edit is disabled until the scaled mode is chosen, so this click must
        // precede the typing and stepping below.
        Control<QRadioButton>(view, CPlotDlg::kScaled)->click();
        editAfter = edit->isEnabled();
        // The arrows and the Up and Down keys step the typed percentage within 1 to 100.
        auto* spin = Control<QSpinBox>(view, CPlotDlg::kSpin);
        // Starting from 100, one step down gives 99. Of the two steps up that follow, the first
        // reaches 100 and the second must stay there.
        ClickSpinArrow(spin, false);
        stepped.push_back(edit->text().toStdString());
        ClickSpinArrow(spin, true);
        ClickSpinArrow(spin, true);
        stepped.push_back(edit->text().toStdString());
        // At the lower limit a step down leaves 1 unchanged.
        Type(edit, QStringLiteral("1"));
        ClickSpinArrow(spin, false);
        stepped.push_back(edit->text().toStdString());
        Type(edit, QStringLiteral("42"));
        // 42 goes to 41, 40 and back to 41, which the dialog returns as the scale 0.41.
        SendKey(edit, Qt::Key_Down);
        SendKey(edit, Qt::Key_Down);
        SendKey(edit, Qt::Key_Up);
        spun = edit->text();
        // Rows 1 and 3 were selected; adding 4 and dropping 1 leaves 3 and 4, hence {0, 0, 0, 1,
        // 1}.
        list->item(4)->setSelected(true);  // a third size
        list->item(1)->setSelected(false);
        Control<QRadioButton>(view, CPlotDlg::kOverlap)->click();
        ClickOk(view);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(selectedRows, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_FALSE(editBefore);
    EXPECT_TRUE(editAfter);
    EXPECT_EQ(stepped, (std::vector<std::string>{"99", "100", "1"}));
    EXPECT_EQ(spun.toStdString(), "41");
    EXPECT_EQ(dlg.m_nScaleMode, 1);
    EXPECT_DOUBLE_EQ(dlg.m_dScale, 0.41);
    EXPECT_EQ(dlg.m_sizeSelected, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_TRUE(dlg.IsSizesOverlapped());
    EXPECT_EQ(contents.toStdString(), PlotContentsText()) << "what the plot holds besides the pieces";
}

TEST_F(QtPlotDialogViews, SetupFillsPapersOfTheChosenPlotter) {
    std::string error;
    // The list has to be in place before the dialog opens. The two plotters differ in their papers
    // and in their join mark spacing (200 and 300), so the values read later tell which one filled
    // the controls.
    ASSERT_TRUE(WriteSettingsLines(m_dir.Root().string() + "/" + kPlotterListFile,
                                   {"list", "k1=Pen;HPGL_VL;A0, Roll;A0;1;2;3;200;100000;100000;1;0;0;1;2;/w;x",
                                    "k2=Cutter;HPGL/2;Roll;Roll;0;0;0;300;99000;98000;0;1;1;0;3;/cut", "[Paper]",
                                    "A0,841,1189", "Roll,1600,-1"},
                                   &error))
        << error;
    CPlotterSetupDlg dlg;
    QStringList plotters, papers;
    QString spacing;
    WhenModal([&](QWidget* view) {
        auto* plotter = Control<QComboBox>(view, CPlotterSetupDlg::kPlotterList);
        for (int i = 0; i < plotter->count(); ++i) plotters << plotter->itemText(i);
        plotter->setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit plotter->activated(1);
        auto* paper = Control<QComboBox>(view, CPlotterSetupDlg::kPaperList);
        for (int i = 0; i < paper->count(); ++i) papers << paper->itemText(i);
        spacing = Control<QLineEdit>(view, CPlotterSetupDlg::kJoinMarkSpacing)->text();
        // Id 2 is IDCANCEL. The lists were copied beforehand, since the controls go with the
        // window.
        Control<QPushButton>(view, 2)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(plotters, QStringList({"Pen", "Cutter"}));
    // Only the chosen plotter's own paper is offered, followed by the custom entry; A0 is in the
    // paper section but not in Cutter's line.
    EXPECT_EQ(papers, QStringList({"Roll", "自定义"}));
    EXPECT_EQ(spacing.toStdString(), "300");
}

}  // namespace

// The plot work folder dialog on screen: opening a drive's item by its
// expand button reads its folders under the wait cursor, which goes again
// once they are listed.
TEST_F(QtPlotDialogViews, OpeningAFolderShowsTheWaitCursorWhileItReads) {
    // SetUp does not register this view, so it is done here before DoModal.
    RegisterPlotFolderView();
    const std::string root = (m_dir.Root() / "drive").string();
    std::filesystem::create_directories(root + "/jobs");
    CPlotFolderDlg dlg;
    // Stands in for the machine's drives, so the tree has one known root with the single folder
    // "jobs" below it.
    dlg.m_fnDrives = [&] { return std::vector<SDrive>{{root, DRIVE_FIXED}}; };
    bool waited = false;
    int children = -1;
    WhenModal([&](QWidget* view) {
        auto* tree = Control<QTreeWidget>(view, CPlotFolderDlg::IDC_TREE);
        ASSERT_NE(tree, nullptr);
        ASSERT_GE(tree->topLevelItemCount(), 1);
        // Each folder the reading adds tells the view, while the cursor is still set.
        std::function<void()> shown = dlg.m_tree.m_fnChanged;
        // Wraps the view's own handler and still calls it, so the tree on screen keeps up. The
        // result is accumulated with "or", because one change seen under the wait cursor is enough
        // and later ones must not clear it.
        dlg.m_tree.m_fnChanged = [&, shown] {
            const QCursor* cursor = QApplication::overrideCursor();
            waited = waited || (cursor && cursor->shape() == Qt::WaitCursor);
            if (shown) shown();
        };
        tree->topLevelItem(0)->setExpanded(true);
        QApplication::processEvents();
        // The first child of the root is the drive, and "jobs" is its only folder, so 1 is
        // expected; -1 would mean the callback never got this far.
        children = static_cast<int>(dlg.m_tree.Children(dlg.m_tree.GetChildItem(TVI_ROOT)).size());
        // Null means that no override cursor is left.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Put back before closing, so changes made while the window closes no longer reach the
        // wrapper.
        dlg.m_tree.m_fnChanged = shown;
        view->close();
    });
    dlg.DoModal();
    EXPECT_EQ(children, 1);
    EXPECT_TRUE(waited);
}
