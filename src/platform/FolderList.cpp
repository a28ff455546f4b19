/*
 * Reads one folder level into sorted entries and splits or joins paths as plain text. ListFolder
 * opens the folder once and does its file system check, reading and entry lookups through that
 * descriptor, so all see the same folder even if the path is renamed meanwhile. MatchWildcard
 * filters names before their types are looked up, and HasSubFolders is built on the same listing.
 */
#include "platform/FolderList.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// File systems that show the kernel's state, not files: never listed.
bool IsPseudoFileSystem(long type) {
    static const long kPseudo[] = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x1cd1,      // devpts
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0x6e736673,  // nsfs
        0xcafe4a11,  // bpf
        0x50495045,  // pipefs
        0x534f434b,  // sockfs
        0x42494e4d,  // binfmt_misc
        0x67596969,  // configfs
        0x6165676c,  // pstore
        0xde5e81e4,  // efivarfs
        0x19800202,  // mqueue
    };
    return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

std::string Lower(std::string s) {
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

bool MatchWildcard(const std::string& pattern, const std::string& name) {
    // fnmatch would demand a dot for "*.*" and so reject "README"; an empty pattern would match no
    // name.
    if (pattern.empty() || pattern == "*.*" || pattern == "*") return true;
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // "/a/b.txt" gives "/a/", and "b.txt" gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileTitleOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A leading dot is kept, so ".profile"
    // stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<SFolderEntry>* entries) {
    entries->clear();
    if (folder.empty()) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0 && IsPseudoFileSystem(static_cast<long>(fs.f_type))) {
        ::close(fd);
        return true;
    }
    // On success the stream owns fd and closedir closes it; on failure fd is still ours to close.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchWildcard(pattern, name)) continue;
        struct stat link {};
        // An entry deleted since readdir returned it is skipped without failing the listing.
        if (::fstatat(::dirfd(dir), d->d_name, &link, AT_SYMLINK_NOFOLLOW) != 0) continue;
        SFolderEntry entry;
        entry.name = name;
        if (S_ISLNK(link.st_mode)) {
            // A link to a file counts as the file; a link to a folder is not
            // followed and not listed.
            struct stat target {};
            // A dangling link fails here and is left out; a link to a device is listed with both
            // flags false.
            if (::fstatat(::dirfd(dir), d->d_name, &target, 0) != 0 || S_ISDIR(target.st_mode)) continue;
            entry.regular = S_ISREG(target.st_mode);
        } else {
            entry.folder = S_ISDIR(link.st_mode);
            entry.regular = S_ISREG(link.st_mode);
        }
        entries->push_back(std::move(entry));
    }
    ::closedir(dir);
    // Names equal but for case fall back to byte order, so "b", "B", "a" always sorts as "a", "B",
    // "b".
    std::stable_sort(entries->begin(), entries->end(), [](const SFolderEntry& a, const SFolderEntry& b) {
        const std::string la = Lower(a.name), lb = Lower(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    return true;
}

bool HasSubFolders(const std::string& folder) {
    std::vector<SFolderEntry> entries;
    if (!ListFolder(folder, "*", &entries)) return false;
    return std::any_of(entries.begin(), entries.end(), [](const SFolderEntry& e) { return e.folder; });
}
