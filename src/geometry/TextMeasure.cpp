// Measuring, line splitting and trimming of texts placed in the drawing. CR
// and LF never occur inside a UTF-8 multi-byte character, so a byte walk finds
// the breaks; measuring walks whole characters.
#include "geometry/TextMeasure.h"

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "platform/Dc.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

bool IsBreak(char ch) { return ch == '\r' || ch == '\n'; }

// Running measure of one line and of the lines so far; the widths add up in
// 64 bits (a long line of wide characters) and clamp when handed out.
struct LineMeasure {
    int extra = 0;
    long long w = 0, widest = 0;
    LONG h = 0, tallest = 0;
    void EndLine() {
        if (extra < w) w -= extra;  // no spacing after the last character
        tallest = std::max(tallest, h);
        widest = std::max(widest, w);
        w = h = 0;
    }
};

// Fonts beyond this many pixels are measured at this size and the extent
// scaled up, as they are drawn: a font no screen shows (a damaged file, an
// extreme zoom) would otherwise overflow the sums of its character widths.
constexpr double kLargestMeasuredPixels = 1000.0;

// The text measured unturned on the screen DC in the font, its height and
// width first divided by scale (model units per pixel; 1 keeps pixels).
CSize MeasureOnScreen(LOGFONT font, const std::string& text, double scale) {
    const double h = std::fabs(font.lfHeight / scale), w = std::fabs(font.lfWidth / scale);
    const double s = h > kLargestMeasuredPixels || w > kLargestMeasuredPixels
                         ? std::max(h, w) / kLargestMeasuredPixels
                         : 1.0;
    font.lfHeight = RoundClamp(font.lfHeight / scale / s);
    font.lfWidth = RoundClamp(font.lfWidth / scale / s);
    font.lfEscapement = 0;
    CScreenDC dc;
    CFont created;
    created.CreateFontIndirect(&font);
    CFont* old = dc.SelectObject(&created);
    const CSize size = TextExtentOf(&dc, text);
    if (old) dc.SelectObject(old);
    created.DeleteObject();
    if (s == 1.0) return size;
    return CSize(RoundClamp(size.cx * s), RoundClamp(size.cy * s));
}

// Turns the corners about the origin by minus the font's escapement.
void TurnCorners(const LOGFONT& font, const CPoint& origin, CPoint* corners[3]) {
    const double theta = font.lfEscapement / -1800.0 * kPi;
    const double s = std::sin(theta), c = std::cos(theta);
    for (int i = 0; i < 3; ++i) RotatePointInPlace(*corners[i], origin, s, c);
}

}  // namespace

CSize MultilineTextExtent(CDC* dc, const std::string& text, int& lines) {
    LineMeasure m;
    m.extra = dc->GetTextCharacterExtra();
    int n = 0;
    bool open = false;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        if (IsBreak(text[i])) {
            m.EndLine();
            ++n;
            open = false;
            ++i;
            if (i < size && IsBreak(text[i])) ++i;
            continue;
        }
        open = true;
        const std::size_t next = NextCharPos(text, i);
        // The DC's extent of one character already holds its character extra.
        const CSize piece = dc->GetTextExtent(std::string_view(text).substr(i, next - i));
        m.w += piece.cx;
        m.h = std::max(m.h, piece.cy);
        i = next;
    }
    if (open) ++n;
    m.EndLine();
    lines = n;
    return CSize(RoundClamp(static_cast<double>(m.widest)), RoundClamp(static_cast<double>(m.tallest) * n));
}

CSize TextExtentOf(CDC* dc, const std::string& text) {
    int lines = 0;
    return MultilineTextExtent(dc, text, lines);
}

CSize MeasureTextWithFont(LOGFONT font, const std::string& text, CPoint origin, CPoint& up, CPoint& right,
                          CPoint& far, double scale) {
    const CSize px = MeasureOnScreen(font, text, scale);
    const CSize size(RoundClamp(px.cx * scale), RoundClamp(px.cy * scale));
    right = AddClamped(origin, size.cx, 0);
    up = AddClamped(origin, 0, size.cy);
    far = AddClamped(origin, size.cx, size.cy);
    CPoint* corners[3] = {&up, &right, &far};
    TurnCorners(font, origin, corners);
    return size;
}

CSize MeasureTextWithFontBelow(LOGFONT font, const std::string& text, CPoint& down, CPoint origin, CPoint& far,
                               CPoint& right, double scale) {
    const CSize px = MeasureOnScreen(font, text, scale);
    const CSize size(RoundClamp(px.cx * scale), RoundClamp(px.cy * scale));
    down = AddClamped(origin, 0, -static_cast<double>(size.cy));
    far = AddClamped(origin, size.cx, -static_cast<double>(size.cy));
    right = AddClamped(origin, size.cx, 0);
    CPoint* corners[3] = {&down, &far, &right};
    TurnCorners(font, origin, corners);
    return size;
}

CSize TextSizeWithFont(LOGFONT font, const std::string& text) { return MeasureOnScreen(font, text, 1.0); }

int CountTextLines(const std::string& text) {
    int count = 0;
    bool open = false;  // the current line has characters (or a final break)
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (IsBreak(text[i]) && i + 1 < n) {
            if (IsBreak(text[i + 1])) ++i;
            open = false;
            ++count;
        } else {
            open = true;
        }
    }
    return open ? count + 1 : count;
}

std::string GetTextLine(const std::string& text, int index) {
    if (index < 0) return {};
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (int k = 0; k < index; ++k) {
        if (i >= n) return {};
        while (i < n && !IsBreak(text[i])) ++i;
        if (i < n) ++i;
        if (i < n && IsBreak(text[i])) ++i;
    }
    if (i >= n) return {};
    std::size_t j = i;
    while (j < n && !IsBreak(text[j])) ++j;
    return text.substr(i, j - i);
}

void TrimTrailingZeros(std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (text.size() == point + 1) text.pop_back();
}

std::string TrimLeadingNewlines(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBreak(text[i])) ++i;
    return text.substr(i);
}

std::string TrimTrailingNewlines(const std::string& text) {
    std::size_t n = text.size();
    while (n > 0 && IsBreak(text[n - 1])) --n;
    return text.substr(0, n);
}

LONG EscapementOnPlacedPiece(double escapement, double rotation) {
    // In 64 bits and by remainder: a stored escapement may be any int.
    long long e = static_cast<long long>(RoundClamp(escapement)) - RoundClamp(rotation / kPi * 1800);
    e %= 3600;
    if (e < 0) e += 3600;
    return static_cast<LONG>(e);
}
