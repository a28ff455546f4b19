// libFuzzer target over the rule library reader: any bytes give a whole
// library or, read as damaged, an empty one; a whole library holds one entry
// per size and rule in their order, and its look-ups answer the first entry
// of each pair.
#include "sizes/RuleLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    const CRuleLibrary lib("fuzz.srl", bytes);
    const auto& sizes = lib.GetSizeNames();
    const auto& rules = lib.GetRuleNames();
    const auto& entries = lib.GetEntries();
    if (lib.IsDamaged() && (!sizes.empty() || !rules.empty() || !entries.empty())) std::abort();
    if (entries.size() != sizes.size() * rules.size()) std::abort();
    for (std::size_t s = 0; s < sizes.size() && s < 64; ++s)
        for (std::size_t r = 0; r < rules.size() && r < 64; ++r) {
            const CRuleEntry& e = entries[s * rules.size() + r];
            if (e.m_strSize != sizes[s] || e.m_strRule != rules[r]) std::abort();
            const std::string value = lib.GetValue(sizes[s], rules[r]);
            // The first entry of the pair, which is this one unless a name repeats.
            bool earlier = false;
            for (std::size_t k = 0; k < s * rules.size() + r && !earlier; ++k)
                earlier = entries[k].m_strSize == sizes[s] && entries[k].m_strRule == rules[r];
            if (!earlier && value != e.m_strValue) std::abort();
        }
    return 0;
}
