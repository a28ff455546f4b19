// File access of the platform layer: CFile (a disk file), CMemFile (bytes in
// memory, used for in-memory copies) and CAtomicSaveFile (writes a temporary
// file and renames it over the target on Commit), with their CFileException.
// Paths are UTF-8 with '/'.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

// Root of the platform's exceptions; only the archive and file exceptions
// derive from it.
class CException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };
    CFileException(int cause, std::string fileName, int osError = 0);
    // The cause for an errno value.
    static int CauseFromErrno(int osError);

    int m_cause;
    std::string m_strFileName;
    int m_lOsError;  // errno, 0 when none
};

// The interface text of a file exception's cause (string ids 58217-58230 for
// causes 1 to 14, the system's own sentences); empty for any other.
constexpr UINT kFileCauseFirstId = 58217;
std::string FileCauseUiText(int cause);
// What a message box says of a file exception: the file's path, then on a
// second line the cause's interface text (when it has one).
std::string FileFailureUiText(const CFileException& e);
// The internal name of a cause ("CFileException::diskFull", string ids
// 31009-31022), for the log only: no message a user reads shows it.
constexpr UINT kFileCauseNameFirstId = 31009;
std::string FileCauseLogName(int cause);

// A file kept open for reading its bytes back later at given offsets: a file
// renamed over its path or the path deleted leaves the bytes held readable.
// Reads leave no position behind, so any thread may read at once.
class CHeldFile {
public:
    explicit CHeldFile(int fd) : m_fd(fd) {}  // takes the descriptor
    ~CHeldFile();
    CHeldFile(const CHeldFile&) = delete;
    CHeldFile& operator=(const CHeldFile&) = delete;
    // False when count bytes cannot all be read at that offset (a file cut
    // short, a read error).
    bool ReadAt(ULONGLONG at, void* buffer, std::size_t count) const;

private:
    int m_fd;
};

// A file read and written in bytes. The base class works on a disk file;
// CMemFile overrides every operation. Read returns fewer bytes at the end of
// the file; every other failure throws CFileException.
class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyWrite = 0x0020,  // accepted for the callers' sake; Linux has no share modes
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,      // create, or truncate unless modeNoTruncate
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,      // every file is binary
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const std::string& path, UINT flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False (and the cause in *error when given) when the file cannot be opened.
    bool Open(const std::string& path, UINT flags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // New position; a position before the start throws badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    // Pushes written data to the disk.
    virtual void Flush();
    virtual void Close();
    // Closes without throwing (for clean-up after a failure).
    virtual void Abort();
    virtual bool IsOpen() const { return m_fd >= 0; }
    // The open disk file held for later reads, on a descriptor of its own
    // (NULL for a file in memory, or when no descriptor is left).
    std::shared_ptr<const CHeldFile> Hold() const;

    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    // Bytes between the position and the end: the bound for every count or
    // length read from an outside file.
    ULONGLONG GetBytesLeft() const;
    const std::string& GetFilePath() const { return m_strFilePath; }

protected:
    [[noreturn]] void ThrowErrno(int osError) const;
    void AttachDescriptor(int fd, const std::string& path);
    std::string m_strFilePath;

private:
    int m_fd = -1;
};

// A file in memory. Written bytes grow the buffer; reading a buffer handed
// in reads those bytes.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<BYTE> data) : m_data(std::move(data)) {}
    CMemFile(const void* data, std::size_t size);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override { m_closed = true; }
    void Abort() override { m_closed = true; }
    bool IsOpen() const override { return !m_closed; }

    const std::vector<BYTE>& GetData() const { return m_data; }
    // Room for this many bytes before they are written, so that a large file
    // goes in once instead of being copied at each growth of the buffer.
    void Reserve(std::size_t bytes) { m_data.reserve(bytes); }
    // Takes the bytes out; the file is empty afterwards.
    std::vector<BYTE> Detach();

private:
    std::vector<BYTE> m_data;
    std::size_t m_pos = 0;
    bool m_closed = false;
};

// Start-up of a program that saves files: a write past the file-size limit
// (ulimit -f) then fails with EFBIG, a "disk full" error the save reports,
// instead of ending the process with SIGXFSZ and losing the unsaved work.
void IgnoreFileSizeLimitSignal();

// Up to maxBytes from the start of a regular file, opened without blocking (a
// FIFO or a device is refused at once, never waited on). False when the path
// names no regular file or it cannot be read.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::vector<BYTE>* bytes);

// A save that replaces its target only when complete: writes go to a
// temporary file beside the target; Commit flushes it to the disk and renames
// it over the target. Destroyed without Commit, it removes the temporary file
// and leaves the target as it was. A target that is a symbolic link is
// resolved: the file it points to is replaced, the link stays. A target
// marked read-only is refused (accessDenied). The replaced file keeps its
// mode, and its owner and group where the user may set them. Temporary files
// of this name left by saves of processes that no longer exist are removed.
class CAtomicSaveFile : public CFile {
public:
    // Creates the temporary file or throws CFileException.
    explicit CAtomicSaveFile(const std::string& targetPath);
    ~CAtomicSaveFile() override;
    // Throws CFileException when the data cannot be written or renamed. The
    // folder is synced after the rename so that the new name survives a power cut.
    void Commit();
    const std::string& GetTargetPath() const { return m_strTarget; }

private:
    std::string m_strTarget;
    bool m_committed = false;
};
