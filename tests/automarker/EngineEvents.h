// Load and unload marks of the test engines: each appends "load" or "unload" to
// "engine-events.txt" in its own folder, so a test sees whether and how often the
// bridge loaded the engine beside it.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

inline void AppendEngineEvent(void* anchor, const char* event) {
    Dl_info info{};
    if (dladdr(anchor, &info) == 0 || !info.dli_fname) return;
    std::string path = info.dli_fname;
    path.erase(path.rfind('/') + 1);
    path += "engine-events.txt";
    if (std::FILE* file = std::fopen(path.c_str(), "a")) {
        std::fprintf(file, "%s\n", event);
        std::fclose(file);
    }
}

#define VL_ENGINE_EVENTS()                                                            \
    namespace {                                                                       \
    __attribute__((constructor)) void EngineLoaded() {                                \
        AppendEngineEvent(reinterpret_cast<void*>(&EngineLoaded), "load");            \
    }                                                                                 \
    __attribute__((destructor)) void EngineUnloaded() {                               \
        AppendEngineEvent(reinterpret_cast<void*>(&EngineLoaded), "unload");          \
    }                                                                                 \
    }
