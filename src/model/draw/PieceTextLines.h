// The lines of a piece text as both piece models lay them out and plot them:
// a top-left position, lines one below the other along the font's
// escapement, a font whose height and width are model units. The placed form
// turns each line's point with the piece's placement and adds the piece's
// rotation to the escapement. No setting is read.
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Types.h"

#include <string>

class CDC;
class CPlacement;
class CPlotJob;

struct CPieceTextLines {
    CPoint pos;
    std::string text;
    LOGFONT font{};
    const CPlacement* turn = nullptr;
    int addedEscapement = 0;  // tenths of a degree

    // The rectangle of a box's four corners (no widening).
    static CRect BoxBounds(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d);
    // The three other corners of the box measured on the screen, one pixel a
    // model unit, turned about the position by the escapement.
    void Layout(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const;
    // scale: model units per millimetre. The stroke font is made lower where
    // it is relatively wider than the screen font (a box without height or
    // width keeps the factor 1).
    void Plot(CPlotJob* job, const CViewTransform& view, int scale) const;
    // Draws the lines at the view's scale and the escapement, the font capped
    // at kLargestFontUnits; colour null keeps the device's text colour (and its
    // background mode unless transparent is set); a least height in millimetres
    // other than 0 makes smaller texts that tall.
    void DrawLines(CDC* dc, const CViewTransform& view, const COLORREF* colour, bool transparent,
                   double minimumMM) const;

    // For the drawing forms: the step from one line's point to the next (the
    // box's left side of the height turned by the escapement, over the
    // lines), the escapement with the added turn, and each line written.
    CDPoint LineStep(int height, int lines) const;
    LONG Escapement() const;
    void WriteLines(int lines, CDPoint step, const CViewTransform& view, CDC* dc, CPlotJob* job) const;
};

// Font sizes beyond this many device units are capped.
constexpr double kLargestFontUnits = 32000.0;
