// Deep copies of a piece added to its style.
#include "model/edit/PieceCopy.h"

#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"

namespace {

// Puts a new piece into the style's list, at the end or just before the source, and only then
// fills it from the source.
CGPattern* AddPieceCopy(CGPattern* piece, bool beforeIt) {
    CGStyle* style = piece->GetStyle();
    auto* copy = new CGPattern(style, CGPattern::CopyTarget{});
    if (beforeIt) style->InsertPatternBefore(style->GetPatternIndex(piece), copy);
    else style->AddPattern(copy);
    piece->NumberCtrlPoints();
    copy->CopyFrom(piece);
    piece->ClearCtrlPointNumbers();
    // References are resolved in a pass of their own after CopyFrom, because a primitive may refer
    // to something that is copied later than itself.
    for (POSITION pos = copy->GetFirstPrimitivePosition(); pos;) copy->GetNextPrimitive(pos)->ResolveRefs();
    copy->MarkChanged(-1);
    return copy;
}

}  // namespace

CGPattern* AppendPieceCopy(CGPattern* piece) { return AddPieceCopy(piece, false); }
CGPattern* InsertPieceCopyBefore(CGPattern* piece) { return AddPieceCopy(piece, true); }
