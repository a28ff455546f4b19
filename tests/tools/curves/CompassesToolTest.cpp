// The compasses on the tool harness: the single compass to a line and its
// extensions, the double compass by cursor, typed lengths and the dialogs,
// in the drafting area and on a graded piece turned 30 degrees, started alone
// or from the pen's drag; and what Cancel, undo and bad input leave behind.
#include "DraftFixture.h"

#include "tooldialogs/DialogText.h"
#include "tooldialogs/curves/CompassDlg.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/Compasses.h"

#include <cmath>
#include <functional>

namespace {

class CompassesTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_COMPASSES] = &m_tool;
        m_a = Point({1000, 1000});
        m_b = Point({5000, 1000});
        // A vertical line right of the centres, from y 2000 to 6000.
        m_line = Line({Point({5000, 2000}), Point({5000, 6000})});
        // A point the double compass may be joined to.
        Point({3000, 4000});
        m_tool.Reset();
    }
    void TearDown() override {
        DraftBytesTest::TearDown();
    }
    void Enter(const std::string& text) { DraftBytesTest::Enter(m_tool, text); }
    void Rest(CPoint model) { DraftBytesTest::Rest(m_tool, model); }
    // The lines the tool made (all but the first, the target line), as base
    // positions of their nodes.
    std::vector<std::vector<CPoint>> NewLines() {
        std::vector<std::vector<CPoint>> out;
        auto lines = StyleElements<CGDPLine>();
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::vector<CPoint> points;
            for (CGDPPoint* p : NodePoints(lines[i])) points.push_back(p->GetPos(1));
            out.push_back(points);
        }
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const CCursorText& t : m_tool.m_PickState.m_CursorTexts)
            out.push_back(t.m_strText + (t.m_bHighlight ? "*" : ""));
        return out;
    }

    CTCompasses m_tool;
    CGDPPoint *m_a = nullptr, *m_b = nullptr;
    CGDPLine* m_line = nullptr;
};

using Lines = std::vector<std::vector<CPoint>>;

TEST_F(CompassesTool, SingleCompassToALineItsExtensionAndTheNearerSide) {
    struct Case {
        const char* what;
        std::function<void()> act;
        Lines expected;
    } cases[] = {
        // Radius 5000 about (1000, 1000) meets x = 5000 at y 4000 (on the line)
        // and y -2000 (beyond its first end): the one nearer the click.
        {"typed, clicked on the line",
         [&] {
             Rest({5000, 3000});
             Type(m_tool, "50");
             Click(m_tool, {5000, 3000});
         },
         {{{1000, 1000}, {5000, 4000}}}},
        // The typed length is used on the line under the cursor by Enter too.
        {"typed, Enter over the line",
         [&] {
             Rest({5000, 3000});
             Enter("50");
         },
         {{{1000, 1000}, {5000, 4000}}}},
        // Radius 4100 meets x = 5000 at y 1900 and 100, both beyond the first end.
        {"on the extension beyond the first end",
         [&] {
             Rest({5000, 2500});
             Type(m_tool, "41");
             Click(m_tool, {5000, 2500});
         },
         {{{1000, 1000}, {5000, 1900}}}},
        {"the dialog, its negative radius taken as its length",
         [&] {
             m_runner.ExpectDialog<CCompassLengthDlg>(IDD_COMPASS_LENGTH, [&](CCompassLengthDlg& dlg) {
                 EXPECT_EQ(dlg.m_strLength, "44.72");  // the cursor's distance, as the band showed
                 dlg.m_strLength = "-50";
                 dlg.OnChangeLength();
                 EXPECT_EQ(Texts(), (std::vector<std::string>{"L=50mm"}));
                 dlg.OnOK();
             });
             Click(m_tool, {5000, 3000});
         },
         {{{1000, 1000}, {5000, 4000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {1000, 1000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        c.act();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(NewLines(), c.expected);
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_TRUE(m_runner.Problems().empty());
        CheckModelInEverySize();
        // The document's undo gives the file of before.
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// In step 1 a typed length shows as a length in the current unit,
// highlighted, at the cursor; in step 2 the typed text itself.
TEST_F(CompassesTool, AStepOneTypedLengthShowsAsALength) {
    Click(m_tool, {1000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Rest({5000, 3000});
    Type(m_tool, "50");
    Move(m_tool, {5000, 3000});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"L=50mm*"}));
    Type(m_tool, "/2");
    Move(m_tool, {5000, 3100});
    EXPECT_EQ(m_tool.m_strTyped, "50/2");
    CCursorText expected;
    expected.SetLengthText("L=", StrictTextLength("50/2"), m_style->GetUnitsPerMM());
    EXPECT_EQ(Texts(), (std::vector<std::string>{expected.m_strText + "*"}));
}

TEST_F(CompassesTool, DoubleCompassByCursorTypedLengthsAndDialog) {
    struct Case {
        const char* what;
        std::function<void()> act;
        Lines expected;
    } cases[] = {
        // Circles of 3000 about (1000, 1000) and (5000, 1000) meet at x 3000,
        // y 1000 ± 2236: the cursor's side is taken.
        {"typed L1 and L2, cursor below",
         [&] {
             Rest({3000, -1000});
             Enter("30");
             EXPECT_EQ(m_tool.m_nLengthPhase, 1);
             EXPECT_EQ(Texts(), (std::vector<std::string>{"L1=30mm", "L2=?*"}));
             Type(m_tool, "30");
             EXPECT_EQ(Texts(), (std::vector<std::string>{"L1=30mm", "L2=30*"}));
             Enter("");
         },
         {{{1000, 1000}, {3000, -1236}}, {{3000, -1236}, {5000, 1000}}}},
        {"typed, cursor above",
         [&] {
             Rest({3000, 3000});
             Type(m_tool, "30");
             EXPECT_EQ(Texts(), (std::vector<std::string>{"L1=30*", "L2=28.28mm"}));
             Enter("");
             Enter("30");
         },
         {{{1000, 1000}, {3000, 3236}}, {{3000, 3236}, {5000, 1000}}}},
        // 1500 and 2500 touch at one point on the line of centres.
        {"tangent circles",
         [&] {
             Rest({2500, 1500});
             Enter("15");
             Enter("25");
         },
         {{{1000, 1000}, {2500, 1000}}, {{2500, 1000}, {5000, 1000}}}},
        {"a click on a design point joins both centres to it",
         [&] { Click(m_tool, {3000, 4000}); },
         {{{1000, 1000}, {3000, 4000}}, {{3000, 4000}, {5000, 1000}}}},
        {"the dialog with a negative radius",
         [&] {
             m_runner.ExpectDialog<CDoubleCompassDlg>(IDD_DOUBLE_COMPASS, [&](CDoubleCompassDlg& dlg) {
                 dlg.m_strFirst = "-30";
                 dlg.m_strSecond = "30";
                 dlg.OnChangeSides();
                 EXPECT_EQ(Texts(), (std::vector<std::string>{"L1=30mm", "L2=30mm"}));
                 dlg.OnOK();
             });
             Click(m_tool, {3000, 3500});
         },
         {{{1000, 1000}, {3000, 3236}}, {{3000, 3236}, {5000, 1000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {1000, 1000});
        Click(m_tool, {5000, 1000});
        ASSERT_EQ(m_tool.m_nStep, 2);
        c.act();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(NewLines(), c.expected);
        // Both lines stand on one apex.
        auto lines = StyleElements<CGDPLine>();
        if (lines.size() == 3) {
            EXPECT_EQ(NodePoints(lines[1])[1], NodePoints(lines[2])[0]);
        }
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_TRUE(m_runner.Problems().empty());
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// The dialog's sides follow the point found, which stands on whole model
// units: circles of 15 and 25.04 mm meet at (2497, 1087), 25.05 mm from the
// second centre, and the tool keeps that.
TEST_F(CompassesTool, TheDialogsSidesFollowThePointFound) {
    Click(m_tool, {1000, 1000});
    Click(m_tool, {5000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    m_runner.ExpectDialog<CDoubleCompassDlg>(IDD_DOUBLE_COMPASS, [&](CDoubleCompassDlg& dlg) {
        dlg.m_strFirst = "15";
        dlg.m_strSecond = "25.04";
        dlg.OnChangeSides();
        EXPECT_EQ(m_tool.CompassLength(0), 1500);
        EXPECT_EQ(m_tool.CompassLength(1), 2505);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"L1=15mm", "L2=25.05mm"}));
        dlg.OnOK();
    });
    Click(m_tool, {2500, 1500});
    EXPECT_EQ(NewLines(), (Lines{{{1000, 1000}, {2497, 1087}}, {{2497, 1087}, {5000, 1000}}}));
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(CompassesTool, NothingIsLeftByCancelUndoBadInputOrADialogCancelled) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int step;  // the step the tool stays in
    } cases[] = {
        {"Esc in step 2", [&] { m_tool.Cancel(); }, 0},
        {"a tool switch", [&] { m_tool.Deactivate(); }, 0},
        {"UndoStep from step 2 keeps the first centre",
         [&] {
             EXPECT_EQ(m_tool.UndoStep(), 1);
             EXPECT_EQ(m_tool.m_nStep, 1);
             EXPECT_EQ(m_tool.m_pickCentre[0].m_pPoint, m_a);
             EXPECT_EQ(m_tool.UndoStep(), 1);
         },
         0},
        {"the double dialog cancelled",
         [&] {
             m_runner.ExpectDialog<CDoubleCompassDlg>(IDD_DOUBLE_COMPASS, [&](CDoubleCompassDlg& dlg) {
                 dlg.m_strFirst = "10";
                 dlg.OnChangeSides();
                 dlg.OnCancel();
             });
             Click(m_tool, {3000, 3500});
         },
         0},
        // Circles that do not meet: the dialog's OK makes nothing.
        {"circles that miss",
         [&] {
             m_runner.ExpectDialog<CDoubleCompassDlg>(IDD_DOUBLE_COMPASS, [&](CDoubleCompassDlg& dlg) {
                 dlg.m_strFirst = "10";
                 dlg.m_strSecond = "10";
                 dlg.OnChangeSides();
                 dlg.OnOK();
             });
             Click(m_tool, {3000, 3500});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {1000, 1000});
        Click(m_tool, {5000, 1000});
        Move(m_tool, {3000, 3000});
        c.act();
        EXPECT_EQ(m_tool.m_nStep, c.step);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_TRUE(m_runner.Problems().empty());
    }

    // Typed text that reads as no length acts as 0: the circle of radius 0
    // meets nothing and the tool ends without a line; a length beyond the
    // model's range is refused and the step stays.
    struct Typed {
        const char* text;
        int step;
    } typed[] = {{"abc", 0}, {"/2", 0}, {"-", 0}, {"0", 0}, {"99999999", 1}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {1000, 1000});
        Rest({5000, 3000});
        Type(m_tool, t.text);
        Click(m_tool, {5000, 3000});
        EXPECT_EQ(m_tool.m_nStep, t.step);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

TEST_F(CompassesTool, OnAGradedTurnedPieceTheBorderIsClosedAndTheLineAnAssistantCurve) {
    // A square piece turned 30 degrees whose right side moves 500 per size.
    CGPattern* piece = Piece({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, {20000, 0}, M_PI / 6, 500);
    auto at = [&](CPoint p) { return m_style->ScreenToModel(piece->PatternToScreen(p.x, p.y)); };
    const std::vector<BYTE> before = Bytes();
    // From the corner (4000, 0), radius 50 mm meets the top side at (1000,
    // 4000) and the closing side x = 0 at (0, 3000); the click is nearer the latter.
    Click(m_tool, at({4000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pPiece, piece);
    Rest(at({0, 2500}));
    Type(m_tool, "50");
    Click(m_tool, at({0, 2500}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    auto curves = Primitives<CGAssistantCurve>(piece);
    ASSERT_EQ(curves.size(), 1u);
    CGDPLine* made = curves[0]->GetLine();
    ASSERT_NE(made, nullptr);
    std::vector<CPoint> ends;
    for (CGDPPoint* p : NodePoints(made)) ends.push_back(p->GetPos(1));
    EXPECT_EQ(ends, (std::vector<CPoint>{{4000, 0}, {0, 3000}}));
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(piece->IsInSize(s, curves[0]));
    // The end's point is made hidden, with this position in every size.
    CGDPPoint* end = NodePoints(made)[1];
    EXPECT_EQ(end->IsVisible(), 0);
    EXPECT_EQ(end->GetPos(0), CPoint(0, 3000));
    EXPECT_EQ(end->GetPos(2), CPoint(0, 3000));
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CompassesTool, ThePensDragFromAPointToALineStartsTheSingleCompass) {
    m_draft.m_tools[ID_TOOL_IPEN] = &m_pen;
    m_runner.ExpectDialog<CCompassLengthDlg>(IDD_COMPASS_LENGTH, [&](CCompassLengthDlg& dlg) {
        dlg.m_strLength = "50";
        dlg.OnChangeLength();
        dlg.OnOK();
    });
    DragPx(m_pen, Px({1000, 1000}), Px({5000, 3000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(NewLines(), (Lines{{{1000, 1000}, {5000, 4000}}}));
    // The pen is itself again.
    EXPECT_EQ(m_pen.GetHelper(), nullptr);
    EXPECT_EQ(m_tool.GetOwner(), nullptr);
}

}  // namespace
