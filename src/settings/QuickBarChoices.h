// Which entry each list of the quick toolbar shows selected, from the
// settings of new lines: the line colour, the line type, the curve shape and
// the assistant-line output.
#pragma once

// The highest palette index from 63 down to 1 whose colour is g_LineColor,
// else 0.
int LineColorChoice();
// g_LineStyle (0, 1, 2, any other 3) while g_LineKind is below 2, else 4.
int LineTypeChoice();
// Twelve shapes: three per kind 2, 4 and 8 by variant, one for kind 1, two
// for any other kind.
int CurveShapeChoice();
// g_AssistLineOutput 0 and 1 as they are, anything else 2.
int AssistOutputChoice();
