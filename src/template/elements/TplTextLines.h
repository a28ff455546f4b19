// The lines of a template text (a drafting text or a piece text) as they are
// drawn and plotted: a top-left position, lines one below the other along the
// font's escapement, a font whose height and width are model units. The
// placed form turns each line's point with the piece's placement and adds the
// piece's rotation to the escapement.
#pragma once

#include "platform/Types.h"

#include <string>

class CDC;
class CPlacement;
class CPlotJob;
class CViewTransform;

struct CTplTextLines {
    CPoint pos;
    std::string text;
    LOGFONT font{};
    const CPlacement* turn = nullptr;
    int addedEscapement = 0;  // tenths of a degree
    bool transparent = false;  // the background mode even without a colour

    // The rectangle of a box's four corners (no widening).
    static CRect BoxBounds(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d);
    // The three other corners of the box measured on the screen, one pixel a model unit.
    void Layout(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const;
    // Colour -1 keeps the device's text colour (and its background mode
    // unless transparent is set).
    void Draw(CDC* dc, const CViewTransform& view, int colour) const;
    // scale: model units per millimetre.
    void Plot(CPlotJob* job, const CViewTransform& view, int scale) const;
};
