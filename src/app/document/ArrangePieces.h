// The automatic arrangement applied to a style: the bounding rectangles of
// the pieces shown in the work area, over the sizes the user chose, packed
// into a band as high as the plotter paper's printable width, and the
// pieces' placements moved (or turned a quarter turn) to their boxes. The
// chosen sizes become the shown ones. No window: the design view asks for
// the choices, pushes the undo entry and zooms afterwards.
#pragma once

#include "app/document/ArrangeBoxes.h"
#include "platform/Types.h"

#include <vector>

class CGStyle;

struct CArrangeChoice {
    std::vector<int> m_sizes;  // the chosen sizes, in size order
    int m_nGap = 0;            // between pieces, model units
    bool m_bTurning = false;   // pieces may be turned a quarter turn
    int m_nStrip = 0;          // the band's height: the printable paper width, model units
    CPoint m_ptStart;          // where the band's (0, 0) lies in the work area
};

// One rectangle per shown piece, in the style's order of shown pieces: the
// union of the piece's placed bounds in the sizes given (recomputed).
std::vector<CRect> ShownPieceRects(CGStyle& style, const std::vector<int>& sizes);

// The packed boxes of the rectangles, in their order. Without turning one
// pass; with it a second pass that turns boxes, taken only when its layout is
// strictly narrower along x.
CArrangeBoxList ArrangeRects(const std::vector<CRect>& rects, int strip, int gap, bool turning);

// Moves the shown pieces to their boxes (the band's (0, 0) at the start
// point) and shows exactly the chosen sizes. False when no piece is shown:
// then nothing changes, the shown sizes included.
bool ArrangeShownPieces(CGStyle& style, const CArrangeChoice& choice);
