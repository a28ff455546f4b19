// The system colours of the desktop by the class library's indices. The Qt
// layer answers from the application palette (QtSysColors.cpp, installed by
// InstallQtDrawing); without it the classic desktop colours answer.
#pragma once

#include "platform/Types.h"

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

COLORREF GetSysColor(int index);

// The source of the colours; null restores the classic ones. Returns the
// previous source.
using SysColorSource = COLORREF (*)(int index);
SysColorSource SetSysColorSource(SysColorSource source);
// The classic desktop colours (an unknown index answers black).
COLORREF ClassicSysColor(int index);
