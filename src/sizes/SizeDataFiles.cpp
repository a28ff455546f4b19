/*
 * Finds, reads and replaces the small data files of the size work. Reading prefers the user's own
 * copy over the shipped one, while writing goes to the user's copy, so a first save makes later
 * reads switch to it. Failures come back as false, not as file exceptions.
 */
#include "sizes/SizeDataFiles.h"

#include "platform/AppFolders.h"
#include "platform/File.h"

#include <sys/stat.h>

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string SizeFileReadPath(const std::string& folder, const std::string& file) {
    const std::string own = DataFilePath(folder, file);
    if (IsRegularFile(own)) return own;
    const std::string shipped = GetProgramFolder() + folder + "/" + file;
    // When neither copy exists the user's path is returned, and opening it then fails in the
    // caller.
    return IsRegularFile(shipped) ? shipped : own;
}

std::string SizeFileWritePath(const std::string& folder, const std::string& file) {
    const std::string path = DataFilePath(folder, file);
    const std::string dir = path.substr(0, path.find_last_of('/'));
    // Each level in turn: "Dict/SDValue" needs "Dict" first.
    for (std::size_t at = dir.find('/', 1); ; at = dir.find('/', at + 1)) {
        ::mkdir(dir.substr(0, at).c_str(), 0777);
        // The search starts at 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b". The
        // results of mkdir are not looked at, since existing levels fail too.
        if (at == std::string::npos) break;
    }
    return path;
}

bool ReadSizeDataFile(const std::string& path, std::vector<BYTE>* bytes, ULONGLONG maxBytes) {
    bytes->clear();
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    try {
        const ULONGLONG length = file.GetLength();
        // Checked before the buffer is sized, so an oversized file costs no memory.
        if (length > maxBytes) return false;
        bytes->resize(static_cast<std::size_t>(length));
        const UINT got = length ? file.Read(bytes->data(), static_cast<UINT>(length)) : 0;
        bytes->resize(got);
    } catch (const CFileException&) {
        bytes->clear();
        return false;
    }
    return true;
}

bool SaveSizeDataFile(const std::string& path, const std::vector<BYTE>& bytes, std::string* error) {
    try {
        CAtomicSaveFile file(path);
        if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // An exception before this point skips the commit, so the target keeps its old content.
        file.Commit();
        return true;
    } catch (const CFileException& e) {
        if (error) *error = e.what();
        return false;
    }
}
