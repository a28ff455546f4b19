// String ids of the conversion's texts.
#pragma once

#include "platform/Types.h"

// A converted point or length lies beyond the range of a design file.
constexpr UINT IDS_CONVERT_OUT_OF_RANGE = 46990;

// The warning after an open for what the conversion left out: the head, one
// line per piece (by its name, or by its number where it has none) and the
// counts' texts.
constexpr UINT IDS_CONVERT_LEFT_OUT = 62600;
constexpr UINT IDS_CONVERT_LEFT_OUT_PIECE = 62601;
constexpr UINT IDS_CONVERT_LEFT_DART_OFF_BORDER = 62602;
constexpr UINT IDS_CONVERT_LEFT_DART_NO_REFERENCE = 62603;
constexpr UINT IDS_CONVERT_LEFT_NOTCH = 62604;
constexpr UINT IDS_CONVERT_LEFT_OUT_NUMBER = 62605;
constexpr UINT IDS_CONVERT_LEFT_OUT_AND = 62606;  // one count, then the next
// A whole piece left out: it holds a value past the design file's range.
constexpr UINT IDS_CONVERT_LEFT_PAST_RANGE = 62610;
