// The cut-apart tool on drafting lines: the picking steps, chaining the
// edges, fitting cut lines, the sections, the whole run with OK (rebuilt
// lines in the spread position, one undo entry) and with Cancel (the bytes
// of before), and the spread dialog's amounts.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "tooldialogs/spread/OneWaySpreadDlg.h"
#include "tools/spread/CutApart.h"

#include <algorithm>

namespace {

class CutApartDraftTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_classTools[kCutApartDraftClass] = &m_variant;
        m_tool.Activate();
    }
    // The region: a non-stretching line on y = 0 and a stretching line on
    // y = 60 mm, both 120 mm long, and an operated line between them.
    void Region() {
        m_fixed = Line({Point({0, 0}), Point({12000, 0})});
        m_stretch = Line({Point({0, 6000}), Point({12000, 6000})});
        m_operated = Line({Point({0, 3000}), Point({12000, 3000})});
    }
    // The picks up to step 3: the operated line, then the two edges.
    void PickRegion() {
        Click(m_tool, {4500, 3000});
        RightClick(m_tool, {4500, 3000});
        Click(m_tool, {4500, 0});
        Click(m_tool, {4500, 6000});
    }
    // The dialog's answer: an average amount and a mode, then OK or Cancel.
    void Answer(const std::string& average, int mode, bool ok, int* sections = nullptr) {
        m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [=, this](COneWaySpreadDlg& dlg) {
            if (sections) *sections = m_variant.GetSectionCount();
            dlg.m_nMode = mode;
            dlg.OnMode();
            dlg.m_strAverage = average;
            dlg.OnChangeAverage();
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
    }
    std::vector<CGDPLine*> Lines() const { return StyleElements<CGDPLine>(); }

    CTCutApart m_tool;
    CTCutApart_D m_variant;
    CGDPLine* m_fixed = nullptr;
    CGDPLine* m_stretch = nullptr;
    CGDPLine* m_operated = nullptr;
};

TEST_F(CutApartDraftTest, PickingStepsTogglesShiftAndClosedLines) {
    Region();
    CGDPPoint* c1 = Point({20000, 0});
    CGDPPoint* c2 = Point({25000, 0});
    CGDPPoint* c3 = Point({25000, 5000});
    CGDPLine* closed = Line({c1, c2, c3});
    closed->SetClosed(1);
    // A right click with nothing picked is the base tool's: nothing starts.
    RightClick(m_tool, {40000, 40000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    // A closed line is never taken.
    Click(m_tool, {22500, 0});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    Click(m_tool, {4500, 3000});
    ASSERT_EQ(m_tool.GetHelper(), &m_variant);
    EXPECT_EQ(m_variant.operatedElements, std::vector<CGDPPrimitive*>{m_operated});
    // Clicking it again takes it out: the variant resets and lets go, and
    // the view is painted again without its marks.
    const int repaints = m_draft.m_nInvalidated;
    Click(m_tool, {4500, 3000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_GT(m_draft.m_nInvalidated, repaints);
    PickRegion();
    Move(m_tool, {4500, 4500});
    EXPECT_EQ(m_variant.m_nStep, 3);
    EXPECT_EQ(m_variant.fixedLines, std::vector<CGDPLine*>{m_fixed});
    EXPECT_EQ(m_variant.stretchLines, std::vector<CGDPLine*>{m_stretch});
    EXPECT_EQ(m_draft.m_prompts.back(), kPromptCutApartCuts);
    // Neither edge can be a cut line; a cut line toggles.
    Click(m_tool, {4500, 0});
    Click(m_tool, {4500, 6000});
    EXPECT_TRUE(m_variant.cutLines.empty());
    Click(m_tool, {4500, 3000});
    EXPECT_EQ(m_variant.cutLines, std::vector<CGDPLine*>{m_operated});
    Click(m_tool, {4500, 3000});
    EXPECT_TRUE(m_variant.cutLines.empty());
    // Undo takes back the step's last pick only.
    Click(m_tool, {4500, 3000});
    m_tool.UndoStep();
    EXPECT_TRUE(m_variant.cutLines.empty());
    EXPECT_EQ(m_variant.m_nStep, 3);
    m_tool.Cancel();

    // Shift keeps the step: two non-stretching lines one by one.
    CGDPLine* second = Line({Point({12000, 0}), Point({20000, -1000})});
    Click(m_tool, {4500, 3000});
    RightClick(m_tool, {4500, 3000});
    Click(m_tool, {4500, 0}, MK_SHIFT);
    Click(m_tool, {16000, -500}, MK_SHIFT);
    EXPECT_EQ(m_variant.m_nStep, 1);
    EXPECT_EQ(m_variant.fixedLines, (std::vector<CGDPLine*>{m_fixed, second}));
    // A stretching line already non-stretching is not taken.
    RightClick(m_tool, {4500, 3000});
    Click(m_tool, {4500, 0});
    EXPECT_TRUE(m_variant.stretchLines.empty());
    EXPECT_EQ(m_variant.m_nStep, 2);
}

TEST_F(CutApartDraftTest, TwoLinesChainInAnyOrderAndDirection) {
    const struct {
        bool firstForward, secondForward, secondFirst;
    } cases[] = {
        {true, true, false}, {true, false, false}, {false, true, false}, {false, false, false},
        {true, true, true},  {false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firstForward << c.secondForward << c.secondFirst);
        // The line that joins the chain has graded ends, the one near the
        // other 0.5 mm off; the line the chain starts with is not graded.
        const int gradeA = c.secondFirst ? 30 : 0, gradeB = c.secondFirst ? 0 : 30;
        CGDPPoint* a0 = Point({0, 0}, gradeA);
        CGDPPoint* a1 = Point({6000, 0}, gradeA);
        CGDPPoint* b0 = Point({6050, 0}, gradeB);
        CGDPPoint* b1 = Point({12000, 0}, gradeB);
        CGDPLine* a = c.firstForward ? Line({a0, a1}) : Line({a1, a0});
        CGDPLine* b = c.secondForward ? Line({b0, b1}) : Line({b1, b0});
        std::vector<CGDPLine*> lines = c.secondFirst ? std::vector<CGDPLine*>{b, a} : std::vector<CGDPLine*>{a, b};
        CTCutApart_D::ChainLines(lines);
        ASSERT_EQ(lines.size(), 2u);
        for (int s = 0; s < 3; ++s) {
            // Consecutive lines meet exactly, in every size.
            EXPECT_EQ(Positions(lines[0], s).back(), Positions(lines[1], s).front()) << s;
            EXPECT_EQ(Positions(lines[0], 1).back(), Positions(lines[1], s).front()) << s;
        }
        CheckModelInEverySize();
    }
}

TEST_F(CutApartDraftTest, CutLinesAreFittedBetweenTheEdges) {
    Region();
    CPointList ef, es;
    CTCutApart_D::EdgePolyline({m_fixed}, &ef);
    CTCutApart_D::EdgePolyline({m_stretch}, &es);
    const struct {
        const char* what;
        CPoint from, to;
        int fits;
    } cases[] = {
        {"stopping short: extended", {6000, 300}, {6000, 5700}, 1},
        {"crossing both edges: cut back", {6000, -500}, {6000, 6500}, 1},
        {"drawn from the stretching edge: reversed", {6000, 6000}, {6000, 0}, 1},
        {"slanted and short at both ends", {5000, 500}, {5800, 5500}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGDPLine* cut = Line({Point(c.from), Point(c.to)});
        ASSERT_EQ(m_variant.FitCutLine(cut, ef, es), c.fits);
        for (int s = 0; s < 3; ++s) {
            const std::vector<CPoint> ends = Positions(cut, s);
            EXPECT_EQ(ends.front().y, 0) << s;
            EXPECT_EQ(ends.back().y, 6000) << s;
        }
    }
    // A fixed edge that hooks round above the stretching one: the cut's
    // straight continuation meets the stretching edge first and the fixed
    // edge beyond it; the end goes onto the stretching edge.
    CPointList hook;
    for (CPoint p : {CPoint(0, 0), CPoint(14000, 0), CPoint(14000, 9000), CPoint(3000, 9000)}) hook.AddTail(p);
    for (const CPoint to : {CPoint(6000, 5700), CPoint(6000, 6500)}) {
        SCOPED_TRACE(to.y);
        CGDPLine* cut = Line({Point({6000, 300}), Point(to)});
        ASSERT_EQ(m_variant.FitCutLine(cut, hook, es), 1);
        EXPECT_EQ(Positions(cut, 1).front(), CPoint(6000, 0));
        EXPECT_EQ(Positions(cut, 1).back(), CPoint(6000, 6000));
    }
    // Edges 0.8 mm apart leave no room for a cut.
    CPointList near;
    near.AddTail(CPoint(0, 80));
    near.AddTail(CPoint(12000, 80));
    CGDPLine* cut = Line({Point({6000, -500}), Point({6000, 500})});
    EXPECT_EQ(m_variant.FitCutLine(cut, ef, near), 0);
}

TEST_F(CutApartDraftTest, FiveEvenCutsGiveSixEqualSections) {
    Region();
    m_variant.fixedLines = {m_fixed};
    m_variant.stretchLines = {m_stretch};
    ASSERT_EQ(m_variant.BuildEvenSections(5), 1);
    ASSERT_EQ(m_variant.sections.size(), 6u);
    for (const CCutApartSection& s : m_variant.sections) {
        EXPECT_NEAR(PolylineLength(s.fixedPart.m_Polyline), 2000, 1);
        EXPECT_NEAR(PolylineLength(s.stretchPart.m_Polyline), 2000, 1);
    }
    EXPECT_EQ(m_variant.BuildEvenSections(0), 0);
}

TEST_F(CutApartDraftTest, CancelGivesTheBytesOfBeforeEvenAfterTheEdgesMoved) {
    Region();
    // The stretching line runs the other way and a second non-stretching
    // line starts 0.5 mm off: the run reverses and moves line ends.
    CTCutApart_D::ReverseLine(m_stretch);
    Line({Point({12050, 0}), Point({20000, 0})});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, {4500, 3000});
    RightClick(m_tool, {4500, 3000});
    Click(m_tool, {4500, 0}, MK_SHIFT);
    Click(m_tool, {16000, 0}, MK_SHIFT);
    RightClick(m_tool, {4500, 3000});
    Click(m_tool, {4500, 6000});
    int sections = 0;
    Answer("10", 0, false, &sections);
    RightClick(m_tool, {0, 3000});
    EXPECT_EQ(sections, 6);
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

TEST_F(CutApartDraftTest, ACutLineThatDoesNotFitAbandonsTheRun) {
    Region();
    // Beside the edges: neither its ends nor its extensions reach them.
    Line({Point({30000, 0}), Point({30000, 6000})});
    const std::vector<BYTE> before = Bytes();
    PickRegion();
    Click(m_tool, {30000, 3000});
    ASSERT_EQ(m_variant.cutLines.size(), 1u);
    RightClick(m_tool, {0, 3000});
    // No dialog opened; the style is as before and no undo entry is left.
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_bytes.m_nRollBacks, 1);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

TEST_F(CutApartDraftTest, AmountZeroAtOkPutsTheStyleBack) {
    Region();
    const std::vector<BYTE> before = Bytes();
    PickRegion();
    Answer("0", 0, true);
    RightClick(m_tool, {0, 3000});
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

TEST_F(CutApartDraftTest, EvenCutsRebuiltByModeAndUndoneInOneStep) {
    const struct {
        int mode;
        std::size_t lines;
    } cases[] = {
        // 6 fixed and 6 stretching pieces, each even cut twice, 6 operated pieces.
        {0, 6 + 6 + 10 + 6},
        // The smooth lines replace the edges; even cuts are not rebuilt.
        {1, 2 + 6},
        // Split, and a bridge over each of the 5 opened gaps.
        {2, 6 + 6 + 10 + 6 + 5},
    };
    // The picks go by place: each case runs on the style the undo gave back.
    Region();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::vector<BYTE> before = Bytes();
        PickRegion();
        Answer("10", c.mode, true);
        RightClick(m_tool, {0, 3000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        const std::vector<CGDPLine*> lines = Lines();
        EXPECT_EQ(lines.size(), c.lines);
        // Every new element stands at one place in every size.
        for (CGDPLine* line : lines)
            for (int s = 0; s < 3; ++s) EXPECT_EQ(Positions(line, s), Positions(line, 1));
        CheckModelInEverySize();
        if (c.mode == 2) {
            // The bridges span the 10 mm opened at the stretching edge.
            int bridges = 0;
            for (CGDPLine* line : lines) {
                const std::vector<CPoint> p = Positions(line, 1);
                if (p.size() == 2 && std::abs(PointDistance(p[0], p[1]) - 1000) <= 2) ++bridges;
            }
            EXPECT_EQ(bridges, 5);
        }
        if (c.mode == 0) {
            // The rebuilt pieces meeting in one place share one design point:
            // the first section's edge ends on its cut line's points.
            int shared = 0;
            for (CGDPLine* a : lines)
                for (CGDPLine* b : lines)
                    if (a != b && NodePoints(a).back() == NodePoints(b).front()) ++shared;
            EXPECT_GE(shared, 12);
        }
        // One undo gives back the bytes of before.
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(CutApartDraftTest, TakingExcessOutJoinsTheTrimmedStretchingPieces) {
    // The rebuilt pieces of the stretching edge, walked from its fixed end
    // over lines that start on the point the one before ends on.
    auto stretchChain = [this] {
        const std::vector<CGDPLine*> lines = Lines();
        CGDPLine* at = nullptr;
        for (CGDPLine* line : lines)
            if (Positions(line, 1).front() == CPoint(0, 6000)) at = line;
        int pieces = 0;
        while (at && pieces < 20) {
            ++pieces;
            CGDPLine* next = nullptr;
            for (CGDPLine* line : lines)
                if (line != at && NodePoints(line).front() == NodePoints(at).back()) next = line;
            at = next;
        }
        return pieces;
    };
    Region();
    const std::vector<BYTE> before = Bytes();
    PickRegion();
    Answer("10", 0, true);
    RightClick(m_tool, {0, 3000});
    // Opened: the first piece ends at its gap.
    EXPECT_EQ(stretchChain(), 1);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    ASSERT_EQ(Bytes(), before);
    PickRegion();
    Answer("-5", 0, true);
    RightClick(m_tool, {0, 3000});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(Lines().size(), 28u);
    // Overlapped: each stretching piece was cut back to its crossing with the
    // next, so the six pieces join into one edge again.
    EXPECT_EQ(stretchChain(), 6);
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CutApartDraftTest, APickedCutLineIsThereTwiceAndAnArcIsCutIntoTwoArcs) {
    Region();
    // A cut line of three nodes drawn down from above the stretching edge.
    CGDPLine* cut = Line({Point({6000, 6500}), Point({6100, 3000}), Point({6000, -500})});
    // An operated arc through the middle, crossing the cut line.
    CGDPLine* arc = Line({Point({2000, 2000}), Point({6000, 4000}), Point({10000, 2000})});
    {
        CGDCtrlPointList nodes;
        arc->GetNodes(&nodes);
        nodes.GetAt(nodes.FindIndex(1))->m_nType = NODE_ARC;
        arc->MarkChanged(-1);
    }
    Click(m_tool, {2000, 2000});
    m_tool.UndoStep();
    Click(m_tool, {4500, 3000});
    Click(m_tool, {9500, 2571});
    ASSERT_EQ(m_variant.operatedElements.size(), 2u);
    RightClick(m_tool, {4500, 3000});
    Click(m_tool, {4500, 0});
    Click(m_tool, {4500, 6000});
    Click(m_tool, {6050, 4500});
    ASSERT_EQ(m_variant.cutLines, std::vector<CGDPLine*>{cut});
    const std::vector<BYTE> before = Bytes();
    Answer("10", 1, true);
    RightClick(m_tool, {0, 3000});
    EXPECT_TRUE(m_runner.Problems().empty());
    // The cut line: two copies with its three nodes, 10 mm apart at the top.
    std::vector<CGDPLine*> copies, arcs;
    for (CGDPLine* line : Lines()) {
        const std::vector<int> types = NodeTypes(line);
        if (types.size() == 3 && types[1] == NODE_ARC) arcs.push_back(line);
        else if (types.size() == 3 && Positions(line, 1).front().y == 0) copies.push_back(line);
    }
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NEAR(PointDistance(Positions(copies[0], 1).back(), Positions(copies[1], 1).back()), 1000, 2);
    EXPECT_EQ(Positions(copies[0], 1).front(), Positions(copies[1], 1).front());
    EXPECT_EQ(arcs.size(), 2u);
    CheckModelInEverySize();
    ASSERT_EQ(m_bytes.RollBack(), 1);
    // The undo goes back to before the run, including the cut line's fitting.
    EXPECT_EQ(Bytes(), before);
}

// Picked cut lines that meet at one point of an edge: the section between
// them has no length there but a long stretch of the other edge, and stays
// with its edge pieces and both cut lines. Cut lines that lie within 1 mm
// of each other on both edges leave a single cut.
TEST_F(CutApartDraftTest, CutLinesFromOnePointKeepTheSectionBetweenThem) {
    const struct {
        const char* what;
        std::vector<CPoint> first, second;
        CPoint pickFirst, pickSecond;
        std::size_t sections;
        int length;  // of every line after OK, in the base size
    } cases[] = {
        // Fixed 12000 + stretching 12000 + operated 12000 + each cut twice.
        {"fanning from one fixed point", {{6000, 0}, {4000, 6000}}, {{6000, 0}, {8000, 6000}}, {5500, 1500},
         {6500, 1500}, 3, 36000 + 4 * 6325},
        {"meeting at one stretching point", {{4000, 0}, {6000, 6000}}, {{8000, 0}, {6000, 6000}}, {4500, 1500},
         {7500, 1500}, 3, 36000 + 4 * 6325},
        // The second cut and the edges' sliver between the two go.
        {"half a millimetre apart", {{6000, 0}, {6000, 6000}}, {{6050, 0}, {6050, 6000}}, {6000, 1500},
         {6050, 4500}, 2, 36000 - 2 * 50 + 2 * 6000},
    };
    Region();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BYTE> before = Bytes();
        CGDPLine* first = Line({Point(c.first[0]), Point(c.first[1])});
        CGDPLine* second = Line({Point(c.second[0]), Point(c.second[1])});
        const std::vector<BYTE> drawn = Bytes();
        PickRegion();
        Click(m_tool, c.pickFirst);
        Click(m_tool, c.pickSecond);
        ASSERT_EQ(m_variant.cutLines, (std::vector<CGDPLine*>{first, second}));
        std::size_t sections = 0;
        m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg) {
            sections = m_variant.sections.size();
            dlg.m_nMode = 0;
            dlg.OnMode();
            dlg.m_strAverage = "10";
            dlg.OnChangeAverage();
            dlg.OnOK();
        });
        RightClick(m_tool, {0, 3000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(sections, c.sections);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        // The sections only turn about the fixed side: nothing is lost or cut
        // back, in any size.
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            double length = 0;
            for (CGDPLine* line : Lines()) {
                const std::vector<CPoint> p = Positions(line, s);
                for (std::size_t i = 1; i < p.size(); ++i) length += PointDistance(p[i - 1], p[i]);
            }
            EXPECT_NEAR(length, c.length, 8);
        }
        CheckModelInEverySize();
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), drawn);
        // The next case starts without this case's cut lines.
        m_bytes.m_entries = {before};
        ASSERT_EQ(m_bytes.RollBack(), 1);
    }
}

TEST_F(CutApartDraftTest, TheDialogSharesTheTotalOutOverTheCutLines) {
    struct CCountingOwner : COneWaySpreadOwner {
        int GetSectionCount() const override { return m_nSections; }
        void SetDivisionCount(int count) override {
            m_nSections = count + 1;
            ++m_nDivisions;
        }
        void PreviewSpread(int amount, int mode) override {
            m_nAmount = amount;
            m_nMode = mode;
            ++m_nPreviews;
        }
        int m_nSections = 5, m_nDivisions = 0, m_nAmount = -1, m_nMode = -1, m_nPreviews = 0;
    };
    const struct {
        const char* what;
        int count, picked, onPiece;
        std::string total;
        int average;
        bool countEnabled, splitEnabled;
        int mode;
    } cases[] = {
        {"10 mm over 4 lines", 4, 0, 0, "10", 250, true, true, 0},
        {"picked cut lines: the count is fixed", 4, 4, 0, "10", 250, false, true, 0},
        {"on a piece split is not offered", 4, 0, 1, "10", 250, true, false, 2},
        {"no cut lines: average 0", 0, 0, 0, "10", 0, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCountingOwner owner;
        owner.m_nSections = c.count + 1;
        m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg,
                                                                        CScriptDialogSite& site) {
            EXPECT_EQ(site.Control(IDC_SPREAD_COUNT).enabled, c.countEnabled);
            EXPECT_EQ(site.Control(IDC_SPREAD_SPLIT).enabled, c.splitEnabled);
            if (c.picked) {
                EXPECT_EQ(site.Focus(), IDC_SPREAD_TOTAL);
            }
            EXPECT_EQ(dlg.m_nMode, c.mode);
            dlg.m_strTotal = c.total;
            dlg.OnChangeTotal();
            EXPECT_EQ(dlg.m_nAverage, c.average);
            EXPECT_EQ(owner.m_nAmount, c.average);
            dlg.OnOK();
        });
        COneWaySpreadDlg dlg(&owner);
        dlg.m_nCount = c.count;
        dlg.m_nPickedCutLines = c.picked;
        dlg.m_bOnPiece = c.onPiece;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(owner.m_nDivisions, 0);
    }
    // A new count divides again, held to the limit, and the total follows.
    CCountingOwner owner;
    m_runner.ExpectDialog<COneWaySpreadDlg>(IDD_ONE_WAY_SPREAD, [&](COneWaySpreadDlg& dlg) {
        dlg.m_strAverage = "2";
        dlg.OnChangeAverage();
        dlg.m_nCount = -3;
        dlg.OnChangeCount();
        EXPECT_EQ(owner.m_nSections, 4);
        EXPECT_EQ(dlg.m_nTotal, 600);
        dlg.m_nCount = 5000000;
        dlg.OnChangeCount();
        EXPECT_EQ(owner.m_nSections, kMaxSpreadCutLines + 1);
        dlg.OnCancel();
    });
    COneWaySpreadDlg dlg(&owner);
    dlg.m_nCount = 4;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_runner.Problems().empty());
}

}  // namespace

// The smooth lines through the guide points take the whole decoration of the
// edge line they stand for (its style too), in every size the same.
TEST_F(CutApartDraftTest, SmoothLinesTakeTheEdgeLinesWholeDecoration) {
    Region();
    m_fixed->SetDecoration(3, 1, 300, 500);
    m_fixed->SetLineWidth(2);
    PickRegion();
    Answer("10", 1, true);
    RightClick(m_tool, {0, 3000});
    EXPECT_TRUE(m_runner.Problems().empty());
    int smooth = 0;
    for (CGDPLine* line : Lines()) {
        if (line == m_fixed || line == m_stretch || line == m_operated) continue;
        int style = 0, variant = 0, height = 0, step = 0;
        line->GetDecoration(&style, &variant, &height, &step);
        if (height != 300) continue;
        ++smooth;
        EXPECT_EQ(style, 3);
        EXPECT_EQ(variant, 1);
        EXPECT_EQ(step, 500);
        EXPECT_EQ(line->GetLineWidth(), 2);
    }
    EXPECT_GT(smooth, 0);
    CheckModelInEverySize();
}
