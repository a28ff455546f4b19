// The machine's "drives" for the folder trees: the root folder, the home
// folder and every mounted volume, each with the kind its file system shows.
#pragma once

#include <string>
#include <vector>

enum EDriveKind : int {
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

struct SDrive {
    std::string root;  // the folder, "/" or without a trailing '/'
    int kind = DRIVE_FIXED;
};

// The kind of a mounted file system by its type name and where it is mounted.
int DriveKindOf(const std::string& fileSystemType, const std::string& root);
// Whether a mounted volume is one a user keeps files on (not the system's
// runtime folders such as /proc, /sys, /dev and /run).
bool IsUserVolume(const std::string& root, const std::string& fileSystemType);
// The user volumes of a mount table (the text of /proc/self/mountinfo).
std::vector<SDrive> ParseMountTable(const std::string& text);
// "/", the home folder, then each other mounted volume in mount order.
std::vector<SDrive> ListDrives();
