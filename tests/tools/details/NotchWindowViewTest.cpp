// The notch tool's window for one notch at a time on the offscreen platform,
// reached through the tool's own clicks: it opens active beside the click on
// the new notch's distance, its text selected, and comes forward the same way
// for every further notch, so that digits typed at once go to the notch just
// placed.
#include "DetailFixture.h"

#include "common/QtTestApp.h"
#include "model/CurrentUnits.h"
#include "model/kinds/GNotchBase.h"
#include "platform/QtDialogRunner.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "tools/details/Notch.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/GridWnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGroupBox>
#include <QMainWindow>
#include <QMouseEvent>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

class NotchWindowViewTest : public DetailToolTest<CTNotch> {
protected:
    void SetUp() override {
        EnsureQtApplication();
        DetailToolTest<CTNotch>::SetUp();
        m_previous = SetDialogRunner(&m_qt);
        RegisterToolDialogViews();
        SetCursorDialogBounds([] { return CRect(100, 50, 1500, 1150); });
    }
    void TearDown() override {
        m_tool.Reset();
        SetCursorDialogBounds(nullptr);
        SetDialogRunner(m_previous);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DetailToolTest<CTNotch>::TearDown();
    }
    CQtDialogRunner m_qt;
    CDialogRunner* m_previous = nullptr;
};

bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer patience(10000);
    while (!done() && !patience.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Digits and Enter, each to the control with the focus.
void TypeAtOnce(const QString& digits) {
    for (QChar c : digits + QChar(u'\r')) {
        const int key = c == u'\r' ? int(Qt::Key_Return) : int(Qt::Key_0) + c.digitValue();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(c));
            if (QWidget* focus = QApplication::focusWidget()) QApplication::sendEvent(focus, &event);
        }
    }
}

int BaseDistance(const CGNotchBase* notch, int base) {
    CNotchPlacement p;
    notch->GetPlacement(&p);
    return base < static_cast<int>(p.distances.size()) ? std::abs(p.distances[static_cast<std::size_t>(base)]) : -1;
}

}  // namespace

// Two notches clicked on the right edge, the work area's window active
// before each click: after each the window is the active one, its distance
// edit has the focus with its whole text selected, and "10" / "25" Enter
// typed at once move the notch just placed and no other.
TEST_F(NotchWindowViewTest, EachNewNotchBringsTheWindowForwardOnItsDistance) {
    QMainWindow work;
    work.setGeometry(100, 50, 1400, 1100);
    work.show();
    const int base = m_style->GetBaseSizeIndex();
    struct CShown {
        bool active = false, ready = false;
        std::string text;
    };
    const auto place = [&](QPoint screen, CPoint piecePoint) {
        QCursor::setPos(screen);
        work.activateWindow();
        EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &work; }));
        Click(m_tool, At(piecePoint));
        CShown shown;
        CNotchPositionDlg* dlg = m_tool.PositionDialog();
        QDialog* view = dlg ? CQtDialogRunner::ModelessView(*dlg) : nullptr;
        if (!view) return shown;
        shown.active = WaitUntil([&] { return QApplication::activeWindow() == view; });
        QApplication::processEvents();
        if (auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_NPOS_GRID))) {
            QLineEdit* edit = grid->GetEdit();
            shown.ready = QApplication::focusWidget() == edit && !edit->text().isEmpty() &&
                          edit->selectedText() == edit->text();
            shown.text = edit->text().toStdString();
        }
        return shown;
    };

    const CShown first = place(QPoint(400, 300), {30000, 5000});
    ASSERT_EQ(Items<CGNotch>().size(), 1u);
    CGNotch* firstNotch = Items<CGNotch>()[0];
    EXPECT_TRUE(first.active);
    EXPECT_TRUE(first.ready);
    EXPECT_EQ(first.text, LengthToTextCurrent(BaseDistance(firstNotch, base)));
    TypeAtOnce(QStringLiteral("10"));
    EXPECT_EQ(BaseDistance(firstNotch, base), TextToLengthCurrent("10"));

    const CShown again = place(QPoint(1200, 900), {30000, 15000});
    ASSERT_EQ(Items<CGNotch>().size(), 2u);
    CGNotch* secondNotch = Items<CGNotch>()[1];
    EXPECT_TRUE(again.active) << "the window stays behind the work area";
    EXPECT_TRUE(again.ready) << "typed digits would go nowhere";
    EXPECT_EQ(again.text, LengthToTextCurrent(BaseDistance(secondNotch, base)));
    TypeAtOnce(QStringLiteral("25"));
    EXPECT_EQ(BaseDistance(secondNotch, base), TextToLengthCurrent("25"));
    EXPECT_EQ(BaseDistance(firstNotch, base), TextToLengthCurrent("10"));
    work.hide();
}

// The notch's window as the tool opens it: the make-control-points checks
// and the multiple-notch fields each stand in their frame, and a range
// dragged in the grid from a value cell over the size names stays in the
// value column.
TEST_F(NotchWindowViewTest, TheFramesAndARangeKeptToTheValueColumn) {
    QCursor::setPos(QPoint(400, 300));
    Click(m_tool, At({30000, 5000}));
    CNotchPositionDlg* dlg = m_tool.PositionDialog();
    ASSERT_NE(dlg, nullptr);
    QDialog* view = CQtDialogRunner::ModelessView(*dlg);
    ASSERT_NE(view, nullptr);
    const auto control = [&](int id) { return view->findChild<QWidget*>(QStringLiteral("c%1").arg(id)); };
    const struct {
        int frame;
        std::vector<int> inside;
    } frames[] = {
        {IDC_NPOS_CTRL_POINTS_FRAME, {IDC_NPOS_MAKE_CTRL_POINTS, IDC_NPOS_CTRL_POINTS_GRADE}},
        {IDC_NPOS_MULTIPLE_FRAME, {IDC_NPOS_MULTIPLE, IDC_NPOS_ONE_WAY, IDC_NPOS_COUNT, IDC_NPOS_SPACING}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        auto* box = qobject_cast<QGroupBox*>(control(f.frame));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->title().isEmpty());
        for (int id : f.inside) {
            ASSERT_NE(control(id), nullptr) << id;
            EXPECT_TRUE(box->isAncestorOf(control(id))) << id;
        }
    }
    auto* widget = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_NPOS_GRID));
    ASSERT_NE(widget, nullptr);
    CGridWnd* grid = widget->GetGrid();
    const auto centre = [&](int col, int line) {
        const CRect r = grid->GetRow(1)->GetCell(col + 1, line + 1)->GetRect();
        return QPointF((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    };
    const auto mouse = [&](QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    // The mouse keeps a drag among the value cells; a range the grid is
    // given across the size names is held to the column it starts in too.
    mouse(QEvent::MouseButtonPress, centre(2, 2));
    mouse(QEvent::MouseMove, centre(1, 0));
    mouse(QEvent::MouseButtonRelease, centre(1, 0));
    std::vector<CGridCellAddr> dragged;
    ASSERT_EQ(grid->GetSelection(&dragged), 1);
    for (const CGridCellAddr& cell : dragged) EXPECT_EQ(cell.col, 2);
    grid->SelectRange(1, 2, 2, 1, 1, 0);
    std::vector<CGridCellAddr> range;
    ASSERT_EQ(grid->GetSelection(&range), 1);
    for (const CGridCellAddr& cell : range) EXPECT_EQ(cell.col, 2);
}
