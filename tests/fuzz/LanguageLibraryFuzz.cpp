// libFuzzer target over the reader of the language files (".LAN"): any text
// parses or is refused without fault; a refused text leaves the library as it
// was, and one that parses holds only ids in range and menus no deeper than
// the reader allows.
#include "app/LanguageLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kBefore = "VLLAN 1\n[Strings]\n1 = one\n[Menu 101]\nPOPUP F\n  ITEM 2 two\nEND\n"
                                     "[Accelerators 101]\nCtrl+N = 2\n";

bool MenuInBounds(const std::vector<CMenuEntry>& entries, int depth) {
    if (depth > CLanguageLibrary::kMaxMenuDepth) return false;
    for (const CMenuEntry& entry : entries) {
        if (entry.m_kind == CMenuEntry::Command && (entry.m_nId == 0 || entry.m_nId > 65535)) return false;
        if (!MenuInBounds(entry.m_children, depth + 1)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CLanguageLibrary library;
    std::string error;
    if (!library.LoadText(kBefore, &error)) std::abort();
    const std::map<UINT, std::string> strings = library.Strings();
    const std::size_t menus = library.Menus().size();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    error.clear();
    if (!library.LoadText(text, &error)) {
        if (error.empty() || library.Strings() != strings || library.Menus().size() != menus) std::abort();
        if (!library.FindAccelerators(101) || library.FindAccelerators(101)->size() != 1) std::abort();
        return 0;
    }
    for (const auto& [id, unused] : library.Strings())
        if (id == 0 || id > 65535) std::abort();
    for (const auto& [id, entries] : library.Menus())
        if (id == 0 || id > 65535 || !MenuInBounds(entries, 1)) std::abort();
    return 0;
}
