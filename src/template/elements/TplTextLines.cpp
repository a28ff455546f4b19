// The drawing and plotting of a template text's lines.
#include "template/elements/TplTextLines.h"

#include "template/TplSettings.h"

#include "geometry/Palette.h"
#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

void CTplTextLines::Draw(CDC* dc, const CViewTransform& view, int colour) const {
    if (!dc) return;
    const double scale = view.Scale();
    LOGFONT lf = font;
    double h = font.lfHeight / scale;
    double minimum = 0.0;
    const int minimumOn = g_TplSettings.textTrueSize == 0;
    if (h >= kLargestFontUnits) {
        lf.lfHeight = static_cast<LONG>(kLargestFontUnits);
    } else if (h <= -kLargestFontUnits) {
        // A character height as large is capped as well (a damaged file's).
        lf.lfHeight = -static_cast<LONG>(kLargestFontUnits);
    } else {
        if (minimumOn) {
            const double mm = g_TplSettings.textMinHeight / 100.0;
            minimum = dc->IsPrinting() ? mm * 10.0 : dc->GetDeviceCaps(LOGPIXELSY) * mm / 25.4;
            if (h < 0) minimum = -minimum;
            if (std::fabs(minimum) > std::fabs(h)) h = minimum;
        }
        lf.lfHeight = RoundClamp(h);
    }
    if (std::abs(lf.lfHeight) < 1) lf.lfHeight = lf.lfHeight < 0 ? -1 : 1;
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
    if (colour >= 0 || transparent) oldMode = dc->SetBkMode(TRANSPARENT);
    if (colour >= 0) oldColour = dc->SetTextColor(GetPaletteColor(static_cast<WORD>(colour)));
    WriteLines(lines, step, view, dc, nullptr);
    if (colour >= 0) dc->SetTextColor(oldColour);
    if (colour >= 0 || transparent) dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}
