// What the DXF imports share around a refusal: reading the whole outside
// file (bounded, with its own message when it cannot be read or is too
// large) and the result of a refusal, with the file line it points at.
#pragma once

#include "exchange/ASTMReader.h"
#include "exchange/DXFLineSource.h"
#include "model/elements/GStyle.h"
#include "model/file/ReadMessages.h"
#include "model/file/StyleFile.h"
#include "platform/ReadResult.h"
#include "platform/ResourceStrings.h"

#include <string>
#include <vector>

// The bytes of an import's file; false with *result saying why (cannotOpen,
// or the too-large text 46254) and the path below it.
inline bool ReadImportFile(const std::string& path, UINT cannotOpen, std::vector<BYTE>* bytes, CReadResult* result) {
    bool tooLarge = false;
    if (CDXFLineSource::ReadFile(path, CASTMLimits::kMaxFileBytes, bytes, &tooLarge)) return true;
    *result = CReadResult{};
    result->messageId = tooLarge ? 46254 : cannotOpen;
    result->detail = path;
    return false;
}

// The import's file holds more than a style can hold: its sizes times its
// elements against the limit.
constexpr UINT IDS_IMPORT_TOO_MANY_CELLS = 62607;

// A style the design file reader would refuse (its sizes times its elements
// past the reader's cell limit) is never handed on: a save of it would never
// open again. True with *result saying so: the file is sound, only larger
// than a style holds (the reader's own text would call it damaged).
inline bool RefuseOverReadCells(const CGStyle& style, CReadResult* result) {
    if (StyleReadLimitPassed(style) == 0) return false;
    *result = CReadResult{};
    result->messageId = IDS_IMPORT_TOO_MANY_CELLS;
    result->args = {std::to_string(style.GetSizeCount()), std::to_string(StyleReadCells(style)),
                    std::to_string(kMaxReadCells)};
    return true;
}

// A refused import: the text id, and "line n" below it when line > 0.
inline void SetImportRefusal(CReadResult* result, UINT id, int line) {
    result->code = 0;
    result->messageId = id;
    if (line > 0) result->detail = FormatResString(46255, {std::to_string(line)});
}
