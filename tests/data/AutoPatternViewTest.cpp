// The automatic pattern making dialog in its window, on the shipped bodice
// block: Esc in a cell (a size's name, a value) ends that cell's edit and
// leaves the dialog and the table as they were, the slider resting (a second
// Esc, with no edit open, is the dialog's Cancel); the measurements' names
// show whole in the row headers.
#include "data/ui/AutoPatternDlg.h"
#include "data/ui/DataDialogViews.h"
#include "data/ui/StyleLibDlg.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/TextMetrics.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "widgets/HeaderGridWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class AutoPatternViewTest : public ::testing::Test {
protected:
    AutoPatternViewTest() : m_pPrevious(SetDialogRunner(&m_qt)) {
        EnsureQtApplication();
        SetDefaultSettings();
        g_LengthUnit = 3;  // millimetres
        RegisterAutoPatternView();
        const char* names[] = {"S", "M", "L"};
        for (int i = 0; i < 3; ++i) m_style.InsertSize(i, names[i], 0, 1, "", 0);
        while (m_style.GetSizeCount() > 3) m_style.RemoveSize(3);
        m_style.SetBaseSize(1);
    }
    ~AutoPatternViewTest() override { SetDialogRunner(m_pPrevious); }

    static std::string Cell(const CAutoPatternDlg& dlg, int row, int col) {
        std::string text;
        dlg.m_grid.GetCell(row, col, &text, nullptr);
        return text;
    }
    // A left click on a cell of the table's window, as the mouse gives it.
    static void ClickCell(CHeaderGridWidget* grid, const CAutoPatternDlg& dlg, int row, int col) {
        const CRect cell = dlg.m_grid.GetCellRect(row, col);
        const QPointF at(cell.left + 5, cell.top + 5);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &event);
        }
    }
    static void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    CQtDialogRunner m_qt;
    CDialogRunner* m_pPrevious;
    CGStyle m_style;
};

TEST_F(AutoPatternViewTest, EscInACellEndsItsEditOnlyAndTheRowHeadersShowWhole) {
    CAutoPatternDlg dlg(nullptr, &m_style);
    dlg.m_strTemplatePath = CStyleLibDlg::LibraryRoot() + "Blocks/bodice";
    struct Seen {
        bool open = false;
        std::string chest, name, length;
        bool editShown = true, sliderOn = true, sliderOnInCell = false;
    } afterEsc;
    int headerWidth = 0;
    WhenModal([&](QWidget* view) {
        auto* grid = view->findChild<CHeaderGridWidget*>(QStringLiteral("grid"));
        if (!grid || !dlg.GetTemplate()) {
            ADD_FAILURE() << "no table";
            view->close();
            return;
        }
        headerWidth = dlg.m_grid.GetColumnWidth(0);
        // A value typed and entered, then a new name typed over "M" and
        // given up with Esc.
        ClickCell(grid, dlg, 1, 1);
        TypeInto(grid->GetEdit(), QStringLiteral("850"));
        Key(grid->GetEdit(), Qt::Key_Return);
        // A value cell's edit given up: its value stays, and with no cell
        // current the slider has nothing to adjust.
        auto* slider = view->findChild<QSlider*>();
        ClickCell(grid, dlg, 2, 2);
        afterEsc.sliderOnInCell = slider && slider->isEnabled();
        TypeInto(grid->GetEdit(), QStringLiteral("7"));
        Key(grid->GetEdit(), Qt::Key_Escape);
        QApplication::processEvents();
        afterEsc.length = Cell(dlg, 2, 2);
        afterEsc.sliderOn = !slider || slider->isEnabled();
        ClickCell(grid, dlg, 0, 2);
        QLineEdit* name = grid->GetHeaderRowList()->lineEdit();
        TypeInto(name, QStringLiteral("XXL"));
        Key(name, Qt::Key_Escape);
        QApplication::processEvents();
        afterEsc.open = view->isVisible();
        afterEsc.chest = Cell(dlg, 1, 1);
        afterEsc.name = Cell(dlg, 0, 2);
        afterEsc.editShown = grid->GetHeaderRowList()->isVisible();
        // No edit is open now: Esc is the dialog's.
        Key(view->focusWidget() ? view->focusWidget() : view, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(afterEsc.open);
    EXPECT_EQ(afterEsc.chest, "850");
    EXPECT_EQ(afterEsc.name, "M");
    EXPECT_EQ(afterEsc.length, "390");
    EXPECT_TRUE(afterEsc.sliderOnInCell);
    EXPECT_FALSE(afterEsc.sliderOn);
    EXPECT_FALSE(afterEsc.editShown);

    // Each measurement's name fits its header cell, which keeps a pixel either side.
    ASSERT_NE(dlg.GetTemplate(), nullptr);
    for (const char* measure : {"Chest", "Back length"}) {
        const int text = static_cast<int>(GetScreenTextMetrics().GetTextExtent(CHeaderGridWnd::CellFont(), measure).cx);
        EXPECT_GE(headerWidth - 2, text) << measure;
    }
    EXPECT_GT(GetScreenTextMetrics().GetTextExtent(CHeaderGridWnd::CellFont(), "Back length").cx, kHeaderColumnWidth - 2)
        << "the longer name needs more than a plain column";
}

// With one size there is no other cell for Return to move to: it still
// takes the typed name, which brings that size's values from the template.
TEST_F(AutoPatternViewTest, ReturnInTheOnlySizesNameCellTakesTheName) {
    CGStyle single;
    single.InsertSize(0, "Base", 0, 1, "", 0);
    while (single.GetSizeCount() > 1) single.RemoveSize(1);
    single.SetBaseSize(0);
    CAutoPatternDlg dlg(nullptr, &single);
    dlg.m_strTemplatePath = CStyleLibDlg::LibraryRoot() + "Blocks/bodice";
    std::string name, chest, length;
    bool editShown = false;
    WhenModal([&](QWidget* view) {
        auto* grid = view->findChild<CHeaderGridWidget*>(QStringLiteral("grid"));
        int rows = 0, cols = 0;
        dlg.m_grid.GetSize(&rows, &cols);
        if (!grid || !dlg.GetTemplate() || cols != 2) {
            ADD_FAILURE() << "no table of one size";
            view->close();
            return;
        }
        ClickCell(grid, dlg, 0, 1);
        QLineEdit* edit = grid->GetHeaderRowList()->lineEdit();
        TypeInto(edit, QStringLiteral("M"));
        Key(edit, Qt::Key_Return);
        QApplication::processEvents();
        name = Cell(dlg, 0, 1);
        chest = Cell(dlg, 1, 1);
        length = Cell(dlg, 2, 1);
        editShown = grid->GetHeaderRowList()->isVisible();
        view->close();
    });
    dlg.DoModal();
    EXPECT_EQ(name, "M");
    EXPECT_EQ(chest, "920");
    EXPECT_EQ(length, "390");
    EXPECT_TRUE(editShown) << "the cell stays current for the next key";
}

}  // namespace
