/*
 * Builds the list of drives from the root folder, the HOME variable and the kernel's mount table.
 * ListDrives reads the table's text and passes it to ParseMountTable, which splits each line,
 * drops system mounts through IsUserVolume and classes the rest with DriveKindOf. The results are
 * then merged by folder, where the first entry wins. Nothing is cached, so each call sees the
 * mounts of that moment.
 */
#include "platform/Drives.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
}  // namespace

int DriveKindOf(const std::string& type, const std::string& root) {
    static const char* const kCd[] = {"iso9660", "udf"};
    static const char* const kRemote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p",
                                          "afs", "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2"};
    static const char* const kRam[] = {"tmpfs", "ramfs"};
    auto any = [&type](const auto& list) {
        return std::any_of(std::begin(list), std::end(list), [&type](const char* t) { return type == t; });
    };
    // The type is tested before the folder: a udf volume under /media/ is a CD-ROM, while a vfat
    // one there is removable.
    if (any(kCd)) return DRIVE_CDROM;
    if (any(kRemote)) return DRIVE_REMOTE;
    if (any(kRam)) return DRIVE_RAMDISK;
    if (StartsWith(root, "/media/") || StartsWith(root, "/run/media/")) return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

bool IsUserVolume(const std::string& root, const std::string& type) {
    if (root.empty() || root == "/") return false;  // listed first anyway
    // Must come before the loop, whose "/run" entry would otherwise reject these volumes.
    if (StartsWith(root, "/run/media/")) return true;
    // Matches the folder itself or anything below it; the added '/' keeps "/dev" from matching
    // "/devices".
    for (const char* system : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib", "/tmp"})
        if (root == system || StartsWith(root, std::string(system) + "/")) return false;
    return !type.empty() && type != "squashfs" && type != "overlay" && type != "autofs";
}

namespace {

// A mount table field with its octal escapes ("\040" for a blank) undone.
std::string UnescapeMountField(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        auto octal = [&field](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        // Needs three octal digits after the backslash; otherwise the backslash is copied as it
        // stands. "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

}  // namespace

std::vector<SDrive> ParseMountTable(const std::string& text) {
    std::vector<SDrive> drives;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // id parent major:minor root mount-point options [optional...] - type source super
        std::istringstream fields(line);
        std::vector<std::string> parts;
        for (std::string f; fields >> f;) parts.push_back(f);
        // The number of optional fields varies, so the type can only be found relative to the lone
        // dash.
        const auto dash = std::find(parts.begin(), parts.end(), "-");
        if (parts.size() < 5 || dash == parts.end() || dash + 1 == parts.end()) continue;
        // Unescaped only after the split, since a blank in the folder name would otherwise break
        // the field in two.
        const std::string root = UnescapeMountField(parts[4]);
        const std::string type = *(dash + 1);
        if (IsUserVolume(root, type)) drives.push_back(SDrive{root, DriveKindOf(type, root)});
    }
    return drives;
}

std::vector<SDrive> ListDrives() {
    std::vector<SDrive> drives;
    auto add = [&drives](const SDrive& drive) {
        // A home folder that is also a mount point thus stays listed once, as DRIVE_FIXED,
        // whatever its file system.
        for (const SDrive& d : drives)
            if (d.root == drive.root) return;
        drives.push_back(drive);
    };
    add(SDrive{"/", DRIVE_FIXED});
    if (const char* home = std::getenv("HOME"); home && *home && std::string(home) != "/") {
        // Trailing slashes go so that "/home/x/" compares equal to the mount table's "/home/x".
        std::string h = home;
        while (h.size() > 1 && h.back() == '/') h.pop_back();
        add(SDrive{h, DRIVE_FIXED});
    }
    // If the table can't be opened the text stays empty, and the list holds just the root and home
    // folders.
    std::ifstream table("/proc/self/mountinfo");
    std::stringstream text;
    text << table.rdbuf();
    for (const SDrive& d : ParseMountTable(text.str())) add(d);
    return drives;
}
