// The assistant-line point grading window's Qt view on the offscreen
// platform, opened by the tool's double click: the grid's columns keep the
// widths the user dragged them to through every refresh (a pick, a mode
// switch, "应用"), and "各码相等" and "均码" act only while a value cell is
// being edited.
#include "GradeAssistantCurveFixture.h"

#include "ToolWindowView.h"
#include "common/GridKeyDrive.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/SizeValueGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

class AssistPointGradeWindow : public GradeAssistantCurve {
protected:
    void SetUp() override {
        EnsureQtApplication();
        GradeAssistantCurve::SetUp();
        m_previous = SetDialogRunner(&m_qt);
        RegisterToolDialogViews();
    }
    void TearDown() override {
        // The window goes while the runner that made its view is in place.
        m_tool.Deactivate();
        SetDialogRunner(m_previous);
        GradeAssistantCurve::TearDown();
    }
    // Opens the window on the shared point and shows it.
    CGridWidget* OpenWindow() {
        DoubleClick({1000, 0});
        QDialog* view = ToolWindowView(&Dlg());
        if (!view) return nullptr;
        view->show();
        QApplication::processEvents();
        return ToolWindowControl<CGridWidget>(&Dlg(), IDC_ASSIST_GRADE_GRID);
    }
    template <class T>
    T* Control(int id) {
        return ToolWindowControl<T>(&Dlg(), id);
    }
    std::array<int, 3> Widths() {
        std::array<int, 3> out{};
        const CGridRow* titles = Dlg().GetGrid()->GetRow(0);
        for (int col = 0; titles && col < 3; ++col)
            if (const CGridCell* cell = titles->GetCell(col + 1, 1)) out[static_cast<std::size_t>(col)] = cell->GetWidth();
        return out;
    }
    CQtDialogRunner m_qt;
    CDialogRunner* m_previous = nullptr;
};

// Two columns dragged wider keep their widths through a second pick, both
// mode switches and "应用" (which moves the end: the refresh after it ran).
TEST_F(AssistPointGradeWindow, WidenedColumnsKeepTheirWidthsAtEveryRefresh) {
    CGridWidget* grid = OpenWindow();
    ASSERT_NE(grid, nullptr);
    const std::array<int, 3> first = Widths();
    DragColumnBorder(grid, 1, 25);
    DragColumnBorder(grid, 2, 40);
    const std::array<int, 3> widened = Widths();
    ASSERT_EQ(widened[1], first[1] + 25);
    ASSERT_EQ(widened[2], first[2] + 40);
    EXPECT_EQ(widened[0], first[0]);

    DoubleClick({1000, 0});
    EXPECT_EQ(Widths(), widened) << "a pick";
    Control<QRadioButton>(IDC_ASSIST_GRADE_RATIO)->click();
    ASSERT_EQ(Dlg().m_nMode, 1);
    EXPECT_EQ(Widths(), widened) << "ratio";
    Control<QRadioButton>(IDC_ASSIST_GRADE_DISTANCE)->click();
    ASSERT_EQ(Dlg().m_nMode, 0);
    EXPECT_EQ(Widths(), widened) << "distance";
    TypeEverySize(DialogLengthText(2500));
    Control<QPushButton>(IDOK)->click();
    ASSERT_EQ(FirstNodePoint()->GetPos(1), CPoint(2500, 0)) << "applied";
    EXPECT_EQ(Widths(), widened) << "apply";
}

// With no cell open, or a size name the current cell, both buttons leave the
// grid and the style alone; with
// a value cell open and a new value typed in it, "各码相等" gives every size
// that value and "均码" grades evenly from it, and each applies at once.
TEST_F(AssistPointGradeWindow, EqualAndEvenActOnlyWhileAValueCellIsEdited) {
    const struct {
        const char* what;
        int button;
        CPoint sizes[3];
    } cases[] = {
        {"各码相等", IDC_ASSIST_GRADE_EQUAL, {{2000, 0}, {2000, 0}, {2000, 0}}},
        {"均码", IDC_ASSIST_GRADE_EVEN, {{0, 0}, {1000, 0}, {2000, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Activate();
        CGridWidget* grid = OpenWindow();
        ASSERT_NE(grid, nullptr);
        auto* button = Control<QPushButton>(c.button);
        ASSERT_NE(button, nullptr);
        const std::size_t entries = m_bytes.m_entries.size();
        ASSERT_FALSE(Dlg().GetGrid()->IsEditing());
        button->click();
        EXPECT_EQ(m_bytes.m_entries.size(), entries) << "no cell open";
        // A size name clicked is the current cell, but no value is edited.
        ClickCell(grid, 1, 1, 2);
        int row = -1, col = -1, line = -1;
        ASSERT_TRUE(Dlg().GetGrid()->GetCurrentCell(&row, &col, &line));
        ASSERT_FALSE(Dlg().GetGrid()->IsEditing());
        button->click();
        EXPECT_EQ(m_bytes.m_entries.size(), entries) << "a size name current";
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Cell(s), DialogLengthText(1000)) << s;
        EXPECT_EQ(FirstNodePoint(), m_shared);

        // The largest size's cell opened by the mouse and typed into.
        QLineEdit* edit = OpenCell(grid, 1, 2, 2);
        ASSERT_NE(edit, nullptr);
        TypeInto(edit, QString::fromStdString(DialogLengthText(2000)));
        ASSERT_TRUE(Dlg().GetGrid()->IsEditing());
        button->click();
        EXPECT_EQ(m_bytes.m_entries.size(), entries + 1);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(FirstNodePoint()->GetPos(s), c.sizes[s]) << s;
        ASSERT_TRUE(BackToTheStyleBeforeTheSetUp());
    }
}

}  // namespace
