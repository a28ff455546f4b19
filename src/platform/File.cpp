// Disk, memory and atomically saved files of the platform layer over POSIX
// calls. The disk file keeps no buffer of its own: the archive buffers.
#include "platform/File.h"
#include "platform/ResourceStrings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

std::string FileCauseText(int cause) {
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

std::string FileCauseUiText(int cause) {
    return cause >= 1 && cause <= 14 ? LoadResString(kFileCauseFirstId + UINT(cause) - 1) : std::string();
}

std::string FileFailureUiText(const CFileException& e) {
    const std::string cause = FileCauseUiText(e.m_cause);
    return e.m_strFileName + (cause.empty() ? "" : "\r\n" + cause);
}

std::string FileCauseLogName(int cause) {
    return cause >= 1 && cause <= 14 ? LoadResString(kFileCauseNameFirstId + UINT(cause) - 1) : std::string();
}

CFileException::CFileException(int cause, std::string fileName, int osError)
    : CException(FileCauseText(cause) + (fileName.empty() ? "" : ": " + fileName) +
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

CHeldFile::~CHeldFile() { ::close(m_fd); }

bool CHeldFile::ReadAt(ULONGLONG at, void* buffer, std::size_t count) const {
    auto* p = static_cast<char*>(buffer);
    while (count > 0) {
        if (at > static_cast<ULONGLONG>(std::numeric_limits<off_t>::max())) return false;
        const ssize_t n = ::pread(m_fd, p, count, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        at += static_cast<ULONGLONG>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

std::shared_ptr<const CHeldFile> CFile::Hold() const {
    if (m_fd < 0) return nullptr;
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    return std::make_shared<CHeldFile>(fd);
}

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
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    if (m_pos == m_data.size()) {
        // Appending, as every save does: the bytes are copied once, with no
        // zero fill first.
        m_data.insert(m_data.end(), bytes, bytes + count);
    } else {
        if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
        std::memcpy(m_data.data() + m_pos, bytes, count);
    }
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

namespace {

// The file a save replaces: through a symbolic link, the file it points to,
// so that the link stays a link. A link to nothing yet is saved as given.
std::string ResolveSaveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Read-only by its mode bits, not by what the process may do: a user running
// as root must not overwrite a file marked read-only without a word either.
bool IsReadOnlyFile(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return true;
    return ::geteuid() != 0 && ::access(path.c_str(), W_OK) != 0;
}

// Removes the temporary files ".NAME.tmp-PID-N" that saves of NAME by
// processes which no longer exist left behind (a save killed half way).
// Only names of exactly this pattern, regular files owned by this user.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = "." + name + ".tmp-";
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(d)) {
        const std::string file = entry->d_name;
        if (file.compare(0, prefix.size(), prefix) != 0) continue;
        // PID-N: two runs of digits joined by one dash, nothing else.
        const std::string rest = file.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        auto digits = [](const std::string& s) {
            return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) continue;
        const long long pid = std::stoll(rest.substr(0, dash));
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == self) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        const std::string full = (dir == "/" ? "" : dir) + "/" + file;
        struct stat st;
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlink(full.c_str());
    }
    ::closedir(d);
}

// Pushes a rename to the disk: the new name lives in the folder's entries.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems cannot sync a folder; the rename stands anyway
    ::close(fd);
}

}  // namespace

void IgnoreFileSizeLimitSignal() { ::signal(SIGXFSZ, SIG_IGN); }

CAtomicSaveFile::CAtomicSaveFile(const std::string& targetPath) : m_strTarget(ResolveSaveTarget(targetPath)) {
    static std::atomic<unsigned> s_counter{0};
    struct stat old;
    const bool replacing = ::stat(m_strTarget.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && IsReadOnlyFile(m_strTarget, old))
        throw CFileException(CFileException::accessDenied, m_strTarget, EACCES);
    std::string dir = DirectoryOf(m_strTarget);
    std::string name = m_strTarget.substr(m_strTarget.rfind('/') + 1);
    RemoveStaleTemporaries(dir, name);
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
        throw CFileException(CFileException::CauseFromErrno(err), m_strTarget, err);
    }
    if (replacing) {
        // A replaced file keeps its group and owner where the user may set
        // them (each on its own: a user may change the group only), then its
        // permissions, which a change of owner may have cut.
        if (old.st_gid != ::getegid()) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (old.st_uid != ::geteuid()) (void)::fchown(fd, old.st_uid, static_cast<gid_t>(-1));
        ::fchmod(fd, old.st_mode & 07777);
    }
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
    SyncDirectory(DirectoryOf(m_strTarget));
}

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::vector<BYTE>* bytes) {
    bytes->clear();
    if (path.empty()) return false;
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    bytes->resize(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, fileSize)));
    std::size_t got = 0;
    while (got < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes->resize(got);
    return true;
}
