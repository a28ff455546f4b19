// The size files: ".siz" (written in the current layout, read in it and in the
// two older ones) and the size-assignment file ".SML" (read only).
//
// Current layout: -2008, version 200, the base group row (1-based), the row
// count G, the measurement count M, M titles, then per row its name, base
// line, line count and per line name, colour and M value texts as shown.
// Older layouts (-6529 with a version, or a bare size count first) hold one
// group of sizes with values in millimetres, turned into texts here.
//
// Readers take hostile bytes: every count is bounded by the bytes left,
// floats are saturated into ints, a palette index outside 0-255 is no colour,
// and on any failure the caller's table is left as it was.
#pragma once

#include "platform/File.h"
#include "platform/ReadResult.h"
#include "sizes/SizeColors.h"
#include "sizes/SizeTableData.h"

#include <string>
#include <vector>

constexpr int kSizeFileMagic = -2008;
constexpr int kSizeFileVersion = 200;
constexpr int kOldSizeFileMagic = -6529;
// Largest file either reader takes.
constexpr ULONGLONG kMaxSizeFileBytes = 16u << 20;

// What a reader needs besides the bytes: the units the old layouts' and the
// .SML's millimetres are shown in, and the colour memory for lines that carry
// no colour (nullptr: kNewSizeLineColor).
struct CSizeReadContext {
    CSizeUnits m_units;
    const CSizeColorList* m_pColors = nullptr;
};

// The current layout's bytes of a table (empty lines and rows dropped first).
std::vector<BYTE> SizeFileBytes(const CSizeTableData& table);
// Reads a .siz file's bytes in any layout into *table; on failure *table is unchanged.
CReadResult ParseSizeFile(const std::vector<BYTE>& bytes, const CSizeReadContext& context, CSizeTableData* table);
// Reads a .SML file's bytes: one group with the sizes as lines; the first
// value column a whole number, the rest millimetres.
CReadResult ParseSmlFile(const std::vector<BYTE>& bytes, const CSizeReadContext& context, CSizeTableData* table);

CReadResult ReadSizeFile(const std::string& path, const CSizeReadContext& context, CSizeTableData* table);
CReadResult ReadSmlFile(const std::string& path, const CSizeReadContext& context, CSizeTableData* table);
// Writes through a temporary file; false with the reason on failure.
bool WriteSizeFile(const std::string& path, const CSizeTableData& table, std::string* error = nullptr);

// The leading decimal number of a text (C locale, leading blanks skipped); 0 without one.
double LeadingNumber(const std::string& text);
// The colour a line without its own takes: the remembered one, else kNewSizeLineColor.
COLORREF RememberedSizeColor(const CSizeColorList* colors, const std::string& name);
