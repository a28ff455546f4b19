// The take-in dart tool on the drafting harness: a 200 mm width line with a
// dart line down to an apex 100 mm below it; the dart taken in by a typed or
// dialog width, the cap pressed to either side, the take-in lines adjusted
// and finished; the ways the dart line may meet the width line; and every
// way out leaving the bytes and the undo list as they were.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/Distances.h"
#include "model/CurrentUnits.h"
#include "tools/darts/ShrinkDart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class ShrinkDartTool : public DraftBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_SHRINK_DART] = &m_tool;
        m_tool.Activate();
        // The width line's start moves 10 mm left a size up.
        m_start = Point({0, 0}, -1000);
        m_width = Line({m_start, Point({10000, 0}), Point({20000, 0})});
        m_apex = Point({10000, -10000});
    }
    CGDPLine* DartLine(CPoint from, CPoint to) { return Line({Point(from), Point(to)}); }
    // Width line, then the dart line with the width typed before the click.
    void Pick(const std::string& typed, CPoint onDart = {10000, -5000}) {
        Click(m_tool, {5000, 0});
        Type(m_tool, typed);
        Click(m_tool, onDart);
    }
    // The cap pressed to the left, then finished away from the lines.
    void FoldLeftAndFinish() {
        Move(m_tool, {8000, 300});
        Click(m_tool, {8000, 300});
        ASSERT_EQ(m_tool.m_nStep, 4);
        RightClick(m_tool, {30000, 30000});
    }
    std::vector<CGDPLine*> Lines() const { return StyleElements<CGDPLine>(); }

    CTShrinkDart m_tool;
    CGDPPoint* m_start = nullptr;
    CGDPPoint* m_apex = nullptr;
    CGDPLine* m_width = nullptr;
};

// A typed width (its sign dropped) or one given in the dialog takes in the
// same dart: legs from 10 mm each side of the dart line to the shared apex,
// two take-in lines, the old lines gone, the width line's start kept with
// its grading; one entry that gives the bytes of before.
TEST_F(ShrinkDartTool, TypedOrDialogWidthsTakeInTheSameDart) {
    for (const std::string typed : {"20", "-20", ""}) {
        SCOPED_TRACE("typed '" + typed + "'");
        TearDown();
        SetUp();
        CGDPLine* dart = Line({Point({10000, 0}), m_apex});
        const std::vector<BYTE> before = Bytes();
        if (typed.empty())
            m_runner.ExpectDialog<CDartWidthPreviewDlg>(IDD_DART_WIDTH_PREVIEW, [&](CDartWidthPreviewDlg& d) {
                d.m_strLength = "20";
                d.OnChangeLength();
                d.OnOK();
            });
        Pick(typed);
        ASSERT_EQ(m_tool.m_nStep, 3);
        FoldLeftAndFinish();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_runner.Problems().empty());
        const std::vector<CGDPLine*> lines = Lines();
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), m_width) == lines.end());
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), dart) == lines.end());
        // Take-in lines, legs and the two cap lines, which meet on the centre line.
        std::vector<CGDPLine*> shown;
        for (CGDPLine* l : lines)
            if (l->IsVisible()) shown.push_back(l);
        EXPECT_EQ(shown.size(), 6u);
        int capsAtCentre = 0, caps = 0;
        for (CGDPLine* l : shown) {
            const std::vector<CPoint> at = Positions(l, 1);
            if (std::abs(at.front().x - 10000) <= 2 || std::abs(at.back().x - 10000) <= 2) ++capsAtCentre;
            // A cap over a straight width line, under 10 mm: its two ends only.
            if (at.back().y > 0 || at.front().y > 0) {
                EXPECT_EQ(at.size(), 2u);
                ++caps;
            }
        }
        EXPECT_EQ(caps, 2);
        EXPECT_EQ(capsAtCentre, 4);  // the two legs at the apex, the two caps at the centre
        // The legs share the apex.
        std::vector<CGDPLine*> legs;
        for (CGDPLine* l : lines)
            if (NodePoints(l).back() == m_apex || NodePoints(l).front() == m_apex) legs.push_back(l);
        ASSERT_EQ(legs.size(), 2u);
        std::vector<int> legStarts;
        for (CGDPLine* l : legs) legStarts.push_back(NodePoints(l).front()->GetPos(1).x);
        std::sort(legStarts.begin(), legStarts.end());
        EXPECT_NEAR(legStarts[0], 9000, 2);
        EXPECT_NEAR(legStarts[1], 11000, 2);
        // Take-in line A starts on the width line's own start point.
        bool startKept = false;
        for (CGDPLine* l : lines)
            if (NodePoints(l).front() == m_start || NodePoints(l).back() == m_start) startKept = true;
        EXPECT_TRUE(startKept);
        EXPECT_EQ(m_start->GetPos(0).x, 1000);
        EXPECT_EQ(m_start->GetPos(2).x, -1000);
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// The dart line is brought onto the width line: reversed when it ends there,
// its start moved there when it stops short, and the crossing nearest the
// width line's start taken when it crosses it several times.
TEST_F(ShrinkDartTool, TheDartLineIsBroughtOntoTheWidthLine) {
    struct Case {
        const char* name;
        std::vector<CPoint> dart;
        int expectedCentre;
    };
    const Case cases[] = {
        {"reversed", {{10000, -10000}, {10000, 0}}, 10000},
        {"stops short", {{10000, -300}, {10000, -10000}}, 10000},
        {"crosses three times", {{6000, 500}, {7000, -500}, {8000, 500}, {9000, -10000}}, 6500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<CGDPPoint*> points;
        for (CPoint p : c.dart) points.push_back(Point(p));
        CGDPLine* dart = AddToolLine(m_style, points);
        ASSERT_EQ(m_tool.CheckDartLine(1, m_width, dart), 1);
        const std::vector<CPoint> at = Positions(dart, 1);
        EXPECT_EQ(at.front().y, 0);
        EXPECT_NEAR(at.front().x, c.expectedCentre, 60);
        EXPECT_NE(at.back().y, 0);
    }
    // 1 mm from the width line's end: refused on the line, taken by a crossing.
    CGDPLine* onLine = DartLine({100, 0}, {100, -10000});
    EXPECT_EQ(m_tool.CheckDartLine(1, m_width, onLine), 0);
    CGDPLine* crossing = DartLine({100, 500}, {100, -10000});
    EXPECT_EQ(m_tool.CheckDartLine(1, m_width, crossing), 1);
    EXPECT_EQ(m_tool.CheckDartLine(1, m_width, m_width), 0);
}

// Moving across the centre between the cut ends switches the cap's side;
// the dart top slides only along the fold leg; the outer ends of the take-in
// lines cannot be taken.
TEST_F(ShrinkDartTool, TheCapFollowsTheSideAndTheTopSlidesOnTheFoldLeg) {
    Line({Point({10000, 0}), m_apex});
    Pick("20");
    ASSERT_EQ(m_tool.m_nStep, 3);
    Move(m_tool, {8000, 300});
    EXPECT_EQ(m_tool.m_nFoldSide, 0);
    ASSERT_GT(m_tool.m_CapA.GetCount(), 1);
    Move(m_tool, {12000, 300});
    EXPECT_EQ(m_tool.m_nFoldSide, 1);
    ASSERT_GT(m_tool.m_CapB.GetCount(), 1);
    Move(m_tool, {8000, 300});
    Click(m_tool, {8000, 300});
    ASSERT_EQ(m_tool.m_nStep, 4);
    // The outer end of take-in line A is not picked.
    Move(m_tool, {0, 0});
    EXPECT_NE(m_tool.m_PickState.m_Pick.m_nKind, PICK_POINT);
    // The dart top, at cut end A, drags along leg A only.
    Click(m_tool, {9000, 0});
    ASSERT_EQ(m_tool.m_nStep, 5);
    Move(m_tool, {9000 + 300, -3000});
    CGDPPoint* top = NodePoints(m_tool.m_pTakeInA).back();
    const CPoint p = top->GetPos(1);
    // On the line from (9000, 0) to the apex (10000, -10000).
    EXPECT_NEAR(DistanceToLine2P(p, CPoint(9000, 0), CPoint(10000, -10000)), 0.0, 2.0);
    EXPECT_EQ(NodePoints(m_tool.m_pTakeInB).front()->GetPos(1), p);
    Click(m_tool, p);
    EXPECT_EQ(m_tool.m_nStep, 4);
}

// Every way out, and a width of 0 in the dialog, leaves the bytes and the
// undo list as they were; picking the width line again does nothing.
TEST_F(ShrinkDartTool, WaysOutLeaveNothing) {
    const char* ways[] = {"Esc in step 1", "Esc in step 3", "Esc in step 4", "undo step in step 4",
                          "tool switch in step 3", "dialog OK with 0", "dialog cancelled"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        TearDown();
        SetUp();
        // Drawn from the apex: the take-in reverses it first.
        Line({m_apex, Point({10000, 0})});
        const std::vector<BYTE> before = Bytes();
        const std::string w = way;
        if (w.rfind("dialog", 0) == 0) {
            m_runner.ExpectDialog<CDartWidthPreviewDlg>(IDD_DART_WIDTH_PREVIEW, [&](CDartWidthPreviewDlg& d) {
                d.m_strLength = "0";
                d.OnChangeLength();
                if (w == "dialog OK with 0") d.OnOK();
                else d.OnCancel();
            });
            Pick("");
        } else if (w == "Esc in step 1") {
            Click(m_tool, {5000, 0});
            Click(m_tool, {15000, 0});
            EXPECT_EQ(m_tool.m_nStep, 1);
            m_tool.Cancel();
        } else {
            Pick("20");
            ASSERT_EQ(m_tool.m_nStep, 3);
            if (w.find("step 4") != std::string::npos) Click(m_tool, {8000, 300});
            if (w.rfind("Esc", 0) == 0) m_tool.Cancel();
            else if (w.rfind("undo", 0) == 0) m_tool.UndoStep();
            else m_tool.Deactivate();
        }
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

// Enter keeps a typed width (its sign dropped) and shows it beside the
// cursor; a click on the width line again in step 1 does nothing; text that
// is no length keeps the width unset.
TEST_F(ShrinkDartTool, AWidthTypedFirstAndTheWidthLineAgain) {
    Line({Point({10000, 0}), m_apex});
    Click(m_tool, {5000, 0});
    Type(m_tool, "-20");
    EXPECT_EQ(m_tool.OnConfirm(), 1);
    EXPECT_EQ(m_tool.m_nWidth, 2000);
    ASSERT_FALSE(m_tool.m_PickState.m_CursorTexts.empty());
    const std::string shown = m_tool.m_PickState.m_CursorTexts.front().m_strText;
    EXPECT_EQ(shown.substr(shown.find(" = ")), " = " + LengthToTextCurrent(2000)) << shown;
    Click(m_tool, {15000, 0});
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    Type(m_tool, "x");
    EXPECT_EQ(m_tool.OnConfirm(), 0);
    EXPECT_EQ(m_tool.m_nWidth, 2000);
    // No dialog: the typed width takes the dart in at once.
    Click(m_tool, {10000, -5000});
    EXPECT_EQ(m_tool.m_nStep, 3);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// A drag box picks the width line in step 0 and the dart line in step 1.
TEST_F(ShrinkDartTool, DragBoxesPickTheLines) {
    Line({Point({10000, 0}), m_apex});
    DragPx(m_tool, Px({4000, -1000}), Px({6000, 1000}));
    EXPECT_EQ(m_tool.m_pWidthLine, m_width);
    EXPECT_EQ(m_tool.m_nStep, 1);
    Type(m_tool, "20");
    // A box over both lines takes the one that is not the width line.
    DragPx(m_tool, Px({9000, -6000}), Px({11000, 1000}));
    EXPECT_EQ(m_tool.m_nStep, 3);
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
}

// The pen's Shift right box over one drafting line hands it over as the
// width line with the typed width; the finish gives the pen back.
TEST_F(ShrinkDartTool, ThePensShiftBoxStartsTheTakeIn) {
    Line({Point({10000, 0}), m_apex});
    m_tool.Deactivate();
    m_pen.Activate();
    Type(m_pen, "20");
    m_pen.OnMouseMove(MK_SHIFT, Px({4000, -1000}));
    m_pen.OnRButtonDown(MK_RBUTTON | MK_SHIFT, Px({4000, -1000}));
    m_pen.OnMouseMove(MK_RBUTTON | MK_SHIFT, Px({6000, 1000}));
    m_pen.OnRButtonUp(MK_SHIFT, Px({6000, 1000}));
    ASSERT_EQ(m_pen.GetHelper(), &m_tool);
    EXPECT_EQ(m_tool.m_pWidthLine, m_width);
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_pen, {10000, -5000});
    ASSERT_EQ(m_tool.m_nStep, 3);
    Move(m_pen, {8000, 300});
    Click(m_pen, {8000, 300});
    RightClick(m_pen, {30000, 30000});
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// The take-in works in the drafting area only: the Shift right box over one
// assistant curve of a piece hands nothing over and, as for any right box
// that starts no tool, shows the floating tool panel; nothing is changed.
TEST_F(ShrinkDartTool, ThePensShiftBoxOverAnAssistantCurveShowsThePanel) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {40000, 40000});
    PieceLine(piece, {{5000, 10000}, {15000, 10000}}, [](CPoint p, int, int) { return p; });
    m_tool.Deactivate();
    m_pen.Activate();
    const std::vector<BYTE> before = Bytes();
    const CPoint from = Px(PieceAt(piece, {9000, 9000})), to = Px(PieceAt(piece, {11000, 11000}));
    m_pen.OnMouseMove(MK_SHIFT, from);
    m_pen.OnRButtonDown(MK_RBUTTON | MK_SHIFT, from);
    m_pen.OnMouseMove(MK_RBUTTON | MK_SHIFT, to);
    EXPECT_EQ(m_pen.m_bBoxPick, 1);
    m_pen.OnRButtonUp(MK_SHIFT, to);
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_draft.m_panelPoints, std::vector<CPoint>{to});
    EXPECT_EQ(m_tool.m_pWidthLine, nullptr);
    EXPECT_EQ(m_pen.m_bBoxPick, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 0);
}

// In step 0 a right click shows the floating tool panel, but not while a
// box is being dragged from an empty spot: that press belongs to the box.
TEST_F(ShrinkDartTool, ARightClickDuringADragBoxShowsNoPanel) {
    Press(m_tool, {5000, 20000});
    Move(m_tool, {8000, 25000}, MK_LBUTTON);
    ASSERT_EQ(m_tool.m_bBoxPick, 1);
    RightClick(m_tool, {8000, 25000}, MK_LBUTTON);
    EXPECT_TRUE(m_draft.m_panelPoints.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
    Release(m_tool, {8000, 25000});
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    RightClick(m_tool, {8000, 25000});
    EXPECT_EQ(m_draft.m_panelPoints, std::vector<CPoint>{Px({8000, 25000})});
}

}  // namespace

// Once the cap is pressed, both take-in lines are drawn with their node
// marks and handles in the working size, and the point under the cursor
// gets an X mark of the mark-size setting.
TEST_F(ShrinkDartTool, TheTakeInLinesShowTheirNodes) {
    Line({Point({10000, 0}), m_apex});
    Pick("20");
    ASSERT_EQ(m_tool.m_nStep, 3);
    Move(m_tool, {8000, 300});
    Click(m_tool, {8000, 300});
    ASSERT_EQ(m_tool.m_nStep, 4);
    Move(m_tool, {9000, 0});
    ASSERT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_POINT);
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    for (CGDPLine* line : {m_tool.m_pTakeInA, m_tool.m_pTakeInB}) {
        ASSERT_NE(line, nullptr);
        CRecordingDC nodes;
        line->DrawPlacedWithNodes(m_tool.m_nSize, &nodes, CPlacement(), g_MarkColor1, m_style->GetViewport());
        EXPECT_TRUE(DrawsWithin(drawn, nodes));
    }
    CRecordingDC cross;
    const CPoint at = m_tool.m_PickState.m_Pick.m_pt;
    CMarkProbe<CTShrinkDart>().DrawXMark(nullptr, &cross, at.x, at.y, g_MarkColor1, g_PointMarkSize2);
    EXPECT_TRUE(DrawsWithin(drawn, cross));
    m_tool.Cancel();
}
