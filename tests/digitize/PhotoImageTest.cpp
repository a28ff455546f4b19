// The photo window's picture: geometry, pixels, colour kinds, expansion,
// thinning and the hostile BMP reader.
#include "digitize/BmpWriter.h"
#include "digitize/photo/OPRImage.h"
#include "platform/Picture.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Goes through WriteBmp so a test can state header fields, table and pixels and let the file bytes
// follow from them. Returns LoadBytes' own result, 1 when the picture was read and 0 when it was
// refused. The byte vector ends with this call, and the tests read the image afterwards.
int Load(COPRImage& image, const CBmpFields& f) {
    const std::vector<uint8_t> bytes = WriteBmp(f);
    return image.LoadBytes(bytes.data(), bytes.size());
}

// Entry k is k in all three colour bytes, so 7 gives 0x070707. A pixel's index then reads back as
// a grey of the same value, which lets tests compare colours with stored bytes directly.
std::vector<uint32_t> GreyRamp() {
    std::vector<uint32_t> t;
    for (uint32_t k = 0; k < 256; ++k) t.push_back(k | k << 8 | k << 16);
    return t;
}

// An image that was never created still has a kind, two-colour, so the kind alone can't tell a
// caller that there is a picture. The 77 is a marker: GetImageInfo must not write to the struct
// when the image is empty.
TEST(PhotoImage, NewImageIsEmptyAndLeavesTheInfoAlone) {
    COPRImage image;
    EXPECT_EQ(image.IsEmpty(), 1);
    EXPECT_EQ(ClassifyPicture(image), OPR_KIND_TWO_COLOUR);
    COPRImageInfo info;
    info.width = 77;
    GetImageInfo(image, info);
    EXPECT_EQ(info.width, 77);
}

// Rows are padded to whole groups of four bytes. A width of 33 at 1 bit needs 5 bytes and takes 8;
// a width of 3 at 24 bits needs 9 and takes 12. Only depths up to 8 bits have a colour table, of 2
// to the power of the depth.
TEST(PhotoImage, GeometryPerBitCount) {
    const struct {
        int width, bits, stride, colours;
    } kCases[] = {{3, 24, 12, 0}, {9, 1, 4, 2}, {33, 1, 8, 2}, {9, 4, 8, 16}, {5, 8, 8, 256}, {3, 16, 8, 0}, {3, 32, 12, 0}};
    for (const auto& c : kCases) {
        COPRImage image;
        image.Create(c.width, 2, c.bits);
        EXPECT_EQ(image.GetStride(), c.stride) << c.width << "x" << c.bits;
        EXPECT_EQ(image.GetColourCount(), c.colours) << c.bits;
        EXPECT_EQ(image.GetImageSize(), 2 * c.stride);
    }
}

TEST(PhotoImage, PixelsReadFromTheirBitsBottomUp) {
    COPRImage rgb;
    rgb.Create(3, 2, 24);
    BYTE* p = rgb.PixelAddress(1, 0);  // the top row is stored last
    // Row 0 of two is the second stored row, one stride of 12 bytes in, and pixel 1 lies 3 bytes
    // further, at offset 15.
    EXPECT_EQ(p, rgb.Bits().data() + 12 + 3);
    // The stored order is blue, green, red, the reverse of RGB()'s arguments.
    p[0] = 10, p[1] = 20, p[2] = 30;
    EXPECT_EQ(rgb.GetPixel(1, 0), RGB(30, 20, 10));
    // Row 1 is the bottom row and starts at offset 0, so pixel 2 takes bytes 6 to 8, with blue at
    // 6 and red at 8.
    rgb.SetPixel(2, 1, RGB(1, 2, 3));
    EXPECT_EQ(rgb.Bits()[6], 3);
    EXPECT_EQ(rgb.Bits()[8], 1);

    const COPRRgbQuad table2[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    COPRImage mono;
    mono.Create(16, 1, 1);
    mono.SetColorTable(0, 2, table2);
    // The highest bit of a byte is its leftmost pixel. 0x40 is the second bit from the left in
    // byte 1, hence pixel 8 + 1.
    mono.Bits()[1] = 0x40;  // pixel 9
    for (int x = 0; x < 16; ++x) EXPECT_EQ(mono.GetPixel(x, 0), x == 9 ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x;

    COPRRgbQuad table16[16] = {};
    table16[0xA] = {1, 2, 3, 0};
    table16[0x5] = {4, 5, 6, 0};
    COPRImage sixteen;
    sixteen.Create(6, 1, 4);
    sixteen.SetColorTable(0, 16, table16);
    // The high half of the byte is the left pixel: 0xA is pixel 4 and 0x5 is pixel 5. The two
    // table entries differ, so swapped halves would show.
    sixteen.Bits()[2] = 0xA5;  // pixels 4 and 5
    EXPECT_EQ(sixteen.GetPixel(4, 0), RGB(3, 2, 1));
    EXPECT_EQ(sixteen.GetPixel(5, 0), RGB(6, 5, 4));
}

// At 8 bits the kind comes from the palette's contents, and the boundaries between kinds are
// narrow. A full ramp from 0 to 255 is grey, yet one repeated step makes it an ordinary palette.
TEST(PhotoImage, ColourKindsOfPalettes) {
    std::vector<COPRRgbQuad> t(256);
    for (int k = 0; k < 256; ++k) t[k] = {BYTE(k), BYTE(k), BYTE(k), 0};
    EXPECT_EQ(ClassifyPalette(t.data()), OPR_KIND_GREY);
    std::vector<COPRRgbQuad> step = t;
    step[100] = step[99];  // one repeated grey step
    EXPECT_EQ(ClassifyPalette(step.data()), OPR_KIND_PALETTE);
    // The other 255 entries stay black from value initialisation, so the table holds exactly black
    // and white.
    std::vector<COPRRgbQuad> bw(256);
    bw[1] = {255, 255, 255, 0};
    EXPECT_EQ(ClassifyPalette(bw.data()), OPR_KIND_TWO_COLOUR);
    // Fifteen different non-black entries and the black of the rest make sixteen colours, the most
    // this kind is tested with.
    std::vector<COPRRgbQuad> fifteen(256);
    for (int k = 1; k <= 15; ++k) fifteen[k] = {BYTE(k * 10), 0, 0, 0};
    EXPECT_EQ(ClassifyPalette(fifteen.data()), OPR_KIND_SIXTEEN_COLOUR);

    const struct {
        int bits, kind;
    } kPictures[] = {{1, OPR_KIND_TWO_COLOUR}, {4, OPR_KIND_SIXTEEN_COLOUR}, {16, OPR_KIND_TRUE_COLOUR},
                     {24, OPR_KIND_TRUE_COLOUR}, {32, OPR_KIND_TRUE_COLOUR}};
    // No table is set here: at these depths the kind follows from the bit count alone. Only the
    // 8-bit picture below needs its palette looked at.
    for (const auto& c : kPictures) {
        COPRImage image;
        image.Create(2, 2, c.bits);
        EXPECT_EQ(ClassifyPicture(image), c.kind) << c.bits;
    }
    COPRImage grey;
    grey.Create(2, 2, 8);
    grey.SetColorTable(0, 256, t.data());
    EXPECT_EQ(ClassifyPicture(grey), OPR_KIND_GREY);
}

TEST(PhotoImage, ExpandsOnlyTwoAndSixteenColourPictures) {
    const COPRRgbQuad table2[2] = {{0, 0, 0, 0}, {9, 8, 7, 0}};
    COPRImage mono;
    mono.Create(10, 2, 1);
    mono.SetColorTable(0, 2, table2);
    // The bottom row is stored first, so these bytes belong to y = 1. 0x81 sets the first and last
    // bits of the byte.
    mono.Bits()[0] = 0x81;  // bottom row: pixels 0 and 7
    mono.Bits()[1] = 0x40;  // pixel 9
    COPRImage wide;
    ExpandTo8Bits(wide, mono);
    ASSERT_EQ(wide.GetBitCount(), 8);
    ASSERT_EQ(wide.GetWidth(), 10);
    // After expansion each pixel is one byte holding its old palette index, so stepping by x from
    // the row's start reads the indices themselves and not the colours.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(*(wide.PixelAddress(0, 1) + x), (x == 0 || x == 7 || x == 9) ? 1 : 0) << x;
    std::vector<COPRRgbQuad> table(256);
    wide.GetColorTable(0, 256, table.data());
    EXPECT_EQ(table[1], table2[1]);
    // The two old entries keep their places and the rest of the 256 must be zero, with nothing
    // left over from earlier memory.
    for (int k = 2; k < 256; ++k) EXPECT_EQ(table[k], COPRRgbQuad()) << k;

    // The same image as destination.
    ExpandTo8Bits(mono, mono);
    EXPECT_EQ(mono.GetBitCount(), 8);
    EXPECT_EQ(mono.GetPixel(9, 1), RGB(7, 8, 9));

    // Pictures of 8 bits or more are not copied: a separate destination stays empty, and an image
    // passed as both source and destination keeps its depth and bytes. A caller must therefore not
    // count on the destination being filled.
    for (int bits : {8, 24}) {
        COPRImage image;
        image.Create(3, 3, bits);
        image.Bits()[0] = 42;
        COPRImage dest;
        ExpandTo8Bits(dest, image);
        EXPECT_EQ(dest.IsEmpty(), 1) << bits;
        ExpandTo8Bits(image, image);
        EXPECT_EQ(image.GetBitCount(), bits);
        EXPECT_EQ(image.Bits()[0], 42);
    }
}

// Lets ThinMask's cases be written as text, '#' for a set cell. There must be at least one row and
// all rows must be as long as the first, since the width is taken from it.
std::vector<std::string> Thin(std::vector<std::string> rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::vector<std::vector<int>> cells(h, std::vector<int>(w));
    std::vector<int*> ptrs;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) cells[i][j] = rows[i][j] == '#' ? 1 : 0;
        // These pointers stay good because cells already has its final size and no row is resized
        // afterwards.
        ptrs.push_back(cells[i].data());
    }
    ThinMask(ptrs.data(), w, h);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) rows[i][j] = cells[i][j] ? '#' : '.';
    return rows;
}

TEST(PhotoImage, ThinsToLinesOneCellWide) {
    const struct {
        const char* name;
        std::vector<std::string> in, out;
    } kCases[] = {
        {"single cell", {".....", "..#..", "....."}, {".....", "..#..", "....."}},
        {"horizontal line", {".......", ".#####.", "......."}, {".......", ".#####.", "......."}},
        {"diagonal line", {".....", ".#...", "..#..", "...#.", "....."}, {".....", ".#...", "..#..", "...#.", "....."}},
        {"corner", {".....", ".###.", ".#...", ".#...", "....."}, {".....", "..##.", ".#...", ".#...", "....."}},
        {"solid square", {".....", ".###.", ".###.", ".###.", "....."}, {".....", ".....", "..#..", ".....", "....."}},
        {"bar two high", {"........", ".######.", ".######.", "........"},
         {"........", "........", "..####..", "........"}},
        {"full mask", {"####", "####", "####"}, {"####", "####", "####"}},
        {"border cells stay", {"#...#", ".....", "#...#"}, {"#...#", ".....", "#...#"}},
    };
    // Cells on the mask's edge stay, and in the full mask so do the two inner ones. Elsewhere
    // lines one cell wide keep their ends, a corner loses its corner cell, and a bar of 6 by 2
    // shrinks to 4 cells in its lower row.
    for (const auto& c : kCases) EXPECT_EQ(Thin(c.in), c.out) << c.name;
}

TEST(PhotoBmpReader, EveryBitCountReadsItsFirstPixel) {
    const struct {
        uint16_t bits;
        std::vector<uint8_t> firstRow;
        std::vector<uint32_t> table;
        COLORREF expected;
    } kCases[] = {
        {1, {0x80, 0, 0, 0}, {0, 0xFFFFFF}, RGB(255, 255, 255)},
        {4, {0x30, 0, 0, 0}, std::vector<uint32_t>(16, 0x102030), RGB(0x10, 0x20, 0x30)},
        {8, {7, 0, 0, 0}, GreyRamp(), RGB(7, 7, 7)},
        {16, {0x00, 0x7C, 0, 0}, {}, RGB(255, 0, 0)},  // 5-5-5: red all set
        {24, {10, 20, 30, 0}, {}, RGB(30, 20, 10)},
        {32, {10, 20, 30, 99}, {}, RGB(30, 20, 10)},
    };
    // One pixel of width takes a stride of 4 at each of these depths, which is why each firstRow
    // has four bytes. At 16 bits 0x00, 0x7C is the little-endian value 0x7C00, whose five red bits
    // scale from 31 to 255. At 32 bits the fourth byte, 99, has no effect on the colour.
    for (const auto& c : kCases) {
        CBmpFields f;
        f.width = 1;
        f.height = 2;
        f.bitCount = c.bits;
        f.table = c.table;
        const int stride = BmpStride(1, c.bits);
        f.pixels.assign(static_cast<std::size_t>(2 * stride), 0);
        // The first stored row is the bottom one: (0, 0) is the second.
        std::copy(c.firstRow.begin(), c.firstRow.begin() + stride, f.pixels.begin() + stride);
        COPRImage image;
        ASSERT_EQ(Load(image, f), 1) << c.bits;
        EXPECT_EQ(image.GetBitCount(), c.bits);
        EXPECT_EQ(image.GetPixel(0, 0), c.expected) << c.bits;
    }
}

TEST(PhotoBmpReader, TopDownRowsAndLongHeaders) {
    CBmpFields f;
    f.width = 1;
    // A negative height means the top row is stored first. The image reports 2, and y = 0 still
    // means the top.
    f.height = -2;
    f.pixels = {1, 2, 3, 0, 4, 5, 6, 0};  // top row first
    COPRImage image;
    ASSERT_EQ(Load(image, f), 1);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetPixel(0, 0), RGB(3, 2, 1));
    EXPECT_EQ(image.GetPixel(0, 1), RGB(6, 5, 4));

    // The colour table starts after the header's stated size. A reader that assumed 40 bytes would
    // look for entry 3 inside these longer headers and get a wrong colour.
    for (uint32_t header : {108u, 124u}) {
        CBmpFields p;
        p.width = 1;
        p.height = 1;
        p.bitCount = 8;
        p.headerSize = header;
        p.table = std::vector<uint32_t>(256, 0);
        p.table[3] = 0x00AABBCC;
        p.pixels = {3, 0, 0, 0};
        COPRImage pal;
        ASSERT_EQ(Load(pal, p), 1) << header;
        EXPECT_EQ(pal.GetPixel(0, 0), RGB(0xAA, 0xBB, 0xCC)) << header;
    }
}

TEST(PhotoBmpReader, CutFilesLoadWithTheMissingBytesZero) {
    CBmpFields f;
    f.width = 2;
    f.height = 2;
    f.bitCount = 8;
    f.table = GreyRamp();
    f.pixels = {50, 60, 0, 0, 70, 80, 0, 0};
    std::vector<uint8_t> bytes = WriteBmp(f);
    // Cut inside the second stored row: its second pixel is lost.
    bytes.resize(bytes.size() - 3);
    COPRImage image;
    ASSERT_EQ(image.LoadBytes(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(image.GetPixel(0, 0), RGB(70, 70, 70));
    EXPECT_EQ(image.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(image.GetPixel(1, 1), RGB(60, 60, 60));

    // Cut inside the table: the entries present hold, the rest are black.
    bytes = WriteBmp(f);
    // Leaves 54 header bytes, 100 whole entries and half of entry 100. The half entry counts as
    // absent and must read as zero, although its two bytes were there.
    bytes.resize(54 + 4 * 100 + 2);
    ASSERT_EQ(image.LoadBytes(bytes.data(), bytes.size()), 1);
    COPRRgbQuad entries[256];
    image.GetColorTable(0, 256, entries);
    EXPECT_EQ(entries[99], (COPRRgbQuad{99, 99, 99, 0}));
    EXPECT_EQ(entries[100], COPRRgbQuad());
    EXPECT_EQ(image.GetPixel(0, 0), RGB(0, 0, 0));  // no pixel bytes at all
}

TEST(PhotoBmpReader, RefusedHeadersLeaveTheImageAsItWas) {
    auto base = [] {
        CBmpFields f;
        f.width = 2;
        f.height = 2;
        f.pixels.assign(16, 9);
        return f;
    };
    const struct {
        const char* name;
        void (*change)(CBmpFields&);
    } kCases[] = {
        {"compressed", [](CBmpFields& f) { f.compression = 1; }},
        {"no BM", [](CBmpFields& f) { f.magic = "MB"; }},
        {"width 0", [](CBmpFields& f) { f.width = 0; }},
        {"width -1", [](CBmpFields& f) { f.width = -1; }},
        {"height 0", [](CBmpFields& f) { f.height = 0; }},
        {"height of INT_MIN", [](CBmpFields& f) { f.height = INT32_MIN; }},
        {"beyond the cap", [](CBmpFields& f) { f.width = 50000, f.height = 1000; }},
        {"sides overflowing 32 bits", [](CBmpFields& f) { f.width = INT32_MAX, f.height = INT32_MAX; }},
        {"two bits", [](CBmpFields& f) { f.bitCount = 2; }},
        {"short header", [](CBmpFields& f) { f.headerSize = 12; }},
    };
    // Each case spoils one thing in a header that is otherwise good. Short pixel data would not
    // cause a refusal, as cut files load, so the huge sizes must be refused for the size itself.
    // The 5 x 5 picture shows that nothing is changed before the header is accepted.
    for (const auto& c : kCases) {
        COPRImage image;
        image.Create(5, 5, 8);
        CBmpFields f = base();
        c.change(f);
        EXPECT_EQ(Load(image, f), 0) << c.name;
        EXPECT_EQ(image.GetWidth(), 5) << c.name;
        EXPECT_EQ(image.GetBitCount(), 8) << c.name;
    }
    COPRImage image;
    const std::vector<uint8_t> tiny = {'B', 'M', 0, 0};
    EXPECT_EQ(image.LoadBytes(tiny.data(), tiny.size()), 0);
    EXPECT_EQ(image.IsEmpty(), 1);
}

TEST(PhotoBmpReader, FilesAreTakenByTheirExtensionInAnyCase) {
    CTempDir dir;
    CBmpFields f;
    f.pixels.assign(static_cast<std::size_t>(3 * BmpStride(4, 24)), 0);
    const std::vector<uint8_t> bytes = WriteBmp(f);
    const std::string text(bytes.begin(), bytes.end());
    // All the files hold the same readable picture, so only the name decides, and only its last
    // extension counts.
    for (const char* name : {"a.bmp", "b.BMP", "c.Bmp", "d.jpg", "e", "f.bmp.png"}) dir.WriteFile(name, text);
    const struct {
        const char* name;
        int loads;
    } kCases[] = {{"a.bmp", 1}, {"b.BMP", 1}, {"c.Bmp", 1}, {"d.jpg", 0}, {"e", 0}, {"f.bmp.png", 0}, {"missing.bmp", 0}};
    for (const auto& c : kCases) {
        COPRImage image;
        image.Create(7, 7, 8);
        EXPECT_EQ(image.Load(dir.Path(c.name)), c.loads) << c.name;
        EXPECT_EQ(image.GetWidth(), c.loads ? 4 : 7) << c.name;
    }
}

TEST(PhotoBmpReader, EncodedPicturesReadBack) {
    CPixelImage pixels(5, 3);
    pixels.SetPixel(4, 2, RGB(1, 2, 3));
    COPRImage rgb;
    const std::vector<BYTE> bytes = EncodeBmp(pixels, nullptr);
    ASSERT_EQ(rgb.LoadBytes(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(rgb.GetBitCount(), 24);
    EXPECT_EQ(rgb.GetPixel(4, 2), RGB(1, 2, 3));
    EXPECT_EQ(rgb.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(rgb.Colours().Pixels(), pixels.Pixels());

    // Quads are blue first, so {3, 2, 1} is the RGB(1, 2, 3) of the one coloured pixel. The
    // encoder has to map that pixel to index 1 and the white ones to index 0.
    std::vector<COPRRgbQuad> table(256);
    table[0] = {255, 255, 255, 0};
    table[1] = {3, 2, 1, 0};
    const std::vector<BYTE> indexed = EncodeBmp(pixels, &table);
    COPRImage pal;
    ASSERT_EQ(pal.LoadBytes(indexed.data(), indexed.size()), 1);
    EXPECT_EQ(pal.GetBitCount(), 8);
    EXPECT_EQ(*pal.PixelAddress(4, 2), 1);
    EXPECT_EQ(pal.Colours().Pixels(), pixels.Pixels());
}

}  // namespace
