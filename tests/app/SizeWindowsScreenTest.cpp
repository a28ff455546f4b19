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
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/RecordingReporter.h"
#include "sizes/ui/GradeBar.h"
#include "sizes/ui/GradeBarWindow.h"
#include "sizes/ui/SizeDialogViews.h"
#include "sizes/ui/SizeTableDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"
#include "tools/select/SelectTools.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void SaveShot(QWidget* window, const char* name) {
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
        window->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
}

// The real dialogs and the selection tools for one test; the tools the
// catalog made for it are let go afterwards.
class SizeWindowsScreen : public ::testing::Test {
protected:
    SizeWindowsScreen() : m_pPrevious(SetDialogRunner(&m_runner)) {
        RegisterSizeDialogViews();
        RegisterSelectTools();
    }
    ~SizeWindowsScreen() override {
        SetDialogRunner(m_pPrevious);
        for (const CToolCommand& row : GetToolCatalog().Commands())
            if (row.OwnsTool()) GetToolCatalog().SetFactory(row.m_nId, nullptr);
    }

    CTestFolders folders;
    CRecordingReporter m_reporter;
    CQtDialogRunner m_runner;
    CDialogRunner* m_pPrevious;
};

TEST_F(SizeWindowsScreen, CtrlEOpensTheEditorAndTheBarShowsTheSelectedPoint) {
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
}

// The point-grading bar shows the sizes of the style that is open: after a
// style with other groups and sizes replaces the first (as File Open does
// through the document's host), and after File New.
TEST_F(SizeWindowsScreen, TheGradeBarFollowsTheOpenStylesSizes) {
    {
        CDesignApp app(folders.ProgramFolder());
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame* frame = app.MainFrame();
        // Group by group, the group's name and its sizes: as the open style
        // has them, and as the bar shows them in the rows and lines of that shape.
        auto sizes = [&app] {
            const CGStyle* style = app.Document()->GetStyle();
            std::vector<std::string> names;
            for (int g = 0; g < style->GetGroupCount(); ++g) {
                names.push_back(style->GetSize(style->GetGroupFirstSize(g))->GetGroupName());
                for (int p = 0; p < style->GetSizeCountInGroup(g); ++p)
                    names.push_back(style->GetSize(style->GetGroupFirstSize(g) + p)->GetName());
            }
            return names;
        };
        auto shown = [&app, frame] {
            const CGStyle* style = app.Document()->GetStyle();
            std::vector<std::string> cells;
            for (int g = 0; g < style->GetGroupCount(); ++g) {
                cells.push_back(frame->GradeBar()->GetCellText(g + 1, 0, 0));
                for (int p = 0; p < style->GetSizeCountInGroup(g); ++p)
                    cells.push_back(frame->GradeBar()->GetCellText(g + 1, 1, p));
            }
            return cells;
        };
        app.Document()->AdoptImportedStyle(MakeRichStyle(), folders.ProgramFolder() + "rich.dxf");
        frame->ResetAfterOpen();
        frame->OnCommand(ID_VIEW_GRADE_BAR);
        QApplication::processEvents();
        ASSERT_TRUE(frame->GradeBarWindow()->isVisible());
        ASSERT_EQ(sizes(), (std::vector<std::string>{"A", "S", "M", "B", "XL"}));
        EXPECT_EQ(shown(), sizes());

        auto other = std::make_unique<CGStyle>("", "Skirt", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int s = 0; s < 4; ++s) other->InsertSize(s, std::to_string(150 + 10 * s), RGB(0, 0, 0), 1, "G", 0);
        other->SetBaseSize(1);
        app.Document()->AdoptImportedStyle(std::move(other), folders.ProgramFolder() + "skirt.dxf");
        frame->ResetAfterOpen();
        QApplication::processEvents();
        ASSERT_EQ(sizes(), (std::vector<std::string>{"G", "150", "160", "170", "180"}));
        EXPECT_EQ(shown(), sizes());

        app.Document()->SetModifiedFlag(0);
        frame->OnCommand(ID_FILE_NEW);
        QApplication::processEvents();
        EXPECT_NE(sizes(), (std::vector<std::string>{"G", "150", "160", "170", "180"}));
        EXPECT_EQ(shown(), sizes());
        app.Document()->SetModifiedFlag(0);
        frame->close();
        app.ExitInstance();
    }
}

}  // namespace
