// The About box on the X display: the cursor leaves it, the next tick takes
// the mouse, and a real left click outside closes it with OK, a right one
// with Cancel.
#include "app/AboutDlg.h"

#include "platform/QtDialogRunner.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void Settle(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

TEST(AboutClickAway, AClickOutsideClosesTheAboutBox) {
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    RegisterAboutView();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        bool grabbed = false;
        QTimer::singleShot(0, [&] {
            QWidget* view = QApplication::activeModalWidget();
            for (int i = 0; i < 100 && !view; ++i) {
                Settle(20);
                view = QApplication::activeModalWidget();
            }
            ASSERT_NE(view, nullptr);
            Settle(100);
            const QRect frame = view->frameGeometry();
            const QPoint outside(frame.right() + 40, frame.bottom() + 40);
            const bool xdotool = std::system("command -v xdotool >/dev/null 2>&1") == 0;
            const std::string move = "xdotool mousemove " + std::to_string(outside.x()) + " " + std::to_string(outside.y());
            if (!xdotool || std::system(move.c_str()) != 0) QCursor::setPos(outside);
            for (int i = 0; i < 50 && QWidget::mouseGrabber() != view; ++i) Settle(20);
            grabbed = QWidget::mouseGrabber() == view;
            // A real click through the X server where it can be made; else
            // the press the server would deliver to the grabbing window.
            const std::string click = std::string("xdotool click ") + (button == Qt::LeftButton ? "1" : "3");
            if (xdotool && std::system(click.c_str()) == 0) {
                for (int i = 0; i < 50 && QApplication::activeModalWidget() == view; ++i) Settle(20);
                return;
            }
            QMouseEvent press(QEvent::MouseButtonPress, view->mapFromGlobal(QPointF(outside)), QPointF(outside), button,
                              button, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
        });
        CAboutDlg about("test");
        EXPECT_EQ(about.DoModal(), button == Qt::LeftButton ? IDOK : IDCANCEL);
        EXPECT_TRUE(grabbed);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    SetDialogRunner(previous);
}
