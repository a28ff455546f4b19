// The system colours from the Qt application palette.
#include "platform/QtSysColors.h"
#include "platform/SysColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Any alpha in the palette colour is dropped, as RGB holds only the three channels.
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace

COLORREF QtSysColor(int index) {
    // Without an application object there is no palette to ask, so the classic colours answer
    // until one exists.
    if (!QGuiApplication::instance()) return ClassicSysColor(index);
    // Fetched on each call, so a changed palette shows at the next query.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT: return FromQColor(palette.color(QPalette::Active, QPalette::Highlight));
    // Same role as the active caption, but from the palette's inactive group.
    case COLOR_INACTIVECAPTION: return FromQColor(palette.color(QPalette::Inactive, QPalette::Highlight));
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT: return FromQColor(palette.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_WINDOW: return FromQColor(palette.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT: return FromQColor(palette.color(QPalette::Active, QPalette::Text));
    case COLOR_MENU:
    case COLOR_SCROLLBAR:
    case COLOR_BTNFACE: return FromQColor(palette.color(QPalette::Active, QPalette::Button));
    case COLOR_MENUTEXT:
    case COLOR_BTNTEXT: return FromQColor(palette.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNSHADOW: return FromQColor(palette.color(QPalette::Active, QPalette::Dark));
    case COLOR_BTNHIGHLIGHT: return FromQColor(palette.color(QPalette::Active, QPalette::Light));
    // Greyed text is the ordinary text role in its disabled state.
    case COLOR_GRAYTEXT: return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    default: return ClassicSysColor(index);
    }
}

// May run before the application object is created, because QtSysColor checks for it at each call.
void InstallQtSysColors() { SetSysColorSource(QtSysColor); }
