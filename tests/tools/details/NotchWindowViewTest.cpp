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

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>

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
