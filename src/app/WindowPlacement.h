// The main window's placement as the profile keeps it: section "Settings", key
// "WindowPos", ten comma-separated numbers in the platform's record order.
#pragma once

#include "platform/Types.h"

#include <string>

class CProfileFile;

constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
constexpr UINT SW_SHOWNORMAL = 1;
constexpr UINT SW_SHOWMINIMIZED = 2;
constexpr UINT SW_SHOWMAXIMIZED = 3;

struct WINDOWPLACEMENT {
    UINT length = 0;
    UINT flags = 0;
    UINT showCmd = 0;
    CPoint ptMinPosition;
    CPoint ptMaxPosition;
    CRect rcNormalPosition;
    bool operator==(const WINDOWPLACEMENT&) const = default;
};

// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" of flags, show command, minimized and
// maximized positions and the normal rectangle.
std::string FormatWindowPlacement(const WINDOWPLACEMENT& wp);
// True when the text holds exactly ten numbers; the record is then filled
// (with its length set), else left untouched.
bool ParseWindowPlacement(const std::string& text, WINDOWPLACEMENT* wp);

bool ReadWindowPlacement(const CProfileFile& profile, WINDOWPLACEMENT* wp, const char* section, const char* key);
bool WriteWindowPlacement(CProfileFile& profile, const WINDOWPLACEMENT& wp, const char* section, const char* key);
