// The splash window: picture 287 ("Splash.png" in the program folder, 558 x
// 358) in a borderless window centred on the screen while the main frame is
// made. It paints at once, holds start-up for two seconds in a local loop
// that takes no input, and hides before the frame shows. A missing picture
// skips it; EnableSplash(0) (the tests) makes no window at all.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>

constexpr unsigned IDB_SPLASH = 287;
constexpr const char* kSplashFile = "Splash.png";

class CSplashWnd : public QWidget {
public:
    static void EnableSplash(int enable);
    static int IsSplashEnabled();

    // When enabled and the picture loads: shows it for two seconds, then
    // hides it. False when no window was made.
    static bool ShowSplash(std::unique_ptr<CSplashWnd>* splash, QWidget* parent, const std::string& programFolder);
    // Loads the picture and makes the window the picture's size; false
    // without a picture.
    bool Create(QWidget* parent, const std::string& programFolder);
    void Hide() { hide(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSplashWnd() = default;
    QPixmap m_bitmap;
};
