// The recognition's pixel masks on small hand-made pictures: the thresholds
// of each stage (50 for the background mask, 60 for dark pixels, 70 either
// side for the colour edges), the ground levels that follow the light, the
// one-cell shift and margins, region borders,
// the polygon that limits the edges, and the same mask on any number of
// threads.
#include "common/QtTestApp.h"
#include "digitize/SyntheticPhoto.h"
#include "digitize/photo/recognition/PhotoMasks.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

constexpr COLORREF kGround = RGB(200, 190, 180);

COPRImage Picture(int w, int h, COLORREF fill = kGround) {
    COPRImage image;
    image.Create(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, fill);
    return image;
}

std::set<std::pair<int, int>> SetCells(const COPRMask& mask) {
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < mask.GetHeight(); ++y)
        for (int x = 0; x < mask.GetWidth(); ++x)
            if (mask.Get(x, y)) cells.insert({x, y});
    return cells;
}

TEST(PhotoMask, GroundComparisonHasANeutralBandAtExactly70) {
    const struct {
        int dr, dg, db;
        EGroundMatch want;
    } kDiffs[] = {
        {0, 0, 0, EGroundMatch::kMatches},     {69, 0, 0, EGroundMatch::kMatches},
        {0, -69, 69, EGroundMatch::kMatches},  {70, 0, 0, EGroundMatch::kNeither},
        {0, 0, -70, EGroundMatch::kNeither},   {70, 70, 70, EGroundMatch::kNeither},
        {71, 0, 0, EGroundMatch::kDiffers},    {0, -71, 10, EGroundMatch::kDiffers},
    };
    for (const auto& d : kDiffs) {
        const COLORREF p = RGB(120 + d.dr, 120 + d.dg, 120 + d.db);
        EXPECT_EQ(CompareToGround(p, RGB(120, 120, 120)), d.want) << d.dr << "," << d.dg << "," << d.db;
    }
}

TEST(PhotoMask, BackgroundMaskNeedsEveryChannelAbove50AndThinsLines) {
    COPRImage picture = Picture(40, 30);
    // Not above 50 in blue: clear; above 50 in all three: set.
    picture.SetPixel(5, 5, RGB(140, 130, 140));
    picture.SetPixel(10, 5, RGB(140, 130, 120));
    // A band three pixels high, 20 long: thinned to one line.
    for (int y = 14; y < 17; ++y)
        for (int x = 10; x < 30; ++x) picture.SetPixel(x, y, RGB(20, 20, 20));
    COPRMask mask;
    std::vector<int> positions;
    BuildBackgroundMask(picture, kGround, mask, [&](int p) { positions.push_back(p); }, 10, 50, 1);
    EXPECT_EQ(mask.Get(5, 5), 0);
    EXPECT_EQ(mask.Get(10, 5), 1);
    int line = 0;
    for (int x = 12; x < 28; ++x) {
        int column = 0;
        for (int y = 13; y < 18; ++y) column += mask.Get(x, y);
        EXPECT_EQ(column, 1) << x;  // one pixel wide
        line += column;
    }
    EXPECT_EQ(line, 16);
    EXPECT_EQ(positions, (std::vector<int>{23, 36, 50}));
}

// The progress bar moves a third of the way once the rows past the middle
// begin (the rows up to it tested, none after it), two thirds after the last
// row, and to the end after thinning; a picture of one or two rows never
// passes its middle.
TEST(PhotoMask, BackgroundMaskProgressFollowsTheRows) {
    for (const int threads : {1, 4}) {
        COPRImage picture = Picture(40, 30, RGB(20, 20, 20));
        COPRMask mask;
        std::vector<std::pair<int, std::vector<int>>> seen;  // position, set cells per row
        BuildBackgroundMask(
            picture, kGround, mask,
            [&](int p) {
                std::vector<int> rows;
                for (int y = 0; y < mask.GetHeight(); ++y) {
                    int n = 0;
                    for (int x = 0; x < mask.GetWidth(); ++x) n += mask.Get(x, y);
                    rows.push_back(n);
                }
                seen.emplace_back(p, rows);
            },
            10, 50, threads);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].first, 23);
        for (int y = 0; y < 30; ++y) EXPECT_EQ(seen[0].second[static_cast<std::size_t>(y)], y <= 15 ? 40 : 0) << y;
        EXPECT_EQ(seen[1].first, 36);
        for (int y = 0; y < 30; ++y) EXPECT_EQ(seen[1].second[static_cast<std::size_t>(y)], 40) << y;
        EXPECT_EQ(seen[2].first, 50);
    }
    for (const int h : {1, 2}) {
        COPRImage picture = Picture(40, h, RGB(20, 20, 20));
        COPRMask mask;
        std::vector<int> positions;
        BuildBackgroundMask(picture, kGround, mask, [&](int p) { positions.push_back(p); }, 10, 50, 1);
        EXPECT_EQ(positions, (std::vector<int>{36, 50})) << h;
    }
}

// A ground falling by 60 from left to right (more than the mask's 50), a
// dark line across it and a dark square covering a whole cell.
COPRImage FallingGround(int w, int h) {
    COPRImage picture;
    picture.Create(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int fall = 60 * x / (w - 1);
            const bool dark = (x >= 150 && x < 153) || (x >= 200 && x < 270 && y >= 10 && y < 80);
            picture.SetPixel(x, y, dark ? RGB(20, 20, 20) : RGB(230 - fall, 220 - fall, 210 - fall));
        }
    return picture;
}

TEST(PhotoMask, GroundLevelsFollowTheLightAndStopAtPieces) {
    const COPRImage picture = FallingGround(320, 96);
    const COLORREF clicked = RGB(230, 220, 210);
    COPRGroundLevels levels;
    levels.Estimate(picture, clicked, 1);
    ASSERT_EQ(levels.Columns(), 10);
    ASSERT_EQ(levels.Rows(), 3);
    const auto groundAt = [](int x) { return 230 - 60 * x / 319; };
    const struct {
        int column, row;
        int red;
    } kCells[] = {
        {0, 0, groundAt(16)},  {4, 2, groundAt(144)}, {9, 0, groundAt(304)},
        // Under the square: the level of the ground beside it.
        {7, 1, groundAt(240)},
    };
    for (const auto& c : kCells) {
        const COLORREF l = levels.Level(c.column, c.row);
        EXPECT_NEAR(GetRValue(l), c.red, 8) << c.column << "," << c.row;
        EXPECT_EQ(GetRValue(l) - GetBValue(l), 20) << c.column << "," << c.row;
    }
    // Against the clicked colour the far ground differs by more than 50 and
    // fills the mask; against the levels only the line and the square do.
    COPRMask fixed, following;
    BuildBackgroundMask(picture, clicked, fixed, {}, 10, 50, 1);
    BuildBackgroundMask(picture, levels, following, {}, 10, 50, 1);
    const auto setBeyond = [](const COPRMask& m, int x0) {
        int n = 0;
        for (const auto& [x, y] : SetCells(m)) n += x >= x0;
        return n;
    };
    EXPECT_GT(setBeyond(fixed, 290), 0);
    EXPECT_EQ(setBeyond(following, 290), 0);
    for (const COPRMask* m : {&fixed, &following}) {
        int line = 0;
        for (int y = 0; y < 96; ++y) line += m->Get(150, y) + m->Get(151, y) + m->Get(152, y);
        EXPECT_GE(line, 90);
    }
    // No cell like the clicked colour: every cell holds it, and the mask is
    // the one-colour mask.
    COPRGroundLevels unseeded;
    unseeded.Estimate(picture, RGB(90, 90, 90), 1);
    COPRMask one, levelled;
    BuildBackgroundMask(picture, RGB(90, 90, 90), one, {}, 10, 50, 1);
    BuildBackgroundMask(picture, unseeded, levelled, {}, 10, 50, 1);
    EXPECT_EQ(unseeded.Level(9, 2), RGB(90, 90, 90));
    EXPECT_EQ(SetCells(one), SetCells(levelled));
}

TEST(PhotoMask, DarkMaskIsShiftedAndKeepsItsMargin) {
    COPRImage picture = Picture(60, 50);
    picture.SetPixel(20, 20, RGB(59, 59, 59));  // dark
    picture.SetPixel(30, 20, RGB(60, 0, 0));    // not: red is 60
    picture.SetPixel(9, 30, RGB(0, 0, 0));      // inside the 10-pixel margin
    picture.SetPixel(10, 30, RGB(0, 0, 0));     // just inside
    picture.SetPixel(49, 39, RGB(0, 0, 0));     // the last row and column tested
    picture.SetPixel(50, 40, RGB(0, 0, 0));     // beyond them
    COPRMask mask;
    BuildDarkMask(picture, mask, 1);
    EXPECT_EQ(SetCells(mask), (std::set<std::pair<int, int>>{{21, 21}, {11, 31}, {50, 40}}));
}

TEST(PhotoMask, RegionBordersKeepTheOutlineOfAFilledSquare) {
    COPRMask mask;
    mask.Allocate(50, 50);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) mask.Set(x, y, 1);
    // A run of two cells along a row, clear around: the row rule keeps the
    // first; the column rule keeps each as the start of a vertical run.
    mask.Set(20, 35, 1);
    mask.Set(21, 35, 1);
    // Three along a row below a set row: the column rule keeps the upper
    // row's ends and the row rule the lower row's last; its middle goes.
    for (int x = 14; x < 17; ++x) mask.Set(x, 33, 1), mask.Set(x, 34, 1);
    KeepRegionBorders(mask, 1);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) {
            const bool border = x == 10 || x == 29 || y == 10 || y == 29;
            EXPECT_EQ(mask.Get(x, y), border ? 1 : 0) << x << "," << y;
        }
    EXPECT_EQ(mask.Get(20, 35), 1);
    EXPECT_EQ(mask.Get(21, 35), 1);
    EXPECT_EQ(mask.Get(16, 34), 1);
    EXPECT_EQ(mask.Get(15, 34), 0);
}

TEST(PhotoMask, ColourEdgesMarkTheEndsOfRunsOfThreeOrMore) {
    // Vertical bands of 1, 2 and 4 pixels and one exactly 70 from the ground.
    COPRImage picture = Picture(60, 30);
    const COLORREF ink = RGB(20, 20, 20);
    const COLORREF neutral = RGB(GetRValue(kGround) - 70, GetGValue(kGround), GetBValue(kGround));
    for (int y = 0; y < 30; ++y) {
        picture.SetPixel(10, y, ink);
        picture.SetPixel(20, y, ink), picture.SetPixel(21, y, ink);
        for (int x = 30; x < 34; ++x) picture.SetPixel(x, y, ink);
        for (int x = 45; x < 49; ++x) picture.SetPixel(x, y, x == 45 ? neutral : ink);
    }
    COPRMask mask;
    BuildColourEdgeMask(picture, kGround, nullptr, mask, 1);
    std::set<int> columns;
    for (const auto& [x, y] : SetCells(mask)) {
        columns.insert(x);
        EXPECT_GE(y, 5);  // shifted rows 4 .. height - 7 by one
        EXPECT_LE(y, 24);
    }
    // The 4-pixel band's first and last pixel, shifted right by one; the
    // band behind a neutral pixel has no rising edge, only its falling one.
    EXPECT_EQ(columns, (std::set<int>{31, 34, 49}));
    EXPECT_EQ(mask.Get(31, 10), 1);
    EXPECT_EQ(mask.Get(34, 10), 1);
}

TEST(PhotoMask, APolygonLimitsTheEdges) {
    COPRImage picture = Picture(80, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 30; ++x) picture.SetPixel(x, y, RGB(20, 20, 20));
    const struct {
        CPointList polygon;
        std::set<int> columns;
    } kCases[] = {
        {CPointList{}, {21, 30}},
        {CPointList{CPoint(0, 0), CPoint(25, 0), CPoint(25, 39), CPoint(0, 39)}, {21}},
        {CPointList{CPoint(30, 0), CPoint(79, 0), CPoint(79, 39), CPoint(30, 39)}, {30}},  // on the outline
        {CPointList{CPoint(40, 0), CPoint(79, 0), CPoint(79, 39), CPoint(40, 39)}, {}},
    };
    for (const auto& c : kCases) {
        COPRMask mask;
        BuildColourEdgeMask(picture, kGround, &c.polygon, mask, 1);
        std::set<int> columns;
        for (const auto& [x, y] : SetCells(mask)) columns.insert(x);
        EXPECT_EQ(columns, c.columns) << c.polygon.GetCount();
    }
}

TEST(PhotoMask, AnyNumberOfThreadsGivesTheOneThreadMask) {
    EnsureQtApplication();
    synth::Scene scene = synth::ScanTwoPieces();
    scene.sheetWidth = 120, scene.sheetHeight = 100, scene.dpi = 150;
    scene.pieces.push_back({synth::Offset(synth::Rectangle(20, 10), 90, 60), false});
    scene.marks.push_back({{100, 20}, 12, 0});
    scene.blur = 1.5, scene.noise = 6, scene.lightFall = 0.2;
    const CPixelImage pixels = synth::Render(scene);
    COPRImage picture;
    picture.Create(pixels.GetWidth(), pixels.GetHeight(), 24);
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x) picture.SetPixel(x, y, pixels.GetPixel(x, y));
    for (int stage = 0; stage < 4; ++stage) {
        COPRMask one, many;
        const auto build = [&](COPRMask& m, int threads) {
            if (stage == 0) BuildColourEdgeMask(picture, scene.ground, nullptr, m, threads);
            if (stage == 1) BuildBackgroundMask(picture, scene.ground, m, {}, 10, 50, threads);
            if (stage == 2) {
                BuildDarkMask(picture, m, threads);
                KeepRegionBorders(m, threads);
            }
            if (stage == 3) {
                COPRGroundLevels levels;
                levels.Estimate(picture, scene.ground, threads);
                BuildBackgroundMask(picture, levels, m, {}, 10, 50, threads);
            }
        };
        build(one, 1);
        build(many, 7);
        EXPECT_GT(one.CountSet(), 100) << stage;
        EXPECT_EQ(SetCells(one), SetCells(many)) << stage;
    }
}

}  // namespace
