// Rule library files for tests, written field by field as the format lists
// them: S and R, the S size names, the R rule names, then the S x R value
// texts size by size; every text an archive string (a one-byte length below
// 255, else 0xFF and a 16-bit length) of the text's GBK bytes.
#pragma once

#include "platform/Text.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct CSrlFile {
    std::vector<std::string> sizes;
    std::vector<std::string> rules;
    // values[s][r]; a missing row or value is written as "0".
    std::vector<std::vector<std::string>> values;

    static void I32(std::vector<BYTE>& out, long long v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(u >> (8 * i)));
    }
    static void Str(std::vector<BYTE>& out, const std::string& utf8) {
        const std::string gbk = Utf8ToGbk(utf8);
        if (gbk.size() < 255) {
            out.push_back(static_cast<BYTE>(gbk.size()));
        } else {
            out.push_back(0xFF);
            out.push_back(static_cast<BYTE>(gbk.size()));
            out.push_back(static_cast<BYTE>(gbk.size() >> 8));
        }
        out.insert(out.end(), gbk.begin(), gbk.end());
    }
    // The counts as given (a test may state others than the names it lists).
    std::vector<BYTE> Bytes(long long sizeCount = -1, long long ruleCount = -1) const {
        std::vector<BYTE> out;
        I32(out, sizeCount < 0 ? static_cast<long long>(sizes.size()) : sizeCount);
        I32(out, ruleCount < 0 ? static_cast<long long>(rules.size()) : ruleCount);
        for (const std::string& s : sizes) Str(out, s);
        for (const std::string& r : rules) Str(out, r);
        for (std::size_t s = 0; s < sizes.size(); ++s)
            for (std::size_t r = 0; r < rules.size(); ++r)
                Str(out, s < values.size() && r < values[s].size() ? values[s][r] : "0");
        return out;
    }
};
