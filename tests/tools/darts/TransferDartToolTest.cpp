// The dart transfer on a drafted front bodice of three graded sizes: the
// shoulder dart (apex 150 mm below the shoulder) closes and opens again along
// a new dart line to the side seam, wholly, by a share, or split into equal
// darts; the pen's Shift press starts it; every way out without a transfer
// leaves the style's bytes and the undo list as they were. And the dart
// element record the tool keeps while it works.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "tooldialogs/darts/TransferDartDlg.h"
#include "tools/darts/DElement.h"
#include "tools/darts/TransferDart.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

double Dist(CPoint a, CPoint b) {
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

class TransferDartTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_TRANSFER_DART] = &m_tool;
        // Cases that build the style again start the tool afresh.
        m_tool.Activate();
        // The outline, clockwise on screen from the centre front neck; the
        // side seam and the far shoulder end grow 1 mm a size.
        m_P0 = Point({0, 0});
        m_P1 = Point({10000, 0});
        m_D1 = Point({15000, 0});
        m_A = Point({17000, 15000});
        m_D2 = Point({19000, 0}, 50);
        m_P2 = Point({25000, 0}, 100);
        m_P3 = Point({25000, 20000}, 100);
        m_P4 = Point({25000, 40000}, 100);
        m_P5 = Point({0, 40000});
        m_N = Point({25000, 30000}, 100);
        m_neck = Line({m_P0, m_P1});
        m_shoulder1 = Line({m_P1, m_D1});
        m_shoulder2 = Line({m_D2, m_P2});
        m_arm = Line({m_P2, m_P3});
        m_side = Line({m_P3, m_P4});
        m_waist = Line({m_P4, m_P5});
        m_front = Line({m_P5, m_P0});
    }
    void AddSides() {
        m_start = Line({m_D1, m_A});
        m_end = Line({m_A, m_D2});
    }
    CGDPLine* AddDartLine(CGDPPoint* from, CGDPPoint* to) { return Line({from, to}); }
    static CPoint Mid(const CGDPLine* line) {
        const auto p = Positions(line, 1);
        return CPoint((p.front().x + p.back().x) / 2, (p.front().y + p.back().y) / 2);
    }
    // Box-selects everything, right click, the new dart lines, right click.
    void PickLines(const std::vector<CGDPLine*>& dartLines) {
        DragPx(m_tool, Px({-1000, -1000}), Px({26000, 41000}));
        RightClick(m_tool, {-1000, -2000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        for (CGDPLine* line : dartLines) Click(m_tool, Mid(line));
        RightClick(m_tool, {-1000, -2000});
        ASSERT_EQ(m_tool.m_nStep, 2);
    }
    // The lines of the style standing on a point.
    std::vector<CGDPLine*> LinesOn(const CGDPPoint* point) const {
        std::vector<CGDPLine*> out;
        for (CGDPLine* line : StyleElements<CGDPLine>())
            if (line->IsVisible() && line->HasPoint(point)) out.push_back(line);
        return out;
    }
    bool InStyle(const CGDPPrimitive* e) const { return m_style->FindCtrlPoint(e) != nullptr && e->IsVisible(); }
    // The dart angle's sine and cosine, from the closing leg to the other.
    void DartTurn(double* s, double* c) const { AngleCosSin(m_A->GetPos(1), m_D1->GetPos(1), m_A->GetPos(1), m_D2->GetPos(1), *c, *s); }
    CPoint Turned(CPoint p) const {
        double s = 0, c = 1;
        DartTurn(&s, &c);
        RotatePointInPlace(p, m_A->GetPos(1), s, c);
        return p;
    }

    CTTransferDart m_tool;
    CGDPPoint *m_P0, *m_P1, *m_D1, *m_A, *m_D2, *m_P2, *m_P3, *m_P4, *m_P5, *m_N;
    CGDPLine *m_neck, *m_shoulder1, *m_shoulder2, *m_arm, *m_side, *m_waist, *m_front;
    CGDPLine* m_start = nullptr;
    CGDPLine* m_end = nullptr;
};

TEST_F(TransferDartTool, WholeDartMovesToTheSideSeamInOneEntry) {
    AddSides();
    CGDPLine* dart = AddDartLine(m_A, m_N);
    const std::set<CGDPPrimitive*> before = [&] {
        std::set<CGDPPrimitive*> s;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;) s.insert(m_style->GetNextCtrlPoint(pos));
        return s;
    }();
    const auto bytes = Bytes();
    PickLines({dart});
    Click(m_tool, Mid(m_start));
    EXPECT_EQ(m_tool.m_nStep, 4);
    Click(m_tool, Mid(m_end));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), bytes);
    CheckModelInEverySize();

    // The turned lines and the closing side are gone; what does not turn stays.
    for (CGDPLine* gone : {m_neck, m_shoulder1, m_front, m_waist, m_side, m_start, dart}) EXPECT_FALSE(InStyle(gone));
    for (CGDPLine* kept : {m_end, m_shoulder2, m_arm}) EXPECT_TRUE(InStyle(kept));

    // The near shoulder now starts exactly on the far leg's end, which keeps its grading.
    std::vector<CGDPLine*> onD2 = LinesOn(m_D2);
    CGDPLine* shoulder = nullptr;
    for (CGDPLine* line : onD2)
        if (line != m_end && line != m_shoulder2) shoulder = line;
    ASSERT_NE(shoulder, nullptr);
    const auto ends = Positions(shoulder, 1);
    EXPECT_NEAR(Dist(ends.back(), Turned(m_P1->GetPos(1))), 0.0, 2.0);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(NodePoints(shoulder).front()->GetPos(s), m_D2->GetPos(s)) << "size " << s;

    // The new dart: both legs from the apex, as long as each other, opened by the old dart's angle.
    std::vector<CGDPLine*> legs;
    for (CGDPLine* line : LinesOn(m_A))
        if (line != m_end) legs.push_back(line);
    ASSERT_EQ(legs.size(), 2u);
    const CPoint far0 = Positions(legs[0], 1).back(), far1 = Positions(legs[1], 1).back();
    EXPECT_TRUE(NodePoints(legs[0]).back() == m_N || NodePoints(legs[1]).back() == m_N);
    EXPECT_NEAR(Dist(m_A->GetPos(1), far0), Dist(m_A->GetPos(1), far1), 2.0);
    EXPECT_NEAR(Dist(far0, far1), Dist(m_N->GetPos(1), Turned(m_N->GetPos(1))), 2.0);

    // Every turned point keeps its distance from the apex; the new points stand
    // alike in every size, the side seam's rest is remade on its graded points.
    for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;) {
        auto* p = dynamic_cast<CGDPPoint*>(m_style->GetNextCtrlPoint(pos));
        if (!p || before.count(p)) continue;
        EXPECT_EQ(p->GetPos(0), p->GetPos(2));
    }
    bool remade = false;
    for (CGDPLine* line : LinesOn(m_P3))
        if (line != m_arm) remade = remade || NodePoints(line).front() == m_N || NodePoints(line).back() == m_N;
    EXPECT_TRUE(remade);

    // Undo gives the bytes of before.
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(TransferDartTool, ApexFromTheSides) {
    struct Case {
        const char* what;
        CPoint startFar, endFar;  // the sides run from the leg ends to these
        bool transfers;
    } cases[] = {
        {"sides sharing an end", {17000, 15000}, {17000, 15000}, true},
        {"sides crossing past the apex", {17400, 18000}, {16600, 18000}, true},
        {"parallel sides", {15000, 15000}, {19000, 15000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGDPPoint* s = c.startFar == m_A->GetPos(1) ? m_A : Point(c.startFar);
        CGDPPoint* e = c.endFar == m_A->GetPos(1) ? m_A : Point(c.endFar);
        m_start = Line({m_D1, s});
        m_end = Line({e, m_D2});
        CGDPLine* dart = AddDartLine(m_A, m_N);
        const auto bytes = Bytes();
        PickLines({dart});
        Click(m_tool, Mid(m_start));
        Click(m_tool, Mid(m_end));
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_bytes.m_nPushes, c.transfers ? 1 : 0);
        if (!c.transfers) {
            EXPECT_EQ(Bytes(), bytes);
        } else {
            EXPECT_FALSE(InStyle(m_start));
        }
    }
}

// The elements a transfer makes, seen while the share dialog is open; the
// dialog is cancelled, so nothing changes.
TEST_F(TransferDartTool, TypedCountsSplitTheDart) {
    struct Case {
        const char* typed;
        bool secondDartLine;
        int elements;  // -1: the transfer is refused and the tool starts over
    } cases[] = {{"3", false, 3}, {"-3", false, 3}, {"1", false, 1}, {"abc", false, 1}, {"", false, 1},
                 {"3", true, -1}, {"101", false, -2}, {"-9999999999999999999", false, -2},
                 {"99999999999999999999", false, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        AddSides();
        // A new dart line to the underarm point, where two outline lines meet.
        std::vector<CGDPLine*> darts{AddDartLine(m_A, m_P3)};
        if (c.secondDartLine) darts.push_back(AddDartLine(m_A, m_N));
        const auto bytes = Bytes();
        PickLines(darts);
        Click(m_tool, Mid(m_start));
        ASSERT_EQ(m_tool.m_nStep, 4);
        Rest(m_tool, Mid(m_end));
        Type(m_tool, c.typed);
        int seen = -1;
        if (c.elements >= 0)
            m_runner.ExpectDialog<CTransferDartDlg>(IDD_TRANSFER_DART, [&](CTransferDartDlg& d) {
                seen = static_cast<int>(m_tool.m_Elements.size());
                EXPECT_EQ(m_tool.m_Preview.size(), m_tool.m_Elements.size());
                d.OnCancel();
            });
        Click(m_tool, Mid(m_end), MK_CONTROL);
        EXPECT_TRUE(m_runner.Problems().empty());
        if (c.elements >= 0) {
            EXPECT_EQ(seen, c.elements);
        }
        // A count above 100 is refused: the step stays for another count.
        EXPECT_EQ(m_tool.m_nStep, c.elements == -2 ? 4 : 0);
        EXPECT_EQ(m_bytes.m_nPushes, 0);
        EXPECT_EQ(Bytes(), bytes);
    }
}

// A count typed and confirmed with Enter, then another one: the later Enter
// sets the count again (1 for no split), and the click makes that many darts.
TEST_F(TransferDartTool, EnterSetsTheCountAgain) {
    for (const auto& [second, elements] : {std::pair<const char*, int>{"4", 4}, {"1", 1}, {"-2", 2}}) {
        SCOPED_TRACE(second);
        TearDown();
        SetUp();
        AddSides();
        PickLines({AddDartLine(m_A, m_P3)});
        Click(m_tool, Mid(m_start));
        ASSERT_EQ(m_tool.m_nStep, 4);
        Rest(m_tool, Mid(m_end));
        Enter(m_tool, "3");
        EXPECT_EQ(m_tool.m_nEqualCount, 3);
        Enter(m_tool, second);
        int seen = -1;
        m_runner.ExpectDialog<CTransferDartDlg>(IDD_TRANSFER_DART, [&](CTransferDartDlg& d) {
            seen = static_cast<int>(m_tool.m_Elements.size());
            d.OnCancel();
        });
        Click(m_tool, Mid(m_end), MK_CONTROL);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(seen, elements);
    }
}

TEST_F(TransferDartTool, EqualDartsFinishAsLines) {
    AddSides();
    AddDartLine(m_A, m_P3);
    PickLines({LinesOn(m_P3).back()});
    Click(m_tool, Mid(m_start));
    Rest(m_tool, Mid(m_end));
    Enter(m_tool, "3");
    EXPECT_EQ(m_tool.m_nEqualCount, 3);
    Click(m_tool, Mid(m_end));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    CheckModelInEverySize();
    EXPECT_FALSE(InStyle(m_start));
}

TEST_F(TransferDartTool, TransfersThatCannotBeMadeLeaveTheStyle) {
    struct Case {
        const char* what;
        std::function<std::vector<CGDPLine*>()> darts;
    } cases[] = {
        // Neither end within 0.1 mm of the outline.
        {"a dart line off the outline", [&] { return std::vector<CGDPLine*>{AddDartLine(m_A, Point({22000, 30000}))}; }},
        // Both end at the start of the first outline line: no distance along
        // it tells them apart, and they are dropped instead of tried forever.
        {"dart lines at the outline's very start",
         [&] {
             return std::vector<CGDPLine*>{AddDartLine(Point({12000, 10000}), m_D1), AddDartLine(Point({13000, 12000}), m_D1)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddSides();
        const std::vector<CGDPLine*> darts = c.darts();
        const auto bytes = Bytes();
        PickLines(darts);
        Click(m_tool, Mid(m_start));
        Click(m_tool, Mid(m_end));
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_bytes.m_nPushes, 0);
        EXPECT_EQ(Bytes(), bytes);
    }
}

TEST_F(TransferDartTool, ALineAcrossTheNewDartIsSplitThere) {
    AddSides();
    CGDPLine* dart = AddDartLine(m_A, m_N);
    CGDPLine* bust = Line({Point({0, 25000}), Point({25000, 25000})});
    PickLines({dart});
    Click(m_tool, Mid(m_start));
    Click(m_tool, Mid(m_end));
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_FALSE(InStyle(bust));
    // The crossing of the bust line and the dart line.
    const CPoint x(22333, 25000);
    bool stays = false, turns = false;
    for (CGDPLine* line : StyleElements<CGDPLine>()) {
        if (!line->IsVisible()) continue;
        const auto p = Positions(line, 1);
        if (p.size() != 2) continue;
        const CPoint a = p.front(), b = p.back();
        // The part beyond the dart line stays where it was.
        if ((Dist(a, x) < 3 && b == CPoint(25000, 25000)) || (Dist(b, x) < 3 && a == CPoint(25000, 25000))) stays = true;
        // The other part turns with the front.
        if (Dist(a, Turned(CPoint(0, 25000))) < 3 || Dist(b, Turned(CPoint(0, 25000))) < 3) turns = true;
    }
    EXPECT_TRUE(stays);
    EXPECT_TRUE(turns);
}

TEST_F(TransferDartTool, AShareOfTheDartLeavesALineFromTheApex) {
    AddSides();
    CGDPLine* dart = AddDartLine(m_A, m_N);
    PickLines({dart});
    const std::vector<CPoint> startAt = Positions(m_start, 1);
    Click(m_tool, Mid(m_start));
    m_runner.ExpectDialog<CTransferDartDlg>(IDD_TRANSFER_DART, [&](CTransferDartDlg& d) {
        EXPECT_EQ(d.m_ptTarget, m_D2->GetPos(1));
        d.m_strRatio = "50";
        d.OnValueChanged();
        d.OnOK();
    });
    Click(m_tool, Mid(m_end), MK_CONTROL);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    CheckModelInEverySize();
    // The old closing side gives way to a straight line from the apex to the
    // moved start of the outline, halfway across the dart. The old side is
    // looked for by its place: its address may have gone to the new line.
    bool startStays = false;
    for (CGDPLine* line : StyleElements<CGDPLine>())
        if (line->IsVisible() && Positions(line, 1) == startAt) startStays = true;
    EXPECT_FALSE(startStays);
    const double leg = Dist(m_A->GetPos(1), m_D1->GetPos(1));
    bool found = false;
    for (CGDPLine* line : LinesOn(m_A)) {
        const auto p = Positions(line, 1);
        if (p.size() != 2 || NodePoints(line).front() != m_A) continue;
        if (std::abs(p.back().x - 17000) <= 2 && std::abs(Dist(p.front(), p.back()) - leg) <= 2) found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(TransferDartTool, WaysOutWithoutATransferChangeNothing) {
    AddSides();
    CGDPLine* dart = AddDartLine(m_A, m_N);
    const auto bytes = Bytes();
    struct Case {
        const char* what;
        bool atLastStep;  // else with the lines picked and a new dart line clicked
        std::function<void()> leave;
    } cases[] = {
        {"Esc at the last step", true, [&] { m_tool.Cancel(); }},
        {"undo steps back to the start", false,
         [&] {
             for (int i = 0; i < 100 && m_tool.CanUndoStep(); ++i) m_tool.UndoStep();
         }},
        {"a switch of tool", true, [&] { m_tool.Deactivate(); }},
        {"the share dialog cancelled", true,
         [&] {
             m_runner.ExpectDialog<CTransferDartDlg>(IDD_TRANSFER_DART, [](CTransferDartDlg& d) { d.OnCancel(); });
             Click(m_tool, Mid(m_end), MK_CONTROL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Activate();
        if (c.atLastStep) {
            PickLines({dart});
            Click(m_tool, Mid(m_start));
            ASSERT_EQ(m_tool.m_nStep, 4);
        } else {
            DragPx(m_tool, Px({-1000, -1000}), Px({26000, 41000}));
            RightClick(m_tool, {-1000, -2000});
            Click(m_tool, Mid(dart));
            ASSERT_EQ(m_tool.m_NewDartLines.size(), 1u);
        }
        c.leave();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_TransferLines.empty());
        EXPECT_TRUE(m_tool.m_NewDartLines.empty());
        EXPECT_EQ(m_bytes.m_nPushes, 0);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(Bytes(), bytes);
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(TransferDartTool, PicksAndTheirUndo) {
    AddSides();
    // Picking a line twice unpicks it; a box picks it again.
    Click(m_tool, Mid(m_neck));
    Click(m_tool, Mid(m_neck));
    EXPECT_TRUE(m_tool.m_TransferLines.empty());
    // A right click with nothing picked stays at the first step.
    RightClick(m_tool, {-1000, -2000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    DragPx(m_tool, Px({-1000, -1000}), Px({26000, 41000}));
    EXPECT_NE(std::find(m_tool.m_TransferLines.begin(), m_tool.m_TransferLines.end(), m_neck), m_tool.m_TransferLines.end());
    EXPECT_EQ(m_tool.m_TransferLines.size(), m_tool.m_TransferPolys.size());
    const std::size_t picked = m_tool.m_TransferLines.size();
    RightClick(m_tool, {-1000, -2000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    // Undo in step 1 with no dart line picked goes back and drops the last line too.
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.m_TransferLines.size(), picked - 1);
    // A new dart line picked as the closing side is no new dart line any more.
    RightClick(m_tool, {-1000, -2000});
    Click(m_tool, Mid(m_start));
    ASSERT_EQ(m_tool.m_NewDartLines.size(), 1u);
    RightClick(m_tool, {-1000, -2000});
    Click(m_tool, Mid(m_start));
    EXPECT_EQ(m_tool.m_nStep, 4);
    EXPECT_TRUE(m_tool.m_NewDartLines.empty());
    EXPECT_EQ(m_tool.m_pStartSide, m_start);
}

TEST_F(TransferDartTool, ThePensShiftPressStartsIt) {
    AddSides();
    CGDPLine* dart = AddDartLine(m_A, m_N);
    m_pen.Activate();
    // The pen's box selects every line, then Shift presses on the new dart line.
    DragPx(m_pen, Px({-1000, -1000}), Px({26000, 41000}));
    Press(m_pen, Mid(dart), MK_SHIFT);
    Release(m_pen, Mid(dart), MK_SHIFT);
    ASSERT_EQ(m_pen.GetHelper(), &m_tool);
    EXPECT_EQ(m_tool.m_nStep, 1);
    ASSERT_EQ(m_tool.m_NewDartLines.size(), 1u);
    EXPECT_EQ(m_tool.m_NewDartLines.front(), dart);
    EXPECT_EQ(std::find(m_tool.m_TransferLines.begin(), m_tool.m_TransferLines.end(), dart), m_tool.m_TransferLines.end());
    RightClick(m_pen, {-1000, -2000});
    EXPECT_EQ(m_tool.m_nStep, 2);
    Click(m_pen, Mid(m_start));
    Click(m_pen, Mid(m_end));
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_FALSE(InStyle(m_start));
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
}

// ---- the element record.

class DartElement : public ToolTest {};

TEST_F(DartElement, CurvesFromKeys) {
    struct Case {
        const char* what;
        CPointList keys;
        int type;
        int minPoints;  // 0: empty
        bool closed;
    } cases[] = {
        {"one key", {CPoint(0, 0)}, SEG_SPLINE, 0, false},
        {"two keys of an arc", {CPoint(0, 0), CPoint(1000, 0)}, SEG_ARC, 2, false},
        {"two keys of a spline", {CPoint(0, 0), CPoint(1000, 0)}, SEG_SPLINE, 2, false},
        {"a closed spline", {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 0)}, SEG_SPLINE, 4, true},
        {"arc keys on one line", {CPoint(0, 0), CPoint(500, 0), CPoint(1000, 0)}, SEG_ARC, 0, false},
        {"an arc", {CPoint(0, 0), CPoint(500, 500), CPoint(1000, 0)}, SEG_ARC, 4, false},
        {"corners", {CPoint(0, 0), CPoint(500, 500), CPoint(1000, 0)}, SEG_STRAIGHT, 3, false},
        {"no such type", {CPoint(0, 0), CPoint(500, 500), CPoint(1000, 0)}, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList out{CPoint(7, 7)};
        CTDElement::BuildCurve(c.keys, c.type, out);
        if (c.minPoints == 0) {
            EXPECT_TRUE(out.IsEmpty());
            continue;
        }
        EXPECT_GE(out.GetCount(), c.minPoints);
        if (c.keys.GetCount() == 2) {
            EXPECT_EQ(out, c.keys);
        }
        EXPECT_EQ(out.GetHead(), c.keys.GetHead());
        if (c.closed) {
            EXPECT_EQ(out.GetHead(), out.GetTail());
        } else {
            EXPECT_EQ(out.GetTail(), c.keys.GetTail());
        }
    }
}

TEST_F(DartElement, NeighbouringEndsMeetBelowATenthOfAMillimetre) {
    struct Case {
        int gap;  // units, 100 a millimetre
        bool joined;
    } cases[] = {{9, true}, {10, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        CPointListArray lists;
        lists.Add(CPointList{CPoint(0, 0), CPoint(1000, 0)});
        lists.Add(CPointList{CPoint(1000 + c.gap, 0), CPoint(2000, 0)});
        lists.Add(CPointList{});
        CTDElement::JoinEnds(lists);
        if (c.joined) {
            EXPECT_EQ(lists[0].GetTail(), lists[1].GetHead());
            EXPECT_NEAR(lists[0].GetTail().x, 1000 + c.gap / 2.0, 1.0);
        } else {
            EXPECT_EQ(lists[0].GetTail(), CPoint(1000, 0));
            EXPECT_EQ(lists[1].GetHead(), CPoint(1000 + c.gap, 0));
        }
    }
}

CTDElement Sector() {
    CTDElement e;
    e.m_PartKeys.Add(CPointList{CPoint(0, -10000), CPoint(-5000, -10000)});
    e.m_PartTypes.push_back(SEG_STRAIGHT);
    e.m_LegKeys = CPointList{CPoint(0, 0), CPoint(3000, -9000)};
    e.m_LegType = SEG_STRAIGHT;
    e.m_ExtraKeys.Add(CPointList{CPoint(-1000, -5000), CPoint(-4000, -5000)});
    e.m_ExtraTypes.push_back(SEG_STRAIGHT);
    e.m_MovedPartKeys = e.m_PartKeys;
    e.m_MovedLegKeys = e.m_LegKeys;
    e.Rebuild();
    return e;
}

TEST_F(DartElement, TurningWholeOrTheMovedSide) {
    const double a = 0.3, s = std::sin(a), c = std::cos(a);
    for (int whole : {1, 0}) {
        SCOPED_TRACE(whole);
        CTDElement e = Sector();
        const CTDElement before = e;
        e.Rotate(CPoint(0, 0), s, c, whole);
        CPoint turned = before.m_ExtraKeys[0].GetHead();
        RotatePointInPlace(turned, CPoint(0, 0), s, c);
        EXPECT_EQ(e.m_ExtraKeys[0].GetHead(), turned);
        CPoint moved = before.m_MovedLegKeys.GetTail();
        RotatePointInPlace(moved, CPoint(0, 0), s, c);
        EXPECT_EQ(e.m_MovedLegKeys.GetTail(), moved);
        if (whole) {
            EXPECT_EQ(e.m_MovedPartKeys[0], e.m_PartKeys[0]);
            EXPECT_EQ(e.m_MovedLegKeys, e.m_LegKeys);
        } else {
            EXPECT_EQ(e.m_PartKeys[0], before.m_PartKeys[0]);
            EXPECT_EQ(e.m_LegKeys, before.m_LegKeys);
        }
        EXPECT_EQ(e.m_MovedLegCurve, e.m_MovedLegKeys);
    }
}

TEST_F(DartElement, FittingTheMovedLeg) {
    // Both legs from one point: the equal fit only turns the moved leg, and the legs end equally long.
    CTDElement e = Sector();
    e.m_MovedLegKeys = CPointList{CPoint(0, 0), CPoint(-2000, -7000)};
    e.Rebuild();
    const CPointList fixed = e.m_LegKeys;
    e.FitMovedLeg(1);
    EXPECT_EQ(e.m_LegKeys, fixed);
    EXPECT_EQ(e.m_MovedLegKeys.GetHead(), CPoint(0, 0));
    EXPECT_NEAR(Dist(e.m_MovedLegKeys.GetHead(), e.m_MovedLegKeys.GetTail()), Dist(fixed.GetHead(), fixed.GetTail()), 1.5);
    // The moved end stays on the moved leg's line (its direction is taken
    // over the leg's last 0.1 mm, so within half a millimetre here).
    const CPoint t = e.m_MovedLegKeys.GetTail();
    EXPECT_NEAR((double(t.x) * -7000 - double(t.y) * -2000) / Dist(CPoint(0, 0), CPoint(-2000, -7000)), 0.0, 50.0);
    EXPECT_EQ(e.m_MovedPartKeys[0].GetTail(), t);

    // Without equal legs the moved leg takes the fixed leg's shape and keeps its end.
    CTDElement f = Sector();
    f.m_LegKeys = CPointList{CPoint(0, 0), CPoint(1000, -4000), CPoint(3000, -9000)};
    f.m_MovedLegKeys = CPointList{CPoint(0, 0), CPoint(-3000, -9000)};
    f.FitMovedLeg(0);
    EXPECT_EQ(f.m_MovedLegKeys.GetCount(), 3);
    EXPECT_EQ(f.m_MovedLegKeys.GetTail(), CPoint(-3000, -9000));

    // An inactive element changes nothing.
    CTDElement g = Sector();
    g.m_Active = 0;
    g.m_MovedLegKeys = CPointList{CPoint(0, 0), CPoint(-2000, -7000)};
    const CTDElement before = g;
    g.FitMovedLeg(1);
    EXPECT_EQ(g.m_MovedLegKeys, before.m_MovedLegKeys);
    EXPECT_EQ(g.m_LegKeys, before.m_LegKeys);
}

}  // namespace
