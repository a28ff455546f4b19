// What the DXF imports share around a refusal: reading the whole outside
// file (bounded, with its own message when it cannot be read or is too
// large) and the result of a refusal, with the file line it points at.
#pragma once

#include "exchange/ASTMReader.h"
#include "exchange/DXFLineSource.h"
#include "model/elements/GStyle.h"
#include "model/file/ReadMessages.h"
#include "model/file/StoredForm.h"
#include "model/file/StyleFile.h"
#include "model/piece/GPattern.h"
#include "platform/ReadResult.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <cmath>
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

// A file coordinate in model units is taken up to twice the design file's
// range: a point a little past it (a piece drawn far from the others) is kept
// as it is, and its piece is left out by name when the import finishes
// (LeaveOutPiecesPastRange), while the rest imports. Beyond that, or no
// number, it is damage and refuses the file; within it, the geometry can still
// add a few values in int.
constexpr double kImportedCoordinateBound = 2.0 * kModelValueLimit;
inline bool ImportedCoordinateTaken(double v) { return std::isfinite(v) && std::fabs(v) <= kImportedCoordinateBound; }

// Pieces of the file that hold a value past the design file's range, left out
// (62650, the pieces by name), and the refusal when no piece is left (62651).
constexpr UINT IDS_IMPORT_PIECES_PAST_RANGE = 62650;
constexpr UINT IDS_IMPORT_NO_PIECE_IN_RANGE = 62651;

// A piece that holds a value past the design file's range would make every
// save of the style fail: it is left out with its shadow copy, and the pieces
// left out are named in one warning. False with *result saying so when no
// piece is left: the import is then refused and the open style stays.
inline bool LeaveOutPiecesPastRange(CGStyle& style, std::vector<std::string>* warnings, CReadResult* result) {
    const std::vector<CGPattern*> past = PiecesPastSaveRange(style);
    if (past.empty()) return true;
    // A shadow copy is named by the piece it copies, each piece once.
    std::vector<CGPattern*> gone, named;
    std::string names;
    for (CGPattern* piece : past) {
        int shadow = 0;
        CGPattern* linked = nullptr;
        piece->GetShadowLink(&shadow, &linked);
        CGPattern* owner = piece->IsShadow() && linked ? linked : piece;
        for (CGPattern* p : {piece, linked})
            if (p && std::find(gone.begin(), gone.end(), p) == gone.end()) gone.push_back(p);
        if (std::find(named.begin(), named.end(), owner) != named.end()) continue;
        named.push_back(owner);
        names = names.empty() ? owner->m_strName : FormatResString(62606, {names, owner->m_strName});
    }
    for (CGPattern* piece : gone) piece->SetShadowLink(0, nullptr);
    for (CGPattern* piece : gone) style.DeletePattern(piece);
    if (style.GetPatternCount() == 0) {
        *result = CReadResult{};
        result->messageId = IDS_IMPORT_NO_PIECE_IN_RANGE;
        result->args = {names};
        return false;
    }
    warnings->push_back(FormatResString(IDS_IMPORT_PIECES_PAST_RANGE, {names}));
    return true;
}

// A refused import: the text id, and "line n" below it when line > 0; with
// the file's name ("line n of f") where the import reads two files.
constexpr UINT IDS_IMPORT_LINE_OF_FILE = 63000;
inline void SetImportRefusal(CReadResult* result, UINT id, int line, const std::string& fileName = {}) {
    result->code = 0;
    result->messageId = id;
    if (line <= 0) return;
    result->detail = fileName.empty() ? FormatResString(46255, {std::to_string(line)})
                                      : FormatResString(IDS_IMPORT_LINE_OF_FILE, {std::to_string(line), fileName});
}
