/*
 * Turns a size table into the bytes of a size file and back, and reads the .SML grid into the same
 * table form. The readers share one path: the whole file is loaded, ParseWith opens an archive on
 * its bytes and runs a layout reader on a fresh table, and the caller's table is replaced once
 * that reader has finished. Refusals travel as exceptions from inside a reader up to ParseWith,
 * which turns them into a failed result with the message of that file kind. Writing goes from a
 * copy without empty lines through SizeFileBytes to the disk.
 */
#include "sizes/SizeFile.h"

#include "geometry/Palette.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "sizes/SizeDataFiles.h"
#include "sizes/SizeStrings.h"

#include <charconv>
#include <functional>
#include <stdexcept>
#include <climits>
#include <cmath>

namespace {

// Least bytes on disk: a group row (empty name, base line, line count), a
// line (empty name, colour), an old size record, a string.
constexpr ULONGLONG kLeastSizeRowBytes = 9;
constexpr ULONGLONG kLeastSizeLineBytes = 5;
constexpr ULONGLONG kLeastStringBytes = 1;
// The bare-count layout leaves the version at 0, so it falls below this and reads no colour
// fields.
constexpr int kOldColorVersion = 150;

// A size table has tens of sizes and measurements; these bound what a hostile
// file can make us allocate (a one-byte string costs a string object).
constexpr long long kMaxSizeTableCells = 2'000'000;
// Needed beside the cell limit because lines without measurements still cost memory.
constexpr int kMaxSizeTableLines = 100'000;

struct CSizeTableRefused : std::runtime_error {
    CSizeTableRefused() : std::runtime_error("size table refused") {}
};

// A table without measurements counts as one column. 1,000 lines by 2,000 measurements make
// exactly 2,000,000 cells and pass; one line more is refused. The line limit is tested first,
// which also keeps the product far inside 64 bits.
void CheckTableExtent(long long lines, long long measures) {
    if (lines > kMaxSizeTableLines || lines * std::max(1LL, measures) > kMaxSizeTableCells)
        throw CSizeTableRefused();
}

// Checks the count before returning it, so that callers can size vectors with the result.
int ReadCountIn(CArchive& ar, ULONGLONG leastBytesEach) {
    int n = 0;
    ar >> n;
    ar.CheckCount(n, leastBytesEach);
    return n;
}

// Converting a double outside the int range is undefined in C++, so NaN and both ends are handled
// before the cast. 12.9 gives 12, -12.9 gives -12 and 1e10 gives INT_MAX.
int SaturatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);  // towards zero
}

void ReadCurrentLayout(CArchive& ar, CSizeTableData* t) {
    int version = 0, baseRow = 0;
    ar >> version >> baseRow;
    const int groups = ReadCountIn(ar, kLeastSizeRowBytes);
    const int measures = ReadCountIn(ar, kLeastStringBytes);
    t->m_titles.resize(static_cast<std::size_t>(measures));
    for (std::string& title : t->m_titles) ar >> title;
    // The rows read so far, counted as they come: asking the table for its
    // count at each group walked every group before it.
    long long sizesRead = t->GetSizeCount();
    for (int g = 0; g < groups; ++g) {
        CSizeTableRow row;
        ar >> row.m_strName >> row.m_nBaseLine;
        // A line carries one text per measurement, so its least size grows with them: with 10
        // measurements it is 5 + 10 = 15 bytes.
        const int lines = ReadCountIn(ar, kLeastSizeLineBytes + static_cast<ULONGLONG>(measures) * kLeastStringBytes);
        sizesRead += lines;
        // Checked on the running total before this group's lines are built, so many small groups
        // cannot pass the limit together.
        CheckTableExtent(sizesRead, measures);
        for (int l = 0; l < lines; ++l) {
            CSizeTableLine line;
            DWORD colour = 0;
            ar >> line.m_strName >> colour;
            line.m_crColor = colour;
            line.m_values.resize(static_cast<std::size_t>(measures));
            for (std::string& v : line.m_values) ar >> v;
            row.m_lines.push_back(std::move(line));
        }
        // A group without lines also ends at 0, because any index is then out of range.
        if (row.m_nBaseLine < 0 || row.m_nBaseLine >= lines) row.m_nBaseLine = 0;
        t->m_rows.push_back(std::move(row));
    }
    // On disk the base row counts from 1: with 4 groups a stored 3 becomes index 2, while 0 or 5
    // falls back to the first row.
    t->m_nBaseRow = baseRow >= 1 && baseRow <= groups ? baseRow - 1 : 0;
}

void ReadOldLayout(CArchive& ar, int first, const CSizeReadContext& context, CSizeTableData* t) {
    int version = 0, base = 0, sizes = first;
    // The first number is either the magic, with version, base and size count after it, or already
    // the size count itself.
    if (first == kOldSizeFileMagic) {
        ar >> version >> base;
        sizes = ReadCountIn(ar, kLeastStringBytes);
    } else {
        ar.CheckCount(sizes, kLeastStringBytes);
    }
    // A measurement takes its title and one 8-byte double per size, so with 10 sizes it needs at
    // least 81 bytes.
    const int measures = ReadCountIn(ar, kLeastStringBytes + static_cast<ULONGLONG>(sizes) * 8);
    CheckTableExtent(sizes, measures);
    const bool coloured = version >= kOldColorVersion;
    CSizeTableRow row;
    for (int i = 0; i < sizes; ++i) {
        CSizeTableLine line;
        ar >> line.m_strName;
        int colourIndex = -1;
        if (coloured) {
            // The three values after the index are not used but must be read, or the next size
            // name would start in the middle of this record.
            WORD index = 0;
            int unused = 0;
            float unusedA = 0, unusedB = 0;
            ar >> index >> unused >> unusedA >> unusedB;
            colourIndex = index;
        }
        // Both the -1 of an uncoloured layout and an index above 255 take the colour remembered
        // for the name.
        line.m_crColor = colourIndex >= 0 && colourIndex <= 255
                             ? GetPaletteColor(colourIndex)
                             : RememberedSizeColor(context.m_pColors, line.m_strName);
        line.m_values.resize(static_cast<std::size_t>(measures));
        row.m_lines.push_back(std::move(line));
    }
    t->m_titles.resize(static_cast<std::size_t>(measures));
    // The values are stored by measurement and the table holds them by size, which is why all
    // lines exist with their full width before this loop fills them crosswise.
    for (int m = 0; m < measures; ++m) {
        ar >> t->m_titles[static_cast<std::size_t>(m)];
        for (int i = 0; i < sizes; ++i) {
            double mm = 0;
            ar >> mm;
            // Millimetres become model units first: 12.5 mm at 100 units per mm is 1250, and the
            // text is made from that.
            const int length = RoundClamp(context.m_units.m_nUnitsPerMM * mm);
            row.m_lines[static_cast<std::size_t>(i)].m_values[static_cast<std::size_t>(m)] =
                SizeLengthText(length, context.m_units);
        }
    }
    row.m_nBaseLine = base >= 0 && base < sizes ? base : 0;
    t->m_rows.push_back(std::move(row));
    t->m_nBaseRow = 0;
}

CReadResult ParseWith(const std::vector<BYTE>& bytes, UINT errorId, CSizeTableData* table,
                      const std::function<void(CArchive&, CSizeTableData*)>& read) {
    // The reader fills this local table, so an exception halfway drops the partial rows with it.
    // Other exception types than the two caught here pass on to the caller.
    CSizeTableData fresh;
    CMemFile file(bytes.data(), bytes.size());
    try {
        CArchive ar(&file, CArchive::load);
        read(ar, &fresh);
    } catch (const CArchiveException&) {
        return CReadResult{.code = 0, .messageId = errorId};
    } catch (const CSizeTableRefused&) {
        return CReadResult{.code = 0, .messageId = errorId};
    }
    *table = std::move(fresh);
    return CReadResult{.code = 1};
}

CReadResult ReadWholeWith(const std::string& path, UINT errorId,
                          const std::function<CReadResult(const std::vector<BYTE>&)>& parse) {
    std::vector<BYTE> bytes;
    // A file that cannot be loaded reports its path as the detail; a parse failure carries the
    // message id alone.
    if (!ReadSizeDataFile(path, &bytes, kMaxSizeFileBytes))
        return CReadResult{.code = 0, .messageId = errorId, .detail = path};
    return parse(bytes);
}

}  // namespace

// std::from_chars takes neither leading blanks nor a plus sign, so both are skipped by hand. "
// +12.5 cm" gives 12.5 and "abc" gives 0; a text such as "nan" does parse, and SaturatedInt makes
// 0 of it.
double LeadingNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at < text.size() && text[at] == '+') ++at;
    double v = 0;
    const auto r = std::from_chars(text.data() + at, text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        const bool negative = at < text.size() && text[at] == '-';
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return r.ec == std::errc() ? v : 0.0;
}

// The first entry whose name matches without regard to case wins.
COLORREF RememberedSizeColor(const CSizeColorList* colors, const std::string& name) {
    if (colors)
        for (const CSizeColorEntry& entry : *colors)
            if (EqualNoCase(entry.m_strName, name)) return entry.m_crColor;
    return kNewSizeLineColor;
}

std::vector<BYTE> SizeFileBytes(const CSizeTableData& source) {
    // Dropping empty lines moves indexes, so it is done on a copy and the caller's table keeps its
    // blank input lines.
    CSizeTableData table = source;
    table.DropEmptyRowsAndLines();
    const int measures = static_cast<int>(table.m_titles.size());
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The base row is written counting from 1, and 0 stands for a table without rows, as
        // ReadCurrentLayout expects.
        ar << kSizeFileMagic << kSizeFileVersion << (table.m_rows.empty() ? 0 : table.m_nBaseRow + 1);
        ar << static_cast<int>(table.m_rows.size()) << measures;
        for (const std::string& title : table.m_titles) ar << title;
        for (const CSizeTableRow& row : table.m_rows) {
            ar << row.m_strName << row.m_nBaseLine << static_cast<int>(row.m_lines.size());
            for (const CSizeTableLine& line : row.m_lines) {
                ar << line.m_strName << static_cast<DWORD>(line.m_crColor);
                // Exactly one text per title is written, padding short lines with empty texts and
                // leaving out surplus ones; otherwise the reader would take the next line's name
                // for a value.
                for (int m = 0; m < measures; ++m)
                    ar << (static_cast<std::size_t>(m) < line.m_values.size() ? line.m_values[static_cast<std::size_t>(m)]
                                                                               : std::string());
            }
        }
        // The archive can still hold buffered bytes, so it is closed before the memory file gives
        // up its buffer.
        ar.Close();
    }
    return file.Detach();
}

CReadResult ParseSizeFile(const std::vector<BYTE>& bytes, const CSizeReadContext& context, CSizeTableData* table) {
    return ParseWith(bytes, IDS_SIZE_FILE_ERROR, table, [&](CArchive& ar, CSizeTableData* t) {
        int first = 0;
        ar >> first;
        if (first == kSizeFileMagic)
            ReadCurrentLayout(ar, t);
        else
            ReadOldLayout(ar, first, context, t);
    });
}

// The file is a grid of texts with a heading row and a name column. With 4 rows and 3 columns it
// yields 2 titles and 3 lines of 2 values.
CReadResult ParseSmlFile(const std::vector<BYTE>& bytes, const CSizeReadContext& context, CSizeTableData* table) {
    return ParseWith(bytes, IDS_SML_FILE_ERROR, table, [&](CArchive& ar, CSizeTableData* t) {
        int rows = 0, columns = 0;
        ar >> rows >> columns;
        // No arithmetic on the read values before they are known sane:
        // rows - 1 overflows for the least int.
        if (rows < 2 || columns < 1) throw CSizeTableRefused();
        ar.CheckCount(columns, kLeastStringBytes);
        // (R - 1) x C strings of one byte at least, in 64 bits.
        ar.EnsureBytesLeft(static_cast<ULONGLONG>(rows - 1) * static_cast<ULONGLONG>(columns) * kLeastStringBytes);
        CheckTableExtent(rows - 1, columns);
        // The text where headings and names cross is read to move on and then dropped.
        std::string corner;
        ar >> corner;
        t->m_titles.resize(static_cast<std::size_t>(columns - 1));
        for (std::string& title : t->m_titles) ar >> title;
        CSizeTableRow row;
        for (int r = 1; r < rows; ++r) {
            CSizeTableLine line;
            ar >> line.m_strName;
            line.m_crColor = RememberedSizeColor(context.m_pColors, line.m_strName);
            for (int c = 1; c < columns; ++c) {
                std::string text;
                ar >> text;
                const double v = LeadingNumber(text);
                // With 100 units per mm, "38.7" in the first value column becomes "38", while
                // "12.5" in a later one becomes the text for 1250 units.
                line.m_values.push_back(c == 1 ? std::to_string(SaturatedInt(v))
                                               : SizeLengthText(SaturatedInt(v * context.m_units.m_nUnitsPerMM),
                                                                context.m_units));
            }
            row.m_lines.push_back(std::move(line));
        }
        t->m_rows.push_back(std::move(row));
    });
}

CReadResult ReadSizeFile(const std::string& path, const CSizeReadContext& context, CSizeTableData* table) {
    return ReadWholeWith(path, IDS_SIZE_FILE_ERROR,
                         [&](const std::vector<BYTE>& bytes) { return ParseSizeFile(bytes, context, table); });
}

CReadResult ReadSmlFile(const std::string& path, const CSizeReadContext& context, CSizeTableData* table) {
    return ReadWholeWith(path, IDS_SML_FILE_ERROR,
                         [&](const std::vector<BYTE>& bytes) { return ParseSmlFile(bytes, context, table); });
}

bool WriteSizeFile(const std::string& path, const CSizeTableData& table, std::string* error) {
    return SaveSizeDataFile(path, SizeFileBytes(table), error);
}
