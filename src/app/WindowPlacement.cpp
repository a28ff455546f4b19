// Window placement text in the profile.
#include "app/WindowPlacement.h"

#include "platform/ProfileFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

std::string FormatWindowPlacement(const WINDOWPLACEMENT& wp) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", wp.flags, wp.showCmd, int(wp.ptMinPosition.x),
                  int(wp.ptMinPosition.y), int(wp.ptMaxPosition.x), int(wp.ptMaxPosition.y),
                  int(wp.rcNormalPosition.left), int(wp.rcNormalPosition.top), int(wp.rcNormalPosition.right),
                  int(wp.rcNormalPosition.bottom));
    return buf;
}

bool ParseWindowPlacement(const std::string& text, WINDOWPLACEMENT* wp) {
    long values[10];
    int count = 0;
    const char* p = text.c_str();
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        if (count == 10) return false;
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 10);
        if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
        // The first two fields are unsigned.
        if (count < 2 && v < 0) return false;
        values[count++] = v;
        p = end;
        while (*p == ' ') ++p;
        if (*p == ',') ++p;
        else if (*p != '\0') return false;
    }
    if (count != 10) return false;
    WINDOWPLACEMENT r;
    r.length = sizeof(WINDOWPLACEMENT);
    r.flags = UINT(values[0]);
    r.showCmd = UINT(values[1]);
    r.ptMinPosition = CPoint(LONG(values[2]), LONG(values[3]));
    r.ptMaxPosition = CPoint(LONG(values[4]), LONG(values[5]));
    r.rcNormalPosition = CRect(LONG(values[6]), LONG(values[7]), LONG(values[8]), LONG(values[9]));
    *wp = r;
    return true;
}

bool ReadWindowPlacement(const CProfileFile& profile, WINDOWPLACEMENT* wp, const char* section, const char* key) {
    std::string text = profile.GetProfileString(section, key);
    if (text.empty()) return false;
    return ParseWindowPlacement(text, wp);
}

bool WriteWindowPlacement(CProfileFile& profile, const WINDOWPLACEMENT& wp, const char* section, const char* key) {
    return profile.WriteProfileString(section, key, FormatWindowPlacement(wp));
}
