// Resolution of the program folder and the writable data root.
#include "plotqueue/SpindrelPaths.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Picks the two folders the program works from, each ending in '/' so that callers can append
// names directly. ForProgramFolder tests whether the program folder can take files and otherwise
// builds and creates a per-user folder; ForRoot takes its argument unchecked.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Bytes outside A-Z must match exactly, so accented UTF-8 letters are not folded.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

CSpindrelPaths CSpindrelPaths::ForProgramFolder(const std::string& programFolder) {
    CSpindrelPaths paths;
    paths.m_strProgramFolder = WithSlash(programFolder);
    struct stat st {};
    // Creating files in a directory takes both write and search permission, hence W_OK with X_OK.
    if (stat(paths.m_strProgramFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        access(paths.m_strProgramFolder.c_str(), W_OK | X_OK) == 0) {
        paths.m_strDataRoot = paths.m_strProgramFolder;
        return paths;
    }
    std::string base;
    // A relative or empty XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the password database is asked, and /tmp is the last resort.
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    paths.m_strDataRoot = WithSlash(base) + "vl-gtz/";
    std::error_code ec;
    // With the error code a failure does not throw; the path is returned either way.
    std::filesystem::create_directories(paths.m_strDataRoot, ec);
    return paths;
}

CSpindrelPaths CSpindrelPaths::ForRoot(const std::string& root) {
    CSpindrelPaths paths;
    paths.m_strProgramFolder = WithSlash(root);
    paths.m_strDataRoot = paths.m_strProgramFolder;
    return paths;
}
