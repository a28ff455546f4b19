// The rotate-dart tool on a rectangle piece of three sizes whose right side
// stands 5 mm further out a size, with an assistant line from the bottom
// edge at 80 mm to the right side at 60 mm up: clicked, its bottom end
// clicked (both ends on the border: the far end is the centre), the mouse
// turns the bottom right corner open, a click asks for the widths and OK
// makes the dart in one entry; every way out leaves bytes and undo list.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "geometry/RectMapping.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/darts/RotateDartDlg.h"
#include "tools/darts/RotateDart.h"

#include <cmath>
#include <memory>
#include <string>

namespace rotatedarttool {

class RotateDartTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_pCurrent = &m_tool;
        m_tool.Activate();
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_piece->SetPlacement(1, CPoint(5000, -8000), CPoint(0, 0), 0.0);
        auto* border = new CGBorder(m_piece);
        m_piece->AddPrimitive(border);
        m_piece->AddToSize(-1, border);
        for (auto [at, grow] : {std::pair{CPoint(0, 0), 0}, std::pair{CPoint(20000, 0), 500},
                                std::pair{CPoint(20000, 10000), 500}, std::pair{CPoint(0, 10000), 0}}) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = CPT_CORNER;
            cp->m_bGrading = 1;
            cp->m_pPoint = At(at, grow);
            border->AddCtrlPointTail(cp, 0);
        }
        border->SetModified(-1);
        if (!m_LineNodes.empty()) AddPieceLine(m_piece, m_LineNodes);
        else if (m_bReversed) AddPieceLine(m_piece, {{{20000, 6000}, {500, 0}}, {{8000, 0}}});
        else AddPieceLine(m_piece, {{{8000, 0}}, {{20000, 6000}, {500, 0}}});
    }
    void TearDown() override {
        m_tool.Reset();
        DraftBytesTest::TearDown();
    }
    CGDPPoint* At(CPoint at, int grow = 0) {
        auto* p = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + grow * (s - 1), at.y);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    CGPattern* Piece() const { return m_style->GetPatternAt(0); }
    CPoint PxOf(CPoint at) const { return Piece()->PatternToScreen(at.x, at.y); }
    void MoveOn(CPoint at) { m_tool.OnMouseMove(0, PxOf(at)); }
    void ClickOn(CPoint at) {
        MoveOn(at);
        m_tool.OnLButtonDown(MK_LBUTTON, PxOf(at));
        m_tool.OnLButtonUp(0, PxOf(at));
    }
    // The line, its bottom end, the corner turned down beside the mouth.
    void OpenTheDart() {
        ClickOn({14000, 3000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        ClickOn({8000, 0});
        ASSERT_EQ(m_tool.m_nStep, 4);
        MoveOn({9000, -3000});
    }
    int Darts() const {
        int n = 0;
        for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;)
            if (dynamic_cast<CGVDart*>(Piece()->GetNextPrimitive(pos))) ++n;
        return n;
    }
    void Answer(int width, bool ok) {
        m_runner.ExpectDialog<CRotateDartDlg>(IDD_ROTATE_DART, [=](CRotateDartDlg& d, CScriptDialogSite&) {
            if (width >= 0) {
                for (int& w : d.m_W) w = width;
                d.m_pTool->ApplyDartWidths(d.m_W, d.m_D);
                if (width == 0)
                    for (int& depth : d.m_D) depth = 0;
            }
            if (ok) d.OnOK();
            else d.OnCancel();
        });
    }

    CTRotateDart m_tool;
    CGPattern* m_piece = nullptr;
    bool m_bReversed = false;  // the line drawn from its far end to the mouth
    std::vector<CTestNode> m_LineNodes;  // another line instead
    CGDPLine* TheLine() const {
        for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;)
            if (auto* a = dynamic_cast<CGAssistantCurve*>(Piece()->GetNextPrimitive(pos))) return a->GetLine();
        return nullptr;
    }
    CPoint NodeAt(bool first, int size) const {
        CGDCtrlPointList nodes;
        TheLine()->GetNodes(&nodes);
        return (first ? nodes.GetHead() : nodes.GetTail())->m_pPoint->GetPos(size);
    }
    void MakeTheDart();
};

// While the dart is turned open, each leg is previewed as the assistant line
// turned and scaled about the apex onto that side's mouth: the curved line
// shows curved legs, not straight strokes from the apex.
TEST_F(RotateDartTool, ThePreviewDrawsBothLegsInTheLinesShape) {
    TearDown();
    m_LineNodes = {{{8000, 0}}, {{14000, 3000}, {0, 0}, NODE_CURVE}, {{20000, 6000}, {500, 0}}};
    SetUp();
    OpenTheDart();
    CGDPLine* line = nullptr;
    for (POSITION pos = m_piece->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_piece->GetNextPrimitive(pos))) line = curve->GetLine();
    ASSERT_NE(line, nullptr);
    CPointList shape;
    line->BuildSizePolyline(m_tool.m_nWorkSize, &shape);
    ASSERT_GT(shape.GetCount(), 2) << "a curved line";
    CRecordingDC drawn;
    m_tool.Draw(&drawn);
    CMarkProbe<CTRotateDart> probe;
    int legs = 0;
    for (const rotdart::CSideList* side : {&m_tool.m_Turn.m_SideA, &m_tool.m_Turn.m_SideB}) {
        const CGDCtrlPoint* mouth = m_tool.m_Turn.MouthNode(*side);
        ASSERT_NE(mouth, nullptr);
        CPointList leg;
        MapPolylineSimilar(m_tool.m_Turn.m_F, m_tool.m_Turn.m_M, mouth->m_pPoint->GetPos(m_tool.m_nWorkSize), shape, leg);
        CRecordingDC expected;
        probe.DrawPointList(m_piece, &expected, leg, 0, 1.0f + static_cast<float>(g_LineThickness), g_MarkColor1);
        EXPECT_TRUE(DrawsWithin(drawn, expected));
        ++legs;
    }
    EXPECT_EQ(legs, 2);
}

TEST_F(RotateDartTool, AClickAfterTheTurnMakesTheDartInOneEntry) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "line from its far end" : "line from the mouth");
        if (reversed) {
            TearDown();
            m_bReversed = true;
            SetUp();
        }
        MakeTheDart();
    }
}

void RotateDartTool::MakeTheDart() {
    const std::vector<BYTE> before = Bytes();
    OpenTheDart();
    EXPECT_EQ(m_draft.m_nCursor, kCursorRotateDart);
    Answer(2000, true);
    ClickOn({9000, -3000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Darts(), 1);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.back() == before) << "the entry holds the piece as it was";
    // The dart 20 mm wide in every size, the assistant line gone.
    CGVDart* dart = nullptr;
    int assistants = 0;
    for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* item = Piece()->GetNextPrimitive(pos);
        if (auto* v = dynamic_cast<CGVDart*>(item)) dart = v;
        if (item->GetKind() == PK_ASSISTANT_CURVE) ++assistants;
    }
    ASSERT_NE(dart, nullptr);
    EXPECT_EQ(assistants, 0);
    CVDartParams p;
    dart->GetParams(&p);
    for (int s = 0; s < 3; ++s)
        EXPECT_NEAR(std::hypot(double(p.legStart->GetPos(s).x - p.legEnd->GetPos(s).x),
                               double(p.legStart->GetPos(s).y - p.legEnd->GetPos(s).y)),
                    2000.0, 3.0)
            << s;
    // The dart's line runs from the mouth point into the piece either way.
    CGDCtrlPointList nodes;
    p.dartLine->GetNodes(&nodes);
    EXPECT_EQ(nodes.GetHead()->m_pPoint, p.legStart);
    EXPECT_EQ(nodes.GetTail()->m_pPoint, p.apex);
    m_tool.RollBack();
    EXPECT_TRUE(Bytes() == before);
    m_bytes.m_entries.clear();
}

TEST_F(RotateDartTool, EveryWayOutLeavesBytesAndUndoList) {
    const struct {
        const char* name;
        int way;  // 0 Esc, 1 undo step, 2 tool switch, 3 dialog cancelled, 4 OK with every size 0
    } cases[] = {{"Esc", 0}, {"undo step", 1}, {"tool switch", 2}, {"dialog cancelled", 3}, {"all zero", 4}};
    for (const auto& c : cases) {
        const std::vector<BYTE> before = Bytes();
        OpenTheDart();
        EXPECT_FALSE(Bytes() == before) << c.name << ": the side lines are in the piece";
        switch (c.way) {
        case 0: m_tool.Cancel(); break;
        case 1: m_tool.UndoStep(); break;
        case 2: m_tool.Deactivate(); break;
        case 3:
            Answer(-1, false);
            ClickOn({9000, -3000});
            break;
        case 4:
            Answer(0, true);
            ClickOn({9000, -3000});
            break;
        }
        EXPECT_TRUE(m_runner.Problems().empty()) << c.name;
        EXPECT_EQ(m_tool.m_nStep, 0) << c.name;
        EXPECT_TRUE(Bytes() == before) << c.name;
        EXPECT_TRUE(m_bytes.m_entries.empty()) << c.name;
        EXPECT_EQ(Darts(), 0) << c.name;
        m_tool.Activate();
    }
}

TEST_F(RotateDartTool, AClosedLineIsNotPickedAndAShortTurnDoesNotFinish) {
    CGAssistantCurve* curve = nullptr;
    for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;)
        if (auto* a = dynamic_cast<CGAssistantCurve*>(Piece()->GetNextPrimitive(pos))) curve = a;
    ASSERT_NE(curve, nullptr);
    curve->GetLine()->SetClosed(1);
    ClickOn({14000, 3000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    curve->GetLine()->SetClosed(0);
    ClickOn({14000, 3000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ClickOn({8000, 0});
    ASSERT_EQ(m_tool.m_nStep, 4);
    // 2 mm from the mouth: not open yet, the click does nothing.
    ClickOn({8000, -200});
    EXPECT_EQ(m_tool.m_nStep, 4);
    EXPECT_TRUE(m_runner.Problems().empty());
    // Shift swaps the turning side once a press.
    const int turning = m_tool.m_Turn.m_nRotating;
    EXPECT_EQ(m_tool.OnShiftDown(), 1);
    EXPECT_EQ(m_tool.OnShiftDown(), 0);
    EXPECT_EQ(m_tool.m_Turn.m_nRotating, 3 - turning);
    m_tool.OnShiftUp();
    m_tool.OnShiftDown();
    EXPECT_EQ(m_tool.m_Turn.m_nRotating, turning);
}

// Ends off the border: within 50 mm they are drawn onto it in every size
// (on past the end until it meets the outline), farther off the set-up fails
// and the piece is as it was.
TEST_F(RotateDartTool, LineEndsNearTheBorderAreDrawnOntoItAndFarOnesCancel) {
    struct Case {
        const char* what;
        std::vector<CTestNode> line;
        CPoint middle, clicked;
        bool drawn;
    } cases[] = {
        {"10 mm inside at each end", {{{8000, 1000}}, {{19000, 6000}, {500, 0}}}, {13500, 3500}, {8000, 1000}, true},
        {"80 mm from the left side on past its start", {{{8000, 6000}}, {{20000, 6000}, {500, 0}}}, {14000, 6000},
         {8000, 6000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        m_LineNodes = c.line;
        SetUp();
        const std::vector<BYTE> before = Bytes();
        ClickOn(c.middle);
        ASSERT_EQ(m_tool.m_nStep, 1);
        ClickOn(c.clicked);
        if (!c.drawn) {
            EXPECT_EQ(m_tool.m_nStep, 0);
            EXPECT_TRUE(Bytes() == before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            continue;
        }
        ASSERT_EQ(m_tool.m_nStep, 4);
        // Each size's line runs on past its start down to the bottom edge and
        // past its end to that size's right side (which grows 5 mm a size).
        for (int s = 0; s < 3; ++s) {
            const double run = 11000 + 500 * (s - 1);
            EXPECT_EQ(NodeAt(true, s).y, 0) << s;
            EXPECT_NEAR(NodeAt(true, s).x, 8000 - run / 5, 2) << s;
            EXPECT_EQ(NodeAt(false, s).x, 20000 + 500 * (s - 1)) << s;
            EXPECT_NEAR(NodeAt(false, s).y, 6000 + 1000 * 5000 / run, 2) << s;
        }
        m_tool.Cancel();
        EXPECT_TRUE(Bytes() == before) << "Esc takes the drawn ends back too";
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
}

// With a centre only the clicked end is drawn onto the centre's curve; the
// far end stays where it is.
TEST_F(RotateDartTool, WithACentreOnlyTheClickedEndIsDrawnOntoTheCurve) {
    TearDown();
    m_LineNodes = {{{8000, 1000}}, {{16000, 6000}}};
    SetUp();
    ClickOn({12000, 3500});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ClickOn({20000, 10000});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickOn({8000, 1000});
    ASSERT_EQ(m_tool.m_nStep, 4);
    EXPECT_EQ(m_tool.m_Turn.m_nMode, 2);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(NodeAt(true, s).y, 0) << s;
        EXPECT_NEAR(NodeAt(true, s).x, 8000 - 8000 / 5, 2) << s;
        EXPECT_EQ(NodeAt(false, s), CPoint(16000, 6000)) << s;
    }
    m_tool.Cancel();
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The centre is a control point of the border: the finish rewrites the
// border from the curve the centre lies on, so a point of the border's
// seam-line copy (10 mm out beside the corner) is not offered as one.
TEST_F(RotateDartTool, OnlyABordersControlPointBecomesACentre) {
    CGSeamLine* copy = SeamLineCopy(m_piece, 1000);
    ASSERT_NE(copy, nullptr);
    ClickOn({14000, 3000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ClickOn({21000, 11000});
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pCentre1, nullptr);
    ClickOn({20000, 10000});
    EXPECT_EQ(m_tool.m_nStep, 2);
    ASSERT_NE(m_tool.m_pCentre1, nullptr);
    EXPECT_EQ(m_tool.m_pCentre1->m_pCurve->GetKind(), PK_BORDER);
    m_tool.Cancel();
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// A style of one size: the dialog has the one row, the dart is made in it
// and nothing is graded anywhere else.
TEST_F(RotateDartTool, AStyleOfOneSizeMakesTheDartInThatSize) {
    m_style->RemoveSize(2);
    m_style->RemoveSize(0);
    m_style->SetBaseSize(0);
    m_tool.Activate();
    const std::vector<BYTE> before = Bytes();
    OpenTheDart();
    std::size_t rows = 0;
    m_runner.ExpectDialog<CRotateDartDlg>(IDD_ROTATE_DART, [&](CRotateDartDlg& d, CScriptDialogSite&) {
        rows = d.m_W.size();
        for (int& w : d.m_W) w = 2000;
        d.m_pTool->PropagateBaseWidth(0, d.m_W);
        d.m_pTool->ApplyDartWidths(d.m_W, d.m_D);
        d.OnOK();
    });
    ClickOn({9000, -3000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(Darts(), 1);
    CGVDart* dart = nullptr;
    for (POSITION pos = Piece()->GetFirstPrimitivePosition(); pos;)
        if (auto* v = dynamic_cast<CGVDart*>(Piece()->GetNextPrimitive(pos))) dart = v;
    CVDartParams p;
    dart->GetParams(&p);
    EXPECT_NEAR(std::hypot(double(p.legStart->GetPos(0).x - p.legEnd->GetPos(0).x),
                           double(p.legStart->GetPos(0).y - p.legEnd->GetPos(0).y)),
                2000.0, 3.0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.back() == before);
    m_tool.RollBack();
    m_bytes.m_entries.clear();
}

// Two centres with both line ends on the border: the mouth cannot be told,
// so the tool asks for the end (step 3) before it opens the dart.
TEST_F(RotateDartTool, TwoCentresWithBothEndsOnTheBorderAskForTheMouthEnd) {
    ClickOn({14000, 3000});
    ASSERT_EQ(m_tool.m_nStep, 1);
    ClickOn({0, 0});
    ASSERT_EQ(m_tool.m_nStep, 2);
    ClickOn({20000, 10000});
    ASSERT_EQ(m_tool.m_nStep, 3);
    // Only a line end goes on from here.
    ClickOn({0, 10000});
    EXPECT_EQ(m_tool.m_nStep, 3);
    ClickOn({8000, 0});
    ASSERT_EQ(m_tool.m_nStep, 4);
    EXPECT_EQ(m_tool.m_Turn.m_nMode, 3);
    EXPECT_EQ(m_tool.m_Turn.m_M, CPoint(8000, 0));
    m_tool.Cancel();
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Two centres picked in either order: the mouth end lies on the outline
// from one forward to the other, so the centres are taken in that order and
// the same side turns; the mouth end between them opens the dart.
TEST_F(RotateDartTool, TwoCentresInEitherOrderOpenTheSameDart) {
    std::vector<CPoint> firstCentres, rotating;
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "far corner first" : "near corner first");
        ClickOn({14000, 3000});
        ClickOn(reversed ? CPoint(20000, 10000) : CPoint(0, 0));
        ClickOn(reversed ? CPoint(0, 0) : CPoint(20000, 10000));
        ASSERT_EQ(m_tool.m_nStep, 3);
        ClickOn({8000, 0});
        ASSERT_EQ(m_tool.m_nStep, 4);
        ASSERT_NE(m_tool.m_pCentre1, nullptr);
        firstCentres.push_back(m_tool.m_pCentre1->m_pPoint->GetPos(1));
        MoveOn({9000, -3000});
        CPointList turned;
        m_tool.m_Turn.TurningSide().front().m_pLine->BuildSizePolyline(1, &turned);
        rotating.push_back(turned.GetHead());
        m_tool.Cancel();
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    EXPECT_EQ(firstCentres[0], firstCentres[1]);
    EXPECT_EQ(rotating[0], rotating[1]);
}

// A line drawn on the spot from the border: the line tool runs inside the
// tool and hands its assistant line over; Esc then takes the line back too.
TEST_F(RotateDartTool, CancelAfterDrawingTheLineRemovesItToo) {
    const std::vector<BYTE> before = Bytes();
    for (CPoint at : {CPoint(4000, 0), CPoint(20000, 8000)}) {
        m_runner.ExpectDialog<CPointPositionDlg>(IDD_POINT_POSITION, [](auto& d) { d.OnOK(); });
        ClickOn(at);
        ASSERT_NE(m_tool.Nested(), nullptr);
    }
    MoveOn({20000, 8000});
    m_tool.OnRButtonDown(MK_RBUTTON, PxOf({20000, 8000}));
    m_tool.OnRButtonUp(0, PxOf({20000, 8000}));
    EXPECT_EQ(m_tool.Nested(), nullptr);
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_FALSE(Bytes() == before) << "the drawn line is in the piece";
    ClickOn({4000, 0});
    ASSERT_EQ(m_tool.m_nStep, 4);
    MoveOn({5000, -3000});
    m_tool.Cancel();
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

}  // namespace rotatedarttool
