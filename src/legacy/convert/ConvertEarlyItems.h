// The early curve kinds that become items of a piece, one row per kind: its
// converter and what it stands on. Kinds without a row make nothing.
#pragma once

#include "legacy/convert/StyleConverter.h"

#include "model/elements/GDPLine.h"

class CGDPLine;
class CGPCurve;
class CGPattern;
class COldCurveNode;
class COldEarlyCurve;
class COldEarlyPiece;

// A row's converter: the piece, the early curve, the scale, the piece's
// points, the border curve it stands on and the early curve that border was
// made from, and the early piece.
using CEarlyItemConverter = void (*)(CStyleConverter&, CGPattern*, const COldEarlyCurve*, double, CGDPPointVector&,
                                     CGPCurve* on, const COldEarlyCurve* onCurve, const COldEarlyPiece* early);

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

// What the early items' converters share: an entry's base-size point, a
// curve's kind-point table, a design line of the piece (colour 0, hidden)
// and the entry of a node's group (the point and its size copies: per size
// when it has one node per size of the style, else its first node).
const CKindPoint& EarlyAtBase(const CStyleConverter& c, const CKindPointArray& e);
CKindPointTable EarlyTableOf(const CStyleConverter& c, const COldEarlyCurve* curve);
CGDPLine* EarlyPieceLine(CGPattern* piece, const CGDCtrlPointList& nodes, int lineType, int closed);
CKindPointArray EarlyNodeGroup(const CStyleConverter& c, const COldEarlyCurve* curve, COldCurveNode* node);
