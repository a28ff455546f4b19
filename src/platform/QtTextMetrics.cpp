// LOGFONT to QFont mapping and the font-based screen text metrics.
#include "platform/QtTextMetrics.h"

#include "platform/Dc.h"

#include <QStringList>
#include <QtGui/QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const char* const kLatinSans = "DejaVu Sans";
const char* const kLatinSerif = "DejaVu Serif";
const char* const kLatinMono = "DejaVu Sans Mono";
const char* const kChinese = "WenQuanYi Micro Hei";

// In UTF-8 every byte of a non-ASCII character is 0x80 or above. The loop variable must be
// unsigned, since a signed char would never reach that value.
bool HasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

bool AnyOf(const QString& face, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (face == QLatin1String(n)) return true;
    return false;
}

// Pixel (em) size of the font: a positive height is the cell height, which
// the em size of the chosen family fills in proportion.
int EmPixels(const LOGFONT& lf, const QFont& base) {
    const long h = std::labs(static_cast<long>(lf.lfHeight));
    if (lf.lfHeight < 0) return static_cast<int>(std::min(h, 100000L));
    // Height 0 asks for a default, taken here as a 16 pixel cell; the cap keeps absurd heights
    // from overflowing the int.
    const long cell = lf.lfHeight == 0 ? 16 : std::min(h, 100000L);
    QFont f(base);
    // Measures the family at 100 pixels and scales from there: if its cell is 116 high at that
    // size, a wanted cell of 16 gives 16 * 100 / 116, rounded to an em of 14.
    f.setPixelSize(100);
    QFontMetricsF fm(f);
    const double cell100 = fm.ascent() + fm.descent();
    const long em = cell100 > 0 ? std::lround(cell * 100.0 / cell100) : cell;
    return static_cast<int>(std::max(1L, em));
}

}  // namespace

QString FontFamilyForFace(const LOGFONT& font) {
    const std::string name = font.FaceName();
    // The character set is tested before the name, so a Latin face with a Chinese character set
    // still gets the Chinese family.
    if (font.lfCharSet == GB2312_CHARSET || font.lfCharSet == CHINESEBIG5_CHARSET || HasNonAscii(name))
        return QString::fromLatin1(kChinese);
    // The lists below are lower case and matched whole, so " SimSun" is found but a name with an
    // added style word falls through to the sans family.
    const QString face = QString::fromUtf8(name.c_str()).trimmed().toLower();
    if (AnyOf(face, {"simsun", "nsimsun", "simhei", "kaiti", "kaiti_gb2312", "fangsong", "fangsong_gb2312",
                     "microsoft yahei", "mingliu", "pmingliu", "dfkai-sb"}))
        return QString::fromLatin1(kChinese);
    if (AnyOf(face, {"courier", "courier new", "fixedsys", "terminal", "consolas", "lucida console"}))
        return QString::fromLatin1(kLatinMono);
    if (AnyOf(face, {"times new roman", "times", "georgia", "serif", "roman"}))
        return QString::fromLatin1(kLatinSerif);
    return QString::fromLatin1(kLatinSans);
}

// The order of steps matters: the family and style are set before EmPixels measures a copy of the
// font, and the stretch comes last because it compares against the average width at the final
// size.
QFont MakeQFont(const LOGFONT& lf) {
    QFont f;
    const QString family = FontFamilyForFace(lf);
    const QString fallback = QString::fromLatin1(family == QLatin1String(kChinese) ? kLatinSans : kChinese);
    f.setFamilies({family, fallback});
    f.setHintingPreference(QFont::PreferNoHinting);
    const bool smooth = lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY;
    f.setStyleStrategy(smooth ? QFont::PreferDefault : QFont::NoAntialias);
    // Only the regular and bold faces are certain to exist everywhere.
    f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    f.setPixelSize(EmPixels(lf, f));
    if (lf.lfWidth != 0) {
        const double natural = QFontMetricsF(f).averageCharWidth();
        if (natural > 0) {
            // Stretch is a percentage of the natural width: a wanted width of 10 where the font
            // averages 8 gives 125. The sign of lfWidth is ignored, and the clamp keeps to the
            // range QFont accepts.
            const long stretch = std::lround(std::labs(static_cast<long>(lf.lfWidth)) * 100.0 / natural);
            f.setStretch(static_cast<int>(std::clamp(stretch, 1L, 4000L)));
        }
    }
    return f;
}

namespace {

// Fonts kept at most; the drawing code uses a handful at a time.
constexpr std::size_t kFontCacheSize = 64;

// Must hold every field MakeQFont and its helpers read, or two different fonts would share one
// entry. The face name goes last, so commas in it cannot be mistaken for separators.
std::string FontKey(const LOGFONT& f) {
    std::string key;
    for (LONG v : {f.lfHeight, f.lfWidth, f.lfWeight}) {
        key += std::to_string(v);
        key += ',';
    }
    for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfQuality}) {
        key += std::to_string(b);
        key += ',';
    }
    key += f.FaceName();
    return key;
}

}  // namespace

CQtTextMetrics::SFont CQtTextMetrics::Font(const LOGFONT& font) const {
    const std::string key = FontKey(font);
    // Held through lookup, creation and the copy on return, so another thread cannot clear the
    // entry in between.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        // A full cache is emptied at once rather than by age: the 65th distinct font drops the
        // other 64, which are rebuilt when next asked for.
        if (m_cache.size() >= kFontCacheSize) m_cache.clear();
        QFont qf = MakeQFont(font);
        it = m_cache.emplace(key, std::make_unique<SFont>(SFont{qf, QFontMetricsF(qf)})).first;
    }
    return *it->second;
}

// The height comes from the font alone, so empty text has width 0 but a full line height.
CSize CQtTextMetrics::GetTextExtent(const LOGFONT& font, std::string_view utf8) const {
    const SFont f = Font(font);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // One character (the multi-line helpers measure piece by piece) needs no shaping.
    const double w = text.size() == 1 ? f.metrics.horizontalAdvance(text.front()) : f.metrics.horizontalAdvance(text);
    return {static_cast<LONG>(std::lround(w)), static_cast<LONG>(std::lround(f.metrics.ascent() + f.metrics.descent()))};
}

TEXTMETRIC CQtTextMetrics::GetTextMetrics(const LOGFONT& font) const {
    const QFontMetricsF fm = Font(font).metrics;
    TEXTMETRIC tm;
    tm.tmAscent = static_cast<LONG>(std::lround(fm.ascent()));
    tm.tmHeight = static_cast<LONG>(std::lround(fm.ascent() + fm.descent()));
    // Taken as the difference so that ascent and descent add up to the height: 10.4 and 2.4 give
    // height 13, ascent 10 and descent 3, where rounding the descent itself would give 2.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = static_cast<LONG>(std::lround(fm.averageCharWidth()));
    return tm;
}

CQtTextMetrics& CQtTextMetrics::Instance() {
    // Never destroyed: its fonts must not outlive the application's font
    // database at exit.
    static CQtTextMetrics* metrics = new CQtTextMetrics;
    return *metrics;
}
