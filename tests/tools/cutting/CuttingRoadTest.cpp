// One road from drafting to plot without a window: four lines and an inner
// one drawn with the line tool, all picked and cut with the scissors, a
// point mark added by the completion tool, 15 mm typed on one edge and the
// range dialog with corner type 6 on another; the file's bytes read back and
// write alike; the plot draws the cut line 10 and 15 mm out; every step's
// undo entry gives back the bytes of before.
#include "DraftFixture.h"
#include "common/FabricLines.h"

#include "model/kinds/GPointMark.h"
#include "model/piece/GSeamAllowance.h"
#include "output/PlotCommand.h"
#include "output/PlotOutput.h"
#include "settings/PlotSettings.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tooldialogs/cutting/SeamDialogs.h"
#include "tools/cutting/Completion.h"
#include "tools/cutting/Seam.h"

#include <climits>
#include <regex>

namespace {

class CuttingRoad : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_draft.m_tools[ID_TOOL_SCISSORS] = &m_scissors;
        m_draft.m_classTools["CTScissors_A"] = &m_completion;
    }
    // A straight line drawn with the line tool: two clicks and a right click.
    void DrawLine(CPoint a, CPoint b) {
        Click(m_curve, a);
        Click(m_curve, b);
        RightClick(m_curve, b);
        EXPECT_EQ(m_curve.m_nStep, 0);
    }
    // The bounding box of what the plot draws with the pen down, in plotter units.
    static CRect DrawnBox(const std::string& hpgl) {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        const std::regex command(R"((PU|PD|PA)((?:-?\d+,-?\d+,?)*))");
        const std::regex pair(R"((-?\d+),(-?\d+))");
        bool down = false;
        CPoint at;
        for (auto it = std::sregex_iterator(hpgl.begin(), hpgl.end(), command); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1], args = (*it)[2];
            if (name == "PU") down = false;
            if (name == "PD") down = true;
            for (auto p = std::sregex_iterator(args.begin(), args.end(), pair); p != std::sregex_iterator(); ++p) {
                const CPoint next(std::stoi((*p)[1]), std::stoi((*p)[2]));
                if (down)
                    for (CPoint q : {at, next}) {
                        box.left = std::min(box.left, q.x);
                        box.top = std::min(box.top, q.y);
                        box.right = std::max(box.right, q.x);
                        box.bottom = std::max(box.bottom, q.y);
                    }
                at = next;
            }
        }
        return box;
    }

    CScopedDataRoot m_dataRoot;
    CTScissors_R m_scissors;
    CTScissors_A m_completion;
    CTSeam m_seam;
};

TEST_F(CuttingRoad, DraftCutSeamSaveAndPlot) {
    g_AutoSeamAllowance = 1;
    g_AutoSeamAmount = 100000;  // 10 mm all round
    std::vector<std::vector<BYTE>> befores;
    // A step pushes one undo entry holding the bytes of before; one that
    // asks for the piece information pushes a second for the dialog's OK.
    auto step = [&](const std::function<void()>& act, std::size_t pushed = 1) {
        const std::size_t entries = m_bytes.m_entries.size();
        befores.push_back(Bytes());
        act();
        ASSERT_EQ(m_bytes.m_entries.size(), entries + pushed);
        EXPECT_EQ(m_bytes.m_entries[entries], befores.back());
        for (std::size_t k = entries + 1; k < entries + pushed; ++k) befores.push_back(m_bytes.m_entries[k]);
    };
    // A 200 x 100 mm rectangle, a line across it and a point inside, drawn
    // between points placed first (a line ending in a free place would ask
    // for its length and angle).
    const CPoint corners[4] = {{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}};
    for (CPoint c : corners) Point(c);
    Point({5000, 5000});
    Point({15000, 5000});
    for (int k = 0; k < 4; ++k) step([&] { DrawLine(corners[k], corners[(k + 1) % 4]); });
    step([&] { DrawLine({5000, 5000}, {15000, 5000}); });
    CGDPPoint* mark = Point({10000, 2500});
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 5u);

    // Scissors: every line picked, the right click cuts.
    m_scissors.Activate();
    for (CGDPLine* line : lines) {
        const std::vector<CGDPPoint*> points = NodePoints(line);
        const CPoint a = points[0]->GetPos(1), b = points[1]->GetPos(1);
        Click(m_scissors, CPoint(a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3));
    }
    ASSERT_FALSE(m_scissors.m_ContourOutline.IsEmpty());
    step([&] { RightClick(m_scissors, {10000, 7000}); });
    POSITION first = m_style->GetFirstPatternPosition();
    ASSERT_NE(first, nullptr);
    CGPattern* piece = m_style->GetNextPattern(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(Primitives<CGAssistantCurve>(piece).size(), 1u);
    // The completion tool has the piece: a box round the point, a right click.
    ASSERT_EQ(m_scissors.GetHelper(), &m_completion);
    DragPx(m_scissors, Px({9500, 2000}), Px({10500, 3000}));
    EXPECT_EQ(m_completion.m_DesignItems, std::vector<CGDPPrimitive*>{mark});
    // The right click writes the point mark, then asks for the piece's name and fabrics.
    m_runner.ExpectDialog<CPatternInfoDlg>(IDD_PIECE_INFO, [](CPatternInfoDlg& dlg) {
        dlg.m_Fields.m_strName = "Front";
        TypeFabricLines(dlg, {{"Wool", "2"}, {"", ""}});
        dlg.OnOK();
    });
    step([&] { RightClick(m_scissors, {10000, 7000}); }, 2);
    ASSERT_EQ(Primitives<CGPointMark>(piece).size(), 1u);
    EXPECT_EQ(piece->m_strName, "Front");
    EXPECT_EQ(piece->GetPieceCount(2), 2);
    m_scissors.Deactivate();

    // Seam: 15 mm typed on the bottom edge, the range dialog on the right edge.
    m_seam.Activate();
    Type(m_seam, "15");
    m_seam.OnEnterDown();
    m_seam.OnEnterUp();
    step([&] { Click(m_seam, {8000, 0}); });
    m_seam.Deactivate();
    m_seam.Activate();
    m_runner.ExpectDialog<CSeamAllowanceDlg>(IDD_SEAM_ALLOWANCE, [](CSeamAllowanceDlg& dlg) {
        dlg.m_strStartWidth = "10";
        dlg.OnStartWidthChange();
        dlg.m_nStartCornerIndex = seamcorner::StartIndex(6);
        dlg.OnStartCorner();
        dlg.OnOK();
    });
    step([&] { Click(m_seam, {20000, 4000}); });
    m_seam.Deactivate();
    EXPECT_TRUE(m_runner.Problems().empty());
    CheckModelInEverySize();

    // The file reads back and writes alike.
    const std::vector<BYTE> bytes = Bytes();
    CReadResult read;
    std::unique_ptr<CGStyle> back = ReadStyleBytes(bytes, &read);
    ASSERT_TRUE(back);
    EXPECT_EQ(WriteStyleBytes(*back, 1), bytes);

    // The plot draws the cut line: 10 mm out on three sides, 15 mm below.
    g_ShowPieces = 1;
    g_ShowDrafting = 0;
    g_PlotCutOutline = 1;
    CStringPlotOutput out;
    CPlotCommandInput in;
    in.style = m_style;
    in.chosenSizes = {0, 1, 0};
    in.name = "road";
    in.settings.m_strDriverName = "HPGL_VL";
    in.settings.m_strOutputFolder = "/nonexistent/";
    in.draftingBounds = [] { return CRect(); };
    in.piecesBounds = [] { return CRect(-1000, -1500, 21000, 11000); };
    in.output = &out;
    const CPlotCommandResult plotted = RunPlotCommand(in);
    ASSERT_TRUE(plotted.plotted) << plotted.error;
    const CRect box = DrawnBox(out.m_bytes);
    EXPECT_NEAR(box.right - box.left, 220 * 40, 2);
    EXPECT_NEAR(box.bottom - box.top, 125 * 40, 2);

    // Every step undone gives the bytes of before, newest first.
    for (auto it = befores.rbegin(); it != befores.rend(); ++it) {
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), *it);
    }
}

}  // namespace
