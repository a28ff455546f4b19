// The metafile pictures played by the program's own record player: wmf
// files whose records once corrupted the old player's heap drawn through the
// reader and the picture windows, every kind of wmf record drawn where its
// emf counterpart draws, a wmf without the placeable header framed by its
// window, one-byte texts read in their font's code page (GBK for Chinese)
// in both kinds, and the drawings whose work was done before it was counted
// drawn as Qt would or refused within the bound.
#include "PictureFormatWriters.h"
#include "PictureFiles.h"
#include "PictureFolderTest.h"
#include "ShownPicture.h"
#include "common/FileWriters.h"
#include "common/QtTestApp.h"

#include "data/ui/StylePictureView.h"
#include "data/ui/StylePictureWnd.h"
#include "platform/Picture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Named, as the test programs are built a few sources at a time.
namespace metafile_player_test {
namespace {

using Bytes = std::vector<unsigned char>;
namespace pf = picture_fixture;

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 255),
                   kGreen = RGB(0, 255, 0), kBlack = RGB(0, 0, 0);

struct SPixel {
    int x, y;
    COLORREF colour;
};

// The two wmf files whose POLYPOLYGON ended the program: 14,000 small
// triangles (196 kB) and two circles of 32,767 points.
struct SRings {
    const char* name;
    Bytes bytes;
    std::vector<SPixel> pixels;
};
std::vector<SRings> Rings() {
    return {{"rings-14000.wmf",
             pf::WmfRings(14000, 3),
             // Inside the first triangle and the last of the first row, between them, below them all.
             {{2, 1, kRed}, {956, 1, kRed}, {2, 7, kRed}, {5, 5, kWhite}, {480, 900, kWhite}}},
            {"rings-2x32767.wmf",
             pf::WmfRings(2, 32767),
             // Between the circles (radii 432 and 384 round the middle) and inside both.
             {{888, 480, kRed}, {480, 72, kRed}, {480, 480, kWhite}, {935, 480, kWhite}, {2, 2, kWhite}}}};
}

// The records each wmf case draws after a red brush and no pen, where they
// draw, and how many it passes over (the seeds of the wmf fuzz target too).
struct SWmfCase {
    const char* name;
    const char* file;
    std::vector<pf::SWmfRecord> records;
    std::vector<SPixel> pixels;
    int skipped = 0;
};

std::vector<SWmfCase> WmfRecordCases() {
    const std::vector<unsigned> dib = pf::WmfWords(pf::EmfGreenBitmap());
    auto with = [](std::vector<unsigned> head, const std::vector<unsigned>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const pf::SWmfRecord square{0x041B, {20, 20, 10, 10}};
    const pf::SWmfRecord bluePen{0x02FA, {0, 3, 0, 0x0000, 0x00FF}}, blueBrush{0x02FC, {0, 0x0000, 0x00FF, 0}},
        greenBrush{0x02FC, {0, 0xFF00, 0x0000, 0}};
    // A region of one rectangle, (5, 5) to (15, 15): its header, one scan.
    const pf::SWmfRecord region{0x06FF, {0, 6, 0, 0, 0, 1, 2, 5, 5, 15, 15, 2, 5, 15, 5, 15, 2}};
    return {
        {"a rectangle", "wmf-rectangle.wmf", {square}, {{10, 10, kRed}, {19, 19, kRed}, {20, 20, kWhite}, {9, 9, kWhite}}},
        {"an ellipse and a round rectangle",
         "wmf-ellipse.wmf",
         {{0x0418, {20, 20, 10, 10}}, {0x061C, {4, 4, 28, 38, 22, 24}}},
         {{15, 15, kRed}, {10, 10, kWhite}, {30, 25, kRed}, {24, 22, kWhite}}},
        {"a polyline, a line from a moved-to place and an arc, in a blue pen",
         "wmf-lines.wmf",
         {bluePen, {0x012D, {2}}, {0x0325, {2, 5, 5, 35, 5}}, {0x0214, {25, 5}}, {0x0213, {25, 35}},
          {0x0817, {15, 30, 15, 30, 20, 30, 10, 10}}},
         {{20, 5, kBlue}, {20, 25, kBlue}, {10, 15, kBlue}, {20, 15, kWhite}, {20, 13, kWhite}}},
        {"a pie and a chord", "wmf-pie.wmf",
         {{0x081A, {0, 20, 20, 40, 20, 40, 0, 0}}, {0x0830, {30, 20, 10, 20, 30, 40, 10, 0}}},
         {{30, 5, kRed}, {5, 5, kWhite}, {10, 20, kRed}, {30, 25, kWhite}}},
        {"a polygon and a polypolygon", "wmf-polygons.wmf",
         {{0x0324, {3, 0, 0, 10, 0, 0, 10}}, {0x0538, {2, 3, 3, 30, 20, 39, 20, 30, 29, 20, 0, 29, 0, 20, 9}}},
         {{2, 2, kRed}, {8, 8, kWhite}, {32, 22, kRed}, {25, 2, kRed}, {38, 28, kWhite}}},
        {"a pixel", "wmf-pixel.wmf", {{0x041F, {0xFF00, 0x0000, 7, 3}}}, {{3, 7, kGreen}, {4, 7, kWhite}}},
        {"a flood over the white, up to the square",
         "wmf-flood.wmf",
         {square, greenBrush, {0x012D, {2}}, {0x0548, {1, 0xFFFF, 0x00FF, 2, 2}}},
         {{2, 2, kGreen}, {35, 25, kGreen}, {15, 15, kRed}}},
        {"a bitmap stretched, one set at its size and a block of the brush",
         "wmf-bitmaps.wmf",
         {{0x0F43, with({0x0020, 0x00CC, 0, 2, 2, 0, 0, 4, 4, 22, 2}, dib)},
          {0x0940, with({0x0020, 0x00CC, 0, 0, 2, 2, 2, 30}, dib)},
          {0x061D, {0x0021, 0x00F0, 5, 5, 10, 30}}},
         {{3, 23, kGreen}, {5, 25, kGreen}, {6, 26, kWhite}, {31, 3, kGreen}, {33, 3, kWhite}, {32, 12, kRed}, {36, 12, kWhite}}},
        {"a region filled, framed in blue, then the clip",
         "wmf-regions.wmf",
         {region, {0x0228, {2, 0}}, blueBrush, {0x0429, {2, 3, 1, 1}}, {0x012C, {2}}, {0x012D, {3}},
          {0x041B, {30, 40, 0, 0}}},
         {{10, 10, kBlue}, {5, 10, kBlue}, {20, 20, kWhite}, {2, 2, kWhite}}},
        {"a brush of a bitmap's pattern", "wmf-pattern.wmf",
         {{0x0142, with({5, 0}, dib)}, {0x012D, {2}}, {0x041B, {28, 30, 20, 20}}},
         {{25, 24, kGreen}, {15, 15, kWhite}}},
        {"a brush restored with the state saved before it", "wmf-saved.wmf",
         {{0x001E, {}}, blueBrush, {0x012D, {2}}, {0x0127, {0xFFFF}}, square}, {{15, 15, kRed}}},
        {"a palette takes a place in the table, a deleted brush leaves one",
         "wmf-table.wmf",
         {{0x00F7, {0x300, 1, 0, 0}}, blueBrush, {0x012D, {3}}, {0x041B, {10, 10, 0, 0}}, {0x01F0, {0}}, greenBrush,
          {0x012D, {0}}, square},
         {{5, 5, kBlue}, {15, 15, kGreen}}},
        {"the window's origin moved and its extent scaled",
         "wmf-window.wmf",
         {{0x020F, {0, 0xFFF6}}, {0x041B, {10, 10, 0, 0}}, {0x0410, {1, 2, 1, 2}}, {0x041B, {50, 60, 40, 50}}},
         {{15, 5, kRed}, {5, 5, kWhite}, {32, 22, kRed}, {28, 22, kWhite}}},
        {"an old device bitmap's transfer and extra character space are passed over",
         "wmf-passed-over.wmf",
         {{0x0922, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 1, 1, 1, 1, 0}}, {0x0108, {2}}, square},
         {{15, 15, kRed}},
         2},
    };
}

class MetafilePlayerTest : public PictureFolderTest {
protected:
    // The picture of the file as the style's picture window reads it.
    CPictureFile Read(const std::string& name, const Bytes& bytes) const {
        const std::string path = Write(name, bytes);
        return CPictureFile(path, PictureTypeFromName(path));
    }
};

void ExpectPixels(const CPictureFile& picture, const std::vector<SPixel>& pixels) {
    for (const SPixel& p : pixels)
        EXPECT_EQ(picture.Pixels().GetPixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
}

}  // namespace

TEST_F(MetafilePlayerTest, APolypolygonOfManyRingsDrawsInTheReaderAndThePictureWindows) {
    // A placeable wmf of 196 kB holding one POLYPOLYGON of 14,000 small
    // triangles in a picture of 960 x 960 corrupted the heap in the old
    // player's drawing layer and ended the program (reading it, in the
    // style's picture window, in File > Open's preview); two rings of
    // 32,767 points did too. Each draws now, through the reader, the
    // picture window and the style's picture view.
    EnsureQtApplication();
    for (const SRings& c : Rings()) {
        SCOPED_TRACE(c.name);
        if (c.bytes.size() < 200'000) {
            EXPECT_GT(c.bytes.size(), 196'000u);
        }
        const std::string path = Write(c.name, c.bytes);
        const CPictureFile picture(path, PictureTypeFromName(path));
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_EQ(picture.GetWidth(), 960);
        EXPECT_EQ(picture.GetHeight(), 960);
        EXPECT_EQ(picture.GetSkippedRecords(), 0);
        EXPECT_GT(picture.GetDrawingWork(), 0);
        EXPECT_LT(picture.GetDrawingWork(), kMaxDrawingWork);
        ExpectPixels(picture, c.pixels);
        CStylePictureWnd wnd;
        wnd.SetClientSize(80, 60);
        ASSERT_TRUE(ShownPicture(wnd, path));
        EXPECT_EQ(wnd.GetPicture()->Pixels().Pixels(), picture.Pixels().Pixels());
        CStylePictureView view;
        view.resize(240, 180);
        EXPECT_TRUE(ShownPicture(view.Picture(), path));
    }
}

TEST_F(MetafilePlayerTest, EveryKindOfWmfRecordDrawsWhereItsEmfCounterpartDoes) {
    EnsureQtApplication();
    for (const SWmfCase& c : WmfRecordCases()) {
        SCOPED_TRACE(c.name);
        std::vector<pf::SWmfRecord> records = pf::WmfRedFill();
        records.insert(records.end(), c.records.begin(), c.records.end());
        const CPictureFile picture = Read(c.file, pf::WmfOf(records));
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        EXPECT_EQ(picture.GetWidth(), pf::kWidth);
        EXPECT_EQ(picture.GetSkippedRecords(), c.skipped);
        ExpectPixels(picture, c.pixels);
    }
    // A record too short for what it says it holds (a polygon of five points
    // with three) refuses the picture as damaged.
    std::vector<pf::SWmfRecord> cut = pf::WmfRedFill();
    cut.push_back({0x0324, {5, 0, 0, 10, 0, 0, 10}});
    const CPictureFile damaged = Read("cut.wmf", pf::WmfOf(cut));
    EXPECT_FALSE(damaged.IsValid());
    EXPECT_EQ(damaged.GetResult().messageId, IDS_PICTURE_DAMAGED);
}

TEST_F(MetafilePlayerTest, AWmfWithoutThePlaceableHeaderIsFramedByItsWindow) {
    // Its window of 40 x 30 units, small, at 72 units an inch: 53 x 40 pixels,
    // the square a third larger. Without a window it has no size the
    // program can give it.
    std::vector<pf::SWmfRecord> records = pf::WmfRedFill();
    records.push_back({0x041B, {20, 20, 10, 10}});
    const CPictureFile plain = Read("plain.wmf", pf::WmfOf(records, pf::kWidth, pf::kHeight, false));
    ASSERT_TRUE(plain.IsValid()) << plain.GetResult().messageId;
    EXPECT_EQ(plain.GetWidth(), 53);
    EXPECT_EQ(plain.GetHeight(), 40);
    ExpectPixels(plain, {{14, 14, kRed}, {26, 26, kRed}, {12, 12, kWhite}, {28, 28, kWhite}});

    Bytes windowless = pf::WmfOf(records, pf::kWidth, pf::kHeight, false);
    // The window's two records (after the 18-byte header) become escapes, which draw nothing.
    windowless[18 + 4] = 0x26, windowless[18 + 5] = 0x06;
    windowless[28 + 4] = 0x26, windowless[28 + 5] = 0x06;
    const CPictureFile unframed = Read("unframed.wmf", windowless);
    EXPECT_FALSE(unframed.IsValid());
    EXPECT_EQ(unframed.GetResult().messageId, IDS_PICTURE_KIND_NOT_READ);
}

namespace {

// The ink of a picture: its pixels darker than mid grey.
std::vector<bool> Ink(const CPictureFile& picture) {
    std::vector<bool> ink;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) ink.push_back(GetRValue(picture.Pixels().GetPixel(x, y)) < 128);
    return ink;
}
int InkCount(const std::vector<bool>& ink) { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }

// An emf text record of one byte a character: bounds, graphics mode,
// scales, then the text record (reference, count, string offset, options,
// clip box, the advances' offset), the bytes padded to a word, the advances.
pf::SEmfRecord AnsiText(int x, int y, const std::string& bytes, const std::vector<std::uint32_t>& advances = {}) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    pf::SEmfRecord r{83, {0, 0, 0, 0, 1, 0, 0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), n, 76, 0,
                          0, 0, 0, 0, advances.empty() ? 0u : 76 + (n + 3) / 4 * 4}};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4 && i + k < bytes.size(); ++k)
            v |= std::uint32_t{static_cast<unsigned char>(bytes[i + k])} << (8 * k);
        r.values.push_back(v);
    }
    r.values.insert(r.values.end(), advances.begin(), advances.end());
    return r;
}
pf::SEmfRecord WideText(int x, int y, const std::u16string& text, const std::vector<std::uint32_t>& advances = {}) {
    pf::SEmfRecord r = pf::EmfWideText(x, y, text);
    if (!advances.empty()) {
        r.values[16] = 76 + static_cast<std::uint32_t>((text.size() + 1) / 2 * 4);
        r.values.insert(r.values.end(), advances.begin(), advances.end());
    }
    return r;
}

}  // namespace

TEST_F(MetafilePlayerTest, OneByteTextsAreReadInTheirFontsCodePage) {
    // An emf's one-byte text records were read as Latin-1: a Chinese string
    // in GBK, in a font of the GB2312 character set, drew as "ÖÐÎÄ". Each
    // now draws what the same text in UTF-16 draws: GBK for the GB2312 and
    // the default sets, a character's advances the sum of its bytes', in
    // the long and the short text record; Windows-1252 for the ANSI set;
    // the same in a wmf, its face name in the set's code page too.
    EnsureQtApplication();
    const std::string gbk = "\xD6\xD0\xCE\xC4";  // "中文"
    auto emf = [](unsigned charset, const pf::SEmfRecord& text) {
        std::vector<pf::SEmfRecord> records = pf::EmfFont(20, charset);
        records.push_back(text);
        return pf::EmfOf(records, 100, pf::kHeight);
    };
    const CPictureFile wide = Read("wide.emf", emf(134, WideText(2, 4, u"中文")));
    ASSERT_TRUE(wide.IsValid());
    const std::vector<bool> chinese = Ink(wide);
    ASSERT_GT(InkCount(chinese), 40);
    const CPictureFile latin = Read("latin.emf", emf(134, WideText(2, 4, u"ÖÐÎÄ")));
    ASSERT_NE(Ink(latin), chinese) << "the two readings draw apart";

    const struct {
        const char* name;
        Bytes bytes;
        Bytes same;
    } cases[] = {
        {"GB2312", emf(134, AnsiText(2, 4, gbk)), emf(134, WideText(2, 4, u"中文"))},
        {"the default set", emf(1, AnsiText(2, 4, gbk)), emf(1, WideText(2, 4, u"中文"))},
        {"advances of each byte", emf(134, AnsiText(2, 4, gbk, {10, 20, 15, 15})),
         emf(134, WideText(2, 4, u"中文", {30, 30}))},
        {"the short record", emf(134, {108, {2, 4, 4, 0x300, 1, 0, 0, 0xC4CED0D6u}}), emf(134, WideText(2, 4, u"中文"))},
        {"ANSI", emf(0, AnsiText(2, 4, "caf\xE9")), emf(0, WideText(2, 4, u"café"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPictureFile ansi = Read("ansi.emf", c.bytes), same = Read("same.emf", c.same);
        ASSERT_TRUE(ansi.IsValid());
        ASSERT_TRUE(same.IsValid());
        EXPECT_EQ(ansi.GetSkippedRecords(), 0);
        EXPECT_GT(InkCount(Ink(same)), 20);
        EXPECT_EQ(ansi.Pixels().Pixels(), same.Pixels().Pixels());
    }

    // The wmf: a 20-pixel bold font of the GB2312 set named "宋体" in GBK,
    // transparent, and the text at (2, 4); the emf of the same font and text.
    const std::vector<pf::SWmfRecord> wmf = {
        {0x02FB, {20, 0, 0, 0, 700, 0, 134 << 8, 0, 0, 0xCECB, 0xE5CC, 0}},
        {0x012D, {0}},
        {0x0102, {1}},
        {0x0521, {4, 0xD0D6, 0xC4CE, 4, 2}}};
    std::vector<pf::SEmfRecord> font = pf::EmfFont(20, 134);
    font[0].values[8] = u'宋' | (std::uint32_t{u'体'} << 16);
    font.push_back(WideText(2, 4, u"中文"));
    const CPictureFile fromWmf = Read("chinese.wmf", pf::WmfOf(wmf, 100, pf::kHeight));
    const CPictureFile fromEmf = Read("chinese.emf", pf::EmfOf(font, 100, pf::kHeight));
    ASSERT_TRUE(fromWmf.IsValid()) << fromWmf.GetResult().messageId;
    ASSERT_TRUE(fromEmf.IsValid());
    EXPECT_GT(InkCount(Ink(fromEmf)), 40);
    EXPECT_EQ(fromWmf.Pixels().Pixels(), fromEmf.Pixels().Pixels());
}

TEST_F(MetafilePlayerTest, ALargeTextDrawsOnlyItsGlyphsOnThePictureAsQtDrawsThemAll) {
    // A line of large glyphs reaching far past the picture was drawn whole,
    // every glyph's outline taken and scanned wherever it stood (200 lines
    // of 40 "W" at 2000 pixels took seconds: picture_bound_bench); only the
    // glyphs on the picture are drawn now, each counted by its box there.
    // The picture is what Qt draws of the whole line.
    EnsureQtApplication();
    const std::u16string line(20, u'W');
    for (const int x : {-500, 30}) {
        SCOPED_TRACE(x);
        std::vector<pf::SEmfRecord> records = pf::EmfFont(120);
        records.push_back(WideText(x, 10, line));
        const CPictureFile picture = Read("large.emf", pf::EmfOf(records, 400, 200));
        ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
        QFont font;
        font.setPixelSize(120);
        font.setWeight(QFont::Bold);
        QImage drawn(400, 200, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x, 10 + QFontMetricsF(font).ascent()), QString::fromStdU16String(line));
        }
        int differ = 0, ink = 0;
        for (int py = 0; py < 200; ++py)
            for (int px = 0; px < 400; ++px) {
                const QRgb q = drawn.pixel(px, py);
                differ += picture.Pixels().GetPixel(px, py) != RGB(qRed(q), qGreen(q), qBlue(q));
                ink += qRed(q) < 128;
            }
        EXPECT_GT(ink, 2000);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(MetafilePlayerTest, BorderFloodsAndTransformedGradientsDrawOrStopAtTheBound) {
    // Floods counted by the pixels they reach as they reach them: eight of a
    // framed picture fill it up to its border; two hundred are refused at the
    // bound, no flood going past it. A gradient triangle under a world
    // transform of 100 shades the whole picture from its corners' colours.
    EnsureQtApplication();
    const CPictureFile floods = Read("floods.emf", pf::EmfBorderFloods(8, 1000));
    ASSERT_TRUE(floods.IsValid()) << floods.GetResult().messageId;
    ExpectPixels(floods, {{500, 500, kRed}, {1, 1, kRed}, {998, 998, kRed}, {0, 500, kBlack}, {999, 500, kBlack}});
    const CPictureFile many = Read("many-floods.emf", pf::EmfBorderFloods(200, 1000));
    EXPECT_FALSE(many.IsValid());
    EXPECT_EQ(many.GetResult().messageId, IDS_PICTURE_TOO_MUCH_DRAWING);
    EXPECT_LE(many.GetDrawingWork(), kMaxDrawingWork);

    const CPictureFile shaded = Read("scaled-gradient.emf", pf::EmfScaledTriangleGradients(1, 1000));
    ASSERT_TRUE(shaded.IsValid()) << shaded.GetResult().messageId;
    // Red at the top left, half green along the top edge's end, a quarter
    // green and blue at the middle.
    const struct {
        int x, y;
        int r, g, b;
    } shades[] = {{0, 0, 255, 0, 0}, {999, 0, 128, 127, 0}, {500, 500, 128, 64, 64}, {0, 999, 128, 0, 127}};
    for (const auto& e : shades) {
        const COLORREF got = shaded.Pixels().GetPixel(e.x, e.y);
        EXPECT_NEAR(GetRValue(got), e.r, 2) << e.x << ", " << e.y;
        EXPECT_NEAR(GetGValue(got), e.g, 2) << e.x << ", " << e.y;
        EXPECT_NEAR(GetBValue(got), e.b, 2) << e.x << ", " << e.y;
    }
}

TEST_F(MetafilePlayerTest, AWidePenPieAndEllipsesPastThePictureDraw) {
    // A 132-byte wmf of three ellipses over a picture of 1000 x 1000 under a
    // pen of 32,000 units was refused after seconds: the pen, drawn no wider
    // than twice the picture's diagonal, covers it.
    const Bytes wide = pf::WmfWidePenShapes(3, 1000, 32000);
    EXPECT_EQ(wide.size(), 132u);
    const CPictureFile picture = Read("wide-pen.wmf", wide);
    ASSERT_TRUE(picture.IsValid()) << picture.GetResult().messageId;
    ExpectPixels(picture, {{500, 500, kBlack}, {1, 1, kBlack}, {998, 998, kBlack}});
}

// Writes the wmf fuzz target's seeds (scripts/write-test-files.sh:
// tests/fuzz/corpus-wmf): the files that ended the program and a file of
// each kind of record.
VL_FILE_WRITER_F(MetafilePlayerTest, WriteWmfSeedCorpus) {
    for (const SRings& c : Rings())
        WriteBytes((std::filesystem::path(dir) / c.name).string(), std::vector<char>(c.bytes.begin(), c.bytes.end()));
    for (const SWmfCase& c : WmfRecordCases()) {
        std::vector<pf::SWmfRecord> records = pf::WmfRedFill();
        records.insert(records.end(), c.records.begin(), c.records.end());
        const Bytes bytes = pf::WmfOf(records);
        WriteBytes((std::filesystem::path(dir) / c.file).string(), std::vector<char>(bytes.begin(), bytes.end()));
    }
}

}  // namespace metafile_player_test
