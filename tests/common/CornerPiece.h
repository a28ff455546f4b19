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
