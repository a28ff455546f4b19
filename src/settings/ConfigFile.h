// The settings file "config.dat": the archive of every stored setting in the
// order of one field table, each field with the versions that hold it. The
// writer writes the newest version; the reader takes every version from 100 on,
// applies nothing unless the whole file reads, and refuses newer files.
#pragma once

#include <string>

constexpr int kConfigVersion = 132;
constexpr int kOldestConfigVersion = 100;
// The last version that carried the digitizer settings; later ones keep them
// in "DigiConfig.dat".
constexpr int kLastConfigWithDigitizer = 130;

struct CConfigResult {
    enum Status {
        Read,     // the file was read and its settings applied
        Missing,  // no file: the settings stay as they were
        Refused,  // not a settings file, a newer version, or damaged: nothing applied
    };
    Status m_status = Missing;
    int m_nVersion = 0;      // the file's version when it had one
    std::string m_strError;  // why the file was refused
};

class CArchive;

// The same on an archive positioned at the signature (a file or memory).
// Reading throws nothing: a damaged archive gives Refused.
CConfigResult ReadConfigData(CArchive& ar);
void WriteConfigData(CArchive& ar);  // throws the archive's exceptions

// Reads a settings file over the current settings.
CConfigResult ReadConfigFile(const std::string& path);
// Writes every stored setting as a version-132 file: to a temporary file first,
// which replaces the target only when complete. False with the reason on failure.
bool WriteConfigFile(const std::string& path, std::string* error);

// The program build date as the file stores it, an eight-digit number YYYYMMDD.
int ConfigBuildDate();

// Start-up: "config.dat" from the data folder; when it was read, then the
// digitizer settings file (for version 131 and later) and the interface scheme
// file. A missing or refused "config.dat" leaves every setting as it was.
struct CReadConfigResult {
    CConfigResult m_config;
    std::string m_strDigitizerError;
    std::string m_strCustomBarError;
};
CReadConfigResult ReadConfig();
// Close: "config.dat", then the digitizer settings file. False with the reason
// when either cannot be written; closing goes on.
bool WriteConfig(std::string* error);
