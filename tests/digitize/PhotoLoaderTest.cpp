// Loading pictures into the photo window: which files are read, what the
// working picture and its display copy become, the fitted zoom, and what an
// unreadable file leaves.
#include "common/QtTestApp.h"
#include "digitize/BmpWriter.h"
#include "digitize/photo/OPRWnd.h"
#include "platform/AppFolders.h"
#include "platform/Picture.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Gives the window a client area of a chosen size without a real one, for the zoom test. The tool
// and button calls are ignored.
class CSizedHost : public COPRHost {
public:
    explicit CSizedHost(CSize size) : m_size(size) {}
    void EnableButton(UINT, bool) override {}
    void CheckButton(UINT, bool) override {}
    void EnableManualCheck(bool) override {}
    void RunToolCommand(UINT) override {}
    CSize ClientSize() const override { return m_size; }

private:
    CSize m_size;
};

// The same picture on every run: the seed is fixed, and the generator's raw output is defined by
// the standard. Green and blue are derived from v, so 100 gives (100, 188, 20).
CPixelImage Noise(int w, int h, bool grey) {
    std::mt19937 rng(7);
    CPixelImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = static_cast<int>(rng() % 256);
            image.SetPixel(x, y, grey ? RGB(v, v, v) : RGB(v, (v * 7) % 256, (v * 13) % 256));
        }
    return image;
}

// The vertical line is drawn last, so the centre pixel is blue, not red.
CPixelImage ThreeColours(int w, int h) {
    CPixelImage image(w, h, RGB(250, 240, 220));
    for (int x = 0; x < w; ++x) image.SetPixel(x, h / 2, RGB(200, 0, 0));
    for (int y = 0; y < h; ++y) image.SetPixel(w / 2, y, RGB(0, 0, 120));
    return image;
}

// Built from a range, so zero bytes inside the file are kept.
std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// A 2 x 1 GIF of two palette colours, red then green.
const char kGif[] = "GIF89a\x02\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\xff\x00"
                    ",\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00;";

// Settings and data root are set through free functions and outlive a test, so both are set before
// and after each one. The root points into the temporary folder, which is where the loader's
// scratch file OPRTemp.bmp then appears.
class PhotoLoader : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        SetDataRootOverride(dir.Path(""));
    }
    void TearDown() override {
        SetDataRootOverride("");
        SetDefaultSettings();
    }
    CTempDir dir;
    // It is never handed to the window; existing during the load is enough for it to receive the
    // messages.
    CRecordingReporter reporter;
};

TEST_F(PhotoLoader, FilesBecomeWorkingAndDisplayPictures) {
    const std::vector<COLORREF> greys = [] {
        std::vector<COLORREF> t;
        for (int k = 0; k < 256; ++k) t.push_back(RGB(k, k, k));
        return t;
    }();
    const std::vector<COLORREF> three = {RGB(250, 240, 220), RGB(200, 0, 0), RGB(0, 0, 120)};
    ASSERT_TRUE(SavePicture(dir.Path("colour.png"), Noise(40, 30, false), nullptr, PICTURE_PNG, 0));
    ASSERT_TRUE(SavePicture(dir.Path("grey.jpg"), Noise(40, 30, true), &greys, PICTURE_JPEG, 90));
    ASSERT_TRUE(SavePicture(dir.Path("grey.tif"), Noise(40, 30, true), &greys, PICTURE_TIFF, 0));
    ASSERT_TRUE(SavePicture(dir.Path("palette.png"), ThreeColours(40, 30), &three, PICTURE_PNG, 0));
    ASSERT_TRUE(SavePicture(dir.Path("scan"), ThreeColours(40, 30), nullptr, PICTURE_PNG, 0));
    // The length is given because the data contains zero bytes; the 1 taken off is the literal's
    // terminator.
    dir.WriteFile("two.gif", std::string(kGif, sizeof kGif - 1));

    CBmpFields mono;
    mono.width = 9;
    mono.height = 2;
    mono.bitCount = 1;
    mono.table = {0, 0xFFFFFF};
    mono.pixels.assign(8, 0xFF);
    dir.WriteFile("mono.Bmp", Text(WriteBmp(mono)));
    // Keeps the 9 x 2 size and changes the depth. The pixel bytes must follow it: a row takes 4
    // bytes at 1 bit, 8 at 4 bits and 12 at 8 bits.
    CBmpFields sixteen = mono;
    sixteen.bitCount = 4;
    sixteen.table.assign(16, 0x00336699);
    sixteen.pixels.assign(16, 0x11);
    dir.WriteFile("sixteen.BMP", Text(WriteBmp(sixteen)));
    CBmpFields bw = mono;
    bw.bitCount = 8;
    bw.table.assign(256, 0);
    bw.table[1] = 0xFFFFFF;
    bw.pixels.assign(24, 1);
    dir.WriteFile("bw.bmp", Text(WriteBmp(bw)));

    // BMP files are read directly and keep their depth, while the others pass through the scratch
    // file, even "scan", which has no extension. A display copy has at least 8 bits, so 1 and 4
    // are expanded. The kind follows the palette, not the depth: "bw.bmp" has 8 bits and is still
    // two-colour.
    const struct {
        const char* file;
        int workBits, kind, displayBits;
        bool viaScratch;
    } kCases[] = {
        {"colour.png", 24, OPR_KIND_TRUE_COLOUR, 24, true}, {"grey.jpg", 8, OPR_KIND_GREY, 8, true},
        {"grey.tif", 8, OPR_KIND_GREY, 8, true},            {"palette.png", 8, OPR_KIND_PALETTE, 8, true},
        {"two.gif", 8, OPR_KIND_PALETTE, 8, true},          {"scan", 24, OPR_KIND_TRUE_COLOUR, 24, true},
        {"mono.Bmp", 1, OPR_KIND_TWO_COLOUR, 8, false},     {"sixteen.BMP", 4, OPR_KIND_SIXTEEN_COLOUR, 8, false},
        {"bw.bmp", 8, OPR_KIND_TWO_COLOUR, 8, false},
    };
    for (const auto& c : kCases) {
        // Without this, the file left by an earlier case would make a directly read BMP look as if
        // it had used the scratch file.
        std::filesystem::remove(dir.Path("OPRTemp.bmp"));
        COPRWnd wnd;
        wnd.LoadPhotoFile(dir.Path(c.file));
        EXPECT_EQ(reporter.Count(), 0u) << c.file << ": " << reporter.Last().text;
        ASSERT_EQ(wnd.m_pWorkPicture->IsEmpty(), 0) << c.file;
        EXPECT_EQ(wnd.m_PicturePath, dir.Path(c.file));
        EXPECT_EQ(wnd.m_pWorkPicture->GetBitCount(), c.workBits) << c.file;
        EXPECT_EQ(ClassifyPicture(*wnd.m_pWorkPicture), c.kind) << c.file;
        EXPECT_EQ(wnd.m_pDisplayPicture->GetBitCount(), c.displayBits) << c.file;
        EXPECT_EQ(wnd.m_PictureWidth, wnd.m_pWorkPicture->GetWidth());
        EXPECT_EQ(std::filesystem::exists(dir.Path("OPRTemp.bmp")), c.viaScratch) << c.file;
        // The display copy shows what the working picture holds.
        const int w = wnd.m_PictureWidth, h = wnd.m_PictureHeight;
        // The comparison is with the working picture and not with the source pixels, because JPEG
        // does not keep those exactly.
        for (const CPoint& p : {CPoint(0, 0), CPoint(w - 1, h - 1), CPoint(w / 2, h / 2)})
            EXPECT_EQ(wnd.m_pDisplayPicture->GetPixel(p.x, p.y), wnd.m_pWorkPicture->GetPixel(p.x, p.y)) << c.file;
    }
}

TEST_F(PhotoLoader, UnreadableFilesAreSaidAndLeaveNoPicture) {
    ASSERT_TRUE(SavePicture(dir.Path("good.png"), ThreeColours(20, 10), nullptr, PICTURE_PNG, 0));
    dir.WriteFile("bad.png", "not a picture at all");
    dir.WriteFile("bad.bmp", "MB and then nothing a reader could use, long enough for a header............");
    for (const char* file : {"bad.png", "bad.bmp", "missing.jpg"}) {
        COPRWnd wnd;
        // A good picture comes first so that there is something to clear. Unlike COPRImage, which
        // keeps its contents when it refuses a file, the window must end up empty.
        wnd.LoadPhotoFile(dir.Path("good.png"));
        ASSERT_EQ(wnd.m_pWorkPicture->IsEmpty(), 0);
        reporter.Clear();
        // Stands for lines found on the earlier picture, which must not survive a failed load
        // either.
        wnd.m_LineVertices.Add(COPRVertexList{COPRVertex()});
        wnd.LoadPhotoFile(dir.Path(file));
        ASSERT_EQ(reporter.Count(), 1u) << file;
        EXPECT_EQ(reporter.Last().text, LoadResString(21090)) << file;
        EXPECT_EQ(wnd.m_pWorkPicture->IsEmpty(), 1) << file;
        EXPECT_EQ(wnd.m_pDisplayPicture->IsEmpty(), 1) << file;
        EXPECT_EQ(wnd.m_PictureWidth, 0) << file;
        EXPECT_TRUE(wnd.m_LineVertices.IsEmpty()) << file;
    }
}

TEST_F(PhotoLoader, ZoomFitsButNeverEnlarges) {
    ASSERT_TRUE(SavePicture(dir.Path("wide.png"), ThreeColours(400, 100), nullptr, PICTURE_PNG, 0));
    const struct {
        CSize client;
        double zoom;
    } kCases[] = {{{800, 600}, 1.0}, {{200, 100}, 0.5}, {{400, 50}, 0.5}, {{1, 1}, 0.01}};
    // The zoom is the smaller of the two side ratios, held between 0.01 and 1. For the 400 x 100
    // picture, 800 x 600 would allow 2 and gives 1, 400 x 50 gives 0.5 from the height, and 1 x 1
    // would give 0.0025 and stops at 0.01.
    for (const auto& c : kCases) {
        // Declared before the window, so it is destroyed after it, and set before loading, because
        // the zoom is fitted during the load.
        CSizedHost host(c.client);
        COPRWnd wnd;
        wnd.SetHost(&host);
        wnd.LoadPhotoFile(dir.Path("wide.png"));
        EXPECT_DOUBLE_EQ(wnd.m_Zoom, c.zoom) << c.client.cx;
    }
}

}  // namespace
