// The locating frame's two meshes: the single cell of a bare frame, the
// squared target grid, source cells of a photograph taken at an angle that
// share their edges and tile the frame, the corners saved and squared, and
// the refusals of a frame without extent.
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoConvert.h"
#include "digitize/photo/PhotoMeshes.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<CPoint> Cell(const CPointListArray& mesh, int k) { return ListToVector(mesh[k]); }

// The mark centres of a frame whose corner a..d and side points are given
// by a map of the unit square: A, top, B, right, C, bottom back, D, left back.
template <class Map>
CPointList FrameMarks(int nAB, int nBC, Map map) {
    CPointList marks;
    for (int j = 0; j < nAB; ++j) marks.AddTail(map(double(j) / nAB, 0.0));
    for (int i = 0; i < nBC; ++i) marks.AddTail(map(1.0, double(i) / nBC));
    for (int j = nAB; j > 0; --j) marks.AddTail(map(double(j) / nAB, 1.0));
    for (int i = nBC; i > 0; --i) marks.AddTail(map(0.0, double(i) / nBC));
    return marks;
}

class PhotoMesh : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override { SetDefaultSettings(); }
    void Frame(int nAB, int nBC, const CPointList& marks) {
        g_PhotoOption3 = nAB;
        g_PhotoOption4 = nBC;
        wnd.m_MarkCentres = marks;
        const std::vector<CPoint> m = ListToVector(marks);
        wnd.m_CornerA = m[0];
        wnd.m_CornerB = m[nAB];
        wnd.m_CornerC = m[nAB + nBC];
        wnd.m_CornerD = m[2 * nAB + nBC];
    }
    COPRWnd wnd;
};

TEST_F(PhotoMesh, BareFramesAreOneCellOfTheFourCorners) {
    // Divisions 1 x 1; a list of the four corners under 3 x 2 divisions; a
    // list of another length than the frame's marks.
    const auto skew = [](double u, double v) { return CPoint(PixelTrunc(100 + 300 * u + 20 * v), PixelTrunc(50 + 10 * u + 200 * v)); };
    const struct {
        int nAB, nBC;
        CPointList marks;
    } kCases[] = {
        {1, 1, FrameMarks(1, 1, skew)},
        {3, 2, CPointList{skew(0, 0), skew(1, 0), skew(1, 1), skew(0, 1)}},
        {3, 2, [&] {
             CPointList m = FrameMarks(3, 2, skew);
             m.RemoveTail();
             return m;
         }()},
    };
    for (const auto& c : kCases) {
        COPRWnd w;
        g_PhotoOption3 = c.nAB;
        g_PhotoOption4 = c.nBC;
        w.m_MarkCentres = c.marks;
        w.m_CornerA = skew(0, 0), w.m_CornerB = skew(1, 0), w.m_CornerC = skew(1, 1), w.m_CornerD = skew(0, 1);
        ASSERT_TRUE(BuildSourceMesh(w));
        BuildTargetMesh(w);
        ASSERT_EQ(w.m_SourceMesh.GetSize(), 1);
        ASSERT_EQ(w.m_TargetMesh.GetSize(), 1);
        EXPECT_EQ(Cell(w.m_SourceMesh, 0), (std::vector<CPoint>{skew(0, 0), skew(1, 0), skew(1, 1), skew(0, 1)}));
        const double ab = std::hypot(300.0, 10.0), ad = std::hypot(20.0, 200.0);
        const CPoint a = skew(0, 0);
        EXPECT_EQ(Cell(w.m_TargetMesh, 0),
                  (std::vector<CPoint>{a, {a.x + int(ab), a.y}, {a.x + int(ab), a.y + int(ad)}, {a.x, a.y + int(ad)}}));
        // The photographed corners are kept; the window's are squared.
        EXPECT_EQ(w.m_SavedCornerC, skew(1, 1));
        EXPECT_EQ(w.m_CornerC, CPoint(a.x + int(ab), a.y + int(ad)));
    }
}

TEST_F(PhotoMesh, TargetCellsAreEqualRectanglesInTheSourceOrder) {
    // 3 x 2 divisions, 10 marks of a rectangle 300 x 200 at (40, 30).
    Frame(3, 2, FrameMarks(3, 2, [](double u, double v) { return CPoint(PixelTrunc(40 + 300 * u), PixelTrunc(30 + 200 * v)); }));
    ASSERT_TRUE(BuildSourceMesh(wnd));
    BuildTargetMesh(wnd);
    ASSERT_EQ(wnd.m_SourceMesh.GetSize(), 6);
    ASSERT_EQ(wnd.m_TargetMesh.GetSize(), 6);
    for (int k = 0; k < 6; ++k) {
        const int row = k / 3, col = k % 3;
        const std::vector<CPoint> want = {{40 + 100 * col, 30 + 100 * row},
                                          {140 + 100 * col, 30 + 100 * row},
                                          {140 + 100 * col, 130 + 100 * row},
                                          {40 + 100 * col, 130 + 100 * row}};
        EXPECT_EQ(Cell(wnd.m_TargetMesh, k), want) << k;
        // An upright frame is its own square: source and target agree.
        EXPECT_EQ(Cell(wnd.m_SourceMesh, k), want) << k;
    }
}

TEST_F(PhotoMesh, AnAngledPhotographsCellsShareTheirEdgesAndMapOntoTheSquare) {
    // A perspective view of the frame: every side of another length.
    const auto view = [](double u, double v) {
        const double w = 1 + 0.15 * u + 0.1 * v;
        return CPoint(PixelTrunc((100 + 800 * u + 60 * v) / w), PixelTrunc((80 + 40 * u + 600 * v) / w));
    };
    for (const auto& [nAB, nBC] : std::vector<std::pair<int, int>>{{4, 4}, {3, 2}, {1, 3}, {2, 1}}) {
        COPRWnd w;
        g_PhotoOption3 = nAB;
        g_PhotoOption4 = nBC;
        w.m_MarkCentres = FrameMarks(nAB, nBC, view);
        w.m_CornerA = view(0, 0), w.m_CornerB = view(1, 0), w.m_CornerC = view(1, 1), w.m_CornerD = view(0, 1);
        ASSERT_TRUE(BuildSourceMesh(w));
        BuildTargetMesh(w);
        const std::string what = std::to_string(nAB) + "x" + std::to_string(nBC);
        ASSERT_EQ(w.m_SourceMesh.GetSize(), nAB * nBC) << what;
        ASSERT_EQ(w.m_TargetMesh.GetSize(), nAB * nBC) << what;
        for (const CPointListArray* mesh : {&w.m_SourceMesh, &w.m_TargetMesh})
            for (int k = 0; k < nAB * nBC; ++k) {
                const std::vector<CPoint> cell = Cell(*mesh, k);
                if (k % nAB + 1 < nAB) {  // the right neighbour shares the edge
                    const std::vector<CPoint> next = Cell(*mesh, k + 1);
                    EXPECT_EQ(cell[1], next[0]) << what << " " << k;
                    EXPECT_EQ(cell[2], next[3]) << what << " " << k;
                }
                if (k + nAB < nAB * nBC) {  // and the one below
                    const std::vector<CPoint> below = Cell(*mesh, k + nAB);
                    EXPECT_EQ(cell[3], below[0]) << what << " " << k;
                    EXPECT_EQ(cell[2], below[1]) << what << " " << k;
                }
            }
        // The outer corners of the source mesh are the photographed frame's.
        EXPECT_EQ(Cell(w.m_SourceMesh, 0)[0], view(0, 0)) << what;
        EXPECT_EQ(Cell(w.m_SourceMesh, nAB - 1)[1], view(1, 0)) << what;
        EXPECT_EQ(Cell(w.m_SourceMesh, nAB * nBC - 1)[2], view(1, 1)) << what;
        EXPECT_EQ(Cell(w.m_SourceMesh, nAB * (nBC - 1))[3], view(0, 1)) << what;
        // Each mark lands on its squared place through the correction.
        COPRVertexListArray marks;
        marks.SetSize(1);
        for (const CPoint& p : FrameMarks(nAB, nBC, view)) {
            COPRVertex v;
            v.x = p.x, v.y = p.y;
            marks[0].AddTail(v);
        }
        ApplyLocatingCorrection(w.m_SourceMesh, w.m_TargetMesh, marks);
        const CPoint a = w.m_CornerA, c = w.m_CornerC;
        const std::vector<COPRVertex> moved = ListToVector(marks[0]);
        const std::vector<CPoint> placed =
            ListToVector(FrameMarks(nAB, nBC, [&](double u, double v) {
                return CPoint(PixelTrunc(a.x + u * (c.x - a.x)), PixelTrunc(a.y + v * (c.y - a.y)));
            }));
        for (std::size_t k = 0; k < placed.size(); ++k) {
            EXPECT_NEAR(moved[k].X, placed[k].x, 2.0) << what << " mark " << k;
            EXPECT_NEAR(moved[k].Y, placed[k].y, 2.0) << what << " mark " << k;
        }
    }
}

TEST_F(PhotoMesh, AFrameWithoutExtentIsRefused) {
    // A and B on one vertical: the top side cannot be interpolated along.
    Frame(3, 2, FrameMarks(3, 2, [](double u, double v) { return CPoint(PixelTrunc(100 + 50 * v), PixelTrunc(100 + 300 * u + 200 * v)); }));
    EXPECT_FALSE(BuildSourceMesh(wnd));
    EXPECT_EQ(wnd.m_SourceMesh.GetSize(), 0);
    // A NaN or a far value becomes a clamped pixel, never undefined.
    EXPECT_EQ(PixelTrunc(std::numeric_limits<double>::quiet_NaN()), -2147483647);
    EXPECT_EQ(PixelTrunc(1e300), 2147483646);
    EXPECT_EQ(PixelTrunc(-2.7), -2);
    EXPECT_EQ(PixelTrunc(2.7), 2);
}

}  // namespace
