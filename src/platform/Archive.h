// CArchive: the binary stream of stored files over a CFile, with the class
// library's conventions (little-endian, no padding, length-prefixed strings,
// the WORD/DWORD count form of lists) and its CArchiveException. Text is UTF-8
// in memory and GB18030 on disk.
#pragma once

#include "platform/File.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Thrown for a short read, a length or count beyond the bytes left, or an
// archive used in the wrong direction. Readers let it unwind and drop what
// they built.
class CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException,
        readOnly,    // a write on a loading archive
        endOfFile,   // a short read, or a length or count beyond the bytes left
        writeOnly,   // a read on a storing archive
        badIndex,
        badClass,
        badSchema,
        badLength,   // a negative count or a length no file can hold
        outOfRange,  // a value to be stored that its reader would refuse
    };
    CArchiveException(int cause, std::string fileName);

    int m_cause;
    std::string m_strFileName;
};

// The interface text of an archive exception's cause (string ids 58210-58216
// for causes 1 to 7, the system's own sentences); empty for any other.
constexpr UINT kArchiveCauseFirstId = 58210;
std::string ArchiveCauseUiText(int cause);
// The internal name of a cause ("CArchiveException::badIndex", string ids
// 31002-31008), for the log only.
constexpr UINT kArchiveCauseNameFirstId = 31002;
std::string ArchiveCauseLogName(int cause);
// Writes a file or archive exception's internal detail to the log (its
// cause's name, the file and the system's reason) while the message a user
// reads shows the cause's text.
void LogFileFailure(const CException& e);

// Buffers reads and writes over a CFile it does not own. A storing archive
// must be closed (Close) for its last bytes to reach the file; the destructor
// writes them too but cannot report a failure.
class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };
    // Buffer of design files read and saved by the program: a 10 MB file goes
    // in ten writes, not thousands.
    static constexpr UINT kDocumentBuffer = 1u << 20;

    CArchive(CFile* file, UINT mode, UINT bufferSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes the buffer to the file. Loading: puts the file back at
    // the archive's read position, so the file can be used directly.
    void Flush();
    // Storing: where the next byte goes in the file (its position plus what
    // the buffer holds), without a flush.
    ULONGLONG GetStorePosition() const { return m_pFile ? m_pFile->GetPosition() + m_cur : 0; }
    // Flushes and detaches the file (the file stays open).
    void Close();
    // Detaches without writing or throwing, for clean-up after a failure.
    void Abort();

    // Raw bytes. Read returns fewer at the end of the file; ReadFully throws.
    UINT Read(void* buffer, UINT count);
    void ReadFully(void* buffer, UINT count);
    // Inline while the bytes fit in the room left; a full buffer takes the call.
    void Write(const void* buffer, UINT count) {
        if (m_pFile && !m_loading && m_cur + count <= m_bufferSize) {
            std::memcpy(m_buffer.get() + m_cur, buffer, count);
            m_cur += count;
            return;
        }
        WriteThroughFile(buffer, count);
    }
    // Fixed 32-bit fields in order as one block: the same bytes as writing
    // each with <<, one check of the room for all of them.
    void WriteInt32s(const std::int32_t* values, std::size_t count) {
        if constexpr (std::endian::native == std::endian::little) {
            const std::size_t bytes = count * sizeof(std::int32_t);
            if (m_pFile && !m_loading && m_cur + bytes <= m_bufferSize) {
                std::memcpy(m_buffer.get() + m_cur, values, bytes);
                m_cur += bytes;
                return;
            }
        }
        for (std::size_t i = 0; i < count; ++i) WriteValue(values[i]);
    }
    // Each point as two 32-bit ints (x, then y), straight into the buffer: the
    // same bytes as writing every coordinate with <<, without a call for each.
    void WritePointCoords(const CPointList& points);
    // The same for an array of points (a point's per-size positions), copied
    // into the buffer in runs as long as the room left.
    void WritePoints(const CPoint* points, std::size_t count);

    // Bytes between the read position and the end of the file: every length
    // and count read from a file is bounded by it.
    ULONGLONG GetBytesLeft() const;
    // Throws endOfFile unless at least `bytes` bytes are left.
    void EnsureBytesLeft(ULONGLONG bytes) const;
    // Throws badLength for a negative count and endOfFile when count records
    // of at least minBytesEach bytes cannot fit in the bytes left.
    void CheckCount(LONGLONG count, ULONGLONG minBytesEach) const;

    // The list count form: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(DWORD count);
    // Reads a count and checks it as CheckCount does.
    DWORD ReadCount(ULONGLONG minBytesEach = 1);

    // Strings with the class library's length prefix, GB18030 on disk.
    void WriteCString(const std::string& utf8);
    std::string ReadCString();

    CArchive& operator<<(BYTE v) { return WriteValue(v); }
    CArchive& operator<<(char v) { return WriteValue(v); }
    CArchive& operator<<(WORD v) { return WriteValue(v); }
    CArchive& operator<<(short v) { return WriteValue(v); }
    CArchive& operator<<(int v) { return WriteValue(v); }
    CArchive& operator<<(DWORD v) { return WriteValue(v); }
    CArchive& operator<<(std::int64_t v) { return WriteValue(v); }
    CArchive& operator<<(std::uint64_t v) { return WriteValue(v); }
    CArchive& operator<<(float v) { return WriteValue(v); }
    CArchive& operator<<(double v) { return WriteValue(v); }
    // A bool has no stored size of its own: write it as a BOOL (int) or a BYTE.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(const std::string& utf8) { WriteCString(utf8); return *this; }
    CArchive& operator<<(const char* utf8) { WriteCString(utf8); return *this; }

    CArchive& operator>>(BYTE& v) { return ReadValue(v); }
    CArchive& operator>>(char& v) { return ReadValue(v); }
    CArchive& operator>>(WORD& v) { return ReadValue(v); }
    CArchive& operator>>(short& v) { return ReadValue(v); }
    CArchive& operator>>(int& v) { return ReadValue(v); }
    CArchive& operator>>(DWORD& v) { return ReadValue(v); }
    CArchive& operator>>(std::int64_t& v) { return ReadValue(v); }
    CArchive& operator>>(std::uint64_t& v) { return ReadValue(v); }
    CArchive& operator>>(float& v) { return ReadValue(v); }
    CArchive& operator>>(double& v) { return ReadValue(v); }
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(std::string& utf8) { utf8 = ReadCString(); return *this; }

private:
    template <class T>
    static void StoreLittleEndian(T v, BYTE* out) {
        std::memcpy(out, &v, sizeof v);
        if constexpr (std::endian::native == std::endian::big) std::reverse(out, out + sizeof v);
    }
    // Inline: a save writes millions of values, nearly all of them into room
    // left in the buffer; only a full buffer takes the call to Write.
    template <class T>
    CArchive& WriteValue(T v) {
        if (m_pFile && !m_loading && m_cur + sizeof(T) <= m_bufferSize) {
            StoreLittleEndian(v, m_buffer.get() + m_cur);
            m_cur += sizeof(T);
            return *this;
        }
        BYTE bytes[sizeof(T)];
        StoreLittleEndian(v, bytes);
        Write(bytes, sizeof bytes);
        return *this;
    }
    template <class T>
    CArchive& ReadValue(T& v);
    [[noreturn]] void Throw(int cause) const;
    void FlushBuffer();
    void WriteThroughFile(const void* buffer, UINT count);
    UINT ReadFromFile(void* buffer, UINT count);

    CFile* m_pFile;
    bool m_loading;
    // Not zero-filled: a save makes an archive for every record it digests,
    // and only the bytes before m_cur (storing) or m_end (loading) are read.
    std::size_t m_bufferSize;
    std::unique_ptr<BYTE[]> m_buffer;
    std::size_t m_cur = 0;  // next byte to read or write in m_buffer
    std::size_t m_end = 0;  // loading: end of the bytes read into m_buffer
    // Loading: bytes of the file after what the buffer holds, asked of the
    // file once and then counted down, since the file stays the archive's
    // while it reads; Flush makes it ask again.
    mutable ULONGLONG m_fileLeft = 0;
    mutable bool m_bFileLeftKnown = false;
};

// Points, sizes and rectangles: their LONG fields in order.
CArchive& operator<<(CArchive& ar, const CPoint& p);
CArchive& operator>>(CArchive& ar, CPoint& p);
CArchive& operator<<(CArchive& ar, const CSize& s);
CArchive& operator>>(CArchive& ar, CSize& s);
CArchive& operator<<(CArchive& ar, const CRect& r);
CArchive& operator>>(CArchive& ar, CRect& r);

// A point list: the count form, then every point. Reading replaces the list's
// content, and leaves it untouched when the read fails.
CArchive& operator<<(CArchive& ar, const CPointList& list);
CArchive& operator>>(CArchive& ar, CPointList& list);

// A font record: five LONG (height, width, escapement, orientation, weight),
// eight BYTE (italic to pitch and family) and the face name as a string. A
// stored face name longer than the field is cut on a character boundary.
CArchive& operator<<(CArchive& ar, const LOGFONT& font);
CArchive& operator>>(CArchive& ar, LOGFONT& font);
