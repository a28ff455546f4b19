// CEngineLibrary: one load of the marker engine library for one bridge call.
// The engine is always taken from the folder that holds the bridge itself, by
// absolute path, so no library found through the search path or the current
// folder can run in its place.
#pragma once

#include <string>

class CEngineLibrary {
public:
    CEngineLibrary() = default;
    CEngineLibrary(const CEngineLibrary&) = delete;
    CEngineLibrary& operator=(const CEngineLibrary&) = delete;
    ~CEngineLibrary() { Unload(); }

    // Loads the engine from the bridge's folder; false when it is not there or
    // does not load.
    bool Load();
    // The named entry point, or null when the engine lacks it.
    void* Find(const char* name) const;
    // Unloads the engine; true when it was loaded and the unload succeeded.
    bool Unload();

    // Absolute path of the engine beside the bridge, empty when the bridge's own
    // folder could not be determined.
    static std::string EnginePath();

private:
    void* m_handle = nullptr;
};
