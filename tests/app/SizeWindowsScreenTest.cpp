// The size windows in the real program under the test X display: Ctrl+E on
// a graded style opens the size table editor with the style's groups, sizes
// and measurements; the selection tool made current through its command
// (24270) with a grade point selected fills the point-grading bar, which
// 24196 shows; angle grading (24513) shows and hides the bar's angle
// controls, and the key X pastes. With VL_SCREENSHOT_DIR set the windows are
// saved there as PNG files.
#include "AppTestSupport.h"

#include "app/DesignApp.h"
#include "app/DesignView.h"
#include "app/MainFrame.h"
#include "app/document/DesignDoc.h"
#include "common/QtModal.h"
#include "model/DesignFileFixtures.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"
#include "sizes/ui/SizeDialogViews.h"
#include "sizes/ui/SizeTableDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

void SaveShot(QWidget* window, const char* name) {
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
        window->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
}

TEST(SizeWindowsScreen, CtrlEOpensTheEditorAndTheBarShowsTheSelectedPoint) {
    CTestFolders folders;
    CRecordingReporter reporter;
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    RegisterSizeDialogViews();
    RegisterSelectTools();
    {
        CDesignApp app(folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        app.Document()->AdoptImportedStyle(MakeRichStyle(), folders.ProgramFolder() + "rich.dxf");
        CGStyle* style = app.Document()->GetStyle();
        frame->ResetAfterOpen();
        QApplication::processEvents();

        // Ctrl+E: the frame's accelerator action for it.
        QAction* ctrlE = nullptr;
        for (QAction* action : frame->actions())
            if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+E"))) ctrlE = action;
        ASSERT_NE(ctrlE, nullptr);
        bool hosted = false;
        WhenModal([&hosted](QWidget* view) {
            hosted = view->findChild<QWidget*>(QStringLiteral("c%1").arg(IDC_SIZE_GRID)) != nullptr;
            SaveShot(view, "size-table-editor.png");
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        ctrlE->trigger();
        EXPECT_TRUE(hosted);

        // The selection tool with one grade point of the front piece selected.
        frame->OnCommand(ID_TOOL_SELECT);
        auto* select = dynamic_cast<CTSelect*>(frame->View()->GetCurrentTool());
        ASSERT_NE(select, nullptr);
        CGPattern* front = style->GetPatternAt(0);
        CGPCurve* border = nullptr;
        for (int i = 0; i < front->GetPrimitiveCount() && !border; ++i)
            if (front->GetPrimitiveAt(i)->GetKind() == 1) border = dynamic_cast<CGPCurve*>(front->GetPrimitiveAt(i));
        ASSERT_NE(border, nullptr);
        CGPCtrlPoint* corner = border->GetCtrlPointByIndex(2);
        corner->m_bGrading = 1;
        select->AddItem(CSelItem{corner->m_pPoint, border, corner, nullptr, nullptr, style->GetBaseSizeIndex()});
        frame->OnCommand(ID_VIEW_GRADE_BAR);
        frame->RefreshAfterSelectionChange();
        QApplication::processEvents();
        CGradeBarWindow* bar = frame->GradeBarWindow();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(frame->GradeBar()->IsShowing(), 1);
        EXPECT_EQ(frame->GradeBar()->GetCellText(1, 1, 1), "M");
        EXPECT_EQ(frame->GradeBar()->GetCellText(1, 2, 1), "0");
        // Two rows of eleven pictured buttons.
        const QList<QToolBar*> rows = bar->findChildren<QToolBar*>();
        ASSERT_EQ(rows.size(), 2);
        for (QToolBar* row : rows) {
            ASSERT_EQ(row->actions().size(), 11);
            for (QAction* action : row->actions()) EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        }
        SaveShot(bar, "grade-bar.png");

        // Angle grading shows the angle box, its spin and the axis button; off hides them.
        auto angleControls = [bar] {
            std::vector<QWidget*> controls;
            for (const char* name : {"c2221", "c2281u", "c2281d", "c2280"})
                controls.push_back(bar->findChild<QWidget*>(QString::fromLatin1(name)));
            return controls;
        };
        for (QWidget* control : angleControls()) {
            ASSERT_NE(control, nullptr);
            EXPECT_FALSE(control->isVisible());
        }
        frame->OnCommand(ID_GRADE_ANGLE);
        QApplication::processEvents();
        for (QWidget* control : angleControls()) EXPECT_TRUE(control->isVisible());
        EXPECT_TRUE(angleControls()[3]->isEnabled()) << "a point is selected";
        SaveShot(bar, "grade-bar-angle.png");
        frame->OnCommand(ID_GRADE_ANGLE);
        QApplication::processEvents();
        for (QWidget* control : angleControls()) EXPECT_FALSE(control->isVisible());

        // The key X pastes the copied X values (one undo entry).
        frame->OnCommand(ID_GRADE_COPY);
        EXPECT_FALSE(frame->View()->OnUpdateUndo());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(bar, &press);
        EXPECT_TRUE(frame->View()->OnUpdateUndo());
        app.Document()->SetModifiedFlag(0);
        frame->close();
        app.ExitInstance();
    }
    SetDialogRunner(previous);
    for (const CToolCommand& row : GetToolCatalog().Commands())
        if (row.OwnsTool()) GetToolCatalog().SetFactory(row.m_nId, nullptr);
}

}  // namespace
