// Loading the marker engine from the bridge's own folder. The folder is fixed when
// the bridge is loaded: the loader may report the bridge's path relative to the
// current folder of that moment, which the calling program may change later.
#include "automarker/EngineLibrary.h"

#include "automarker/TNApi.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace {

// Folder of the bridge with a trailing '/', or empty when unknown.
char g_bridgeFolder[PATH_MAX];

void AnchorOfThisLibrary() {}

__attribute__((constructor)) void CaptureBridgeFolder() {
    g_bridgeFolder[0] = '\0';
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&AnchorOfThisLibrary), &info) == 0 || !info.dli_fname)
        return;
    const char* name = info.dli_fname;
    const char* slash = std::strrchr(name, '/');
    std::size_t nameFolderLength = slash ? static_cast<std::size_t>(slash - name) + 1 : 0;
    char folder[PATH_MAX];
    std::size_t length = 0;
    if (name[0] != '/') {
        if (!getcwd(folder, sizeof folder)) return;
        length = std::strlen(folder);
        if (length + 1 >= sizeof folder) return;
        if (length == 0 || folder[length - 1] != '/') folder[length++] = '/';
    }
    if (length + nameFolderLength >= sizeof folder) return;
    std::memcpy(folder + length, name, nameFolderLength);
    length += nameFolderLength;
    folder[length] = '\0';
    std::memcpy(g_bridgeFolder, folder, length + 1);
}

}  // namespace

std::string CEngineLibrary::EnginePath() {
    if (g_bridgeFolder[0] != '/') return {};
    return std::string(g_bridgeFolder) + kTNEngineFileName;
}

bool CEngineLibrary::Load() {
    Unload();
    const std::string path = EnginePath();
    if (path.empty()) return false;
    // The path always holds a '/', so the loader never searches for it.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return m_handle != nullptr;
}

void* CEngineLibrary::Find(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

bool CEngineLibrary::Unload() {
    if (!m_handle) return false;
    void* handle = m_handle;
    m_handle = nullptr;
    return dlclose(handle) == 0;
}
