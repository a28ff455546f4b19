// The texts the design file's readers give, by string id (the caller shows
// them in the interface language), and the names of the piece element kinds
// a version may not read yet.
#pragma once

#include "platform/ReadResult.h"

constexpr UINT IDS_FILE_ERROR_CAPTION = 46105;   // caption of the readers' messages
constexpr UINT IDS_READ_NEWER_VERSION = 46100;   // %1 the file's version
constexpr UINT IDS_READ_TOO_MANY_CELLS = 46101;  // %1 sizes, %2 the limit
constexpr UINT IDS_READ_CELLS_PER_BYTE = 46102;  // %1 sizes, %2 the limit per byte
constexpr UINT IDS_READ_ONE_UNRESOLVED = 46103;
constexpr UINT IDS_READ_UNRESOLVED = 46104;       // %1 the count
constexpr UINT IDS_READ_ENDS_EARLY = 47501;
// The reader's internal name of where an unknown kind stood (%1 1 design
// elements, 2 primitives): for the log only.
constexpr UINT IDS_READ_KIND_ERROR = 46106;
// What the user reads of an unknown kind: among the design elements, among
// the piece elements.
constexpr UINT IDS_READ_UNKNOWN_ELEMENT_KIND = 58231;
constexpr UINT IDS_READ_UNKNOWN_PRIMITIVE_KIND = 58232;
constexpr UINT IDS_READ_UNSUPPORTED_PIECE_KIND = 46107;  // %1 the kind's name
// Names of the piece primitive kinds: 46120 plus the kind's bit number.
constexpr UINT IDS_PIECE_KIND_NAME_FIRST = 46120;

// A result with a reader's text and its caption.
CReadResult ReadFailure(int code, UINT messageId, std::vector<std::string> args = {});

// The string id of the name of a piece primitive kind code (one bit), 0 for
// a code that names no kind.
UINT PieceKindNameId(int kind);
