// A deep copy of a piece added to its style: its elements numbered for the
// copy, every primitive's references resolved, every size marked changed.
#pragma once

class CGPattern;

// At the end of the style's pieces.
CGPattern* AppendPieceCopy(CGPattern* piece);
// Just before the piece.
CGPattern* InsertPieceCopyBefore(CGPattern* piece);
