// The update of a piece border after a grading edit: the section walks round
// the control-point ring, the three refit modes on a graded border, shared
// points detached from lines and assistant lines, and assistant-line ends that
// slide along the border.
#include "ModelFixtures.h"
#include "model/edit/ElementUpdate.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/edit/PatternClearing.h"

#include <cmath>
#include <string>

namespace {

// A border in a three-size style (base size 1). The ring starts with a plain
// point so that sections wrap round the list's ends:
//   p0 (0,1000)  G1 (0,0)  p2 (1000,-300)  p3 (2000,-300)  G4 (3000,0)
//   G5 (3000,2000)  p6 (1500,2200)  G7 (0,2000)
// G marks a grading point; the sections are G1-G4, G4-G5, G5-G7 and G7-G1.
class CurveUpdate : public ModelTest {
protected:
    void SetUp() override { Build(3); }
    void TearDown() override { delete m_style; }
    void Build(int sizes) {
        ModelTest::SetUp();
        m_style = MakeStyle(std::vector<std::string>(static_cast<std::size_t>(sizes), "g"), sizes > 1 ? 1 : 0);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_border = new CGBorder(m_piece);
        m_piece->AddPrimitive(m_border);
        m_piece->AddToSize(-1, m_border);
        const struct {
            CPoint at;
            int type, grading;
        } ring[] = {{{0, 1000}, CPT_STRAIGHT, 0},   {{0, 0}, CPT_CORNER, 1},       {{1000, -300}, CPT_STRAIGHT, 0},
                    {{2000, -300}, CPT_STRAIGHT, 0}, {{3000, 0}, CPT_CORNER, 1},    {{3000, 2000}, CPT_CORNER, 1},
                    {{1500, 2200}, CPT_STRAIGHT, 0}, {{0, 2000}, CPT_CORNER, 1}};
        m_cp.clear();
        for (const auto& r : ring) {
            auto* c = new CGPCtrlPoint(m_border);
            c->m_nType = r.type;
            c->m_bGrading = r.grading;
            c->m_pPoint = AddPiecePoint(m_piece, r.at.x, r.at.y);
            m_border->AddCtrlPointTail(c, 0);
            m_cp.push_back(c);
        }
        m_border->SetModified(-1);
    }
    CGDPPoint* P(int i) const { return m_cp[static_cast<std::size_t>(i)]->m_pPoint; }
    CDesignPointRun Points(const std::vector<int>& indices) const {
        CDesignPointRun run;
        for (int i : indices) run.push_back(P(i));
        return run;
    }
    // Moves G4 in one size (or every size but the base) and updates the border
    // as the grading tool does.
    void MoveG4(int size, CPoint to) {
        for (int s = 0; s < 3; ++s)
            if (s != 1 && (size == -1 || size == s)) P(4)->SetPos(s, to.x, to.y);
        CSelItemList items{CSelItem{P(4), m_border, m_cp[4], nullptr, nullptr, size}};
        UpdateCurveInSize(size, m_border, items);
    }
    // A piece line through the points with the given grading flags.
    CGDPLine* AddLine(std::initializer_list<std::pair<CGDPPoint*, int>> nodes) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        m_piece->AddCtrlPoint(line);
        CGDCtrlPointList list;
        for (const auto& [point, grading] : nodes) {
            CGDCtrlPoint* n = Node(point, NODE_CORNER);
            n->m_nGrading = grading;
            list.AddTail(n);
        }
        line->SetNodes(list);
        return line;
    }
    CGAssistantCurve* AddAssistant(CGDPLine* line, CAssistantEnd start, CAssistantEnd end) {
        CGAssistantCurve* a = new CGAssistantCurve(m_piece, line);
        a->SetParams(start, end);
        m_piece->AddPrimitive(a);
        m_piece->AddToSize(-1, a);
        return a;
    }
    static void ExpectNear(CPoint got, CPoint want) {
        EXPECT_LE(std::abs(got.x - want.x), 2) << got.x << "," << got.y << " vs " << want.x << "," << want.y;
        EXPECT_LE(std::abs(got.y - want.y), 2) << got.x << "," << got.y << " vs " << want.x << "," << want.y;
    }

    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    CGBorder* m_border = nullptr;
    std::vector<CGPCtrlPoint*> m_cp;
};

TEST_F(CurveUpdate, SectionsRunFromGradingPointToGradingPoint) {
    std::vector<CCtrlPointRun> sections;
    ASSERT_EQ(SplitCurveSections(m_border, &sections), 1);
    const std::vector<std::vector<int>> want = {{1, 2, 3, 4}, {4, 5}, {5, 6, 7}, {7, 0, 1}};
    ASSERT_EQ(sections.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(sections[k].size(), want[k].size());
        for (std::size_t j = 0; j < want[k].size(); ++j)
            EXPECT_EQ(sections[k][j], m_cp[static_cast<std::size_t>(want[k][j])]);
    }
}

TEST_F(CurveUpdate, WalksToTheNeighbouringGradingPoints) {
    struct Case {
        const char* name;
        int from;
        bool after;
        int other;                // -1: none
        std::vector<int> points;  // from the earlier to the later grading point
    };
    const Case cases[] = {
        {"before a grading point, round the head", 1, false, 7, {7, 0, 1}},
        {"after a grading point", 1, true, 4, {1, 2, 3, 4}},
        {"before a plain point", 3, false, 1, {1, 2, 3}},
        {"after a plain point at the head", 0, true, 1, {0, 1}},
        {"after the last grading point, round the tail", 7, true, 1, {7, 0, 1}},
        {"a section without inner points", 5, false, 4, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDesignPointRun run;
        const CGPCtrlPoint* from = m_cp[static_cast<std::size_t>(c.from)];
        CGPCtrlPoint* other =
            c.after ? CollectSectionAfter(m_border, from, &run) : CollectSectionBefore(m_border, from, &run);
        EXPECT_EQ(other, m_cp[static_cast<std::size_t>(c.other)]);
        EXPECT_EQ(run, Points(c.points));
        EXPECT_EQ(c.after ? NextGradingCtrlPoint(from) : PrevGradingCtrlPoint(from), other);
    }
    CDesignPointRun between;
    CollectPointsBetween(m_cp[5], m_cp[1], &between);
    EXPECT_EQ(between, Points({5, 6, 7, 0, 1}));
    CollectPointsBetween(m_cp[1], m_cp[1], &between);
    EXPECT_EQ(between, Points({1, 2, 3, 4, 5, 6, 7, 0})) << "from a point round to itself: the whole ring once";
}

TEST_F(CurveUpdate, WalksWithoutASecondGradingPoint) {
    CDesignPointRun run{P(0)};
    // A control point of another curve is not on this one.
    CGBorder other(m_piece);
    auto* stranger = new CGPCtrlPoint(&other);
    stranger->m_bGrading = 1;
    stranger->m_pPoint = P(0);
    other.AddCtrlPointTail(stranger, 0);
    EXPECT_EQ(CollectSectionAfter(m_border, stranger, &run), nullptr);
    EXPECT_TRUE(run.empty());
    EXPECT_EQ(NextGradingCtrlPoint(stranger), nullptr) << "alone on its curve";
    CollectPointsBetween(m_cp[1], stranger, &run);
    EXPECT_TRUE(run.empty()) << "points on different curves";
    EXPECT_EQ(CollectSectionBefore(m_border, nullptr, &run), nullptr);
    EXPECT_EQ(PrevGradingCtrlPoint(nullptr), nullptr);

    // One grading point: the walk comes back to it.
    for (int i : {4, 5, 7}) m_cp[static_cast<std::size_t>(i)]->m_bGrading = 0;
    EXPECT_EQ(CollectSectionBefore(m_border, m_cp[1], &run), nullptr);
    EXPECT_TRUE(run.empty());
    EXPECT_EQ(NextGradingCtrlPoint(m_cp[1]), nullptr);
    EXPECT_EQ(NextGradingCtrlPoint(m_cp[3]), m_cp[1]);
    std::vector<CCtrlPointRun> sections;
    ASSERT_EQ(SplitCurveSections(m_border, &sections), 1);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].size(), 9u) << "round from the grading point back to it";

    // No grading point at all.
    m_cp[1]->m_bGrading = 0;
    EXPECT_EQ(SplitCurveSections(m_border, &sections), 0);
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(CollectSectionAfter(m_border, m_cp[0], &run), nullptr);
}

TEST_F(CurveUpdate, RefitModesAfterMovingOnePointInOneSize) {
    struct Case {
        const char* name;
        int startBits, endBits;
        CPoint p2, p3;  // in size 2 after G4 moves to (6000, 0)
    };
    const Case cases[] = {
        {"similar", 0, 0, {2000, -600}, {4000, -600}},
        {"equal height", SECTION_EQUAL_HEIGHT_START, SECTION_EQUAL_HEIGHT_END, {2000, -300}, {4000, -300}},
        {"fixed shape", SECTION_FIXED_SHAPE_START, SECTION_FIXED_SHAPE_END, {2000, 0}, {4000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Build(3);
        m_cp[1]->m_nFlagB = c.startBits;
        m_cp[4]->m_nFlagB = c.endBits;
        MoveG4(2, {6000, 0});
        EXPECT_EQ(P(2)->GetPos(2), c.p2);
        EXPECT_EQ(P(3)->GetPos(2), c.p3);
        EXPECT_EQ(P(2)->GetPos(0), CPoint(1000, -300)) << "a size not edited";
        EXPECT_EQ(P(2)->GetPos(1), CPoint(1000, -300)) << "the base";
        // Sections that do not end on G4 keep their points.
        EXPECT_EQ(P(0)->GetPos(2), CPoint(0, 1000));
        EXPECT_EQ(P(6)->GetPos(2), CPoint(1500, 2200));
        // The border is rebuilt in the edited size through the new points.
        CPointList outline;
        m_border->GetPolyline(2, &outline);
        EXPECT_NE(outline.Find(c.p3), nullptr);
    }
}

TEST_F(CurveUpdate, RefitModesAfterMovingOnePointInAllSizes) {
    // A picked control point, updated for every size as the grading tool does:
    // size 0 gets G4 turned a quarter about G1, size 2 a chord of double length.
    struct Case {
        const char* name;
        int startBits, endBits;
        CPoint p2size0, p2size2;
    };
    const Case cases[] = {
        {"similar", 0, 0, {300, 1000}, {2000, -600}},
        {"equal height", SECTION_EQUAL_HEIGHT_START, SECTION_EQUAL_HEIGHT_END, {300, 1000}, {2000, -300}},
        // The base chord has no y extent: a third of the chord's x extent, G1's y.
        {"fixed shape", SECTION_FIXED_SHAPE_START, SECTION_FIXED_SHAPE_END, {0, 0}, {2000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Build(3);
        m_cp[1]->m_nFlagB = c.startBits;
        m_cp[4]->m_nFlagB = c.endBits;
        P(4)->SetPos(0, 0, 3000);
        P(4)->SetPos(2, 6000, 0);
        CSelItem item{P(4), m_border, m_cp[4], nullptr, nullptr, -1};
        UpdatePickedElement(item);
        EXPECT_EQ(P(2)->GetPos(0), c.p2size0);
        EXPECT_EQ(P(2)->GetPos(2), c.p2size2);
        EXPECT_EQ(P(2)->GetPos(1), CPoint(1000, -300));
        // The section G4-G5 has no inner points; G5-G7 does not end on G4.
        EXPECT_EQ(P(6)->GetPos(0), CPoint(1500, 2200));
        CPointList outline;
        m_border->GetPolyline(0, &outline);
        EXPECT_NE(outline.Find(c.p2size0), nullptr) << "rebuilt through the refitted point";
    }
}

TEST_F(CurveUpdate, OneSizeStyleChangesNothing) {
    TearDown();
    Build(1);
    m_border->EnsureRebuilt(0);
    ASSERT_FALSE(m_border->IsBoundsStale(0));
    P(4)->SetPos(0, 6000, 0);
    CSelItemList items{CSelItem{P(4), m_border, m_cp[4], nullptr, nullptr, -1}};
    UpdateCurveInSize(-1, m_border, items);
    EXPECT_FALSE(m_border->IsBoundsStale(0)) << "not even the changed flag";
    EXPECT_EQ(P(2)->GetPos(0), CPoint(1000, -300));
}

TEST_F(CurveUpdate, PointsSharedWithLinesAreDetached) {
    // p2 is a plain node of a design line: the line keeps it, the border takes
    // a copy. p3 is a grading node of another line: it stays shared and moves.
    CGDPPoint* far = AddPiecePoint(m_piece, 1000, -3000);
    CGDPLine* plain = AddLine({{far, 1}, {P(2), 0}, {P(1), 1}});
    CGDPLine* graded = AddLine({{far, 1}, {P(3), 1}});
    CGDPPoint* p2 = P(2);
    CGDPPoint* p3 = P(3);
    MoveG4(2, {6000, 0});
    EXPECT_NE(P(2), p2);
    EXPECT_EQ(p2->GetPos(2), CPoint(1000, -300)) << "the line still passes through the old place";
    EXPECT_TRUE(plain->FindNodeOfPoint(p2));
    EXPECT_EQ(P(2)->GetPos(2), CPoint(2000, -600));
    EXPECT_EQ(P(2)->GetPos(1), CPoint(1000, -300));
    EXPECT_EQ(P(3), p3);
    EXPECT_TRUE(graded->FindNodeOfPoint(p3));
    EXPECT_EQ(p3->GetPos(2), CPoint(4000, -600));
    // Listing the point again makes no further copy.
    const int count = m_piece->GetCtrlPointCount();
    DetachPointsSharedWithLines(m_border, {p2, p2});
    EXPECT_EQ(m_piece->GetCtrlPointCount(), count);
}

TEST_F(CurveUpdate, PointsSharedWithAssistantLines) {
    struct Case {
        const char* name;
        int grading;       // of the assistant node on p2
        bool first;        // p2 is the line's first node (else an inner node)
        CAssistantEnd tie;  // of the line's start
        bool detached;
    };
    const Case cases[] = {
        {"inner graded node", 1, false, {}, true},
        {"inner plain node", 0, false, {}, false},
        {"graded free end", 1, true, {1, nullptr, nullptr, nullptr}, true},
        {"graded end following the border", 1, true, {2, nullptr, nullptr, nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Build(3);
        CGDPPoint* a = AddPiecePoint(m_piece, 1000, -2000);
        CGDPPoint* e = AddPiecePoint(m_piece, 1000, -3000);
        CGDPLine* line = c.first ? AddLine({{P(2), c.grading}, {e, 1}}) : AddLine({{a, 1}, {P(2), c.grading}, {e, 1}});
        CAssistantEnd tie = c.tie;
        if (tie.m_nType == 2) tie.m_pPrimitive = m_border;
        AddAssistant(line, tie, {});
        CGDPPoint* p2 = P(2);
        DetachPointsSharedWithAssistantLines(m_border, {p2});
        EXPECT_EQ(P(2) != p2, c.detached);
        EXPECT_TRUE(line->FindNodeOfPoint(p2)) << "the assistant line keeps its point";
    }
}

TEST_F(CurveUpdate, FollowingAssistantEndsSlideAlongTheBorder) {
    const int u = m_style->GetUnitsPerMM();
    // One end 2 mm off the middle of p3-G4 (a moved segment, direction (10, 3)),
    // one beside p6 on G5-G7 (not moved), both following the border; a third
    // one does not follow.
    const double off = 2.0 * u / std::hypot(10.0, 3.0);
    const CPoint offMiddle(static_cast<int>(std::lround(2500 - 3 * off)), static_cast<int>(std::lround(-150 + 10 * off)));
    CGDPPoint* near = AddPiecePoint(m_piece, offMiddle.x, offMiddle.y);
    CGDPPoint* away = AddPiecePoint(m_piece, 1500, 2200);
    CGDPPoint* loose = AddPiecePoint(m_piece, 2500, -150);
    CGDPPoint* inside = AddPiecePoint(m_piece, 1500, 1000);
    const CAssistantEnd follow{2, m_border, nullptr, nullptr};
    AddAssistant(AddLine({{near, 1}, {inside, 1}}), follow, {});
    AddAssistant(AddLine({{inside, 1}, {away, 1}}), {}, follow);
    AddAssistant(AddLine({{loose, 1}, {inside, 1}}), {}, {});
    MoveG4(2, {6000, 0});
    // Halfway along p3-G4 in size 2: p3 (4000,-600) to G4 (6000,0).
    ExpectNear(near->GetPos(2), {5000, -300});
    ExpectNear(near->GetPos(0), {2500, -150});
    EXPECT_EQ(near->GetPos(1), offMiddle) << "the base position stays";
    EXPECT_EQ(away->GetPos(2), CPoint(1500, 2200));
    EXPECT_EQ(loose->GetPos(2), CPoint(2500, -150));
}

TEST_F(CurveUpdate, RefitAroundGradingPointsTreatsEverySectionOnce) {
    // Every grading point moved by (100, 50) in size 2: each section is
    // translated, the one between the last two listed points included.
    for (int i : {1, 4, 5, 7}) P(i)->SetPos(2, P(i)->GetPos(1).x + 100, P(i)->GetPos(1).y + 50);
    RefitAroundGradingPoints(m_border, Points({1, 4, 5, 7}));
    for (int i : {0, 2, 3, 6}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(P(i)->GetPos(2), CPoint(P(i)->GetPos(1).x + 100, P(i)->GetPos(1).y + 50));
        EXPECT_EQ(P(i)->GetPos(0), P(i)->GetPos(1));
    }
    // A plain point names no section.
    P(6)->SetPos(2, 0, 0);
    RefitAroundGradingPoints(m_border, Points({6}));
    EXPECT_EQ(P(6)->GetPos(2), CPoint(0, 0));
}

}  // namespace

namespace {

TEST_F(CurveUpdate, LineThroughABorderPointTakesACopy) {
    // A design line whose inner node stands on the border's p2: refitting the
    // line must not pull the border.
    CGDPPoint* a = AddPiecePoint(m_piece, 0, -1000);
    CGDPPoint* e = AddPiecePoint(m_piece, 2000, -1000);
    CGDPLine* line = AddLine({{a, 1}, {P(2), 0}, {e, 1}});
    e->SetPos(2, 4000, -1000);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CSelItemList items{CSelItem{e, nullptr, nullptr, nodes.GetTail(), nullptr, 2}};
    UpdateLineInSize(2, line, items);
    EXPECT_EQ(P(2)->GetPos(2), CPoint(1000, -300)) << "the border keeps its point";
    line->GetNodes(&nodes);
    CGDPPoint* copy = nodes.GetAt(nodes.FindIndex(1))->m_pPoint;
    EXPECT_NE(copy, P(2));
    EXPECT_EQ(copy->GetPos(2), CPoint(2000, 400)) << "(1000, 700) from a, doubled with the chord";
}

}  // namespace

namespace {

TEST_F(CurveUpdate, SeparatedAssistantLineNoLongerFollowsTheBorder) {
    // A plain node of an assistant line on the border's p2: a regrade of the
    // border pulls the line along, until the two are separated.
    CGDPPoint* a = AddPiecePoint(m_piece, 1000, 1000);
    CGDPLine* line = AddLine({{a, 1}, {P(2), 0}});
    AddAssistant(line, {}, {2, m_border, nullptr, nullptr});
    CGDPPoint* shared = P(2);
    MoveG4(2, {6000, 0});
    EXPECT_EQ(shared->GetPos(2), CPoint(2000, -600)) << "still shared: the line moved with the border";

    shared->SetPos(2, 1000, -300);
    SeparateBorderAndAssistantLines(m_piece);
    ASSERT_NE(P(2), shared);
    MoveG4(2, {9000, 0});
    EXPECT_EQ(P(2)->GetPos(2), CPoint(3000, -900));
    EXPECT_EQ(shared->GetPos(2), CPoint(1000, -300)) << "the assistant line stays";
    shared->SetPos(2, 0, 0);
    EXPECT_EQ(P(2)->GetPos(2), CPoint(3000, -900)) << "and moving it leaves the border";
}

}  // namespace
