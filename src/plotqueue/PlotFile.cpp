// Name test, test opening and the open data file of a send.
#include "plotqueue/PlotFile.h"

#include "plotqueue/SpindrelPaths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK keeps a FIFO placed in the folder from hanging the open.
int OpenRegularFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    // The type is tested on the open descriptor, so it is that of the file actually opened,
    // whatever the path names by now. Directories also open for reading and are turned away here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

CPlotFileIdentity IdentityOf(const struct stat& st) {
    CPlotFileIdentity id;
    id.m_nDevice = st.st_dev;
    id.m_nInode = st.st_ino;
    id.m_nSize = st.st_size;
    // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005.
    id.m_nModified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.m_nChanged = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return id;
}

}  // namespace

// Follows symbolic links as the open does, so the result can be compared with
// CPlotFile::Identity().
CPlotFileIdentity PlotFileIdentityOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return IdentityOf(st);
}

std::string PlotFileTitle(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the title is searched, so "a.old/job" has no extension and qualifies. "job.plt.part" ends
// in ".part" and does not, which keeps unfinished files out.
bool IsPlotFileName(const std::string& name) {
    const std::string title = PlotFileTitle(name);
    const std::size_t dot = title.rfind('.');
    if (dot == std::string::npos) return true;
    const std::string ext = title.substr(dot);
    return EqualNoCase(ext, ".plt") || EqualNoCase(ext, ".tmp");
}

bool TestOpenPlotFile(const std::string& path) {
    int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    // An exclusive lock also conflicts with the shared one of an open CPlotFile, even in this
    // process, so a file being sent tests false.
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);  // closing drops the lock
    return free;
}

// The previous file is closed first and stays closed even when the new one cannot be opened.
CPlotFile::EOpen CPlotFile::Open(const std::string& path) {
    Close();
    int fd = OpenRegularFile(path);
    if (fd < 0) return Missing;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        close(fd);
        return Locked;
    }
    struct stat st {};
    // Read again once the lock is held, as a writer may have changed the file between the open and
    // the lock.
    if (fstat(fd, &st) != 0) {
        close(fd);
        return Missing;
    }
    // Reads of a regular file never wait; blocking mode keeps the sender's loop simple.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_nLength = st.st_size;
    m_identity = IdentityOf(st);
    return Opened;
}

// Also gives up the shared lock. Resetting m_fd makes repeated calls harmless, such as the
// destructor's after an explicit one.
void CPlotFile::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_nLength = 0;
    m_identity = {};
}
