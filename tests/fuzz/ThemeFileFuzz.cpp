// libFuzzer target over the theme file reader: any bytes parse without
// fault, and a table written once reads back to the same table.
#include "settings/Themes.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CThemeFile file;
    std::string error;
    if (ParseThemeBytes(std::vector<unsigned char>(data, data + size), &file, &error) != EThemeRead::Read) return 0;
    if (file.m_nVersion < 102) return 0;
    const std::vector<BYTE> once = ThemeFileBytes(file.m_strCurrent, file.m_themes);
    CThemeFile again;
    if (ParseThemeBytes(once, &again, &error) != EThemeRead::Read) std::abort();
    if (ThemeFileBytes(again.m_strCurrent, again.m_themes) != once) std::abort();
    return 0;
}
