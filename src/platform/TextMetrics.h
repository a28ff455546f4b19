// The one text-metrics provider of the screen device context: every measure of
// text in screen pixels (text boxes, labels, multi-line layout) goes through it,
// so measuring and drawing agree. The Qt layer installs font-based metrics;
// until then, and in tests without Qt, a simple deterministic fake answers.
#pragma once

#include "platform/Types.h"

#include <string_view>

// Vertical metrics of a font in logical units.
struct TEXTMETRIC {
    LONG tmHeight = 0;   // cell height: ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmAveCharWidth = 0;
};

class CTextMetrics {
public:
    virtual ~CTextMetrics() = default;
    // Size of one line of UTF-8 text (line breaks are not interpreted), without
    // any character extra: the DC adds that. The height is the font's cell
    // height, also for empty text.
    virtual CSize GetTextExtent(const LOGFONT& font, std::string_view utf8) const = 0;
    virtual TEXTMETRIC GetTextMetrics(const LOGFONT& font) const = 0;
    // Resolution of the screen in pixels per inch.
    virtual int GetLogPixels() const { return 96; }
    // The system's default GUI font, its height in pixels in the platform's
    // negative form. Without a desktop: a 12-pixel sans-serif face of normal weight.
    virtual LOGFONT GetDefaultGuiFont() const;
};

// The deterministic stand-in: a font's cell height is |lfHeight| (16 for 0), the
// ascent four fifths of it; a character below U+0080 is half the height wide
// (rounded up), any other character the full height; a positive lfWidth gives
// that width to narrow characters and twice it to wide ones.
class CFakeTextMetrics : public CTextMetrics {
public:
    CSize GetTextExtent(const LOGFONT& font, std::string_view utf8) const override;
    TEXTMETRIC GetTextMetrics(const LOGFONT& font) const override;
};

// The provider the screen DC and the measuring helpers use. Setting null
// restores the fake; the caller keeps the provider alive while it is set.
CTextMetrics& GetScreenTextMetrics();
void SetScreenTextMetrics(CTextMetrics* metrics);

// Number of characters of UTF-8 text (each lead byte counts; invalid bytes count one each).
int CountUtf8Characters(std::string_view utf8);
