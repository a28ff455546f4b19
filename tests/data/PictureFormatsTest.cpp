// The picture formats without a writer on the system, each written field by
// field (the metafiles record by record): decoded pixels at known places and
// the picture's size, damaged and cut copies refused with the reason, the
// emf records the player passes over counted, and the picture window showing
// what the reader decoded.
#include "PictureFormatWriters.h"
#include "PictureFiles.h"
#include "PictureFolderTest.h"
#include "ShownPicture.h"
#include "common/FileWriters.h"
#include "common/QtTestApp.h"

#include "data/ui/StylePictureView.h"
#include "data/ui/StylePictureWnd.h"
#include "platform/Picture.h"
#include "platform/QtPainterDC.h"
#include "platform/SysColors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace {

using Bytes = std::vector<unsigned char>;
namespace pf = picture_fixture;

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

struct SPixel {
    int x, y;
    COLORREF colour;
};

struct SFixture {
    const char* name;
    Bytes bytes;
    // Known by their first bytes, so a name without the extension still reads.
    bool byContent;
    std::vector<SPixel> pixels;
    int skipped = 0;
    // A byte that makes the header one no reader takes: offset and value.
    std::size_t damageAt = 0;
    unsigned char damage = 0;
};

// Every fixture shows the square at (10, 10) to (19, 19) on white.
std::vector<SPixel> Square(COLORREF colour) {
    return {{10, 10, colour}, {19, 19, colour}, {15, 12, colour}, {9, 10, kWhite},
            {20, 19, kWhite}, {10, 20, kWhite}, {0, 0, kWhite},   {39, 29, kWhite}};
}

std::vector<SFixture> Fixtures() {
    std::vector<SPixel> emf = Square(kRed);
    emf.insert(emf.end(), {{30, 5, RGB(0, 0, 255)},   // the blue line
                           {30, 18, kRed},            // inside the triangle
                           {25, 14, RGB(0, 0, 255)},  // its outline's first corner
                           {3, 23, RGB(0, 255, 0)},   // the stretched bitmap
                           {5, 25, RGB(0, 255, 0)},
                           {6, 26, kWhite}});
    return {
        {"square.ico", pf::Ico(), true, Square(kRed), 0, 2, 7},
        {"top-down.tga", pf::Tga(true), false, Square(kRed), 0, 2, 99},
        {"bottom-up.tga", pf::Tga(false), false, Square(kRed), 0, 2, 99},
        {"coded.tga", pf::Tga(true, true), false, Square(kRed), 0, 2, 99},
        {"footer.tga", pf::Tga(false, false, true), false, Square(kRed), 0, 2, 99},
        {"mapped.tga", pf::TgaMapped(false), false, Square(kRed), 0, 2, 99},
        {"coded-mapped.tga", pf::TgaMapped(true), false, Square(kRed), 0, 2, 99},
        {"grey.tga", pf::TgaGrey(), false, Square(kBlack), 0, 2, 99},
        {"indexed.pcx", pf::Pcx8(), true, Square(kRed), 0, 0, 0x0B},
        {"rgb.pcx", pf::Pcx24(), true, Square(kRed), 0, 3, 3},
        {"square.wbmp", pf::Wbmp(), false, Square(kBlack), 0, 2, 0},
        {"rgb.ras", pf::Ras24(), true, Square(kRed), 0, 0, 0x58},
        {"coded.ras", pf::RasCoded8(), true, Square(kRed), 0, 23, 9},
        {"mono.ras", pf::Ras1(), true, Square(kBlack), 0, 15, 3},
        {"grey.pgx", pf::Pgx(false), true, Square(kBlack), 0, 3, 'X'},
        {"signed.pgx", pf::Pgx(true), true, Square(kBlack), 0, 3, 'X'},
        {"square.wmf", pf::Wmf(), true, Square(kRed), 0, 0, 0},
        {"drawing.emf", pf::Emf(), true, emf, 2, 40, 'X'},
    };
}

// The records the player once passed over, one case each after a red brush
// and no pen (the seeds of the emf fuzz target too): the pixels each draws.
struct SEmfCase {
    const char* name;
    const char* file;
    std::vector<pf::SEmfRecord> records;
    std::vector<SPixel> pixels;
    // How far each channel may stray from the colour asked (shaded and blended pixels).
    int tolerance = 0;
};

std::vector<SEmfCase> EmfPlayedRecordCases() {
    using pf::FloatBits;
    const COLORREF kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);
    const std::vector<pf::SEmfRecord> bluePen = {{38, {2, 0, 3, 0, 0xFF0000}}, {37, {2}}};
    const pf::SEmfRecord beginPath{59, {}}, endPath{60, {}};
    const pf::SEmfRecord square{43, {10, 10, 20, 20}}, whole{43, {0, 0, 40, 30}};
    // A region's data: its header (size, type, count, bytes, bounds), then its rectangles.
    auto region = [](std::vector<std::uint32_t> rects) {
        std::vector<std::uint32_t> v = {32, 1, static_cast<std::uint32_t>(rects.size() / 4),
                                        static_cast<std::uint32_t>(rects.size() * 4), 0, 0, 40, 30};
        v.insert(v.end(), rects.begin(), rects.end());
        return v;
    };
    auto with = [](std::vector<std::uint32_t> head, const std::vector<std::uint32_t>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<std::uint32_t> bitmap = pf::EmfGreenBitmap();
    const std::vector<std::uint32_t> band = region({10, 0, 15, 30});
    // Bounds, destination, raster operation, source origin, its transform,
    // background, usage, then the bitmap's offsets and sizes (from the record's start).
    const std::vector<std::uint32_t> patternBlit = {0, 0, 40, 30, 5, 5, 10, 10, 0x00F00021, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 0,  0,  0, 0, 0, 0};
    const std::vector<std::uint32_t> bitBlit = {0, 0, 40, 30, 2, 2, 2, 2, 0x00CC0020, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0,  0,  100, 40, 140, 16};
    const std::vector<std::uint32_t> stretchBlit = {0, 0, 40, 30, 30, 20, 4, 4, 0x00CC0020, 0, 0, 0, 0,
                                                    0, 0, 0,  0,  0,  0,  108, 40, 148, 16, 2, 2};
    // Bounds, destination, source origin and size, the bitmap, usage, first line, lines.
    const std::vector<std::uint32_t> setBits = {0, 0, 40, 30, 30, 2, 0, 0, 2, 2, 76, 40, 116, 16, 0, 0, 2};
    return {
        {"a rectangle inside a path bracket is not painted at once",
         "emf-path-unfilled.emf",
         {beginPath, square, endPath},
         {{15, 15, kWhite}}},
        {"the path filled",
         "emf-path-filled.emf", {beginPath, square, endPath, {62, {0, 0, 40, 30}}}, {{15, 15, kRed}, {9, 9, kWhite}}},
        {"a line path stroked with a blue pen 3 wide",
         "emf-path-stroked.emf",
         {bluePen[0], bluePen[1], beginPath, {27, {5, 5}}, {54, {35, 5}}, endPath, {64, {0, 0, 40, 30}}},
         {{20, 5, kBlue}, {20, 6, kBlue}, {20, 15, kWhite}, {3, 5, kWhite}}},
        {"a triangle closed in its path, stroked and filled",
         "emf-path-stroked-filled.emf",
         {bluePen[0], bluePen[1], beginPath, {27, {10, 10}}, {6, {0, 0, 0, 0, 2, 30, 10, 20, 25}}, {61, {}}, endPath,
          {63, {0, 0, 40, 30}}},
         {{20, 15, kRed}, {20, 10, kBlue}, {15, 17, kBlue}, {20, 27, kWhite}}},
        {"a clip rectangle cuts the square",
         "emf-clip-rect.emf", {{30, {0, 0, 15, 30}}, square}, {{12, 15, kRed}, {17, 15, kWhite}}},
        {"a clip rectangle moved right by 5 cuts the square there",
         "emf-clip-moved.emf",
         {{30, {0, 0, 12, 30}}, {26, {5, 0}}, square},
         {{15, 15, kRed}, {16, 15, kRed}, {18, 15, kWhite}, {12, 15, kRed}}},
        {"a clip moved by 3 of a page drawn twice as large moves 6 pixels",
         "emf-clip-moved-scaled.emf",
         {{35, {FloatBits(2), 0, 0, FloatBits(2), 0, 0}}, {30, {0, 0, 6, 15}}, {26, {3, 0}},
          {43, {5, 5, 10, 10}}},
         {{17, 15, kRed}, {18, 15, kWhite}, {19, 15, kWhite}}},
        {"an excluded rectangle leaves a hole",
         "emf-exclude-rect.emf",
         {{29, {12, 12, 18, 18}}, square},
         {{11, 11, kRed}, {19, 19, kRed}, {15, 15, kWhite}}},
        {"a clip saved around and restored",
         "emf-clip-restored.emf", {{33, {}}, {30, {0, 0, 1, 1}}, {34, {0xFFFFFFFF}}, square}, {{15, 15, kRed}}},
        {"an ellipse's path made the clip of a whole-frame fill",
         "emf-clip-path.emf",
         {beginPath, {42, {10, 10, 20, 20}}, endPath, {67, {5}}, whole},
         {{15, 15, kRed}, {10, 10, kWhite}, {30, 5, kWhite}}},
        {"a region made the clip, then taken away",
         "emf-clip-region.emf",
         {{75, with({48, 5}, band)}, {43, {0, 0, 40, 15}}, {75, {0, 5}}, {43, {0, 15, 40, 30}}},
         {{12, 5, kRed}, {20, 5, kWhite}, {20, 20, kRed}}},
        {"a region filled by a blue brush and one painted with the red",
         "emf-regions.emf",
         {{39, {2, 0, 0xFF0000, 0}}, {71, with({0, 0, 40, 30, 48, 2}, band)}, {74, with({0, 0, 40, 30, 48}, region({30, 0, 35, 30}))}},
         {{12, 5, kBlue}, {32, 5, kRed}, {20, 5, kWhite}}},
        {"a pixel set under a doubling transform stays one pixel",
         "emf-pixel.emf",
         {{35, {FloatBits(2), 0, 0, FloatBits(2), 0, 0}}, {15, {4, 4, 0xFF0000}}},
         {{8, 8, kBlue}, {9, 8, kWhite}, {8, 9, kWhite}}},
        {"a pattern blit paints the brush",
         "emf-pattern-blit.emf", {{76, patternBlit}}, {{5, 5, kRed}, {14, 14, kRed}, {15, 15, kWhite}}},
        {"a bitmap blitted, one stretched, one set to the device",
         "emf-blits.emf",
         {{76, with(bitBlit, bitmap)}, {77, with(stretchBlit, bitmap)}, {80, with(setBits, bitmap)}},
         {{2, 2, kGreen}, {3, 3, kGreen}, {4, 4, kWhite}, {30, 20, kGreen}, {33, 23, kGreen}, {34, 24, kWhite},
          {31, 3, kGreen}, {32, 4, kWhite}}},
        {"the window extent halved after an anisotropic 4 x 3 on 40 x 30",
         "emf-scale-window.emf",
         {{17, {8}}, {9, {4, 3}}, {11, {40, 30}}, {32, {1, 2, 1, 2}}, {43, {0, 0, 1, 1}}},
         {{19, 19, kRed}, {21, 21, kWhite}}},
        {"the viewport extent halved instead",
         "emf-scale-viewport.emf",
         {{17, {8}}, {9, {4, 3}}, {11, {40, 30}}, {31, {1, 2, 1, 2}}, {43, {1, 1, 2, 2}}},
         {{5, 5, kRed}, {9, 9, kRed}, {11, 11, kWhite}}},
        {"polydraws: a line on from the current position, a moved-to line in 16 bits",
         "emf-polydraw.emf",
         {bluePen[0], bluePen[1], {27, {5, 25}}, {56, {0, 0, 0, 0, 1, 35, 25, 2}},
          {92, {0, 0, 0, 0, 2, 5 | (28u << 16), 35 | (28u << 16), 6 | (2u << 8)}}},
         {{20, 25, kBlue}, {20, 28, kBlue}, {20, 20, kWhite}}},
        {"an angle arc: the upper half of a circle",
         "emf-angle-arc.emf",
         {bluePen[0], bluePen[1], {27, {30, 15}}, {41, {20, 15, 10, FloatBits(0), FloatBits(180)}}},
         {{20, 5, kBlue}, {20, 25, kWhite}, {20, 15, kWhite}}},
        {"a green bitmap's pattern brush fills the square",
         "emf-pattern-brush.emf",
         {{94, with({3, 0, 32, 40, 72, 16}, bitmap)}, {37, {3}}, square},
         {{15, 15, kGreen}, {10, 10, kGreen}, {9, 9, kWhite}}},
        // Gradients: bounds, vertex and shape counts, the mode, vertices
        // (a point, then red and green, blue and opacity of 16 bits), then
        // the shapes' vertex indices.
        {"a rectangle shaded red to blue across, a triangle red, green and blue at its corners",
         "emf-gradients.emf",
         {{118, {0, 0, 40, 30, 2, 1, 0, 0, 0, 0xFF00, 0, 40, 10, 0, 0xFF00, 0, 1}},
          {118, {0, 0, 40, 30, 3, 1, 2, 0, 10, 0xFF00, 0, 40, 10, 0xFF00u << 16, 0, 0, 30, 0, 0xFF00, 0, 1, 2}}},
         {{0, 5, kRed}, {39, 5, kBlue}, {20, 5, RGB(128, 0, 128)}, {0, 10, kRed}, {38, 10, kGreen},
          {0, 29, kBlue}, {30, 25, kWhite}},
         12},
        {"a bitmap blended at half its strength, and one by its own opacity",
         "emf-alpha-blend.emf",
         {{114, with({0, 0, 40, 30, 2, 2, 6, 6, 128u << 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 108, 40, 148, 16, 2, 2},
                     bitmap)},
          {114, {0, 0, 40, 30, 20, 2, 6, 6, (255u << 16) | (1u << 24), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 108, 40, 148, 4,
                 1, 1, 40, 1, 1, 1 | (32u << 16), 0, 4, 0, 0, 0, 0, 0x80008000}}},
         {{4, 4, RGB(127, 255, 127)}, {22, 4, RGB(127, 255, 127)}, {10, 10, kWhite}},
         3},
        {"a bitmap whose blue pixels leave the red ground",
         "emf-transparent-blit.emf",
         {whole,
          {116, {0, 0, 40, 30, 2, 2, 10, 10, 0xFF0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 108, 40, 148, 16, 2, 2,
                 40, 2, 2, 1 | (24u << 16), 0, 16, 0, 0, 0, 0, 0x0000FF00, 0x000000FF, 0xFF0000FF, 0}}},
         {{5, 3, kRed}, {5, 10, kGreen}, {10, 10, kGreen}, {20, 20, kRed}}},
        {"a green bitmap through a chequered mask keeps the red ground where the mask is clear",
         "emf-mask-blit.emf",
         {whole,
          {78, with(with({0, 0, 40, 30, 2, 2, 2, 2, 0xAACC0020, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 40, 168, 16,
                          0, 0, 0, 184, 48, 232, 8},
                         bitmap),
                    {40, 2, 2, 1 | (1u << 16), 0, 8, 0, 0, 2, 0, 0, 0x00FFFFFF, 0x80, 0x40})}},
         {{2, 2, kRed}, {3, 2, kGreen}, {2, 3, kGreen}, {3, 3, kRed}}},
        {"a bitmap set on a slanted parallelogram",
         "emf-parallelogram-blit.emf",
         {{79, with({0, 0, 40, 30, 10, 5, 30, 5, 20, 25, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 140, 40, 180, 16,
                     0, 0, 0, 0, 0, 0, 0},
                    bitmap)}},
         {{25, 15, kGreen}, {15, 6, kGreen}, {12, 20, kWhite}, {35, 8, kWhite}}},
        {"a bitmap of four lines set in two bands, its top two lines green, its bottom two blue",
         "emf-bitmap-bands.emf",
         {{80, {0, 0, 40, 30, 30, 2, 0, 0, 2, 4, 76, 40, 116, 16, 0, 2, 2,
                40, 2, 4, 1 | (24u << 16), 0, 32, 0, 0, 0, 0, 0x0000FF00, 0x000000FF, 0x0000FF00, 0x000000FF}},
          {80, {0, 0, 40, 30, 30, 2, 0, 0, 2, 4, 76, 40, 116, 16, 0, 0, 2,
                40, 2, 4, 1 | (24u << 16), 0, 32, 0, 0, 0, 0, 0xFF0000FF, 0, 0xFF0000FF, 0}}},
         {{30, 2, kGreen}, {31, 3, kGreen}, {30, 4, kBlue}, {31, 5, kBlue}, {30, 6, kWhite}}},
        {"the red square flooded blue over its colour, then the ground green up to the blue",
         "emf-flood-fill.emf",
         {square, {39, {2, 0, 0xFF0000, 0}}, {37, {2}}, {53, {15, 15, 0x0000FF, 1}},
          {39, {3, 0, 0x00FF00, 0}}, {37, {3}}, {53, {2, 2, 0xFF0000, 0}}},
         {{15, 15, kBlue}, {10, 10, kBlue}, {19, 19, kBlue}, {2, 2, kGreen}, {39, 29, kGreen}, {20, 5, kGreen}}},
        {"a region framed two pixels wide in blue, and one inverted",
         "emf-frame-invert-region.emf",
         {{39, {2, 0, 0xFF0000, 0}},
          {72, with({0, 0, 40, 30, 48, 2, 2, 2}, region({5, 5, 25, 25}))},
          {73, with({0, 0, 40, 30, 48}, region({30, 0, 40, 10}))}},
         {{5, 15, kBlue}, {6, 15, kBlue}, {7, 15, kWhite}, {24, 15, kBlue}, {25, 15, kWhite}, {15, 5, kBlue},
          {15, 7, kWhite}, {35, 5, kBlack}, {35, 15, kWhite}}},
        {"an arc drawn clockwise runs under its centre",
         "emf-arc-direction.emf",
         {bluePen[0], bluePen[1], {57, {2}}, {45, {5, 5, 35, 25, 40, 15, 0, 15}}},
         {{20, 25, kBlue}, {20, 5, kWhite}}},
        {"rectangles mixed with the ground: exclusive or, and the ground turned over",
         "emf-mix-modes.emf",
         {whole, {39, {2, 0, 0xFF0000, 0}}, {37, {2}}, {20, {7}}, square, {20, {6}}, {43, {25, 5, 35, 15}},
          {20, {13}}, {43, {0, 25, 5, 30}}},
         {{15, 15, RGB(255, 0, 255)}, {30, 10, RGB(0, 255, 255)}, {5, 5, kRed}, {2, 27, kBlue}}},
        // Its ink is checked by EmfTextsDrawEveryStringSpreadOverBreaksAndAtTheirStoredWidths.
        {"two justified strings of one record in the default font",
         "emf-poly-text.emf",
         {{120, {6, 1}},
          {97, {0, 0, 40, 30, 1, 0, 0, 2, 2, 4, 3, 120, 0, 0, 0, 0, 0, 0, 2, 16, 1, 128, 0, 0, 0, 0, 0, 0,
                'H' | (' ' << 16), 'H', 'H'}}},
         {}},
    };
}

class PictureFormatsTest : public PictureFolderTest {};

void ExpectRefused(const CPictureFile& picture, UINT why) {
    EXPECT_FALSE(picture.IsValid());
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetResult().code, 0);
    EXPECT_EQ(picture.GetResult().messageId, why);
}

}  // namespace

TEST_F(PictureFormatsTest, EveryFormatShowsItsPixelsAtTheirPlaces) {
    for (const SFixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const std::string path = Write(f.name, f.bytes);
        const CPictureFile picture(path, PictureTypeFromName(path));
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_EQ(picture.GetResult().code, 1);
        EXPECT_EQ(picture.GetWidth(), pf::kWidth);
        EXPECT_EQ(picture.GetHeight(), pf::kHeight);
        for (const SPixel& p : f.pixels)
            EXPECT_EQ(picture.Pixels().GetPixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
        EXPECT_EQ(picture.GetSkippedRecords(), f.skipped);
        if (f.byContent) {
            const CPictureFile byContent(Write(std::string(f.name) + ".data", f.bytes), PICTURE_BY_CONTENT);
            EXPECT_EQ(byContent.Pixels().Pixels(), picture.Pixels().Pixels());
        }
    }
}

TEST_F(PictureFormatsTest, DamagedAndCutCopiesAreRefusedWithTheReason) {
    for (const SFixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const std::string ext = std::filesystem::path(f.name).extension().string();
        Bytes damaged = f.bytes;
        damaged[f.damageAt] = f.damage;
        ExpectRefused(CPictureFile(Write("damaged" + ext, damaged), PictureTypeFromName(ext)), IDS_PICTURE_DAMAGED);
        // Cut in its header, halfway through its pixels or records, and one byte short.
        for (std::size_t keep : {std::size_t{10}, f.bytes.size() / 2, f.bytes.size() - 1}) {
            SCOPED_TRACE(keep);
            // A 2.0 footer cut short leaves every pixel: that picture still shows.
            if (keep + 1 == f.bytes.size() && std::string(f.name) == "footer.tga") continue;
            const Bytes cut(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            ExpectRefused(CPictureFile::FromBytes(cut.data(), cut.size(), PictureTypeFromName(ext)),
                          IDS_PICTURE_DAMAGED);
        }
    }
}

TEST_F(PictureFormatsTest, DeclaredSizesPastTheCapAreRefusedBeforeAnyPixel) {
    // A pcx of 65535 x 65535, a Sun raster of 2^31 x 2, a pgx of 10^9 x 10^9
    // and an emf whose bounds span 2^31 pixels: each names the cap.
    Bytes pcx = pf::Pcx8();
    pcx[8] = pcx[9] = pcx[10] = pcx[11] = 0xFF;
    Bytes ras = pf::Ras24();
    ras[4] = 0x80, ras[5] = ras[6] = ras[7] = 0;
    ras[8] = ras[9] = ras[10] = 0, ras[11] = 2;
    pf::SBytes pgx;
    pgx.Text("PG ML + 8 999999999 999999999\n");
    Bytes emf = pf::Emf();
    emf[19] = 0x7F;  // right = 0x7F000027
    const struct {
        const char* ext;
        Bytes bytes;
        long long cap;
    } cases[] = {{".pcx", pcx, kMaxPicturePixels},
                 {".ras", ras, kMaxPicturePixels},
                 {".pgx", pgx.b, kMaxPicturePixels},
                 {".emf", emf, kMaxDrawnPicturePixels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        const CPictureFile picture =
            CPictureFile::FromBytes(c.bytes.data(), c.bytes.size(), PictureTypeFromName(c.ext));
        ExpectRefused(picture, IDS_PICTURE_TOO_LARGE);
        EXPECT_EQ(picture.GetResult().args, std::vector<std::string>{std::to_string(c.cap)});
    }
    // Bytes that are no picture at all, named by no extension.
    const Bytes text = {'h', 'e', 'm', ' ', 'l', 'i', 'n', 'e'};
    ExpectRefused(CPictureFile::FromBytes(text.data(), text.size(), PICTURE_BY_CONTENT), IDS_PICTURE_UNKNOWN_FORMAT);
    ExpectRefused(CPictureFile(Write("missing-folder/none.tga", {}), PICTURE_TGA), IDS_PICTURE_NOT_OPENED);
}

TEST_F(PictureFormatsTest, EmfTransformsSavedStatesFiguresAndText) {
    using pf::FloatBits;
    const std::uint32_t one = FloatBits(1), two = FloatBits(2), zero = FloatBits(0), ten = FloatBits(10);
    const struct {
        const char* name;
        std::vector<pf::SEmfRecord> records;
        std::vector<SPixel> pixels;
    } cases[] = {
        {"a world transform doubling the rectangle (5, 5)-(10, 10)",
         {{35, {two, zero, zero, two, zero, zero}}, {43, {5, 5, 10, 10}}},
         {{10, 10, kRed}, {19, 19, kRed}, {9, 9, kWhite}, {21, 21, kWhite}}},
        {"the doubling saved around and restored before the rectangle",
         {{33, {}}, {35, {two, zero, zero, two, zero, zero}}, {34, {0xFFFFFFFF}}, {43, {10, 10, 20, 20}}},
         {{19, 19, kRed}, {25, 25, kWhite}}},
        {"a translation multiplied in after the identity",
         {{36, {one, zero, zero, one, zero, zero, 1}},
          {36, {one, zero, zero, one, ten, zero, 2}},
          {43, {0, 10, 10, 20}}},
         {{10, 10, kRed}, {19, 19, kRed}, {9, 15, kWhite}}},
        {"an anisotropic window of 4 x 3 on a viewport of 40 x 30",
         {{17, {8}}, {9, {4, 3}}, {11, {40, 30}}, {43, {1, 1, 2, 2}}},
         {{10, 10, kRed}, {19, 19, kRed}, {21, 21, kWhite}}},
        {"an ellipse in the square", {{42, {10, 10, 20, 20}}}, {{15, 15, kRed}, {10, 10, kWhite}, {19, 10, kWhite}}},
        {"a pie of the box's top-right quarter",
         {{47, {0, 0, 30, 30, 30, 15, 15, 0}}},
         {{20, 10, kRed}, {10, 10, kWhite}, {10, 20, kWhite}, {20, 20, kWhite}}},
        {"a straight bezier under an extended blue pen",
         {{95, {2, 0, 0, 0, 0, 0, 0, 0, 0xFF0000, 0, 0}},
          {37, {2}},
          {85, {0, 15, 39, 15, 4, 0 | (15u << 16), 13 | (15u << 16), 26 | (15u << 16), 39 | (15u << 16)}}},
         {{20, 15, RGB(0, 0, 255)}, {20, 12, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<pf::SEmfRecord> records = pf::EmfRedFill();
        records.insert(records.end(), c.records.begin(), c.records.end());
        const Bytes bytes = pf::EmfOf(records);
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetSkippedRecords(), 0);
        for (const SPixel& p : c.pixels)
            EXPECT_EQ(picture.Pixels().GetPixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }

    // Text (the fonts need the Gui application): a 20-pixel "H" in black from (8, 4), top-aligned; a font of
    // handle 3 (height, width, escapement, orientation, weight, italic
    // bytes, then no face name: the default).
    std::vector<pf::SEmfRecord> text = {
        {82, {3, 20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {37, {3}},
        {18, {1}},
        // bounds, graphics mode, scales; reference, count, string offset,
        // options, clip box, advances; the text in UTF-16
        {84, {0, 0, 40, 30, 1, 0, 0, 8, 4, 1, 76, 0, 0, 0, 0, 0, 0, 'H'}}};
    EnsureQtApplication();
    // The same "H" as a short text record: reference point, count, options
    // (no clip rectangle, one byte a character), graphics mode, scales.
    std::vector<pf::SEmfRecord> small(text.begin(), text.end() - 1);
    small.push_back({108, {8, 4, 1, 0x300, 1, 0, 0, 'H'}});
    for (const auto& records : {text, small}) {
        const Bytes bytes = pf::EmfOf(records);
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetSkippedRecords(), 0);
        int dark = 0, outside = 0;
        for (int y = 0; y < pf::kHeight; ++y)
            for (int x = 0; x < pf::kWidth; ++x) {
                const bool ink = GetRValue(picture.Pixels().GetPixel(x, y)) < 128;
                (x >= 6 && x < 30 && y >= 3 && y < 28 ? dark : outside) += ink;
            }
        EXPECT_GT(dark, 20);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(PictureFormatsTest, EmfTextsDrawEveryStringSpreadOverBreaksAndAtTheirStoredWidths) {
    EnsureQtApplication();
    // A 20-pixel font of handle 3, top-aligned, transparent.
    const std::vector<pf::SEmfRecord> font = {
        {82, {3, 20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {37, {3}}, {18, {1}}};
    // The columns holding ink, and whether any lies outside the columns given.
    auto inkColumns = [](const CPictureFile& picture, int width) {
        std::vector<bool> ink(static_cast<std::size_t>(width), false);
        for (int y = 0; y < pf::kHeight; ++y)
            for (int x = 0; x < width; ++x)
                if (GetRValue(picture.Pixels().GetPixel(x, y)) < 128) ink[static_cast<std::size_t>(x)] = true;
        return ink;
    };
    // Two "H"s in one record: bounds, graphics mode, scales, the count, then
    // two text records (reference, count, string offset, options, clip box,
    // advances) and their strings at 120 and 124.
    std::vector<pf::SEmfRecord> poly = font;
    poly.push_back({97, {0, 0, 40, 30, 1, 0, 0, 2, 2, 4, 1, 120, 0, 0, 0, 0, 0, 0, 24, 4, 1, 124, 0, 0, 0, 0, 0, 0,
                         'H', 'H'}});
    {
        const Bytes bytes = pf::EmfOf(poly);
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetSkippedRecords(), 0);
        const std::vector<bool> ink = inkColumns(picture, pf::kWidth);
        EXPECT_TRUE(std::any_of(ink.begin() + 2, ink.begin() + 20, [](bool b) { return b; }));
        EXPECT_TRUE(std::any_of(ink.begin() + 24, ink.end(), [](bool b) { return b; }));
        EXPECT_FALSE(ink[0]);
    }
    // "H H" from (2, 4), then the same after 30 units of justification over
    // its one break: its last ink lies about 30 pixels further right.
    auto lastInk = [&](bool justified) {
        std::vector<pf::SEmfRecord> records = font;
        if (justified) records.push_back({120, {30, 1}});
        records.push_back({84, {0, 0, 100, 30, 1, 0, 0, 2, 4, 3, 76, 0, 0, 0, 0, 0, 0, 'H' | (' ' << 16), 'H'}});
        const Bytes bytes = pf::EmfOf(records, 100, pf::kHeight);
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        EXPECT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetSkippedRecords(), 0);
        if (!picture.IsValid()) return -1;
        const std::vector<bool> ink = inkColumns(picture, 100);
        const auto last = std::find(ink.rbegin(), ink.rend(), true);
        return last == ink.rend() ? -1 : static_cast<int>(ink.rend() - last) - 1;
    };
    const int plain = lastInk(false), justified = lastInk(true);
    ASSERT_GT(plain, 0);
    EXPECT_NEAR(justified - plain, 30, 2);

    // "H H" with the advances the record stores (at 84, after the string):
    // the second "H" stands where they put it, the font's own advances
    // aside; as pairs (ETO_PDY) their horizontal parts count the same.
    auto inkWith = [&](std::vector<std::uint32_t> advances, std::uint32_t options) {
        std::vector<pf::SEmfRecord> records = font;
        std::vector<std::uint32_t> words = {0, 0, 100, 30, 1, 0, 0, 2, 4, 3, 76, options, 0, 0, 0, 0, 84,
                                            'H' | (' ' << 16), 'H'};
        words.insert(words.end(), advances.begin(), advances.end());
        records.push_back({84, words});
        const Bytes bytes = pf::EmfOf(records, 100, pf::kHeight);
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        EXPECT_TRUE(picture.IsValid());
        return picture.IsValid() ? inkColumns(picture, 100) : std::vector<bool>(100, false);
    };
    auto lastOf = [](const std::vector<bool>& ink) {
        const auto last = std::find(ink.rbegin(), ink.rend(), true);
        return last == ink.rend() ? -1 : static_cast<int>(ink.rend() - last) - 1;
    };
    const std::vector<bool> near = inkWith({10, 10, 10}, 0), far = inkWith({40, 20, 10}, 0);
    const int nearLast = lastOf(near), farLast = lastOf(far);
    ASSERT_GT(nearLast, 0);
    EXPECT_EQ(farLast - nearLast, 40) << "the second H moves by the stored widths";
    // Between the first H (from x 2) and the second (from x 62) no ink.
    EXPECT_FALSE(std::any_of(far.begin() + 40, far.begin() + 60, [](bool b) { return b; }));
    EXPECT_EQ(lastOf(inkWith({40, 0, 20, 0, 10, 0}, 0x2000)), farLast);
    // Advances past the record's end: the picture is damaged.
    std::vector<pf::SEmfRecord> cut = font;
    cut.push_back({84, {0, 0, 100, 30, 1, 0, 0, 2, 4, 3, 76, 0, 0, 0, 0, 0, 84, 'H' | (' ' << 16), 'H', 10}});
    const Bytes bytes = pf::EmfOf(cut, 100, pf::kHeight);
    EXPECT_FALSE(CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF).IsValid());
}

TEST_F(PictureFormatsTest, EmfPathsClipsRegionsAndBitmapsDrawAtTheirPlaces) {
    // The player passed all of these over (counted, not drawn), and drew a
    // shape inside a path bracket at once.
    for (const SEmfCase& c : EmfPlayedRecordCases()) {
        SCOPED_TRACE(c.name);
        std::vector<pf::SEmfRecord> records = pf::EmfRedFill();
        records.insert(records.end(), c.records.begin(), c.records.end());
        const Bytes bytes = pf::EmfOf(records);
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_EQ(picture.GetSkippedRecords(), 0);
        for (const SPixel& p : c.pixels) {
            const COLORREF got = picture.Pixels().GetPixel(p.x, p.y);
            const int off = std::max({std::abs(GetRValue(got) - GetRValue(p.colour)),
                                      std::abs(GetGValue(got) - GetGValue(p.colour)),
                                      std::abs(GetBValue(got) - GetBValue(p.colour))});
            EXPECT_LE(off, c.tolerance) << "at " << p.x << ", " << p.y << ": " << std::hex << got << " for "
                                        << p.colour;
        }
    }
}

TEST_F(PictureFormatsTest, EmfRecordsPastTheirOwnBytesRefuseThePicture) {
    // The polyline's count (at byte 24 of its record) raised past its points,
    // and a record longer than the file.
    const Bytes good = pf::Emf();
    std::size_t polyline = 0;
    for (std::size_t at = 88; at + 8 <= good.size();) {
        const std::uint32_t type = good[at] | good[at + 1] << 8, size = good[at + 4] | good[at + 5] << 8;
        if (type == 87) polyline = at;
        at += size;
    }
    ASSERT_NE(polyline, 0u);
    Bytes counted = good;
    counted[polyline + 24] = 200;
    Bytes longRecord = good;
    longRecord[88 + 5] = 0x10;  // the first record claims 4 kB
    for (const Bytes& b : {counted, longRecord}) {
        const CPictureFile picture = CPictureFile::FromBytes(b.data(), b.size(), PICTURE_WMF);
        ExpectRefused(picture, IDS_PICTURE_DAMAGED);
    }
}

TEST_F(PictureFormatsTest, WmfHeadersAndRecordsBeyondTheFileAreRefusedBeforeAnyIsPlayed) {
    // The header's largest record (at byte 12 of the header after the
    // 22-byte placeable one) far past the file; a record longer than that
    // largest; the end-of-file record cut off.
    Bytes largest = pf::Wmf();
    largest[22 + 12] = 0x08, largest[22 + 13] = 0, largest[22 + 14] = 0x66, largest[22 + 15] = 0x66;
    Bytes longer = pf::Wmf();
    longer[22 + 18] = 9;  // the first record (5 words) claims 9, past the largest of 8
    const Bytes whole = pf::Wmf();
    const Bytes noEnd(whole.begin(), whole.end() - 6);
    // The placeable key with less than its header after it.
    const Bytes shortPlaceable(whole.begin(), whole.begin() + 20);
    // A frame turned inside out (its top below its bottom), on which the old player worked for a minute.
    Bytes inverted = pf::Wmf();
    inverted[8] = 48;
    for (const Bytes& b : {largest, longer, noEnd, shortPlaceable, inverted})
        ExpectRefused(CPictureFile::FromBytes(b.data(), b.size(), PICTURE_WMF), IDS_PICTURE_DAMAGED);
}

TEST_F(PictureFormatsTest, AWmfPenWiderThanThePictureStillPlays) {
    // The old player spent most of a minute on a pen 12593 units wide in a
    // 40-unit picture, and asked for 4 GB for one of -32672 (taken as wide):
    // each is drawn no wider than twice the picture's diagonal, and the
    // rectangle it outlines covers the picture in the pen's colour.
    for (unsigned width : {12593u, 0x8060u}) {
        SCOPED_TRACE(width);
        Bytes wide = pf::Wmf();
        const std::size_t pen = 22 + 18 + 10 + 10 + 14 + 8;  // after the header and four records
        ASSERT_EQ(wide[pen + 4], 0xFA);
        wide[pen + 6] = 0;  // a solid pen
        wide[pen + 8] = static_cast<unsigned char>(width & 0xFF),
                   wide[pen + 9] = static_cast<unsigned char>(width >> 8);
        const CPictureFile picture = CPictureFile::FromBytes(wide.data(), wide.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetWidth(), pf::kWidth);
        EXPECT_EQ(picture.Pixels().GetPixel(2, 2), kBlack);
    }
}

TEST_F(PictureFormatsTest, AWmfClipRectangleCutsTheShapeAndGoesWithThePicture) {
    // The clip rectangle cuts the square; the old player's clip rectangles
    // were lost with its image (LeakSanitizer at the end of this program told of each).
    const Bytes clipped = pf::Wmf(true);
    const std::string path = Write("clipped.wmf", clipped);
    CStylePictureWnd wnd;
    wnd.SetClientSize(40, 30);
    ASSERT_TRUE(ShownPicture(wnd, path));
    const CPictureFile& picture = *wnd.GetPicture();
    EXPECT_EQ(picture.Pixels().GetPixel(12, 15), kRed);
    EXPECT_EQ(picture.Pixels().GetPixel(18, 15), kWhite);
}

TEST_F(PictureFormatsTest, ThePictureWindowShowsATgaAndAnEmfFitted) {
    for (const char* name : {"top-down.tga", "drawing.emf"}) {
        SCOPED_TRACE(name);
        for (const SFixture& f : Fixtures()) {
            if (std::string(f.name) != name) continue;
            CStylePictureWnd wnd;
            wnd.SetClientSize(80, 60);
            ASSERT_TRUE(ShownPicture(wnd, Write(f.name, f.bytes)));
            EXPECT_EQ(wnd.GetPictureRect(), CRect(0, 0, 80, 60));
            QImage shown(80, 60, QImage::Format_RGB32);
            CQtPainterDC dc(&shown);
            wnd.Paint(dc);
            dc.End();
            // Twice the picture's size: its (10, 10) lands at (20, 20).
            EXPECT_EQ(shown.pixel(21, 21), qRgb(255, 0, 0));
            EXPECT_EQ(shown.pixel(39, 39), qRgb(255, 0, 0));
            EXPECT_EQ(shown.pixel(41, 41), qRgb(255, 255, 255));
        }
    }
}

TEST_F(PictureFormatsTest, CmykJpegsAndTiffsShowTheirColoursAtTheirPlaces) {
    // Four bands of 16 pixels: red, blue, black and a mid grey of black ink
    // only, then white; as Adobe's inverted CMYK, as YCCK, as plain CMYK,
    // and as 16-bit tiffs in one plane and in four. They were refused as damaged.
    const Inks red = {0, 255, 255, 0}, blue = {255, 255, 0, 0}, black = {0, 0, 0, 255}, grey = {0, 0, 0, 128},
               white = {0, 0, 0, 0};
    InkPicture inks(16, std::vector<Inks>(80));
    for (std::vector<Inks>& row : inks)
        for (int x = 0; x < 80; ++x) row[x] = x < 16 ? red : x < 32 ? blue : x < 48 ? black : x < 64 ? grey : white;
    const struct {
        const char* name;
        int tolerance;
    } files[] = {{"adobe.jpg", 10}, {"ycck.jpg", 10}, {"plain-cmyk.jpg", 10}, {"cmyk16.tif", 1}, {"planes16.tif", 1}};
    WriteBytes((m_dir / "adobe.jpg").string(), CmykJpegBytes(inks, true, false));
    WriteBytes((m_dir / "ycck.jpg").string(), CmykJpegBytes(inks, true, true));
    WriteBytes((m_dir / "plain-cmyk.jpg").string(), CmykJpegBytes(inks, false, false));
    WriteCmyk16Tiff((m_dir / "cmyk16.tif").string(), inks, false);
    WriteCmyk16Tiff((m_dir / "planes16.tif").string(), inks, true);
    const struct {
        int x;
        COLORREF colour;
    } expected[] = {{8, RGB(255, 0, 0)}, {24, RGB(0, 0, 255)}, {40, kBlack}, {56, RGB(127, 127, 127)}, {72, kWhite}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = (m_dir / f.name).string();
        const CPictureFile picture(path, PictureTypeFromName(path));
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_EQ(picture.GetWidth(), 80);
        EXPECT_EQ(picture.GetHeight(), 16);
        for (const auto& e : expected)
            for (int y : {2, 13}) {
                const COLORREF c = picture.Pixels().GetPixel(e.x, y);
                EXPECT_NEAR(GetRValue(c), GetRValue(e.colour), f.tolerance) << "at " << e.x << ", " << y;
                EXPECT_NEAR(GetGValue(c), GetGValue(e.colour), f.tolerance) << "at " << e.x << ", " << y;
                EXPECT_NEAR(GetBValue(c), GetBValue(e.colour), f.tolerance) << "at " << e.x << ", " << y;
            }
        // The picture window shows it (it showed the cross).
        CStylePictureWnd wnd;
        wnd.SetClientSize(80, 16);
        EXPECT_TRUE(ShownPicture(wnd, path));
    }
}

TEST_F(PictureFormatsTest, TiledCmykTiffsShowTheirColoursAtTheirPlaces) {
    // 8- and 16-bit CMYK in 16 x 16 zip-coded tiles, in one plane and in
    // four, over 40 x 20 so the last tiles stand past the edges: red, blue,
    // a mid grey of black ink only, then white in bands of 10 columns. They
    // were refused as a kind the program cannot read.
    const Inks red = {0, 255, 255, 0}, blue = {255, 255, 0, 0}, grey = {0, 0, 0, 128}, white = {0, 0, 0, 0};
    InkPicture inks(20, std::vector<Inks>(40));
    for (std::vector<Inks>& row : inks)
        for (int x = 0; x < 40; ++x) row[x] = x < 10 ? red : x < 20 ? blue : x < 30 ? grey : white;
    const struct {
        const char* name;
        int bits;
        bool planes;
    } files[] = {{"tiled8.tif", 8, false}, {"tiled16.tif", 16, false}, {"tiled-planes8.tif", 8, true},
                 {"tiled-planes16.tif", 16, true}};
    const struct {
        int x;
        COLORREF colour;
    } expected[] = {{5, RGB(255, 0, 0)}, {15, RGB(0, 0, 255)}, {25, RGB(127, 127, 127)}, {35, kWhite}, {39, kWhite}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = (m_dir / f.name).string();
        WriteTiledCmykTiff(path, inks, f.bits, f.planes);
        const CPictureFile picture(path, PictureTypeFromName(path));
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_EQ(picture.GetWidth(), 40);
        EXPECT_EQ(picture.GetHeight(), 20);
        for (const auto& e : expected)
            for (int y : {0, 15, 16, 19}) {
                const COLORREF c = picture.Pixels().GetPixel(e.x, y);
                EXPECT_NEAR(GetRValue(c), GetRValue(e.colour), 1) << "at " << e.x << ", " << y;
                EXPECT_NEAR(GetGValue(c), GetGValue(e.colour), 1) << "at " << e.x << ", " << y;
                EXPECT_NEAR(GetBValue(c), GetBValue(e.colour), 1) << "at " << e.x << ", " << y;
            }
        // A copy whose first tile's coded bytes are spoilt is damaged.
        std::vector<char> spoilt = FileBytes(path);
        std::fill(spoilt.begin() + 8, spoilt.begin() + 40, static_cast<char>(0xFF));
        WriteBytes(path, spoilt);
        ExpectRefused(CPictureFile(path, PictureTypeFromName(path)), IDS_PICTURE_DAMAGED);
    }
}

TEST_F(PictureFormatsTest, KindsNoDecoderReadsSaySoNotDamaged) {
    // A 12-bit jpeg (libjpeg here reads 8 bits), a tiff of a compression no
    // codec here decodes (number 40000): "cannot be read", where a cut copy of either stays damaged.
    const std::string jpeg = (m_dir / "rgb.jpg").string();
    ASSERT_TRUE(TwoColourImage(16, 16).save(QString::fromStdString(jpeg), "JPEG"));
    std::vector<char> twelve = FileBytes(jpeg);
    bool marked = false;
    for (std::size_t i = 0; i + 4 < twelve.size() && !marked; ++i)
        if (static_cast<unsigned char>(twelve[i]) == 0xFF && static_cast<unsigned char>(twelve[i + 1]) == 0xC0)
            twelve[i + 4] = 12, marked = true;  // the frame's precision
    ASSERT_TRUE(marked);
    const std::string tiff = (m_dir / "rgb.tif").string();
    WriteTiff(tiff, TwoColourImage(16, 16));
    std::vector<char> coded = FileBytes(tiff);
    auto u16 = [&coded](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(coded[at]) | static_cast<unsigned char>(coded[at + 1]) << 8);
    };
    const std::size_t ifd = u16(4) | u16(6) << 16;
    bool compression = false;
    for (std::size_t e = 0; e < u16(ifd); ++e) {
        const std::size_t at = ifd + 2 + e * 12;
        if (u16(at) == 259) coded[at + 8] = static_cast<char>(0x40), coded[at + 9] = static_cast<char>(0x9C), compression = true;
    }
    ASSERT_TRUE(compression);
    for (const auto& [name, bytes] : {std::pair{"twelve.jpg", twelve}, std::pair{"coded.tif", coded}}) {
        SCOPED_TRACE(name);
        const std::string path = (m_dir / name).string();
        WriteBytes(path, bytes);
        const CPictureFile picture(path, PictureTypeFromName(path));
        ExpectRefused(picture, IDS_PICTURE_KIND_NOT_READ);
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 40);
        ExpectRefused(CPictureFile::FromBytes(cut.data(), cut.size(), PictureTypeFromName(path)), IDS_PICTURE_DAMAGED);
    }
}

namespace {
// The drawing at the path is refused with the painting bound, having
// painted no more than it, through the reader and the picture window.
CPictureFile ExpectRefusedAtTheBound(const std::string& path) {
    CPictureFile picture(path, PictureTypeFromName(path));
    ExpectRefused(picture, IDS_PICTURE_TOO_MUCH_DRAWING);
    EXPECT_EQ(picture.GetResult().args, std::vector<std::string>{std::to_string(kMaxDrawingWork)});
    EXPECT_LE(picture.GetDrawingWork(), kMaxDrawingWork);
    CStylePictureWnd wnd;
    wnd.SetClientSize(80, 60);
    EXPECT_FALSE(ShownPicture(wnd, path));
    EXPECT_EQ(wnd.GetPicture()->GetResult().messageId, IDS_PICTURE_TOO_MUCH_DRAWING);
    // The style's picture view writes the reason where the picture would
    // be (it showed its ground only).
    EnsureQtApplication();
    CStylePictureView view;
    view.resize(240, 180);
    EXPECT_FALSE(ShownPicture(view.Picture(), path));
    EXPECT_GT(DarkPixels(view.grab().toImage()), 20);
    return picture;
}
}  // namespace

TEST_F(PictureFormatsTest, AMetafileAskingMorePaintingThanTheBoundIsRefusedWithinIt) {
    // A 1.5 kB wmf of 100 ellipses under a pen as wide as the picture drew
    // for minutes in the old player (it draws now), a 96 kB emf of 4,000
    // full-frame shapes for seconds, on the window's thread. 4,000 of either
    // now paint no more than the bound and are refused with it, through the
    // reader and the picture window; a few of the same shapes, well within
    // it, still show.
    const struct {
        const char* name;
        Bytes many, few;
    } cases[] = {{"wide-pen-ellipses.wmf", pf::WmfWidePenEllipses(4000), pf::WmfWidePenEllipses(100)},
                 {"full-frame-shapes.emf", pf::EmfFullFrameShapes(4000), pf::EmfFullFrameShapes(100)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPictureFile picture = ExpectRefusedAtTheBound(Write(c.name, c.many));
        EXPECT_GT(picture.GetDrawingWork(), 0);

        const CPictureFile few = CPictureFile::FromBytes(c.few.data(), c.few.size(), PICTURE_WMF);
        ASSERT_TRUE(few.IsValid()) << few.GetResult().messageId;
        EXPECT_EQ(few.GetWidth(), pf::kBoundWidth);
        EXPECT_GT(few.GetDrawingWork(), 0);
        EXPECT_LT(few.GetDrawingWork(), kMaxDrawingWork);
        // The pen covers the picture's middle and its corners alike.
        EXPECT_EQ(few.Pixels().GetPixel(200, 150), std::string(c.name).ends_with(".wmf") ? kBlack : RGB(0, 0, 255));
        EXPECT_EQ(few.Pixels().GetPixel(2, 2), std::string(c.name).ends_with(".wmf") ? kBlack : RGB(0, 0, 255));
    }
}

TEST_F(PictureFormatsTest, ShapesWhoseEdgesCrossEveryRowCountWhatTheirFillCosts) {
    // A shape of many points zigzagging between the top and the bottom row
    // covers no more than its box, but every edge crosses every row: an emf
    // polygon of 10,000 points over 4000 x 4000 drew for minutes within the
    // bound, a polyline under a pen 50 pixels wide for seconds, a wmf polygon
    // of 32,000 points too. Ones of the same kind over a smaller picture
    // are refused with the bound, through the reader and the picture window;
    // a few edges of the same size still show.
    const struct {
        const char* name;
        Bytes many, few;
    } cases[] = {{"zigzag.emf", pf::EmfZigzag(2000, 1000), pf::EmfZigzag(20, 1000)},
                 {"zigzag-wide-pen.emf", pf::EmfZigzag(2000, 1000, 50), pf::EmfZigzag(10, 1000, 50)},
                 {"zigzag.wmf", pf::WmfZigzagPolygon(32000, 1000), pf::WmfZigzagPolygon(20, 1000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefusedAtTheBound(Write(c.name, c.many));

        const CPictureFile few = CPictureFile::FromBytes(c.few.data(), c.few.size(), PICTURE_WMF);
        ASSERT_TRUE(few.IsValid()) << few.GetResult().messageId;
        EXPECT_EQ(few.GetWidth(), 1000);
        EXPECT_LT(few.GetDrawingWork(), kMaxDrawingWork);
        // Its fill (red) or its pen (blue) on the middle row, crossed by every edge.
        int inked = 0;
        for (int x = 0; x < 1000; ++x) inked += few.Pixels().GetPixel(x, 500) != kWhite;
        EXPECT_GT(inked, 20);
    }
}

TEST_F(PictureFormatsTest, AShapeFarPastThePictureFillsOnlyItsPart) {
    // A 126-byte wmf whose rectangle reaches 32,000 units past a picture of
    // 10 x 10 at 96 pixels a unit was filled whole by the old player, for
    // hours, while only its part on the picture was counted; round
    // rectangles and polygons (of one figure or several) alike; a pie of as
    // many units it refused, and a 134-byte one of 32,000 units at a pixel
    // each round a picture of 1000 x 1000 it filled for seconds, as a
    // triangle a degree over all the rows the pie spans. Each now fills
    // the picture, or a pie its part of it, through the reader and the
    // picture window.
    namespace fx = picture_fixture;
    const struct {
        const char* name;
        unsigned function;
        int reach, times;
        unsigned pixelsPerUnit, side;
    } cases[] = {{"rectangle.wmf", 0x041B, 32000, 1, 96, 10},    {"round-rectangle.wmf", 0x061C, 32000, 1, 96, 10},
                 {"polygon.wmf", 0x0324, 32000, 1, 96, 10},      {"polypolygon.wmf", 0x0538, 32000, 1, 96, 10},
                 {"three-rectangles.wmf", 0x041B, 200, 3, 96, 10}, {"pie.wmf", 0x081A, 32000, 1, 96, 10},
                 {"near-pie.wmf", 0x081A, 12, 1, 96, 10},        {"pie-of-1000.wmf", 0x081A, 32000, 1, 1, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = fx::WmfPastThePicture(c.function, c.reach, c.pixelsPerUnit, c.times, c.side);
        if (c.function == 0x041B && c.times == 1) {
            EXPECT_EQ(bytes.size(), 126u);
        }
        if (c.side == 1000) {
            EXPECT_EQ(bytes.size(), 134u);
        }
        const std::string path = Write(c.name, bytes);
        const CPictureFile picture(path, PictureTypeFromName(path));
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        const int side = static_cast<int>(c.side * c.pixelsPerUnit);
        ASSERT_EQ(picture.GetWidth(), side);
        EXPECT_LT(picture.GetDrawingWork(), kMaxDrawingWork);
        // The middle and the corners red; a pie round the top left corner,
        // from the radial a quarter turn below its right to the one a
        // quarter turn above, the part of the picture right of its diagonal.
        if (c.function == 0x081A) {
            for (const auto& [x, y] : {std::pair{side - 2, 1}, {side - 2, side / 2}, {side / 2, side / 4}})
                EXPECT_EQ(picture.Pixels().GetPixel(x, y), kRed) << x << ", " << y;
            for (const auto& [x, y] : {std::pair{1, side - 2}, {side / 4, side / 2}})
                EXPECT_EQ(picture.Pixels().GetPixel(x, y), kWhite) << x << ", " << y;
        } else {
            for (const auto& [x, y] : {std::pair{480, 480}, {1, 1}, {958, 1}, {1, 958}, {958, 958}})
                EXPECT_EQ(picture.Pixels().GetPixel(x, y), kRed) << x << ", " << y;
        }
        CStylePictureWnd wnd;
        wnd.SetClientSize(80, 60);
        EXPECT_TRUE(ShownPicture(wnd, path));
    }
}

TEST_F(PictureFormatsTest, AFramedRegionIsCountedByItsBandsBeforeItIsMade) {
    // A region of 1,024 thin bars in a staircase holds half a million
    // rectangles once Qt bands it: framed, it took seconds and hundreds of
    // megabytes, fifteen of them a minute, and a frame of a pixel was refused
    // only after all of that. The region is now counted first and built band
    // by band: one frame draws, fifteen are refused with the bound, through
    // the reader and the picture window.
    namespace fx = picture_fixture;
    for (const int frame : {4, 1}) {
        SCOPED_TRACE(frame);
        const Bytes bytes = fx::EmfFramedStaircase(1024, 4000, frame);
        const CPictureFile picture = CPictureFile::FromBytes(bytes.data(), bytes.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_LT(picture.GetDrawingWork(), kMaxDrawingWork);
        // Bar 512 stands at x 2000 from row 2000 down: its pixels framed
        // (a bar a pixel wide is all frame), the gap beside it white, and
        // above its top nothing.
        EXPECT_EQ(picture.Pixels().GetPixel(2000, 3000), kRed);
        EXPECT_EQ(picture.Pixels().GetPixel(2002, 3000), kWhite);
        EXPECT_EQ(picture.Pixels().GetPixel(2000, 1990), kWhite);
    }
    ExpectRefusedAtTheBound(Write("fifteen-staircases.emf", fx::EmfFramedStaircase(1024, 4000, 4, 15)));
}

TEST_F(PictureFormatsTest, AThinPenCountsItsLengthOnThePicture) {
    // A 1 MB polyline of 250,000 segments over 4000 x 4000 under a pen of a
    // pixel was counted at most its box (16 M) while it drew 10^9 pixels, for
    // seconds. It is now counted by its length on the picture, solid or
    // dashed, and refused with the bound; a few of its segments still draw.
    namespace fx = picture_fixture;
    for (const bool dashed : {false, true}) {
        SCOPED_TRACE(dashed);
        ExpectRefusedAtTheBound(Write(dashed ? "dashed.emf" : "solid.emf", fx::EmfThinZigzagLine(250'000, 4000, dashed)));
        const Bytes few = fx::EmfThinZigzagLine(10, 1000, dashed);
        const CPictureFile picture = CPictureFile::FromBytes(few.data(), few.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        int inked = 0;
        for (int x = 0; x < 1000; ++x) inked += picture.Pixels().GetPixel(x, 500) == RGB(0, 0, 255);
        EXPECT_GE(inked, dashed ? 5 : 10);
    }
    // A line far longer than the picture, mostly off it, costs its part on it.
    const Bytes off = fx::EmfOf({{38, {2, 0, 1, 0, 0xFF0000}}, {37, {2}},
                                 {87, {0, 0, 39, 29, 2, 0xFFFF8300u, 30000u | (15u << 16)}}});
    const CPictureFile line = CPictureFile::FromBytes(off.data(), off.size(), PICTURE_WMF);
    ASSERT_TRUE(line.IsValid());
    EXPECT_LT(line.GetDrawingWork(), 1000);
}

TEST_F(PictureFormatsTest, ShapesThatDrawInWellUnderASecondAreNotRefused) {
    // A 1,184-byte emf polygon of 250 points zigzagging over 4000 x 4000 drew
    // in a second before the count of its edges' scan refused it; 25,000
    // small triangles in one POLYPOLYGON16 too; eight gradient triangles over
    // half the picture each, counted within the bound, drew for 2 s. Each is
    // drawn, through the reader.
    namespace fx = picture_fixture;
    const struct {
        const char* name;
        Bytes bytes;
        int x, y;
        COLORREF colour;
    } cases[] = {{"zigzag-250.emf", fx::EmfZigzag(250, 4000), 8, 2000, kRed},
                 {"triangles.emf", fx::EmfSmallTriangles(25'000, 4000), 2, 2, kRed},
                 {"gradients.emf", fx::EmfTriangleGradients(8, 4000), 1, 1, kRed}};
    EXPECT_EQ(cases[0].bytes.size(), 1184u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPictureFile picture = CPictureFile::FromBytes(c.bytes.data(), c.bytes.size(), PICTURE_WMF);
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_EQ(picture.Pixels().GetPixel(c.x, c.y), c.colour);
    }
    // The gradient's other corners: green at the top right, blue at the
    // bottom left, half of each along the diagonal, white beyond it.
    const CPictureFile shaded = CPictureFile::FromBytes(cases[2].bytes.data(), cases[2].bytes.size(), PICTURE_WMF);
    const struct {
        int x, y;
        COLORREF colour;
    } shades[] = {{3996, 1, RGB(0, 255, 0)}, {1, 3996, RGB(0, 0, 255)}, {1998, 1998, RGB(0, 128, 128)}, {3000, 3000, kWhite}};
    for (const auto& e : shades) {
        const COLORREF got = shaded.Pixels().GetPixel(e.x, e.y);
        EXPECT_NEAR(GetRValue(got), GetRValue(e.colour), 2) << e.x << ", " << e.y;
        EXPECT_NEAR(GetGValue(got), GetGValue(e.colour), 2) << e.x << ", " << e.y;
        EXPECT_NEAR(GetBValue(got), GetBValue(e.colour), 2) << e.x << ", " << e.y;
    }
}

// Writes the drawings past the painting bound for the picture-render test
// (scripts/write-test-files.sh: tests/fixtures/pictures).
VL_FILE_WRITER_F(PictureFormatsTest, WritePaintingBoundFixtures) {
    for (const auto& [name, bytes] : {std::pair{"wide-pen-ellipses.wmf", pf::WmfWidePenEllipses(4000)},
                                      std::pair{"full-frame-shapes.emf", pf::EmfFullFrameShapes(4000)}})
        WriteBytes((std::filesystem::path(dir) / name).string(), std::vector<char>(bytes.begin(), bytes.end()));
}

// Writes the painting bound's fuzz seeds (scripts/write-test-files.sh:
// tests/fuzz/corpus-bound): drawings near the bound's cases, within it.
VL_FILE_WRITER_F(PictureFormatsTest, WriteBoundSeedCorpus) {
    for (const auto& [name, bytes] : {std::pair{"zigzag.emf", pf::EmfZigzag(100, 1000)},
                                      std::pair{"zigzag-wide-pen.emf", pf::EmfZigzag(10, 1000, 50)},
                                      std::pair{"zigzag.wmf", pf::WmfZigzagPolygon(200, 1000)},
                                      std::pair{"wide-pen-ellipses.wmf", pf::WmfWidePenEllipses(1)},
                                      std::pair{"full-frame-shapes.emf", pf::EmfFullFrameShapes(20)},
                                      std::pair{"past-the-picture.wmf", pf::WmfPastThePicture(0x041B, 32000)},
                                      std::pair{"past-the-picture-pie.wmf", pf::WmfPastThePicture(0x081A, 40)},
                                      std::pair{"framed-staircase.emf", pf::EmfFramedStaircase(64, 1000, 2)},
                                      std::pair{"thin-polyline.emf", pf::EmfThinZigzagLine(2000, 1000, true)}})
        WriteBytes((std::filesystem::path(dir) / name).string(), std::vector<char>(bytes.begin(), bytes.end()));
}

// Writes the fixtures, the emf record cases and the clipped wmf as the fuzz targets' seeds
// (scripts/write-test-files.sh: tests/fuzz/corpus-pictures).
VL_FILE_WRITER_F(PictureFormatsTest, WriteSeedCorpus) {
    for (const SFixture& f : Fixtures()) {
        const std::vector<char> bytes(f.bytes.begin(), f.bytes.end());
        WriteBytes((std::filesystem::path(dir) / f.name).string(), bytes);
    }
    for (const SEmfCase& c : EmfPlayedRecordCases()) {
        std::vector<pf::SEmfRecord> records = pf::EmfRedFill();
        records.insert(records.end(), c.records.begin(), c.records.end());
        const Bytes bytes = pf::EmfOf(records);
        WriteBytes((std::filesystem::path(dir) / c.file).string(), std::vector<char>(bytes.begin(), bytes.end()));
    }
    // Tiled CMYK tiffs of 8 and 16 bits, in one plane and in four (once refused).
    InkPicture inks(pf::kHeight, std::vector<Inks>(pf::kWidth));
    for (std::vector<Inks>& row : inks)
        for (int x = 0; x < pf::kWidth; ++x) row[x] = x < 20 ? Inks{0, 255, 255, 0} : Inks{0, 0, 0, 128};
    for (const auto& [name, bits, planes] : {std::tuple{"tiled-cmyk8.tif", 8, false}, std::tuple{"tiled-cmyk16.tif", 16, false},
                                             std::tuple{"tiled-planes16.tif", 16, true}})
        WriteTiledCmykTiff((std::filesystem::path(dir) / name).string(), inks, bits, planes);
    // The wmf clip whose rectangles were once lost.
    const Bytes clipped = pf::Wmf(true);
    WriteBytes((std::filesystem::path(dir) / "clipped.wmf").string(), std::vector<char>(clipped.begin(), clipped.end()));
}
