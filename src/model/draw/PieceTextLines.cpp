/*
 * Writes a piece's multi-line text to a screen device or a plot job, line by line along the
 * direction of its font. Plot and DrawLines each derive a device font height, measure the text,
 * and turn the measured height into a model-space step with LineStep. WriteLines then places the
 * lines for both, applying the optional placement before the view. Measuring has to come before
 * writing, because it supplies the line count as well as the step.
 */
#include "model/draw/PieceTextLines.h"

#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The angle of a text's escapement as the box turns (radians).
double TurnOf(const LOGFONT& font) { return -static_cast<double>(font.lfEscapement) / 1800.0 * 3.14159265359; }

// Takes the point by value and returns it rotated about the given centre. An escapement of 900, a
// quarter turn in tenths of a degree, becomes about -1.571 radians.
CPoint Turned(CPoint p, const CPoint& about, const LOGFONT& font) {
    const double a = TurnOf(font);
    RotatePointInPlace(p, about.x, about.y, std::sin(a), std::cos(a));
    return p;
}

// A sum of two ints, clamped as RoundClamp clamps.
int Sum(double a, double b) { return RoundClamp(a + b); }

}  // namespace

// Turns the point one full text height below pos and divides the offset by the line count. An
// unturned text 300 high with 3 lines gives a step of (0,100). No lines give a zero step instead
// of a division by zero.
CDPoint CPieceTextLines::LineStep(int height, int lines) const {
    if (lines <= 0) return {};
    const CPoint below = Turned(CPoint(pos.x, Sum(pos.y, height)), pos, font);
    return {(static_cast<double>(below.x) - pos.x) / lines, (static_cast<double>(below.y) - pos.y) / lines};
}

void CPieceTextLines::WriteLines(int lines, CDPoint step, const CViewTransform& view, CDC* dc, CPlotJob* job) const {
    for (int i = 0; i < lines; ++i) {
        // Each origin is computed from pos and not from the line before, so rounding does not add
        // up. With a step of 33.4 the fourth line is 100 down, where adding rounded steps would
        // give 99.
        CPoint origin(Sum(pos.x, RoundClamp(i * step.x)), Sum(pos.y, RoundClamp(i * step.y)));
        // The step is in the piece's own position, so the placement must come after it and before
        // the view.
        if (turn) origin = turn->Turn(origin);
        const CPoint at = view.ModelToScreen(origin);
        const std::string line = GetTextLine(text, i);
        if (dc) dc->TextOut(at.x, at.y, line);
        if (job) job->TextOut(at.x, at.y, line);
    }
}

LONG CPieceTextLines::Escapement() const {
    return RoundClamp(static_cast<double>(font.lfEscapement) + addedEscapement);
}

CRect CPieceTextLines::BoxBounds(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d) {
    // Starting from a real corner, not from zero, keeps the box right when all coordinates are
    // positive or all negative.
    CRect r(a.x, a.y, a.x, a.y);
    for (const CPoint& p : {b, c, d}) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void CPieceTextLines::Layout(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const {
    // One pixel of the screen measure stands for one model unit.
    MeasureTextWithFont(font, text, pos, bottomLeft, topRight, bottomRight, 1.0);
}

void CPieceTextLines::Plot(CPlotJob* job, const CViewTransform& view, int scale) const {
    if (!job) return;
    const double upp = view.Scale();
    // The proportions of the screen font at its height in tenths of a millimetre.
    LOGFONT screen = font;
    // A scale of zero or less counts as 100: a height of 500 then gives 50.
    screen.lfHeight = RoundClamp(font.lfHeight / static_cast<double>(scale > 0 ? scale : 100) * 10.0);
    screen.lfEscapement = 0;
    const CSize onScreen = TextSizeWithFont(screen, text);
    // Capped as the drawn height is, so that the plot job's measures stay in range.
    const double h = std::clamp(font.lfHeight / upp, -kLargestFontUnits, kLargestFontUnits);
    int lines = 0;
    // A LOGFONT height may be negative, meaning character height, so the extent is asked for with
    // its size alone.
    const CSize stroke = job->GetTextExtent(text, std::abs(RoundClamp(h)), &lines);
    // An empty text has no lines, whatever the job counts.
    if (CountTextLines(text) == 0) lines = 0;
    double ratio = 1.0;
    if (onScreen.cx > 0 && onScreen.cy > 0 && stroke.cx > 0 && stroke.cy > 0) {
        const double screenShape = static_cast<double>(onScreen.cx) / onScreen.cy;
        const double strokeShape = static_cast<double>(stroke.cx) / stroke.cy;
        // A stroke font relatively wider than the screen font is made lower.
        if (screenShape < strokeShape) ratio = strokeShape / screenShape;
    }
    // The step comes from the extent before the ratio is applied, so lower letters do not pull the
    // lines together.
    const CDPoint step = LineStep(RoundClamp(stroke.cy * upp), lines);
    LOGFONT lf = font;
    lf.lfHeight = RoundClamp(h / ratio);
    lf.lfEscapement = Escapement();
    job->SetFont(lf);
    job->SetPen(1, 0, 0.35, 3.0);
    WriteLines(lines, step, view, nullptr, job);
}

void CPieceTextLines::DrawLines(CDC* dc, const CViewTransform& view, const COLORREF* colour, bool transparent,
                                double minimumMM) const {
    if (!dc) return;
    const double scale = view.Scale();
    LOGFONT lf = font;
    double h = font.lfHeight / scale;
    double minimum = 0.0;
    const int minimumOn = minimumMM != 0.0;
    if (h >= kLargestFontUnits) {
        lf.lfHeight = static_cast<LONG>(kLargestFontUnits);
    } else if (h <= -kLargestFontUnits) {
        // A character height as large is capped as well (a damaged file's).
        lf.lfHeight = -static_cast<LONG>(kLargestFontUnits);
    } else {
        if (minimumOn) {
            const double mm = minimumMM;
            // Printing counts ten units to the millimetre; on a screen the resolution decides, so
            // 2 mm at 96 dots per inch is about 7.6 pixels. The minimum then takes the sign of h,
            // which keeps the font's kind of height.
            minimum = dc->IsPrinting() ? mm * 10.0 : dc->GetDeviceCaps(LOGPIXELSY) * mm / 25.4;
            if (h < 0) minimum = -minimum;
            if (std::fabs(minimum) > std::fabs(h)) h = minimum;
        }
        lf.lfHeight = RoundClamp(h);
    }
    // GDI reads a height of 0 as a request for its default size, so a tiny text would suddenly
    // appear large.
    if (std::abs(lf.lfHeight) < 1) lf.lfHeight = lf.lfHeight < 0 ? -1 : 1;
    // A width of 0 lets GDI choose the width that suits the height, and it is left so.
    if (font.lfWidth != 0 && font.lfHeight != 0) {
        double w = font.lfWidth / scale;
        if (std::fabs(w) >= kLargestFontUnits) {
            lf.lfWidth = static_cast<LONG>(w < 0 ? -kLargestFontUnits : kLargestFontUnits);
        } else {
            if (minimumOn) {
                // The minimum height with the font's own proportions.
                const double wider = std::fabs(minimum) / font.lfHeight * font.lfWidth;
                if (std::fabs(wider) > std::fabs(w)) w = wider;
            }
            lf.lfWidth = RoundClamp(w);
        }
    }
    // Measured unturned.
    lf.lfEscapement = lf.lfOrientation = 0;
    int lines = 0;
    CSize extent;
    {
        // The measuring font is deselected before the block destroys it, as a GDI font must not be
        // deleted while a device context holds it.
        CFont measuring;
        measuring.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&measuring);
        extent = MultilineTextExtent(dc, text, lines);
        dc->SelectObject(old);
    }
    const CDPoint step = LineStep(RoundClamp(extent.cy * scale), lines);
    lf.lfEscapement = Escapement();
    lf.lfOrientation = font.lfOrientation;
    CFont drawing;
    drawing.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&drawing);
    int oldMode = 0;
    COLORREF oldColour = 0;
    if (colour || transparent) oldMode = dc->SetBkMode(TRANSPARENT);
    if (colour) oldColour = dc->SetTextColor(*colour);
    WriteLines(lines, step, view, dc, nullptr);
    // Colour and background mode are put back under the same conditions that changed them; the old
    // font returns before the local one is destroyed.
    if (colour) dc->SetTextColor(oldColour);
    if (colour || transparent) dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}
