// The parallel grading tool and its dialog on the grading harness (three
// sizes, base size S1, the design file's bytes as undo entries).
#include "PointExpect.h"
#include "GradingFixture.h"

#include "model/elements/GSize.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/grading/ParallelGradeDlg.h"
#include "tools/grading/ParallelGrade.h"
#include "tools/grading/ParallelGradeGeometry.h"
#include "widgets/grid/SizeValueGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

CPointList Points(std::initializer_list<CPoint> points) {
    CPointList out;
    for (CPoint p : points) out.AddTail(p);
    return out;
}

// Writes one text per size into a line's column (in size order).
void TypeColumn(CParallelGradeDlg& dlg, int lineIndex, const std::vector<std::string>& texts) {
    for (std::size_t s = 0; s < texts.size(); ++s) {
        int row = 0, line = 0;
        ASSERT_TRUE(dlg.CellOfSize(static_cast<int>(s), &row, &line));
        dlg.GetGrid()->SetCellText(row, CParallelGradeDlg::ColumnOfLine(lineIndex), line, texts[s]);
    }
}

std::string CellOf(CParallelGradeDlg& dlg, int lineIndex, int size) {
    int row = 0, line = 0;
    if (!dlg.CellOfSize(size, &row, &line)) return "?";
    return dlg.GetGrid()->GetCellText(row, CParallelGradeDlg::ColumnOfLine(lineIndex), line);
}

}  // namespace

// The base size is its group's base, so grade steps count from it.
class ParallelGradeTest : public GradingToolTest<CTParallelGrade> {
protected:
    void SetUp() override {
        GradingToolTest<CTParallelGrade>::SetUp();
        for (int s = 0; s < 3; ++s) m_style->GetSize(s)->SetGroupBase(s == 1);
    }
};

// A picked bottom side moves to the arrow's side (outside) by a positive
// distance and inside by a negative one; its neighbours are extended straight
// to meet it, the base size stays, the far corners stay; on a turned piece the
// same in the piece's frame. One undo entry holding the bytes of before.
TEST_F(ParallelGradeTest, BorderSegmentMovesBySignInEverySize) {
    for (const double angle : {0.0, M_PI / 6}) {
        SCOPED_TRACE(angle);
        CGPattern* piece = Rect({40000 * (angle > 0), 0}, angle);
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, PieceAt(piece, {2000, 0}));
        ASSERT_EQ(m_tool.GetPicked().size(), 1u);
        m_runner.ExpectDialog<CParallelGradeDlg>(IDD_PARALLEL_GRADE, [](CParallelGradeDlg& dlg) {
            TypeColumn(dlg, 0, {"5", "0", "-5"});
            dlg.OnOK();
        });
        RightClick(m_tool, PieceAt(piece, {2000, 1000}));
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_TRUE(m_tool.GetPicked().empty());
        const CPoint corners[4] = {{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}};
        for (int i = 0; i < 4; ++i) {
            ExpectNearPoint(Corner(piece, i)->GetPos(1), corners[i], "base " + std::to_string(i));
            for (int s : {0, 2}) {
                const int dy = i < 2 ? (s == 0 ? -500 : 500) : 0;
                ExpectNearPoint(Corner(piece, i)->GetPos(s), CPoint(corners[i].x, corners[i].y + dy),
                           "size " + std::to_string(s) + " corner " + std::to_string(i));
            }
        }
        CheckModelInEverySize();
        ASSERT_TRUE(m_bytes.RollBack());
        EXPECT_EQ(Bytes(), before);
        piece = nullptr;
    }
}

// A second click drops the segment, a box adds what it holds once; one line
// is labelled "L > 0", three "L1 > 0" .. "L3 > 0", each with three strokes.
TEST_F(ParallelGradeTest, PickingTogglesAndLabels) {
    CGPattern* piece = Rect({0, 0}, 0.0);
    Click(m_tool, PieceAt(piece, {2000, 0}));
    Click(m_tool, PieceAt(piece, {2000, 0}));
    EXPECT_TRUE(m_tool.GetPicked().empty());
    Click(m_tool, PieceAt(piece, {2000, 0}));
    m_tool.PrepareGrading();
    ASSERT_EQ(m_tool.GetLabels().size(), 1u);
    EXPECT_EQ(m_tool.GetLabels()[0].m_strText, "L > 0");
    EXPECT_EQ(m_tool.GetArrowStrokes().size(), 3u);
    // A box over the whole piece adds the other three sides, the bottom not twice.
    Press(m_tool, PieceAt(piece, {-1000, -1000}));
    Move(m_tool, PieceAt(piece, {5000, 3000}));
    Release(m_tool, PieceAt(piece, {5000, 3000}));
    ASSERT_EQ(m_tool.GetPicked().size(), 4u);
    m_tool.PrepareGrading();
    ASSERT_EQ(m_tool.GetLabels().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_tool.GetLabels()[static_cast<std::size_t>(i)].m_strText, "L" + std::to_string(i + 1) + " > 0");
    EXPECT_EQ(m_tool.GetArrowStrokes().size(), 12u);
    // The arrow of the bottom side points outside (towards negative y).
    const CPointList& shaft = m_tool.GetArrowStrokes()[0];
    EXPECT_LT(shaft.GetTail().y, shaft.GetHead().y);
    EXPECT_EQ(m_tool.UndoStep(), 1);
    EXPECT_EQ(m_tool.GetPicked().size(), 3u);
}

// The side labels are drawn as plain cursor texts are, in the size-hint
// colour, each at its own arrow.
TEST_F(ParallelGradeTest, TheSideLabelsShowInTheSizeHintColour) {
    g_MarkColor1 = RGB(255, 0, 0);
    g_SizeHintColor = RGB(0, 128, 0);
    CGPattern* piece = Rect({0, 0}, 0.0);
    Click(m_tool, PieceAt(piece, {2000, 0}));
    m_tool.PrepareGrading();
    ASSERT_EQ(m_tool.GetLabels().size(), 1u);
    CRecordingDC dc;
    m_tool.Draw(&dc);
    COLORREF textColour = 0;
    int labels = 0;
    for (const SDCCall& call : dc.GetCalls()) {
        if (call.kind == SDCCall::EKind::SetTextColor) textColour = call.colour;
        if (call.kind == SDCCall::EKind::TextOut && call.text.find("L > 0") != std::string::npos) {
            ++labels;
            EXPECT_EQ(textColour, g_SizeHintColor);
        }
    }
    EXPECT_EQ(labels, 1);
}

// Esc, the step undo, a tool switch and a cancelled dialog leave the style's
// bytes alone and push nothing.
TEST_F(ParallelGradeTest, EarlyEndsChangeNothing) {
    CGPattern* piece = Rect({0, 0}, 0.0);
    const std::vector<BYTE> before = Bytes();
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"Esc", [this] { m_tool.Cancel(); }},
        {"step undo", [this] { m_tool.UndoStep(); }},
        {"tool switch", [this] { m_tool.Deactivate(); m_tool.Activate(); }},
        {"dialog cancel", [this, piece] {
             m_runner.ExpectDialog<CParallelGradeDlg>(IDD_PARALLEL_GRADE, [](CParallelGradeDlg& dlg) {
                 TypeColumn(dlg, 0, {"5", "0", "5"});
                 dlg.OnCancel();
             });
             RightClick(m_tool, PieceAt(piece, {2000, 1000}));
         }}};
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        Click(m_tool, PieceAt(piece, {2000, 0}));
        ASSERT_EQ(m_tool.GetPicked().size(), 1u);
        end();
        EXPECT_TRUE(m_tool.GetPicked().empty());
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// An assistant curve graded as a whole: its nodes move off by the distance
// in each size along the normal; a node shared with another line that merely
// passes through keeps that line's shape; no unused copy stays in the piece.
TEST_F(ParallelGradeTest, AssistantCurveOffsetKeepsOtherLines) {
    CGPattern* piece = Rect({0, 0}, 0.0);
    CGAssistantCurve* curve = PieceLine(piece, {{1000, 1000}, {3000, 1000}}, [](CPoint p, int, int) { return p; });
    CGDPPoint* shared = NodePoints(curve->GetLine())[1];
    // Another line through the curve's end as a plain node.
    CGAssistantCurve* other = PieceLine(piece, {{3000, 1500}, {3500, 1500}}, [](CPoint p, int, int) { return p; });
    CGDCtrlPointList nodes;
    other->GetLine()->GetNodes(&nodes);
    CGDPPoint* replaced = nodes.GetHead()->m_pPoint;
    other->GetLine()->ReplaceElement(replaced, shared);
    nodes.GetHead()->m_nGrading = 0;
    shared->SetColor(RGB(0, 0, 255));
    shared->SetVisible(0);
    int pointsBefore = 0;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos; piece->GetNextCtrlPoint(pos)) ++pointsBefore;

    Click(m_tool, PieceAt(piece, {2000, 1000}));
    ASSERT_EQ(m_tool.GetPicked().size(), 1u);
    m_runner.ExpectDialog<CParallelGradeDlg>(IDD_PARALLEL_GRADE, [](CParallelGradeDlg& dlg) {
        TypeColumn(dlg, 0, {"3", "0", "-3"});
        dlg.OnOK();
    });
    RightClick(m_tool, PieceAt(piece, {500, 500}));
    const std::vector<CGDPPoint*> points = NodePoints(curve->GetLine());
    ExpectNearPoint(points[0]->GetPos(0), {1000, 700}, "start S0");
    ExpectNearPoint(points[1]->GetPos(2), {3000, 1300}, "end S2");
    ExpectNearPoint(points[1]->GetPos(1), {3000, 1000}, "end base");
    // The other line stands on a copy that stayed where it was.
    CGDPPoint* kept = NodePoints(other->GetLine())[0];
    EXPECT_NE(kept, points[1]);
    for (int s = 0; s < 3; ++s) ExpectNearPoint(kept->GetPos(s), {3000, 1000}, "kept " + std::to_string(s));
    EXPECT_EQ(kept->GetColor(), RGB(255, 255, 255)) << "the copy is a fresh white point";
    EXPECT_TRUE(kept->IsVisible());
    int pointsAfter = 0;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos; piece->GetNextCtrlPoint(pos)) ++pointsAfter;
    EXPECT_EQ(pointsAfter, pointsBefore + 1) << "one copy for the passing line, none for unused points";
}

// Joins: ends within 0.1 mm stay; a gap closes where both ends continued
// meet; a crossing trims both; parallel ends that never meet stay apart.
TEST(ParallelGradeJoin, JoinSegmentEndsCases) {
    const struct {
        const char* what;
        CPointList a, b;
        int changed;
        CPoint aEnd, bStart;
    } cases[] = {
        {"within 0.1 mm", Points({{0, 0}, {1000, 0}}), Points({{1005, 0}, {1005, 1000}}), 0, {1000, 0}, {1005, 0}},
        {"gap, continued ends meet", Points({{0, 0}, {1000, 0}}), Points({{2000, 500}, {2000, 2000}}), 1, {2000, 0},
         {2000, 0}},
        {"crossing trims both", Points({{0, 0}, {3000, 0}}), Points({{2000, -1000}, {2000, 2000}}), 1, {2000, 0},
         {2000, 0}},
        {"parallel never meet", Points({{0, 0}, {1000, 0}}), Points({{0, 500}, {1000, 500}}), 0, {1000, 0}, {0, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList a = c.a, b = c.b;
        EXPECT_EQ(JoinSegmentEnds(a, b, 100), c.changed);
        ExpectNearPoint(a.GetTail(), c.aEnd, "a's end");
        ExpectNearPoint(b.GetHead(), c.bStart, "b's start");
    }
}

// The dialog: one size group hides "所有组"; one line gives the title "L" and
// disables "各列数据相同"; an edit puts the base size's cell back to "0";
// OK hands each line its offsets from the base size.
TEST_F(ParallelGradeTest, DialogBasics) {
    struct COwner : CParallelGradeOwner {
        int lines = 1;
        std::vector<std::vector<int>> got;
        int GetGradeLineCount() const override { return lines; }
        void SetSegmentValues(int index, const std::vector<int>& values) override {
            got.resize(static_cast<std::size_t>(lines));
            got[static_cast<std::size_t>(index)] = values;
        }
    } owner;
    for (int lines : {1, 2}) {
        SCOPED_TRACE(lines);
        owner.lines = lines;
        owner.got.clear();
        CParallelGradeDlg dlg;
        CScriptDialogSite site;
        dlg.m_pOwner = &owner;
        dlg.AttachSite(&site);
        dlg.OnInitDialog();
        ASSERT_FALSE(dlg.IsEnded());
        EXPECT_FALSE(site.Control(IDC_PG_ALL_GROUPS).visible);
        EXPECT_EQ(site.Control(IDC_PG_SAME_COLUMNS).enabled, lines > 1);
        EXPECT_EQ(dlg.GetGrid()->GetCellText(0, 2, 0), lines == 1 ? "L" : "L1");
        TypeColumn(dlg, 0, {"2", "7", "-3"});
        dlg.GetGrid()->SetCurrentCell(1, 2, 0);
        dlg.OnGridTextChanged(dlg.GetGrid());
        EXPECT_EQ(CellOf(dlg, 0, 1), "0");
        dlg.OnOK();
        EXPECT_EQ(dlg.GetResult(), IDOK);
        ASSERT_EQ(owner.got.size(), static_cast<std::size_t>(lines));
        EXPECT_EQ(owner.got[0], (std::vector<int>{200, 0, -300}));
    }
    // Without lines the dialog ends at once as cancelled.
    owner.lines = 0;
    CParallelGradeDlg dlg;
    CScriptDialogSite site;
    dlg.m_pOwner = &owner;
    dlg.AttachSite(&site);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
}

// Even fill ("均码") on five sizes whose group base is the middle one: the
// absolute form steps by distance from the group base, the relative form
// repeats the value, mirrored across the group base; "各列数据相同" copies
// the column; the form change keeps the offsets.
TEST_F(ParallelGradeTest, DialogFills) {
    m_style->InsertSize(3, "S3", RGB(30, 0, 0), 1, "", 0);
    m_style->InsertSize(4, "S4", RGB(40, 0, 0), 1, "", 0);
    m_style->SetBaseSize(2);
    for (int s = 0; s < 5; ++s) m_style->GetSize(s)->SetGroupBase(s == 2);
    struct COwner : CParallelGradeOwner {
        std::vector<std::vector<int>> got{{}, {}};
        int GetGradeLineCount() const override { return 2; }
        void SetSegmentValues(int index, const std::vector<int>& values) override {
            got[static_cast<std::size_t>(index)] = values;
        }
    } owner;
    const struct {
        const char* what;
        int form;
        int size;
        std::vector<std::string> want;
        std::vector<int> offsets;
    } cases[] = {
        {"absolute, just before the base", 1, 1, {"20", "10", "0", "-10", "-20"}, {2000, 1000, 0, -1000, -2000}},
        {"absolute, just after the base", 1, 3, {"-20", "-10", "0", "10", "20"}, {-2000, -1000, 0, 1000, 2000}},
        {"relative, before the base", 0, 1, {"10", "10", "0", "-10", "-10"}, {2000, 1000, 0, -1000, -2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CParallelGradeDlg dlg;
        CScriptDialogSite site;
        dlg.m_pOwner = &owner;
        dlg.m_nForm = c.form;
        dlg.m_bUniform = 1;
        dlg.m_bSameColumns = 1;
        dlg.AttachSite(&site);
        dlg.OnInitDialog();
        int row = 0, line = 0;
        ASSERT_TRUE(dlg.CellOfSize(c.size, &row, &line));
        dlg.GetGrid()->SetCellText(row, 2, line, "10");
        dlg.GetGrid()->SetCurrentCell(row, 2, line);
        dlg.OnGridTextChanged(dlg.GetGrid());
        for (int s = 0; s < 5; ++s) {
            const double want = std::stod(c.want[static_cast<std::size_t>(s)]);
            EXPECT_DOUBLE_EQ(std::stod(CellOf(dlg, 0, s)), want) << "size " << s;
            EXPECT_DOUBLE_EQ(std::stod(CellOf(dlg, 1, s)), want) << "copied, size " << s;
        }
        // The other form shows the same offsets.
        const int other = 1 - c.form;
        dlg.m_nForm = other;
        dlg.OnForm();
        EXPECT_EQ(dlg.m_nForm, other);
        dlg.OnOK();
        EXPECT_EQ(owner.got[0], c.offsets);
        EXPECT_EQ(owner.got[1], c.offsets);
    }
}

// What rests on a graded border: an assistant curve tied to the graded side
// keeps its end on it, graded along the border as the border grades its
// points (here the middle of the side between its grading corners); a line
// passing through a moved corner by a plain node keeps its shape on a copy,
// while a line whose node there is a grading node follows the corner.
TEST_F(ParallelGradeTest, WhatRestsOnTheBorderFollowsOrKeepsItsShape) {
    CGPattern* piece = Rect({0, 0}, M_PI / 6);
    auto* border = BorderOf(piece);
    auto same = [](CPoint p, int, int) { return p; };
    CGAssistantCurve* tied = PieceLine(piece, {{2000, 0}, {2000, 1500}}, same);
    tied->SetParams(CAssistantEnd{TIE_FOLLOWS, border, nullptr, nullptr}, CAssistantEnd{});
    CGAssistantCurve* passing = PieceLine(piece, {{4000, 0}, {3000, 1000}}, same);
    CGAssistantCurve* following = PieceLine(piece, {{4000, 0}, {3500, 1500}}, same);
    CGDPPoint* corner = Corner(piece, 1);
    corner->SetColor(RGB(0, 0, 255));
    corner->SetVisible(0);
    for (CGAssistantCurve* curve : {passing, following}) {
        CGDCtrlPointList nodes;
        curve->GetLine()->GetNodes(&nodes);
        curve->GetLine()->ReplaceElement(nodes.GetHead()->m_pPoint, corner);
        nodes.GetHead()->m_nGrading = curve == following;
    }
    Click(m_tool, PieceAt(piece, {2000, 0}));
    m_runner.ExpectDialog<CParallelGradeDlg>(IDD_PARALLEL_GRADE, [](CParallelGradeDlg& dlg) {
        TypeColumn(dlg, 0, {"5", "0", "0"});
        dlg.OnOK();
    });
    RightClick(m_tool, PieceAt(piece, {1000, 1000}));
    ExpectNearPoint(NodePoints(tied->GetLine())[0]->GetPos(0), {2000, -500}, "tied end");
    ExpectNearPoint(NodePoints(tied->GetLine())[0]->GetPos(1), {2000, 0}, "tied end, base");
    ExpectNearPoint(corner->GetPos(0), {4000, -500}, "corner");
    CGDPPoint* kept = NodePoints(passing->GetLine())[0];
    EXPECT_NE(kept, corner);
    EXPECT_EQ(kept->GetColor(), RGB(255, 255, 255)) << "the passing line's copy is white";
    EXPECT_TRUE(kept->IsVisible()) << "and shown";
    for (int s = 0; s < 3; ++s) ExpectNearPoint(kept->GetPos(s), {4000, 0}, "passing line, size " + std::to_string(s));
    EXPECT_EQ(NodePoints(following->GetLine())[0], corner);
    CheckModelInEverySize();
}

// The border's seam-line copy and its notch stay: the copy's points beside
// the graded side move with its corners in the graded sizes, the base size and
// the far side stay.
TEST_F(ParallelGradeTest, TheSeamLineCopyFollowsTheGradedSideInEverySize) {
    CGPattern* piece = Rect({0, 0}, 0.0);
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(piece, copy);
    const std::vector<std::vector<CPoint>> was = CtrlPositions(copy);
    Click(m_tool, PieceAt(piece, {2000, 0}));
    m_runner.ExpectDialog<CParallelGradeDlg>(IDD_PARALLEL_GRADE, [](CParallelGradeDlg& dlg) {
        TypeColumn(dlg, 0, {"5", "0", "-5"});
        dlg.OnOK();
    });
    RightClick(m_tool, PieceAt(piece, {2000, 1000}));
    auto* border = dynamic_cast<CGBorder*>(BorderOf(piece));
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->GetSeamLinePartner(), copy);
    const std::vector<std::vector<CPoint>> now = CtrlPositions(copy);
    ASSERT_EQ(now.size(), 4u);
    for (std::size_t i = 0; i < now.size(); ++i)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "copy point " << i << ", size " << s);
            EXPECT_TRUE(piece->IsInSize(s, copy) && piece->IsInSize(s, notch));
            const int dy = i < 2 ? (s == 0 ? -500 : s == 2 ? 500 : 0) : 0;
            ExpectNearPoint(now[i][s], CPoint(was[i][s].x, was[i][s].y + dy), "");
        }
    CheckModelInEverySize();
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// A bottom side bent down at a straight point: offset 5 mm outside, the bent
// point moves along the bisector of its base corner (559 units for this V),
// the ends onto the extended neighbours.
TEST_F(ParallelGradeTest, InnerCornerMovesAlongItsBisector) {
    CGPattern* piece = Piece({{0, 0}, {2000, -1000}, {4000, 0}, {4000, 2000}, {0, 2000}}, {0, 0}, 0.0);
    BorderOf(piece)->GetCtrlPointByIndex(1)->m_nType = CPT_STRAIGHT;
    BorderOf(piece)->GetCtrlPointByIndex(1)->m_bGrading = 0;
    Click(m_tool, PieceAt(piece, {1000, -500}));
    ASSERT_EQ(m_tool.GetPicked().size(), 1u);
    ASSERT_EQ(m_tool.GetPicked()[0].m_CtrlPoints.size(), 3u) << "one run from corner to corner";
    m_runner.ExpectDialog<CParallelGradeDlg>(IDD_PARALLEL_GRADE, [](CParallelGradeDlg& dlg) {
        TypeColumn(dlg, 0, {"5", "0", "-5"});
        dlg.OnOK();
    });
    RightClick(m_tool, PieceAt(piece, {2000, 1000}));
    ExpectNearPoint(Corner(piece, 1)->GetPos(0), {2000, -1559}, "bent point, outside");
    ExpectNearPoint(Corner(piece, 1)->GetPos(2), {2000, -441}, "bent point, inside");
    ExpectNearPoint(Corner(piece, 1)->GetPos(1), {2000, -1000}, "base");
    // The first corner: where the left side, extended, meets the offset.
    ExpectNearPoint(Corner(piece, 0)->GetPos(0), {0, -559}, "first corner");
}
