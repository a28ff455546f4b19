// Writes BMP files field by field for the reader's tests, independent of the
// reader: every header field can be set to a value a real file would never
// hold, and the file can be cut anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CBmpFields {
    std::string magic = "BM";
    int32_t width = 4;
    int32_t height = 3;  // negative: rows top-down
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    // Colour table entries as (blue, green, red, 0); written as given.
    std::vector<uint32_t> table;
    // The pixel rows as stored, first stored row first, already padded.
    std::vector<uint8_t> pixels;
    // -1: right after the table.
    int64_t pixelOffset = -1;
};

inline int BmpStride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

inline std::vector<uint8_t> WriteBmp(const CBmpFields& f) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t tableEnd = 14 + f.headerSize + 4 * static_cast<uint32_t>(f.table.size());
    const uint32_t offset = f.pixelOffset < 0 ? tableEnd : static_cast<uint32_t>(f.pixelOffset);
    for (char c : f.magic) out.push_back(static_cast<uint8_t>(c));
    u32(offset + static_cast<uint32_t>(f.pixels.size()));
    u32(0);
    u32(offset);
    u32(f.headerSize);
    u32(static_cast<uint32_t>(f.width));
    u32(static_cast<uint32_t>(f.height));
    u16(f.planes);
    u16(f.bitCount);
    u32(f.compression);
    u32(static_cast<uint32_t>(f.pixels.size()));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    while (out.size() < 14 + f.headerSize) out.push_back(0);
    for (uint32_t e : f.table) u32(e);
    while (out.size() < offset) out.push_back(0);
    out.insert(out.end(), f.pixels.begin(), f.pixels.end());
    return out;
}
