// Size tables in workbooks: the grid's sheet "VarnExcel" written as ".xlsx"
// and read back from ".xlsx" or ".xls", and the size table turned into sheet
// rows and back.
//
// The sheet is the grid turned on its side: its first row names the sheet
// columns "1".."N+1" (N data lines), then one row per grid column: the
// column's title (the text NULL when the grid shows no title row), then its
// text on every data line. Every cell is a text.
//
// Readers take hostile workbooks: the zip entries' inflated sizes and the
// cell count are capped, XML with a document type declaration is refused, a
// shared-string index must exist, and on failure nothing is handed back.
#pragma once

#include "platform/File.h"
#include "sizes/SizeColors.h"
#include "sizes/SizeTableData.h"

#include <string>
#include <vector>

using CSheetRows = std::vector<std::vector<std::string>>;

constexpr const char* kSizeSheetName = "VarnExcel";
// Largest inflated part of a workbook and most cells a sheet may span.
constexpr ULONGLONG kMaxWorkbookPartBytes = 32u << 20;
constexpr ULONGLONG kMaxWorkbookFileBytes = 64u << 20;
constexpr long long kMaxSheetCells = 1'000'000;

enum class ESizeFileKind { Siz, Xlsx, Xls };
// Told by the first bytes: a zip archive is a workbook, a compound document
// an old workbook, anything else a size file.
ESizeFileKind SniffSizeFileKind(const std::vector<BYTE>& firstBytes);
ESizeFileKind SniffSizeFileKind(const std::string& path);

// Writes the grid columns (each: title, then one text per data line) as the
// sheet; the workbook at path is replaced only when the whole one is written.
// False with the reason.
bool ExportExcel(const std::string& path, const CSheetRows& gridColumns, bool titleRowShown,
                 std::string* error = nullptr);
// The sheet's records: rows 2 to the last used, each as wide as the widest,
// numbers as their shortest text. False (and *records untouched) on failure.
bool ImportExcel(const std::string& path, CSheetRows* records);
// The same over an ".xlsx" file's bytes.
bool ParseXlsxSheet(const std::vector<BYTE>& bytes, CSheetRows* records);

// The grid columns of a size table: group names, size names, measurements.
CSheetRows SizeTableColumns(const CSizeTableData& table);
// A table from imported records (group row, name row, measurement rows): the
// groups in order of first appearance, each size in the next line of its own
// group, remembered colours on the names. False for no records.
bool TableFromExcelRows(const CSheetRows& records, const CSizeColorList* colors, CSizeTableData* table);

// The shortest text that reads back as v, in the C locale ("66.5", "1e+300").
std::string ShortestNumberText(double v);
