// The screen text-metrics provider: the installed one or the deterministic fake.
#include "platform/TextMetrics.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

CFakeTextMetrics g_fakeTextMetrics;
std::atomic<CTextMetrics*> g_pScreenTextMetrics{nullptr};

LONG FakeCellHeight(const LOGFONT& font) {
    const long long h = std::min(std::llabs(static_cast<long long>(font.lfHeight)), 2147483647LL);
    return h == 0 ? 16 : static_cast<LONG>(h);
}

}  // namespace

int CountUtf8Characters(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

CSize CFakeTextMetrics::GetTextExtent(const LOGFONT& font, std::string_view utf8) const {
    const LONG h = FakeCellHeight(font);
    // In 64 bits and held in range: a damaged file may ask for huge fonts and long lines.
    const long long narrow = font.lfWidth > 0 ? font.lfWidth : (h + 1LL) / 2;
    const long long wide = font.lfWidth > 0 ? 2LL * font.lfWidth : h;
    long long width = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80) width += narrow;
        else if ((c & 0xC0) != 0x80) width += wide;  // lead byte of a longer character
        width = std::min(width, 2147483647LL);
    }
    return {static_cast<LONG>(width), h};
}

TEXTMETRIC CFakeTextMetrics::GetTextMetrics(const LOGFONT& font) const {
    TEXTMETRIC tm;
    tm.tmHeight = FakeCellHeight(font);
    tm.tmAscent = tm.tmHeight * 4 / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = font.lfWidth > 0 ? font.lfWidth : (tm.tmHeight + 1) / 2;
    return tm;
}

LOGFONT CTextMetrics::GetDefaultGuiFont() const {
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = 1;  // the default character set
    lf.SetFaceName("Sans Serif");
    return lf;
}

CTextMetrics& GetScreenTextMetrics() {
    CTextMetrics* p = g_pScreenTextMetrics.load();
    return p ? *p : g_fakeTextMetrics;
}

void SetScreenTextMetrics(CTextMetrics* metrics) { g_pScreenTextMetrics.store(metrics); }
