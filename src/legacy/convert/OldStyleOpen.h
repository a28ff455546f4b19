// The open of an oldest design file (first words 0x55555555, 0xAAAAAAAA,
// 0xB5686E9D) into a new empty style: the one entry that the document's open
// and the conversion's fuzz target share.
#pragma once

#include "platform/ReadResult.h"

class CArchive;
class CConvertHost;
class CGStyle;

// Reads the file into an old-format container of its own (g_OldStyle names
// it for the read and the conversion, nothing afterwards), converts it into
// `style` with the drafting's base-size top-left at the origin and tidies the
// style as a design file's read does; g_EarlyBlock holds no early piece
// afterwards, however the open ended. 1 when done, with the warning of what
// the conversion left out when it left out anything; else 0 with the reader's
// refusal (no message: the caller's general text) or 46990 for a value beyond
// the design file's range, and `style` is to be thrown away.
CReadResult ReadOldDesignFile(CArchive& ar, CGStyle* style, CConvertHost* host);
