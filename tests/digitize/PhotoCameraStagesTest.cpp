// The camera stages on small hand-made contours and marks: the frame walk
// and its ordering, split marks merged only far enough from the mark before,
// the user's corners confirmed within 11 pixels, marks painted out from the
// colour beside their box, the selection rules (frame box, holes, nested
// contours, a cell's mark), marks pushed outwards and the closing rule of
// structure lines.
#include "digitize/photo/recognition/ContourSelection.h"
#include "digitize/photo/recognition/ContourTracing.h"
#include "digitize/photo/recognition/LocatingMarks.h"
#include "digitize/photo/recognition/PhotoMasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

CPointList Pts(std::initializer_list<CPoint> l) {
    CPointList out;
    for (const CPoint& p : l) out.AddTail(p);
    return out;
}

// A closed square contour, one point a pixel.
CPointList Square(int x0, int y0, int side) {
    CPointList l;
    for (int k = 0; k < side; ++k) l.AddTail(CPoint(x0 + k, y0));
    for (int k = 0; k < side; ++k) l.AddTail(CPoint(x0 + side, y0 + k));
    for (int k = 0; k < side; ++k) l.AddTail(CPoint(x0 + side - k, y0 + side));
    for (int k = 0; k < side; ++k) l.AddTail(CPoint(x0, y0 + side - k));
    return l;
}

COPRRecognition MakeRun(int divAB, int divBC) {
    COPRRecognition run;
    run.frameSettings.nAB = divAB;
    run.frameSettings.nBC = divBC;
    run.frameSettings.distAB = 1000;
    run.frameSettings.distBC = 750;
    return run;
}

// The sizes the "marks not found" message gives are those the tracer needs
// in a picture of that size: a disc of the least size in its dark mask is
// traced as a mark, one pixel narrower is not; larger than half a cell of
// the frame's points, a contour is dropped as a piece.
TEST(PhotoCameraStages, TheMarkSizesOfTheMessageAreThoseThePicturesTracingNeeds) {
    COPRFrameSettings fs;  // 4 x 4 divisions
    const struct {
        int width, height, most;
    } cases[] = {{1100, 850, 85}, {2100, 2100, 210}};
    int leasts[2] = {};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const COPRMarkSizes sizes = LocatingMarkSizes(c.width, c.height, fs);
        EXPECT_EQ(sizes.most, c.most);
        leasts[k] = sizes.least;
        for (const int d : {sizes.least, sizes.least - 1}) {
            COPRMask mask;
            mask.Allocate(c.width, c.height);
            const double cx = 300.5, cy = 200.5, r = d / 2.0;
            for (int y = 150; y < 250; ++y)
                for (int x = 250; x < 350; ++x)
                    if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) mask.Set(x, y, 1);
            KeepRegionBorders(mask, 1);
            CPointListArray contours;
            TraceContoursCamera(mask, contours);
            EXPECT_EQ(contours.GetSize(), d == sizes.least ? 1 : 0) << "a disc of " << d;
        }
    }
    EXPECT_EQ(leasts[0], 6);  // the figures the guide gives
    EXPECT_EQ(leasts[1], 9);
}

TEST(PhotoCameraStages, TheFrameWalkOrdersItsMarksAndSetsTheCorners) {
    // 2 divisions on AB, 1 on BC: A, AB's middle, B, C, DC's middle, D.
    COPRRecognition run = MakeRun(2, 1);
    CPointList centres = Pts({{500, 400}, {100, 100}, {300, 405}, {100, 400}, {500, 100}, {300, 95}});
    ASSERT_EQ(AssignMarksAlongFrame(run, centres), 1);
    EXPECT_EQ(ListToVector(run.frame.marks),
              (std::vector<CPoint>{{100, 100}, {300, 95}, {500, 100}, {500, 400}, {300, 405}, {100, 400}}));
    EXPECT_EQ(run.frame.a, CPoint(100, 100));
    EXPECT_EQ(run.frame.b, CPoint(500, 100));
    EXPECT_EQ(run.frame.c, CPoint(500, 400));
    EXPECT_EQ(run.frame.d, CPoint(100, 400));
    EXPECT_DOUBLE_EQ(run.frame.pixelsPerMMX, 400 / 1000.0);
    EXPECT_DOUBLE_EQ(run.frame.pixelsPerMMY, 300 / 750.0);
    // A mark missing: the walk ends short and the corners stay.
    COPRRecognition shortRun = MakeRun(2, 1);
    CPointList five = Pts({{500, 400}, {100, 100}, {300, 405}, {100, 400}, {500, 100}});
    EXPECT_EQ(AssignMarksAlongFrame(shortRun, five), 0);
    EXPECT_EQ(shortRun.frame.a, CPoint(0, 0));
    // No division on BC: two rows, two marks too many.
    COPRRecognition flat = MakeRun(2, 0);
    CPointList six = Pts({{100, 100}, {300, 100}, {500, 100}, {100, 400}, {300, 400}, {500, 400}});
    EXPECT_EQ(AssignMarksAlongFrame(flat, six), 0);
}

TEST(PhotoCameraStages, ASplitMarkMergesOnlyFarEnoughFromTheMarkBefore) {
    // The top side's middle mark traced as two contours 4 pixels apart: it
    // merges into their mean when it lies 15 pixels or more right of A.
    const struct {
        int step;
        bool merged;
    } kCases[] = {{15, true}, {14, false}, {200, true}};
    for (const auto& c : kCases) {
        COPRRecognition run = MakeRun(2, 1);
        const int m = 100 + c.step, b = 100 + 2 * c.step;
        CPointList centres = Pts({{100, 100}, {m, 100}, {m + 4, 100}, {b, 100}, {b, 400}, {m, 400}, {100, 400}});
        AssignMarksAlongFrame(run, centres);
        const std::vector<CPoint> marks = ListToVector(run.frame.marks);
        ASSERT_GE(marks.size(), 2u) << c.step;
        EXPECT_EQ(marks[1], c.merged ? CPoint(m + 2, 100) : CPoint(m, 100)) << c.step;
    }
}

TEST(PhotoCameraStages, TheUsersCornersAreConfirmedWithinElevenPixels) {
    const struct {
        int offset;
        int result;
    } kCases[] = {{10, 0}, {11, 1}};
    for (const auto& c : kCases) {
        COPRRecognition run = MakeRun(1, 1);
        run.frameSettings.useLocatingPoints = true;
        run.frameSettings.points = Pts({{100, 100}, {500, 100}, {100, 400}, {500, 400}});
        CPointList centres = Pts({{100 + c.offset, 100}, {500, 100}, {500, 400}, {100, 400}});
        EXPECT_EQ(CheckMarksAgainstPoints(run, centres), c.result) << c.offset;
        // A confirmed corner lies where its mark does.
        EXPECT_EQ(run.frame.a, c.result == 0 ? CPoint(100 + c.offset, 100) : CPoint(100, 100)) << c.offset;
        EXPECT_EQ(run.frame.c, CPoint(500, 400));
    }
    COPRRecognition run = MakeRun(1, 1);
    run.frameSettings.points = Pts({{100, 100}, {500, 100}, {100, 400}});
    CPointList centres = Pts({{100, 100}});
    EXPECT_EQ(CheckMarksAgainstPoints(run, centres), 2);
}

TEST(PhotoCameraStages, TheUsersPointsOnTheFramesSidesTakeTheirMarksCentres) {
    // A 2 x 2 frame: nine points, the middle one inner (no mark there).
    const CPointList placed = Pts({{100, 100}, {300, 100}, {500, 100}, {100, 250}, {300, 250}, {500, 250},
                                   {100, 400}, {300, 400}, {500, 400}});
    const struct {
        const char* what;
        std::vector<CPoint> centres;
        std::vector<CPoint> expected;
    } kCases[] = {
        {"every side point 3 px off its mark",
         {{103, 97}, {297, 103}, {503, 103}, {97, 247}, {503, 253}, {97, 397}, {303, 403}, {497, 403}},
         {{103, 97}, {297, 103}, {503, 103}, {97, 247}, {300, 250}, {503, 253}, {97, 397}, {303, 403}, {497, 403}}},
        {"10 px is near enough, 11 is not",
         {{110, 100}, {300, 111}},
         {{110, 100}, {300, 100}, {500, 100}, {100, 250}, {300, 250}, {500, 250}, {100, 400}, {300, 400}, {500, 400}}},
        {"an inner point keeps its place beside a centre",
         {{302, 251}},
         {{100, 100}, {300, 100}, {500, 100}, {100, 250}, {300, 250}, {500, 250}, {100, 400}, {300, 400}, {500, 400}}},
        {"the nearest of two centres",
         {{104, 100}, {100, 102}},
         {{100, 102}, {300, 100}, {500, 100}, {100, 250}, {300, 250}, {500, 250}, {100, 400}, {300, 400}, {500, 400}}},
    };
    for (const auto& c : kCases) {
        COPRFrameSettings fs;
        fs.nAB = fs.nBC = 2;
        fs.points = placed;
        CPointList centres;
        for (const CPoint& p : c.centres) centres.AddTail(p);
        SnapPointsToMarks(fs, centres);
        EXPECT_EQ(ListToVector(fs.points), c.expected) << c.what;
    }
    // A list that is not the frame's is left as it is (the check refuses it).
    COPRFrameSettings fs;
    fs.nAB = fs.nBC = 2;
    fs.points = Pts({{100, 100}, {300, 100}});
    SnapPointsToMarks(fs, Pts({{101, 101}}));
    EXPECT_EQ(ListToVector(fs.points), (std::vector<CPoint>{{100, 100}, {300, 100}}));
}

TEST(PhotoCameraStages, MarksArePaintedWithTheColourBesideTheirBox) {
    // A box starting at x = 1 keeps its left edge and reads x = 0; one at
    // x = 30 grows to 10 and reads x = 7.
    const struct {
        int x;
        CPoint inside, outside;
        COLORREF fill;
    } kCases[] = {{1, {44, 50}, {46, 50}, RGB(0, 50, 0)}, {30, {12, 12}, {9, 12}, RGB(7, 12, 0)}};
    for (const auto& c : kCases) {
        COPRRecognition run = MakeRun(1, 1);
        run.picture.Create(80, 60, 24);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) run.picture.SetPixel(x, y, RGB(x, y, 0));
        run.contours.Add(Square(c.x, 30, 4));
        PaintOutMarks(run);
        EXPECT_EQ(run.picture.GetPixel(c.inside.x, c.inside.y), c.fill) << c.x;
        EXPECT_EQ(run.picture.GetPixel(c.outside.x, c.outside.y), RGB(c.outside.x, c.outside.y, 0)) << c.x;
    }
    // A contour wholly inside the frame's marks is not painted.
    COPRRecognition inside = MakeRun(1, 1);
    inside.picture.Create(80, 60, 24);
    inside.frame.marks = Pts({{0, 0}, {79, 0}, {79, 59}, {0, 59}});
    inside.contours.Add(Square(30, 20, 4));
    PaintOutMarks(inside);
    EXPECT_TRUE(inside.contours.IsEmpty());
}

TEST(PhotoCameraStages, SelectionRulesKeepThePiecesOfTheFrame) {
    // Outside the frame's box: dropped; a hole inside a piece: dropped.
    CPointListArray contours;
    contours.Add(Square(100, 100, 200));
    contours.Add(Square(150, 150, 40));  // a hole of the piece
    contours.Add(Square(900, 900, 50));  // beyond the frame
    KeepContoursInFrame({50, 50}, {600, 50}, {600, 600}, {50, 600}, contours);
    ASSERT_EQ(contours.GetSize(), 1);
    EXPECT_EQ(contours[0].GetHead(), CPoint(100, 100));
    // A frame of corners within 9 x 9 pixels keeps nothing.
    CPointListArray all;
    all.Add(Square(0, 0, 5));
    KeepContoursInFrame({0, 0}, {8, 0}, {8, 8}, {0, 8}, all);
    EXPECT_TRUE(all.IsEmpty());
    // Later contours mostly inside an earlier one's box go, not the reverse.
    CPointListArray nested;
    nested.Add(Square(10, 10, 20));
    nested.Add(Square(0, 0, 100));
    nested.Add(Square(20, 20, 50));
    RemoveNestedContours(nested);
    ASSERT_EQ(nested.GetSize(), 2);
    EXPECT_EQ(nested[1].GetHead(), CPoint(0, 0));
}

TEST(PhotoCameraStages, ACellsMarkIsTheLongestCandidateWhollyInside) {
    const CPointList cell = Pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    COPRMarkList marks;
    marks.push_back({{30, 30}, Square(20, 20, 20)});
    marks.push_back({{35, 35}, Square(20, 20, 30)});
    marks.push_back({{90, 90}, Square(80, 80, 40)});  // sticks out
    marks.push_back({{300, 300}, Square(290, 290, 20)});
    CPoint out;
    ASSERT_EQ(TakeMarkInPolygon(marks, cell, out), 1);
    EXPECT_EQ(out, CPoint(35, 35));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].centre, CPoint(90, 90));
    // One candidate gives its extent centre, even sticking out.
    ASSERT_EQ(TakeMarkInPolygon(marks, cell, out), 1);
    EXPECT_EQ(out, CPoint(100, 100));
    EXPECT_EQ(TakeMarkInPolygon(marks, cell, out), 0);
}

TEST(PhotoCameraStages, MarksPushedOutwardsOnlyForAWholeFrame) {
    CPointList frame = Pts({{100, 100}, {200, 100}, {300, 100}, {300, 200}, {200, 200}, {100, 200}});
    OffsetMarksOutwards(frame, 2, 1, 50);
    EXPECT_EQ(ListToVector(frame),
              (std::vector<CPoint>{{50, 50}, {200, 50}, {350, 50}, {350, 250}, {200, 250}, {50, 250}}));
    CPointList wrong = Pts({{100, 100}, {200, 100}, {300, 100}});
    OffsetMarksOutwards(wrong, 2, 1, 50);
    EXPECT_EQ(wrong.GetHead(), CPoint(100, 100));
}

TEST(PhotoCameraStages, StructureLinesCloseWhenTheirEndsLieWithinFivePixels) {
    const struct {
        int gapX;
        bool closed;
    } kCases[] = {{5, true}, {6, false}};
    for (const auto& c : kCases) {
        // A U of three straight sides ending gapX right of where it began.
        CPointList u;
        for (int k = 0; k <= 60; ++k) u.AddTail(CPoint(100, 100 + k));
        for (int k = 1; k <= 60; ++k) u.AddTail(CPoint(100 + k, 160));
        for (int k = 1; k <= 55; ++k) u.AddTail(CPoint(160, 160 - k));
        for (int k = 1; k <= 60 - c.gapX; ++k) u.AddTail(CPoint(160 - k, 105));
        u.AddTail(CPoint(100 + c.gapX, 105 - 5));
        CPointListArray contours;
        contours.Add(u);
        COPRVectoriseSettings settings;
        settings.patternDrawing = false;
        COPRVertexListArray outlineVertices, lineVertices;
        CPointListArray outlines, lines;
        VectoriseContoursCamera(contours, settings, outlineVertices, outlines, lineVertices, lines, 1);
        ASSERT_EQ(lineVertices.GetSize(), 1) << c.gapX;
        const std::vector<COPRVertex> v = ListToVector(lineVertices[0]);
        EXPECT_EQ(v.front() == v.back(), c.closed) << c.gapX;
    }
    // Contours of 20 points or fewer give nothing.
    CPointListArray tiny;
    tiny.Add(Square(0, 0, 5));
    COPRVectoriseSettings settings;
    COPRVertexListArray outlineVertices, lineVertices;
    CPointListArray outlines, lines;
    VectoriseContoursCamera(tiny, settings, outlineVertices, outlines, lineVertices, lines, 1);
    EXPECT_TRUE(outlineVertices.IsEmpty());
}

TEST(PhotoCameraStages, BothVectorisersPostOnePositionAContourInOrderFromTheCallingThread) {
    // Squares of very different sizes, so that parallel workers finish out
    // of order.
    CPointListArray squares;
    for (int side : {400, 30, 250, 40, 600, 35, 120}) squares.Add(Square(10, 10, side));
    const int n = squares.GetSize();
    const std::thread::id caller = std::this_thread::get_id();
    for (const bool camera : {true, false})
        for (const int threads : {1, 4}) {
            const int from = camera ? 75 : 70;
            std::vector<int> posted;
            bool otherThread = false;
            const COPRProgress progress = [&](int position) {
                posted.push_back(position);
                otherThread = otherThread || std::this_thread::get_id() != caller;
            };
            CPointListArray contours = squares;
            COPRVectoriseSettings settings;
            COPRVertexListArray outlineVertices, lineVertices;
            CPointListArray outlines, lines;
            if (camera)
                VectoriseContoursCamera(contours, settings, outlineVertices, outlines, lineVertices, lines, threads,
                                        progress, from, 100);
            else
                VectoriseScanContours(contours, settings, outlineVertices, outlines, lineVertices, lines, progress,
                                      from, 100, threads);
            const std::string what = std::string(camera ? "camera " : "scan ") + std::to_string(threads);
            ASSERT_EQ(posted.size(), static_cast<std::size_t>(n)) << what;
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(posted[static_cast<std::size_t>(i)], static_cast<int>(from + i * (100.0 - from) / n)) << what;
            EXPECT_FALSE(otherThread) << what;
            EXPECT_FALSE(outlineVertices.IsEmpty()) << what;
        }
}

}  // namespace
