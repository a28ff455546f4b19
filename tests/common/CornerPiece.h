// A piece whose border runs through four corners, for tests that need real
// outlines without drafting: `at(corner, size)` places corner 0 to 3 in a size.
#pragma once

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"

template <class At>
CGPattern* AddCornerPiece(CGStyle* style, At at) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    for (int corner = 0; corner < 4; ++corner) {
        auto* p = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < style->GetSizeCount(); ++s) p->SetPos(s, at(corner, s).x, at(corner, s).y);
        piece->AddCtrlPoint(p);
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = p;
        border->AddCtrlPointTail(c, 0);
    }
    border->SetModified(-1);
    return piece;
}

// A rectangle w x h of corner points counter-clockwise from its bottom left in
// piece coordinates, its right side `grow` further out a size from the middle
// size, shown at the offset unturned.
inline CGPattern* AddPlacedRectPiece(CGStyle* style, CPoint offset, int w, int h, int grow) {
    const CPoint corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    CGPattern* piece = AddCornerPiece(style, [&](int i, int s) {
        const int dx = (i == 1 || i == 2) ? grow * (s - 1) : 0;
        return CPoint(corners[i].x + dx, corners[i].y);
    });
    piece->SetPlacement(1, offset, CPoint(0, 0), 0.0);
    return piece;
}

// The whole-piece tools' second piece: 60 x 40 mm, its top 3 mm higher a size,
// shown 50 mm to the right of the origin and turned 30 degrees.
inline CGPattern* AddTurnedGradedPiece(CGStyle* style) {
    CGPattern* piece = AddCornerPiece(style, [](int i, int s) {
        const CPoint corners[] = {{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}};
        const int dy = (i >= 2) ? 300 * (s - 1) : 0;
        return CPoint(corners[i].x, corners[i].y + dy);
    });
    piece->SetPlacement(1, CPoint(-15000, 0), CPoint(3000, 2000), 30.0 * 3.14159265358979323846 / 180.0);
    return piece;
}
