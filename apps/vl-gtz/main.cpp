// The design program. Until the application shell lands it opens an empty
// main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("VL-GTZ"));
    frame.resize(1024, 768);
    frame.show();
    return app.exec();
}
