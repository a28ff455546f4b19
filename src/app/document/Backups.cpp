// The recovery index, the backup lock, the backup step and the fixed save
// folder rule.
#include "app/document/Backups.h"
#include "app/document/DocumentStrings.h"

#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

void CRestoreIndex::Read(const std::string& path) {
    m_entries.clear();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return;
    ReadFrom(file);
}

void CRestoreIndex::ReadFrom(CFile& file) {
    m_entries.clear();
    try {
        CArchive ar(&file, CArchive::load);
        // The count is not checked against the bytes left beforehand: a
        // damaged count word still gives every entry the file holds, and the
        // reading stops at the first entry that is not there.
        DWORD count = 0;
        ar >> count;
        for (DWORD i = 0; i < count && i < static_cast<DWORD>(kMaxEntries); ++i) {
            CRestoreEntry entry;
            entry.m_strDate = ar.ReadCString();
            entry.m_strPath = ar.ReadCString();
            m_entries.push_back(std::move(entry));
        }
    } catch (const CException&) {
        // A damaged index keeps what was read before the damage.
    }
}

void CRestoreIndex::WriteTo(CFile& file) const {
    CArchive ar(&file, CArchive::store);
    ar << static_cast<int>(m_entries.size());
    for (const CRestoreEntry& e : m_entries) ar << e.m_strDate << e.m_strPath;
    ar.Close();
}

bool CRestoreIndex::Write(const std::string& path) const {
    try {
        CAtomicSaveFile file(path);
        WriteTo(file);
        file.Commit();
        return true;
    } catch (const CException&) {
        return false;
    }
}

void CRestoreIndex::AddNewest(const std::string& date, const std::string& path) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (EqualNoCase(it->m_strPath, path)) {
            m_entries.erase(it);
            break;
        }
    }
    if (m_entries.size() > static_cast<std::size_t>(kSlotCount)) m_entries.resize(kSlotCount);
    m_entries.insert(m_entries.begin(), CRestoreEntry{date, path});
}

int CRestoreIndex::NextSlot() const {
    if (m_entries.size() < static_cast<std::size_t>(kSlotCount)) return static_cast<int>(m_entries.size());
    const std::string& newest = m_entries.front().m_strPath;
    const std::size_t sep = LastSeparator(newest);
    const std::size_t start = sep == std::string::npos ? 0 : sep + 1;
    const std::size_t dot = newest.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return 0;
    // The number the name starts with; a name that is no number reads as 0.
    long long n = 0;
    for (std::size_t i = start; i < dot && newest[i] >= '0' && newest[i] <= '9' && n < kSlotCount; ++i)
        n = n * 10 + (newest[i] - '0');
    if (n > kSlotCount - 1) n = kSlotCount - 1;
    const int next = static_cast<int>(n) + 1;
    return next > kSlotCount - 1 ? 0 : next;
}

CBackupLock::CBackupLock(const std::string& lockFile) : m_strPath(lockFile) {
    for (;;) {
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        // The holder before removed the file as it let go: a lock on the
        // file it removed excludes no one, so the file at the path is taken.
        struct stat held {}, named {};
        if (::fstat(m_fd, &held) == 0 && ::stat(lockFile.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return;
        ::close(m_fd);
        m_fd = -1;
    }
}

CBackupLock::~CBackupLock() {
    if (m_fd < 0) return;
    // Removed while held: no lock file stays behind between steps, nor
    // after the program ends.
    ::unlink(m_strPath.c_str());
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

std::string GetRestoreIndexPath() { return GetDataRoot() + "Restore.dat"; }

std::string GetBackupLockPath() { return GetDataRoot() + "Restore.lock"; }

std::string GetRunMarkerPath() { return GetDataRoot() + "Running.lock"; }

CRunMarker::CRunMarker(const std::string& markFile) : m_strPath(markFile) {
    struct stat before {};
    const bool existed = ::stat(markFile.c_str(), &before) == 0;
    m_fd = ::open(markFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) return;
    // Alone (the exclusive lock is free) with a mark left behind: no one
    // removed it at the end of the last run.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) m_bUnclean = existed;
    while (::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

CRunMarker::~CRunMarker() {
    if (m_fd < 0) return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(m_strPath.c_str());
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

std::string GetBackupSlotBase(int slot) { return DataFilePath("Backup", std::to_string(slot)); }

namespace {

// The local date of the moment as the index writes it, and with the time when asked.
std::string LocalDateText(std::time_t moment, bool withTime) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    if (withTime)
        std::snprintf(text, sizeof text, "%i-%i-%i %02i:%02i:%02i", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    else
        std::snprintf(text, sizeof text, "%i-%i-%i", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

}  // namespace

std::string TodayDateText() { return LocalDateText(std::time(nullptr), false); }

std::string RecoveryPointTime(const CRestoreEntry& entry) {
    struct stat file {};
    if (::stat(entry.m_strPath.c_str(), &file) != 0) return entry.m_strDate;
    return LocalDateText(file.st_mtime, true);
}

bool HasRecoveryPoint() {
    CRestoreIndex index;
    index.Read(GetRestoreIndexPath());
    std::error_code error;
    for (const CRestoreEntry& entry : index.m_entries)
        if (std::filesystem::is_regular_file(entry.m_strPath, error)) return true;
    return false;
}

std::string StripExtension(const std::string& path) {
    const std::size_t sep = LastSeparator(path);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path;
    return path.substr(0, dot);
}

std::string WriteStepBackup(const std::string& docPathName, bool byStyleName,
                            const std::function<bool(const std::string& tmpPath)>& save, std::string* failure) {
    // Several running instances share the slots and the index: the whole step
    // runs under one lock. Without the lock file the step still runs, as a
    // lone instance would.
    CBackupLock lock(GetBackupLockPath());
    const std::string indexPath = GetRestoreIndexPath();
    CRestoreIndex index;
    index.Read(indexPath);

    // A document without a name has no folder of its own: its backups go to
    // the numbered slots rather than to the current folder.
    std::string base = byStyleName && !docPathName.empty() ? StripExtension(docPathName)
                                                           : GetBackupSlotBase(index.NextSlot());
    const std::string tmpPath = base + ".tmp";
    const std::string bakPath = base + ".bak";
    if (!save(tmpPath)) return {};  // the save reported its own failure

    // The rename replaces the old backup in one step, so a backup of this
    // slot exists at every moment.
    if (::rename(tmpPath.c_str(), bakPath.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpPath.c_str());
        const std::string text = LoadResString(IDS_SAVE_CREATE_ERROR) + "\r\n" + bakPath + "\r\n" + std::strerror(err);
        if (failure)
            *failure = text;
        else
            VLMessageBox(text, MB_OK | MB_ICONERROR);
        return {};
    }
    index.AddNewest(TodayDateText(), bakPath);
    index.Write(indexPath);  // an index that cannot be written keeps its old entries
    return bakPath;
}

bool CheckFixedFolder(const std::string& path, bool fixedOnly, const std::string& fixedFolder) {
    if (!fixedOnly) return true;
    const std::size_t sep = LastSeparator(path);
    const std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    if (folder.compare(0, fixedFolder.size(), fixedFolder) == 0) return true;
    VLMessageBox(LoadResString(IDS_FIXED_FOLDER_REFUSED) + "\r\n" + path + "\r\n" + fixedFolder, MB_OK);
    return false;
}
