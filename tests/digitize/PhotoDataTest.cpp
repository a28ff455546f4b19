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

// Which bars a client area needs over the picture at the zoom: each bar's
// thickness can make the other needed; the bars shown now count as client
// area; the page is what is left beside the bars; before a picture the
// window's first extent (862 x 622) stands.
TEST(PhotoWindowData, ScrollBarsFollowThePictureAtTheZoom) {
    const struct {
        const char* what;
        bool picture;
        double zoom;
        CSize client;
        int horzShown, vertShown;
        bool horz, vert;
        CSize page, extent;
    } kCases[] = {
        {"room for all", true, 1.0, {1200, 900}, 0, 0, false, false, {1200, 900}, {1000, 800}},
        {"exactly the picture", true, 1.0, {1000, 800}, 0, 0, false, false, {1000, 800}, {1000, 800}},
        {"too narrow", true, 1.0, {900, 900}, 0, 0, true, false, {900, 883}, {1000, 800}},
        {"too low", true, 1.0, {1200, 790}, 0, 0, false, true, {1183, 790}, {1000, 800}},
        {"too low, and the bar makes it too narrow", true, 1.0, {1010, 790}, 0, 0, true, true, {993, 773},
         {1000, 800}},
        {"too narrow, and the bar makes it too low", true, 1.0, {990, 810}, 0, 0, true, true, {973, 793},
         {1000, 800}},
        {"bars shown, no longer needed", true, 1.0, {1183, 883}, 1, 1, false, false, {1200, 900}, {1000, 800}},
        {"bars shown, still needed", true, 1.0, {583, 383}, 1, 1, true, true, {583, 383}, {1000, 800}},
        {"zoomed in twice", true, 2.0, {1200, 900}, 0, 0, true, true, {1183, 883}, {2000, 1600}},
        {"zoomed out by three", true, 1.0 / 3, {400, 300}, 0, 0, false, false, {400, 300}, {333, 266}},
        {"no picture", false, 4.0, {800, 700}, 0, 0, true, false, {800, 683}, {862, 622}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        COPRWnd w;
        if (c.picture) {
            w.m_pWorkPicture->Create(1000, 800, 24);
            w.m_PictureWidth = 1000;
            w.m_PictureHeight = 800;
        }
        w.SetZoom(c.zoom);
        w.m_bHorzBar = c.horzShown;
        w.m_bVertBar = c.vertShown;
        const COPRWnd::CScrollBars bars = w.UpdateScrollBars(c.client, CSize(17, 17));
        EXPECT_EQ(bars.horz, c.horz);
        EXPECT_EQ(bars.vert, c.vert);
        EXPECT_EQ(bars.page, c.page);
        EXPECT_EQ(bars.extent, c.extent);
        EXPECT_EQ(w.m_bHorzBar, c.horz ? 1 : 0);
        EXPECT_EQ(w.m_bVertBar, c.vert ? 1 : 0);
        EXPECT_EQ(bars.Maximum(), CSize(std::max(0, static_cast<int>(c.extent.cx - c.page.cx)),
                                        std::max(0, static_cast<int>(c.extent.cy - c.page.cy))));
    }
}

// A bar's actions: 6 pixels a line, a page a page, never before 0 or past
// the largest position.
TEST(PhotoWindowData, ScrollActionsMoveByLinesAndPagesWithinTheRange) {
    const struct {
        COPRWnd::EScrollAction action;
        int pos, maximum, thumb, expected;
    } kCases[] = {
        {COPRWnd::OPR_SCROLL_LINE_BACK, 100, 1000, 0, 94}, {COPRWnd::OPR_SCROLL_LINE_ON, 100, 1000, 0, 106},
        {COPRWnd::OPR_SCROLL_LINE_BACK, 3, 1000, 0, 0},    {COPRWnd::OPR_SCROLL_LINE_ON, 998, 1000, 0, 1000},
        {COPRWnd::OPR_SCROLL_PAGE_BACK, 600, 1000, 0, 100}, {COPRWnd::OPR_SCROLL_PAGE_BACK, 100, 1000, 0, 0},
        {COPRWnd::OPR_SCROLL_PAGE_ON, 100, 1000, 0, 600},  {COPRWnd::OPR_SCROLL_PAGE_ON, 700, 1000, 0, 1000},
        {COPRWnd::OPR_SCROLL_THUMB, 100, 1000, 700, 700},  {COPRWnd::OPR_SCROLL_THUMB, 100, 1000, 5000, 1000},
        {COPRWnd::OPR_SCROLL_START, 400, 1000, 0, 0},      {COPRWnd::OPR_SCROLL_END, 400, 1000, 0, 1000},
        {COPRWnd::OPR_SCROLL_LINE_ON, 0, -5, 0, 0},        {COPRWnd::OPR_SCROLL_END, 0, 0, 0, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(COPRWnd::ScrollPosition(c.action, c.pos, 500, c.maximum, c.thumb), c.expected)
            << c.action << " from " << c.pos;
}
