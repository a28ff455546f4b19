// libFuzzer target over the line-adjust dialog's clipboard block: any bytes
// either parse into a whole block (a count of at least one, the base inside
// it, every word present) or are refused; a parsed block merges into tables
// of every size count without reading or writing outside them, and makes a
// block that reads back the same.
#include "tooldialogs/curves/LineAdjustDlg.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CLineAdjustBlock block;
    if (!ParseLineAdjustBlock(bytes, &block)) return 0;
    const std::size_t n = block.m_First.size();
    if (n < 1 || block.m_nBase < 0 || static_cast<std::size_t>(block.m_nBase) >= n) std::abort();
    if (block.m_nMode == 2 ? block.m_Second.size() != n : !block.m_Second.empty()) std::abort();
    for (int count : {1, 2, 5, 40}) {
        for (int base = 0; base < count; base += count > 2 ? count / 2 : 1) {
            std::vector<int> values(static_cast<std::size_t>(count), 7);
            MergePastedValues(block.m_First, block.m_nBase, base, &values);
            if (values.size() != static_cast<std::size_t>(count)) std::abort();
            if (values[static_cast<std::size_t>(base)] != block.m_First[static_cast<std::size_t>(block.m_nBase)]) std::abort();
        }
    }
    CLineAdjustBlock again;
    if (!ParseLineAdjustBlock(MakeLineAdjustBlock(block.m_nMode, block.m_nBase, block.m_First, block.m_Second), &again) ||
        again.m_First != block.m_First || again.m_Second != block.m_Second || again.m_nBase != block.m_nBase)
        std::abort();
    return 0;
}
