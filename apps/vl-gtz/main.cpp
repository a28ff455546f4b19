// The design program. Until the application shell lands it opens an empty
// main window.
#include "platform/QtPainterDC.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallQtDrawing();  // font metrics of the screen DC, memory DCs
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("VL-GTZ"));
    frame.resize(1024, 768);
    frame.show();
    return app.exec();
}
