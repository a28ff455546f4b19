// Test-side writers of the picture formats without a writer on the system,
// field by field: a 40 x 30 picture on white with a square of 10 x 10 at
// (10, 10), red where the format has colour, black where it has not. The
// metafiles are built record by record.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace picture_fixture {

constexpr int kWidth = 40, kHeight = 30;

inline bool InSquare(int x, int y) { return x >= 10 && x < 20 && y >= 10 && y < 20; }

struct SBytes {
    std::vector<unsigned char> b;
    void U8(unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void BigU32(std::uint32_t v) { U8(v >> 24), U8((v >> 16) & 0xFF), U8((v >> 8) & 0xFF), U8(v & 0xFF); }
    void Text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    void Zeros(std::size_t n) { b.insert(b.end(), n, 0); }
    void Put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
};

// An icon of one 32-bit image: the directory, its entry, the bitmap header
// of twice the height (colour rows then mask rows, both bottom up).
inline std::vector<unsigned char> Ico() {
    SBytes o;
    o.U16(0), o.U16(1), o.U16(1);
    const std::uint32_t maskRow = (kWidth + 31) / 32 * 4;
    const std::uint32_t image = 40 + kWidth * kHeight * 4 + maskRow * kHeight;
    o.U8(kWidth), o.U8(kHeight), o.U8(0), o.U8(0), o.U16(1), o.U16(32), o.U32(image), o.U32(6 + 16);
    o.U32(40), o.U32(kWidth), o.U32(kHeight * 2), o.U16(1), o.U16(32), o.U32(0), o.U32(0);
    o.U32(0), o.U32(0), o.U32(0), o.U32(0);
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x) {
            const bool red = InSquare(x, y);
            o.U8(red ? 0 : 255), o.U8(red ? 0 : 255), o.U8(255), o.U8(255);  // B G R A
        }
    o.Zeros(maskRow * kHeight);
    return o.b;
}

// True-colour targa, rows top down (descriptor bit 5) or bottom up, plain or
// run-length coded (each row one run packet per colour span), with or
// without the 2.0 footer.
inline std::vector<unsigned char> Tga(bool topDown, bool coded = false, bool footer = false) {
    SBytes o;
    o.U8(0), o.U8(0), o.U8(coded ? 10 : 2), o.Zeros(5), o.U16(0), o.U16(0), o.U16(kWidth), o.U16(kHeight), o.U8(24);
    o.U8(topDown ? 0x20 : 0);
    auto pixel = [&o](bool red) { o.U8(red ? 0 : 255), o.U8(red ? 0 : 255), o.U8(255); };
    for (int row = 0; row < kHeight; ++row) {
        const int y = topDown ? row : kHeight - 1 - row;
        for (int x = 0; x < kWidth;) {
            int n = 1;
            while (coded && x + n < kWidth && InSquare(x + n, y) == InSquare(x, y)) ++n;
            if (coded) o.U8(0x80 | (n - 1));
            pixel(InSquare(x, y));
            x += n;
        }
    }
    if (footer) {
        o.Zeros(8);
        o.Text("TRUEVISION-XFILE.");
        o.U8(0);
    }
    return o.b;
}

// Colour-mapped targa (8-bit indices into a map of white and red, its
// first entry numbered 1), rows top down, plain or run-length coded; or
// 8-bit grey, plain.
inline std::vector<unsigned char> TgaMapped(bool coded) {
    SBytes o;
    o.U8(0), o.U8(1), o.U8(coded ? 9 : 1), o.U16(1), o.U16(2), o.U8(24);
    o.U16(0), o.U16(0), o.U16(kWidth), o.U16(kHeight), o.U8(8), o.U8(0x20);
    o.U8(255), o.U8(255), o.U8(255), o.U8(0), o.U8(0), o.U8(255);  // entries 1 and 2, B G R
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth;) {
            int n = 1;
            while (coded && x + n < kWidth && InSquare(x + n, y) == InSquare(x, y)) ++n;
            if (coded) o.U8(0x80 | (n - 1));
            o.U8(InSquare(x, y) ? 2 : 1);
            x += n;
        }
    return o.b;
}

inline std::vector<unsigned char> TgaGrey() {
    SBytes o;
    o.U8(0), o.U8(0), o.U8(3), o.Zeros(5), o.U16(0), o.U16(0), o.U16(kWidth), o.U16(kHeight), o.U8(8), o.U8(0x20);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) o.U8(InSquare(x, y) ? 0 : 255);
    return o.b;
}

// Run-length coding of PCX lines: 0xC0 | n then the byte; a byte of 0xC0 or
// more always goes as a run.
inline void PcxRuns(SBytes& o, const std::vector<unsigned char>& line) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
        if (n > 1 || line[i] >= 0xC0) o.U8(0xC0 | n);
        o.U8(line[i]);
        i += n;
    }
}

inline void PcxHeader(SBytes& o, unsigned bits, unsigned planes, unsigned lineBytes) {
    o.U8(0x0A), o.U8(5), o.U8(1), o.U8(bits);
    o.U16(0), o.U16(0), o.U16(kWidth - 1), o.U16(kHeight - 1), o.U16(72), o.U16(72);
    o.Zeros(48), o.U8(0), o.U8(planes), o.U16(lineBytes), o.U16(1), o.U16(0), o.U16(0), o.Zeros(54);
}

// 8 bits in one plane, indices into the 256-colour palette at the end (0 white, 1 red).
inline std::vector<unsigned char> Pcx8() {
    SBytes o;
    PcxHeader(o, 8, 1, kWidth);
    for (int y = 0; y < kHeight; ++y) {
        std::vector<unsigned char> line(kWidth);
        for (int x = 0; x < kWidth; ++x) line[x] = InSquare(x, y) ? 1 : 0;
        PcxRuns(o, line);
    }
    o.U8(0x0C);
    o.U8(255), o.U8(255), o.U8(255), o.U8(255), o.U8(0), o.U8(0);
    o.Zeros(254 * 3);
    return o.b;
}

// 8 bits in three planes: each line's reds, then greens, then blues.
inline std::vector<unsigned char> Pcx24() {
    SBytes o;
    PcxHeader(o, 8, 3, kWidth);
    for (int y = 0; y < kHeight; ++y) {
        std::vector<unsigned char> line;
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < kWidth; ++x) line.push_back(InSquare(x, y) && plane > 0 ? 0 : 255);
        PcxRuns(o, line);
    }
    return o.b;
}

// One bit a pixel, most significant first, 1 white.
inline std::vector<unsigned char> Wbmp() {
    SBytes o;
    o.U8(0), o.U8(0), o.U8(kWidth), o.U8(kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int byte = 0; byte < (kWidth + 7) / 8; ++byte) {
            unsigned v = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x < kWidth && !InSquare(x, y)) v |= 0x80u >> bit;
            }
            o.U8(v);
        }
    return o.b;
}

inline void SunHeader(SBytes& o, unsigned depth, std::uint32_t length, unsigned type, unsigned mapType,
                      std::uint32_t mapBytes) {
    for (std::uint32_t v : {0x59A66A95u, std::uint32_t(kWidth), std::uint32_t(kHeight), std::uint32_t(depth), length,
                            std::uint32_t(type), std::uint32_t(mapType), mapBytes})
        o.BigU32(v);
}

// Sun raster, standard: 24 bits in blue, green, red order, rows padded to 16 bits.
inline std::vector<unsigned char> Ras24() {
    SBytes o;
    const std::uint32_t row = (kWidth * 24 + 15) / 16 * 2;
    SunHeader(o, 24, row * kHeight, 1, 0, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool red = InSquare(x, y);
            o.U8(red ? 0 : 255), o.U8(red ? 0 : 255), o.U8(255);
        }
        o.Zeros(row - kWidth * 3);
    }
    return o.b;
}

// Sun raster, run-length coded 8 bits through a two-colour map (white, red).
inline std::vector<unsigned char> RasCoded8() {
    SBytes o;
    std::vector<unsigned char> raw;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) raw.push_back(InSquare(x, y) ? 1 : 0);
    SBytes coded;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t n = 1;
        while (i + n < raw.size() && raw[i + n] == raw[i] && n < 256) ++n;
        if (n >= 3 || raw[i] == 0x80) {
            coded.U8(0x80), coded.U8(n - 1), coded.U8(raw[i]);
        } else {
            for (std::size_t k = 0; k < n; ++k) coded.U8(raw[i]);
        }
        i += n;
    }
    SunHeader(o, 8, static_cast<std::uint32_t>(coded.b.size()), 2, 1, 6);
    o.U8(255), o.U8(255), o.U8(255), o.U8(0), o.U8(255), o.U8(0);  // reds, greens, blues
    o.b.insert(o.b.end(), coded.b.begin(), coded.b.end());
    return o.b;
}

// Sun raster, one bit a pixel without a map: 1 black.
inline std::vector<unsigned char> Ras1() {
    SBytes o;
    const std::uint32_t row = (kWidth + 15) / 16 * 2;
    SunHeader(o, 1, row * kHeight, 1, 0, 0);
    for (int y = 0; y < kHeight; ++y)
        for (std::uint32_t byte = 0; byte < row; ++byte) {
            unsigned v = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (InSquare(static_cast<int>(byte) * 8 + bit, y)) v |= 0x80u >> bit;
            o.U8(v);
        }
    return o.b;
}

// PGX grey: 8 bits unsigned, most significant first, or 12 signed bits in
// two bytes least significant first.
inline std::vector<unsigned char> Pgx(bool signed12) {
    SBytes o;
    o.Text(signed12 ? "PG LM - 12 40 30\n" : "PG ML + 8 40 30\n");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!signed12) {
                o.U8(InSquare(x, y) ? 0 : 255);
            } else {
                o.U16(InSquare(x, y) ? 0xF800 : 0x07FF);  // -2048 and 2047
            }
        }
    return o.b;
}

// A placeable Windows metafile's header (width x height units, 96 an inch
// unless said; none when the width is 0) and its own header naming its
// largest record in words and the places of its object table: the offset
// where the latter starts, whose size is put once the records are written.
inline std::size_t WmfHeads(SBytes& o, unsigned width, unsigned height, std::uint32_t largest = 8, unsigned inch = 96,
                            unsigned objects = 2) {
    if (width > 0) {
        o.U32(0x9AC6CDD7), o.U16(0), o.U16(0), o.U16(0), o.U16(width), o.U16(height), o.U16(inch), o.U32(0);
        unsigned sum = 0;
        for (std::size_t i = 0; i < 20; i += 2) sum ^= o.b[i] | (o.b[i + 1] << 8);
        o.U16(sum);
    }
    const std::size_t start = o.b.size();
    o.U16(1), o.U16(9), o.U16(0x0300), o.U32(0), o.U16(objects), o.U32(largest), o.U16(0);
    return start;
}
// One record: its size in words, its function, its words.
inline void WmfRecord(SBytes& o, unsigned function, std::initializer_list<unsigned> words) {
    o.U32(static_cast<std::uint32_t>(3 + words.size())), o.U16(function);
    for (unsigned w : words) o.U16(w);
}
// The window over width x height units, a red brush in place 0 and no pen
// in place 1, both selected: the start of most wmf drawings.
inline void WmfRedFillRecords(SBytes& o, unsigned width, unsigned height) {
    WmfRecord(o, 0x020B, {0, 0});               // window origin (y, x)
    WmfRecord(o, 0x020C, {height, width});      // window extent (y, x)
    WmfRecord(o, 0x02FC, {0, 0x00FF, 0x0000, 0});  // brush: solid, red, no hatch
    WmfRecord(o, 0x012D, {0});                  // select object 0
    WmfRecord(o, 0x02FA, {5, 0, 0, 0, 0});      // pen: none
    WmfRecord(o, 0x012D, {1});
}

// A placeable Windows metafile: window 40 x 30 at 96 units an inch, a red
// brush, no pen, the square as a rectangle.
// clipped: a clip rectangle over the left 15 units before the rectangle.
inline std::vector<unsigned char> Wmf(bool clipped = false) {
    SBytes o;
    const std::size_t start = WmfHeads(o, kWidth, kHeight);
    auto record = [&o](unsigned function, std::initializer_list<unsigned> words) { WmfRecord(o, function, words); };
    WmfRedFillRecords(o, kWidth, kHeight);
    if (clipped) record(0x0416, {kHeight, 15, 0, 0});  // intersect the clip: bottom, right, top, left
    record(0x041B, {20, 20, 10, 10});  // rectangle: bottom, right, top, left
    record(0x0000, {});
    const std::size_t words = (o.b.size() - start) / 2;
    o.Put32(start + 6, static_cast<std::uint32_t>(words));
    return o.b;
}

// A wmf record: its function and its 16-bit words.
struct SWmfRecord {
    unsigned function;
    std::vector<unsigned> words;
};

// A placeable wmf of width x height units at 96 an inch (or, placeable
// false, a plain one), its window over the whole of it, eight places in its
// object table, holding the records, then its end-of-file record.
inline std::vector<unsigned char> WmfOf(const std::vector<SWmfRecord>& records, unsigned width = kWidth,
                                        unsigned height = kHeight, bool placeable = true) {
    std::uint32_t largest = 5;
    for (const SWmfRecord& r : records) largest = std::max<std::uint32_t>(largest, 3 + static_cast<std::uint32_t>(r.words.size()));
    SBytes o;
    const std::size_t start = WmfHeads(o, placeable ? width : 0, height, largest, 96, 8);
    WmfRecord(o, 0x020B, {0, 0});
    WmfRecord(o, 0x020C, {height, width});
    for (const SWmfRecord& r : records) {
        o.U32(static_cast<std::uint32_t>(3 + r.words.size())), o.U16(r.function);
        for (unsigned w : r.words) o.U16(w);
    }
    WmfRecord(o, 0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}

// A red brush in place 0 and no pen in place 1, both selected: the start of most wmf drawings.
inline std::vector<SWmfRecord> WmfRedFill() {
    return {{0x02FC, {0, 0x00FF, 0x0000, 0}}, {0x012D, {0}}, {0x02FA, {5, 0, 0, 0, 0}}, {0x012D, {1}}};
}

// 32-bit values as the 16-bit words of a wmf record, low word first.
inline std::vector<unsigned> WmfWords(const std::vector<std::uint32_t>& values) {
    std::vector<unsigned> words;
    for (std::uint32_t v : values) words.push_back(v & 0xFFFF), words.push_back(v >> 16);
    return words;
}

// An emf record: its type and its 32-bit values after the type and size.
struct SEmfRecord {
    std::uint32_t type;
    std::vector<std::uint32_t> values;
};

// An enhanced metafile of bounds 40 x 30 (or the size given; three object
// handles) holding the records, then its end-of-file record.
inline std::vector<unsigned char> EmfOf(const std::vector<SEmfRecord>& records, std::uint32_t width = kWidth,
                                        std::uint32_t height = kHeight) {
    SBytes o;
    o.U32(1), o.U32(88);
    o.U32(0), o.U32(0), o.U32(width - 1), o.U32(height - 1);    // bounds
    o.U32(0), o.U32(0), o.U32(width * 26), o.U32(height * 26);  // frame, 0.01 mm
    o.U32(0x464D4520), o.U32(0x10000), o.U32(0), o.U32(0);        // signature, version, bytes, records
    o.U16(4), o.U16(0), o.U32(0), o.U32(0), o.U32(0);             // handles, reserved, description, palette
    o.U32(1024), o.U32(768), o.U32(270), o.U32(203);              // device pixels, millimetres
    std::vector<SEmfRecord> all = records;
    all.push_back({14, {0, 16, 20}});
    for (const SEmfRecord& r : all) {
        o.U32(r.type), o.U32(static_cast<std::uint32_t>(8 + 4 * r.values.size()));
        for (std::uint32_t v : r.values) o.U32(v);
    }
    o.Put32(48, static_cast<std::uint32_t>(o.b.size()));
    o.Put32(52, static_cast<std::uint32_t>(all.size() + 1));
    return o.b;
}

// A 32-bit float's bits, for the transform records.
inline std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Brush 1 solid red selected, and the stock null pen: the start of most drawings.
inline std::vector<SEmfRecord> EmfRedFill() { return {{39, {1, 0, 0x0000FF, 0}}, {37, {1}}, {37, {0x80000008}}}; }

// A 2 x 2 green bitmap's header and bits (bottom-up rows of 24 bits padded to 8 bytes).
inline std::vector<std::uint32_t> EmfGreenBitmap() {
    return {40, 2, 2, 1 | (24u << 16), 0, 16, 0, 0, 0, 0, 0x0000FF00, 0x000000FF, 0x0000FF00, 0x000000FF};
}
// The drawing of the format table: a red rectangle with no pen, a blue
// line, a red triangle outlined in blue, a 2 x 2 green bitmap stretched to
// 4 x 4 at (2, 22), and two records the player does not know (an OpenGL
// record and a private type).
inline std::vector<unsigned char> Emf() {
    std::vector<SEmfRecord> r = EmfRedFill();
    r.push_back({43, {10, 10, 20, 20}});
    r.push_back({38, {2, 0, 0, 0, 0xFF0000}});  // pen 2: solid blue, one pixel
    r.push_back({37, {2}});
    // A polyline of two 16-bit points: bounds, count, points.
    r.push_back({87, {25, 5, 35, 5, 2, 25 | (5u << 16), 35 | (5u << 16)}});
    r.push_back({86, {25, 14, 36, 26, 3, 25 | (14u << 16), 36 | (14u << 16), 30 | (26u << 16)}});
    r.push_back({102, {}});
    r.push_back({200, {7}});
    // The bitmap: bounds, destination, source, header and bits offsets and
    // sizes, usage, raster operation, destination size; then the header and
    // two bottom-up rows of 24 bits padded to 8 bytes.
    r.push_back({81, {2,  22,  5,  25, 2,          22, 0,          0,          2,          2,         80,
                      40, 120, 16, 0,  0x00CC0020, 4,  4,          40,         2,          2,         1 | (24u << 16),
                      0,  16,  0,  0,  0,          0,  0x0000FF00, 0x000000FF, 0x0000FF00, 0x000000FF}});
    return EmfOf(r);
}

// Drawings that ask far more painting than a picture may, in small files: a
// placeable wmf of 400 x 300 at 96 units an inch whose ellipse over the whole
// picture, outlined by a black pen as wide as the picture, comes so many
// times (100: 1.5 kB); an emf of 400 x 300 of so many red ellipses over the
// whole frame under a blue pen as wide (4,000: 96 kB).
constexpr int kBoundWidth = 400, kBoundHeight = 300;
inline std::vector<unsigned char> WmfWidePenEllipses(int count) {
    SBytes o;
    const std::size_t start = WmfHeads(o, kBoundWidth, kBoundHeight);
    auto record = [&o](unsigned function, std::initializer_list<unsigned> words) { WmfRecord(o, function, words); };
    record(0x020B, {0, 0});
    record(0x020C, {kBoundHeight, kBoundWidth});
    record(0x02FC, {0, 0x00FF, 0x0000, 0});    // brush: solid red
    record(0x012D, {0});
    record(0x02FA, {0, kBoundWidth, 0, 0, 0});  // pen: solid black, as wide as the picture
    record(0x012D, {1});
    for (int i = 0; i < count; ++i) record(0x0418, {kBoundHeight, kBoundWidth, 0, 0});  // ellipse: bottom, right, top, left
    record(0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}
inline std::vector<unsigned char> EmfFullFrameShapes(int count) {
    std::vector<SEmfRecord> r = {{39, {1, 0, 0x0000FF, 0}}, {37, {1}}, {38, {2, 0, kBoundWidth, 0, 0xFF0000}}, {37, {2}}};
    r.insert(r.end(), static_cast<std::size_t>(count), SEmfRecord{42, {0, 0, kBoundWidth, kBoundHeight}});
    return EmfOf(r, kBoundWidth, kBoundHeight);
}

// Drawings whose shapes cost far more than the pixels they cover: a shape
// of so many points zigzagging between the top and the bottom row of a
// square picture of the side given, red, each edge crossing every row.
// An emf polygon with no pen (10,000 points on 4000 x 4000: 40 kB), or an
// emf polyline under a blue pen so wide (1,000 points, 50 pixels: 4 kB), or
// a placeable wmf polygon (32,000 points: 128 kB).
inline std::vector<std::uint32_t> ZigzagPoints(int points, int side) {
    std::vector<std::uint32_t> packed;
    for (int i = 0; i < points; ++i) {
        const auto x = static_cast<std::uint32_t>(static_cast<long long>(i) * (side - 1) / std::max(1, points - 1));
        packed.push_back(x | (static_cast<std::uint32_t>(i % 2 ? side - 1 : 0) << 16));
    }
    return packed;
}
inline std::vector<unsigned char> EmfZigzag(int points, int side, int penWidth = 0) {
    std::vector<SEmfRecord> r = EmfRedFill();
    if (penWidth > 0) r.push_back({38, {2, 0, static_cast<std::uint32_t>(penWidth), 0, 0xFF0000}}), r.push_back({37, {2}});
    const auto last = static_cast<std::uint32_t>(side - 1);
    SEmfRecord shape{penWidth > 0 ? 87u : 86u, {0, 0, last, last, static_cast<std::uint32_t>(points)}};
    const std::vector<std::uint32_t> packed = ZigzagPoints(points, side);
    shape.values.insert(shape.values.end(), packed.begin(), packed.end());
    r.push_back(shape);
    return EmfOf(r, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side));
}
inline std::vector<unsigned char> WmfZigzagPolygon(int points, int side) {
    SBytes o;
    const auto polygonWords = static_cast<std::uint32_t>(4 + 2 * points);
    const auto u = static_cast<unsigned>(side);
    const std::size_t start = WmfHeads(o, u, u, std::max<std::uint32_t>(8, polygonWords));
    auto record = [&o](unsigned function, std::initializer_list<unsigned> words) { WmfRecord(o, function, words); };
    WmfRedFillRecords(o, u, u);
    o.U32(polygonWords), o.U16(0x0324), o.U16(static_cast<unsigned>(points));
    for (std::uint32_t p : ZigzagPoints(points, side)) o.U16(p & 0xFFFF), o.U16(p >> 16);
    record(0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}

// A placeable wmf of 10 x 10 units (or the side given), at so many pixels a
// unit (96: 960 x 960 pixels), one red shape with no pen reaching from -reach
// to +reach units each way, far past the picture (a 126-byte rectangle of
// 32,000 units at 96 pixels a unit filled for hours; a 134-byte pie of
// 32,000 units on a picture of 1000 units at a pixel each drew for seconds).
// The shape by its function: 0x041B rectangle, 0x061C round rectangle,
// 0x0324 polygon (a diamond), 0x0538 polypolygon (the diamond and a triangle
// wholly beyond the picture's top left), 0x081A pie, 0x0418 ellipse. A
// count repeats it.
inline std::vector<unsigned char> WmfPastThePicture(unsigned function, int reach, unsigned pixelsPerUnit = 96,
                                                    int count = 1, unsigned side = 10) {
    SBytes o;
    const std::size_t start = WmfHeads(o, side, side, 24, 96 / pixelsPerUnit);
    auto record = [&o](unsigned f, std::initializer_list<unsigned> words) { WmfRecord(o, f, words); };
    const unsigned lo = static_cast<unsigned>(-reach) & 0xFFFF, hi = static_cast<unsigned>(reach) & 0xFFFF;
    WmfRedFillRecords(o, side, side);
    for (int i = 0; i < count; ++i) {
        if (function == 0x041B || function == 0x0418) record(function, {hi, hi, lo, lo});
        else if (function == 0x061C) record(function, {4, 4, hi, hi, lo, lo});
        else if (function == 0x081A) record(function, {lo, hi, hi, hi, hi, hi, lo, lo});
        else if (function == 0x0538)
            record(function, {2, 4, 3, 5, lo, hi, 5, 5, hi, lo, 5, lo, lo, (lo + 10) & 0xFFFF, lo, lo, (lo + 10) & 0xFFFF});
        else record(0x0324, {4, 5, lo, hi, 5, 5, hi, lo, 5});
    }
    record(0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}

// An emf of side x side whose region of so many rectangles stands as a
// staircase (thin bars apart, each starting a step lower and further right
// than the one before and reaching the bottom: the region's bands hold half
// the square of them) and is framed by the red brush so many pixels wide
// and high, so many times (1,024 rectangles: 16.6 kB).
inline std::vector<unsigned char> EmfFramedStaircase(int rects, int side, int frame, int times = 1) {
    std::vector<SEmfRecord> r = EmfRedFill();
    const auto last = static_cast<std::uint32_t>(side - 1);
    const auto n = static_cast<std::uint32_t>(rects);
    SEmfRecord framed{72, {0, 0, last, last, 32 + 16 * n, 1, static_cast<std::uint32_t>(frame),
                           static_cast<std::uint32_t>(frame), 32, 1, n, 16 * n, 0, 0, last, last}};
    for (int i = 0; i < rects; ++i) {
        const auto step = static_cast<std::uint32_t>(static_cast<long long>(i) * side / rects);
        framed.values.insert(framed.values.end(), {step, step, step + 1, last});
    }
    r.insert(r.end(), static_cast<std::size_t>(times), framed);
    return EmfOf(r, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side));
}

// An emf of side x side with a polyline of so many segments zigzagging
// between the top and the bottom row under a blue pen one pixel wide,
// solid or dashed (250,000 segments: 1 MB, 10^9 pixels of line).
inline std::vector<unsigned char> EmfThinZigzagLine(int segments, int side, bool dashed) {
    std::vector<SEmfRecord> r = EmfRedFill();
    r.push_back({38, {2, dashed ? 1u : 0u, 1, 0, 0xFF0000}}), r.push_back({37, {2}});
    const auto last = static_cast<std::uint32_t>(side - 1);
    SEmfRecord line{87, {0, 0, last, last, static_cast<std::uint32_t>(segments + 1)}};
    const std::vector<std::uint32_t> packed = ZigzagPoints(segments + 1, side);
    line.values.insert(line.values.end(), packed.begin(), packed.end());
    r.push_back(line);
    return EmfOf(r, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side));
}

// An emf of side x side with so many gradient-shaded triangles each over
// half the picture (red, green and blue corners).
inline std::vector<unsigned char> EmfTriangleGradients(int count, int side) {
    std::vector<SEmfRecord> r;
    const auto s = static_cast<std::uint32_t>(side);
    for (int i = 0; i < count; ++i)
        r.push_back({118, {0, 0, s, s, 3, 1, 2,
                           0, 0, 0xFF00, 0,        // a point, red and green, blue and alpha (16 bits each)
                           s, 0, 0xFF000000u, 0,
                           0, s, 0, 0xFF00,
                           0, 1, 2}});
    return EmfOf(r, s, s);
}

// An emf of side x side with one POLYPOLYGON16 of so many small red
// triangles, two pixels apart in rows across the picture (100,000: 1.6 MB).
inline std::vector<unsigned char> EmfSmallTriangles(int count, int side) {
    std::vector<SEmfRecord> r = EmfRedFill();
    const auto n = static_cast<std::uint32_t>(count);
    const auto last = static_cast<std::uint32_t>(side - 1);
    SEmfRecord shapes{91, {0, 0, last, last, n, 3 * n}};
    shapes.values.insert(shapes.values.end(), n, 3);
    const int across = std::max(1, (side - 4) / 6);
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<std::uint32_t>((i % across) * 6), y = static_cast<std::uint32_t>((i / across) * 6 % (side - 4));
        shapes.values.insert(shapes.values.end(), {x | (y << 16), (x + 4) | (y << 16), (x + 2) | ((y + 4) << 16)});
    }
    r.push_back(shapes);
    return EmfOf(r, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side));
}
// A placeable wmf of side x side units at 96 an inch (960: 960 x 960 pixels)
// holding one red POLYPOLYGON of so many rings of so many points each: three
// point rings are small triangles in rows across the picture (14,000 of
// them, 196 kB, corrupted the heap in libwmf's gd layer and ended the
// program), longer ones circles round the picture's middle (two of 32,767
// points did too).
inline std::vector<unsigned char> WmfRings(int rings, int points, unsigned side = 960) {
    SBytes o;
    const auto n = static_cast<std::uint32_t>(rings), each = static_cast<std::uint32_t>(points);
    const std::uint32_t words = 3 + 1 + n + 2 * n * each;
    const std::size_t start = WmfHeads(o, side, side, std::max<std::uint32_t>(8, words));
    auto record = [&o](unsigned f, std::initializer_list<unsigned> w) { WmfRecord(o, f, w); };
    WmfRedFillRecords(o, side, side);
    o.U32(words), o.U16(0x0538), o.U16(n);
    for (std::uint32_t i = 0; i < n; ++i) o.U16(each);
    const int across = std::max(1, static_cast<int>(side) / 6);
    for (int r = 0; r < rings; ++r) {
        if (points == 3) {
            const unsigned x = static_cast<unsigned>((r % across) * 6), y = static_cast<unsigned>((r / across) * 6 % (side - 4));
            for (const auto& [px, py] : {std::pair{x, y}, {x + 4, y}, {x + 2, y + 4}}) o.U16(px), o.U16(py);
            continue;
        }
        const double radius = side * (0.45 - 0.1 * r / std::max(1, rings));
        for (int i = 0; i < points; ++i) {
            const double a = 6.283185307179586 * i / points;
            o.U16(static_cast<unsigned>(side / 2.0 + radius * std::cos(a)) & 0xFFFF);
            o.U16(static_cast<unsigned>(side / 2.0 + radius * std::sin(a)) & 0xFFFF);
        }
    }
    record(0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}

// A placeable wmf of side x side units at 96 an inch whose ellipse over the
// whole picture, outlined by a black pen so many units wide and filled with
// the white brush it starts with, comes so many times (three under a pen of
// 32,000 on 1000 x 1000: 132 bytes, refused after seconds).
inline std::vector<unsigned char> WmfWidePenShapes(int count, unsigned side, unsigned penWidth) {
    SBytes o;
    const std::size_t start = WmfHeads(o, side, side);
    auto record = [&o](unsigned f, std::initializer_list<unsigned> w) { WmfRecord(o, f, w); };
    record(0x020B, {0, 0});
    record(0x020C, {side, side});
    record(0x02FA, {0, penWidth, 0, 0, 0});  // pen: solid black
    record(0x012D, {0});
    for (int i = 0; i < count; ++i) record(0x0418, {side, side, 0, 0});
    record(0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}

// An emf record of a text in UTF-16 at (x, y): bounds, graphics mode,
// scales, then the text record (reference, count, string offset, options,
// clip box, no advances) and the string, padded to whole words.
inline SEmfRecord EmfWideText(int x, int y, const std::u16string& text) {
    SEmfRecord r{84, {0, 0, 0, 0, 1, 0, 0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                      static_cast<std::uint32_t>(text.size()), 76, 0, 0, 0, 0, 0, 0}};
    for (std::size_t i = 0; i < text.size(); i += 2)
        r.values.push_back(text[i] | (i + 1 < text.size() ? std::uint32_t{text[i + 1]} << 16 : 0u));
    return r;
}

// A font of handle 3 so many pixels high (bold, the default face, the
// character set given), selected, its texts drawn transparent and top-aligned.
inline std::vector<SEmfRecord> EmfFont(int height, unsigned charset = 1) {
    return {{82, {3, static_cast<std::uint32_t>(height), 0, 0, 0, 700, charset << 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                  0, 0, 0, 0, 0}},
            {37, {3}},
            {18, {1}}};
}

// An emf of side x side with so many texts of so many "W" in a font of so
// many pixels, a line apart down the picture, under a world transform of
// the scale given (200 texts of 40 at 2000 pixels times two over 4000 x
// 4000 were refused after 4.6 s; at 2000 pixels after 3.2 s).
inline std::vector<unsigned char> EmfLargeTexts(int texts, int chars, int height, float scale, int side = 4000) {
    std::vector<SEmfRecord> r = EmfFont(height);
    r.push_back({35, {FloatBits(scale), 0, 0, FloatBits(scale), 0, 0}});
    const std::u16string line(static_cast<std::size_t>(chars), u'W');
    for (int i = 0; i < texts; ++i) r.push_back(EmfWideText(0, static_cast<int>(i * (side / scale) / texts), line));
    return EmfOf(r, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side));
}

// A placeable wmf of 1000 x 1000 whose object table has 65,535 places and
// which makes so many brushes, none deleted, each selected, then fills a
// small square (60,000: 1.3 MB).
inline std::vector<unsigned char> WmfManyObjects(int brushes) {
    SBytes o;
    const std::size_t start = WmfHeads(o, 1000, 1000, 8, 96, 0xFFFF);
    WmfRecord(o, 0x020B, {0, 0});
    WmfRecord(o, 0x020C, {1000, 1000});
    for (int i = 0; i < brushes; ++i) {
        WmfRecord(o, 0x02FC, {0, static_cast<unsigned>(i) & 0xFF, 0, 0});
        WmfRecord(o, 0x012D, {static_cast<unsigned>(i) & 0xFFFF});
    }
    WmfRecord(o, 0x041B, {20, 20, 10, 10});
    WmfRecord(o, 0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}

// An emf of side x side with one text of so many characters at a font of
// 20 pixels across its middle: "W" in UTF-16, or "中" in GBK as one-byte text
// of the GB2312 character set (500,000 of either: 1 MB).
inline std::vector<unsigned char> EmfLongText(int chars, bool gbk, int side = 4000) {
    std::vector<SEmfRecord> r = EmfFont(20, gbk ? 134 : 1);
    const auto n = static_cast<std::uint32_t>(gbk ? 2 * chars : chars);
    SEmfRecord text{gbk ? 83u : 84u, {0, 0, 0, 0, 1, 0, 0, 0, static_cast<std::uint32_t>(side / 2), n, 76, 0, 0, 0, 0, 0, 0}};
    for (int i = 0; i < chars; i += 2) text.values.push_back(gbk ? 0xD0D6D0D6u : 'W' | ('W' << 16));
    r.push_back(text);
    return EmfOf(r, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side));
}

// An emf of side x side framed by a black one-pixel border round the
// picture, then so many red flood fills from its middle up to the border
// (64 of them on 4000 x 4000: 2.8 s; 8 drew in 2.4 s).
inline std::vector<unsigned char> EmfBorderFloods(int count, int side = 4000) {
    const auto s = static_cast<std::uint32_t>(side);
    std::vector<SEmfRecord> r = {{38, {2, 0, 1, 0, 0x000000}}, {37, {2}}, {37, {0x80000005}},  // black pen, no brush
                                 {43, {0, 0, s - 1, s - 1}},
                                 {39, {1, 0, 0x0000FF, 0}}, {37, {1}}};
    r.insert(r.end(), static_cast<std::size_t>(count), SEmfRecord{53, {s / 2, s / 2, 0x000000, 0}});
    return EmfOf(r, s, s);
}

// An emf of side x side with so many full circles of a one-pixel blue pen,
// solid or dashed, over the whole picture, drawn as arcs from a point back
// to itself (20,000 of them on 4000 x 4000: 2.9 s).
inline std::vector<unsigned char> EmfFullCircleArcs(int count, int side = 4000, bool dashed = false) {
    const auto s = static_cast<std::uint32_t>(side);
    std::vector<SEmfRecord> r = {{38, {2, dashed ? 1u : 0u, 1, 0, 0xFF0000}}, {37, {2}}};
    r.insert(r.end(), static_cast<std::size_t>(count), SEmfRecord{45, {0, 0, s, s, s, s / 2, s, s / 2}});
    return EmfOf(r, s, s);
}

// So many gradient triangles as EmfTriangleGradients, drawn in units of a
// hundredth under a world transform of 100: each over the whole of 4000 x
// 4000 (sixteen took 2.9 s).
inline std::vector<unsigned char> EmfScaledTriangleGradients(int count, int side = 4000) {
    const auto s = static_cast<std::uint32_t>(side), u = static_cast<std::uint32_t>(2 * side / 100);
    std::vector<SEmfRecord> r = {{35, {FloatBits(100), 0, 0, FloatBits(100), 0, 0}}};
    for (int i = 0; i < count; ++i)
        r.push_back({118, {0, 0, s, s, 3, 1, 2, 0, 0, 0xFF00, 0, u, 0, 0xFF000000u, 0, 0, u, 0, 0xFF00, 0, 1, 2}});
    return EmfOf(r, s, s);
}

// A photograph-like picture of side x side: one 24-bit bitmap of as many
// pixels (a smooth mix of colours) stretched over the picture by
// STRETCHDIBITS (2000 x 2000: 12 MB). It draws.
inline std::vector<unsigned char> EmfPhoto(int side = 2000) {
    const auto s = static_cast<std::uint32_t>(side);
    const std::uint32_t row = (s * 3 + 3) / 4 * 4;
    std::vector<std::uint32_t> v = {0, 0, s - 1, s - 1, 0, 0, 0, 0, s, s, 80, 40, 120, row * s, 0, 0x00CC0020, s, s,
                                    40, s, s, 1 | (24u << 16), 0, row * s, 0, 0, 0, 0};
    std::vector<unsigned char> bits(static_cast<std::size_t>(row) * s, 0);
    for (std::uint32_t y = 0; y < s; ++y)
        for (std::uint32_t x = 0; x < s; ++x) {
            unsigned char* p = bits.data() + static_cast<std::size_t>(y) * row + x * 3;
            p[0] = static_cast<unsigned char>(x * 255 / s), p[1] = static_cast<unsigned char>(y * 255 / s);
            p[2] = static_cast<unsigned char>((x + y) * 127 / s);
        }
    for (std::size_t i = 0; i < bits.size(); i += 4)
        v.push_back(bits[i] | bits[i + 1] << 8 | bits[i + 2] << 16 | std::uint32_t{bits[i + 3]} << 24);
    return EmfOf({{81, v}}, s, s);
}

// So many small shapes over side x side, in rows: ellipses of 16 pixels
// filled red and outlined in a blue pen of two, in an emf or a placeable wmf
// (5,000 of them: a drawing as it comes, which draws).
inline std::vector<unsigned char> SmallShapes(int count, bool wmf, int side = 2000) {
    const int across = std::max(1, side / 20);
    auto at = [&](int i) { return std::pair{(i % across) * 20 + 2, (i / across) * 20 % (side - 18) + 2}; };
    if (!wmf) {
        std::vector<SEmfRecord> r = EmfRedFill();
        r.push_back({38, {2, 0, 2, 0, 0xFF0000}}), r.push_back({37, {2}});
        for (int i = 0; i < count; ++i) {
            const auto [x, y] = at(i);
            r.push_back({42, {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x + 16),
                              static_cast<std::uint32_t>(y + 16)}});
        }
        return EmfOf(r, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side));
    }
    SBytes o;
    const auto u = static_cast<unsigned>(side);
    const std::size_t start = WmfHeads(o, u, u);
    auto record = [&o](unsigned f, std::initializer_list<unsigned> w) { WmfRecord(o, f, w); };
    record(0x020B, {0, 0});
    record(0x020C, {u, u});
    record(0x02FC, {0, 0x00FF, 0x0000, 0});
    record(0x012D, {0});
    record(0x02FA, {0, 2, 0, 0, 0x00FF});  // pen: solid blue, two wide
    record(0x012D, {1});
    for (int i = 0; i < count; ++i) {
        const auto [x, y] = at(i);
        record(0x0418, {static_cast<unsigned>(y + 16), static_cast<unsigned>(x + 16), static_cast<unsigned>(y),
                        static_cast<unsigned>(x)});
    }
    record(0x0000, {});
    o.Put32(start + 6, static_cast<std::uint32_t>((o.b.size() - start) / 2));
    return o.b;
}
}  // namespace picture_fixture
