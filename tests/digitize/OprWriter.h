// Writes photo data files field by field for the reader's tests: int32 little
// endian, in the order of the format, with nothing checked.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class COprWriter {
public:
    COprWriter& Magic(const std::string& m = "VLOR") {
        for (char c : m) m_bytes.push_back(static_cast<uint8_t>(c));
        return *this;
    }
    COprWriter& Int(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) m_bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
        return *this;
    }
    COprWriter& Ints(std::initializer_list<int32_t> vs) {
        for (int32_t v : vs) Int(v);
        return *this;
    }
    // Head: magic, version, reserved 0, device.
    COprWriter& Head(int32_t version, int32_t device) { return Magic().Ints({version, 0, device}); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
