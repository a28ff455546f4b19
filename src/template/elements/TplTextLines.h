// The lines of a template text (a drafting text or a piece text) as they are
// drawn and plotted: a top-left position, lines one below the other along the
// font's escapement, a font whose height and width are model units. The
// placed form turns each line's point with the piece's placement and adds the
// piece's rotation to the escapement.
#pragma once

#include "model/draw/PieceTextLines.h"

#include <string>
#include <utility>

// The drawing adds the program's least text height (a setting) to the shared
// layout and plot.
struct CTplTextLines : CPieceTextLines {
    CTplTextLines(CPoint p, std::string t, LOGFONT f, const CPlacement* placement = nullptr, int added = 0)
        : CPieceTextLines{p, std::move(t), f, placement, added} {}
    bool transparent = false;  // the background mode even without a colour

    // Colour -1 keeps the device's text colour (and its background mode
    // unless transparent is set).
    void Draw(CDC* dc, const CViewTransform& view, int colour) const;
};
