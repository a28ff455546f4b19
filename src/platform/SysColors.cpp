/*
 * Answers colour queries through one replaceable function pointer, held in an atomic so that a
 * query and a swap on different threads do not race; while it is null, the fixed table answers.
 */
#include "platform/SysColors.h"

#include <atomic>

namespace {
std::atomic<SysColorSource> g_sysColorSource{nullptr};
}  // namespace

COLORREF ClassicSysColor(int index) {
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(212, 208, 200);
    case COLOR_BACKGROUND: return RGB(58, 110, 165);
    case COLOR_ACTIVECAPTION: return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU:
    case COLOR_BTNFACE: return RGB(212, 208, 200);
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT: return RGB(10, 36, 106);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    default: return RGB(0, 0, 0);  // window frame, menu, window and button text
    }
}

COLORREF GetSysColor(int index) {
    // Loaded once, so a swap to null between the test and the call cannot lead to a call through
    // null.
    SysColorSource source = g_sysColorSource.load();
    return source ? source(index) : ClassicSysColor(index);
}

SysColorSource SetSysColorSource(SysColorSource source) { return g_sysColorSource.exchange(source); }
