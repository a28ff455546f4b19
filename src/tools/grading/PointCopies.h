// A point gives way to a copy of its own in some of the elements that hold it,
// so that moving the point in some size leaves their shapes alone.
#pragma once

#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"

#include <vector>

class CGPattern;

// The point gives way, in each holder (a line or a border), to a copy of its
// own; so do the primitives and length records that rest on both. Returns the
// copy, null when no holder was given.
template <class Holder, class PrimitiveUses, class RecordRefers>
CGDPPoint* GiveOwnCopy(CGPattern* piece, CGStyle* style, CGDPPoint* q, const std::vector<Holder*>& holders,
                 const std::vector<CGPPrimitive*>& primitives, PrimitiveUses uses, RecordRefers refers) {
    if (holders.empty()) return nullptr;
    CGDPPoint* copy = CloneDesignPoint(piece, q);
    for (Holder* holder : holders) {
        for (CGPPrimitive* primitive : primitives)
            if (uses(primitive, holder) && primitive->UsesElement(q)) primitive->ReplaceElement(q, copy);
        for (POSITION pos = style->GetFirstLengthRecordPosition(); pos;)
            if (CGLengthRecord* record = style->GetNextLengthRecord(pos);
                refers(record, holder) && record->RefersToElement(q))
                record->ReplaceElement(q, copy);
        holder->ReplaceElement(q, copy);
    }
    return copy;
}

class CGDPLine;

// A point's own copy carries its numeric attribute along with its positions.
void KeepAttribute(CGDPPoint* copy, const CGDPPoint* point);

// The design lines of the piece.
std::vector<CGDPLine*> PieceLines(const CGPattern* piece);
// Of the lines, those that merely pass through the point (nodes that are no
// grading nodes) take a copy of it, and so do the listed primitives and the
// style's length records that rest on both such a line and the point.
// Returns the copy, null when no line passes through the point.
CGDPPoint* GivePassingLinesOwnCopy(CGPattern* piece, CGDPPoint* point, const std::vector<CGDPLine*>& lines,
                             const std::vector<CGPPrimitive*>& primitives);
