// Text metrics from real fonts: a LOGFONT becomes a QFont of the fonts every
// machine has (DejaVu for Latin faces, WenQuanYi Micro Hei for Chinese ones,
// each falling back to the other), unhinted so that widths do not depend on
// the machine's font settings. The QPainter backend draws with the same fonts.
#pragma once

#include "platform/TextMetrics.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <map>
#include <memory>
#include <mutex>
#include <string>

// The family a face name maps to; the same name always gives the same family.
QString FontFamilyForFace(const LOGFONT& font);
// The QFont of a LOGFONT, its size in logical units taken as pixels: a
// negative height is the character (em) height, a positive one the cell height.
// The escapement is not applied here (the DC turns the text).
QFont MakeQFont(const LOGFONT& font);

class CQtTextMetrics : public CTextMetrics {
public:
    CSize GetTextExtent(const LOGFONT& font, std::string_view utf8) const override;
    TEXTMETRIC GetTextMetrics(const LOGFONT& font) const override;
    // The QFont of a LOGFONT with its metrics, kept for the fonts used lately
    // (measuring goes one character at a time).
    struct SFont {
        QFont font;
        QFontMetricsF metrics;
    };
    SFont Font(const LOGFONT& font) const;
    // Needs a QGuiApplication; the one instance the Qt layer installs.
    static CQtTextMetrics& Instance();

private:
    CQtTextMetrics() = default;
    mutable std::mutex m_mutex;
    mutable std::map<std::string, std::unique_ptr<SFont>> m_cache;
};
