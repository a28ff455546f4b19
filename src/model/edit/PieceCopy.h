// A deep copy of a piece appended to its style: its elements numbered for the
// copy, every primitive's references resolved, every size marked changed.
#pragma once

class CGPattern;

CGPattern* AppendPieceCopy(CGPattern* piece);
