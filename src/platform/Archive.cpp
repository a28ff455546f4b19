// The archive's buffering, little-endian values, prefixed strings, counts and
// the stored forms of points, point lists and fonts.
#include "platform/Archive.h"
#include "platform/Log.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Fixed English text for what(). The translated sentence a user sees comes from
// ArchiveCauseUiText.
std::string ArchiveCauseText(int cause) {
    switch (cause) {
    case CArchiveException::readOnly: return "archive opened for reading was written";
    case CArchiveException::writeOnly: return "archive opened for writing was read";
    case CArchiveException::endOfFile: return "unexpected end of file";
    case CArchiveException::badLength: return "invalid length or count in file";
    case CArchiveException::badIndex: return "invalid index in file";
    case CArchiveException::badClass: return "invalid record kind in file";
    case CArchiveException::badSchema: return "unknown file version";
    default: return "archive error";
    }
}

// The two converters below either copy or reverse bytes, which is right for these two byte orders
// only.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

// Copies through memcpy because the target in the buffer may have any alignment. 0x0102 as a WORD
// is stored as 02 01.
template <class T>
void ToLittleEndian(T v, BYTE* out) {
    std::memcpy(out, &v, sizeof v);
    if constexpr (std::endian::native == std::endian::big) std::reverse(out, out + sizeof v);
}

template <class T>
T FromLittleEndian(const BYTE* in) {
    BYTE bytes[sizeof(T)];
    std::memcpy(bytes, in, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof bytes);
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

}  // namespace

// The base class is built first, so the message has used fileName before the last initializer
// moves it away.
CArchiveException::CArchiveException(int cause, std::string fileName)
    : CException(ArchiveCauseText(cause) + (fileName.empty() ? "" : ": " + fileName)),
      m_cause(cause), m_strFileName(std::move(fileName)) {}

// The string ids run in the order of the enum, so cause 1 takes the first id and cause 7 the first
// plus 6. Renumbering the causes would pair them with the wrong texts.
std::string ArchiveCauseUiText(int cause) {
    return cause >= 1 && cause <= 7 ? LoadResString(kArchiveCauseFirstId + UINT(cause) - 1) : std::string();
}

std::string ArchiveCauseLogName(int cause) {
    return cause >= 1 && cause <= 7 ? LoadResString(kArchiveCauseNameFirstId + UINT(cause) - 1) : std::string();
}

// An exception of another type, or a cause without a name, is logged with its what() text alone.
void LogFileFailure(const CException& e) {
    std::string name;
    if (const auto* fe = dynamic_cast<const CFileException*>(&e)) name = FileCauseLogName(fe->m_cause);
    else if (const auto* ae = dynamic_cast<const CArchiveException*>(&e)) name = ArchiveCauseLogName(ae->m_cause);
    WriteLogLine((name.empty() ? std::string() : name + ": ") + e.what());
}

// The minimum of 16 bytes gives an emptied buffer room for any single value and for a point's
// 8-byte pair, which the point writers rely on. m_bufferSize must stay declared before m_buffer,
// whose size is taken from it.
CArchive::CArchive(CFile* file, UINT mode, UINT bufferSize)
    : m_pFile(file), m_loading((mode & load) != 0), m_bufferSize(std::max<UINT>(bufferSize, 16)),
      m_buffer(std::make_unique_for_overwrite<BYTE[]>(m_bufferSize)) {}

// After Close or Abort the file pointer is null and nothing is written. Otherwise the file must
// still exist here, so it has to outlive the archive.
CArchive::~CArchive() {
    if (m_pFile && IsStoring()) {
        try {
            FlushBuffer();
        } catch (...) {
            // Nothing can be reported from here; callers that care call Close.
        }
    }
}

void CArchive::Throw(int cause) const {
    throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath() : std::string());
}

void CArchive::FlushBuffer() {
    if (m_cur > 0) {
        std::size_t n = m_cur;
        // Cleared before the write: if Write throws, the destructor finds an empty buffer and does
        // not send the same bytes again.
        m_cur = 0;
        m_pFile->Write(m_buffer.get(), static_cast<UINT>(n));
    }
}

void CArchive::Flush() {
    if (!m_pFile) return;
    if (IsStoring()) {
        FlushBuffer();
    } else {
        // The file is ahead of the reader by the unread part of the buffer. With 4096 bytes
        // buffered and 100 consumed, it goes back 3996.
        if (m_cur < m_end) m_pFile->Seek(-static_cast<LONGLONG>(m_end - m_cur), CFile::current);
        m_cur = m_end = 0;
        // The file may be moved by others after this, so the counted-down remainder no longer
        // holds.
        m_bFileLeftKnown = false;
    }
}

void CArchive::Close() {
    // If Flush throws, the file stays attached; a caller can then use Abort to detach it.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
    m_cur = m_end = 0;
    m_bFileLeftKnown = false;
}

UINT CArchive::ReadFromFile(void* buffer, UINT count) {
    UINT n = m_pFile->Read(buffer, count);
    // Each read from the file must come through here to keep the remainder right. It stops at 0
    // rather than wrapping when the file yields more than was counted.
    if (m_bFileLeftKnown) m_fileLeft = n < m_fileLeft ? m_fileLeft - n : 0;
    return n;
}

UINT CArchive::Read(void* buffer, UINT count) {
    if (!m_pFile) Throw(CArchiveException::genericException);
    if (IsStoring()) Throw(CArchiveException::writeOnly);
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_cur == m_end) {
            UINT want = count - done;
            // Large blocks go straight from the file.
            if (want >= m_bufferSize) {
                // The buffer is empty at this point, so reading past it keeps the bytes in order.
                // A short result is handed back as it is, without another try.
                UINT n = ReadFromFile(out + done, want);
                done += n;
                break;
            }
            m_cur = 0;
            m_end = ReadFromFile(m_buffer.get(), static_cast<UINT>(m_bufferSize));
            if (m_end == 0) break;
        }
        std::size_t n = std::min<std::size_t>(count - done, m_end - m_cur);
        std::memcpy(out + done, m_buffer.get() + m_cur, n);
        m_cur += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadFully(void* buffer, UINT count) {
    // The bytes that did arrive are already in the caller's buffer and are consumed when this
    // throws.
    if (Read(buffer, count) != count) Throw(CArchiveException::endOfFile);
}

void CArchive::WriteThroughFile(const void* buffer, UINT count) {
    if (!m_pFile) Throw(CArchiveException::genericException);
    if (IsLoading()) Throw(CArchiveException::readOnly);
    const auto* in = static_cast<const BYTE*>(buffer);
    // Buffered bytes go out first to keep the order. With a 4096-byte buffer holding 4000, a write
    // of 200 flushes the 4000 and is then buffered from the start; a write of 4096 or more goes
    // straight to the file.
    if (m_cur + count > m_bufferSize) {
        FlushBuffer();
        if (count >= m_bufferSize) {
            m_pFile->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_cur, in, count);
    m_cur += count;
}

ULONGLONG CArchive::GetBytesLeft() const {
    if (!m_pFile || IsStoring()) return 0;
    if (!m_bFileLeftKnown) {
        m_fileLeft = m_pFile->GetBytesLeft();
        m_bFileLeftKnown = true;
    }
    // The file's own position is past the buffered bytes, so the unread ones are added back.
    return (m_end - m_cur) + m_fileLeft;
}

void CArchive::EnsureBytesLeft(ULONGLONG bytes) const {
    if (bytes > GetBytesLeft()) Throw(CArchiveException::endOfFile);
}

void CArchive::CheckCount(LONGLONG count, ULONGLONG minBytesEach) const {
    if (count < 0) Throw(CArchiveException::badLength);
    ULONGLONG left = GetBytesLeft();
    // Dividing avoids the overflow that count * minBytesEach could have. With 100 bytes left and 8
    // per record, 12 records pass and 13 throw. A minBytesEach of 0 skips the bound.
    if (minBytesEach > 0 && static_cast<ULONGLONG>(count) > left / minBytesEach)
        Throw(CArchiveException::endOfFile);
}

void CArchive::WritePointCoords(const CPointList& points) {
    if (!m_pFile) Throw(CArchiveException::genericException);
    if (IsLoading()) Throw(CArchiveException::readOnly);
    constexpr std::size_t kPair = 2 * sizeof(std::int32_t);
    for (const CPoint& p : points) {
        // A pair is never split across a flush; the buffer may go out with up to 7 bytes unused.
        if (m_cur + kPair > m_bufferSize) FlushBuffer();
        ToLittleEndian(static_cast<std::int32_t>(p.x), m_buffer.get() + m_cur);
        ToLittleEndian(static_cast<std::int32_t>(p.y), m_buffer.get() + m_cur + sizeof(std::int32_t));
        m_cur += kPair;
    }
}

void CArchive::WritePoints(const CPoint* points, std::size_t count) {
    if (!m_pFile) Throw(CArchiveException::genericException);
    if (IsLoading()) Throw(CArchiveException::readOnly);
    constexpr std::size_t kPair = 2 * sizeof(std::int32_t);
    while (count > 0) {
        if (m_cur + kPair > m_bufferSize) FlushBuffer();
        // At least 1, since the line above made room for a pair, so each pass of the loop
        // advances. An empty buffer of 4096 bytes takes 512 points.
        const std::size_t run = std::min(count, (m_bufferSize - m_cur) / kPair);
        BYTE* out = m_buffer.get() + m_cur;
        if constexpr (std::endian::native == std::endian::little && sizeof(CPoint) == kPair &&
                      sizeof(LONG) == sizeof(std::int32_t)) {
            // A point is its two coordinates in stored order already.
            std::memcpy(out, points, run * kPair);
        } else {
            for (std::size_t i = 0; i < run; ++i, out += kPair) {
                ToLittleEndian(static_cast<std::int32_t>(points[i].x), out);
                ToLittleEndian(static_cast<std::int32_t>(points[i].y), out + sizeof(std::int32_t));
            }
        }
        m_cur += run * kPair;
        points += run;
        count -= run;
    }
}

template <class T>
CArchive& CArchive::ReadValue(T& v) {
    BYTE bytes[sizeof(T)];
    // The quick path needs the whole value in the buffer. All else goes to ReadFully, which joins
    // a value split across two fills and throws for a detached file, a storing archive or a short
    // read, before v is changed.
    if (m_pFile && IsLoading() && m_end - m_cur >= sizeof bytes) {
        std::memcpy(bytes, m_buffer.get() + m_cur, sizeof bytes);
        m_cur += sizeof bytes;
    } else {
        ReadFully(bytes, sizeof bytes);
    }
    v = FromLittleEndian<T>(bytes);
    return *this;
}

// Every value type the stream operators of the header take.
#define VL_ARCHIVE_VALUE(T) template CArchive& CArchive::ReadValue<T>(T&);
// The body of ReadValue is visible in this file only, so a new operator>> type in the header also
// needs a line here or it will not link.
VL_ARCHIVE_VALUE(BYTE)
VL_ARCHIVE_VALUE(char)
VL_ARCHIVE_VALUE(WORD)
VL_ARCHIVE_VALUE(short)
VL_ARCHIVE_VALUE(int)
VL_ARCHIVE_VALUE(DWORD)
VL_ARCHIVE_VALUE(std::int64_t)
VL_ARCHIVE_VALUE(std::uint64_t)
VL_ARCHIVE_VALUE(float)
VL_ARCHIVE_VALUE(double)
#undef VL_ARCHIVE_VALUE

void CArchive::WriteCount(DWORD count) {
    // 0xFFFF itself takes the long form because that WORD is the marker: 65534 is stored in 2
    // bytes, 65535 in 6.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount(ULONGLONG minBytesEach) {
    WORD w;
    *this >> w;
    DWORD count = w;
    if (w == 0xFFFF) *this >> count;
    // Checked before the caller sees it, so a damaged count fails here rather than in the caller's
    // loop or allocation.
    CheckCount(count, minBytesEach);
    return count;
}

void CArchive::WriteCString(const std::string& utf8) {
    // The prefix counts the converted bytes, not the UTF-8 ones. A length of 300 is stored as FF
    // 2C 01. Lengths 0xFFFE and 0xFFFF take the DWORD form, as those WORDs have other meanings to
    // ReadCString.
    std::string gb = Utf8ToGbk(utf8);
    std::size_t len = gb.size();
    if (len < 0xFF) {
        *this << static_cast<BYTE>(len);
    } else if (len < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(len);
    } else if (len < 0xFFFFFFFF) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(len);
    } else {
        Throw(CArchiveException::badLength);
    }
    Write(gb.data(), static_cast<UINT>(len));
}

std::string CArchive::ReadCString() {
    // The prefix: a byte below 0xFF; else a WORD below 0xFFFE; else (0xFFFF) a
    // DWORD. The WORD 0xFFFE marks the wide form, whose own prefix follows and
    // counts UTF-16 units.
    bool wide = false;
    BYTE b;
    WORD w;
    DWORD d;
    ULONGLONG len;
    *this >> b;
    if (b < 0xFF) {
        len = b;
    } else {
        *this >> w;
        if (w == 0xFFFE) {
            wide = true;
            *this >> b;
            if (b < 0xFF) {
                len = b;
            } else {
                *this >> w;
                // Inside the wide form 0xFFFE is an ordinary length; just 0xFFFF leads on to a
                // DWORD.
                if (w < 0xFFFF) {
                    len = w;
                } else {
                    *this >> d;
                    len = d;
                }
            }
        } else if (w < 0xFFFF) {
            len = w;
        } else {
            *this >> d;
            len = d;
        }
    }
    // Worked out in 64 bits: 0x80000000 wide units make 0x100000000 bytes, more than the UINT of
    // ReadFully can carry, and the check below refuses them.
    ULONGLONG bytes = wide ? len * 2 : len;
    // Checked before allocating: a hostile length never reserves memory.
    if (bytes > 0xFFFFFFFFu) Throw(CArchiveException::badLength);
    EnsureBytesLeft(bytes);
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    ReadFully(raw.data(), static_cast<UINT>(bytes));
    if (!wide) return GbkToUtf8(raw);
    std::u16string units(static_cast<std::size_t>(len), u'\0');
    // Units are stored low byte first: 2D 4E becomes U+4E2D. The casts to BYTE keep a char of 0x80
    // or above from being sign-extended into the other half.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<BYTE>(raw[2 * i]) |
                                         (static_cast<BYTE>(raw[2 * i + 1]) << 8));
    return Utf16ToUtf8(units);
}

CArchive& operator<<(CArchive& ar, const CPoint& p) { return ar << p.x << p.y; }
CArchive& operator>>(CArchive& ar, CPoint& p) { return ar >> p.x >> p.y; }
CArchive& operator<<(CArchive& ar, const CSize& s) { return ar << s.cx << s.cy; }
CArchive& operator>>(CArchive& ar, CSize& s) { return ar >> s.cx >> s.cy; }
CArchive& operator<<(CArchive& ar, const CRect& r) { return ar << r.left << r.top << r.right << r.bottom; }
CArchive& operator>>(CArchive& ar, CRect& r) { return ar >> r.left >> r.top >> r.right >> r.bottom; }

CArchive& operator<<(CArchive& ar, const CPointList& list) {
    ar.WriteCount(static_cast<DWORD>(list.GetCount()));
    ar.WritePointCoords(list);
    return ar;
}

CArchive& operator>>(CArchive& ar, CPointList& list) {
    // Bounds the count by two LONG for each point, so the loop cannot be started for more points
    // than the file can hold.
    DWORD count = ar.ReadCount(2 * sizeof(LONG));
    CPointList read;
    for (DWORD i = 0; i < count; ++i) {
        CPoint p;
        ar >> p;
        read.AddTail(p);
    }
    // Reached only once every point was read; until then the points gather in a local list, which
    // a throw simply discards.
    list.Swap(read);
    return ar;
}

// The order of the fields is the file format and must match operator>> below. The face name goes
// last, through WriteCString, since its length varies.
CArchive& operator<<(CArchive& ar, const LOGFONT& f) {
    ar << f.lfHeight << f.lfWidth << f.lfEscapement << f.lfOrientation << f.lfWeight;
    ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision
       << f.lfClipPrecision << f.lfQuality << f.lfPitchAndFamily;
    return ar << f.FaceName();
}

CArchive& operator>>(CArchive& ar, LOGFONT& f) {
    LOGFONT read;
    ar >> read.lfHeight >> read.lfWidth >> read.lfEscapement >> read.lfOrientation >> read.lfWeight;
    ar >> read.lfItalic >> read.lfUnderline >> read.lfStrikeOut >> read.lfCharSet >>
        read.lfOutPrecision >> read.lfClipPrecision >> read.lfQuality >> read.lfPitchAndFamily;
    read.SetFaceName(ar.ReadCString());
    // The caller's font is assigned last, so a failed read leaves it as it was.
    f = read;
    return ar;
}
