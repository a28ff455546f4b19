/*
 * Three separate decoders turn a byte buffer into a CPixelImage, and each follows the same order.
 * It parses the header, rejects layouts its pixel loop has no branch for, and passes the size
 * through CheckPictureSize. It then makes sure the buffer holds, or expands to, the number of
 * sample bytes the header implies. Only after that does it create the image and fill it pixel by
 * pixel. The pixel loops index without bounds checks of their own, so they depend on all the
 * earlier tests.
 */
#include "platform/PictureReaders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Joined byte by byte, so alignment and the host's byte order do not matter: 0x80 0x02 gives
// 0x0280, which is 640.
unsigned LittleU16(const BYTE* p) { return p[0] | (p[1] << 8u); }
std::uint32_t BigU32(const BYTE* p) {
    // Each high byte is widened before its shift; a BYTE would otherwise become a signed int, and
    // 0x80 << 24 does not fit in one.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// ---- PCX -------------------------------------------------------------------

constexpr std::size_t kPcxHeader = 128;
constexpr std::size_t kPcxPaletteBytes = 769;  // 0x0C, then 256 RGB triples

// The scan lines' bytes, every plane of a line after the other. A run of
// 0xC0 | n repeats the next byte n times; a run may cross a line's end.
// The output grows only with what the input gives, so a cut file costs no
// more than its bytes.
bool PcxLines(const BYTE* data, std::size_t size, bool coded, std::size_t total, std::vector<BYTE>* lines) {
    std::size_t at = kPcxHeader;
    if (!coded) {
        // The caller has already required a full header, so this subtraction cannot wrap.
        if (size - at < total) return false;
        lines->assign(data + at, data + at + total);
        return true;
    }
    // Only a first guess at the size: two coded bytes can give up to 63, and the vector grows when
    // they do.
    lines->reserve(std::min(total, (size - at) * 2));
    while (lines->size() < total) {
        if (at >= size) return false;
        const BYTE b = data[at++];
        // Both top bits mark a run, so a sample of 0xC0 or more has to be stored as a run of one:
        // 0xC1 0xC5 gives a single 0xC5.
        if ((b & 0xC0) == 0xC0) {
            if (at >= size) return false;
            // The last run is clipped so that the output ends at exactly total: with 8 of 10 bytes
            // written, 0xC5 adds 2 copies, not 5. A count of 0 adds nothing but still uses up its
            // value byte.
            const std::size_t n = std::min<std::size_t>(b & 0x3F, total - lines->size());
            lines->insert(lines->end(), n, data[at++]);
        } else {
            lines->push_back(b);
        }
    }
    return true;
}

}  // namespace

PictureRead DecodePcx(const BYTE* data, std::size_t size, CPixelImage* out) {
    if (size < kPcxHeader || data[0] != 0x0A || data[2] > 1) return PictureRead::kDamaged;
    const unsigned bits = data[3], planes = data[65];
    const long long x0 = LittleU16(data + 4), y0 = LittleU16(data + 6);
    const long long x1 = LittleU16(data + 8), y1 = LittleU16(data + 10);
    const std::size_t lineBytes = LittleU16(data + 66);
    if (x1 < x0 || y1 < y0) return PictureRead::kDamaged;
    // The header holds inclusive corners, so 0 to 639 is 640 pixels wide and equal corners make
    // one pixel.
    const long long width = x1 - x0 + 1, height = y1 - y0 + 1;
    // The pixel loop relies on this list: below 8 bits, several planes occur only with one-bit
    // samples, so each plane supplies exactly one bit of the palette index.
    const bool known = (bits == 1 && planes >= 1 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1) ||
                       (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!known) return PictureRead::kDamaged;
    // Inside this if statement the name size is the check's answer; after it, size is the byte
    // count again.
    if (const PictureRead size = CheckPictureSize(width, height); size != PictureRead::kRead) return size;
    // A line holds its samples, padded to an even count by most writers; far
    // longer lines are not a picture of this width.
    const std::size_t needed = (static_cast<std::size_t>(width) * bits + 7) / 8;
    // The lower limit keeps the pixel loop inside its line. Ten pixels of 1 bit need 2 bytes, and
    // lines of 2 to 12 bytes are accepted.
    if (lineBytes < needed || lineBytes > needed * 2 + 8) return PictureRead::kDamaged;
    const std::size_t total = lineBytes * planes * static_cast<std::size_t>(height);
    std::vector<BYTE> lines;
    if (!PcxLines(data, size, data[2] == 1, total, &lines)) return PictureRead::kDamaged;

    // The colours: the header's 16 for up to 4 bits; the palette at the end
    // for 8 bits in one plane, grey when the file has none.
    COLORREF palette[256];
    // These 48 bytes lie at offsets 16 to 63, inside the header whose presence was checked at the
    // top.
    for (unsigned i = 0; i < 16; ++i) palette[i] = RGB(data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]);
    // One bit in one plane ignores the header's colours: 0 is black and 1 is white.
    if (bits == 1 && planes == 1) {
        palette[0] = RGB(0, 0, 0);
        palette[1] = RGB(255, 255, 255);
    }
    if (bits == 8 && planes == 1) {
        // Version 5 files always end in the palette: without its mark the file was cut.
        const bool tail = size >= kPcxHeader + kPcxPaletteBytes && data[size - kPcxPaletteBytes] == 0x0C;
        if (!tail && data[1] >= 5) return PictureRead::kDamaged;
        for (unsigned i = 0; i < 256; ++i) {
            const BYTE* p = data + size - kPcxPaletteBytes + 1 + 3 * i;
            palette[i] = tail ? RGB(p[0], p[1], p[2]) : RGB(i, i, i);
        }
    }
    CPixelImage image(static_cast<int>(width), static_cast<int>(height));
    COLORREF* px = image.Bits();
    const std::size_t w = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const BYTE* line = lines.data() + y * lineBytes * planes;
        for (std::size_t x = 0; x < w; ++x) {
            COLORREF c;
            if (bits == 8 && planes >= 3) {
                // The planes of a line are lineBytes apart, not width apart, because each one
                // carries its own padding.
                c = RGB(line[x], line[lineBytes + x], line[2 * lineBytes + x]);
            } else if (bits == 8) {
                c = palette[line[x]];
            } else {
                // Packed samples, most significant first; one bit of the index per plane.
                unsigned index = 0;
                // Plane 0 gives the lowest index bit. For x = 10 with 1 bit in 4 planes, the
                // sample is in byte 1 of each plane, shifted down by 8 - 1 - 2 = 5; bits set in
                // planes 0 and 2 make index 1 + 4 = 5.
                for (unsigned p = 0; p < planes; ++p) {
                    const std::size_t bit = x * bits;
                    const unsigned v = (line[p * lineBytes + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                    index |= v << p;
                }
                // Only the first 16 entries are filled for these depths, and the mask keeps the
                // index among them.
                c = palette[index & 15];
            }
            px[y * w + x] = c;
        }
    }
    *out = std::move(image);
    return PictureRead::kRead;
}

// ---- Sun raster ------------------------------------------------------------

namespace {

constexpr std::uint32_t kSunMagic = 0x59A66A95;
// Old and standard files are read alike. Coded selects the run-length expansion, and RGB only
// changes the order of the colour bytes.
enum : std::uint32_t { kSunOld = 0, kSunStandard = 1, kSunCoded = 2, kSunRgb = 3 };

// Run-length coding: 0x80 0 is one 0x80; 0x80 n v is n + 1 copies of v.
bool SunCodedBytes(const BYTE* data, std::size_t size, std::size_t total, std::vector<BYTE>* bytes) {
    std::size_t at = 0;
    bytes->reserve(std::min(total, size * 2));
    while (bytes->size() < total) {
        if (at >= size) return false;
        const BYTE b = data[at++];
        // Only this one value is an escape; all other bytes, high ones included, stand for
        // themselves.
        if (b != 0x80) {
            bytes->push_back(b);
            continue;
        }
        if (at >= size) return false;
        const std::size_t n = data[at++];
        if (n == 0) {
            bytes->push_back(0x80);
            continue;
        }
        if (at >= size) return false;
        // The stored count is one less than the run: 0x80 3 v gives four copies, fewer if total is
        // reached first.
        bytes->insert(bytes->end(), std::min(n + 1, total - bytes->size()), data[at++]);
    }
    return true;
}

}  // namespace

PictureRead DecodeSunRaster(const BYTE* data, std::size_t size, CPixelImage* out) {
    constexpr std::size_t kHeader = 32;
    if (size < kHeader || BigU32(data) != kSunMagic) return PictureRead::kDamaged;
    const std::uint32_t width = BigU32(data + 4), height = BigU32(data + 8), depth = BigU32(data + 12);
    // The word at offset 16 is not read; how much data there is follows from size and the map's
    // length.
    const std::uint32_t type = BigU32(data + 20), mapType = BigU32(data + 24), mapBytes = BigU32(data + 28);
    if (type > kSunRgb || mapType > 2 || (depth != 1 && depth != 8 && depth != 24 && depth != 32))
        return PictureRead::kDamaged;
    if (const PictureRead size = CheckPictureSize(width, height); size != PictureRead::kRead) return size;
    // Comparing with what is left after the header avoids a sum that could overflow, and keeps the
    // later subtraction for left from wrapping.
    if (mapBytes > size - kHeader) return PictureRead::kDamaged;
    // The map is stepped over by its byte length whatever its type, but its colours are used only
    // for type 1.
    const BYTE* map = data + kHeader;
    // An RGB map holds all reds, then all greens, then all blues.
    const std::size_t mapColours = mapType == 1 ? mapBytes / 3 : 0;
    // Rows are padded to 16 bits: three pixels of 24 bits hold 9 bytes and take (72 + 15) / 16 * 2
    // = 10.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth + 15) / 16 * 2;
    const std::size_t total = rowBytes * height;
    const BYTE* bits = map + mapBytes;
    const std::size_t left = size - kHeader - mapBytes;
    std::vector<BYTE> decoded;
    if (type == kSunCoded) {
        if (!SunCodedBytes(bits, left, total, &decoded)) return PictureRead::kDamaged;
        // From here bits points into decoded, which must therefore live until the pixel loop is
        // done. In both branches total bytes are now available.
        bits = decoded.data();
    } else if (left < total) {
        return PictureRead::kDamaged;
    }
    // With a map of 768 bytes, colour i is made of map[i], map[256 + i] and map[512 + i]. An index
    // beyond the map gives the fallback instead of reading on into the samples.
    auto mapped = [&](std::size_t i, COLORREF otherwise) {
        return i < mapColours ? RGB(map[i], map[mapColours + i], map[2 * mapColours + i]) : otherwise;
    };
    CPixelImage image(static_cast<int>(width), static_cast<int>(height));
    COLORREF* px = image.Bits();
    const bool rgbOrder = type == kSunRgb;
    for (std::size_t y = 0; y < height; ++y) {
        const BYTE* row = bits + y * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            COLORREF c;
            if (depth == 1) {
                const unsigned v = (row[x / 8] >> (7 - x % 8)) & 1u;
                // A map with fewer than two colours counts as none here, and then a set bit is
                // black.
                c = mapColours >= 2 ? mapped(v, 0) : v ? RGB(0, 0, 0) : RGB(255, 255, 255);
            } else if (depth == 8) {
                const BYTE v = row[x];
                // With a map, values outside it turn black; grey is used only when there is no map
                // at all.
                c = mapColours ? mapped(v, RGB(0, 0, 0)) : RGB(v, v, v);
            } else {
                // A 32-bit pixel starts with a byte that is skipped; the three colour bytes follow
                // it.
                const BYTE* p = row + x * (depth / 8) + (depth == 32 ? 1 : 0);
                c = rgbOrder ? RGB(p[0], p[1], p[2]) : RGB(p[2], p[1], p[0]);
            }
            px[y * width + x] = c;
        }
    }
    *out = std::move(image);
    return PictureRead::kRead;
}

// ---- PGX -------------------------------------------------------------------

namespace {

// A cursor over the header text. at only moves forward while parsing, and the methods test it
// against size before they read, so running out of text shows up as a failed Number or Blank.
struct SPgxText {
    const BYTE* data;
    std::size_t size;
    std::size_t at = 0;

    bool Blank() const { return at < size && (data[at] == ' ' || data[at] == '\t'); }
    void SkipBlanks() {
        while (Blank()) ++at;
    }
    // A decimal number of at most nine digits.
    bool Number(long long* value) {
        // A tenth digit makes the number fail instead of being cut off, so values stay at or below
        // 999999999. Other characters may follow directly; the caller checks them.
        const std::size_t start = at;
        *value = 0;
        while (at < size && data[at] >= '0' && data[at] <= '9' && at - start < 9)
            *value = *value * 10 + (data[at++] - '0');
        return at > start && !(at < size && data[at] >= '0' && data[at] <= '9');
    }
};

}  // namespace

PictureRead DecodePgx(const BYTE* data, std::size_t size, CPixelImage* out) {
    // "PG ML + 8 640 480\n": byte order (ML most significant first), an
    // optional sign, the bits, the width and the height, then the samples.
    SPgxText text{data, size};
    if (size < 4 || data[0] != 'P' || data[1] != 'G') return PictureRead::kDamaged;
    text.at = 2;
    if (!text.Blank()) return PictureRead::kDamaged;
    text.SkipBlanks();
    if (size - text.at < 2) return PictureRead::kDamaged;
    const bool bigEndian = data[text.at] == 'M' && data[text.at + 1] == 'L';
    if (!bigEndian && !(data[text.at] == 'L' && data[text.at + 1] == 'M')) return PictureRead::kDamaged;
    text.at += 2;
    text.SkipBlanks();
    bool sign = false;
    if (text.at < size && (data[text.at] == '+' || data[text.at] == '-')) {
        // Blanks after the sign are optional, so "+8" and "+ 8" read the same.
        sign = data[text.at++] == '-';
        text.SkipBlanks();
    }
    long long depth = 0, width = 0, height = 0;
    if (!text.Number(&depth) || !text.Blank()) return PictureRead::kDamaged;
    text.SkipBlanks();
    if (!text.Number(&width) || !text.Blank()) return PictureRead::kDamaged;
    text.SkipBlanks();
    if (!text.Number(&height)) return PictureRead::kDamaged;
    // One white-space character ends the header.
    if (text.at >= size ||
        (data[text.at] != '\n' && data[text.at] != ' ' && data[text.at] != '\r' && data[text.at] != '\t'))
        return PictureRead::kDamaged;
    // Just one character is taken, since the next byte already belongs to the first sample even if
    // its value equals a blank's.
    ++text.at;
    // This range keeps the shifts below valid and top at 1 or more, so the division by top cannot
    // be by zero.
    if (depth < 1 || depth > 32) return PictureRead::kDamaged;
    if (const PictureRead size = CheckPictureSize(width, height); size != PictureRead::kRead) return size;
    const std::size_t sampleBytes = depth <= 8 ? 1 : depth <= 16 ? 2 : 4;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Dividing the remaining bytes avoids multiplying count. Bytes after the last sample are
    // ignored.
    if ((size - text.at) / sampleBytes < count) return PictureRead::kDamaged;
    const BYTE* p = data + text.at;
    // Needs 64 bits, as 1 << 32 for the greatest depth does not fit in 32.
    const long long top = (1ll << depth) - 1;
    CPixelImage image(static_cast<int>(width), static_cast<int>(height));
    COLORREF* px = image.Bits();
    for (std::size_t i = 0; i < count; ++i, p += sampleBytes) {
        std::uint32_t raw = 0;
        for (std::size_t b = 0; b < sampleBytes; ++b)
            raw |= std::uint32_t{p[bigEndian ? b : sampleBytes - 1 - b]} << (8 * (sampleBytes - 1 - b));
        // Bits above the declared depth are dropped, so a 12-bit sample in two bytes may carry
        // anything in its top four.
        raw &= static_cast<std::uint32_t>(top);
        // For signed 8-bit samples, 0x80 becomes -128 + 128 = 0 and 0xFF becomes -1 + 128 = 127.
        long long v = raw;
        // Two's complement in the sample's own bits; shifted so the darkest is 0.
        if (sign) v = (raw & (1ull << (depth - 1)) ? v - (top + 1) : v) + (1ll << (depth - 1));
        // Scales 0..top to 0..255, rounding down: 2048 of 4095 gives 127. The product fits in 64
        // bits even at 32-bit depth.
        const auto grey = static_cast<BYTE>(v * 255 / top);
        px[i] = RGB(grey, grey, grey);
    }
    *out = std::move(image);
    return PictureRead::kRead;
}
