/*
 * Keeps lists of named colours in small files and picks colours for names that have none yet.
 * ParseColorRecords and ColorRecordBytes convert between bytes and records, and ReadColorFile and
 * WriteColorFile wrap them with the file access that the size and material functions share. Size
 * names are matched without regard to case, material names exactly. Both save functions first
 * merge with older entries and leave the merged list with the caller or object, whether or not the
 * write succeeds.
 */
#include "sizes/SizeColors.h"

#include "geometry/Palette.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "sizes/SizeDataFiles.h"

#include <algorithm>
#include <unistd.h>

namespace {

// A colour file is small; anything larger is not one of ours.
constexpr ULONGLONG kMaxColorFileBytes = 16u << 20;
// The least a record takes: a one-byte length and the colour.
constexpr ULONGLONG kLeastColorRecordBytes = 5;

}  // namespace

CSizeColorList ParseColorRecords(const std::vector<BYTE>& bytes) {
    CSizeColorList records;
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    try {
        // The count is read inside the try as well, so bytes too short to hold it give an empty
        // list.
        int count = 0;
        ar >> count;
        if (count <= 0) return records;
        // A count beyond the bytes left reads the records that are there.
        const ULONGLONG most = ar.GetBytesLeft() / kLeastColorRecordBytes;
        // With a count of 1000 and 23 bytes left, at most 23 / 5 = 4 records are tried, so a wrong
        // count cannot drive the loop.
        const ULONGLONG wanted = std::min<ULONGLONG>(static_cast<ULONGLONG>(count), most);
        for (ULONGLONG i = 0; i < wanted; ++i) {
            CSizeColorEntry entry;
            ar >> entry.m_strName;
            DWORD colour = 0;
            ar >> colour;
            entry.m_crColor = colour;
            // A record is added only after both its name and its colour were read, so a cut never
            // leaves half an entry.
            records.push_back(std::move(entry));
        }
    } catch (const CArchiveException&) {
        // Cut inside a record: keep those before it.
    }
    return records;
}

std::vector<BYTE> ColorRecordBytes(const CSizeColorList& records) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<int>(records.size());
        for (const CSizeColorEntry& entry : records) ar << entry.m_strName << static_cast<DWORD>(entry.m_crColor);
        // The archive is closed, and its scope ended, before Detach takes the buffer, so no output
        // is still pending then.
        ar.Close();
    }
    return file.Detach();
}

CSizeColorList ReadColorFile(const std::string& name) {
    const std::string path = SizeFileReadPath("data", name);
    std::vector<BYTE> bytes;
    if (!ReadSizeDataFile(path, &bytes, kMaxColorFileBytes)) return {};
    // A failed read has already returned above, so empty bytes here mean a file of length zero.
    if (bytes.empty()) {
        ::unlink(path.c_str());
        return {};
    }
    return ParseColorRecords(bytes);
}

bool WriteColorFile(const std::string& name, const CSizeColorList& records, std::string* error) {
    return SaveSizeDataFile(SizeFileWritePath("data", name), ColorRecordBytes(records), error);
}

// The result is wider than a COLORREF so that -1 can mean "none" while 0, black, stays a valid
// colour.
long long FindColorRecord(const CSizeColorList& records, const std::string& name) {
    for (const CSizeColorEntry& entry : records)
        if (EqualNoCase(entry.m_strName, name)) return entry.m_crColor;
    return -1;
}

// A remembered colour wins even when another size in inUse already has it; only a fresh pick
// avoids those.
COLORREF NewSizeColor(const CSizeColorList& remembered, const std::string& name, const std::vector<COLORREF>& inUse) {
    const long long colour = FindColorRecord(remembered, name);
    return colour >= 0 ? static_cast<COLORREF>(colour) : DistinctNewSizeColor(inUse);
}

COLORREF ReadSizeColor(const std::string& sizeName) {
    const long long colour = FindColorRecord(ReadColorFile(kSizeColorFile), sizeName);
    // A stored black and a missing name both come out as 0; callers that must tell them apart need
    // FindColorRecord.
    return colour >= 0 ? static_cast<COLORREF>(colour) : 0;
}

void ReadMaterialColors(CMaterialList* list) {
    list->RemoveAll();
    // The returned list lives until the loop ends, so its names can be moved out instead of
    // copied.
    for (CSizeColorEntry& entry : ReadColorFile(kMaterialColorFile))
        list->AddTail(CMaterialColor{std::move(entry.m_strName), entry.m_crColor});
}

bool SaveMaterialColors(const CMaterialList& styleMaterials, CMaterialList* list, std::string* error) {
    CMaterialList merged;
    // AddHead reverses the order: style materials A, B and an old list B, C merge to B, A, C,
    // where B has the style's colour.
    for (const CMaterialColor& m : styleMaterials) merged.AddHead(m);
    for (const CMaterialColor& old : *list) {
        bool mine = false;
        for (const CMaterialColor& m : styleMaterials) mine = mine || m.m_strName == old.m_strName;
        if (!mine) merged.AddTail(old);
    }
    *list = merged;
    CSizeColorList records;
    for (const CMaterialColor& m : merged) records.push_back({m.m_strName, m.m_crColor});
    return WriteColorFile(kMaterialColorFile, records, error);
}

int FindMaterialColor(const CMaterialList& list, const std::string& name, COLORREF* colour) {
    *colour = RGB(255, 255, 255);
    for (const CMaterialColor& m : list) {
        if (m.m_strName == name) {
            *colour = m.m_crColor;
            return 1;
        }
    }
    return 0;
}

long long CSizeColorMemory::FindSizeColor(const std::string& name) const { return FindColorRecord(m_entries, name); }

// Changes only the memory; the file follows in SaveSizeColors.
bool CSizeColorMemory::RememberSizeColor(const std::string& name, COLORREF colour) {
    for (CSizeColorEntry& entry : m_entries) {
        if (EqualNoCase(entry.m_strName, name)) {
            entry.m_crColor = colour;
            return false;
        }
    }
    m_entries.push_back({name, colour});
    return true;
}

bool CSizeColorMemory::SaveSizeColors(std::string* error) {
    // The file is read again here so that names stored since Load are kept.
    CSizeColorList file = ReadColorFile(kSizeColorFile);
    CSizeColorList fresh;
    for (CSizeColorEntry& mine : m_entries) {
        bool known = false;
        for (CSizeColorEntry& stored : file) {
            if (EqualNoCase(stored.m_strName, mine.m_strName)) {
                stored.m_crColor = mine.m_crColor;
                known = true;
                break;
            }
        }
        // Only names the file lacks go to fresh. Moving them out is fine because m_entries is
        // replaced below.
        if (!known) fresh.push_back(std::move(mine));
    }
    fresh.insert(fresh.end(), file.begin(), file.end());
    // Eight new names before 97 stored ones make 105, so the first five go, all of them new; the
    // stored names stay.
    if (fresh.size() > static_cast<std::size_t>(kMaxSizeColors))
        fresh.erase(fresh.begin(), fresh.end() - kMaxSizeColors);
    m_entries = std::move(fresh);
    // Nothing in memory or file means nothing to write, and that counts as success.
    if (m_entries.empty()) return true;
    return WriteColorFile(kSizeColorFile, m_entries, error);
}

COLORREF DistinctNewSizeColor(const std::vector<COLORREF>& inUse) {
    // The display's strong colours first (blue, red, dark green, magenta,
    // dark blue, dark red, dark cyan, dark magenta, dark yellow), then the
    // darker half of the colour cube; greys, white and the light colours are
    // hard to see on the work area.
    std::vector<int> order = {252, 249, 2, 253, 4, 1, 6, 5, 3};
    for (int i = 72; i < 248; ++i) {
        const COLORREF c = GetPaletteColor(i);
        // The weights add up to 1000, so the limit is a brightness of 170 out of 255. Pure green
        // gives 587 * 255 = 149685 and stays; yellow gives 225930 and is left out. The nine
        // colours above skip this test.
        if (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c) <= 170000) order.push_back(i);
    }
    for (int index : order) {
        const COLORREF c = GetPaletteColor(index);
        if (std::find(inUse.begin(), inUse.end(), c) == inUse.end()) return c;
    }
    return GetPaletteColor(order.front());
}
