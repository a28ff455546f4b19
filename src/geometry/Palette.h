// The program's one 256-entry colour palette. Drafting templates and the
// oldest design files store colours as indices into it; their converters and
// their elements turn an index into a colour here.
#pragma once

#include "platform/Types.h"

// Entries 0-7 and 248-255 are the display's sixteen fixed colours (entries
// 8-15 repeat 248-255), 16-71 seven ramps of eight steps (red, green, blue,
// yellow, magenta, cyan, grey), 72-247 a colour cube of six levels per
// channel (96 to 224 in steps of 32, then 255) without its greys. An index
// outside 0-255 gives black.
COLORREF GetPaletteColor(int index);
