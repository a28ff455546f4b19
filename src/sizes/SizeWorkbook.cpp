/*
 * Reads the sheet named kSizeSheetName of an xlsx or xls workbook into records of text, writes
 * grid columns out as a workbook, and converts between these records and a size table. The sheet
 * is the grid turned on its side: a grid column becomes a sheet row, below a first row of plain
 * numbers that reading drops again. An xlsx goes from the zip entries through expat into a sparse
 * cell map, an xls through FreeXL into the same kind of map, and RecordsFromCells makes both into
 * records. Size and position limits are checked along the way, and the caller's records are
 * replaced only when the whole read succeeds.
 */
#include "sizes/SizeWorkbook.h"

#include "sizes/SizeDataFiles.h"
#include "sizes/SizeFile.h"
#include "sizes/SizeStrings.h"

#include <expat.h>
#include <freexl.h>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unistd.h>

namespace {

// The grid limits of the xlsx format, whose last cell is XFD1048576. Positions beyond them are
// refused.
constexpr int kMaxSheetColumns = 16384;
constexpr int kMaxSheetRows = 1048576;

// ---- a zip archive read from memory --------------------------------------

struct CZipMemory {
    // Borrowed, not copied: the vector must outlive the reader and keep its contents meanwhile.
    const std::vector<BYTE>* bytes = nullptr;
    ZPOS64_T pos = 0;
};

// The opaque pointer, set to m_mem by CZipReader, is handed back as the stream, so the other
// callbacks find their position in it.
voidpf ZCALLBACK ZipMemOpen(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK ZipMemRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* m = static_cast<CZipMemory*>(stream);
    // A read across the end is cut short: with 10 bytes, position 8 and a request for 4, two bytes
    // are copied, and the next read returns 0.
    const ZPOS64_T left = m->pos < m->bytes->size() ? m->bytes->size() - m->pos : 0;
    const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(size, left));
    if (n) std::memcpy(buf, m->bytes->data() + m->pos, n);
    m->pos += n;
    return n;
}
uLong ZCALLBACK ZipMemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK ZipMemTell(voidpf, voidpf stream) { return static_cast<CZipMemory*>(stream)->pos; }
long ZCALLBACK ZipMemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* m = static_cast<CZipMemory*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = m->pos;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = m->bytes->size();
    // Compared by subtraction so that base + offset cannot wrap around before the check. A
    // position exactly at the end is allowed; a refused seek leaves pos as it was.
    if (offset > m->bytes->size() || base > m->bytes->size() - offset) return -1;
    m->pos = base + offset;
    return 0;
}
int ZCALLBACK ZipMemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK ZipMemError(voidpf, voidpf) { return 0; }

class CZipReader {
public:
    explicit CZipReader(const std::vector<BYTE>& bytes) {
        m_mem.bytes = &bytes;
        zlib_filefunc64_def io{ZipMemOpen, ZipMemRead, ZipMemWrite, ZipMemTell, ZipMemSeek, ZipMemClose, ZipMemError,
                               &m_mem};
        m_zip = unzOpen2_64("", &io);
    }
    ~CZipReader() {
        if (m_zip) unzClose(m_zip);
    }
    // The open archive holds the address of m_mem and the destructor closes m_zip, so a copy would
    // share the first reader's stream and close the same handle twice.
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;
    bool IsOpen() const { return m_zip != nullptr; }

    // The inflated entry; false when missing, damaged or larger than the cap.
    bool ReadEntry(const std::string& name, std::string* out) {
        out->clear();
        // The 1 asks for a case-sensitive match of the entry name.
        if (!m_zip || unzLocateFile(m_zip, name.c_str(), 1) != UNZ_OK) return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        // Refuses on the declared size before anything is inflated.
        if (info.uncompressed_size > kMaxWorkbookPartBytes) return false;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) return false;
        char buffer[16384];
        bool ok = true;
        for (;;) {
            // Returns the bytes inflated, 0 at the end of the entry and a negative value on an
            // error. After an error, out keeps what had arrived before it.
            const int n = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (n < 0) ok = false;
            if (n <= 0) break;
            // The header's size may lie: the cap holds for what inflates.
            if (out->size() + static_cast<std::size_t>(n) > kMaxWorkbookPartBytes) {
                ok = false;
                break;
            }
            out->append(buffer, static_cast<std::size_t>(n));
        }
        if (unzCloseCurrentFile(m_zip) != UNZ_OK) ok = false;  // a CRC error shows here
        return ok;
    }

private:
    CZipMemory m_mem;
    unzFile m_zip = nullptr;
};

// ---- XML through expat, no document type declarations --------------------

struct CXmlHandlers {
    // Handlers left unset are skipped. Element names arrive without their namespace prefix,
    // attribute names with it.
    std::function<void(std::string_view name, const char** attributes)> start;
    std::function<void(std::string_view name)> end;
    // May be called several times for one stretch of text, since expat splits it at will;
    // receivers must append, not assign.
    std::function<void(std::string_view text)> text;
    XML_Parser parser = nullptr;
    bool refused = false;
};

// Makes "x:row" and "row" the same name, so that a workbook which prefixes its elements reads like
// one that does not.
std::string_view LocalName(const char* name) {
    std::string_view n(name);
    const std::size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

void XMLCALL XmlStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* h = static_cast<CXmlHandlers*>(data);
    if (h->start) h->start(LocalName(name), attributes);
}
void XMLCALL XmlEnd(void* data, const XML_Char* name) {
    auto* h = static_cast<CXmlHandlers*>(data);
    if (h->end) h->end(LocalName(name));
}
void XMLCALL XmlText(void* data, const XML_Char* s, int len) {
    auto* h = static_cast<CXmlHandlers*>(data);
    if (h->text) h->text(std::string_view(s, static_cast<std::size_t>(len)));
}
// A workbook part has no document type; one that declares any (and with it
// entities that could expand without end) is refused.
void XMLCALL XmlDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* h = static_cast<CXmlHandlers*>(data);
    h->refused = true;
    XML_StopParser(h->parser, XML_FALSE);
}

struct CXmlParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// Runs the whole text through expat and calls the handlers as elements and text arrive. They see
// content before it is known whether the rest is well formed, so what they collected counts only
// when this returns true.
bool ParseXml(const std::string& xml, CXmlHandlers* handlers) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, CXmlParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return false;
    XML_Parser p = parser.get();
    handlers->parser = p;
    XML_SetUserData(p, handlers);
    XML_SetElementHandler(p, XmlStart, XmlEnd);
    XML_SetCharacterDataHandler(p, XmlText);
    XML_SetStartDoctypeDeclHandler(p, XmlDoctype);
    if (xml.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // Parse in pieces so that a refused declaration stops the parse at once.
    std::size_t at = 0;
    const std::size_t piece = 1 << 16;
    do {
        // 70000 bytes go in as 65536 and then 4464, the second marked as last. An empty text still
        // makes one call with the last mark, which expat reports as an error because there is no
        // root element.
        const std::size_t n = std::min(piece, xml.size() - at);
        const bool last = at + n == xml.size();
        if (XML_Parse(p, xml.data() + at, static_cast<int>(n), last ? 1 : 0) != XML_STATUS_OK) return false;
        if (handlers->refused) return false;
        at += n;
    } while (at < xml.size());
    return !handlers->refused;
}

// Expat passes names and values alternately, ended by a null pointer, hence the step of two. The
// name must match in full, prefix included.
const char* Attribute(const char** attributes, std::string_view name) {
    for (int i = 0; attributes[i]; i += 2)
        if (std::string_view(attributes[i]) == name) return attributes[i + 1];
    return nullptr;
}

// ---- the sheet ------------------------------------------------------------

// "AB12" into column 28 and row 12 (1-based); false for anything else.
bool ParseCellRef(std::string_view ref, int* column, int* row) {
    std::size_t i = 0;
    // Letters count in base 26 with A as 1, so "AB" is 1 * 26 + 2 = 28. Both loops stop once the
    // limit is passed, which keeps a long run of letters or digits from overflowing.
    long long c = 0, r = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c <= kMaxSheetColumns) c = c * 26 + (ref[i++] - 'A' + 1);
    const std::size_t digits = i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= kMaxSheetRows) r = r * 10 + (ref[i++] - '0');
    // Both parts must be there and nothing may follow: "AB", "12", "a1" and "A1B" all fail here,
    // "A0" at the range check below. The outputs are written only on success.
    if (i != ref.size() || digits == 0 || digits == ref.size()) return false;
    if (c < 1 || c > kMaxSheetColumns || r < 1 || r > kMaxSheetRows) return false;
    *column = static_cast<int>(c);
    *row = static_cast<int>(r);
    return true;
}

// The whole text must be one number: empty text, "12x" and a leading space fail, as does a value
// too large for long long. Negative numbers pass, so callers check the range themselves.
bool ParseIndex(std::string_view text, long long* value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), *value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

using CCellMap = std::map<int, std::map<int, std::string>>;  // row -> column -> text

// The records of a cell map: rows 2 to the last used, as wide as the widest.
bool RecordsFromCells(const CCellMap& cells, CSheetRows* records) {
    // Only cells with text count, so empty cells far out do not stretch the result. Row 1 adds to
    // the width although it yields no record.
    int lastRow = 0, width = 0;
    for (const auto& [row, columns] : cells) {
        for (const auto& [column, text] : columns) {
            if (text.empty()) continue;
            lastRow = std::max(lastRow, row);
            width = std::max(width, column);
        }
    }
    // Checked before any record is allocated: a single text in the sheet's last cell would
    // otherwise ask for about 17 billion strings.
    if (lastRow >= 2 && static_cast<long long>(lastRow - 1) * width > kMaxSheetCells) return false;
    CSheetRows out;
    // Rows missing from the map become records of empty strings, because a record's position
    // carries its meaning. Texts in rows 2 and 4 give three records, the middle one blank.
    for (int row = 2; row <= lastRow; ++row) {
        std::vector<std::string> record(static_cast<std::size_t>(width));
        const auto found = cells.find(row);
        if (found != cells.end())
            for (const auto& [column, text] : found->second)
                if (column <= width) record[static_cast<std::size_t>(column - 1)] = text;
        out.push_back(std::move(record));
    }
    *records = std::move(out);
    return true;
}

// Brings stored numbers into one form, so "2.50" becomes "2.5". Text that is not entirely a number
// comes back unchanged.
std::string CellNumberText(const std::string& value) {
    double v = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
    if (r.ec != std::errc() || r.ptr != value.data() + value.size()) return value;
    return ShortestNumberText(v);
}

bool ReadSharedStrings(CZipReader& zip, std::vector<std::string>* strings) {
    std::string xml;
    // A missing part leaves xml empty and is accepted, as a workbook without shared strings needs
    // none; one that breaks after some bytes were inflated fails.
    if (!zip.ReadEntry("xl/sharedStrings.xml", &xml)) return xml.empty();  // no shared strings at all
    CXmlHandlers h;
    // A string may be spread over several t elements when parts of it are formatted differently,
    // and these are joined. Texts inside rPh are pronunciation hints and are left out.
    int inSi = 0, inT = 0, inPhonetic = 0;
    long long count = 0;
    h.start = [&](std::string_view name, const char**) {
        if (name == "si") {
            inSi = 1;
            // Added even if no text follows: cells refer to strings by position, so an empty one
            // must still take its place.
            strings->emplace_back();
            ++count;
        } else if (name == "rPh") {
            inPhonetic = 1;
        } else if (name == "t") {
            inT = 1;
        }
    };
    h.end = [&](std::string_view name) {
        if (name == "si") inSi = 0;
        else if (name == "rPh") inPhonetic = 0;
        else if (name == "t") inT = 0;
    };
    h.text = [&](std::string_view text) {
        if (inSi && inT && !inPhonetic) strings->back().append(text);
    };
    return ParseXml(xml, &h) && count <= kMaxSheetCells;
}

// The zip path of the sheet named kSizeSheetName; empty when there is none.
std::string FindSizeSheetPart(CZipReader& zip) {
    // Two steps are needed: the workbook part maps the sheet name to a relationship id, and the
    // relationships part maps that id to the sheet's file.
    std::string workbook, rels;
    if (!zip.ReadEntry("xl/workbook.xml", &workbook) || !zip.ReadEntry("xl/_rels/workbook.xml.rels", &rels)) return {};
    std::string id;
    CXmlHandlers w;
    w.start = [&](std::string_view name, const char** attributes) {
        if (name != "sheet" || !id.empty()) return;
        const char* sheetName = Attribute(attributes, "name");
        if (!sheetName || std::string_view(sheetName) != kSizeSheetName) return;
        // The relationship id is a prefixed attribute, usually r:id. The prefix is free to differ,
        // so any prefix is accepted, but a plain "id" is not.
        for (int i = 0; attributes[i]; i += 2)
            if (LocalName(attributes[i]) == "id" && std::string_view(attributes[i]).find(':') != std::string_view::npos)
                id = attributes[i + 1];
    };
    if (!ParseXml(workbook, &w) || id.empty()) return {};
    std::string target;
    CXmlHandlers r;
    r.start = [&](std::string_view name, const char** attributes) {
        const char* rid = Attribute(attributes, "Id");
        const char* where = Attribute(attributes, "Target");
        if (name == "Relationship" && rid && where && id == rid && target.empty()) target = where;
    };
    // The target is looked up as a literal entry name and ".." is not resolved, so such a path
    // counts as not found.
    if (!ParseXml(rels, &r) || target.empty() || target.find("..") != std::string::npos) return {};
    // A leading slash means from the archive's root, otherwise the path is relative to xl:
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    return target[0] == '/' ? target.substr(1) : "xl/" + target;
}

bool ReadSheetCells(const std::string& xml, const std::vector<std::string>& shared, CCellMap* cells) {
    CXmlHandlers h;
    bool bad = false;
    long long count = 0;
    // The position of the last row and cell seen. References are optional in the format, so an
    // element without one takes the next place: after a cell "D5", a cell without r is E5.
    int row = 0, column = 0;
    std::string type, value;
    bool inCell = false, inValue = false, inInline = false;
    h.start = [&](std::string_view name, const char** attributes) {
        if (name == "row") {
            const char* r = Attribute(attributes, "r");
            long long n = row + 1;
            if (r && !ParseIndex(r, &n)) bad = true;
            if (n < 1 || n > kMaxSheetRows) bad = true;
            // Clamped so that the cast stays in range even when bad is already set; parsing runs
            // on to the end and the result is then refused.
            row = static_cast<int>(std::clamp<long long>(n, 1, kMaxSheetRows));
            column = 0;
        } else if (name == "c") {
            const char* r = Attribute(attributes, "r");
            int cellRow = row;
            if (r) {
                if (!ParseCellRef(r, &column, &cellRow)) bad = true;
                // The cell's own reference wins over the number of the row element around it.
                row = cellRow;
            } else {
                ++column;
            }
            if (column > kMaxSheetColumns || row < 1) bad = true;
            const char* t = Attribute(attributes, "t");
            // A cell without a type holds a number, as the format defines.
            type = t ? t : "n";
            value.clear();
            inCell = true;
        } else if (name == "v" && inCell) {
            inValue = true;
        } else if (name == "is" && inCell) {
            inInline = true;
        } else if (name == "t" && inInline) {
            // Inline strings keep their text in t inside is, other types in v. Formula text lies
            // in neither, so only a formula's stored result is read.
            inValue = true;
        }
    };
    h.end = [&](std::string_view name) {
        if (name == "v" || name == "t") {
            inValue = false;
        } else if (name == "is") {
            inInline = false;
        } else if (name == "c" && inCell) {
            inCell = false;
            // Counts empty cells too, so the limit also holds for a sheet of nothing but blank
            // cells.
            if (++count > kMaxSheetCells) bad = true;
            std::string text;
            if (type == "s") {
                long long index = -1;
                // The value is a 0-based position in the shared strings: with three strings, 0 to
                // 2 are valid and 3 spoils the sheet.
                if (!ParseIndex(value, &index) || index < 0 || index >= static_cast<long long>(shared.size()))
                    bad = true;
                else
                    text = shared[static_cast<std::size_t>(index)];
            } else if (type == "n") {
                // A cell that has only formatting has no value and stays empty instead of going
                // through the number conversion.
                text = value.empty() ? value : CellNumberText(value);
            } else if (type == "b") {
                text = value == "1" ? "TRUE" : value == "0" ? "FALSE" : value;
            } else {
                text = value;  // str, inlineStr, e
            }
            // When two cells claim the same place, the later one replaces the earlier.
            if (!bad) (*cells)[row][column] = std::move(text);
        }
    };
    h.text = [&](std::string_view text) {
        if (inValue && value.size() + text.size() <= kMaxWorkbookPartBytes) value.append(text);
    };
    return ParseXml(xml, &h) && !bad;
}

bool ReadXlsSheet(const std::string& path, CSheetRows* records) {
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        // FreeXL may have set the handle even though opening failed, and it must then be released
        // here, since the closer below does not exist yet.
        if (handle) freexl_close(handle);
        return false;
    }
    // Closes the handle on every return below, including those from inside the loops.
    struct CClose {
        const void* h;
        ~CClose() { freexl_close(h); }
    } closer{handle};
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) return false;
    // The library takes the sheet index as an unsigned short; stopping at 65536 keeps the cast
    // from wrapping back to the first sheets.
    for (unsigned int s = 0; s < sheets && s < 65536; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) != FREEXL_OK || !name) continue;
        if (std::string_view(name) != kSizeSheetName) continue;
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK) return false;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) return false;
        // Checked before the loops, which visit every position of the sheet's extent, filled or
        // not.
        if (static_cast<long long>(rows) * columns > kMaxSheetCells) return false;
        CCellMap cells;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell{};
                if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) return false;
                std::string text;
                switch (cell.type) {
                case FREEXL_CELL_INT: text = std::to_string(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = ShortestNumberText(cell.value.double_value); break;
                case FREEXL_CELL_NULL: break;
                // The other types, such as strings and dates, are delivered by FreeXL as text.
                default:
                    if (cell.value.text_value) text = cell.value.text_value;
                }
                // FreeXL counts from 0, the map from 1 as in xlsx references, so RecordsFromCells
                // drops the same first row for both formats.
                if (!text.empty()) cells[static_cast<int>(r) + 1][c + 1] = std::move(text);
            }
        }
        return RecordsFromCells(cells, records);
    }
    return false;
}

std::string TempWorkbookPath() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-workbook-XXXXXX").string();
    // Replaces the X's in pattern with a unique ending and creates the file, which reserves the
    // name. The descriptor is closed at once because the workbook library opens the file by name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

}  // namespace

std::string ShortestNumberText(double v) {
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // with a point whatever the locale: 0.1 gives "0.1" and 3.0 gives "3". It writes no
    // terminating zero, so the length comes from r.ptr.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

ESizeFileKind SniffSizeFileKind(const std::vector<BYTE>& first) {
    static constexpr BYTE kZip[] = {'P', 'K', 3, 4};
    static constexpr BYTE kCompound[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // The length is tested first because std::equal reads as many bytes from first as the
    // signature has. A file too short for either signature falls through to Siz.
    if (first.size() >= sizeof kZip && std::equal(std::begin(kZip), std::end(kZip), first.begin()))
        return ESizeFileKind::Xlsx;
    if (first.size() >= sizeof kCompound && std::equal(std::begin(kCompound), std::end(kCompound), first.begin()))
        return ESizeFileKind::Xls;
    return ESizeFileKind::Siz;
}

ESizeFileKind SniffSizeFileKind(const std::string& path) {
    std::vector<BYTE> first(8);
    CFile file;
    // A file that cannot be opened or read also counts as Siz, so ImportExcel answers false for
    // it.
    if (!file.Open(path, CFile::modeRead)) return ESizeFileKind::Siz;
    try {
        // Cut to the bytes really read, so that a short file is not judged with padding zeros.
        first.resize(file.Read(first.data(), static_cast<UINT>(first.size())));
    } catch (const CFileException&) {
        return ESizeFileKind::Siz;
    }
    return SniffSizeFileKind(first);
}

bool ParseXlsxSheet(const std::vector<BYTE>& bytes, CSheetRows* records) {
    CZipReader zip(bytes);
    if (!zip.IsOpen()) return false;
    const std::string part = FindSizeSheetPart(zip);
    if (part.empty()) return false;
    // Read before the sheet, whose cells refer to these strings by position.
    std::vector<std::string> shared;
    if (!ReadSharedStrings(zip, &shared)) return false;
    std::string xml;
    if (!zip.ReadEntry(part, &xml)) return false;
    CCellMap cells;
    if (!ReadSheetCells(xml, shared, &cells)) return false;
    return RecordsFromCells(cells, records);
}

bool ImportExcel(const std::string& path, CSheetRows* records) {
    if (path.empty()) return false;
    // The content decides, not the file name: an xlsx named ".xls" is still read as xlsx.
    switch (SniffSizeFileKind(path)) {
    case ESizeFileKind::Xlsx: {
        std::vector<BYTE> bytes;
        return ReadSizeDataFile(path, &bytes, kMaxWorkbookFileBytes) && ParseXlsxSheet(bytes, records);
    }
    case ESizeFileKind::Xls:
        return ReadXlsSheet(path, records);
    case ESizeFileKind::Siz:
        break;
    }
    return false;
}

// Builds the workbook in a temporary file, reads that back and hands the bytes to
// SaveSizeDataFile, so path is not touched until the workbook is complete.
bool ExportExcel(const std::string& path, const CSheetRows& gridColumns, bool titleRowShown, std::string* error) {
    if (path.empty()) return false;
    std::size_t lines = 0;
    for (const std::vector<std::string>& column : gridColumns) lines = std::max(lines, column.size());
    if (lines) --lines;  // the title
    const std::string temp = TempWorkbookPath();
    if (temp.empty()) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // Declared right after the file exists, so every return below removes it.
    struct CRemove {
        std::string p;
        ~CRemove() { ::unlink(p.c_str()); }
    } removeTemp{temp};
    lxw_workbook* workbook = workbook_new(temp.c_str());
    if (!workbook) {
        if (error) *error = temp;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, kSizeSheetName);
    lxw_error failed = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // The first sheet row is just 1, 2, 3 and so on, one number for the title and one per size
    // line; it is the row RecordsFromCells leaves out.
    for (std::size_t k = 0; sheet && !failed && k <= lines; ++k)
        failed = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(k), std::to_string(k + 1).c_str(), nullptr);
    for (std::size_t j = 0; sheet && !failed && j < gridColumns.size(); ++j) {
        const std::vector<std::string>& column = gridColumns[j];
        for (std::size_t k = 0; !failed && k < column.size(); ++k) {
            // With the title row hidden, the first cell still gets a text, so the sizes keep
            // starting in the second sheet column.
            const std::string& text = k == 0 && !titleRowShown ? std::string("NULL") : column[k];
            if (!text.empty())
                failed = worksheet_write_string(sheet, static_cast<lxw_row_t>(j + 1), static_cast<lxw_col_t>(k),
                                                text.c_str(), nullptr);
        }
    }
    // Called even after a failed write, because it also frees the workbook. The earlier error is
    // the one reported.
    const lxw_error closed = workbook_close(workbook);
    if (failed || closed) {
        if (error) *error = lxw_strerror(failed ? failed : closed);
        return false;
    }
    std::vector<BYTE> bytes;
    if (!ReadSizeDataFile(temp, &bytes, kMaxWorkbookFileBytes * 4)) {
        if (error) *error = temp;
        return false;
    }
    return SaveSizeDataFile(path, bytes, error);
}

// Every size line adds one entry to each column, so all columns stay equally long. A group "A"
// with sizes "S" and "M" gives title, "A", "A" in the first column and title, "S", "M" in the
// second.
CSheetRows SizeTableColumns(const CSizeTableData& table) {
    CSheetRows columns(2 + table.m_titles.size());
    columns[0].push_back(LoadResString(IDS_GROUP_NAME_TITLE));
    columns[1].push_back(LoadResString(IDS_SIZE_NAME_TITLE));
    for (std::size_t m = 0; m < table.m_titles.size(); ++m) columns[2 + m].push_back(table.m_titles[m]);
    for (const CSizeTableRow& row : table.m_rows) {
        for (const CSizeTableLine& line : row.m_lines) {
            columns[0].push_back(row.m_strName);
            columns[1].push_back(line.m_strName);
            for (std::size_t m = 0; m < table.m_titles.size(); ++m)
                columns[2 + m].push_back(m < line.m_values.size() ? line.m_values[m] : std::string());
        }
    }
    return columns;
}

// Reverses the layout of SizeTableColumns: record 0 holds the group names, record 1 the size names
// and the rest one measurement each, with the title at position 0 of every record.
bool TableFromExcelRows(const CSheetRows& records, const CSizeColorList* colors, CSizeTableData* table) {
    if (records.empty()) return false;
    std::size_t sizes = 0;
    for (const std::vector<std::string>& record : records) sizes = std::max(sizes, record.size());
    sizes = sizes ? sizes - 1 : 0;
    // Records may differ in length; a position beyond a record's end reads as empty. The static
    // string keeps the returned reference valid.
    auto field = [&](std::size_t record, std::size_t j) -> const std::string& {
        static const std::string kNone;
        return j < records[record].size() ? records[record][j] : kNone;
    };
    CSizeTableData fresh;
    for (std::size_t i = 2; i < records.size(); ++i) fresh.m_titles.push_back(field(i, 0));
    for (std::size_t j = 1; j <= sizes; ++j) {
        bool blank = true;
        for (std::size_t i = 0; i < records.size() && blank; ++i) blank = field(i, j).empty();
        if (blank) continue;  // a column only the widest row reaches
        const std::string& group = field(0, j);
        // Lines join the first row with the same group name even when they are not neighbours:
        // groups A, B, A give two rows, A with two lines and B with one.
        auto row = std::find_if(fresh.m_rows.begin(), fresh.m_rows.end(),
                                [&](const CSizeTableRow& r) { return r.m_strName == group; });
        if (row == fresh.m_rows.end()) {
            fresh.m_rows.push_back(CSizeTableRow{group, 0, {}, 1});
            // push_back may have moved the rows, which makes the old iterator useless.
            row = fresh.m_rows.end() - 1;
        }
        CSizeTableLine line;
        line.m_strName = records.size() > 1 ? field(1, j) : std::string();
        line.m_crColor = RememberedSizeColor(colors, line.m_strName);
        for (std::size_t i = 2; i < records.size(); ++i) line.m_values.push_back(field(i, j));
        row->m_lines.push_back(std::move(line));
    }
    *table = std::move(fresh);
    return true;
}
