// The folders of the program: the program folder (where the executable and the
// resources the build copies beside it live) and the writable data root below
// which the program keeps "Ini", "data", "Backup" and "Plot". Paths use '/' and
// folder paths end with '/'.
#pragma once

#include <string>

// The folder of the running executable, with a trailing '/'.
std::string GetProgramFolder();

// The data root: the program folder when it is writable, else
// $XDG_DATA_HOME/vl-gtz/, else ~/.local/share/vl-gtz/. An override set by
// SetDataRootOverride wins (tests point it at a temporary folder).
std::string GetDataRoot();
void SetDataRootOverride(const std::string& folder);  // empty: no override
// The rule of GetDataRoot without an override, from its inputs (null when unset).
std::string ChooseDataRoot(const std::string& programFolder, bool programWritable, const char* xdgDataHome,
                           const char* home);

// root + folder + '/' + file, e.g. DataFilePath("data", "config.dat").
std::string DataFilePath(const std::string& folder, const std::string& file);

// Creates the data root and the folders the program writes below it. Returns
// false with the reason when a folder cannot be made.
bool CreateDataFolders(std::string* error = nullptr);

// Where a file dialog opens for `initial` (a path, a folder ending in '/' or a
// folder and a file pattern): its folder when that exists and is not the
// program's own, else the data root when that exists and is not the program
// folder, else the home folder; the file name or pattern of `initial` kept.
std::string FileDialogStart(const std::string& initial, const std::string& programFolder, const std::string& dataRoot,
                            const std::string& home);
// The same for the running program: its folder, the data root and $HOME.
std::string FileDialogStart(const std::string& initial);
