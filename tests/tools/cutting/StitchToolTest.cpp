// The stitch-line tool on the tool harness: runs from one point (a length
// backward, forward, or the whole line), between two points, from selected
// segments joined into chains; runs cut by a new run inside them; codes 0 and
// 0 removing a run; the piece and size the selection keeps; and what Esc, a
// step back, a cancelled dialog and a tool switch leave alone.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/piece/GSeamParam.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/cutting/LinePatternDialogs.h"
#include "tools/cutting/Stitch.h"

namespace {

class StitchTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_tool.Activate();
        // A 40 x 30 mm piece with its corners as grading points, growing in
        // x by 2 mm a size, and a second piece to the right.
        m_piece = Piece({{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}}, CPoint(0, 0), 0.0, 200);
        m_other = Piece({{8000, 1000}, {12000, 1000}, {12000, 4000}, {8000, 4000}});
    }
    void TearDown() override {
        m_tool.Deactivate();
        DraftTest::TearDown();
    }
    CGPCurve* Border() const { return Primitives<CGBorder>(m_piece).front(); }
    CGPCtrlPoint* At(int index) const { return Border()->GetCtrlPointByIndex(index); }
    const CGSeamParam* Record(int index) const { return At(index)->m_pStitch; }
    // Forward / backward flags of the four corners, as "F.", ".B", "FB", "..".
    std::string Flags() const {
        std::string out;
        for (int k = 0; k < 4; ++k) {
            const CGSeamParam* r = Record(k);
            out += r && r->m_forward.m_bEnabled ? 'F' : '.';
            out += r && r->m_backward.m_bEnabled ? 'B' : '.';
            out += ' ';
        }
        return out;
    }
    // The line draws stitches in every size.
    void ExpectStitchesInEverySize() {
        for (int s = 0; s < 3; ++s) {
            CGPolyPartList parts;
            Border()->GetStitchLines(s, &parts);
            EXPECT_GT(parts.GetCount(), 0) << "size " << s;
        }
    }
    void ExpectPointDialog(std::function<void(CStitchDlg&)> script) {
        m_runner.ExpectDialog<CStitchDlg>(IDD_STITCH, [script](CStitchDlg& dlg) { script(dlg); });
    }
    void ExpectEdgesDialog(std::function<void(CStitchEdgesDlg&)> script) {
        m_runner.ExpectDialog<CStitchEdgesDlg>(IDD_STITCH_EDGES, [script](CStitchEdgesDlg& dlg) { script(dlg); });
    }
    static void Accept(CStitchEdgesDlg& dlg) { dlg.OnOK(); }
    // Both patterns none: the run goes.
    static void NoPattern(CStitchEdgesDlg& dlg) {
        dlg.m_nStraightIndex = 0;
        dlg.m_nCurveIndex = 0;
        dlg.OnOK();
    }
    void Range(CPoint from, CPoint to, std::function<void(CStitchEdgesDlg&)> script = Accept) {
        ExpectEdgesDialog(script);
        Press(m_tool, from);
        Move(m_tool, to, MK_LBUTTON);
        Release(m_tool, to);
    }

    static constexpr CPoint kCorner[4] = {{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}};
    static constexpr CPoint kEdge[4] = {{3000, 1000}, {5000, 2500}, {3000, 4000}, {1000, 2500}};
    CTSeamSticth m_tool;
    CGPattern* m_piece = nullptr;
    CGPattern* m_other = nullptr;
};

// Dialog 776 at one point: a negative length ends a run there, a positive one
// starts one, 0 stitches the whole line; one undo entry with the bytes of
// before; the runs drawn in every size; the values remembered.
TEST_F(StitchTool, RunsFromOnePoint) {
    const struct {
        const char* length;
        const char* flags;
        int stored;  // the record's length
    } cases[] = {{"-20", ".B .. .. .. ", 2000}, {"20", "F. .. .. .. ", 2000}, {"0", "F. .. .. .. ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Another run elsewhere: a whole-line run deletes it.
        ExpectPointDialog([](CStitchDlg& dlg) {
            dlg.m_strStitchLength = "10";
            dlg.OnOK();
        });
        Click(m_tool, kCorner[2]);
        m_bytes.m_entries.clear();
        const std::vector<BYTE> before = Bytes();
        bool firstOpen = false;
        ExpectPointDialog([&](CStitchDlg& dlg) {
            firstOpen = dlg.m_nStraightCode == 64 && dlg.m_nCurveCode == 2 && dlg.m_nWaveLength == 600;
            dlg.m_strStitchLength = c.length;
            dlg.m_strA = "3";
            dlg.OnOK();
        });
        Click(m_tool, kCorner[0]);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        EXPECT_TRUE(firstOpen);
        const std::string flags = Flags();
        EXPECT_EQ(flags.substr(0, 3), std::string(c.flags).substr(0, 3));
        const CGSeamParam* r = Record(0);
        ASSERT_NE(r, nullptr);
        const CGStitchGroup& g = c.length[0] == '-' ? r->m_backward : r->m_forward;
        EXPECT_EQ(g.m_nLength, c.stored);
        EXPECT_EQ(g.m_nDistanceA, 300);
        EXPECT_EQ(g.m_nLineType, 64);
        EXPECT_EQ(g.m_bKeepEnds, 1);
        if (c.stored == 0) {
            EXPECT_EQ(flags, c.flags);  // the other run is gone
        }
        ExpectStitchesInEverySize();
        EXPECT_EQ(g_StitchOption2, 3 * 10000);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_pPiece, nullptr);
        for (int k = 0; k < 4; ++k) {
            delete At(k)->m_pStitch;
            At(k)->m_pStitch = nullptr;
        }
        g_StitchOption2 = 0;
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Runs between points: a drag, and a release elsewhere then a click; a run
// written inside another cuts it; both codes 0 remove a run; the edges
// dialog opens on the stored values.
TEST_F(StitchTool, RunsBetweenPointsCutAndRemove) {
    Range(kCorner[0], kCorner[3]);
    EXPECT_EQ(Flags(), "F. .. .. .B ");
    ExpectStitchesInEverySize();
    // Press on a point, release elsewhere, then a click on the second point.
    ExpectEdgesDialog([](CStitchEdgesDlg& dlg) {
        EXPECT_EQ(dlg.m_nStraightCode, 64);  // the values last accepted
        dlg.OnOK();
    });
    Press(m_tool, kCorner[1]);
    Release(m_tool, {3000, 2500});
    EXPECT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, kCorner[2]);
    // Inside the run 0..3: 0's start and 3's end are cleared, their records gone.
    EXPECT_EQ(Flags(), ".. F. .B .. ");
    EXPECT_EQ(Record(0), nullptr);
    EXPECT_EQ(Record(3), nullptr);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    // Both codes 0 remove the run, records and all.
    Range(kCorner[1], kCorner[2], NoPattern);
    EXPECT_EQ(Flags(), ".. .. .. .. ");
    EXPECT_EQ(Record(1), nullptr);
    EXPECT_EQ(m_bytes.m_entries.size(), 3u);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// While the second point is sought, the first shows as the piece draws its
// control point, in the tool's size.
TEST_F(StitchTool, TheFirstPointShowsByItsOwnMark) {
    Press(m_tool, kCorner[1]);
    Release(m_tool, {3000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 1);
    CRecordingDC drawn, mark;
    m_tool.Draw(&drawn);
    At(1)->Draw(&mark, m_tool.m_nSize, m_piece->GetPlacement(), g_MarkColor1,
                m_piece->GetPlacedView(m_style->GetViewScale()));
    EXPECT_TRUE(DrawsWithin(drawn, mark));
    m_tool.Cancel();
}

// While the second point is sought, a rubber line runs from the first point
// to the cursor, over the piece as well as to a control point.
TEST_F(StitchTool, TheRubberLineFollowsTheCursorOverThePiece) {
    Press(m_tool, kCorner[1]);
    Release(m_tool, {3000, 2500});
    ASSERT_EQ(m_tool.m_nStep, 1);
    auto near = [](CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    for (CPoint cursor : {CPoint(3000, 2500), CPoint(4200, 3300), kCorner[2]}) {
        SCOPED_TRACE(::testing::Message() << cursor.x << "," << cursor.y);
        Move(m_tool, cursor);
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        const std::vector<std::vector<CPoint>> lines = PolylinesInColour(drawn, g_MarkColor1);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::vector<CPoint>& line) {
            return line.size() >= 2 && near(line[0], Px(kCorner[1])) && near(line[1], Px(cursor));
        }));
    }
    m_tool.Cancel();
}

// Stitches leave the line's shape alone: its seam-line copy and the notch on
// it stay, point for point, in every size, through a new run and its removal.
TEST_F(StitchTool, TheSeamLineCopyStays) {
    const CSeamLineDropWatch watch;
    CGSeamLine* copy = SeamLineCopy(m_piece, 1000);
    CGSeamLineNotch* notch = SeamLineNotch(m_piece, copy);
    const std::vector<std::vector<CPoint>> was = CtrlPositions(copy);
    Range(kCorner[0], kCorner[3]);
    EXPECT_EQ(Flags(), "F. .. .. .B ");
    Range(kCorner[0], kCorner[3], NoPattern);
    EXPECT_EQ(Flags(), ".. .. .. .. ");
    EXPECT_EQ(dynamic_cast<CGBorder*>(Border())->GetSeamLinePartner(), copy);
    EXPECT_EQ(CtrlPositions(copy), was);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(m_piece->IsInSize(s, copy) && m_piece->IsInSize(s, notch)) << s;
    EXPECT_TRUE(m_runner.Problems().empty());
    // The copy kept: nothing to tell.
    EXPECT_TRUE(watch.Names().empty());
}

// Segments: a second click takes one out again, and the last one out forgets
// the piece; the selection keeps its piece; a whole closed border becomes one
// whole-line run at the chain's first point; two stretches one dialog, two runs.
TEST_F(StitchTool, SegmentsJoinedIntoChains) {
    Click(m_tool, kEdge[0]);
    EXPECT_EQ(m_tool.m_Selection.size(), 1u);
    EXPECT_EQ(m_tool.m_pPiece, m_piece);
    EXPECT_GE(m_tool.m_nSize, 0);
    Click(m_tool, {10000, 1000});  // the other piece's edge: not in this piece
    EXPECT_EQ(m_tool.m_Selection.size(), 1u);
    Click(m_tool, kEdge[0]);
    EXPECT_TRUE(m_tool.m_Selection.empty());
    EXPECT_EQ(m_tool.m_pPiece, nullptr);
    EXPECT_EQ(m_tool.m_nSize, -1);

    for (CPoint e : {kEdge[2], kEdge[0], kEdge[3], kEdge[1]}) Click(m_tool, e);
    ASSERT_EQ(m_tool.m_Selection.size(), 4u);
    ExpectEdgesDialog([](CStitchEdgesDlg& dlg) {
        dlg.m_strEnd[0] = "7";
        dlg.m_bEndOn[0] = 1;
        dlg.OnOK();
    });
    RightClick(m_tool, {3000, 2500});
    EXPECT_TRUE(m_tool.m_Selection.empty());
    // The chain started with the first segment clicked: 2 -> 3 -> 0 -> 1 -> 2.
    EXPECT_EQ(Flags(), ".. .. F. .. ");
    EXPECT_EQ(Record(2)->m_backward.m_nDistanceA, 700);
    EXPECT_EQ(Record(2)->m_forward.m_nLength, 0);
    ExpectStitchesInEverySize();
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);

    Click(m_tool, kEdge[0]);
    Click(m_tool, kEdge[2]);
    ExpectEdgesDialog(Accept);
    RightClick(m_tool, {3000, 2500});
    EXPECT_EQ(Flags(), "F. .B F. .B ");
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    // A box adds segments of any piece, in one size.
    DragPx(m_tool, Px({500, 500}), Px({12500, 1500}));
    bool both[2] = {false, false};
    for (const CLineRef& segment : m_tool.m_Selection)
        both[segment.m_pCurve->GetPattern() == m_piece ? 0 : 1] = true;
    EXPECT_TRUE(both[0] && both[1]);
    EXPECT_EQ(m_tool.m_nSize, 1);
    m_tool.Cancel();
    EXPECT_EQ(m_runner.Opened().size(), 2u);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// Esc, a step back, a cancelled dialog and a tool switch leave the bytes and
// the undo list alone.
TEST_F(StitchTool, NothingLeftBehind) {
    const std::vector<BYTE> before = Bytes();
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"Esc after a point", [&] {
             Press(m_tool, kCorner[0]);
             Release(m_tool, {3000, 2500});
             m_tool.Cancel();
         }},
        {"step back over segments", [&] {
             Click(m_tool, kEdge[0]);
             Click(m_tool, kEdge[1]);
             EXPECT_TRUE(m_tool.CanUndoStep());
             m_tool.UndoStep();
             m_tool.UndoStep();
             EXPECT_FALSE(m_tool.CanUndoStep());
         }},
        {"cancelled point dialog", [&] {
             ExpectPointDialog([](CStitchDlg& dlg) { dlg.OnCancel(); });
             Click(m_tool, kCorner[1]);
         }},
        {"cancelled edges dialog on segments", [&] {
             Click(m_tool, kEdge[0]);
             Click(m_tool, kEdge[2]);
             ExpectEdgesDialog([](CStitchEdgesDlg& dlg) { dlg.OnCancel(); });
             RightClick(m_tool, {3000, 2500});
         }},
        {"tool switch", [&] {
             Click(m_tool, kEdge[0]);
             m_tool.Deactivate();
             m_tool.Activate();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_TRUE(m_tool.m_Selection.empty());
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

}  // namespace
