// The hand-over of plot files to the plot queue.
#include "output/PlotHandOver.h"

#include "platform/File.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The names of a folder in lower case (ASCII), for the any-case name test.
std::set<std::string> LowerCaseNames(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        names.insert(std::move(name));
    }
    ::closedir(dir);
    return names;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Numbered(const std::string& title, int k) { return k == 0 ? title : title + std::to_string(k); }

// The first k from `from` whose "<title><k>.plt" and ".plt.part" are free.
int FreeNumber(const std::string& folder, const std::string& title, int from) {
    const std::set<std::string> names = LowerCaseNames(folder);
    for (int k = from;; ++k) {
        const std::string stem = LowerAscii(Numbered(title, k)) + ".plt";
        if (!names.count(stem) && !names.count(stem + ".part")) return k;
    }
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}
}  // namespace

std::string FreePlotFileName(const std::string& folder, const std::string& title) {
    return WithSlash(folder) + Numbered(title, FreeNumber(folder, title, 0)) + ".plt";
}

CPlotHandOverFile::~CPlotHandOverFile() { Abandon(); }

bool CPlotHandOverFile::Fail(int error, const std::string& path) {
    if (m_nError == 0) {
        m_nError = error ? error : EIO;
        m_strError = path + ": " + std::strerror(m_nError);
    }
    return false;
}

bool CPlotHandOverFile::OpenPart(const std::string& final, bool* nameTaken) {
    *nameTaken = false;
    const std::string part = final + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            *nameTaken = true;
            return false;
        }
        return Fail(errno, part);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(part.c_str());
        return Fail(error, part);
    }
    m_fd = fd;
    m_strFinal = final;
    m_strPart = part;
    return true;
}

bool CPlotHandOverFile::CreateInFolder(const std::string& folder, const std::string& title) {
    Abandon();
    m_bInFolder = true;
    m_strFolder = WithSlash(folder);
    m_strTitle = title;
    ::mkdir(folder.c_str(), 0777);  // the plot folder of a fresh data root
    int k = 0;
    // Another writer may take a name between the look and the create: the
    // exclusive create tells, and the next number is tried.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        k = FreeNumber(m_strFolder, title, k);
        bool taken = false;
        if (OpenPart(m_strFolder + Numbered(title, k) + ".plt", &taken)) return true;
        if (!taken) return false;
        ++k;
    }
    return Fail(EEXIST, m_strFolder + title + ".plt");
}

bool CPlotHandOverFile::CreateAt(const std::string& target) {
    Abandon();
    m_bInFolder = false;
    // An existing target is replaced only while we hold its lock: a plot the
    // queue is sending holds a shared lock on it.
    const int fdTarget = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fdTarget >= 0) {
        if (::flock(fdTarget, LOCK_EX | LOCK_NB) != 0) {
            ::close(fdTarget);
            return Fail(EBUSY, target);
        }
        m_fdTarget = fdTarget;
    } else if (errno != ENOENT) {
        return Fail(errno, target);
    }
    bool taken = false;
    if (OpenPart(target, &taken)) return true;
    if (taken) {
        // A ".part" left by a writer that died holds no lock: remove it and go on.
        const std::string part = target + ".part";
        const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        const bool stale = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) ::unlink(part.c_str());
        if (fd >= 0) ::close(fd);
        if (stale && OpenPart(target, &taken)) return true;
        if (!m_nError) Fail(EBUSY, part);
    }
    CloseAll();
    return false;
}

void CPlotHandOverFile::Write(std::string_view bytes) {
    if (m_fd < 0 || m_nError) return;
    // Drivers write command by command: collect them, one system call a block.
    m_buffer.append(bytes);
    if (m_buffer.size() >= kWriteBlock) Flush();
}

void CPlotHandOverFile::Flush() {
    std::string_view bytes = m_buffer;
    while (!bytes.empty() && m_nError == 0) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, m_strPart);
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    m_buffer.clear();
}

bool CPlotHandOverFile::Commit() {
    if (m_fd < 0) return m_nError == 0 ? Fail(EBADF, m_strFinal) : false;
    Flush();
    if (m_nError == 0 && ::fsync(m_fd) != 0) Fail(errno, m_strPart);
    if (m_nError) {
        Abandon();
        return false;
    }
    if (m_bInFolder) {
        // Never replace a plot in the folder: a name taken meanwhile moves on.
        bool renamed = false;
        for (int attempt = 0; attempt < 1000 && !renamed; ++attempt) {
            renamed = ::renameat2(AT_FDCWD, m_strPart.c_str(), AT_FDCWD, m_strFinal.c_str(), RENAME_NOREPLACE) == 0;
            if (renamed) break;
            if (errno != EEXIST) break;
            m_strFinal = m_strFolder + Numbered(m_strTitle, FreeNumber(m_strFolder, m_strTitle, 1)) + ".plt";
        }
        if (!renamed) {
            Fail(errno, m_strFinal);
            Abandon();
            return false;
        }
    } else if (::rename(m_strPart.c_str(), m_strFinal.c_str()) != 0) {
        Fail(errno, m_strFinal);
        Abandon();
        return false;
    }
    m_strPart.clear();
    // Sync the folder so the new name survives a power cut.
    const std::string folder = m_strFinal.substr(0, m_strFinal.rfind('/') + 1);
    const int fdDir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0) {
        ::fsync(fdDir);
        ::close(fdDir);
    }
    // Close last: the lock holds the queue off until the name is final.
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        Fail(errno, m_strFinal);
        ::unlink(m_strFinal.c_str());
    }
    CloseAll();
    return m_nError == 0;
}

void CPlotHandOverFile::Abandon() {
    if (!m_strPart.empty()) ::unlink(m_strPart.c_str());
    m_strPart.clear();
    CloseAll();
}

void CPlotHandOverFile::CloseAll() {
    m_buffer.clear();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_fdTarget >= 0) ::close(m_fdTarget);
    m_fdTarget = -1;
}

bool WritePlotQueueLanguage(const std::string& dataRoot, int languageCode, std::string* error) {
    const std::string path = WithSlash(dataRoot) + "SpindrelLanguage.ini";
    const std::string line = std::to_string(languageCode) + "\n";
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[16];
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        std::fclose(file);
        if (std::string(buffer, n) == line) return true;
    }
    try {
        CAtomicSaveFile file(path);
        file.Write(line.data(), static_cast<UINT>(line.size()));
        file.Commit();
    } catch (const CException& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}
