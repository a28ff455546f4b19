// COldPieceDart: the dart items of an old-format piece, in their least form:
// the sub-kind the file names (1-512), a fresh id when added, and no fold.
// The piece's folded border walks its items and lets each dart fold itself
// into the outline; until the dart shapes are read this changes nothing (the
// reader still refuses dart records by name).
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include "platform/Lists.h"

class COldPieceDart : public COldPieceItem {
public:
    COldPieceDart(COldPiece* piece, int subKind) : COldPieceItem(piece, kDart), m_nSubKind(subKind) { SetId(0); }

    int GetSubKind() const override { return m_nSubKind; }
    // Works the dart into the outline of the size, in place.
    virtual void FoldIntoBorder(int, CPointList&) {}
    virtual void FoldIntoOuterLine(int, CPointList&) {}

private:
    int m_nSubKind;
};
