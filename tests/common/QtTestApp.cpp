// One QApplication per test program, kept for the program's life.
#include "common/QtTestApp.h"

#include "platform/PictureDecoder.h"
#include "platform/QtPainterDC.h"

#include <QtCore/QEventLoop>
#include <QtWidgets/QApplication>

void EnsureQtApplication() {
    static QApplication* app = nullptr;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vl-test";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    (void)app;
    InstallQtDrawing();
}

void WaitForPictures() {
    // Each picture handed back is an event that wakes the loop.
    while (PicturesDecoding() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
