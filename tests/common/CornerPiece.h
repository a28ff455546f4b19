// Pieces whose border runs through given points, for tests that need real
// outlines without drafting: `at(corner, size)` places corner 0 to 3 in a size.
#pragma once

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"

// A piece whose border runs through `count` control points: point i at
// at(i, size) in every size of the style, of the point type type(i).
template <class At, class Type>
CGPattern* AddOutlinePiece(CGStyle* style, int count, At at, Type type) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    for (int i = 0; i < count; ++i) {
        auto* p = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < style->GetSizeCount(); ++s) p->SetPos(s, at(i, s).x, at(i, s).y);
        piece->AddCtrlPoint(p);
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = type(i);
        c->m_pPoint = p;
        border->AddCtrlPointTail(c, 0);
    }
    border->SetModified(-1);
    return piece;
}

template <class At>
CGPattern* AddCornerPiece(CGStyle* style, At at) {
    return AddOutlinePiece(style, 4, at, [](int) { return static_cast<int>(CPT_CORNER); });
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
