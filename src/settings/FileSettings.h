// Program-wide settings about files and folders: backups, the fixed save folder,
// remembered paths, dictionary names and the base-size name, and the reserved
// fields of "config.dat" that are written back as they were read.
#pragma once

#include <functional>
#include <string>

// Automatic backup: on, interval in minutes, on every step instead of by time.
struct CAutoBackup {
    int m_nUse = 1;
    int m_nInterval = 10;
    int m_nEveryStep = 1;
    bool operator==(const CAutoBackup&) const = default;
};
extern CAutoBackup g_AutoBackup;
// The autosave timer's period in minutes from g_AutoBackup, 0 when no timer
// runs (protection off, or a backup at every step instead); an interval of 0
// or less runs every 10 minutes.
int AutosaveTimerMinutes();
extern int g_BackupByStyleName;
extern int g_FixedSaveFolderOnly;
extern std::string g_FixedSaveFolder;
extern int g_SaveCopyOnSave;
extern std::string g_SaveCopyFolder;

extern std::string g_LastFilePath;
extern std::string g_PictureLibraryPath;
extern std::string g_StyleDlgPath;
// The template last chosen in the template library (kept in "vl-gtz.ini").
extern std::string g_LastStylePath;
// A new choice: g_LastStylePath takes it and, when it changed, the store the
// program installs keeps it at once, so that a crash does not lose it.
void RememberLastStylePath(const std::string& path);
// The store (null: none, as in tests that drive the chooser alone).
void SetLastStylePathStore(std::function<void(const std::string&)> store);
extern std::string g_SizeDlgText;
extern std::string g_BaseSizeName;

constexpr int kDictionaryCount = 30;
extern std::string g_DictionaryNames[kDictionaryCount];
// A dictionary (category) name names a file in the dictionary folder: false for
// one holding '/', '\\', "..", '*' or '?' (the empty name is safe: no dictionary).
bool IsSafeDictionaryName(const std::string& name);

// Reserved integers of "config.dat" that no code reads; kept so a save writes back
// what the file held. Order: the fields after the drill radius, after grading all
// groups, after the correction dialog's second value, after the language index and
// after the photo text.
constexpr int kConfigReservedCount = 5;
extern int g_ConfigReserved[kConfigReservedCount];
