// The assistant-line point grading window on the offscreen platform: a
// modeless tool window hosting the size grid, its modes, checks and buttons
// wired to the dialog, "所有组" hidden for one size group, "关闭" closing it.
#include "ToolDialogViewFixture.h"
#include "common/QtTestApp.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/grading/AssistPointGradeDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/SizeValueGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class CAssistStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class CRepaintCounter : public CAssistPointGradeOwner {
public:
    int GetPickedItem(CSelItem* item) const override {
        item->Clear();
        return 0;
    }
    void PushUndo() override {}
    void RepaintView(bool) override { ++m_nRepaints; }
    int m_nRepaints = 0;
};

// The window open on a style of one size group, as the tool opens it.
class AssistPointGradeWindow : public CToolDialogViewTest {
protected:
    void TearDown() override {
        SetModelDocument(nullptr);
        CToolDialogViewTest::TearDown();
    }
    QDialog* OpenOn(int sizes) {
        for (int i = 0; i < sizes; ++i) m_style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
        m_doc.m_pStyle = &m_style;
        SetModelDocument(&m_doc);
        m_dlg.m_pOwner = &m_owner;
        if (!m_dlg.Open()) return nullptr;
        m_dlg.Refresh();
        return CQtDialogRunner::ModelessView(m_dlg);
    }
    CGStyle m_style{"", "test", "", "", "", CGStyle::kCurrentVersion, 100};
    CAssistStyleDocument m_doc;
    CRepaintCounter m_owner;
    CAssistPointGradeDlg m_dlg;
};

TEST_F(AssistPointGradeWindow, ControlsReachTheDialogAndCloseEndsIt) {
    QDialog* view = OpenOn(2);
    ASSERT_NE(view, nullptr);
    CAssistPointGradeDlg& dlg = m_dlg;
    const CRepaintCounter& owner = m_owner;
    auto control = [&](int id) { return view->findChild<QWidget*>(QStringLiteral("c%1").arg(id)); };
    EXPECT_FALSE(view->isModal());
    EXPECT_EQ(view->windowTitle().toStdString(), LoadResString(IDS_ASSIST_GRADE_CAPTION));
    EXPECT_NE(view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_ASSIST_GRADE_GRID)), nullptr);
    EXPECT_TRUE(control(IDC_ASSIST_GRADE_ALL_GROUPS)->isHidden()) << "one size group";
    static_cast<QRadioButton*>(control(IDC_ASSIST_GRADE_RATIO))->click();
    EXPECT_EQ(dlg.m_nMode, 1);
    EXPECT_EQ(dlg.GetGrid()->GetCellText(0, 2, 0), LoadResString(22015));
    static_cast<QPushButton*>(control(IDC_ASSIST_GRADE_CHANGE_ANCHOR))->click();
    EXPECT_EQ(dlg.m_bChangeAnchor, 1);
    EXPECT_EQ(owner.m_nRepaints, 1);
    // Sizing: a wider window widens the grid and moves the controls beside
    // it right by as much; it never gets smaller than it first came up.
    {
        view->show();
        QApplication::processEvents();
        auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_ASSIST_GRADE_GRID));
        QWidget* ok = control(IDOK);
        const QSize first = view->size();
        const int gridWidth = grid->width();
        const int okX = ok->mapTo(view, QPoint(0, 0)).x();
        view->resize(first.width() + 200, first.height() + 50);
        QApplication::processEvents();
        EXPECT_EQ(grid->width(), gridWidth + 200);
        EXPECT_EQ(ok->mapTo(view, QPoint(0, 0)).x(), okX + 200);
        view->resize(first.width() - 100, first.height() - 100);
        QApplication::processEvents();
        EXPECT_GE(view->width(), first.width());
        EXPECT_GE(view->height(), first.height());
        // Nor taller than its grid's rows need (50 pixels over their extent),
        // unless it came up taller than that.
        const CGridWnd* rows = grid->GetGrid();
        ASSERT_GT(rows->GetRowCount(), 1);
        const int tallest = std::max(rows->GetRowsHeight(1) + 50, first.height());
        view->resize(first.width(), tallest + 400);
        QApplication::processEvents();
        EXPECT_EQ(view->height(), tallest);
    }
    static_cast<QPushButton*>(control(IDCANCEL))->click();
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_EQ(CQtDialogRunner::ModelessView(dlg), nullptr);
    EXPECT_EQ(dlg.m_pOwner, nullptr);
}

// With many sizes the grid's rows need more than the first height: the
// window then grows to their extent and 50 pixels, and no taller.
TEST_F(AssistPointGradeWindow, ManySizesLetTheWindowGrowToItsRowsAndNoFurther) {
    QDialog* view = OpenOn(24);
    ASSERT_NE(view, nullptr);
    view->show();
    QApplication::processEvents();
    const int first = view->height();
    const CGridWnd* rows = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_ASSIST_GRADE_GRID))->GetGrid();
    const int extent = rows->GetRowsHeight(1) + 50;
    ASSERT_GT(extent, first) << "the rows need more than the first height";
    view->resize(view->width(), extent + 300);
    QApplication::processEvents();
    EXPECT_EQ(view->height(), extent);
    m_dlg.OnCancel();
}

}  // namespace
