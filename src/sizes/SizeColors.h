// The colour memories: which display colour the user gave to each size name
// ("data/SizeColor.dat") and to each fabric name ("data/MaterialColor.dat"),
// so that a size or fabric that comes back in a new style keeps its colour.
//
// Both files hold a 32-bit count and then per record a name (archive string)
// and a COLORREF. The readers take any bytes: the count is bounded by the
// bytes left, and a file that ends inside a record keeps the records read
// before it. An empty file is deleted when read.
#pragma once

#include "model/elements/GStyle.h"
#include "platform/Types.h"

#include <string>
#include <vector>

struct CSizeColorEntry {
    std::string m_strName;
    COLORREF m_crColor = 0;
    bool operator==(const CSizeColorEntry&) const = default;
};
using CSizeColorList = std::vector<CSizeColorEntry>;

// The records of a colour file's bytes, in file order (those before a cut).
CSizeColorList ParseColorRecords(const std::vector<BYTE>& bytes);
std::vector<BYTE> ColorRecordBytes(const CSizeColorList& records);

// The records of a colour file (folder "data"); a missing file gives none,
// an empty one is deleted.
CSizeColorList ReadColorFile(const std::string& file);
// Writes the records to the data root's "data/<file>"; false with the reason.
bool WriteColorFile(const std::string& file, const CSizeColorList& records, std::string* error = nullptr);

// The colour of a new size whose name the memory does not hold: the first
// of the palette's well-visible colours on the white work area that no size
// in `inUse` has, so sizes drawn over each other stay apart; when all are
// taken, the colour of the first.
COLORREF DistinctNewSizeColor(const std::vector<COLORREF>& inUse);

// The colour of the first record of that name (letter case ignored); -1 when none.
long long FindColorRecord(const CSizeColorList& records, const std::string& name);
// The colour a size newly named `name` takes, wherever sizes are made (the
// size table, automatic pattern making): the one the memory holds for the
// name, else a colour no size in `inUse` has.
COLORREF NewSizeColor(const CSizeColorList& remembered, const std::string& name, const std::vector<COLORREF>& inUse);

constexpr const char* kSizeColorFile = "SizeColor.dat";
constexpr const char* kMaterialColorFile = "MaterialColor.dat";
// The size editor keeps at most this many remembered size colours.
constexpr int kMaxSizeColors = 100;

// The colour stored for a size name (letter case ignored); 0 when the file is
// missing or holds no such name. File New colours its first base size by it.
COLORREF ReadSizeColor(const std::string& sizeName);

// Empties *list, then appends every record of the material colour file.
void ReadMaterialColors(CMaterialList* list);
// Puts the style's materials at the head of *list (the last one first, each
// replacing an entry of its name) and writes the list; false with the reason
// when the file cannot be written (the list is merged all the same).
bool SaveMaterialColors(const CMaterialList& styleMaterials, CMaterialList* list, std::string* error = nullptr);
// White and 0 without an entry of exactly that name; 1 and its colour with one.
int FindMaterialColor(const CMaterialList& list, const std::string& name, COLORREF* colour);

// The size editor's colour memory: loaded once, updated as the user names and
// colours sizes, merged into the file on OK.
class CSizeColorMemory {
public:
    void Load() { m_entries = ReadColorFile(kSizeColorFile); }
    const CSizeColorList& GetEntries() const { return m_entries; }
    void SetEntries(CSizeColorList entries) { m_entries = std::move(entries); }

    // The colour of the first entry of that name (letter case ignored); -1 when none.
    long long FindSizeColor(const std::string& name) const;
    // Updates the entry of that name or appends one; true when appended.
    bool RememberSizeColor(const std::string& name, COLORREF colour);
    // Merges with the file as it is now (the file's names keep their places
    // and take the memory's colours, new names go first, at most 100 kept by
    // dropping from the front) and writes it when anything remains.
    bool SaveSizeColors(std::string* error = nullptr);

private:
    CSizeColorList m_entries;
};
