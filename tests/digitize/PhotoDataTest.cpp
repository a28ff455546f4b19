// The photo window's data: polylines of vertex lists, notch marks, the
// window's snapshot undo, the locating grid, the scale and the zoom bounds.
#include "digitize/photo/OPRWnd.h"
#include "geometry/Distances.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

COPRVertexList Vertices(std::initializer_list<std::array<int, 3>> xyk) {
    COPRVertexList list;
    for (const auto& v : xyk) {
        COPRVertex vertex;
        vertex.x = v[0];
        vertex.y = v[1];
        vertex.kind = v[2];
        list.AddTail(vertex);
    }
    return list;
}

std::vector<CPoint> Points(const CPointList& list) { return ListToVector(list); }

TEST(PhotoPolyline, CornersRunStraightAndKnotsMakeOneSpline) {
    CPointList out;
    BuildPolyline(COPRVertexList(), 1, out);
    EXPECT_TRUE(out.IsEmpty());
    BuildPolyline(Vertices({{5, 6, 0}}), 0, out);
    EXPECT_EQ(Points(out), (std::vector<CPoint>{{5, 6}}));

    // A closed square of corners, with and without its first point repeated.
    const std::vector<CPoint> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    BuildPolyline(Vertices({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}), 1, out);
    EXPECT_EQ(Points(out), square);
    BuildPolyline(Vertices({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}}), 1, out);
    EXPECT_EQ(Points(out), square);
    BuildPolyline(Vertices({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}), 0, out);
    EXPECT_EQ(Points(out), (std::vector<CPoint>{{0, 0}, {100, 0}, {100, 100}}));

    // Knots between two corners: one curve from the first corner to the
    // second through the knots, bulging as they do.
    BuildPolyline(Vertices({{0, 0, 0}, {50, 40, 1}, {100, 50, 1}, {150, 40, 1}, {200, 0, 0}}), 0, out);
    ASSERT_GT(out.GetCount(), 5);
    EXPECT_EQ(out.GetHead(), CPoint(0, 0));
    EXPECT_EQ(out.GetTail(), CPoint(200, 0));
    for (const CPoint& knot : {CPoint(50, 40), CPoint(100, 50), CPoint(150, 40)})
        EXPECT_NE(out.Find(knot), nullptr) << knot.x;
    for (const CPoint& p : out) EXPECT_GE(p.y, 0);
    const std::vector<CPoint> curve = Points(out);
    for (std::size_t k = 1; k < curve.size(); ++k) EXPECT_NE(curve[k - 1], curve[k]) << k;

    // A straight run before the curve keeps its corners.
    BuildPolyline(Vertices({{-100, 0, 0}, {0, 0, 0}, {50, 40, 1}, {100, 0, 0}, {200, 0, 0}}), 0, out);
    EXPECT_EQ(out.GetHead(), CPoint(-100, 0));
    EXPECT_EQ(Points(out)[1], CPoint(0, 0));
    EXPECT_EQ(out.GetTail(), CPoint(200, 0));
}

TEST(PhotoPolyline, NotchMarkAlongTheBisector) {
    // The corner (0, 0) of a square outline: its bisector points into the
    // square along the diagonal, or out of it, by the turn convention.
    CPointList outline;
    for (const CPoint& p : {CPoint(0, 0), CPoint(200, 0), CPoint(200, 200), CPoint(0, 200)}) outline.AddTail(p);
    CPoint d;
    NotchDirection(outline, 0.0, CPoint(0, 0), d);
    double len = 0;
    PointDistanceEx(d, CPoint(0, 0), len);
    EXPECT_NEAR(len, 30.0, 1.0);
    EXPECT_NEAR(std::abs(d.x), std::abs(d.y), 1.0);
    CPointList mark;
    BuildNotchMark(d, CPoint(0, 0), mark);
    const std::vector<CPoint> m = Points(mark);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[2], d);
    EXPECT_EQ(m[3], CPoint(0, 0));
    double cross = 0;
    PointDistanceEx(m[0], m[1], cross);
    EXPECT_NEAR(cross, 30.0, 1.5);
}

TEST(PhotoPolyline, PointListsPassThroughVertexLists) {
    CPointListArray points;
    points.Add(CPointList{CPoint(1, 2), CPoint(3, 4), CPoint(5, 6)});
    points.Add(CPointList{CPoint(7, 8)});
    COPRVertexListArray vertices;
    PointListsToVertexLists(points, vertices);
    ASSERT_EQ(vertices.GetSize(), 2);
    std::vector<int> fixed;
    for (const COPRVertex& v : vertices[0]) fixed.push_back(v.fixed);
    EXPECT_EQ(fixed, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(vertices[1].GetHead().fixed, 1);
    CPointListArray back;
    VertexListsToPointLists(vertices, back);
    EXPECT_EQ(back[0], points[0]);
    EXPECT_EQ(back[1], points[1]);
}

class CRecordingHost : public COPRHost {
public:
    void EnableButton(UINT id, bool on) override { enabled[id] = on; }
    void CheckButton(UINT id, bool on) override { checked[id] = on; }
    void EnableManualCheck(bool on) override { manual = on; }
    void RunToolCommand(UINT id) override { tool = id; }
    CSize ClientSize() const override { return client; }
    std::map<UINT, bool> enabled, checked;
    bool manual = true;
    UINT tool = 0;
    CSize client{800, 600};
};

void AddLine(COPRWnd& wnd, int x) {
    wnd.m_LineVertices.Add(Vertices({{x, 0, 0}, {x, 100, 0}}));
    wnd.m_Lines.Add(CPointList{CPoint(x, 0), CPoint(x, 100)});
}

TEST(PhotoWindowData, UndoKeepsOneRedoStateAndAnEditEmptiesIt) {
    SetDefaultSettings();
    COPRWnd wnd;
    CRecordingHost host;
    wnd.SetHost(&host);
    // Three edits, each after its snapshot.
    for (int x : {10, 20, 30}) {
        wnd.PushUndo(1);
        AddLine(wnd, x);
    }
    EXPECT_TRUE(host.enabled[ID_PHOTO_UNDO]);
    EXPECT_FALSE(host.enabled[ID_PHOTO_REDO]);
    wnd.UndoSnapshot();
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 2);
    wnd.UndoSnapshot();
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 1);
    EXPECT_EQ(wnd.m_Lines.GetSize(), 1);
    EXPECT_EQ(wnd.m_RedoList.GetCount(), 1);
    EXPECT_TRUE(host.enabled[ID_PHOTO_REDO]);
    wnd.RedoSnapshot();
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 2);
    EXPECT_EQ(wnd.m_Lines[1], (CPointList{CPoint(20, 0), CPoint(20, 100)}));
    EXPECT_TRUE(wnd.m_RedoList.IsEmpty());
    wnd.UndoSnapshot();
    ASSERT_EQ(wnd.m_RedoList.GetCount(), 1);
    wnd.PushUndo(1);
    EXPECT_TRUE(wnd.m_RedoList.IsEmpty());
    EXPECT_FALSE(host.enabled[ID_PHOTO_REDO]);

    // Undo back to no structure line disables saving of a scanned drawing.
    g_PhotoOption1 = 0;
    g_PhotoOption2 = 0;
    while (!wnd.m_UndoList.IsEmpty() && !wnd.m_LineVertices.IsEmpty()) wnd.UndoSnapshot();
    EXPECT_TRUE(wnd.m_LineVertices.IsEmpty());
    EXPECT_FALSE(host.enabled[ID_PHOTO_SAVE]);
}

TEST(PhotoWindowData, RestoredNotchesGetTheirMarksAgain) {
    COPRWnd wnd;
    wnd.m_OutlineVertices.Add(Vertices({{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}}));
    wnd.m_Outlines.Add(CPointList());
    wnd.m_NotchPositions.Add(CPointList{CPoint(100, 0)});
    wnd.m_NotchAngles.Add(COPRDoubleList{0.0});
    COPRSnapshot s = wnd.MakeSnapshot();
    wnd.ClearRecognition();
    wnd.RestoreSnapshot(s);
    ASSERT_EQ(wnd.m_Outlines.GetSize(), 1);
    EXPECT_EQ(wnd.m_Outlines[0].GetCount(), 4);
    ASSERT_EQ(wnd.m_NotchMarks.GetSize(), 1);
    ASSERT_EQ(wnd.m_NotchMarks[0].GetSize(), 1);
    const std::vector<CPoint> mark = Points(wnd.m_NotchMarks[0][0]);
    ASSERT_EQ(mark.size(), 4u);
    // On a straight side the mark runs across it, 30 pixels long.
    EXPECT_NEAR(mark[2].x, 100, 1);
    EXPECT_NEAR(std::abs(mark[2].y), 30, 1);
}

TEST(PhotoWindowData, ScaleAndGridFromTheSettings) {
    SetDefaultSettings();
    COPRWnd wnd;
    g_PhotoOption1 = 0;
    g_PhotoOption5 = 300;
    g_PhotoOption6 = 600;
    double x = 0, y = 0;
    wnd.GetPixelsPerMM(x, y);
    EXPECT_NEAR(x, 11.811, 0.001);
    EXPECT_NEAR(y, 23.622, 0.001);
    // Values config.dat could hold but no scale can use.
    g_PhotoOption5 = 0;
    g_PhotoOption6 = -5;
    wnd.GetPixelsPerMM(x, y);
    EXPECT_NEAR(x, 11.811, 0.001);
    EXPECT_NEAR(y, 11.811, 0.001);

    // Camera: a 2 x 1 grid of points 100 pixels apart, 500 mm x 250 mm.
    g_PhotoOption1 = 1;
    g_PhotoOption3 = 2;
    g_PhotoOption4 = 1;
    g_PhotoValue1 = 500;
    g_PhotoValue2 = 250;
    CPointList grid;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid.AddTail(CPoint(10 + 100 * c, 20 + 100 * r));
    wnd.SetGridFromPoints(grid);
    EXPECT_EQ(wnd.m_CornerA, CPoint(10, 20));
    EXPECT_EQ(wnd.m_CornerB, CPoint(210, 20));
    EXPECT_EQ(wnd.m_CornerD, CPoint(10, 120));
    EXPECT_EQ(wnd.m_CornerC, CPoint(210, 120));
    EXPECT_EQ(Points(wnd.m_MarkCentres),
              (std::vector<CPoint>{{10, 20}, {110, 20}, {210, 20}, {210, 120}, {110, 120}, {10, 120}}));
    ASSERT_EQ(wnd.m_SourceMesh.GetSize(), 2);
    EXPECT_EQ(Points(wnd.m_SourceMesh[1]), (std::vector<CPoint>{{110, 20}, {210, 20}, {210, 120}, {110, 120}}));
    wnd.GetPixelsPerMM(x, y);
    EXPECT_DOUBLE_EQ(x, 200.0 / 500);
    EXPECT_DOUBLE_EQ(y, 100.0 / 250);
    g_PhotoValue1 = 0;  // out of bounds: the default 1000 mm
    wnd.GetPixelsPerMM(x, y);
    EXPECT_DOUBLE_EQ(x, 200.0 / 1000);
    SetDefaultSettings();
}

TEST(PhotoWindowData, ZoomStaysWithinItsBounds) {
    COPRWnd wnd;
    const struct {
        double asked, got;
    } kCases[] = {{0.5, 0.5}, {0.0, 0.01}, {-3, 0.01}, {1e9, 64}, {INFINITY, 1.0}, {NAN, 1.0}, {64, 64}};
    for (const auto& c : kCases) {
        wnd.SetZoom(c.asked);
        EXPECT_DOUBLE_EQ(wnd.m_Zoom, c.got) << c.asked;
    }
    // No picture: fitting gives 1.0, never 0 or infinity.
    wnd.FitZoom();
    EXPECT_DOUBLE_EQ(wnd.m_Zoom, 1.0);
}

TEST(PhotoWindowData, NewPictureFilesDropTheItemsAndQueue) {
    COPRWnd wnd;
    AddLine(wnd, 5);
    wnd.m_bPictureOpen = 1;
    wnd.SetPictureFiles(CList<std::string>{"a.jpg", "b.png"});
    EXPECT_EQ(wnd.m_bPictureOpen, 0);
    EXPECT_TRUE(wnd.m_LineVertices.IsEmpty());
    EXPECT_EQ(wnd.m_PictureFiles.GetCount(), 2);
}

// The zoom rectangle: the picture part it spans fills the client area, its
// centre at the client's centre; a second click on the first corner zooms
// by W / (W + 1) of the visible width.
TEST(PhotoWindowData, AZoomRectangleFillsTheClientArea) {
    SetDefaultSettings();
    COPRWnd wnd;
    wnd.m_PictureWidth = 1000;
    wnd.m_PictureHeight = 800;
    const CSize client(500, 400);
    const struct {
        CPoint start, end;  // picture start, client end at zoom 0.5 from 0, 0
        double zoom;
        CPoint scroll;
    } kCases[] = {
        {{100, 100}, {100, 90}, 0.5 * 400.0 / 41.0, {static_cast<int>(150 * 0.5 * 400.0 / 41.0) - 250, static_cast<int>(140 * 0.5 * 400.0 / 41.0) - 200}},
        {{200, 200}, {100, 100}, 0.5 * 400.0 / 401.0, {0, 0}},
    };
    for (const auto& c : kCases) {
        wnd.SetZoom(0.5);
        wnd.m_bZoomRect = 1;
        wnd.m_ZoomStart = c.start;
        CPoint scroll;
        wnd.ZoomToRectangle(c.end, 0, 0, client, scroll);
        EXPECT_NEAR(wnd.m_Zoom, c.zoom, 1e-12) << c.start.x;
        EXPECT_EQ(scroll, c.scroll) << c.start.x;
        EXPECT_EQ(wnd.m_bZoomRect, 0);
    }
}

}  // namespace
