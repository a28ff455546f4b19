// One QApplication per test program, kept for the program's life.
#include "common/QtTestApp.h"

#include "platform/PictureDecoder.h"
#include "platform/QtPainterDC.h"

#include <QtCore/QEventLoop>
#include <QtWidgets/QApplication>

#include <thread>
#include <utility>

// Gives tests a Qt application and a hold on picture decoding. The application is made if none
// exists and is never deleted; its argc and argv are static because QApplication refers to them
// for its whole life. The waits run the event loop, so they need that application first.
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

CUnendingPicture::CUnendingPicture(std::string path) {
    // The function shares ownership of the counters, so a decode that outlives this object still
    // has them to count in.
    m_previous = SetPictureDecode([path = std::move(path), started = m_started, stopped = m_stopped](
                                      const std::string& asked, int type, CSize fit, const std::atomic<bool>& cancelled) {
        if (asked != path) {
            SDecodedPicture decoded{CPictureFile(asked, type), CPixelImage()};
            if (fit.cx > 0 && fit.cy > 0) decoded.fitted = FitPicturePixels(decoded.picture.Pixels(), fit.cx, fit.cy);
            return decoded;
        }
        // Counted before the spin, so Started() can rise while Stopped() stays behind until
        // cancelled is set.
        ++*started;
        while (!cancelled) std::this_thread::yield();
        ++*stopped;
        return SDecodedPicture{};
    });
}

CUnendingPicture::~CUnendingPicture() { SetPictureDecode(std::move(m_previous)); }

// Polls in slices of at most 10 ms, since the counter's change is itself no event.
void CUnendingPicture::WaitUntilStarted(int times) const {
    while (Started() < times) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
