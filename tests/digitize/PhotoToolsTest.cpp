// The photo window's tools on a headless window: tracing a border by clicks
// (knots by default, corners with Shift), an inner line started inside a
// piece, the drawing tool's own undo steps, structure lines, the background
// click's sampled colour, and tools not built yet.
#include "digitize/photo/OPRTools.h"
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/tools/PhotoLocatingPointTool.h"
#include "digitize/photo/tools/PhotoMarkTools.h"
#include "common/QtTestApp.h"
#include "geometry/Distances.h"
#include "platform/QtPainterDC.h"
#include "platform/RecordingDC.h"
#include "platform/RecordingReporter.h"
#include "settings/CommandIds.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

class CHost : public COPRHost {
public:
    void EnableButton(UINT id, bool on) override { enabled[id] = on; }
    void CheckButton(UINT, bool) override {}
    void EnableManualCheck(bool on) override { manual = on; }
    void RunToolCommand(UINT) override {}
    CSize ClientSize() const override { return {800, 600}; }
    void ShowStatus(const std::string& s) override { status = s; }
    std::map<UINT, bool> enabled;
    bool manual = true;
    std::string status;
};

class PhotoTools : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        g_PhotoOption1 = 0;
        g_PhotoOption2 = 1;
        wnd.SetHost(&host);
        wnd.m_pWorkPicture->Create(1000, 800, 24);
        wnd.m_pDisplayPicture->Create(1000, 800, 24);
        wnd.m_PictureWidth = 1000;
        wnd.m_PictureHeight = 800;
    }
    void TearDown() override { SetDefaultSettings(); }
    void Click(int x, int y, UINT flags = 0) {
        wnd.m_pCurrentTool->OnMouseMove(flags, x, y);
        wnd.m_pCurrentTool->OnLButtonDown(flags, x, y);
        wnd.m_pCurrentTool->OnLButtonUp(flags, x, y);
    }
    void RightClick(int x, int y, UINT flags = 0) {
        wnd.m_pCurrentTool->OnMouseMove(flags, x, y);
        wnd.m_pCurrentTool->OnRButtonDown(flags, x, y);
    }
    void TraceRectangle(int l, int t, int r, int b) {
        Click(l, t);
        Click(r, t, kOprShift);
        Click(r + 40, (t + b) / 2);  // a knot: the right side bulges
        Click(r, b, kOprShift);
        Click(l, b, kOprShift);
        RightClick(l, b);
    }
    COPRWnd wnd;
    CHost host;
    CRecordingReporter reporter;
};

TEST_F(PhotoTools, ABorderTracedOutsideEveryPieceBecomesAPiece) {
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_BORDER));
    TraceRectangle(100, 100, 500, 400);
    ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
    std::vector<int> kinds;
    for (const COPRVertex& v : wnd.m_OutlineVertices[0]) kinds.push_back(v.kind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_GT(wnd.m_Outlines[0].GetCount(), 5);  // the knot made a curve
    // Every per-piece array grew with it.
    for (int n : {wnd.m_GrainLines.GetSize(), wnd.m_PointMarks.GetSize(), wnd.m_NotchPositions.GetSize(),
                  wnd.m_NotchAngles.GetSize(), wnd.m_NotchMarks.GetSize(), wnd.m_InnerContourVertices.GetSize(),
                  wnd.m_InnerLineVertices.GetSize(), wnd.m_InnerLines.GetSize()})
        EXPECT_EQ(n, 1);
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 1);
    EXPECT_TRUE(host.enabled[ID_PHOTO_NOTCH]);
    EXPECT_FALSE(host.manual);

    // Started inside the piece: an inner line of it.
    Click(200, 200);
    Click(300, 250, kOprShift);
    Click(400, 200, kOprShift);
    RightClick(400, 200);
    EXPECT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
    ASSERT_EQ(wnd.m_InnerLineVertices[0].GetSize(), 1);
    EXPECT_EQ(wnd.m_InnerLineVertices[0][0].GetCount(), 3);

    // Undo takes both back, one snapshot each.
    wnd.OnUndo();
    EXPECT_TRUE(wnd.m_InnerLineVertices[0].IsEmpty());
    wnd.OnUndo();
    EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty());
    wnd.OnRedo();
    EXPECT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
}

TEST_F(PhotoTools, UndoWhileDrawingTakesBackTheLastClick) {
    wnd.OnCommand(ID_PHOTO_BORDER);
    Click(100, 100);
    Click(200, 100, kOprShift);
    Click(200, 200, kOprShift);
    auto* border = static_cast<COPRBorderTool*>(wnd.GetTool(OPR_TOOL_BORDER));
    wnd.OnUndo();
    EXPECT_EQ(border->m_Vertices.GetCount(), 2);
    EXPECT_TRUE(wnd.m_UndoList.IsEmpty());
    // Two clicks are too few to close: the right click goes on drawing.
    RightClick(200, 100);
    EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty());
    EXPECT_EQ(border->m_bDrawing, 1);
    // Choosing another tool abandons the border.
    wnd.OnCommand(ID_PHOTO_ASSIST_LINE);
    EXPECT_EQ(border->m_bDrawing, 0);
    EXPECT_TRUE(border->m_Vertices.IsEmpty());
}

TEST_F(PhotoTools, RightClickOnAVertexFlipsItsFlags) {
    wnd.OnCommand(ID_PHOTO_BORDER);
    TraceRectangle(100, 100, 500, 400);
    const int before = wnd.m_Outlines[0].GetCount();
    RightClick(540, 250, kOprShift);  // the knot becomes a corner
    EXPECT_EQ(wnd.m_OutlineVertices[0].FindIndex(2) ? wnd.m_OutlineVertices[0].GetAt(wnd.m_OutlineVertices[0].FindIndex(2)).kind : -1, 0);
    EXPECT_LT(wnd.m_Outlines[0].GetCount(), before);
    RightClick(100, 100);  // without Shift: fixed flips
    EXPECT_EQ(wnd.m_OutlineVertices[0].GetHead().fixed, 0);
}

TEST_F(PhotoTools, StructureLinesEndWithTheRightButton) {
    g_PhotoOption2 = 0;
    wnd.OnCommand(ID_PHOTO_ASSIST_LINE);
    Click(10, 10);
    Click(50, 60);
    Click(90, 10, kOprShift);
    RightClick(90, 10);
    ASSERT_EQ(wnd.m_LineVertices.GetSize(), 1);
    EXPECT_EQ(wnd.m_LineVertices[0].GetTail().fixed, 1);
    EXPECT_EQ(wnd.m_LineVertices[0].GetTail().kind, 0);
    EXPECT_TRUE(host.enabled[ID_PHOTO_SAVE]);
    // Delete on the line without a vertex removes it, after its snapshot.
    wnd.m_pCurrentTool->OnMouseMove(0, 30, 36);
    ASSERT_EQ(wnd.m_pCurrentTool->m_Pick.kind, OPR_PICK_LINE);
    ASSERT_EQ(wnd.m_pCurrentTool->m_Pick.vertex, -1);  // midway along the first stretch
    wnd.m_pCurrentTool->OnDelete();
    EXPECT_TRUE(wnd.m_LineVertices.IsEmpty());
    wnd.OnUndo();
    ASSERT_EQ(wnd.m_LineVertices.GetSize(), 1);
    EXPECT_EQ(wnd.m_LineVertices[0].GetCount(), 3);
}

// The worker replaces the window's lists under its lock when a run publishes;
// a hover over the picture meanwhile waits for it and sees the new lists, not
// the ones being replaced.
TEST_F(PhotoTools, AHoverWaitsForTheListsBeingReplaced) {
    g_PhotoOption2 = 0;
    wnd.OnCommand(ID_PHOTO_ASSIST_LINE);
    Click(10, 10);
    Click(50, 60);
    RightClick(50, 60);
    ASSERT_EQ(wnd.m_LineVertices.GetSize(), 1);
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::atomic<bool> hovered{false};
    std::thread worker([&] {
        std::lock_guard<std::recursive_mutex> data(wnd.m_DataLock);
        std::unique_lock<std::mutex> lk(m);
        held = true;
        cv.notify_all();
        cv.wait(lk, [&] { return release; });
        wnd.m_LineVertices.RemoveAll();
        wnd.m_Lines.RemoveAll();
    });
    {
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [&] { return held; });
    }
    std::thread hover([&] {
        wnd.m_pCurrentTool->OnMouseMove(0, 30, 36);
        hovered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(hovered.load());
    {
        std::lock_guard<std::mutex> lk(m);
        release = true;
    }
    cv.notify_all();
    worker.join();
    hover.join();
    EXPECT_EQ(wnd.m_pCurrentTool->m_Pick.kind, OPR_PICK_NOTHING);
}

TEST_F(PhotoTools, BackgroundClickSamplesTheColourAndAsks) {
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x) wnd.m_pDisplayPicture->SetPixel(x, y, x < 2 ? RGB(0, 0, 0) : RGB(90, 120, 150));
    COPRTool* background = wnd.GetTool(OPR_TOOL_BACKGROUND);
    ASSERT_EQ(wnd.m_pCurrentTool, background);
    // Outside the picture: said, nothing asked.
    EXPECT_EQ(background->OnLButtonDown(0, 1000, 5), 0);
    EXPECT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(wnd.m_bRecogniseRequest, 0);
    // At the edge only the samples inside count: x 0..4, of which 0 and 1 black.
    EXPECT_EQ(background->OnLButtonDown(0, 0, 0), 1);
    EXPECT_EQ(wnd.m_bRecogniseRequest, 1);
    EXPECT_EQ(wnd.m_BackgroundColour, RGB(90 * 3 / 5, 120 * 3 / 5, 150 * 3 / 5));
    EXPECT_FALSE(host.manual);
}

TEST_F(PhotoTools, EveryToolBarCommandChoosesItsOwnTool) {
    for (int place = 0; place < OPR_TOOL_COUNT; ++place) EXPECT_NE(wnd.GetTool(place), nullptr) << place;
    EXPECT_FALSE(wnd.OnCommand(ID_PHOTO_OPEN_PICTURES));
    for (UINT id : {ID_PHOTO_GRAIN_LINE, ID_PHOTO_POINT, ID_PHOTO_NOTCH, ID_PHOTO_DELETE, ID_PHOTO_CUT_JOIN_LINE,
                    ID_PHOTO_MODIFY_LINE, ID_PHOTO_LOCATING_POINT}) {
        host.status.clear();
        ASSERT_TRUE(wnd.OnCommand(id)) << id;
        EXPECT_TRUE(host.status.empty()) << id;
    }
}

// Two square pieces side by side, as a recognition leaves them.
// Fixed vertices at the points and their polyline, appended to the arrays.
void AddFixedLine(std::initializer_list<CPoint> points, int closed, COPRVertexListArray& vertices,
                  CPointListArray& lines) {
    COPRVertexList v;
    for (const CPoint& p : points) {
        COPRVertex x;
        x.x = p.x, x.y = p.y, x.fixed = 1;
        v.AddTail(x);
    }
    CPointList line;
    BuildPolyline(v, closed, line);
    vertices.Add(v);
    lines.Add(std::move(line));
}

void TwoPieces(COPRWnd& w) {
    for (int left : {100, 400})
        AddFixedLine({CPoint(left, 100), CPoint(left + 200, 100), CPoint(left + 200, 300), CPoint(left, 300)}, 1,
                     w.m_OutlineVertices, w.m_Outlines);
    w.m_GrainLines.SetSize(2);
    w.m_PointMarks.SetSize(2);
}

TEST_F(PhotoTools, GrainLinesAreDrawnInsideOnePieceMovedAndDeletedEachUnderAnUndoEntry) {
    TwoPieces(wnd);
    wnd.OnCommand(ID_PHOTO_GRAIN_LINE);
    const auto grain = [&](int piece) { return ListToVector(wnd.m_GrainLines[piece]); };
    // Outside every piece, then a second end in the other piece: nothing.
    Click(50, 50);
    Click(150, 150);
    Click(450, 200);
    EXPECT_TRUE(wnd.m_GrainLines[1].IsEmpty());
    EXPECT_TRUE(wnd.m_UndoList.IsEmpty());
    Click(150, 250);
    EXPECT_EQ(grain(0), (std::vector<CPoint>{{150, 150}, {150, 250}}));
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 1u);
    // Picked on the line (snapped onto it) and put down 30 pixels to the right.
    Click(151, 200);
    // While it moves it shows as the window draws it, with a head at each
    // end: three points about the end, a sixth of the line long.
    wnd.m_pCurrentTool->OnMouseMove(0, 180, 200);
    wnd.m_Zoom = 1.0;
    CRecordingDC dc;
    wnd.m_pCurrentTool->Draw(dc, 0, 0);
    std::vector<std::vector<CPoint>> heads;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::Polyline && c.points.size() == 3) heads.push_back(c.points);
    ASSERT_EQ(heads.size(), 2u);
    for (const auto& [h, end, toward] : {std::tuple{heads[0], CPoint(180, 150), 1}, std::tuple{heads[1], CPoint(180, 250), -1}}) {
        EXPECT_EQ(h[1], end);
        for (const CPoint& q : {h[0], h[2]}) {
            EXPECT_NEAR(std::abs(q.x - end.x), 12, 1);
            EXPECT_NEAR((q.y - end.y) * toward, 12, 1);
        }
        EXPECT_NE(h[0].x, h[2].x);
    }
    Click(180, 200);
    EXPECT_EQ(grain(0), (std::vector<CPoint>{{180, 150}, {180, 250}}));
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 2u);
    // Deleted with the right button; Undo brings it back.
    RightClick(180, 220);
    EXPECT_TRUE(wnd.m_GrainLines[0].IsEmpty());
    wnd.OnUndo();
    EXPECT_EQ(grain(0), (std::vector<CPoint>{{180, 150}, {180, 250}}));
    EXPECT_EQ(wnd.m_GrainLines.GetSize(), wnd.m_OutlineVertices.GetSize());
}

TEST_F(PhotoTools, PointMarksAreAddedInsidePiecesMovedAndDeleted) {
    TwoPieces(wnd);
    wnd.OnCommand(ID_PHOTO_POINT);
    Click(50, 50);  // outside every piece: nothing, no undo entry
    EXPECT_TRUE(wnd.m_UndoList.IsEmpty());
    Click(450, 150);
    Click(500, 200);
    EXPECT_EQ(ListToVector(wnd.m_PointMarks[1]), (std::vector<CPoint>{{450, 150}, {500, 200}}));
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 2u);
    // Picked up and put down elsewhere: its own undo entry.
    Click(451, 151);
    wnd.m_pCurrentTool->OnMouseMove(0, 470, 260);
    wnd.m_pCurrentTool->OnLButtonDown(0, 470, 260);
    EXPECT_EQ(ListToVector(wnd.m_PointMarks[1]), (std::vector<CPoint>{{470, 260}, {500, 200}}));
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 3u);
    wnd.m_pCurrentTool->OnMouseMove(0, 500, 201);
    EXPECT_EQ(wnd.m_pCurrentTool->OnDelete(), 1);
    EXPECT_EQ(ListToVector(wnd.m_PointMarks[1]), (std::vector<CPoint>{{470, 260}}));
    wnd.OnUndo();
    EXPECT_EQ(wnd.m_PointMarks[1].GetCount(), 2u);
    EXPECT_EQ(wnd.m_PointMarks.GetSize(), wnd.m_OutlineVertices.GetSize());
    // A structure drawing keeps its marks in element 0, anywhere, and a
    // scanned one may be saved after.
    g_PhotoOption2 = 0;
    COPRWnd lines;
    lines.SetHost(&host);
    lines.OnCommand(ID_PHOTO_POINT);
    lines.m_pCurrentTool->OnMouseMove(0, 30, 40);
    lines.m_pCurrentTool->OnLButtonDown(0, 30, 40);
    ASSERT_EQ(lines.m_PointMarks.GetSize(), 1);
    EXPECT_EQ(ListToVector(lines.m_PointMarks[0]), (std::vector<CPoint>{{30, 40}}));
    EXPECT_TRUE(host.enabled[ID_PHOTO_SAVE]);
    lines.SetHost(nullptr);
}

TEST_F(PhotoTools, NotchesAreAddedOnTheOutlineTurnedAndDeleted) {
    TwoPieces(wnd);
    wnd.OnCommand(ID_PHOTO_NOTCH);
    Click(150, 150);  // inside, not on the outline: nothing
    EXPECT_TRUE(wnd.m_UndoList.IsEmpty());
    Click(200, 100);  // on the top side
    ASSERT_EQ(wnd.m_NotchPositions.GetSize(), 2);
    EXPECT_EQ(ListToVector(wnd.m_NotchPositions[0]), (std::vector<CPoint>{{200, 100}}));
    ASSERT_EQ(wnd.m_NotchMarks[0].GetSize(), 1);
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 1u);
    // No second notch within 5 screen pixels of one: zoomed out to 0.2, a
    // click on the outline 20 pixels from a notch (beside its mark) adds
    // none; 40 pixels off at zoom 1 it does.
    wnd.m_pCurrentTool->m_Zoom = 0.2;
    Click(220, 100);
    EXPECT_EQ(wnd.m_NotchPositions[0].GetCount(), 1u);
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 1u);
    wnd.m_pCurrentTool->m_Zoom = 1.0;
    Click(240, 100);
    EXPECT_EQ(wnd.m_NotchPositions[0].GetCount(), 2u);
    // Turned: a click on it, then one towards the new direction.
    const std::vector<CPoint> before = ListToVector(wnd.m_NotchMarks[0][0]);
    Click(200, 101);
    wnd.m_pCurrentTool->OnMouseMove(0, 260, 160);
    wnd.m_pCurrentTool->OnLButtonDown(0, 260, 160);
    const double angle = ListToVector(wnd.m_NotchAngles[0])[0];
    EXPECT_GT(angle, 0.0);
    EXPECT_LT(angle, 360.0);
    const std::vector<CPoint> after = ListToVector(wnd.m_NotchMarks[0][0]);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NE(after, before);
    // The mark's direction point lies towards the cursor.
    EXPECT_GT(after[2].x, 200);
    EXPECT_GT(after[2].y, 100);
    EXPECT_EQ(ListToVector(wnd.m_NotchPositions[0])[0], CPoint(200, 100));  // kept its place
    // Deleted with the right button: the three lists keep one length.
    RightClick(240, 100);
    EXPECT_EQ(wnd.m_NotchPositions[0].GetCount(), 1u);
    EXPECT_EQ(wnd.m_NotchAngles[0].GetCount(), 1u);
    EXPECT_EQ(wnd.m_NotchMarks[0].GetSize(), 1);
    wnd.OnUndo();
    EXPECT_EQ(wnd.m_NotchPositions[0].GetCount(), 2u);
    EXPECT_EQ(wnd.m_NotchMarks[0].GetSize(), 2);
}

// Of two point marks within the pick radius the nearer is picked, of two as
// near the earlier; the tool then acts on that one (Delete here), in a
// piece and on a structure drawing.
TEST_F(PhotoTools, TheNearestPointMarkWithinTheRadiusIsPickedTheEarlierOnATie) {
    const struct {
        std::vector<CPoint> marks;
        std::vector<CPoint> left;  // after Delete at (455, 150)
    } kCases[] = {
        {{{450, 150}, {458, 150}}, {{450, 150}}},                          // 5 and 3 away: the nearer
        {{{450, 150}, {460, 150}}, {{460, 150}}},                          // 5 and 5: the earlier
        {{{430, 150}, {450, 150}, {462, 150}}, {{430, 150}, {462, 150}}},  // 25, 5 and 7
    };
    for (int pattern = 1; pattern >= 0; --pattern)
        for (const auto& c : kCases) {
            g_PhotoOption2 = pattern;
            COPRWnd w;
            if (pattern) TwoPieces(w);
            w.m_PointMarks.SetSize(pattern ? 2 : 1);
            CPointList& list = w.m_PointMarks[pattern ? 1 : 0];
            for (const CPoint& p : c.marks) list.AddTail(p);
            w.OnCommand(ID_PHOTO_POINT);
            w.m_pCurrentTool->OnMouseMove(0, 455, 150);
            ASSERT_EQ(w.m_pCurrentTool->m_Pick.kind, OPR_PICK_POINT) << pattern;
            EXPECT_EQ(w.m_pCurrentTool->OnDelete(), 1);
            EXPECT_EQ(ListToVector(list), c.left) << pattern << ", " << c.marks.size() << " marks";
        }
    // Beyond the radius nothing, and the helper alone: an empty list, the
    // index of the one found.
    CPoint p;
    int k = -1;
    CPointList list{CPoint(0, 0), CPoint(20, 0), CPoint(10, 0)};
    EXPECT_EQ(COPRTool::NearestPointWithin(list, 10.0, 40, 0, p, k), 0);
    EXPECT_EQ(COPRTool::NearestPointWithin(CPointList(), 10.0, 0, 0, p, k), 0);
    EXPECT_EQ(COPRTool::NearestPointWithin(list, 10.0, 12, 1, p, k), 1);
    EXPECT_EQ(p, CPoint(10, 0));
    EXPECT_EQ(k, 2);
    EXPECT_EQ(COPRTool::NearestPointWithin(list, 10.0, 15, 0, p, k), 1);  // a tie of 20 and 10: the earlier
    EXPECT_EQ(k, 1);
}

TEST_F(PhotoTools, AVertexIsFoundAtExactlyItsPointTheFirstOfEqualOnes) {
    COPRVertexList v;
    for (const CPoint& p : {CPoint(10, 10), CPoint(20, 10), CPoint(10, 10), CPoint(30, 5)}) {
        COPRVertex x;
        x.x = p.x;
        x.y = p.y;
        v.AddTail(x);
    }
    EXPECT_EQ(COPRTool::VertexIndexOfPoint(v, CPoint(10, 10)), 0);
    EXPECT_EQ(COPRTool::VertexIndexOfPoint(v, CPoint(30, 5)), 3);
    EXPECT_EQ(COPRTool::VertexIndexOfPoint(v, CPoint(30, 6)), -1);
    EXPECT_EQ(COPRTool::VertexIndexOfPoint(COPRVertexList(), CPoint(0, 0)), -1);
}

// Only the notch tool picks a notch (within its mark's box grown by 2
// pixels); for the other tools the click there is on the outline.
TEST_F(PhotoTools, OnlyTheNotchToolPicksNotches) {
    TwoPieces(wnd);
    wnd.OnCommand(ID_PHOTO_NOTCH);
    Click(200, 100);
    ASSERT_EQ(wnd.m_NotchPositions[0].GetCount(), 1u);
    const CRect box = BoundingRectOfPoints(wnd.m_NotchMarks[0][0]);
    const struct {
        UINT tool;
        CPoint at;
        int kind;
    } kCases[] = {
        {ID_PHOTO_NOTCH, {204, 100}, OPR_PICK_NOTCH},
        {ID_PHOTO_NOTCH, {static_cast<int>(box.right) + 2, 100}, OPR_PICK_NOTCH},
        {ID_PHOTO_NOTCH, {static_cast<int>(box.right) + 6, 100}, OPR_PICK_OUTLINE},
        {ID_PHOTO_MODIFY_LINE, {204, 100}, OPR_PICK_OUTLINE},
        {ID_PHOTO_POINT, {200, 100}, OPR_PICK_OUTLINE},
        {ID_PHOTO_DELETE, {200, 101}, OPR_PICK_OUTLINE},
    };
    for (const auto& c : kCases) {
        wnd.OnCommand(c.tool);
        wnd.m_pCurrentTool->COPRTool::OnMouseMove(0, c.at.x, c.at.y);
        EXPECT_EQ(wnd.m_pCurrentTool->m_Pick.kind, c.kind) << c.tool << " at " << c.at.x;
    }
    // The notch tool turns the notch picked 4 pixels off; the point tool's
    // click there adds no point mark on the outline's notch.
    wnd.OnCommand(ID_PHOTO_NOTCH);
    Click(204, 100);
    EXPECT_EQ(static_cast<COPRNotchTool*>(wnd.m_pCurrentTool)->m_bMoving, 1);
}

// The marks grow with the line width above a zoom of 10 only.
TEST_F(PhotoTools, FilledMarksGrowWithTheLineWidthAboveAZoomOfTen) {
    EnsureQtApplication();
    COPRTool* tool = wnd.GetTool(OPR_TOOL_POINT);
    for (double zoom : {10.0, 10.5}) {
        wnd.m_Zoom = zoom;
        for (int circle = 0; circle < 2; ++circle) {
            QImage image(60, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                CQtPainterDC dc(&image);
                if (circle) tool->DrawFilledCircle(dc, CPoint(30, 30), RGB(255, 0, 0), 3);
                else tool->DrawFilledSquare(dc, CPoint(30, 30), RGB(255, 0, 0), 3);
            }
            const bool red = image.pixelColor(30, 30) == QColor(255, 0, 0);
            EXPECT_TRUE(red) << zoom << " " << circle;
            // 5 pixels out: beyond 3 (and its pen), within 6.
            EXPECT_EQ(image.pixelColor(35, 30) == QColor(255, 0, 0), zoom > 10.0) << zoom << " " << circle;
        }
    }
}

// What a tool draws, as the figures filled in the mark colour (round or
// square, by their box) and the widths of the pens its lines are drawn with.
struct SDrawn {
    std::vector<std::pair<bool, CRect>> filled;  // round, box
    std::vector<int> lineWidths;
};

SDrawn Drawn(const CRecordingDC& dc) {
    SDrawn out;
    bool brushOn = false;
    int width = 0;
    for (const SDCCall& c : dc.GetCalls()) {
        switch (c.kind) {
        case SDCCall::EKind::SelectBrush: brushOn = !c.null && c.colour == g_MarkColor1; break;
        case SDCCall::EKind::SelectPen: width = c.width; break;
        case SDCCall::EKind::Ellipse:
            if (brushOn) out.filled.push_back({true, CRect(c.points[0], c.points[1])});
            break;
        case SDCCall::EKind::Polygon:
            if (brushOn && c.points.size() == 4) out.filled.push_back({false, CRect(c.points[0], c.points[2])});
            break;
        case SDCCall::EKind::LineTo:
        case SDCCall::EKind::Polyline: out.lineWidths.push_back(width); break;
        default: break;
        }
    }
    return out;
}

// The marks of the line tools and the mark tools, each reached by its tool
// bar command and the mouse: a line's corners round and its knots square,
// a cut line's vertices round, a point mark about to be deleted a filled
// square, a point mark under the cursor the pick's box, the second end of
// a grain line a thin rubber band.
TEST_F(PhotoTools, TheToolsMarkWhatTheyWorkOnWithTheFamilysMarks) {
    wnd.m_Zoom = 1.0;
    const auto drawn = [&] {
        CRecordingDC dc;
        wnd.m_pCurrentTool->Draw(dc, 0, 0);
        return Drawn(dc);
    };
    const auto box = [](int x, int y, int s) { return CRect(x - s, y - s, x + s, y + s); };
    g_PhotoOption2 = 0;  // structure drawing
    AddFixedLine({CPoint(100, 100), CPoint(200, 100), CPoint(300, 100)}, 0, wnd.m_LineVertices, wnd.m_Lines);
    wnd.m_LineVertices[0].GetAt(wnd.m_LineVertices[0].FindIndex(1)).kind = 1;
    BuildPolyline(wnd.m_LineVertices[0], 0, wnd.m_Lines[0]);
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_MODIFY_LINE));
    Click(250, 100);  // between vertices: the editor takes the line
    wnd.m_pCurrentTool->OnMouseMove(0, 250, 140);
    {
        const SDrawn d = drawn();
        using M = std::pair<bool, CRect>;
        EXPECT_EQ(d.filled, (std::vector<M>{{true, box(100, 100, 3)}, {false, box(200, 100, 3)}, {true, box(300, 100, 3)}}));
    }
    wnd.SelectTool(OPR_TOOL_BACKGROUND);
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_CUT_JOIN_LINE));
    Click(250, 100);
    wnd.m_pCurrentTool->OnMouseMove(0, 250, 160);
    {
        const SDrawn d = drawn();
        ASSERT_EQ(d.filled.size(), 3u);
        for (const auto& [round, r] : d.filled) EXPECT_TRUE(round && r.Width() == 6 && r.Height() == 6);
    }
    wnd.SelectTool(OPR_TOOL_BACKGROUND);
    wnd.m_PointMarks.SetSize(1);
    wnd.m_PointMarks[0].AddTail(CPoint(400, 300));
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_DELETE));
    wnd.m_pCurrentTool->OnMouseMove(0, 401, 300);
    EXPECT_EQ(drawn().filled, (std::vector<std::pair<bool, CRect>>{{false, box(400, 300, 3)}}));
    // The point tool marks the mark under the cursor with the pick's box.
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_POINT));
    wnd.m_pCurrentTool->OnMouseMove(0, 401, 300);
    {
        CRecordingDC dc;
        wnd.m_pCurrentTool->Draw(dc, 0, 0);
        std::vector<CPoint> corners;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::Polyline && c.points.size() == 5) corners = c.points;
        ASSERT_EQ(corners.size(), 5u) << dc.DumpDrawing();
        EXPECT_EQ(corners[0], CPoint(400 - g_PointMarkSize3, 300 - g_PointMarkSize3));
        EXPECT_EQ(corners[2], CPoint(400 + g_PointMarkSize3, 300 + g_PointMarkSize3));
    }
    // A grain line's second end follows the cursor on a pen of width 1.
    g_PhotoOption2 = 1;
    COPRWnd pieces;
    pieces.SetHost(&host);
    pieces.m_pDisplayPicture->Create(1000, 800, 24);
    pieces.m_PictureWidth = 1000;
    pieces.m_PictureHeight = 800;
    TwoPieces(pieces);
    pieces.m_Zoom = 1.0;
    ASSERT_TRUE(pieces.OnCommand(ID_PHOTO_GRAIN_LINE));
    pieces.m_pCurrentTool->OnMouseMove(0, 150, 150);
    pieces.m_pCurrentTool->OnLButtonDown(0, 150, 150);
    pieces.m_pCurrentTool->OnMouseMove(0, 150, 250);
    {
        CRecordingDC dc;
        pieces.m_pCurrentTool->Draw(dc, 0, 0);
        const SDrawn d = Drawn(dc);
        ASSERT_FALSE(d.lineWidths.empty()) << dc.DumpDrawing();
        EXPECT_EQ(d.lineWidths.front(), 1) << dc.DumpDrawing();
    }
    pieces.SetHost(nullptr);
}

// The delete tool marks the line under the cursor by the pick's cross, as
// the other tools do, before anything is chosen.
TEST_F(PhotoTools, TheDeleteToolMarksTheLineUnderTheCursor) {
    wnd.m_Zoom = 1.0;
    g_PhotoOption2 = 0;  // structure drawing
    AddFixedLine({CPoint(100, 100), CPoint(200, 100), CPoint(300, 100)}, 0, wnd.m_LineVertices, wnd.m_Lines);
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_DELETE));
    wnd.m_pCurrentTool->OnMouseMove(0, 250, 101);
    ASSERT_EQ(wnd.m_pCurrentTool->m_Pick.kind, OPR_PICK_LINE);
    const CPoint at = wnd.m_pCurrentTool->m_Pick.point;
    CRecordingDC dc;
    wnd.m_pCurrentTool->Draw(dc, 0, 0);
    std::vector<CPoint> ends;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::MoveTo || c.kind == SDCCall::EKind::LineTo) ends.push_back(c.points.at(0));
    const int s = g_PointMarkSize2;
    EXPECT_EQ(ends, (std::vector<CPoint>{{at.x - s, at.y}, {at.x + s, at.y}, {at.x, at.y - s}, {at.x, at.y + s}}))
        << dc.DumpDrawing();
}

TEST_F(PhotoTools, TheDeleteToolTakesAClickedItemOrEverythingADragTouches) {
    g_PhotoOption2 = 0;  // structure drawing
    const auto addLine = [&](CPoint a, CPoint b) { AddFixedLine({a, b}, 0, wnd.m_LineVertices, wnd.m_Lines); };
    addLine({100, 100}, {300, 100});
    addLine({100, 200}, {300, 200});
    addLine({100, 300}, {300, 300});
    wnd.m_PointMarks.SetSize(1);
    wnd.m_PointMarks[0] = CPointList{CPoint(500, 100), CPoint(520, 250), CPoint(700, 700)};
    wnd.OnCommand(ID_PHOTO_DELETE);
    // A click on the first line deletes it alone.
    wnd.m_pCurrentTool->OnMouseMove(0, 200, 101);
    wnd.m_pCurrentTool->OnLButtonDown(0, 200, 101);
    ASSERT_EQ(wnd.m_LineVertices.GetSize(), 2);
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), wnd.m_Lines.GetSize());
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 1u);
    // A drag from (250, 150) to (600, 260) touches both lines left and two
    // of the marks: one undo entry takes them all.
    wnd.m_pCurrentTool->OnMouseMove(0, 250, 150);
    wnd.m_pCurrentTool->OnLButtonDown(0, 250, 150);
    wnd.m_pCurrentTool->OnMouseMove(0, 600, 320);
    wnd.m_pCurrentTool->OnLButtonUp(0, 600, 320);
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 0);
    EXPECT_EQ(wnd.m_Lines.GetSize(), 0);
    EXPECT_EQ(ListToVector(wnd.m_PointMarks[0]), (std::vector<CPoint>{{500, 100}, {700, 700}}));
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 2u);
    wnd.OnUndo();
    EXPECT_EQ(wnd.m_LineVertices.GetSize(), 2);
    EXPECT_EQ(wnd.m_PointMarks[0].GetCount(), 3u);
    // A drag over nothing deletes nothing and pushes no entry.
    const std::size_t entries = wnd.m_UndoList.GetCount();
    wnd.m_pCurrentTool->OnMouseMove(0, 800, 500);
    wnd.m_pCurrentTool->OnLButtonDown(0, 800, 500);
    wnd.m_pCurrentTool->OnLButtonUp(0, 850, 550);
    EXPECT_EQ(wnd.m_UndoList.GetCount(), entries);
}

TEST_F(PhotoTools, LinesAreCutWhereClickedTwiceAndJoinedAtTheirNearestEnds) {
    g_PhotoOption2 = 0;  // structure drawing
    const auto counts = [&] {
        std::vector<std::size_t> n;
        for (int i = 0; i < wnd.m_LineVertices.GetSize(); ++i) n.push_back(wnd.m_LineVertices[i].GetCount());
        return n;
    };
    // Cuts: at an inner vertex, between two vertices, at an end (nothing).
    const struct {
        CPoint at;
        std::vector<std::size_t> parts;
    } kCuts[] = {{{200, 100}, {2, 2}}, {{150, 100}, {2, 3}}, {{300, 100}, {3}}};
    for (const auto& c : kCuts) {
        wnd.m_LineVertices.RemoveAll();
        wnd.m_Lines.RemoveAll();
        wnd.m_UndoList.RemoveAll();
        AddFixedLine({CPoint(100, 100), CPoint(200, 100), CPoint(300, 100)}, 0, wnd.m_LineVertices, wnd.m_Lines);
        wnd.OnCommand(ID_PHOTO_CUT_JOIN_LINE);
        Click(250, 100);
        Click(c.at.x, c.at.y);
        EXPECT_EQ(counts(), c.parts) << c.at.x;
        EXPECT_EQ(wnd.m_Lines.GetSize(), wnd.m_LineVertices.GetSize());
        EXPECT_EQ(wnd.m_UndoList.GetCount(), c.parts.size() == 2 ? 1u : 0u) << c.at.x;
        for (int i = 0; i < wnd.m_LineVertices.GetSize(); ++i) {
            EXPECT_EQ(wnd.m_LineVertices[i].GetHead().fixed, 1);
            EXPECT_EQ(wnd.m_LineVertices[i].GetTail().fixed, 1);
        }
        wnd.SelectTool(OPR_TOOL_BACKGROUND);
    }
    // Joins of two lines 3, 20 and 60 pixels apart: the second's end dropped
    // within 5, kept within 50, no join beyond.
    const struct {
        int gap;
        std::vector<std::size_t> lines;
    } kJoins[] = {{3, {3}}, {20, {4}}, {60, {2, 2}}};
    for (const auto& j : kJoins) {
        wnd.m_LineVertices.RemoveAll();
        wnd.m_Lines.RemoveAll();
        AddFixedLine({CPoint(100, 300), CPoint(200, 300)}, 0, wnd.m_LineVertices, wnd.m_Lines);
        AddFixedLine({CPoint(200 + j.gap, 300), CPoint(400, 300)}, 0, wnd.m_LineVertices, wnd.m_Lines);
        wnd.OnCommand(ID_PHOTO_CUT_JOIN_LINE);
        Click(150, 300);
        // Over the line to join the first to, the cursor's cross marks the pick.
        wnd.m_pCurrentTool->OnMouseMove(0, 350, 300);
        wnd.m_Zoom = 1.0;
        CRecordingDC dc;
        wnd.m_pCurrentTool->Draw(dc, 0, 0);
        bool up = false, down = false;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::MoveTo && c.points[0].x == 350 && c.points[0].y < 300) up = true;
            if (c.kind == SDCCall::EKind::LineTo && c.points[0].x == 350 && c.points[0].y > 300) down = true;
        }
        EXPECT_TRUE(up && down) << dc.DumpDrawing();
        Click(350, 300);
        EXPECT_EQ(counts(), j.lines) << j.gap;
        if (j.lines.size() == 1) {
            const std::vector<COPRVertex> v = ListToVector(wnd.m_LineVertices[0]);
            EXPECT_EQ(v.front().Point(), CPoint(100, 300));
            EXPECT_EQ(v.back().Point(), CPoint(400, 300));
            EXPECT_EQ(v[1].kind, 1);  // the joint is a knot
        }
        wnd.SelectTool(OPR_TOOL_BACKGROUND);
    }
}

// The modify-line tool: a click on a line starts its editor; a vertex picked
// up and put down, a vertex inserted between two (not within 6 screen
// pixels of one), deleted, flipped with Shift; a click off the line commits.
TEST_F(PhotoTools, TheModifyLineToolMovesInsertsAndDeletesVerticesOfALine) {
    g_PhotoOption2 = 0;  // structure drawing
    AddFixedLine({CPoint(100, 100), CPoint(200, 100), CPoint(300, 100)}, 0, wnd.m_LineVertices, wnd.m_Lines);
    const auto points = [&] {
        std::vector<CPoint> p;
        for (const COPRVertex& v : wnd.m_LineVertices[0]) p.push_back(v.Point());
        return p;
    };
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_MODIFY_LINE));
    // Picked up at its vertex, put down 30 pixels lower.
    Click(200, 100);
    EXPECT_EQ(wnd.m_bEditing, 1);
    Click(200, 130);
    // Inserted between the first two (the line now runs 100,100 - 200,130).
    Click(150, 115);
    Click(150, 160);
    // With a pick radius of 3 a hit 5 pixels from a vertex lies between
    // vertices, but within 6 of one: nothing is inserted.
    g_PickRadius = 3;
    Click(300 - 5, 100 + 1);
    g_PickRadius = 10;
    Click(500, 500);  // off the line: committed
    EXPECT_EQ(points(), (std::vector<CPoint>{{100, 100}, {150, 160}, {200, 130}, {300, 100}}));
    EXPECT_EQ(wnd.m_bEditing, 0);
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 1u);  // once for the whole edit
    EXPECT_TRUE(host.enabled[ID_PHOTO_SAVE]);
    // The right button deletes a vertex, with Shift flips its kind; the new
    // end after deleting an end is a fixed corner.
    Click(150, 160);
    Click(150, 160);  // put down where it was
    RightClick(200, 130, kOprShift);
    RightClick(100, 100);
    Click(500, 500);
    std::vector<COPRVertex> v = ListToVector(wnd.m_LineVertices[0]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].Point(), CPoint(150, 160));
    EXPECT_EQ(v[0].fixed, 1);
    EXPECT_EQ(v[0].kind, 0);
    EXPECT_EQ(v[1].kind, 1);
    // A tool change drops what was not committed; the undo pushed stays.
    const int undo = wnd.m_UndoList.GetCount();
    Click(300, 100);
    Click(300, 100);
    RightClick(300, 100);
    wnd.OnCommand(ID_PHOTO_DELETE);
    EXPECT_EQ(wnd.m_LineVertices[0].GetCount(), 3);
    EXPECT_EQ(wnd.m_UndoList.GetCount(), undo + 1);
    // Delete away from a vertex removes the whole line.
    wnd.OnCommand(ID_PHOTO_MODIFY_LINE);
    Click(150, 160);
    Click(150, 160);
    wnd.m_pCurrentTool->OnMouseMove(0, 600, 600);
    wnd.m_pCurrentTool->OnDelete();
    EXPECT_TRUE(wnd.m_LineVertices.IsEmpty());
    EXPECT_TRUE(wnd.m_Lines.IsEmpty());
}

TEST_F(PhotoTools, TypedNumbersDivideALineEvenly) {
    g_PhotoOption2 = 0;
    const struct {
        const char* keys;
        int vertices;
    } kCases[] = {{"15", 16}, {"4", 5}, {"11", 2}, {"0", 2}, {"1", 2}, {"19", 20}};
    for (const auto& c : kCases) {
        wnd.m_LineVertices.RemoveAll();
        wnd.m_Lines.RemoveAll();
        AddFixedLine({CPoint(100, 100), CPoint(400, 100)}, 0, wnd.m_LineVertices, wnd.m_Lines);
        wnd.OnCommand(ID_PHOTO_MODIFY_LINE);
        Click(100, 100);
        Click(100, 100);
        for (const char* k = c.keys; *k; ++k) wnd.m_pCurrentTool->OnDigit(*k);
        Click(600, 600);
        const std::vector<COPRVertex> v = ListToVector(wnd.m_LineVertices[0]);
        ASSERT_EQ(static_cast<int>(v.size()), c.vertices) << c.keys;
        for (std::size_t k = 0; k < v.size(); ++k)
            EXPECT_NEAR(v[k].x, 100 + 300.0 * k / (v.size() - 1), 1.0) << c.keys << " vertex " << k;
        wnd.SelectTool(OPR_TOOL_BACKGROUND);
    }
}

TEST_F(PhotoTools, AnOutlineEditedDownToTwoVerticesTakesItsPieceWithIt) {
    TwoPieces(wnd);
    wnd.m_NotchPositions.SetSize(2);
    wnd.m_NotchAngles.SetSize(2);
    wnd.m_NotchMarks.SetSize(2);
    wnd.m_InnerContourVertices.SetSize(2);
    wnd.m_InnerContours.SetSize(2);
    wnd.m_InnerLineVertices.SetSize(2);
    wnd.m_InnerLines.SetSize(2);
    wnd.m_GrainLines[0].AddTail(CPoint(150, 150));
    wnd.m_GrainLines[0].AddTail(CPoint(150, 250));
    wnd.m_GrainLines[1].AddTail(CPoint(450, 150));
    wnd.m_GrainLines[1].AddTail(CPoint(450, 250));
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_MODIFY_LINE));
    // A vertex inserted on the closing side (from 100,300 up to 100,100).
    Click(100, 100);
    Click(100, 100);
    Click(100, 200);
    Click(60, 200);
    Click(700, 700);
    ASSERT_EQ(wnd.m_OutlineVertices[0].GetCount(), 5);
    EXPECT_EQ(wnd.m_OutlineVertices[0].GetTail().Point(), CPoint(60, 200));
    // Deleting vertices until two are left removes the piece and its lists.
    Click(100, 100);
    Click(100, 100);
    for (const CPoint& p : {CPoint(60, 200), CPoint(100, 300), CPoint(300, 300)}) RightClick(p.x, p.y);
    EXPECT_EQ(wnd.m_OutlineVertices.GetSize(), 2);
    RightClick(300, 100);
    Click(700, 700);
    ASSERT_EQ(wnd.m_OutlineVertices.GetSize(), 1);
    for (int n : {wnd.m_Outlines.GetSize(), wnd.m_GrainLines.GetSize(), wnd.m_PointMarks.GetSize(),
                  wnd.m_NotchPositions.GetSize(), wnd.m_NotchAngles.GetSize(), wnd.m_NotchMarks.GetSize(),
                  wnd.m_InnerContourVertices.GetSize(), wnd.m_InnerContours.GetSize(),
                  wnd.m_InnerLineVertices.GetSize(), wnd.m_InnerLines.GetSize()})
        EXPECT_EQ(n, 1);
    EXPECT_EQ(wnd.m_GrainLines[0].GetHead(), CPoint(450, 150));
    EXPECT_EQ(wnd.m_UndoList.GetCount(), 2u);
}

TEST_F(PhotoTools, TheLocatingPointToolTakesTheGridsPointsAndOrdersThem) {
    g_PhotoOption1 = 1;
    g_PhotoOption3 = g_PhotoOption4 = 4;
    wnd.m_Zoom = 1.0;
    ASSERT_TRUE(wnd.OnCommand(ID_PHOTO_LOCATING_POINT));
    auto* tool = static_cast<COPRLocatingPointTool*>(wnd.m_pCurrentTool);
    // Near the picture's corner with none placed, and outside it: nothing.
    Click(8, 9);
    EXPECT_TRUE(tool->m_Points.IsEmpty());
    Click(1000, 100);
    EXPECT_EQ(reporter.Count(), 1u);
    // The 25 points of a 4 x 4 grid from the bottom right, one more refused,
    // and one within 10 pixels both ways of a placed point.
    for (int i = 4; i >= 0; --i)
        for (int j = 4; j >= 0; --j) Click(100 + 150 * j + (i % 2) * 4, 100 + 120 * i);
    Click(50, 50);
    EXPECT_EQ(tool->m_Points.GetCount(), 25);
    // A point picked up by a click and put down by the next; Delete takes
    // the one under the cursor.
    Click(700, 580);
    Click(705, 585);
    EXPECT_EQ(tool->m_Points.GetHead(), CPoint(705, 585));
    wnd.m_pCurrentTool->OnMouseMove(0, 100, 100);
    wnd.m_pCurrentTool->OnDelete();
    EXPECT_EQ(tool->m_Points.GetCount(), 24);
    RightClick(10, 10);  // too few: nothing handed over
    EXPECT_EQ(g_PhotoOption7, 0);
    Click(97, 102);
    RightClick(10, 10);
    EXPECT_EQ(g_PhotoOption7, 1);
    ASSERT_EQ(g_PhotoPoints.GetCount(), 25);
    const std::vector<CPoint> p = ListToVector(g_PhotoPoints);
    EXPECT_EQ(p[0], CPoint(97, 102));
    EXPECT_EQ(p[4], CPoint(700, 100));
    EXPECT_EQ(p[5], CPoint(104, 220));
    EXPECT_EQ(p[24], CPoint(705, 585));
    EXPECT_TRUE(tool->m_Points.IsEmpty());
    EXPECT_EQ(wnd.m_pCurrentTool, wnd.GetTool(OPR_TOOL_BACKGROUND));
    // Without a division either way nothing can be ordered.
    CPointList out;
    EXPECT_FALSE(ArrangeLocatingPoints(g_PhotoPoints, 0, 4, out));
}

}  // namespace

// Which vertices a hit on a line lies at or between: measured along the line
// (a vertex across a narrow gap is not near), round a closed outline the
// shorter way (a vertex is reached from either side of it).
TEST_F(PhotoTools, AHitIsRelatedToTheVerticesAlongItsLine) {
    const auto vertices = [](std::initializer_list<CPoint> points) {
        COPRVertexList list;
        for (const CPoint& p : points) {
            COPRVertex v;
            v.x = p.x;
            v.y = p.y;
            list.AddTail(v);
        }
        return list;
    };
    // A narrow U, open: E on the left arm lies 32 px across the gap from
    // the right arm, but a whole arm away along the line.
    const COPRVertexList u = vertices({{100, 100}, {100, 160}, {100, 400}, {130, 400}, {130, 100}});
    // A rectangle, closed, walked clockwise on screen.
    const COPRVertexList box = vertices({{100, 100}, {500, 100}, {500, 400}, {100, 400}});
    struct Case {
        const char* what;
        const COPRVertexList* list;
        int closed;
        CPoint hit;
        int vertex, segmentStart, segmentEnd;
        CPoint snapped;
    };
    const Case cases[] = {
        {"open: across the gap from a vertex", &u, 0, {130, 170}, -1, 3, 4, {130, 170}},
        {"open: middle segment", &u, 0, {115, 400}, -1, 2, 3, {115, 400}},
        {"open: on the first segment", &u, 0, {100, 120}, -1, 0, 1, {100, 120}},
        {"open: just before a middle vertex", &u, 0, {100, 394}, 2, 2, 3, {100, 400}},
        {"open: just after a middle vertex", &u, 0, {106, 400}, 2, 2, 3, {100, 400}},
        {"closed: just after a corner", &box, 1, {500, 106}, 1, 1, 2, {500, 100}},
        {"closed: just before a corner", &box, 1, {494, 100}, 1, 1, 2, {500, 100}},
        {"closed: just before the first vertex", &box, 1, {100, 106}, 0, 0, 1, {100, 100}},
        {"closed: on the closing side", &box, 1, {100, 300}, -1, 3, 0, {100, 300}},
        {"closed: before a vertex, between", &box, 1, {300, 100}, -1, 0, 1, {300, 100}},
        {"closed: after a vertex, between", &box, 1, {500, 180}, -1, 1, 2, {500, 180}},
    };
    auto* tool = wnd.GetTool(OPR_TOOL_BORDER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList polyline;
        BuildPolyline(*c.list, c.closed, polyline);
        CPoint h = c.hit;
        int start = -2, vertex = -2, end = -2;
        tool->LocateOnVertexList(*c.list, polyline, h, start, vertex, end, c.closed);
        EXPECT_EQ(vertex, c.vertex);
        EXPECT_EQ(start, c.segmentStart);
        EXPECT_EQ(end, c.segmentEnd);
        EXPECT_EQ(h, c.snapped);
    }
}
