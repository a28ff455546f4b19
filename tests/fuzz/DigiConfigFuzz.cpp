// libFuzzer target over the reader of "DigiConfig.dat": any bytes load
// without fault; a file that is not taken leaves the digitizer settings as
// they were, and one that is taken is saved again, which loads back to the
// same settings.
#include "settings/DigitizerSettings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of the process's own, gone when the process ends.
struct CFuzzFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("digiconfig-fuzz-" + std::to_string(getpid()));
    CFuzzFolder() { std::filesystem::create_directories(path); }
    ~CFuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string FuzzPath(const char* name) {
    static const CFuzzFolder folder;
    return (folder.path / name).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDigitizerDefaults();
    const CDigitizerSettings defaults = g_DigitizerSettings;
    const int defaultNotch = g_DigitizerNotchPointType;
    const std::string input = FuzzPath("input.dat");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!LoadDigitizerConfig(input).empty()) {
        if (!(g_DigitizerSettings == defaults) || g_DigitizerNotchPointType != defaultNotch) std::abort();
        return 0;
    }
    const CDigitizerSettings loaded = g_DigitizerSettings;
    const int notch = g_DigitizerNotchPointType;
    std::string error;
    const std::string saved = FuzzPath("saved.dat");
    if (!SaveDigitizerConfig(saved, &error)) std::abort();
    SetDigitizerDefaults();
    if (!LoadDigitizerConfig(saved).empty() || !(g_DigitizerSettings == loaded) || g_DigitizerNotchPointType != notch)
        std::abort();
    return 0;
}
