/*
 * Takes the style's texts, picture path and any stored vector preview from the first bytes of a
 * design file. ReadDesignFileHead picks one of three layouts by the first word, for some words
 * together with the version, and passes the same archive on to the matching helper.
 * ReadCurrentHead reads the version itself, while the other two start after it. Archive errors
 * travel as exceptions to the two public functions, which then return false and leave the caller
 * an empty head.
 */
#include "model/file/DesignFileHead.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

constexpr DWORD kHeadCurrent = 0x564C4745;   // 'VLGE'
constexpr DWORD kHeadCurrent2 = 0x564C4754;  // 'VLGT'
constexpr DWORD kHeadOlder = 0xB5686E9D;
constexpr DWORD kHeadOlder2 = 0xB5686E99;
constexpr DWORD kHeadEarly1 = 0x55555555;
constexpr DWORD kHeadEarly2 = 0xAAAAAAAA;
constexpr DWORD kHeadEarly3 = 0x99999999;
constexpr std::size_t kMaxHeadPicturePath = 255;

DWORD HeadDword(CArchive& ar) {
    DWORD v = 0;
    ar >> v;
    return v;
}

int HeadInt(CArchive& ar) {
    int v = 0;
    ar >> v;
    return v;
}

// The whole count is checked first, so a false length fails before anything is read. The bytes
// then pass through a small buffer: 600 go as 256, 256 and 88.
void SkipBytes(CArchive& ar, ULONGLONG count) {
    ar.EnsureBytesLeft(count);
    BYTE buffer[256];
    while (count > 0) {
        const UINT step = static_cast<UINT>(std::min<ULONGLONG>(count, sizeof buffer));
        ar.ReadFully(buffer, step);
        count -= step;
    }
}

// A DWORD length and that many GBK bytes; only the first `keep` bytes count.
std::string ReadByteString(CArchive& ar, std::size_t keep = std::string::npos) {
    const DWORD length = HeadDword(ar);
    // Checked before the string is allocated, as a damaged length could ask for up to 4 GB.
    ar.EnsureBytesLeft(length);
    std::string bytes(length, '\0');
    if (length > 0) ar.ReadFully(bytes.data(), length);
    // The cut comes after the full length has been read, so the archive still stands at the next
    // field.
    if (bytes.size() > keep) bytes.resize(keep);
    // Stored strings of these programs may carry their terminating zero.
    if (const auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
    return GbkToUtf8(bytes);
}

void ReadCurrentHead(CArchive& ar, CDesignFileHead* head) {
    head->m_nVersion = static_cast<DWORD>(HeadInt(ar));
    HeadInt(ar);  // reserved
    HeadInt(ar);  // units per millimetre
    head->m_strOrderNo = ar.ReadCString();
    head->m_strStyleName = ar.ReadCString();
    head->m_strCustomer = ar.ReadCString();
    head->m_strDescription = ar.ReadCString();
    head->m_strPicturePath = ar.ReadCString();
    // With a picture path the head ends here: the background stays white and m_bHasVectorPreview
    // false.
    if (!head->m_strPicturePath.empty()) return;
    // The vector preview is read only when no picture stands in for it.
    const bool coloured = static_cast<int>(head->m_nVersion) >= 102;
    head->m_crBackground = coloured ? HeadDword(ar) : RGB(255, 255, 255);
    const int count = HeadInt(ar);
    // A coloured line takes at least 16 bytes (colour, kind, line type, point count); before
    // version 102 it has only the 4-byte count.
    ar.CheckCount(count, coloured ? 16 : 4);
    head->m_records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CPreviewLine record;
        if (coloured) {
            record.m_crColor = HeadDword(ar);
            record.m_nKind = HeadInt(ar);
            record.m_nLineType = HeadInt(ar);
        }
        const int points = HeadInt(ar);
        ar.CheckCount(points, 8);
        for (int k = 0; k < points; ++k) {
            const int x = HeadInt(ar);
            const int y = HeadInt(ar);
            record.m_points.AddTail(CPoint(x, y));
        }
        head->m_records.push_back(std::move(record));
    }
    head->m_bHasVectorPreview = true;
}

// The older layout from version 109 (or any version when asked): the fields
// before the texts are skipped by their widths.
void ReadOlderHead(CArchive& ar, CDesignFileHead* head) {
    const DWORD version = head->m_nVersion;
    // The version tests follow the order of the fields in the file, not of the versions. Skipping
    // one field too many or too few would make the texts start at the wrong byte.
    if (version >= 158) HeadDword(ar);
    HeadDword(ar);
    if (version >= 150) HeadDword(ar);
    WORD word = 0;
    ar >> word;
    SkipBytes(ar, 17 * 4);
    // The inner call reads the block's length, then that many bytes are passed over.
    SkipBytes(ar, HeadDword(ar));
    if (version >= 150) HeadInt(ar);
    if (version >= 155) HeadInt(ar);
    if (version >= 150) SkipBytes(ar, 8);
    HeadDword(ar);
    head->m_strOrderNo = ar.ReadCString();
    head->m_strStyleName = ar.ReadCString();
    head->m_strCustomer = ar.ReadCString();
    head->m_strDescription = ar.ReadCString();
    head->m_strPicturePath = ar.ReadCString();
}

void ReadEarlyHead(CArchive& ar, CDesignFileHead* head) {
    HeadDword(ar);
    HeadDword(ar);
    WORD word = 0;
    ar >> word;
    SkipBytes(ar, 17 * 4);
    HeadDword(ar);
    // Texts here have a DWORD length and GBK bytes, unlike the ReadCString texts of the other two
    // layouts.
    head->m_strOrderNo = ReadByteString(ar);
    head->m_strStyleName = ReadByteString(ar);
    head->m_strCustomer = ReadByteString(ar);
    head->m_strDescription = ReadByteString(ar);
    head->m_strPicturePath = ReadByteString(ar, kMaxHeadPicturePath);
}

}  // namespace

bool ReadDesignFileHead(const BYTE* data, std::size_t size, CDesignFileHead* head) {
    *head = CDesignFileHead();
    // Filled apart from the caller's head, so a failure halfway shows none of the fields read so
    // far.
    CDesignFileHead read;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        read.m_dwMagic = HeadDword(ar);
        const DWORD magic = read.m_dwMagic;
        if (magic == kHeadCurrent || magic == kHeadCurrent2) {
            ReadCurrentHead(ar, &read);
            read.m_nKind = HEAD_CURRENT;
        } else if (magic == kHeadOlder || magic == kHeadOlder2 || magic == kHeadEarly1 || magic == kHeadEarly2 ||
                   magic == kHeadEarly3) {
            read.m_nVersion = HeadDword(ar);
            const bool older = magic == kHeadOlder || magic == kHeadOlder2 ||
                               ((magic == kHeadEarly1 || magic == kHeadEarly2) && read.m_nVersion >= 150);
            if (older) {
                if (read.m_nVersion < 109) return false;
                ReadOlderHead(ar, &read);
                read.m_nKind = HEAD_OLDER;
            } else {
                // Only 0x99999999 gets here with a version of 158 or more, because the other two
                // early words count as older from 150 on: 0x55555555 with version 160 goes to
                // ReadOlderHead, with 140 to ReadEarlyHead.
                if (read.m_nVersion >= 158) HeadDword(ar);
                if (read.m_nVersion < 116) return false;
                ReadEarlyHead(ar, &read);
                read.m_nKind = HEAD_EARLY;
            }
        } else {
            return false;
        }
    } catch (const CException&) {
        return false;
    }
    *head = std::move(read);
    return true;
}

bool ReadOldStyleTexts(const BYTE* data, std::size_t size, CDesignFileHead* head) {
    *head = CDesignFileHead();
    CDesignFileHead read;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        read.m_dwMagic = HeadDword(ar);
        if (read.m_dwMagic != kHeadOlder) return false;
        // No lower limit applies here: a version 100 file, which ReadDesignFileHead turns down, is
        // still tried with the older layout.
        read.m_nVersion = HeadDword(ar);
        ReadOlderHead(ar, &read);
        read.m_nKind = HEAD_OLDER;
    } catch (const CException&) {
        return false;
    }
    *head = std::move(read);
    return true;
}
