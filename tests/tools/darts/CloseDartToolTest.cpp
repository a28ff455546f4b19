// Closing a dart by turning the border onto it, on a piece of three graded
// sizes turned 30 degrees: the section between the fixed point and the leg
// turns about the apex with the mouse, lands on the other leg and takes the
// dart out; in one size only it waits for every size to close; the width
// dialog reshapes or closes it; every way out leaves the style's bytes and the
// undo list as they were; three points make a new dart; Shift hands over to
// the smoothing tool once.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/darts/MergeDartsDlg.h"
#include "tools/darts/CloseDart.h"
#include "tools/darts/SmoothDartPleat.h"
#include "widgets/grid/SizeValueGrid.h"

#include <cmath>
#include <vector>

namespace closedart {

double Dist(CPoint a, CPoint b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

class CloseDartTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_classTools[CTCloseDart::kClassName] = &m_tool;
        m_draft.m_classTools[CTSmoothDartPleat::kClassName] = &m_smooth;
        m_draft.m_pCurrent = &m_tool;
        m_tool.Activate();
        // 200 x 100 mm, the right side 5 mm wider a size; a dart 20 mm wide
        // at 80-100 mm on the bottom edge, its apex 60 mm up.
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_piece->SetPlacement(1, CPoint(5000, 3000), CPoint(0, 0), M_PI / 6);
        m_border = new CGBorder(m_piece);
        m_piece->AddPrimitive(m_border);
        m_piece->AddToSize(-1, m_border);
        m_ctrl.clear();
        const struct {
            CPoint at;
            int type, grow;
        } points[] = {{{0, 0}, CPT_CORNER, 0},           {{8000, 0}, CPT_OPENING_FIRST, 0},
                      {{10000, 0}, CPT_OPENING_SECOND, 0}, {{20000, 0}, CPT_CORNER, 500},
                      {{20000, 10000}, CPT_CORNER, 500},   {{0, 10000}, CPT_CORNER, 0}};
        for (const auto& b : points) {
            auto* c = new CGPCtrlPoint(m_border);
            c->m_nType = b.type;
            c->m_bGrading = 1;
            c->m_pPoint = NewPoint(b.at, b.grow);
            m_border->AddCtrlPointTail(c, 0);
            m_ctrl.push_back(c);
        }
        m_border->SetModified(-1);
        CGDPPoint* apex = NewPoint({9000, 6000});
        auto* leg = new CGDPLine(m_piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {m_ctrl[1]->m_pPoint, apex}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        leg->SetNodes(nodes);
        m_piece->AddCtrlPoint(leg);
        m_dart = new CGVDart(m_piece);
        m_dart->SetParams(CVDartParams{m_border, m_ctrl[1]->m_pPoint, m_ctrl[2]->m_pPoint, apex, leg, 1500});
        m_piece->AddPrimitive(m_dart);
        m_piece->AddToSize(-1, m_dart);
    }
    void TearDown() override {
        m_tool.Reset();
        m_smooth.Reset();
        g_MatchOneSize = 0;
        DraftBytesTest::TearDown();
    }
    CGDPPoint* NewPoint(CPoint at, int grow = 0) {
        auto* p = new CGDPPoint(m_piece, 0, 1);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + grow * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    CPoint PxOf(CPoint at) const { return Piece()->PatternToScreen(at.x, at.y); }
    void MoveOn(CPoint at) { m_tool.OnMouseMove(0, PxOf(at)); }
    void ClickOn(CPoint at) {
        MoveOn(at);
        m_tool.OnLButtonDown(MK_LBUTTON, PxOf(at));
        m_tool.OnLButtonUp(0, PxOf(at));
    }
    // The fixed point top right, the dart's second leg: the section is the
    // leg and the bottom right corner.
    void StartTurning() {
        ClickOn({20000, 10000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        ClickOn({10000, 0});
        ASSERT_EQ(m_tool.m_nStep, 2);
    }
    CGPattern* Piece() const { return m_style->GetPatternAt(0); }
    std::vector<CGPCtrlPoint*> Ctrl() const {
        std::vector<CGPCtrlPoint*> out;
        CGPPrimitive* found = nullptr;
        Piece()->FindInSize(1, PK_BORDER, &found);
        auto* border = static_cast<CGPCurve*>(found);
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
        return out;
    }
    int Darts() const {
        int n = 0;
        for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;)
            if (dynamic_cast<CGVDart*>(Piece()->GetNextPrimitive(pos))) ++n;
        return n;
    }
    // Where the corner right of the dart lands when the leg turns onto the
    // other leg about the apex in a size.
    CPoint TurnedCorner(int size) const {
        const double angle = std::atan2(-6000.0, -1000.0) - std::atan2(-6000.0, 1000.0);
        const CPoint c(20000 + 500 * (size - 1), 0);
        const double dx = c.x - 9000.0, dy = c.y - 6000.0;
        return CPoint(int(std::lround(9000 + dx * std::cos(angle) - dy * std::sin(angle))),
                      int(std::lround(6000 + dx * std::sin(angle) + dy * std::cos(angle))));
    }
    void AnswerWidths(int width, bool ok) {
        m_runner.ExpectDialog<CMergeDartsDlg>(IDD_MERGE_DARTS, [=, this](CMergeDartsDlg& d, CScriptDialogSite&) {
            std::vector<int> widths(d.m_NewWidths.size(), width);
            m_tool.ApplyDartWidths(widths);
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }

    CTCloseDart m_tool;
    CTSmoothDartPleat m_smooth;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    std::vector<CGPCtrlPoint*> m_ctrl;
    CGVDart* m_dart = nullptr;
};

// In the base size the section turns in every size: the leg lands on the
// other leg, the click takes the dart and the leg's control point out, and
// one entry holds the bytes of before.
TEST_F(CloseDartTool, TheSectionTurnsOntoTheOtherLegAndTheDartGoes) {
    const std::vector<BYTE> before = Bytes();
    StartTurning();
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    // Half way there the section has turned, not stretched.
    MoveOn({9000, 500});
    const CPoint leg = m_ctrl[2]->m_pPoint->GetPos(1);
    EXPECT_NEAR(Dist(leg, {9000, 6000}), Dist({10000, 0}, {9000, 6000}), 2.0);
    EXPECT_LT(leg.x, 10000);
    // Past the other leg it shows closed, not turned over.
    MoveOn({6000, 3000});
    for (int s = 0; s < 3; ++s) EXPECT_EQ(m_ctrl[2]->m_pPoint->GetPos(s), CPoint(8000, 0)) << s;
    ClickOn({8000, 0});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Darts(), 0);
    const std::vector<CGPCtrlPoint*> ctrl = Ctrl();
    ASSERT_EQ(ctrl.size(), 5u);
    EXPECT_EQ(ctrl[1]->m_nType, CPT_CORNER);
    for (int s = 0; s < 3; ++s) EXPECT_LE(Dist(ctrl[2]->m_pPoint->GetPos(s), TurnedCorner(s)), 1.5) << s;
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(m_bytes.m_nRollBacks, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.back() == before);
}

// Esc, the in-tool undo and the width dialog's Cancel after the section has
// turned: the entry is taken back; the bytes and the undo list are as before.
TEST_F(CloseDartTool, EveryWayOutLeavesTheBytesAndNoEntry) {
    const struct {
        const char* what;
        int how;  // 0 Esc, 1 undo step, 2 the dialog's Cancel
    } cases[] = {{"Esc", 0}, {"undo step", 1}, {"the width dialog's Cancel", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<BYTE> before = Bytes();
        StartTurning();
        MoveOn({9000, 500});
        EXPECT_FALSE(Bytes() == before);  // the section has turned
        if (c.how == 0) {
            m_tool.Cancel();
        } else if (c.how == 1) {
            EXPECT_EQ(m_tool.CanUndoStep(), 1);
            m_tool.UndoStep();
        } else {
            AnswerWidths(500, false);
            ClickOn({15000, 5000});
            EXPECT_EQ(m_runner.PendingScripts(), 0u);
        }
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(Bytes() == before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

// Typed widths: 0 in every size closes the dart and OK takes it out; 5 mm
// reshapes it in every size and keeps it.
TEST_F(CloseDartTool, TheWidthDialogReshapesOrClosesTheDart) {
    StartTurning();
    AnswerWidths(0, true);
    ClickOn({15000, 5000});
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(Darts(), 0);
    EXPECT_EQ(Ctrl().size(), 5u);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);

    TearDown();
    SetUp();
    StartTurning();
    AnswerWidths(500, true);
    ClickOn({15000, 5000});
    EXPECT_EQ(Darts(), 1);
    const std::vector<CGPCtrlPoint*> ctrl = Ctrl();
    ASSERT_EQ(ctrl.size(), 6u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_NEAR(Dist(ctrl[1]->m_pPoint->GetPos(s), ctrl[2]->m_pPoint->GetPos(s)), 500, 2.0) << s;
        // The leg stays on its circle about the apex.
        EXPECT_NEAR(Dist(ctrl[2]->m_pPoint->GetPos(s), {9000, 6000}), Dist({10000, 0}, {9000, 6000}), 2.0) << s;
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
}

// Editing one size only: only that size turns, and the dart stays while it is
// open in the others; the section of the others never moves.
TEST_F(CloseDartTool, InOneSizeOnlyThatSizeTurnsAndTheDartStays) {
    g_MatchOneSize = 1;
    StartTurning();
    MoveOn({8000, 0});
    EXPECT_EQ(m_ctrl[2]->m_pPoint->GetPos(1), CPoint(8000, 0));
    for (int s : {0, 2}) {
        EXPECT_EQ(m_ctrl[2]->m_pPoint->GetPos(s), CPoint(10000, 0)) << s;
        EXPECT_EQ(m_ctrl[3]->m_pPoint->GetPos(s), CPoint(20000 + 500 * (s - 1), 0)) << s;
    }
    ClickOn({8000, 0});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Darts(), 1);
    EXPECT_EQ(Ctrl().size(), 6u);
}

// Three control points in turn make a V-dart whose tip lies between its legs
// going forward from the first: legs typed 32 and 64, one entry.
TEST_F(CloseDartTool, ThreePointsMakeANewDart) {
    // Two more points on the top edge, the tip between them.
    auto add = [&](CPoint at, int after) {
        auto* c = new CGPCtrlPoint(m_border);
        c->m_nType = CPT_CORNER;
        c->m_bGrading = 1;
        c->m_pPoint = NewPoint(at);
        m_border->InsertCtrlPointAfter(m_border->FindCtrlPoint(m_ctrl[static_cast<size_t>(after)]), c, 0);
        return c;
    };
    CGPCtrlPoint* tip = add({10000, 10000}, 4);
    CGPCtrlPoint* later = add({6000, 10000}, 4);  // now the order is 4, later, tip, 5
    m_border->SetModified(-1);
    (void)tip;
    (void)later;
    // Forward from the picked leg the fixed point comes before the tip: the legs swap.
    ClickOn({6000, 10000});
    ClickOn({20000, 10000});
    ASSERT_EQ(m_tool.m_nStep, 3);
    ClickOn({10000, 10000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Darts(), 2);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CGVDart* made = nullptr;
    for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;)
        if (auto* d = dynamic_cast<CGVDart*>(Piece()->GetNextPrimitive(pos))) made = d;
    CVDartParams params;
    made->GetParams(&params);
    EXPECT_EQ(params.legStart->GetPos(1), CPoint(6000, 10000));
    EXPECT_EQ(params.legEnd->GetPos(1), CPoint(20000, 10000));
    EXPECT_EQ(params.apex->GetPos(1), CPoint(10000, 10000));
    const std::vector<CGPCtrlPoint*> ctrl = Ctrl();
    EXPECT_EQ(ctrl[5]->m_nType, CPT_OPENING_FIRST);
    EXPECT_EQ(ctrl[4]->m_nType, CPT_OPENING_SECOND);
    // Missing or repeated points make nothing.
    EXPECT_EQ(m_tool.CreateBorderVDart(ctrl[0], ctrl[0], ctrl[1]), 0);
    EXPECT_EQ(m_tool.CreateBorderVDart(ctrl[0], nullptr, ctrl[1]), 0);
}

// While the tip of a new dart is sought, the two legs and the cursor are
// joined by one open polyline, one pixel wider than the tool's lines.
TEST_F(CloseDartTool, TheNewDartsRubberPathIsOnePixelWider) {
    ClickOn({0, 10000});
    ClickOn({20000, 10000});
    ASSERT_EQ(m_tool.m_nStep, 3);
    const float saved = g_LineThickness;
    for (float thickness : {0.0f, 1.0f}) {
        SCOPED_TRACE(thickness);
        g_LineThickness = thickness;
        MoveOn({10000, 4000});
        CRecordingDC drawn;
        m_tool.Draw(&drawn);
        CPointList path;
        path.AddTail(m_tool.m_pLeg->m_pPoint->GetPos(m_tool.m_nWorkSize));
        path.AddTail(m_tool.m_PickState.m_Pick.m_pt);
        path.AddTail(m_tool.m_pOtherLeg->m_pPoint->GetPos(m_tool.m_nWorkSize));
        CMarkProbe<CTCloseDart> probe;
        CRecordingDC expected;
        probe.DrawPointList(m_piece, &expected, path, 0, 1.0f + thickness, g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, expected));
    }
    g_LineThickness = saved;
}

// Shift at the first step hands over to the smoothing tool, whose Shift hands
// back; a press repeated while Shift is held does nothing more.
TEST_F(CloseDartTool, ShiftSwitchesToTheSmoothingToolAndBack) {
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_draft.m_pCurrent, &m_smooth);
    m_smooth.OnShiftDown();
    EXPECT_EQ(m_draft.m_pCurrent, &m_tool);
    // Past the first step Shift switches nothing, and a repeat is refused.
    ClickOn({20000, 10000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_draft.m_pCurrent, &m_tool);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.OnShiftUp(), 0);
}


// Closing the dart gives the border a new shape: its seam-line copy goes (it
// would keep the open dart), and the piece is named to the program, which
// tells the user.
TEST_F(CloseDartTool, ClosingDropsTheSeamLineCopyAndSaysSo) {
    m_piece->m_strName = "Front";
    SeamLineCopy(m_piece, 1000);
    const CSeamLineDropWatch watch;
    StartTurning();
    MoveOn({6000, 3000});
    ClickOn({8000, 0});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Darts(), 0);
    EXPECT_EQ(m_border->GetSeamLinePartner(), nullptr);
    ASSERT_FALSE(watch.Names().empty());
    for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Front");
}

}  // namespace closedart
