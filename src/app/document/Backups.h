// Per-step backups of the design document: the recovery index "Restore.dat",
// the numbered backup slots in "Backup", the lock that serialises backups
// between running instances, the backup step itself and the fixed save
// folder rule. No window and no style: the style is written by a callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CFile;

// One backup listed in the recovery index.
struct CRestoreEntry {
    std::string m_strDate;  // local date "year-month-day" without leading zeros
    std::string m_strPath;  // full path of the backup file
    bool operator==(const CRestoreEntry&) const = default;
};

// The recovery index, newest entry first.
class CRestoreIndex {
public:
    static constexpr int kSlotCount = 20;
    // The writer keeps at most this many: 20 older entries and the new one.
    static constexpr int kMaxEntries = kSlotCount + 1;

    // Reads the index. A missing file reads as empty; a damaged one keeps the
    // entries read before the damage. At most kMaxEntries are taken.
    void Read(const std::string& path);
    // Writes the index through a temporary file; false when it cannot.
    bool Write(const std::string& path) const;
    // The same over an open file (the fuzz target reads and writes memory).
    void ReadFrom(CFile& file);
    void WriteTo(CFile& file) const;

    // Puts a backup at the front: drops the first entry of the same path
    // (letter case ignored), keeps at most 20 older entries.
    void AddNewest(const std::string& date, const std::string& path);
    // The numbered slot the next backup goes to: the count while fewer than
    // 20 entries are listed, else the slot after the newest entry's number.
    int NextSlot() const;

    std::vector<CRestoreEntry> m_entries;
};

// An advisory lock (flock) on a file, held while the object lives: a crashed
// holder cannot block others, since the system drops its lock. The holder
// removes the file as it lets go, so none is left once no one holds it; a
// locker that finds its file removed under it takes the one at the path.
class CBackupLock {
public:
    explicit CBackupLock(const std::string& lockFile);
    ~CBackupLock();
    CBackupLock(const CBackupLock&) = delete;
    CBackupLock& operator=(const CBackupLock&) = delete;
    bool IsLocked() const { return m_fd >= 0; }

private:
    std::string m_strPath;
    int m_fd = -1;
};

// The mark running programs leave below the data root: each holds a shared
// lock on it while it runs; the last one to end cleanly removes it. A mark
// found with no program holding it tells of a run that ended without its
// clean end (a crash, a kill), whose backups the start offers at once.
class CRunMarker {
public:
    explicit CRunMarker(const std::string& markFile);
    // A clean end: the mark goes when no other program holds it.
    ~CRunMarker();
    CRunMarker(const CRunMarker&) = delete;
    CRunMarker& operator=(const CRunMarker&) = delete;
    bool LastRunEndedUnclean() const { return m_bUnclean; }

private:
    std::string m_strPath;
    int m_fd = -1;
    bool m_bUnclean = false;
};

// Files of the backup step below the data root.
std::string GetRestoreIndexPath();     // "Restore.dat"
std::string GetBackupLockPath();       // the lock file beside it
std::string GetRunMarkerPath();        // "Running.lock" beside them
std::string GetBackupSlotBase(int slot);  // "Backup/<slot>", without extension
// Today's local date as the index writes it.
std::string TodayDateText();
// When a recovery point was written, as the recovery list shows it: the local
// date and time its backup file was last written ("2026-12-29 22:10:05"), so
// that several points of one day are told apart; the index's date alone when
// the file cannot be read (the index keeps only the date).
std::string RecoveryPointTime(const CRestoreEntry& entry);
// Whether the recovery index lists a backup whose file is there: what a start
// after a crash has to offer (with none, no empty recovery list is shown).
bool HasRecoveryPoint();
// The path without the extension of its file name.
std::string StripExtension(const std::string& path);

// One per-step backup: chooses the backup name (beside the design file when
// byStyleName and the document has a name, else the next numbered slot),
// lets save write the style to that name with ".tmp", renames it over the
// ".bak" and lists it in the index. Returns the backup path, empty when
// nothing was written; a failed rename is reported (into *failure when given,
// else to the user), the index then unchanged.
std::string WriteStepBackup(const std::string& docPathName, bool byStyleName,
                            const std::function<bool(const std::string& tmpPath)>& save,
                            std::string* failure = nullptr);

// True when the path may be saved under the fixed-folder setting; otherwise
// tells the user and returns false.
bool CheckFixedFolder(const std::string& path, bool fixedOnly, const std::string& fixedFolder);
