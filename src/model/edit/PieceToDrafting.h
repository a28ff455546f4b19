// A piece handed to the drafting area as a sketch: its base-size borders
// (one drafting line per segment), inner borders and assistant curves become
// new drafting lines of the style, each with points of its own, ungraded,
// where the piece lies in the work area. The piece is not changed.
#pragma once

#include "platform/Types.h"

class CGPattern;

// viewOrigin: the model point at the window origin. The number of lines made.
int CopyPieceToDrafting(CGPattern* piece, CPoint viewOrigin);
