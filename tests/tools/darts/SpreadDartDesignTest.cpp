// The spread-dart tool's drafting variant on the tool harness (a drafted cap
// of three lines from (0,0) to (300,0) mm rising to 60 mm, two spread lines
// from below): tracing paths along lines that meet end to end, whole lines
// put head to tail, the cap chosen by clicks, traces and windows, and the
// spread written into the drafting with one undo entry; Cancel and a spread
// line missing the cap leave the bytes.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/edit/NodeEditing.h"
#include "tooldialogs/darts/InsertDartDlg.h"
#include "widgets/grid/SizeValueGrid.h"
#include "tools/darts/SpreadDartDesign.h"
#include "tools/darts/TransferDart.h"
#include "common/FileWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace spreaddesign {

class DesignSpreadDart : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowDrafting = 1;
        m_draft.m_tools[ID_TOOL_SPREAD_DART] = &m_tool;
        m_draft.m_classTools[kSpreadDesignClass] = &m_design;
        m_draft.m_pCurrent = &m_tool;
        m_runner.SetExchangesData(true);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        DraftBytesTest::TearDown();
    }
    // The cap: L1 (0,0)-(50,40)-(100,60), L2 to (200,60), L3 to (300,0) mm;
    // the junction points graded 3 mm a size in x.
    void DraftCap() {
        CGDPPoint* p0 = Point({0, 0});
        CGDPPoint* p1 = Point({5000, 4000});
        CGDPPoint* p2 = Point({10000, 6000}, 300);
        CGDPPoint* p3 = Point({20000, 6000}, 300);
        CGDPPoint* p4 = Point({30000, 0});
        m_L1 = Line({p0, p1, p2});
        m_L2 = Line({p2, p3});
        m_L3 = Line({p3, p4});
    }
    // Spread lines from below, ending on L2 and on L3.
    void DraftSpreadLines() {
        m_S1 = Line({Point({15000, -5000}), Point({15000, 6000})});
        m_S2 = Line({Point({25000, -5000}), Point({25000, 3000})});
    }
    std::vector<CGDPLine*> Lines() const { return StyleElements<CGDPLine>(); }
    // A window in model points around the lines.
    void Window(CPoint from, CPoint to) { DragPx(m_tool, Px(from), Px(to)); }
    // Windows each over one cap line, away from the spread lines.
    void WindowCap() {
        Window({-1000, -1000}, {9000, 5000});
        Window({11000, 5000}, {13000, 7000});
        Window({21000, 4000}, {23000, 6000});
    }
    // The cap windowed, both spread lines clicked (the first at s1) and the
    // spread run, answered by the dialog script queued before.
    void SpreadAtBothLines(CPoint s1 = {15000, 0}) {
        WindowCap();
        RightClick(m_tool, {15000, 30000});
        Click(m_tool, s1);
        Click(m_tool, {25000, 0});
        RightClick(m_tool, {15000, 30000});
    }
    void AnswerSegment(int count, const char* average, int mode, bool ok = true) {
        m_runner.ExpectDialog<CInsertDartSegmentDlg>(IDD_INSERT_DART_SEGMENT, [=](CInsertDartSegmentDlg& d,
                                                                                   CScriptDialogSite& site) {
            site.SetText(IDC_INSERT_DART_COUNT, std::to_string(count));
            d.OnChangeCount();
            site.SetText(IDC_INSERT_DART_AVERAGE, average);
            d.OnChangeAverage();
            const int ids[] = {IDC_INSERT_DART_DART, IDC_INSERT_DART_PLEAT, IDC_INSERT_DART_SMOOTH};
            for (int i = 0; i < 3; ++i) site.SetCheck(ids[i], i == mode);
            d.OnMode();
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }
    // Dialog 736 with head and tail distances (mm) and a kind.
    void AnswerMargins(int count, const char* average, const char* head, const char* tail, int mode) {
        m_runner.ExpectDialog<CInsertDartSegmentDlg>(IDD_INSERT_DART_SEGMENT, [=](CInsertDartSegmentDlg& d,
                                                                                   CScriptDialogSite& site) {
            site.SetText(IDC_INSERT_DART_COUNT, std::to_string(count));
            d.OnChangeCount();
            site.SetText(IDC_INSERT_DART_HEAD, head);
            site.SetText(IDC_INSERT_DART_TAIL, tail);
            d.OnChangeDistance();
            site.SetText(IDC_INSERT_DART_AVERAGE, average);
            d.OnChangeAverage();
            const int ids[] = {IDC_INSERT_DART_DART, IDC_INSERT_DART_PLEAT, IDC_INSERT_DART_SMOOTH};
            for (int i = 0; i < 3; ++i) site.SetCheck(ids[i], i == mode);
            d.OnMode();
            d.OnOK();
        });
    }
    void AnswerLines(const char* even, bool join, bool ok = true) {
        m_runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [=](CInsertDartLineDlg& d,
                                                                               CScriptDialogSite& site) {
            site.SetCheck(IDC_INSERT_LINES_DART, true);
            site.SetCheck(IDC_INSERT_LINES_PLEAT, false);
            d.OnKindChange();
            site.SetText(IDC_INSERT_LINES_EVEN, even);
            d.OnChangeEven();
            site.SetCheck(IDC_INSERT_LINES_JOIN, join);
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }
    // Dialog 735 with an even width (mm), darts, the fold direction (0
    // clockwise) and the cap not joined.
    void AnswerLinesFolding(const char* even, int direction) {
        m_runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [=](CInsertDartLineDlg& d,
                                                                               CScriptDialogSite& site) {
            site.SetCheck(IDC_INSERT_LINES_DART, true);
            site.SetCheck(IDC_INSERT_LINES_PLEAT, false);
            d.OnKindChange();
            site.SetCheck(IDC_INSERT_LINES_CLOCKWISE, direction == 0);
            site.SetCheck(IDC_INSERT_LINES_COUNTER, direction == 1);
            d.OnDirectionChange();
            site.SetText(IDC_INSERT_LINES_EVEN, even);
            d.OnChangeEven();
            site.SetCheck(IDC_INSERT_LINES_JOIN, false);
            d.OnOK();
        });
    }
    // The stretch from 100 to 200 mm of a line along the x axis traced and
    // spread in segment mode, answered by the dialog script queued before.
    void SpreadTheMiddle() {
        Click(m_tool, {10000, 0});
        Click(m_tool, {20000, 0});
        Click(m_tool, {15000, 30000});
        RightClick(m_tool, {15000, 30000});
        RightClick(m_tool, {15000, 30000});
    }
    // The cap traced: from its first point to L2, along L2 to its end, to L3's end.
    void TraceCap() {
        Click(m_tool, {0, 0});
        Click(m_tool, {15000, 6000});
        Click(m_tool, {20000, 6000});
        Click(m_tool, {30000, 0});
        Click(m_tool, {15000, 30000});  // nothing along L3: tracing goes on
    }

    CTSpreadDart m_tool;
    CTDesignSpreadDart m_design;
    CGDPLine *m_L1 = nullptr, *m_L2 = nullptr, *m_L3 = nullptr, *m_S1 = nullptr, *m_S2 = nullptr;
};

// The search: a single part on the target itself, a closed target taken
// counter-clockwise, the shorter of two routes, the first of two equal ones
// in element order, the cap's lines never used, nothing with the drafting hidden.
TEST_F(DesignSpreadDart, TracesTheShortestPath) {
    // S (0..10 mm) meets R-long (listed first: up, across, down), R-short and
    // R-below (as long as R-long) at (10,0); all meet the target T at (30,0).
    CGDPLine* s = Line({Point({0, 0}), Point({1000, 0})});
    CGDPLine* longUp = Line({Point({1000, 0}), Point({1000, 2000}), Point({3000, 2000}), Point({3000, 0})});
    CGDPLine* shortcut = Line({Point({1000, 0}), Point({3000, 0})});
    CGDPLine* below = Line({Point({1000, 0}), Point({1000, -2000}), Point({3000, -2000}), Point({3000, 0})});
    CGDPLine* t = Line({Point({3000, 0}), Point({5000, 0})});
    CGDPLine* square = Line({Point({10000, 0}), Point({12000, 0}), Point({12000, 2000}), Point({10000, 2000})});
    square->SetClosed(1);
    square->MarkChanged(-1);
    struct Case {
        const char* what;
        CPoint a, b;
        CGDPLine* target;
        std::vector<CGDPLine*> hidden, cap;
        bool drafting;
        std::vector<CGDPLine*> lines;  // the path's parts' lines; empty: no path
        CPoint secondPoint;            // of the first part, (0,0) not checked
    };
    const Case cases[] = {
        {"one open line, A to B", {4500, 0}, {3500, 0}, t, {}, {}, true, {t}, {3500, 0}},
        {"a closed line counter-clockwise", {11000, 0}, {10000, 1000}, square, {}, {}, true, {square}, {12000, 0}},
        {"the shorter of two routes", {500, 0}, {4000, 0}, t, {}, {}, true, {s, shortcut, t}, {1000, 0}},
        {"equal routes: the first listed", {500, 0}, {4000, 0}, t, {shortcut}, {}, true, {s, longUp, t}, {1000, 0}},
        {"the cap's lines never connect", {500, 0}, {4000, 0}, t, {}, {shortcut, longUp}, true, {s, below, t}, {}},
        {"hidden drafting", {500, 0}, {4000, 0}, t, {}, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPLine* h : c.hidden) h->SetVisible(0);
        m_design.m_CapParts.clear();
        for (CGDPLine* l : c.cap) {
            CLineRef ref;
            ref.m_pLine = l;
            m_design.m_CapParts.push_back(ref);
        }
        g_ShowDrafting = c.drafting ? 1 : 0;
        std::vector<CLineRef> path{CLineRef()};
        const int found = m_design.TracePath(c.a, c.b, c.target, path);
        EXPECT_EQ(found, c.lines.empty() ? 0 : 1);
        std::vector<CGDPLine*> lines;
        for (const CLineRef& r : path) lines.push_back(r.m_pLine);
        EXPECT_EQ(lines, c.lines);
        if (!path.empty()) {
            EXPECT_EQ(path.front().m_Polyline.GetHead(), c.a);
            EXPECT_EQ(path.back().m_Polyline.GetTail(), c.b);
            for (std::size_t i = 1; i < path.size(); ++i)
                EXPECT_EQ(path[i].m_Polyline.GetHead(), path[i - 1].m_Polyline.GetTail()) << i;
            if (c.secondPoint != CPoint(0, 0)) {
                POSITION pos = path.front().m_Polyline.GetHeadPosition();
                path.front().m_Polyline.GetNext(pos);
                ASSERT_TRUE(pos);
                EXPECT_EQ(path.front().m_Polyline.GetAt(pos), c.secondPoint);
            }
        }
        for (CGDPLine* h : c.hidden) h->SetVisible(1);
        g_ShowDrafting = 1;
    }
    m_design.m_CapParts.clear();
}

// Lines chosen out of order and against the chain end up head to tail with
// one undo entry; a junction off by 0.3 mm takes the earlier line's end in
// every size, even with no line reversed (one entry before that change too);
// a point two lines share keeps its grading.
TEST_F(DesignSpreadDart, PutsLinesHeadToTail) {
    DraftCap();
    ReverseDesignLine(m_L3);
    std::vector<CGDPLine*> lines{m_L2, m_L3, m_L1};
    const std::vector<BYTE> before = Bytes();
    int pushed = 0;
    ASSERT_EQ(m_design.OrderAndJoinLines(1, lines, &pushed), 1);
    EXPECT_EQ(lines, (std::vector<CGDPLine*>{m_L1, m_L2, m_L3}));
    EXPECT_EQ(pushed, 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.front() == before);
    EXPECT_EQ(Positions(m_L3, 1).back(), CPoint(30000, 0));
    // The shared junction P2 keeps its grading.
    EXPECT_EQ(Positions(m_L2, 0).front(), CPoint(9700, 6000));
    EXPECT_EQ(Positions(m_L2, 2).front(), CPoint(10300, 6000));

    // In order, but L5 starts 0.3 mm off L4's end.
    CGDPLine* l4 = Line({Point({0, 10000}), Point({1000, 10000})});
    CGDPPoint* off = Point({1030, 10000}, 200);
    CGDPLine* l5 = Line({off, Point({2000, 10000})});
    std::vector<CGDPLine*> inOrder{l4, l5};
    m_bytes.m_entries.clear();
    const std::vector<BYTE> beforeMove = Bytes();
    int none = 0;
    ASSERT_EQ(m_design.OrderAndJoinLines(1, inOrder, &none), 1);
    EXPECT_EQ(none, 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.front() == beforeMove);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(off->GetPos(s), CPoint(1000, 10000)) << s;
    // Already exact: nothing changes, no entry.
    int again = 0;
    m_bytes.m_entries.clear();
    ASSERT_EQ(m_design.OrderAndJoinLines(1, inOrder, &again), 1);
    EXPECT_EQ(again, 0);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    std::vector<CGDPLine*> empty;
    EXPECT_EQ(m_design.OrderAndJoinLines(1, empty, &again), 0);
}

// The cap by clicks: a point starts tracing; a click on a line adds the path
// to it; the next runs on along that line; the undo step takes parts back. A
// click on a line takes it whole; a window adds lines; a click on a chosen
// line removes it, the last one resets. Closed lines and cap lines are never
// spread lines.
TEST_F(DesignSpreadDart, ChoosesAndTracesTheCap) {
    DraftCap();
    Click(m_tool, {0, 0});
    ASSERT_EQ(m_tool.Variant(), &m_design);
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kTraceToLine);
    EXPECT_EQ(m_design.m_TraceStart, CPoint(0, 0));
    EXPECT_EQ(m_draft.m_nCursor, kSpreadDartCursor);
    EXPECT_EQ(m_design.UndoStep(), 0);  // nothing traced yet
    Move(m_tool, {15000, 6000});
    ASSERT_EQ(m_design.m_CandidateParts.size(), 2u);
    Click(m_tool, {15000, 6000});
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kTraceAlong);
    ASSERT_EQ(m_design.m_CapParts.size(), 2u);
    EXPECT_EQ(m_design.m_CapParts[0].m_pLine, m_L1);
    EXPECT_EQ(m_design.m_CapParts[1].m_Polyline.GetTail(), CPoint(15000, 6000));
    Click(m_tool, {20000, 6000});
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kTraceToLine);
    ASSERT_EQ(m_design.m_CapParts.size(), 2u);  // run on along L2
    EXPECT_EQ(m_design.m_CapParts[1].m_Polyline.GetTail(), CPoint(20000, 6000));
    Click(m_tool, {30000, 0});
    ASSERT_EQ(m_design.m_CapParts.size(), 3u);
    EXPECT_EQ(m_design.m_CapParts[2].m_pLine, m_L3);
    EXPECT_EQ(m_design.UndoStep(), 1);  // step 2: the last part goes
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kTraceToLine);
    EXPECT_EQ(m_design.m_CapParts.size(), 2u);
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kLinesTraced);
    EXPECT_EQ(m_design.CanUndoStep(), 1);
    EXPECT_EQ(m_design.UndoStep(), 0);

    // Whole lines.
    m_tool.Cancel();
    Window({-1000, -1000}, {19000, 7000});
    ASSERT_EQ(m_tool.Variant(), &m_design);
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kChooseCap);
    ASSERT_EQ(m_design.m_CapParts.size(), 2u);
    Click(m_tool, {5000, 4000 - 1});  // L1 again: taken out
    ASSERT_EQ(m_design.m_CapParts.size(), 1u);
    EXPECT_EQ(m_design.m_CapParts[0].m_pLine, m_L2);
    Click(m_tool, {15000, 6000});  // the last one: reset
    EXPECT_EQ(m_design.m_nStep, 0);
    EXPECT_TRUE(m_design.m_CapParts.empty());
    // A closed line is refused as a spread line, a cap line ignored.
    CGDPLine* ring = Line({Point({40000, 0}), Point({42000, 0}), Point({42000, 2000})});
    ring->SetClosed(1);
    ring->MarkChanged(-1);
    // A closed line taken whole is closed up; with a line chosen a point starts no trace.
    m_tool.Cancel();
    Click(m_tool, {41000, 0});
    ASSERT_EQ(m_design.m_CapParts.size(), 1u);
    EXPECT_EQ(m_design.m_CapParts[0].m_Polyline.GetHead(), m_design.m_CapParts[0].m_Polyline.GetTail());
    EXPECT_EQ(m_design.m_CapParts[0].m_Polyline.GetCount(), 4);
    m_tool.Cancel();
    Window({-1000, -1000}, {9000, 5000});
    Click(m_tool, {0, 0});
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kChooseCap);
    EXPECT_TRUE(m_design.m_CapParts.empty());  // the click took L1 out again
    m_tool.Cancel();
    Click(m_tool, {25000, 3000});
    ASSERT_EQ(m_design.m_nStep, CTDesignSpreadDart::kLinesWhole);
    Click(m_tool, {41000, 0});
    Click(m_tool, {25000, 3000});
    EXPECT_TRUE(m_design.m_SpreadLines.empty());
    Window({39000, -1000}, {43000, 3000});
    EXPECT_TRUE(m_design.m_SpreadLines.empty());
    m_tool.Cancel();
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A traced cap with three 10 mm darts: new lines replace the cap lines (the
// spread cap still runs from (0,0) to (300,0) mm, the parts of the traced
// lines outside the cap kept), one entry whose undo gives the bytes of
// before; Cancel of the dialog leaves the bytes.
TEST_F(DesignSpreadDart, DartsAlongATracedCap) {
    DraftCap();
    // L3 runs on 50 mm past the cap's end: that part stays as a line.
    CGDPLine* tail = Line({Point({30000, 0}), Point({35000, -5000})});
    const std::vector<BYTE> before = Bytes();
    AnswerSegment(3, "10", 0, false);
    TraceCap();
    RightClick(m_tool, {15000, 30000});
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_bytes.m_nRollBacks, 0);

    // Now traced to the middle of the tail line and answered with OK.
    m_tool.Cancel();
    AnswerSegment(3, "10", 0);
    Click(m_tool, {0, 0});
    Click(m_tool, {15000, 6000});
    Click(m_tool, {20000, 6000});
    Click(m_tool, {32000, -2000});
    Click(m_tool, {15000, 30000});
    RightClick(m_tool, {15000, 30000});
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.front() == before);
    const std::vector<CGDPLine*> lines = Lines();
    for (CGDPLine* gone : {m_L1, m_L2, m_L3, tail}) EXPECT_EQ(std::count(lines.begin(), lines.end(), gone), 0);
    // Every new line has one shape in every size; the ends of the cap stay.
    bool start = false, end = false, rest = false;
    int openings = 0;
    for (CGDPLine* l : lines) {
        const std::vector<CPoint> p = Positions(l, 1);
        EXPECT_TRUE(Positions(l, 0) == p && Positions(l, 2) == p);
        start = start || p.front() == CPoint(0, 0) || p.back() == CPoint(0, 0);
        end = end || p.back() == CPoint(32000, -2000) || p.front() == CPoint(32000, -2000);
        rest = rest || (p.front() == CPoint(32000, -2000) && p.back() == CPoint(35000, -5000));
        if (p.size() == 2 && p.front().y > p.back().y + 3000) ++openings;
    }
    EXPECT_TRUE(start);
    EXPECT_TRUE(end);
    EXPECT_TRUE(rest);
    // Each opening gives its two sides as lines reaching into the cap.
    EXPECT_GE(openings, 6);
    // No point is left that no line stands on.
    EXPECT_EQ(StrayPoints().size(), 0u);
    // The undo gives the bytes of before.
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_TRUE(Bytes() == before);
}

// Whole lines in a window with two spread lines: the cap is put in order and
// spread at the lines; the spread lines go; a joined cap is one line. A
// spread line that misses the cap opens no dialog and leaves the bytes.
TEST_F(DesignSpreadDart, DartsAtTheSpreadLines) {
    DraftCap();
    DraftSpreadLines();
    ReverseDesignLine(m_L2);
    const std::vector<BYTE> before = Bytes();
    // Cancelled: the reversed line comes back, no entry stays.
    AnswerLines("10", true, false);
    SpreadAtBothLines();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_bytes.m_nRollBacks, 1);
    m_L1 = Lines()[0];
    m_L2 = Lines()[1];
    m_L3 = Lines()[2];
    m_S1 = Lines()[3];
    m_S2 = Lines()[4];
    AnswerLines("10", true);
    WindowCap();
    ASSERT_EQ(m_design.m_CapParts.size(), 3u);
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kLinesWhole);
    Click(m_tool, {15000, 0});
    Click(m_tool, {25000, 0});
    EXPECT_EQ(m_design.m_SpreadLines, (std::vector<CGDPLine*>{m_S1, m_S2}));
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.front() == before);
    const std::vector<CGDPLine*> lines = Lines();
    for (CGDPLine* gone : {m_L1, m_L2, m_L3, m_S1, m_S2})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), gone), 0);
    // One cap line from (0,0) to (300,0) and the two sides of each opening.
    int caps = 0;
    for (CGDPLine* l : lines) {
        const std::vector<CPoint> p = Positions(l, 1);
        if (p.front() != CPoint(0, 0) || p.back() != CPoint(30000, 0)) continue;
        ++caps;
        // It runs on through every fold: no point twice in a row, rising over each opening.
        EXPECT_TRUE(std::adjacent_find(p.begin(), p.end()) == p.end());
        EXPECT_GT(std::max_element(p.begin(), p.end(), [](CPoint a, CPoint b) { return a.y < b.y; })->y, 6500);
    }
    EXPECT_EQ(caps, 1);
    EXPECT_EQ(lines.size(), 5u);
    // The sides stand on the cap's own points at the openings, and both sides of one opening share their tip.
    std::vector<CGDPPoint*> capPoints;
    std::vector<CGDPLine*> sides;
    for (CGDPLine* l : lines) {
        if (NodePoints(l).size() > 2) capPoints = NodePoints(l);
        else sides.push_back(l);
    }
    ASSERT_EQ(sides.size(), 4u);
    for (CGDPLine* side : sides) {
        const std::vector<CGDPPoint*> p = NodePoints(side);
        EXPECT_EQ(std::count(capPoints.begin(), capPoints.end(), p.front()), 1);
    }
    EXPECT_EQ(NodePoints(sides[0]).back(), NodePoints(sides[1]).back());
    EXPECT_EQ(NodePoints(sides[2]).back(), NodePoints(sides[3]).back());
    EXPECT_EQ(StrayPoints().size(), 0u);

    // A spread line beside the cap.
    ASSERT_TRUE(m_bytes.RollBack());
    m_tool.Cancel();
    m_bytes.m_entries.clear();
    CGDPLine* away = Line({Point({40000, -5000}), Point({45000, -15000})});
    const std::vector<BYTE> now = Bytes();
    WindowCap();
    RightClick(m_tool, {15000, 30000});
    Click(m_tool, {42500, -10000});
    ASSERT_EQ(m_design.m_SpreadLines, (std::vector<CGDPLine*>{away}));
    RightClick(m_tool, {15000, 30000});
    EXPECT_TRUE(Bytes() == now);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_design.m_nStep, 0);
}

// A spread line across the arch of the cap whose extension back from its
// first point would meet the cap's rising side: it is cut where it crosses
// the falling side, its longer part kept and turned to start there, when
// dialog 735 opens; Cancel there takes it back.
TEST_F(DesignSpreadDart, ALineCrossingTheCapIsCutThereThoughItsExtensionMeetsTheCapToo) {
    DraftCap();
    CGDPLine* across = Line({Point({9500, 3000}), Point({28000, 3000})});
    const std::vector<BYTE> before = Bytes();
    std::vector<CPoint> fitted;
    m_runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [&](CInsertDartLineDlg& d) {
        fitted = Positions(across, 1);
        d.OnCancel();
    });
    WindowCap();
    RightClick(m_tool, {15000, 30000});
    Click(m_tool, {15000, 3000});
    ASSERT_EQ(m_design.m_SpreadLines, (std::vector<CGDPLine*>{across}));
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(fitted.size(), 2u);
    // The falling side runs from (200,60) to (300,0) mm: at 30 mm high it is at 250 mm.
    EXPECT_LE(PointDistance(fitted.front(), {25000, 3000}), 2);
    EXPECT_EQ(fitted.back(), CPoint(9500, 3000));
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The new lines end in corners that carry the end mark, the cap's rebuilt
// pieces as much as the opened sides; an arc piece is an arc through the
// point halfway along it.
TEST_F(DesignSpreadDart, NewLinesEndInMarkedCornersAndArcPiecesTurnHalfway) {
    DraftCap();
    DraftSpreadLines();
    // L2 an arc bulging up to 80 mm; S1 slanted to reach it.
    CGDCtrlPointList nodes;
    m_L2->GetNodes(&nodes);
    auto* top = new CGDCtrlPoint();
    top->m_nType = NODE_ARC;
    top->m_pPoint = Point({15000, 8000});
    nodes.InsertAfter(nodes.GetHeadPosition(), top);
    m_L2->SetNodes(nodes);
    m_L2->MarkChanged(-1);
    m_S1->GetNodes(&nodes);
    nodes.GetTail()->m_pPoint->SetPos(-1, 14000, 9000);
    m_S1->MarkChanged(-1);
    AnswerLines("10", false);
    SpreadAtBothLines({14643, 0});
    const std::vector<CGDPLine*> made = Lines();
    EXPECT_EQ(std::count(made.begin(), made.end(), m_S1), 0) << "both spread lines taken";
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    // The pieces of the cut cap lines: the arc's two, L3's two (straight).
    int arcs = 0, straights = 0, halfway = 0;
    for (CGDPLine* l : made) {
        CGDCtrlPointList nodesMade;
        l->GetNodes(&nodesMade);
        const std::vector<CPoint> p = Positions(l, 1);
        const bool arc = nodesMade.GetCount() == 3 && nodesMade.GetAt(nodesMade.FindIndex(1))->m_nType == NODE_ARC;
        const bool alongL3 = nodesMade.GetCount() == 2 && p.front().x >= 19000 && p.back().x >= 19000 &&
                             std::abs(p.front().x - p.back().x) > 2000;
        if (!arc && !alongL3) continue;
        (arc ? arcs : straights) += 1;
        SCOPED_TRACE(testing::Message() << p.front().x << "," << p.front().y << " to " << p.back().x << ","
                                        << p.back().y);
        for (const CGDCtrlPoint* end : {nodesMade.GetHead(), nodesMade.GetTail()}) {
            EXPECT_EQ(end->m_nType, NODE_CORNER);
            EXPECT_EQ(end->m_nGrading, 1) << "the end mark";
        }
        if (!arc) continue;
        CPointList polyline;
        l->BuildSizePolyline(1, &polyline);
        double length = 0.0;
        PolylineLengthEx(polyline, length);
        CPoint half = polyline.GetHead();
        PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), length / 2.0, half);
        if (PointDistance(half, p[1]) <= 20) ++halfway;
    }
    EXPECT_GE(arcs, 2) << "the arc cut in two by the first spread line (and the folds copying it)";
    // Only the piece that holds L2's own arc point keeps it; every other
    // arc piece turns through the point halfway along it.
    EXPECT_EQ(halfway, arcs - 1);
    EXPECT_EQ(straights, 2);
}

// Per-dart amounts edited in 1004 and cancelled leave the spread as it was:
// a change of kind afterwards spreads by the even amount again, as a run
// that never opened 1004 does.
TEST_F(DesignSpreadDart, CancelledPerDartAmountsLeaveTheNextSpreadAlone) {
    DraftCap();
    DraftSpreadLines();
    const std::vector<BYTE> before = Bytes();
    std::vector<BYTE> written[2];
    for (int edited : {0, 1}) {
        SCOPED_TRACE(edited);
        m_runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [=](CInsertDartLineDlg& d,
                                                                              CScriptDialogSite& site) {
            site.SetCheck(IDC_INSERT_LINES_DART, true);
            site.SetCheck(IDC_INSERT_LINES_PLEAT, false);
            d.OnKindChange();
            site.SetText(IDC_INSERT_LINES_EVEN, "10");
            d.OnChangeEven();
            site.SetCheck(IDC_INSERT_LINES_JOIN, true);
            if (edited) d.OnAmounts();
            // Pleats, then darts again: the spread is rebuilt from the amounts held.
            site.SetCheck(IDC_INSERT_LINES_DART, false);
            site.SetCheck(IDC_INSERT_LINES_PLEAT, true);
            d.OnKindChange();
            site.SetCheck(IDC_INSERT_LINES_DART, true);
            site.SetCheck(IDC_INSERT_LINES_PLEAT, false);
            d.OnKindChange();
            d.OnOK();
        });
        if (edited)
            m_runner.ExpectDialog<CDartAmountsDlg>(IDD_DART_AMOUNTS, [](CDartAmountsDlg& d) {
                d.GetGrid()->SetCellText(1, 2, 0, "40");
                d.OnGridTextChanged(d.GetGrid());
                d.OnCancel();
            });
        WindowCap();
        RightClick(m_tool, {15000, 30000});
        Click(m_tool, {15000, 0});
        Click(m_tool, {25000, 0});
        RightClick(m_tool, {15000, 30000});
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        written[edited] = Bytes();
        ASSERT_TRUE(m_bytes.RollBack());
        m_tool.Cancel();
        m_bytes.m_entries.clear();
        ASSERT_TRUE(Bytes() == before);
    }
    EXPECT_TRUE(written[0] != before);
    EXPECT_TRUE(written[1] == written[0]) << "the cancelled amounts were spread";
}

// Each fold that closes an opening is the neighbouring piece of the cap
// folded in, on that piece's own nodes: clockwise the piece after the spread
// line, anticlockwise the one before it. Here the spread line stands 3 mm
// from the corner where L2 meets L3, so the fold reaches over that corner and
// keeps it as a corner node between two straight runs, as every node of the
// cap's lines is; the other fold is its mirror image. The rebuilt cap lines
// stand on copies of the cap's shown points, shown as they were.
TEST_F(DesignSpreadDart, FoldsAreTheNeighbouringPieceFoldedIn) {
    const struct {
        const char* what;
        int direction;
        CPoint spreadEnd;  // on the cap, 3 mm before or after the corner at (200, 60) mm
    } cases[] = {
        {"clockwise: the piece after, over the corner ahead", 0, {19700, 6000}},
        {"anticlockwise: the piece before, over the corner behind", 1, {20300, 5820}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGDPLine* l : Lines()) l->SetVisible(0);
        DraftCap();
        Line({Point({c.spreadEnd.x, -5000}), Point(c.spreadEnd)});
        const std::vector<CGDPLine*> old = Lines();
        AnswerLinesFolding("10", c.direction);
        WindowCap();
        ASSERT_EQ(m_design.m_CapParts.size(), 3u);
        RightClick(m_tool, {15000, 30000});
        Click(m_tool, {c.spreadEnd.x, 0});
        RightClick(m_tool, {15000, 30000});
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        std::vector<CGDPLine*> made;
        for (CGDPLine* l : Lines())
            if (l->IsVisible() && std::find(old.begin(), old.end(), l) == old.end()) made.push_back(l);
        ASSERT_FALSE(made.empty());
        // Two folds over the corner: three nodes, the middle one a corner
        // with a turn in it; no line anywhere took curve nodes.
        int folds = 0;
        for (CGDPLine* l : made) {
            CGDCtrlPointList nodes;
            l->GetNodes(&nodes);
            for (const CGDCtrlPoint* n : nodes) EXPECT_EQ(n->m_nType, NODE_CORNER);
            const std::vector<CPoint> p = Positions(l, 1);
            if (p.size() != 3) continue;
            auto dist = [](CPoint a, CPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); };
            const double len = dist(p[0], p[1]) + dist(p[1], p[2]);
            if (len > 1500) continue;  // a fold is about half the opening long
            ++folds;
            const double cross = double(p[1].x - p[0].x) * (p[2].y - p[1].y) - double(p[1].y - p[0].y) * (p[2].x - p[1].x);
            EXPECT_GT(std::abs(cross) / (dist(p[0], p[1]) * dist(p[1], p[2])), 0.3) << "a turn at the corner";
        }
        EXPECT_EQ(folds, 2);
        // The line rebuilt from L1 stands on shown copies of L1's shown points.
        int shown = 0;
        for (CGDPLine* l : made)
            if (Positions(l, 1).front() == CPoint(0, 0))
                for (CGDPPoint* p : NodePoints(l)) shown += p->IsVisible();
        EXPECT_EQ(shown, 3);
        m_tool.Reset();
    }
}

// A cap over the middle of one line leaves the line's two ends as lines of
// their own; smoothed with 20 mm margins, the margins stay in place as one
// line each, the widened cap between them is one curve.
TEST_F(DesignSpreadDart, MarginsAndRemaindersStayInPlace) {
    CGDPPoint* inner1 = Point({10000, 0});
    CGDPPoint* inner2 = Point({20000, 0});
    Line({Point({0, 0}), inner1, inner2, Point({30000, 0})});
    AnswerMargins(3, "10", "20", "20", 2);
    Click(m_tool, {10000, 0});
    Click(m_tool, {20000, 0});
    Click(m_tool, {15000, 30000});
    ASSERT_EQ(m_design.m_CapParts.size(), 1u);
    EXPECT_EQ(m_design.m_CapParts[0].m_Polyline.GetHead(), CPoint(10000, 0));
    EXPECT_EQ(m_design.m_CapParts[0].m_Polyline.GetTail(), CPoint(20000, 0));
    RightClick(m_tool, {15000, 30000});
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    std::vector<std::pair<CPoint, CPoint>> ends;
    for (CGDPLine* l : Lines()) {
        const std::vector<CPoint> p = Positions(l, 1);
        ends.emplace_back(p.front(), p.back());
    }
    auto has = [&](CPoint a, CPoint b) { return std::count(ends.begin(), ends.end(), std::make_pair(a, b)) == 1; };
    EXPECT_TRUE(has({0, 0}, {10000, 0}));      // remainders
    EXPECT_TRUE(has({20000, 0}, {30000, 0}));
    EXPECT_TRUE(has({10000, 0}, {12000, 0}));  // margins
    EXPECT_TRUE(has({18000, 0}, {20000, 0}));
    ASSERT_EQ(ends.size(), 5u);
    // The smooth curve runs from margin to margin, widened off the line.
    int curves = 0;
    for (CGDPLine* l : Lines()) {
        const std::vector<CPoint> p = Positions(l, 1);
        if (p.front() != CPoint(12000, 0)) continue;
        ++curves;
        EXPECT_EQ(p.back(), CPoint(18000, 0));
        EXPECT_GT(p.size(), 3u);
        EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](CPoint q) { return std::abs(q.y) > 100; }));
    }
    EXPECT_EQ(curves, 1);
}

// The smooth curve is a line of its own in the colour and line type of new
// lines, whatever the cap line looks like. The parts of the cap line left
// outside carry its look but one shape in every size, so in a graded size
// they still meet the spread cap without a kink; the line's own graded end
// stays the point a neighbouring line stands on.
TEST_F(DesignSpreadDart, TheSmoothCurveIsNewAndTheRemaindersKeepOneShape) {
    CGDPPoint* start = Point({0, 0}, 300);
    CGDPLine* cap = Line({start, Point({5000, 0}, 300), Point({10000, 0}, 300), Point({20000, 0}),
                          Point({25000, 0}, 300), Point({30000, 0})});
    CGDPLine* neighbour = Line({start, Point({0, -5000})});
    cap->SetColor(RGB(0, 0, 255));
    cap->SetLineType(g_LineStyle + 3);
    cap->SetLineWidth(2);
    cap->SetDecoration(1, 1, 100, 200);
    AnswerMargins(3, "10", "20", "20", 2);
    SpreadTheMiddle();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    CGDPLine fresh(m_style, g_LineColor, 1);
    int fresh4[4] = {}, got4[4] = {};
    fresh.GetDecoration(&fresh4[0], &fresh4[1], &fresh4[2], &fresh4[3]);
    int curves = 0, remainders = 0;
    for (CGDPLine* l : Lines()) {
        if (l == neighbour) continue;
        const std::vector<CPoint> p = Positions(l, 1);
        l->GetDecoration(&got4[0], &got4[1], &got4[2], &got4[3]);
        if (p.front() == CPoint(12000, 0)) {
            ++curves;
            EXPECT_EQ(l->GetColor(), g_LineColor);
            EXPECT_EQ(l->GetLineType(), g_LineStyle);
            EXPECT_EQ(l->GetLineWidth(), fresh.GetLineWidth());
            EXPECT_TRUE(std::equal(got4, got4 + 4, fresh4));
            continue;
        }
        const bool first = p.front() == CPoint(0, 0), last = p.back() == CPoint(30000, 0);
        if (!first && !last) continue;
        ++remainders;
        EXPECT_EQ(l->GetColor(), RGB(0, 0, 255));
        EXPECT_EQ(l->GetLineType(), g_LineStyle + 3);
        EXPECT_EQ(l->GetLineWidth(), 2);
        EXPECT_EQ(got4[0], 1);
        EXPECT_EQ(got4[3], 200);
        EXPECT_GE(p.size(), 3u);
        // One shape in the sizes around the base: only the line's own end moves.
        for (int size : {0, 2}) {
            std::vector<CPoint> q = Positions(l, size);
            if (first) q.front() = p.front();
            EXPECT_TRUE(q == p) << "size " << size;
        }
        if (first) {
            EXPECT_EQ(NodePoints(l).front(), start);
        }
    }
    EXPECT_EQ(curves, 1);
    EXPECT_EQ(remainders, 2);
    EXPECT_EQ(NodePoints(neighbour).front(), start);
}

// With no kind chosen in the dialog nothing is written into the cap: no
// curve and no margin lines, only the parts of the cap line outside it.
TEST_F(DesignSpreadDart, NoKindWritesNoMargins) {
    Line({Point({0, 0}), Point({10000, 0}), Point({20000, 0}), Point({30000, 0})});
    AnswerMargins(3, "10", "20", "20", -1);
    SpreadTheMiddle();
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    for (CGDPLine* l : Lines()) {
        const std::vector<CPoint> p = Positions(l, 1);
        EXPECT_TRUE(p.front() == CPoint(0, 0) || p.back() == CPoint(30000, 0))
            << p.front().x << "," << p.front().y << " to " << p.back().x << "," << p.back().y;
    }
    EXPECT_EQ(Lines().size(), 2u);
}

// Esc at every step before the dialog leaves the style as it was, with no
// undo entry.
TEST_F(DesignSpreadDart, EscAtEveryStepLeavesTheStyle) {
    DraftCap();
    DraftSpreadLines();
    const std::vector<BYTE> before = Bytes();
    const std::vector<std::vector<CPoint>> clicks = {
        {{0, 0}},                                   // step 1
        {{0, 0}, {15000, 6000}},                    // step 2
        {{25000, 3000}},                            // step 3
        {{25000, 3000}, {15000, 0}},                // step 3 with a spread line
    };
    for (const std::vector<CPoint>& c : clicks) {
        for (CPoint p : c) Click(m_tool, p);
        ASSERT_EQ(m_tool.Variant(), &m_design);
        m_tool.Cancel();
        EXPECT_EQ(m_tool.Variant(), nullptr);
        EXPECT_TRUE(m_design.m_CapParts.empty());
        EXPECT_TRUE(Bytes() == before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    // Traced, then the right click to the spread lines and Esc.
    TraceCap();
    RightClick(m_tool, {15000, 30000});
    EXPECT_EQ(m_design.m_nStep, CTDesignSpreadDart::kLinesTraced);
    m_tool.Cancel();
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The demo's file (scripts/demo/spread-dart-drafting-demo.sh): the cap and the two
// spread lines turned over so that the cap rises on screen, in view.
VL_FILE_WRITER_F(DesignSpreadDart, WriteDemoFile) {
    CGDPPoint* p0 = Point({0, 0});
    CGDPPoint* p2 = Point({10000, -6000}, 300);
    CGDPPoint* p3 = Point({20000, -6000}, 300);
    Line({p0, Point({5000, -4000}), p2});
    Line({p2, p3});
    Line({p3, Point({30000, 0})});
    Line({Point({15000, 5000}), Point({15000, -6000})});
    Line({Point({25000, 5000}), Point({25000, -3000})});
    m_style->SetViewport(CViewTransform(30.0, CPoint(-6000, -9000)));
    const std::vector<BYTE> bytes = Bytes();
    CFile file(std::string(dir) + "/sleeve-cap-drafting.gtz", CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// An element not yet opened shows its slash line by the line's own
// drawing, in its own line type.
TEST_F(DesignSpreadDart, AnUnopenedSlashLineShowsInItsOwnLineType) {
    DraftSpreadLines();
    m_S1->SetLineType(1);
    CSpreadElement e;
    e.m_pSlashLine = m_S1;
    e.m_nSize = m_style->GetBaseSizeIndex();
    CRecordingDC drawn, own;
    m_tool.DrawElement(nullptr, &drawn, e, g_MarkColor1);
    m_S1->DrawPlaced(e.m_nSize, &own, CPlacement(), g_MarkColor1, m_style->GetViewport());
    EXPECT_TRUE(DrawsWithin(drawn, own));
}

}  // namespace spreaddesign
