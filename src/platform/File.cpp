// Disk, memory and atomically saved files of the platform layer over POSIX
// calls. The disk file keeps no buffer of its own: the archive buffers.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

std::string CauseText(int cause) {
    switch (cause) {
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "bad path";
    case CFileException::tooManyOpenFiles: return "too many open files";
    case CFileException::accessDenied: return "access denied";
    case CFileException::invalidFile: return "file not open";
    case CFileException::directoryFull: return "directory full";
    case CFileException::badSeek: return "bad seek";
    case CFileException::hardIO: return "input/output error";
    case CFileException::diskFull: return "disk full";
    case CFileException::endOfFile: return "unexpected end of file";
    default: return "file error";
    }
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

CFileException::CFileException(int cause, std::string fileName, int osError)
    : CException(CauseText(cause) + (fileName.empty() ? "" : ": " + fileName) +
                 (osError ? " (" + std::string(std::strerror(osError)) + ")" : "")),
      m_cause(cause), m_strFileName(std::move(fileName)), m_lOsError(osError) {}

int CFileException::CauseFromErrno(int osError) {
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: case EISDIR: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: return accessDenied;
    case EBADF: return invalidFile;
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC: case EDQUOT: case EFBIG: return diskFull;
    case EWOULDBLOCK: return lockViolation;
    default: return genericException;
    }
}

CFile::CFile(const std::string& path, UINT flags) {
    CFileException error(CFileException::none, path);
    if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

bool CFile::Open(const std::string& path, UINT flags, CFileException* error) {
    Abort();
    int oflags = O_CLOEXEC;
    switch (flags & 3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
    }
    int fd;
    do fd = ::open(path.c_str(), oflags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int err = errno;
        if (error) *error = CFileException(CFileException::CauseFromErrno(err), path, err);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) *error = CFileException(CFileException::badPath, path, EISDIR);
        return false;
    }
    m_fd = fd;
    m_strFilePath = path;
    return true;
}

void CFile::ThrowErrno(int osError) const {
    throw CFileException(CFileException::CauseFromErrno(osError), m_strFilePath, osError);
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_fd < 0) ThrowErrno(EBADF);
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::read(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (m_fd < 0) ThrowErrno(EBADF);
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) ThrowErrno(ENOSPC);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_fd < 0) ThrowErrno(EBADF);
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) throw CFileException(CFileException::badSeek, m_strFilePath, errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
    if (m_fd < 0) ThrowErrno(EBADF);
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    if (m_fd < 0) ThrowErrno(EBADF);
    struct stat st;
    if (::fstat(m_fd, &st) != 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (m_fd < 0) ThrowErrno(EBADF);
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) ThrowErrno(errno);
}

void CFile::Flush() {
    if (m_fd < 0) return;
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
    if (m_fd < 0) return;
    int fd = m_fd;
    m_fd = -1;
    // A close that fails may have lost written data: the caller must hear of it.
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void CFile::AttachDescriptor(int fd, const std::string& path) {
    Abort();
    m_fd = fd;
    m_strFilePath = path;
}

ULONGLONG CFile::GetBytesLeft() const {
    ULONGLONG length = GetLength();
    ULONGLONG pos = GetPosition();
    return pos < length ? length - pos : 0;
}

CMemFile::CMemFile(const void* data, std::size_t size)
    : m_data(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size) {}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (m_closed) ThrowErrno(EBADF);
    std::size_t n = m_pos < m_data.size() ? std::min<std::size_t>(count, m_data.size() - m_pos) : 0;
    if (n) std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (m_closed) ThrowErrno(EBADF);
    if (count == 0) return;
    if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    if (m_closed) ThrowErrno(EBADF);
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_pos)
                  : from == end ? static_cast<LONGLONG>(m_data.size()) : 0;
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && offset > std::numeric_limits<LONGLONG>::max() / 2 - base))
        throw CFileException(CFileException::badSeek, m_strFilePath);
    // Like a disk file, a position past the end is allowed; a write there fills
    // the gap with zeros.
    m_pos = static_cast<std::size_t>(base + offset);
    return m_pos;
}

void CMemFile::SetLength(ULONGLONG length) {
    m_data.resize(static_cast<std::size_t>(length));
}

std::vector<BYTE> CMemFile::Detach() {
    std::vector<BYTE> out;
    out.swap(m_data);
    m_pos = 0;
    return out;
}

CAtomicSaveFile::CAtomicSaveFile(const std::string& targetPath) : m_strTarget(targetPath) {
    static std::atomic<unsigned> s_counter{0};
    std::string dir = DirectoryOf(targetPath);
    std::string name = targetPath.substr(targetPath.rfind('/') + 1);
    std::string stem = (dir == "/" ? "" : dir) + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-";
    // O_EXCL with the usual mode: the umask applies as for any new file, and a
    // name someone else holds is never written through.
    int fd = -1;
    std::string tmpPath;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmpPath = stem + std::to_string(s_counter++);
        fd = ::open(tmpPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        int err = errno;
        throw CFileException(CFileException::CauseFromErrno(err), targetPath, err);
    }
    // A replaced file keeps its permissions.
    struct stat st;
    if (::stat(targetPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    AttachDescriptor(fd, tmpPath);
}

CAtomicSaveFile::~CAtomicSaveFile() {
    if (!m_committed) {
        Abort();
        ::unlink(m_strFilePath.c_str());
    }
}

void CAtomicSaveFile::Commit() {
    try {
        Flush();
        Close();
    } catch (const CFileException& e) {
        throw CFileException(e.m_cause, m_strTarget, e.m_lOsError);
    }
    if (::rename(m_strFilePath.c_str(), m_strTarget.c_str()) != 0) {
        int err = errno;
        throw CFileException(CFileException::CauseFromErrno(err), m_strTarget, err);
    }
    m_committed = true;
}
