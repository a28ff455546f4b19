// Where the size work keeps its files, and how it reads and writes them.
//
// The colour memories live in "data" and the dictionaries in "Dict" below the
// writable data root; a file the user has not written yet is read from the
// copy shipped in the program folder. Every write goes to the data root
// through a temporary file that is renamed over the target only when it is
// complete, so a failed write keeps the old file.
#pragma once

#include "platform/File.h"
#include "platform/Types.h"

#include <string>
#include <vector>

// The data root's copy of folder/file when it exists, else the program folder's.
std::string SizeFileReadPath(const std::string& folder, const std::string& file);
// The data root's folder/file; the folder is created when missing.
std::string SizeFileWritePath(const std::string& folder, const std::string& file);

// The whole file, at most maxBytes of it; false when it cannot be opened or
// read or is larger than that.
bool ReadSizeDataFile(const std::string& path, std::vector<BYTE>* bytes, ULONGLONG maxBytes);
// Replaces path by bytes through a temporary file. False with the reason
// (the system's own text, for the detail line of a message) on failure.
bool SaveSizeDataFile(const std::string& path, const std::vector<BYTE>& bytes, std::string* error = nullptr);
