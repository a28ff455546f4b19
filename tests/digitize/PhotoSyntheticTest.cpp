// The synthetic picture generator against Qt's readers: what it draws lands
// where its millimetres say, at the scan's resolution and through a
// photograph's perspective, and survives the files it is saved as.
#include "common/QtTestApp.h"
#include "digitize/SyntheticPhoto.h"
#include "platform/Picture.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

namespace {

bool NearColour(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(SyntheticPhoto, TheSheetMapTakesTheCornersWhereTheySay) {
    const std::array<synth::Pt, 4> q = {synth::Pt{120, 90}, {3880, 140}, {3850, 2860}, {140, 2930}};
    const synth::Homography h = synth::SquareToQuad(q);
    const synth::Pt unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const synth::Pt p = h.Map(unit[k]);
        EXPECT_NEAR(p.x, q[k].x, 1e-9) << k;
        EXPECT_NEAR(p.y, q[k].y, 1e-9) << k;
    }
    // A straight line of the sheet stays straight: the midpoint of a side
    // lies on the side (perspective moves it along, not off).
    const synth::Pt m = h.Map({0.5, 0});
    const double cross = (q[1].x - q[0].x) * (m.y - q[0].y) - (q[1].y - q[0].y) * (m.x - q[0].x);
    EXPECT_NEAR(cross, 0, 1e-6);
}

TEST(SyntheticPhoto, ScenesSurviveTheirFilesAtTheirMillimetres) {
    EnsureQtApplication();
    CTempDir dir;
    synth::Scene scan;
    scan.sheetWidth = 100, scan.sheetHeight = 80, scan.dpi = 254;  // 10 px per mm
    scan.pieces.push_back({synth::Offset(synth::Rectangle(30, 20), 10, 10), true});
    scan.pieces.push_back({synth::Offset(synth::Rectangle(30, 20), 50, 40), false});
    scan.marks.push_back({{20, 60}, 10, 5});
    const synth::Scene noisy = [&] {
        synth::Scene s = scan;
        s.blur = 1.5, s.noise = 4, s.lightFall = 0.2;
        return s;
    }();
    const struct {
        const char* file;
        const synth::Scene* scene;
        int type, tolerance;
    } kCases[] = {{"a.png", &scan, PICTURE_PNG, 0}, {"b.jpg", &noisy, PICTURE_JPEG, 60}, {"c.tif", &scan, PICTURE_TIFF, 0}};
    for (const auto& c : kCases) {
        const CPixelImage pixels = synth::Render(*c.scene);
        ASSERT_EQ(pixels.GetWidth(), 1000);
        ASSERT_EQ(pixels.GetHeight(), 800);
        ASSERT_TRUE(SavePicture(dir.Path(c.file), pixels, nullptr, c.type, 85)) << c.file;
        const CPictureFile read(dir.Path(c.file), PictureTypeFromName(c.file));
        ASSERT_TRUE(read.IsValid()) << c.file;
        const CPixelImage& p = read.Pixels();
        const int t = c.tolerance;
        // Inside the filled piece, on the drawn one's line, inside it (ground),
        // on the ring and in its hole; the light falls to the right.
        EXPECT_TRUE(NearColour(p.GetPixel(250, 200), c.scene->pieceColour, t)) << c.file;
        EXPECT_TRUE(NearColour(p.GetPixel(650, 400), c.scene->ink, t)) << c.file;
        EXPECT_TRUE(NearColour(p.GetPixel(650, 500), scan.ground, t + 50)) << c.file;
        EXPECT_TRUE(NearColour(p.GetPixel(200 + 37, 600), c.scene->ink, t)) << c.file;
        EXPECT_TRUE(NearColour(p.GetPixel(200, 600), scan.ground, t)) << c.file;
        // Just outside the filled piece's edge is ground.
        EXPECT_TRUE(NearColour(p.GetPixel(95, 200), scan.ground, t)) << c.file;
        EXPECT_TRUE(NearColour(p.GetPixel(105, 200), c.scene->pieceColour, t)) << c.file;
    }
    // A photograph: the sheet's centre lands on the centre of its corners'
    // diagonals.
    synth::Scene photo = scan;
    photo.corners = {{100, 50}, {900, 80}, {880, 760}, {120, 740}};
    photo.pictureWidth = 1000, photo.pictureHeight = 800;
    photo.pieces = {{synth::Offset(synth::Rectangle(10, 10), 45, 35), true}};
    photo.marks.clear();
    const CPixelImage pixels = synth::Render(photo);
    const synth::SheetMap map = synth::MapOf(photo);
    const synth::Pt centre = map({50, 40});
    EXPECT_EQ(pixels.GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), photo.pieceColour);
    EXPECT_EQ(pixels.GetPixel(50, 20), photo.ground);
}

}  // namespace
