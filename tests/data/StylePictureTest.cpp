// The imaging layer and the style picture window: formats by name and by
// content, pictures that must not load, fitting, zooming and the preview.
#include "data/ui/StylePictureWnd.h"

#include "PictureFiles.h"
#include "ShownPicture.h"
#include "platform/Picture.h"
#include "platform/QtPainterDC.h"
#include "platform/SysColors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test its own scratch folder for the picture files it writes. The folder is removed
// whole afterwards, so no test can lean on a file another one made.
class StylePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process reuse the name in turn, which works because TearDown empties
        // it.
        m_dir = std::filesystem::temp_directory_path() / ("vl-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

// Paints the window into an image whose pixels tests can read. The new image is not filled first,
// so a pixel is only meaningful if Paint covers it. The size given stays set on the window after
// the call.
QImage Painted(CStylePictureWnd& wnd, int w, int h) {
    wnd.SetClientSize(w, h);
    QImage image(w, h, QImage::Format_RGB32);
    CQtPainterDC dc(&image);
    wnd.Paint(dc);
    dc.End();
    return image;
}

}  // namespace

// Case is ignored and only the ending after the last dot counts, so a dot in a folder's name
// yields no type. An unknown or absent ending gives 0, an empty name -1.
TEST(PictureTypeTest, ExtensionOfTheFilesOwnNameInAnyCase) {
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"a.bmp", 1},         {"a.GIF", 2},         {"a.jpg", 3},        {"a.JPEG", 3},        {"a.png", 4},
        {"a.ico", 5},         {"a.tif", 6},         {"a.Tiff", 6},       {"a.tga", 7},         {"a.pcx", 8},
        {"a.wbmp", 9},        {"a.wmf", 10},        {"a.emf", 10},       {"a.jp2", 11},        {"a.j2k", 11},
        {"a.jpc", 12},        {"a.j2c", 12},        {"a.pgx", 13},       {"a.pnm", 14},        {"a.pgm", 14},
        {"a.ppm", 14},        {"a.ras", 15},        {"a.txt", 0},        {"noext", 0},         {"", -1},
        {"/pics.v2/shirt", 0}, {"/pics.v2/shirt.PNG", 4}, {"c:\\my.pics\\front", 0}, {"a.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureTypeFromName(c.name), c.type);
    }
}

TEST_F(StylePictureTest, EveryDecodedFormatByNameAndByContent) {
    const QImage image = TwoColourImage(12, 6);
    ASSERT_TRUE(image.save(QString::fromStdString(Path("p.png"))));
    // JPEG is lossy even at quality 100, which is why the colours further down are held to bounds
    // and not to exact values.
    ASSERT_TRUE(image.save(QString::fromStdString(Path("p.jpg")), "JPG", 100));
    ASSERT_TRUE(image.save(QString::fromStdString(Path("p.bmp"))));
    ASSERT_TRUE(image.save(QString::fromStdString(Path("p.ppm"))));
    WriteTiff(Path("p.tif"), image);
    for (const char* name : {"p.png", "p.jpg", "p.bmp", "p.ppm", "p.tif"}) {
        SCOPED_TRACE(name);
        const CPictureFile byName(Path(name), PictureTypeFromName(name));
        ASSERT_EQ(byName.GetWidth(), 12);
        ASSERT_EQ(byName.GetHeight(), 6);
        // Colours survive (a jpeg's nearly).
        const COLORREF left = byName.Pixels().GetPixel(1, 3), right = byName.Pixels().GetPixel(10, 3);
        EXPECT_GT(GetRValue(left), 200);
        EXPECT_LT(GetBValue(left), 60);
        EXPECT_GT(GetBValue(right), 200);
        // Without an extension that names it, the content decides.
        std::filesystem::copy_file(Path(name), Path(std::string(name) + ".data"));
        // The copy is called p.png.data, but the type passed in comes from ".data" alone, so the
        // ".png" in the middle plays no part.
        const CPictureFile byContent(Path(std::string(name) + ".data"), PictureTypeFromName(".data"));
        EXPECT_EQ(byContent.GetWidth(), 12);
    }
}

// Every failure must look the same to a caller: width and height both 0, never a partly decoded
// picture or a declared size.
TEST_F(StylePictureTest, WhatMustNotLoadGivesZeroSize) {
    ASSERT_TRUE(TwoColourImage(40, 40).save(QString::fromStdString(Path("whole.png"))));
    std::vector<char> bytes = FileBytes(Path("whole.png"));
    bytes.resize(bytes.size() / 2);
    WriteBytes(Path("truncated.png"), bytes);
    // At 4 bytes a pixel, 100000 x 100000 would need 40 GB, so the declared size has to be refused
    // before memory is taken for it.
    WriteDeclaredPng(Path("huge.png"), 100000, 100000);
    // The width fits a 32-bit int, but a row at 4 bytes a pixel is 8000000000 bytes, which does
    // not. A check on the width alone would miss it.
    WriteDeclaredPng(Path("wide.png"), 2000000000, 1);
    // A known ending binds the loader: sound PNG content under .tga is refused, whereas content
    // decides for an ending that names no format.
    std::filesystem::copy_file(Path("whole.png"), Path("png-as.tga"));
    // Opening a pipe that has no writer normally blocks, so a loader that simply opened it would
    // hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(Path("fifo.png").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder.png"));
    WriteBytes(Path("garbage.jpg"), std::vector<char>(100, 'x'));
    for (const char* name : {"truncated.png", "huge.png", "wide.png", "png-as.tga", "fifo.png", "folder.png",
                             "garbage.jpg", "missing.png"}) {
        SCOPED_TRACE(name);
        const CPictureFile picture(Path(name), PictureTypeFromName(name));
        EXPECT_EQ(picture.GetWidth(), 0);
        EXPECT_EQ(picture.GetHeight(), 0);
        CStylePictureWnd wnd;
        EXPECT_FALSE(ShownPicture(wnd, Path(name)));
        // Only the ground shows: no cross, no picture.
        const QImage shown = Painted(wnd, 30, 30);
        // The mask drops the top byte, which carries no colour in a 32-bit RGB image.
        EXPECT_EQ(shown.pixel(15, 15) & 0xFFFFFF, static_cast<QRgb>(qRgb(GetRValue(GetSysColor(COLOR_WINDOW)),
                                                                       GetGValue(GetSysColor(COLOR_WINDOW)),
                                                                       GetBValue(GetSysColor(COLOR_WINDOW))) & 0xFFFFFF));
    }
}

TEST_F(StylePictureTest, FitsWideAndSquarePicturesCentred) {
    ASSERT_TRUE(TwoColourImage(200, 100).save(QString::fromStdString(Path("wide.png"))));
    ASSERT_TRUE(TwoColourImage(50, 50).save(QString::fromStdString(Path("square.png"))));
    CStylePictureWnd wnd;
    wnd.SetClientSize(100, 100);
    ASSERT_TRUE(ShownPicture(wnd, Path("wide.png")));
    // 200 x 100 into 100 x 100: the width needs 2 picture pixels per window pixel, the height only
    // 1, and the larger wins. That draws 100 x 50, leaving (100 - 50) / 2 = 25 above and below.
    EXPECT_EQ(wnd.GetPictureRect(), CRect(0, 25, 100, 75));
    EXPECT_DOUBLE_EQ(wnd.GetScale(), 2.0);
    const QImage shown = Painted(wnd, 100, 100);
    EXPECT_EQ(shown.pixel(10, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(90, 50), qRgb(0, 0, 255));
    EXPECT_NE(shown.pixel(10, 10), qRgb(255, 0, 0));  // above the picture: ground

    ASSERT_TRUE(ShownPicture(wnd, Path("square.png")));
    // Resizing after the picture is shown must fit it anew; the 50 x 50 picture is also enlarged,
    // not just shrunk.
    wnd.SetClientSize(80, 80);
    EXPECT_EQ(wnd.GetPictureRect(), CRect(0, 0, 80, 80));
}

TEST_F(StylePictureTest, ZoomToAQuarterAndBackWithNormalisedAndDegenerateDrags) {
    ASSERT_TRUE(TwoColourImage(200, 200).save(QString::fromStdString(Path("p.png"))));
    const struct {
        const char* name;
        CPoint from, to;
        bool zooms;
    } drags[] = {
        {"down right", {0, 0}, {50, 50}, true},
        {"up left", {50, 50}, {0, 0}, true},
        {"up right", {0, 50}, {50, 0}, true},
        {"no width", {10, 10}, {10, 40}, false},
        {"a click", {20, 20}, {20, 20}, false},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        CStylePictureWnd wnd;
        wnd.SetClientSize(100, 100);
        ASSERT_TRUE(ShownPicture(wnd, Path("p.png")));
        wnd.OnLButtonDown(d.from);
        wnd.OnMouseMove(d.to);
        // Even a drag without width counts as one until the button is released; only then is it
        // turned down.
        EXPECT_TRUE(wnd.IsDragging());
        wnd.OnLButtonUp(d.to);
        EXPECT_FALSE(wnd.IsDragging());
        if (d.zooms) {
            // The top-left quarter fills the window.
            EXPECT_FALSE(wnd.IsFitMode());
            // The 50 x 50 drag at scale 2 covers 100 x 100 picture pixels, which over a 100 pixel
            // window gives scale 1. Its middle, (25, 25) in the window, is (50, 50) in the
            // picture.
            EXPECT_DOUBLE_EQ(wnd.GetScale(), 1.0);
            EXPECT_EQ(wnd.GetZoomCentre(), CPoint(50, 50));
            EXPECT_EQ(wnd.GetPictureRect(), CRect(0, 0, 100, 100));
            const QImage shown = Painted(wnd, 100, 100);
            // Window column 95 is now picture column 95, left of the middle at 100. Once fitted
            // again it is column 190, in the blue half.
            EXPECT_EQ(shown.pixel(95, 50), qRgb(255, 0, 0));  // still the red half
        } else {
            EXPECT_TRUE(wnd.IsFitMode());
            EXPECT_DOUBLE_EQ(wnd.GetScale(), 2.0);
        }
        wnd.OnRButtonDown(CPoint(5, 5));
        EXPECT_TRUE(wnd.IsFitMode());
        EXPECT_DOUBLE_EQ(wnd.GetScale(), 2.0);
        EXPECT_EQ(wnd.GetPictureRect(), CRect(0, 0, 100, 100));
        const QImage whole = Painted(wnd, 100, 100);
        EXPECT_EQ(whole.pixel(95, 50), qRgb(0, 0, 255));
    }
}

TEST(StylePictureWndTest, VectorPreviewRecordsAndTheCross) {
    CStylePictureWnd wnd;
    // Nothing to show: the cross corner to corner.
    QImage shown = Painted(wnd, 40, 40);
    // (20, 20) lies where both diagonals meet, (10, 30) on the rising one alone, so together they
    // show that both strokes are drawn.
    EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(10, 30), qRgb(0, 0, 0));

    CPreviewLine single;
    single.m_crColor = RGB(255, 0, 0);
    single.m_points.AddTail(CPoint(20, 20));
    wnd.ShowVectorPreview(RGB(0, 255, 0), {single});
    shown = Painted(wnd, 40, 40);
    // One point draws nothing; the ground is the preview's.
    EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 255, 0));
    // This point was black under the cross, so green here shows that a preview replaces the cross,
    // even when its records draw nothing.
    EXPECT_EQ(shown.pixel(10, 30), qRgb(0, 255, 0));

    CPreviewLine outline;
    outline.m_crColor = RGB(0, 0, 255);
    for (CPoint p : {CPoint(5, 10), CPoint(35, 10)}) outline.m_points.AddTail(p);
    CPreviewLine filled;
    filled.m_crColor = RGB(255, 0, 0);
    // Kind 1 fills the shape its points enclose, while the outline above keeps the default kind
    // and draws just its line. (20, 28) is well inside the box, away from any edge.
    filled.m_nKind = 1;
    for (CPoint p : {CPoint(5, 20), CPoint(35, 20), CPoint(35, 35), CPoint(5, 35)}) filled.m_points.AddTail(p);
    wnd.ShowVectorPreview(RGB(255, 255, 255), {single, outline, filled});
    shown = Painted(wnd, 40, 40);
    EXPECT_EQ(shown.pixel(20, 10), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(20, 28), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(20, 5), qRgb(255, 255, 255));
    // Preview records do not count as a picture, even while they are on show.
    EXPECT_FALSE(wnd.HasPicture());

    // A picture path drops the records.
    wnd.ShowPictureFile(std::string());
    EXPECT_TRUE(wnd.GetRecords().empty());
    // The mouse does nothing without a picture.
    wnd.OnLButtonDown(CPoint(1, 1));
    EXPECT_FALSE(wnd.IsDragging());
}
