// The early curve kinds that become free items of a piece, one row per kind:
// its converter and what it stands on. Kinds without a row make nothing.
#pragma once

#include "legacy/convert/StyleConverter.h"

class CGPCurve;
class CGPattern;
class COldEarlyCurve;

using CEarlyItemConverter = void (*)(CStyleConverter&, CGPattern*, const COldEarlyCurve*, double, CGDPPointVector&,
                                     CGPCurve* on, const COldEarlyCurve* onCurve);

struct CEarlyItemRow {
    int kind;
    // 0 nothing, 1 the border and the outline curve, 2 the seam line and its
    // curve: a row whose base the piece lacks is skipped.
    int on;
    CEarlyItemConverter convert;
};

// The node kind of an early kind word (its low byte).
inline int EarlyNodeCode(int kindWord) { return kindWord & 0xFF; }

// The row of the early curve kind; null for none.
const CEarlyItemRow* FindEarlyItemRow(int kind);
