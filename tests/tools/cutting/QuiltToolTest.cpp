// The quilting tool on the tool harness: the whole border from a click inside
// the piece, a boundary of straight ranges closing within 0.1 mm, an
// assistant curve as the first range, the reference line, values that make
// no lines, the edit and the removal by a right click, and the steps back.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/kinds/GQuiltLines.h"
#include "model/piece/GBorder.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/cutting/LinePatternDialogs.h"
#include "tools/cutting/Quilt.h"

namespace {

class QuiltTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_tool.Activate();
        m_piece = Piece({{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}}, CPoint(0, 0), 0.0, 200);
    }
    void TearDown() override {
        m_tool.Deactivate();
        DraftTest::TearDown();
    }
    std::vector<CGQuiltLines*> Quilts() const { return Primitives<CGQuiltLines>(m_piece); }
    // Dialog 755 answered with a pattern and its distances (mm).
    void Answer(int straightIndex, int curveIndex, const char* a, const char* b, const char* c = "8") {
        m_runner.ExpectDialog<CQuiltDlg>(IDD_QUILT, [=](CQuiltDlg& dlg) {
            dlg.m_nStraightIndex = straightIndex;
            dlg.m_nCurveIndex = curveIndex;
            dlg.m_strA = a;
            dlg.m_strB = b;
            dlg.m_strC = c;
            dlg.m_strWaveHeight = "4";
            dlg.OnOK();
        });
    }
    // The reference line from corner 0 to corner 1.
    void ReferenceLine() {
        Click(m_tool, kCorner[0]);
        Click(m_tool, kCorner[1]);
    }
    void ExpectLinesInEverySize(CGQuiltLines* quilt) {
        for (int s = 0; s < 3; ++s) {
            CGPolyPartList lines;
            quilt->GetLines(s, &lines);
            EXPECT_GT(lines.GetCount(), 0) << "size " << s;
        }
    }

    static constexpr CPoint kCorner[4] = {{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}};
    CTQuilt m_tool;
    CMarkProbe<CTQuilt> m_probe;
    CGPattern* m_piece = nullptr;
};

// A click inside the piece takes the whole border; a reference line shorter
// than 0.1 mm is refused; the dialog's lines are made in every size with one
// undo entry of the bytes before, and the values remembered.
TEST_F(QuiltTool, InsideThePieceTakesTheWholeBorder) {
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, {3000, 2500});
    EXPECT_EQ(m_tool.m_nStep, 3);
    ASSERT_EQ(m_tool.m_Ranges.size(), 1u);
    EXPECT_NE(m_tool.m_Ranges[0]->m_pCurve, nullptr);
    Click(m_tool, kCorner[0]);
    Click(m_tool, kCorner[0]);  // the same point: still waiting
    EXPECT_EQ(m_tool.m_nStep, 4);
    Answer(7, 2, "2", "3");
    Click(m_tool, kCorner[1]);
    ASSERT_EQ(Quilts().size(), 1u);
    CGQuiltLines* quilt = Quilts().front();
    const CQuiltParams& p = quilt->Params();
    EXPECT_EQ(p.straightPattern, 64);
    EXPECT_EQ(p.curvePattern, 2);
    EXPECT_EQ(p.offsetA, 200);
    EXPECT_EQ(p.offsetB, 300);
    EXPECT_EQ(p.spacing, 800);
    EXPECT_EQ(p.crossing, 0);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(m_piece->IsInSize(s, quilt));
    ExpectLinesInEverySize(quilt);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    EXPECT_EQ(g_QuiltOption4, 2 * 10000);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Quilting lines leave the border's shape alone: its seam-line copy and the
// notch on it stay, point for point, in every size.
TEST_F(QuiltTool, TheSeamLineCopyStays) {
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(m_piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(m_piece, copy);
    const std::vector<std::vector<CPoint>> was = CtrlPositions(copy);
    Click(m_tool, {3000, 2500});
    Click(m_tool, kCorner[0]);
    Answer(7, 2, "2", "3");
    Click(m_tool, kCorner[1]);
    ASSERT_EQ(Quilts().size(), 1u);
    auto* border = dynamic_cast<CGBorder*>(m_piece->GetPrimitiveAt(0));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetSeamLinePartner(), copy);
    EXPECT_EQ(CtrlPositions(copy), was);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(m_piece->IsInSize(s, copy) && m_piece->IsInSize(s, notch)) << s;
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// Three straight ranges between control points close when the third ends
// within 0.1 mm of the first one's start; a step back takes the last range.
TEST_F(QuiltTool, StraightRangesCloseTheBoundary) {
    Click(m_tool, kCorner[0]);
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, kCorner[1]);
    Click(m_tool, kCorner[2]);
    EXPECT_EQ(m_tool.m_Ranges.size(), 2u);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_tool.CanUndoStep());
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.m_Ranges.size(), 1u);
    EXPECT_EQ(m_tool.m_pStart, m_tool.m_Ranges[0]->m_pEnd);
    Click(m_tool, kCorner[2]);
    Click(m_tool, kCorner[0]);
    EXPECT_EQ(m_tool.m_Ranges.size(), 3u);
    EXPECT_EQ(m_tool.m_nStep, 3);
    for (const CGCurveRange* r : m_tool.m_Ranges) {
        EXPECT_EQ(r->m_pCurve, nullptr);
        EXPECT_EQ(r->m_pLine, nullptr);
    }
    Answer(1, 0, "0", "0");
    ReferenceLine();
    ASSERT_EQ(Quilts().size(), 1u);
    ExpectLinesInEverySize(Quilts().front());
    EXPECT_TRUE(m_runner.Problems().empty());
}

// An assistant curve clicked first is a range in its full length; the next
// range starts at its end node.
TEST_F(QuiltTool, AssistantCurveAsFirstRange) {
    CGAssistantCurve* curve = AddPieceLine(m_piece, {{{1500, 1500}}, {{3000, 3000}}, {{4500, 1500}}});
    Click(m_tool, {2250, 2250});
    ASSERT_EQ(m_tool.m_Ranges.size(), 1u);
    EXPECT_EQ(m_tool.m_Ranges[0]->m_pLine, curve->GetLine());
    EXPECT_EQ(m_tool.m_nStep, 1);
    ASSERT_NE(m_tool.m_pStart, nullptr);
    EXPECT_EQ(m_tool.m_pStart->GetPos(1), CPoint(4500, 1500));
    EXPECT_EQ(m_tool.m_Ranges[0]->m_pEnd, m_tool.m_pStart);
}

// Values that make no lines create nothing and leave no entry: a pair with
// A = 0, a wave without height, both patterns none; a cancelled dialog too.
TEST_F(QuiltTool, ValuesThatMakeNoLines) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* name;
        int straight, curve;
        const char* a;
        bool cancel;
    } cases[] = {{"code 4 with A = 0", 3, 0, "0", false},
                 {"three lines with B = 0", 7, 0, "2", false},
                 {"both none", 0, 0, "2", false},
                 {"cancelled", 7, 0, "2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(m_tool, {3000, 2500});
        m_runner.ExpectDialog<CQuiltDlg>(IDD_QUILT, [&](CQuiltDlg& dlg) {
            dlg.m_nStraightIndex = c.straight;
            dlg.m_nCurveIndex = c.curve;
            dlg.m_strA = c.a;
            dlg.m_strB = "0";
            if (c.cancel) dlg.OnCancel();
            else dlg.OnOK();
        });
        ReferenceLine();
        EXPECT_TRUE(Quilts().empty());
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_tool.m_nStep, 0);
    }
    // Without ranges the step back is the document's: the tool has none.
    EXPECT_FALSE(m_tool.CanUndoStep());
    EXPECT_EQ(m_tool.UndoStep(), 0);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// A right click on quilting: an edit that makes no lines changes nothing; an
// edit changes it in one entry; both patterns none remove it.
TEST_F(QuiltTool, EditAndRemoveByRightClick) {
    Click(m_tool, {3000, 2500});
    Answer(1, 0, "0", "0", "10");
    ReferenceLine();
    ASSERT_EQ(Quilts().size(), 1u);
    CGQuiltLines* quilt = Quilts().front();
    CGPolyPartList lines;
    quilt->GetLines(1, &lines);
    ASSERT_GT(lines.GetCount(), 0);
    const CPointList& first = lines.GetHead().m_points;
    const CPoint a = first.GetHead(), b = first.GetTail();
    const CPoint onLine((a.x + b.x) / 2, (a.y + b.y) / 2);
    m_bytes.m_entries.clear();
    const std::vector<BYTE> before = Bytes();

    Answer(3, 0, "0", "0");  // two lines without A: refused
    RightClick(m_tool, onLine);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());

    m_runner.ExpectDialog<CQuiltDlg>(IDD_QUILT, [](CQuiltDlg& dlg) {
        EXPECT_EQ(dlg.m_strC, "10");
        dlg.m_strC = "5";
        dlg.OnOK();
    });
    RightClick(m_tool, onLine);
    ASSERT_EQ(Quilts().size(), 1u);
    EXPECT_EQ(Quilts().front()->Params().spacing, 500);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ExpectLinesInEverySize(Quilts().front());

    Answer(0, 0, "0", "0");
    quilt = Quilts().front();
    quilt->GetLines(1, &lines);
    const CPointList& again = lines.GetHead().m_points;
    RightClick(m_tool, CPoint((again.GetHead().x + again.GetTail().x) / 2, (again.GetHead().y + again.GetTail().y) / 2));
    EXPECT_TRUE(Quilts().empty());
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// The way on is drawn to the cursor: after a range's start straight to it
// when no point or line lies under it; once the boundary is closed a cross
// marks the cursor until a point lies under it.
TEST_F(QuiltTool, TheWayOnIsDrawnToTheCursor) {
    auto drawn = [&] {
        CRecordingDC dc;
        m_tool.Draw(&dc);
        std::vector<std::vector<CPoint>> out;
        COLORREF pen = 0;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::SelectPen) pen = c.colour;
            if (pen == g_MarkColor1 && !c.points.empty() && c.kind != SDCCall::EKind::SelectPen) out.push_back(c.points);
        }
        return out;
    };
    auto near = [](CPoint a, CPoint b, int tol) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; };
    const CPoint inside(3000, 2500);
    Click(m_tool, kCorner[0]);
    ASSERT_EQ(m_tool.m_nStep, 1);
    Move(m_tool, inside);
    bool rubber = false;
    for (const std::vector<CPoint>& points : drawn())
        rubber |= points.size() >= 2 && near(points.front(), Px(kCorner[0]), 1) && near(points.back(), Px(inside), 1);
    EXPECT_TRUE(rubber) << "a straight line from the start to the cursor";
    Click(m_tool, kCorner[1]);
    Click(m_tool, kCorner[2]);
    Click(m_tool, kCorner[0]);
    ASSERT_EQ(m_tool.m_nStep, 3);
    Move(m_tool, inside);
    int atCursor = 0;
    for (const std::vector<CPoint>& points : drawn()) atCursor += near(points.front(), Px(inside), 20) ? 1 : 0;
    EXPECT_GT(atCursor, 0) << "a cross at the cursor";
    // The reference line's second point is sought the same way.
    Click(m_tool, kCorner[1]);
    ASSERT_EQ(m_tool.m_nStep, 4);
    Move(m_tool, inside);
    rubber = false;
    atCursor = 0;
    for (const std::vector<CPoint>& points : drawn()) {
        rubber |= points.size() >= 2 && near(points.front(), Px(kCorner[1]), 1) && near(points.back(), Px(inside), 1);
        atCursor += near(points.front(), Px(inside), 20) ? 1 : 0;
    }
    EXPECT_TRUE(rubber) << "the reference line from its start to the cursor";
    EXPECT_GT(atCursor, 0) << "a cross at the cursor";
}

// Over empty paper at the start an X mark stands at the cursor; a click
// inside a piece takes its border in the size whose outline holds the click
// (here only the largest size, the piece growing 10 mm a size to the right).
TEST_F(QuiltTool, TheStartMarksEmptyPaperAndTakesTheBorderOfTheSizeClickedIn) {
    const CPoint paper(20000, 20000);
    Move(m_tool, paper);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_nKind, PICK_FREE);
    EXPECT_EQ(m_tool.m_PickState.m_Pick.m_pPiece, nullptr);
    CRecordingDC drawn, cross;
    m_tool.Draw(&drawn);
    const CPoint at = m_style->ScreenToModel(Px(paper));
    m_probe.DrawXMark(nullptr, &cross, at.x, at.y, g_MarkColor1, g_PointMarkSize2);
    EXPECT_TRUE(DrawsWithin(drawn, cross));
    EXPECT_EQ(m_tool.OnLButtonDown(MK_LBUTTON, Px(paper)), 0);
    EXPECT_EQ(m_tool.m_nStep, 0);

    CGPattern* grown = Piece({{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}}, CPoint(20000, 0), 0.0, 1000);
    Click(m_tool, PieceAt(grown, {5500, 2500}));
    ASSERT_EQ(m_tool.m_nStep, 3);
    EXPECT_EQ(m_tool.m_pPiece, grown);
    EXPECT_EQ(m_tool.m_nSize, 2);
    ASSERT_EQ(m_tool.m_Outlines.size(), 1u);
    CPointList outline;
    Primitives<CGBorder>(grown).front()->GetPolyline(2, &outline);
    outline.AddTail(outline.GetHead());
    EXPECT_EQ(m_tool.m_Outlines[0], outline);
}

}  // namespace
