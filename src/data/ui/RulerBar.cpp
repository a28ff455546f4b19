/*
 * Computes and paints the ticks of one ruler. SetScale and SetZero store the view's position and
 * ask for a repaint, SetScale after recomputing the spacing; a change of unit or screen needs its
 * own call of ComputeTickSpacing. Paint builds the tick list anew through Ticks while a style is
 * open, so only the three spacings are kept between paints. Ticks are counted in model units from
 * the zero point and turned into pixels last.
 */
#include "data/ui/RulerBar.h"

#include "geometry/LengthUnits.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"

#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMmPerCun = 33.333333333333336;
constexpr BYTE kVariablePitchSwiss = 0x22;  // variable pitch, Swiss family
// A ruler never draws more ticks than this, whatever the spacing it was left
// with (a unit without a rule keeps its old spacing).
constexpr double kMostTicks = 100000;

// Keeps zero, negative, infinite and NaN values out of the divisions below.
bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

// Doubles m until it rounds to at least `least`.
double DoubledUntil(double m, int least) {
    while (RoundClamp(m) < least) m *= 2;
    // Returned unrounded: 0.2 with a least of 1 passes 0.4 and stops at 0.8, which rounds to 1. m
    // must be positive, since doubling zero would never end.
    return m;
}

// Whether d lies on a whole multiple of the spacing.
bool OnMultiple(double d, double spacing) { return std::fabs(d - RoundClamp(d / spacing) * spacing) < 0.001; }

}  // namespace

CRulerBar::CRulerBar(bool horizontal) : m_bHorizontal(horizontal) {
    // These starting values keep the ratios used for inch fractions: 8 minor steps of 2032 make
    // 16256, and 4 make 8128.
    if (g_LengthUnit == kUnitInchFraction) {
        m_dMinor = 2032;
        m_dMiddle = 8128;
        m_dMajor = 16256;
    }
    LOGFONT font;
    font.lfHeight = -10;
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = kVariablePitchSwiss;
    // Font angles are in tenths of a degree, so 900 turns the text by 90 degrees.
    if (!horizontal) font.lfEscapement = font.lfOrientation = 900;
    m_font.CreateFontIndirect(&font);
    ResetRulerTickPen();
}

void CRulerBar::SetClientSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
}

void CRulerBar::Invalidate(const CRect* rect) const {
    if (m_fnInvalidate) m_fnInvalidate(rect);
}

void CRulerBar::SetScale(double scale, int edge) {
    if (scale == m_dScale && edge == m_nEdge) return;
    m_dScale = scale;
    m_nEdge = edge;
    // Done before the repaint is asked for, because painting reads the spacing.
    ComputeTickSpacing();
    Invalidate(nullptr);
}

void CRulerBar::SetZero(int zero) {
    if (zero == m_nZero) return;
    m_nZero = zero;
    Invalidate(nullptr);
}

CRect CRulerBar::CursorRect(int cursor) const {
    // A CRect leaves out its right and bottom edges, so this covers just the one pixel of the
    // line.
    return m_bHorizontal ? CRect(cursor, 0, cursor + 1, m_nHeight) : CRect(0, cursor, m_nWidth, cursor + 1);
}

void CRulerBar::SetCursor(int x, int y) {
    const int cursor = m_bHorizontal ? x : y;
    if (cursor == m_nCursor) return;
    // Only the strips of the old and the new line are drawn again.
    if (m_nCursor != kNoCursor) {
        const CRect old = CursorRect(m_nCursor);
        Invalidate(&old);
    }
    // Changed only after the old strip was computed from it, and before the new strip is.
    m_nCursor = cursor;
    if (m_nCursor != kNoCursor) {
        const CRect now = CursorRect(m_nCursor);
        Invalidate(&now);
    }
}

void CRulerBar::ComputeTickSpacing() {
    const double u = GetCurrentUnitsPerMM();
    if (!PositiveFinite(m_dScale) || !PositiveFinite(m_dPixelsPerCm) || !PositiveFinite(u)) return;
    // The model length, in millimetres, one screen centimetre shows.
    const double w = m_dPixelsPerCm * m_dScale / u;
    // With 40 pixels a centimetre, a scale of 250 and 1000 units a millimetre, w is 10.
    if (!PositiveFinite(w)) return;
    switch (g_LengthUnit) {
    case kUnitInchFraction:
    case kUnitInchDecimal:
        // For w = 10 the quotient 0.39 is doubled to 0.79 and rounds to 1, so labelled ticks stand
        // one inch apart.
        m_dMajor = u * (RoundClamp(DoubledUntil(w / kMmPerInch, 1)) * kMmPerInch);
        m_dMinor = m_dMajor / (g_LengthUnit == kUnitInchFraction ? 8 : 10);
        break;
    case kUnitCm:
    case kUnitMm:
        // A whole number of centimetres.
        m_dMajor = u * (RoundClamp(DoubledUntil(w, 10) / 10) * 10.0);
        // For w = 3 the doubling passes 6 and stops at 12; 12 / 10 rounds to 1, giving major ticks
        // every 10 mm and minor ones every 1 mm.
        m_dMinor = m_dMajor / 10;
        break;
    case kUnitCun:
        m_dMajor = u * (RoundClamp(DoubledUntil(w / kMmPerCun, 1)) * kMmPerCun);
        m_dMinor = m_dMajor / 10;
        break;
    default: break;
    }
    m_dMiddle = m_dMajor / 2;
}

void CRulerBar::ResetRulerTickPen() {
    m_tickPen.DeleteObject();
    m_tickPen.CreatePen(PS_SOLID, 1, g_RulerTickColor);
}

std::vector<CRulerBar::CTick> CRulerBar::Ticks() const {
    std::vector<CTick> ticks;
    if (!GetCurrentStyle() || !PositiveFinite(m_dScale) || !PositiveFinite(m_dMinor) || !PositiveFinite(m_dMajor))
        return ticks;
    const int length = m_bHorizontal ? m_nWidth : m_nHeight;
    // Added as doubles, so an edge near the int limits cannot overflow.
    const double farEnd = m_nEdge + static_cast<double>(RoundClamp(length * m_dScale));
    // Rounding inwards keeps the ticks within the view: edge 2500, zero 0 and spacing 1000 start
    // at k = 3, the tick at 3000.
    const double first = std::ceil((m_nEdge - static_cast<double>(m_nZero)) / m_dMinor);
    const double last = std::floor((farEnd - m_nZero) / m_dMinor);
    // Written as a negation so that a NaN span returns no ticks either.
    if (!(last - first < kMostTicks)) return ticks;
    for (double k = first; k <= last; ++k) {
        // Counted from the zero point, so no error builds up along the ruler.
        const double d = k * m_dMinor;
        const int t = RoundClamp(d + m_nZero);
        CTick tick;
        tick.m_nPixel = RoundClamp((static_cast<double>(t) - m_nEdge) / m_dScale);
        // Major is tested first, because a major position is a middle multiple too. A tick that
        // matches neither keeps the default minor length.
        if (OnMultiple(d, m_dMajor)) {
            tick.m_nLength = kMajorTick;
            // Values grow to the right and upwards from the zero point.
            tick.m_strLabel = LengthToTextCurrent(m_bHorizontal ? RoundClamp(d) : RoundClamp(-d));
        } else if (OnMultiple(d, m_dMiddle)) {
            tick.m_nLength = kMiddleTick;
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

void CRulerBar::Paint(CDC& dc) const {
    dc.FillSolidRect(CRect(-1, -1, m_nWidth + 1, m_nHeight + 1), g_RulerColor);
    // Restoring this state at the end takes the member pen and font out of the DC again.
    const int saved = dc.SaveDC();
    dc.SelectObject(&m_tickPen);
    dc.SelectObject(&m_font);
    dc.SetTextColor(g_RulerTickColor);
    dc.SetBkMode(TRANSPARENT);
    if (GetCurrentStyle()) {
        const std::string unit = m_bHorizontal ? UnitSuffixText(g_LengthUnit) : std::string();
        const int unitWidth = m_bHorizontal ? dc.GetTextExtent(unit).cx : 0;
        for (const CTick& tick : Ticks()) {
            const int p = tick.m_nPixel;
            if (m_bHorizontal) {
                dc.MoveTo(p, m_nHeight - 1);
                // By the GDI rule LineTo leaves out its end pixel, so height 20 and length 8 draw
                // rows 19 to 12.
                dc.LineTo(p, m_nHeight - tick.m_nLength - 1);
                // A label that would run into the unit text is left out.
                if (!tick.m_strLabel.empty() &&
                    p + dc.GetTextExtent(tick.m_strLabel).cx + unitWidth + 3 < m_nWidth)
                    dc.TextOut(p + 2, 1, tick.m_strLabel);
            } else {
                dc.MoveTo(m_nWidth - 1, p);
                dc.LineTo(m_nWidth - tick.m_nLength - 1, p);
                if (!tick.m_strLabel.empty()) dc.TextOut(1, p - 1, tick.m_strLabel);
            }
        }
        if (m_bHorizontal) dc.TextOut(m_nWidth - unitWidth - 1, 1, unit);
    }
    // Drawn last, so the line lies over ticks and labels; it is shown without an open style too.
    if (m_nCursor != kNoCursor) {
        if (m_bHorizontal) {
            dc.MoveTo(m_nCursor, 0);
            dc.LineTo(m_nCursor, kThickness);
        } else {
            dc.MoveTo(0, m_nCursor);
            dc.LineTo(kThickness, m_nCursor);
        }
    }
    dc.RestoreDC(saved);
}
