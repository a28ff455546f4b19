// COldPiecePleat: the pleat items of an old-format piece, in their least
// form: the sub-kind the file names (1-32), a fresh id when added, and no
// fold. The piece's folded border and its border with pleats let each pleat
// fold itself into the outline; until the pleat shapes are read this changes
// nothing (the reader still refuses pleat records by name).
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include "platform/Lists.h"

class COldPiecePleat : public COldPieceItem {
public:
    COldPiecePleat(COldPiece* piece, int subKind) : COldPieceItem(piece, kPleat), m_nSubKind(subKind) { SetId(0); }

    int GetSubKind() const override { return m_nSubKind; }
    // Works the pleat into the outline of the size, in place.
    virtual void FoldIntoBorder(int, CPointList&) {}
    virtual void FoldIntoOuterLine(int, CPointList&) {}

private:
    int m_nSubKind;
};
