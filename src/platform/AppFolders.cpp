// Program folder and data root. The executable's own path comes from
// /proc/self/exe, so the program finds its resources however it was started.
#include "platform/AppFolders.h"
#include "platform/ResourceStrings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards g_dataRootOverride, the one state shared between threads here. GetDataRoot copies the
// override under the lock and lets go before it touches the file system.
std::mutex g_folderLock;
std::string g_dataRootOverride;

// An empty folder becomes "/", the file system root, so a caller for whom empty means "none" must
// test for that first.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Making an entry in a folder needs write and search permission together, hence W_OK with X_OK. A
// missing path or a plain file gives false.
bool IsWritableFolder(const std::string& folder) {
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(folder.c_str(), W_OK | X_OK) == 0;
}

constexpr UINT IDS_CANNOT_CREATE_FOLDER = 46401;  // %1 folder, %2 the system's reason
constexpr UINT IDS_NOT_A_FOLDER = 46402;         // %1 path

// mkdir -p: makes every missing folder of the path.
bool MakeFolders(const std::string& path, std::string* error) {
    // Grows the path one component at a time: "/a/b" gives "", "/a" and "/a/b". The empty prefix
    // before a leading '/' is skipped.
    std::string partial;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        const std::size_t next = path.find('/', pos);
        const std::size_t end = next == std::string::npos ? path.size() : next;
        partial = path.substr(0, end);
        // EEXIST also comes back when a plain file has the name, so the stat after the loop
        // decides whether the path really is a folder.
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            if (error) *error = FormatResString(IDS_CANNOT_CREATE_FOLDER, {partial, std::strerror(errno)});
            return false;
        }
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = FormatResString(IDS_NOT_A_FOLDER, {path});
        return false;
    }
    return true;
}

}  // namespace

std::string GetProgramFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string exe(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

void SetDataRootOverride(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_folderLock);
    // Empty has to stay empty here: WithSlash would turn it into "/" and GetDataRoot would take
    // that as an override.
    g_dataRootOverride = folder.empty() ? std::string() : WithSlash(folder);
}

namespace {
// $HOME, else the user's entry in the password file; null without either.
const char* HomeFolder() {
    // An empty HOME counts as unset. The result points into the environment or into getpwuid's
    // static storage, so callers must not free it and should copy it soon.
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home;
}
}  // namespace

std::string GetDataRoot() {
    {
        std::lock_guard<std::mutex> lock(g_folderLock);
        if (!g_dataRootOverride.empty()) return g_dataRootOverride;
    }
    const std::string program = GetProgramFolder();
    return ChooseDataRoot(program, IsWritableFolder(program), std::getenv("XDG_DATA_HOME"), HomeFolder());
}

std::string ChooseDataRoot(const std::string& programFolder, bool programWritable, const char* xdgDataHome,
                           const char* home) {
    if (programWritable) return WithSlash(programFolder);
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && xdgDataHome[0] == '/') return WithSlash(xdgDataHome) + "vl-gtz/";
    // With neither variable nor home the result is "/tmp/.local/share/vl-gtz/".
    return WithSlash(home && home[0] ? home : "/tmp") + ".local/share/vl-gtz/";
}

std::string DataFilePath(const std::string& folder, const std::string& file) {
    return GetDataRoot() + folder + "/" + file;
}

bool CreateDataFolders(std::string* error) {
    const std::string root = GetDataRoot();
    // The root needs no call of its own, being a prefix of each path. The first failure ends the
    // loop and leaves the folders already made.
    for (const char* folder : {"Ini", "data", "Backup", "Plot"})
        if (!MakeFolders(root + folder, error)) return false;
    return true;
}

std::string FileDialogStart(const std::string& initial, const std::string& programFolder, const std::string& dataRoot,
                            const std::string& home) {
    const std::size_t slash = initial.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : initial.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? initial : initial.substr(slash + 1);
    // The error_code overloads turn a missing or unreadable path into false instead of an
    // exception. equivalent compares the folders themselves, so a symbolic link to the program
    // folder is refused as well.
    auto usable = [&programFolder](const std::string& f) {
        std::error_code error;
        return !f.empty() && std::filesystem::is_directory(f, error) &&
               !std::filesystem::equivalent(f, programFolder.empty() ? "/nonexistent" : programFolder, error);
    };
    if (usable(folder)) return initial;
    if (usable(dataRoot)) return dataRoot + name;
    return home + name;
}

std::string FileDialogStart(const std::string& initial) {
    const char* home = HomeFolder();
    return FileDialogStart(initial, GetProgramFolder(), GetDataRoot(), WithSlash(home ? home : "/"));
}
