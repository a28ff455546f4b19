// Folder listings for the folder trees and the file finder: names sorted
// without regard to letter case, "." and ".." left out, no symbolic link to a
// folder followed (so a walk cannot loop), pseudo file systems (proc, sysfs,
// devtmpfs, ...) listed as empty, and wildcards matched ignoring case.
// Paths use '/'.
#pragma once

#include <string>
#include <vector>

struct SFolderEntry {
    std::string name;
    bool folder = false;   // a real folder (not a link to one)
    bool regular = false;  // a regular file (or a link to one): the only kind opened
};

// The entries of the folder whose names match the pattern ("*", "*.*", "*.gtz",
// "?"...; "*.*" matches every name, as it did on the systems the files come
// from). False (and no entries) when the folder cannot be listed.
bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<SFolderEntry>* entries);
// Whether the folder holds at least one sub-folder.
bool HasSubFolders(const std::string& folder);
// A wildcard match ignoring case ("*.*" matches every name).
bool MatchWildcard(const std::string& pattern, const std::string& name);
// folder + '/' + name with one separator.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder part of a path, ending with '/' ("" without one).
std::string FolderOfPath(const std::string& path);
// The file's name without folder and extension.
std::string FileTitleOf(const std::string& path);
