// What the DXF imports share around a refusal: reading the whole outside
// file (bounded, with its own message when it cannot be read or is too
// large) and the result of a refusal, with the file line it points at.
#pragma once

#include "exchange/ASTMReader.h"
#include "exchange/DXFLineSource.h"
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

// A refused import: the text id, and "line n" below it when line > 0.
inline void SetImportRefusal(CReadResult* result, UINT id, int line) {
    result->code = 0;
    result->messageId = id;
    if (line > 0) result->detail = FormatResString(46255, {std::to_string(line)});
}
