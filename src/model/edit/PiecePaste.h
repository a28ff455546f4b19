// Pasting pieces from one style into another: the size tables are
// reconciled first (the pasted style takes the target's sizes and base
// position), then each piece joins the target as a deep copy, moved to the
// left of where it was by its width and a 5 mm gap.
#pragma once

class CGPattern;
class CGStyle;

// What the user is asked before sizes that do not match are reconciled.
enum class EPasteQuestion { kNone, kSizeNames, kBasePosition, kSizeCount };

// A target of one size and no pieces (a new document) takes over the pasted
// style's whole size table instead.
bool TakesOverSizeTable(const CGStyle& target);
void TakeOverSizeTable(CGStyle* target, const CGStyle& source);
EPasteQuestion ComparePasteSizes(const CGStyle& target, const CGStyle& source);
// The source gets the target's number of sizes and base position: sizes
// before and after the base are removed, or copied from the target.
void AlignPasteSizes(CGStyle* source, const CGStyle& target);
// A deep copy of the piece appended to the target, moved left by the width
// of its bounds over every size plus 5 mm.
CGPattern* AddPastedPiece(CGStyle* target, CGPattern* piece);
