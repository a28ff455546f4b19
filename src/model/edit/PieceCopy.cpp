// Appending a deep copy of a piece to its style.
#include "model/edit/PieceCopy.h"

#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

CGPattern* AppendPieceCopy(CGPattern* piece) {
    CGStyle* style = piece->GetStyle();
    auto* copy = new CGPattern(style, CGPattern::CopyTarget{});
    style->AddPattern(copy);
    piece->NumberCtrlPoints();
    copy->CopyFrom(piece);
    piece->ClearCtrlPointNumbers();
    for (POSITION pos = copy->GetFirstPrimitivePosition(); pos;) copy->GetNextPrimitive(pos)->ResolveRefs();
    copy->MarkChanged(-1);
    return copy;
}
