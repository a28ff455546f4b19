// Grading methods, re-grading through selected points, the grading-method
// commands' states and the point attribute dialog, on the tool harness.
#include "SelectFixture.h"

#include "model/edit/ElementUpdate.h"
#include "model/kinds/GVDart.h"
#include "platform/ScriptDialogRunner.h"
#include "tooldialogs/PointAttrDlg.h"

#include <memory>

namespace {

// Border points keep their method bits in m_nFlagB, while assistant curve nodes keep the same bits
// in m_nSectionMode, so this helper serves border points only.
int Word(const CGPCtrlPoint* cp) { return cp->m_nFlagB; }

// The START bit on a point belongs to the section that leaves it in outline order, the END bit to
// the section that arrives. One section is therefore recorded twice, as START on its first grading
// point and END on its last.
constexpr int EQ_END = SECTION_EQUAL_HEIGHT_END, EQ_START = SECTION_EQUAL_HEIGHT_START;
constexpr int FX_END = SECTION_FIXED_SHAPE_END, FX_START = SECTION_FIXED_SHAPE_START;

class SelectGrading : public SelectTest {
protected:
    // Replaces the selection, adding the points in the order given; a range across the end of the
    // list is written as {5, 6, 1, 2}.
    void Select(CGPattern* piece, std::initializer_list<int> points) {
        m_tool.ClearSelection();
        for (int n : points) m_tool.AddItem(ItemOf(piece, n));
    }
    // The words come back in the order asked for, not in list order, so an expected vector lines
    // up with the selection it checks.
    std::vector<int> Words(CGPattern* piece, std::initializer_list<int> points) {
        std::vector<int> words;
        for (int n : points) words.push_back(Word(P(piece, n)));
        return words;
    }
};

TEST_F(SelectGrading, EqualThenFixedShapeOverARunAndOnePointSetTwiceClears) {
    CGPattern* piece = Hexagon();
    Select(piece, {1, 2, 3, 4});
    // Four points make three sections: P1 only starts one, P2 and P3 each end one and start the
    // next, P4 only ends one.
    m_tool.ToggleEqualHeightGrading();
    EXPECT_EQ(Words(piece, {1, 2, 3, 4}), (std::vector<int>{EQ_START, EQ_END | EQ_START, EQ_END | EQ_START, EQ_END}));
    // The second method replaces the first on the same sections: no EQ bit is left beside the FX
    // bits.
    m_tool.ToggleFixedShapeGrading();
    EXPECT_EQ(Words(piece, {1, 2, 3, 4}), (std::vector<int>{FX_START, FX_END | FX_START, FX_END | FX_START, FX_END}));

    Select(piece, {6});
    // A single selected point stands for the sections on both sides of it, so it gets END and
    // START together, and the second toggle takes both away.
    m_tool.ToggleEqualHeightGrading();
    EXPECT_EQ(Word(P(piece, 6)), EQ_END | EQ_START);
    m_tool.ToggleEqualHeightGrading();
    EXPECT_EQ(Word(P(piece, 6)), 0);
}

TEST_F(SelectGrading, AWrapAroundRangeIsClearedAtTheEndsItWasSetOn) {
    CGPattern* piece = Hexagon();
    // P5, P6, P1, P2 equal amplitude, as the range gesture from P5 to P2 selects them.
    Select(piece, {5, 6, 1, 2});
    m_tool.ToggleEqualHeightGrading();
    // The neighbouring run P2 to P5 fixed shape.
    Select(piece, {2, 3, 4, 5});
    m_tool.ToggleFixedShapeGrading();
    // The two runs meet at P5 and P2. P5 ends the fixed run and starts the equal one; P2 ends the
    // equal run and starts the fixed one, so each holds one bit of either method.
    EXPECT_EQ(Words(piece, {5, 6, 1, 2}), (std::vector<int>{EQ_START | FX_END, EQ_END | EQ_START, EQ_END | EQ_START,
                                                            EQ_END | FX_START}));
    // Running the command again on the wrapping range clears it and keeps the neighbour's bits.
    Select(piece, {5, 6, 1, 2});
    m_tool.ToggleEqualHeightGrading();
    // Only bits of sections inside the range go: P5 loses EQ_START and keeps FX_END, P2 loses
    // EQ_END and keeps FX_START, and P6 and P1, wholly inside, drop to 0.
    EXPECT_EQ(Words(piece, {5, 6, 1, 2, 3, 4}),
              (std::vector<int>{FX_END, 0, 0, FX_START, FX_END | FX_START, FX_END | FX_START}));
}

TEST_F(SelectGrading, ClearingOnAnAssistantLineResetsBothEndWords) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{300, 500}, {900, 500}, {1500, 500}, {1800, 500}});
    // A node item carries the node and its line and leaves the border control point null, the
    // reverse of what ItemOf builds.
    auto node = [&](int n) {
        return CSelItem{Node(curve, n)->m_pPoint, curve, nullptr, Node(curve, n), curve->GetLine(), 1};
    };
    // Selected from the third node back to the first: the run still goes forward.
    m_tool.AddItem(node(3));
    m_tool.AddItem(node(2));
    m_tool.AddItem(node(1));
    m_tool.ToggleEqualHeightGrading();
    EXPECT_EQ(Node(curve, 1)->m_nSectionMode, EQ_START);
    EXPECT_EQ(Node(curve, 2)->m_nSectionMode, EQ_END | EQ_START);
    EXPECT_EQ(Node(curve, 3)->m_nSectionMode, EQ_END);
    // This bit belongs to the section after node 3, outside the selected run, and shows how far
    // the clearing below reaches.
    Node(curve, 3)->m_nSectionMode |= FX_START;
    // The end words are zeroed whole, not just their fixed-shape bits: node 1 loses EQ_START, node
    // 3 loses EQ_END and FX_START. Node 2, inside the run, keeps its equal-height bits.
    m_tool.ClearRangeMethod(GRADE_METHOD_FIXED);
    EXPECT_EQ(Node(curve, 1)->m_nSectionMode, 0);
    EXPECT_EQ(Node(curve, 2)->m_nSectionMode, EQ_END | EQ_START);
    EXPECT_EQ(Node(curve, 3)->m_nSectionMode, 0);
}

TEST_F(SelectGrading, CommandStatesFollowTheSelection) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{300, 500}, {900, 500}});
    struct Case {
        const char* name;
        std::function<void()> select;
        // Expected states: -1 the command does not apply, 0 the method is off, 1 it is on, 2 only
        // one end of the run carries it.
        int equal, fixed;
    };
    const Case cases[] = {
        {"nothing selected", [&] { m_tool.ClearSelection(); }, -1, -1},
        {"one point without methods", [&] { Select(piece, {1}); }, 0, 0},
        {"one point with only the run after it",
         [&] {
             Select(piece, {1});
             // For a single point one side is enough: EQ_START without EQ_END already gives state
             // 1.
             P(piece, 1)->m_nFlagB = EQ_START;
         },
         1, 0},
        {"a run set at both ends",
         [&] {
             Select(piece, {1, 2, 3});
             // Equal height has START on P1 and END on P3, which gives 1. Fixed shape has its
             // START but no END on P3, which gives 2.
             P(piece, 1)->m_nFlagB = EQ_START | FX_START;
             P(piece, 3)->m_nFlagB = EQ_END;
         },
         1, 2},
        {"a run with neither end set",
         [&] {
             Select(piece, {1, 2, 3});
             // Both bits face away from the run: END on P1 belongs to the section before it and
             // START on P3 to the one after, so the run itself counts as unset.
             P(piece, 1)->m_nFlagB = EQ_END;
             P(piece, 3)->m_nFlagB = EQ_START;
         },
         0, 0},
        {"a first point that is no grading point",
         [&] {
             Select(piece, {1, 2});
             P(piece, 1)->m_bGrading = 0;
         },
         -1, -1},
        {"points of two elements",
         [&] {
             // The case before switched P1's grading off and the loop does not restore it. Without
             // this line the -1 could come from that instead of from the two elements.
             P(piece, 1)->m_bGrading = 1;
             Select(piece, {1});
             m_tool.AddItem(CSelItem{Node(curve, 1)->m_pPoint, curve, nullptr, Node(curve, 1), curve->GetLine(), 1});
         },
         -1, -1},
    };
    // The cases run in order on one piece. The method words of P1 and P3 are cleared after each,
    // but other changes carry over, so reordering cases can alter what they test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        EXPECT_EQ(GradingMethodCommandState(&m_tool, ID_GRADE_EQUAL_AMPLITUDE), c.equal);
        EXPECT_EQ(GradingMethodCommandState(&m_tool, ID_GRADE_FIXED_SHAPE), c.fixed);
        for (CGPCtrlPoint* cp : {P(piece, 1), P(piece, 3)}) cp->m_nFlagB = 0;
    }
    EXPECT_EQ(GradingMethodCommandState(nullptr, ID_GRADE_EQUAL_AMPLITUDE), -1);
}

TEST_F(SelectGrading, TheCommandPushesUndoSetsTheMethodAndReGrades) {
    CGPattern* piece = Piece({{0, 0}, {1000, 0}, {1500, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    // With P3 no grading point, P2 to P4 is one section: P2 gets only START and P4 only END.
    P(piece, 3)->m_bGrading = 0;
    Select(piece, {2, 3, 4});
    const int pushes = m_doc.m_nPushes;
    P(piece, 4)->m_pPoint->SetPos(2, 2400, 0);
    EXPECT_TRUE(RunGradingMethodCommand(&m_tool, ID_GRADE_FIXED_SHAPE));
    EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
    EXPECT_EQ(Word(P(piece, 2)), FX_START);
    EXPECT_EQ(Word(P(piece, 4)), FX_END);
    m_tool.ClearSelection();
    // With nothing selected the command reports false and must leave no undo entry, so the count
    // stays where the first run put it.
    EXPECT_FALSE(RunGradingMethodCommand(&m_tool, ID_GRADE_FIXED_SHAPE));
    EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
}

// P1 (0, 0), P2 (1000, 0), P3 (1400, 0) and P4 (1600, 0) the mouth of a V
// dart, P5 (2000, 0), P6 (2000, 1000), P7 (0, 500) an ordinary point, P8 (0, 1000).
class RegradeTest : public SelectGrading {
protected:
    // Builds a dart in the middle of the run P2 to P5, whose inner points P3 and P4 are not
    // grading points and so depend on a re-grade for their place in the other sizes.
    void SetUp() override {
        SelectGrading::SetUp();
        m_piece = Piece({{0, 0}, {1000, 0}, {1400, 0}, {1600, 0}, {2000, 0}, {2000, 1000}, {0, 1000}, {0, 500}});
        // P8 sits between P7 and P1 in the list: P7 (0, 1000), P8 (0, 500).
        P(m_piece, 3)->m_bGrading = 0;
        P(m_piece, 3)->m_nType = CPT_OPENING_FIRST;
        P(m_piece, 4)->m_bGrading = 0;
        P(m_piece, 4)->m_nType = CPT_OPENING_SECOND;
        P(m_piece, 8)->m_bGrading = 0;
        // Puts P8 off the straight line from P7 to P1 in size 2. A refit of that run would pull it
        // back, so an unchanged P8 proves the run was left alone.
        P(m_piece, 8)->m_pPoint->SetPos(2, -50, 500);
        m_apex = new CGDPPoint(m_piece, 0, 0);
        for (int s = 0; s < 3; ++s) m_apex->SetPos(s, 1500, 400);
        m_piece->AddCtrlPoint(m_apex);
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        // The dart line's outer nodes use the very point objects of the border's P3 and P4, so a
        // move of the mouth moves the ends of the legs too; only the apex has to be carried.
        for (CGDPPoint* p : {P(m_piece, 3)->m_pPoint, m_apex, P(m_piece, 4)->m_pPoint}) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = p;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        m_dart = new CGVDart(m_piece);
        CVDartParams params;
        params.border = Border(m_piece);
        params.legStart = P(m_piece, 3)->m_pPoint;
        params.legEnd = P(m_piece, 4)->m_pPoint;
        params.apex = m_apex;
        params.dartLine = line;
        m_dart->SetParams(params);
        m_piece->AddPrimitive(m_dart);
        m_piece->AddToSize(-1, m_dart);
    }
    CGPattern* m_piece = nullptr;
    CGDPPoint* m_apex = nullptr;
    CGVDart* m_dart = nullptr;
};

TEST_F(RegradeTest, GradingPointsKeepTheirPositionsAndTouchedRunsAreRefitted) {
    CGDPPoint* p5 = P(m_piece, 5)->m_pPoint;
    // P5 is graded out by 400 in size 2 and in by 200 in size 0; the base size keeps it at 2000.
    p5->SetPos(2, 2400, 0);
    p5->SetPos(0, 1800, 0);
    Select(m_piece, {5});
    m_tool.RegradeSelection();
    for (int s : {0, 2}) {
        SCOPED_TRACE(s);
        // The run P2 to P5 is 1000 long in the base size. In size 2 the scale is (2400 - 1000) /
        // 1000 = 1.4, so P3 belongs at 1560, P4 at 1840 and the apex at 1700; in size 0 it is 0.8,
        // giving 1320, 1480 and 1400.
        const double scale = (p5->GetPos(s).x - 1000) / 1000.0;
        EXPECT_EQ(p5->GetPos(s), s ? CPoint(2400, 0) : CPoint(1800, 0));
        // The mouth points keep their place along P2 to P5.
        EXPECT_NEAR(P(m_piece, 3)->m_pPoint->GetPos(s).x, 1000 + 400 * scale, 2);
        EXPECT_NEAR(P(m_piece, 4)->m_pPoint->GetPos(s).x, 1000 + 600 * scale, 2);
        // The dart moves with its mouth.
        EXPECT_NEAR(m_apex->GetPos(s).x, 1000 + 500 * scale, 2);
        // The apex is shifted with the middle of the mouth, not scaled: the mouth widens from 200
        // to 280 in size 2 while the depth stays 400.
        EXPECT_NEAR(m_apex->GetPos(s).y, 400, 2);
    }
    // The run P7, P8, P1 was not touched.
    EXPECT_EQ(P(m_piece, 8)->m_pPoint->GetPos(2), CPoint(-50, 500));
}

TEST_F(RegradeTest, ADartWhoseMouthMovedLessThanATenthOfAMillimetreStays) {
    // P5 moves by 5, a scale of 1.005, which puts the mouth points at about 1402 and 1603. The
    // apex is compared exactly, since even a shift of 2 would mean the dart was carried.
    P(m_piece, 5)->m_pPoint->SetPos(2, 2005, 0);
    Select(m_piece, {5});
    m_tool.RegradeSelection();
    EXPECT_EQ(m_apex->GetPos(2), CPoint(1500, 400));
}

TEST_F(RegradeTest, ADartPinnedByASelectedApexIsNotCarried) {
    std::vector<CGPPrimitive*> darts;
    Select(m_piece, {5});
    // P5 is not part of the dart; the dart is found because its mouth lies on the run that P5
    // ends.
    m_tool.CollectCarriedDarts(m_tool.GetSelection(), &darts);
    EXPECT_EQ(darts, std::vector<CGPPrimitive*>{m_dart});
    m_tool.AddItem(CSelItem{m_apex, nullptr, nullptr, nullptr, nullptr, 1});
    // The vector still holds the dart from the first call, so an empty result also shows that the
    // call clears its output instead of appending.
    m_tool.CollectCarriedDarts(m_tool.GetSelection(), &darts);
    EXPECT_TRUE(darts.empty());
}

TEST_F(SelectGrading, AOneSizeStyleIsNotReGraded) {
    // A style of its own with size 0 alone, which is also the base size; the fixture's three-size
    // style is not touched.
    auto* style = new CGStyle("", "one", "", "", "", CGStyle::kCurrentVersion, 100);
    style->InsertSize(0, "S", 0, 1, "", 0);
    style->SetBaseSize(0);
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    for (CPoint c : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000)}) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = CPT_CORNER;
        cp->m_bGrading = 1;
        auto* p = new CGDPPoint(piece, 0, 0);
        p->SetPos(0, c.x, c.y);
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        border->AddCtrlPointTail(cp, 0);
    }
    CGPCtrlPoint* cp = border->GetCtrlPointByIndex(1);
    // The item goes in as an argument and never enters the tool's selection, so no selected item
    // points into this style when it is deleted below. Its size index is 0 here, the only size
    // there is.
    m_tool.RegradePiece(piece, CSelItemList{CSelItem{cp->m_pPoint, border, cp, nullptr, nullptr, 0}});
    EXPECT_EQ(cp->m_pPoint->GetPos(0), CPoint(1000, 0));
    delete style;
}

TEST_F(SelectGrading, GradeNodeWalksStopAtOpenEndsAndWrapOnClosedLines) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* open = Assistant(piece, {{300, 500}, {600, 500}, {900, 500}, {1200, 500}});
    CGAssistantCurve* closed = Assistant(piece, {{300, 700}, {600, 700}, {900, 700}, {1200, 900}}, true);
    // Leaves nodes 1 and 4 as the only grading nodes of each curve, so a walk from node 2 has to
    // pass over node 3 to reach node 4.
    for (CGAssistantCurve* c : {open, closed}) Node(c, 2)->m_nGrading = Node(c, 3)->m_nGrading = 0;
    EXPECT_EQ(CTSelect::NextGradeNode(open->GetLine(), Node(open, 2)), Node(open, 4));
    EXPECT_EQ(CTSelect::PrevGradeNode(open->GetLine(), Node(open, 2)), Node(open, 1));
    EXPECT_EQ(CTSelect::PrevGradeNode(open->GetLine(), Node(open, 1)), nullptr);
    EXPECT_EQ(CTSelect::NextGradeNode(closed->GetLine(), Node(closed, 4)), Node(closed, 1));
    EXPECT_EQ(CTSelect::PrevGradeNode(closed->GetLine(), Node(closed, 1)), Node(closed, 4));
    // The only grading node finds no other.
    Node(closed, 4)->m_nGrading = 0;
    // The walk comes round to its starting node and gives null rather than that node, so callers
    // can tell that there is no second grading node.
    EXPECT_EQ(CTSelect::NextGradeNode(closed->GetLine(), Node(closed, 1)), nullptr);
}

TEST_F(SelectGrading, ADemotedAssistantNodeFollowsItsLineInTheOtherSizes) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{300, 500}, {900, 500}, {1500, 500}});
    Node(curve, 3)->m_pPoint->SetPos(2, 1800, 500);
    // Moves node 2 off the line in size 2, to (900, 800), so that staying put and being refitted
    // give different results.
    Node(curve, 2)->m_pPoint->SetPos(2, 900, 800);
    m_tool.OnRButtonDown(0, At(Node(curve, 2)->m_pPoint));
    ASSERT_EQ(Node(curve, 2)->m_nGrading, 0);
    // In the base size node 2 lies halfway between 300 and 1500. In size 2 the ends are 300 and
    // 1800, so halfway is 1050, and y returns from 800 to the line's 500.
    EXPECT_NEAR(Node(curve, 2)->m_pPoint->GetPos(2).x, 1050, 2);
    EXPECT_NEAR(Node(curve, 2)->m_pPoint->GetPos(2).y, 500, 2);
}

// ---- the point attribute dialog.

// Opens modeless dialogs on a script site the test reads.
class CModelessRunner : public CScriptDialogRunner {
public:
    // The site is attached before OnInitDialog, so whatever the dialog sets while initialising
    // reaches the site the test reads. The runner owns the site and the dialog gets a bare pointer
    // to it.
    int OpenModeless(CDialog& dlg) override {
        m_site = std::make_unique<CScriptDialogSite>(true);
        dlg.AttachSite(m_site.get());
        dlg.OnInitDialog();
        return 1;
    }
    // Only counts; the site stays alive after the dialog is closed.
    void CloseModeless(CDialog&) override { ++m_nClosed; }
    std::unique_ptr<CScriptDialogSite> m_site;
    int m_nClosed = 0;
};

TEST_F(SelectGrading, ApplyGivesKindAndGradingToAMixedSelection) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{300, 500}, {900, 500}, {1500, 500}});
    Select(piece, {2});
    auto node = [&](int n) {
        return CSelItem{Node(curve, n)->m_pPoint, curve, nullptr, Node(curve, n), curve->GetLine(), 1};
    };
    m_tool.AddItem(node(1));
    m_tool.AddItem(node(2));
    CPointAttrDlg& dlg = m_tool.PointDialog();
    // The dialog is never opened here: Refresh loads its members from the selection, and the test
    // then changes them and calls the handlers as clicks would.
    dlg.Refresh();
    EXPECT_EQ(dlg.m_nKind, 0);  // P2 is a border-segment end
    EXPECT_EQ(dlg.m_bGrading, 1);
    EXPECT_EQ(dlg.m_bSegmentEndEnabled, 1);
    dlg.m_nKind = 2;
    dlg.OnKindClicked();
    dlg.m_bGrading = 0;
    dlg.OnGradingClicked();
    const int pushes = m_doc.m_nPushes;
    dlg.OnApply();
    // Three items change under a single undo entry.
    EXPECT_EQ(m_doc.m_nPushes, pushes + 1);
    EXPECT_EQ(P(piece, 2)->m_nType, CPT_CURVE);
    EXPECT_EQ(P(piece, 2)->m_bGrading, 0);
    EXPECT_EQ(Node(curve, 2)->m_nType, NODE_CURVE);
    EXPECT_EQ(Node(curve, 2)->m_nGrading, 0);
    // The end of an assistant curve stays a grading point; it has no two neighbours to bend between.
    EXPECT_EQ(Node(curve, 1)->m_nGrading, 1);
    EXPECT_EQ(Node(curve, 1)->m_nType, NODE_CORNER);

    // Nodes alone: no border-segment end to choose.
    m_tool.ClearSelection();
    m_tool.AddItem(node(3));
    dlg.Refresh();
    EXPECT_EQ(dlg.m_bSegmentEndEnabled, 0);
    // The kind, once clicked, is applied again with only the grading changed.
    Select(piece, {4});
    dlg.Refresh();
    dlg.m_nKind = 2;
    // OnKindClicked is not called this time, so the kind is written only if the earlier click
    // outlasts the first OnApply and both later refreshes.
    dlg.OnApply();
    EXPECT_EQ(P(piece, 4)->m_nType, CPT_CURVE);
}

TEST_F(SelectGrading, KindChangesKeepCurveAndArcRunsConsistent) {
    CGPattern* piece = Hexagon();
    CGAssistantCurve* curve = Assistant(piece, {{300, 500}, {900, 500}, {1500, 500}});
    struct NodeCase {
        const char* name;
        // before and after are the kinds of nodes 1 and 3; current and asked are what node 2 has
        // and is asked to become. A refused change leaves current in place, as with an arc beside
        // a curve.
        int before, after, current, asked, want;
    };
    const NodeCase nodes[] = {
        {"arc between corner and curve", NODE_CORNER, NODE_CURVE, NODE_CORNER, NODE_ARC, NODE_CORNER},
        {"arc between two corners", NODE_CORNER, NODE_CORNER, NODE_CORNER, NODE_ARC, NODE_ARC},
        {"curve beside an arc", NODE_ARC, NODE_CORNER, NODE_CORNER, NODE_CURVE, NODE_CORNER},
        {"second curve kind to curve", NODE_CORNER, NODE_CORNER, NODE_CURVE_NATURAL, NODE_CURVE, NODE_CURVE},
    };
    for (const NodeCase& c : nodes) {
        SCOPED_TRACE(c.name);
        Node(curve, 1)->m_nType = c.before;
        Node(curve, 3)->m_nType = c.after;
        Node(curve, 2)->m_nType = c.current;
        CPointAttrDlg::ChangeNodeType(curve->GetLine(), Node(curve, 2), c.asked);
        EXPECT_EQ(Node(curve, 2)->m_nType, c.want);
    }
    // A corner asked of an arc between two arcs: all three become border-segment ends.
    for (int n : {1, 2, 3}) P(piece, n)->m_nType = CPT_ARC;
    // The return value tells whether the change was made: 1 here, 0 for the dart opening point
    // below. The point asked to be CPT_STRAIGHT ends up as CPT_CORNER.
    EXPECT_EQ(CPointAttrDlg::ChangeCtrlPointKind(P(piece, 2), CPT_STRAIGHT), 1);
    for (int n : {1, 2, 3}) EXPECT_EQ(P(piece, n)->m_nType, CPT_CORNER) << n;
    // Dart opening points keep their kind.
    P(piece, 2)->m_nType = CPT_OPENING_FIRST;
    EXPECT_EQ(CPointAttrDlg::ChangeCtrlPointKind(P(piece, 2), CPT_CURVE), 0);
    // The insert-point question maps its radios the same way.
    CPointKindDlg ask;
    // Radio 1 is the curve and 2 the arc here, whereas m_nKind 2 in the point attribute dialog
    // gives a curve. A value with no radio, such as 7, falls back to the curve.
    for (auto [radio, want] : {std::pair{0, CPT_STRAIGHT}, {1, CPT_CURVE}, {2, CPT_ARC}, {7, CPT_CURVE}}) {
        ask.m_nKind = radio;
        EXPECT_EQ(ask.GetChosenKind(), want) << radio;
    }
}

TEST_F(SelectGrading, ThePointDialogKeepsNothingOfAStyleThatUndoReplaced) {
    // Nothing hands the runner to the tool, so it has to exist before ShowPointDialog for the
    // opening to reach it.
    CModelessRunner runner;
    CGPattern* piece = Hexagon();
    Select(piece, {2});
    m_tool.ShowPointDialog();
    ASSERT_TRUE(m_tool.PointDialog().IsOpen());
    EXPECT_EQ(runner.m_site->GetCheck(IDC_POINT_ATTR_GRADING), 1);
    // Undo replaces the style: the tool resets, the open dialog shows the empty selection.
    m_tool.Reset();
    EXPECT_TRUE(m_tool.PointDialog().IsOpen());
    EXPECT_EQ(runner.m_site->GetCheck(IDC_POINT_ATTR_GRADING), 0);
    delete m_style;
    m_style = new CGStyle("", "after undo", "", "", "", CGStyle::kCurrentVersion, 100);
    m_doc.m_pStyle = m_style;
    // Choosing a kind and applying it with nothing selected would touch the deleted style if the
    // dialog had kept a pointer into it. No value is checked; getting through these calls is the
    // test.
    runner.m_site->SetCheck(IDC_POINT_ATTR_CORNER, 1);
    m_tool.PointDialog().OnKindClicked();
    m_tool.PointDialog().OnApply();
    // Leaving the tool closes the window.
    m_tool.Deactivate();
    EXPECT_FALSE(m_tool.PointDialog().IsOpen());
    EXPECT_EQ(runner.m_nClosed, 1);
}

}  // namespace
