/*
 * Shows a start-up picture for a fixed time. ShowSplash checks the process-wide switch, has Create
 * load and place the window, then blocks in a local event loop and hands the hidden window to the
 * caller.
 */
#include "app/SplashWnd.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
int s_splashEnabled = 1;
constexpr int kSplashMs = 2000;
}  // namespace

void CSplashWnd::EnableSplash(int enable) {
    s_splashEnabled = enable;
}

int CSplashWnd::IsSplashEnabled() {
    return s_splashEnabled;
}

bool CSplashWnd::Create(QWidget* parent, const std::string& programFolder) {
    // No separator is added, so programFolder must end with one.
    if (!m_bitmap.load(QString::fromStdString(programFolder + kSplashFile)) || m_bitmap.isNull()) return false;
    // The window flags keep this a top-level window even under a parent.
    setParent(parent, Qt::SplashScreen | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(m_bitmap.size());
    // The frame is not shown yet: centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        // A 558 x 358 picture on a 1920 x 1080 screen at the origin lands at (959 - 279, 539 -
        // 179) = (680, 360).
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    return true;
}

bool CSplashWnd::ShowSplash(std::unique_ptr<CSplashWnd>* splash, QWidget* parent, const std::string& programFolder) {
    if (!s_splashEnabled) return false;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<CSplashWnd> window(new CSplashWnd);
    if (!window->Create(parent, programFolder)) return false;
    window->show();
    window->repaint();
    // Start-up waits; what the user does meanwhile is not taken.
    QEventLoop wait;
    QTimer::singleShot(kSplashMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    window->Hide();
    *splash = std::move(window);
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}
