// Hole rows carried onto the parts of a cut line: the thinning examples, the
// fold of a distance onto the nearer end, and a drill row and a buttonhole row
// split over three parts (one part without a hole gets no row).
#include "ModelFixtures.h"
#include "model/edit/HolesOnSplitLines.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"

namespace {

TEST(HolesOnSplitLines, ThinOutKeepsOnePointPerStep) {
    struct CCase {
        int n, step;
        std::vector<int> kept;  // numbered from 1
    };
    const CCase cases[] = {{7, 3, {1, 6}}, {8, 3, {1, 4, 8}}, {6, 2, {1, 3, 6}}, {10, 4, {1, 8}},
                           {4, 3, {3}},    {5, 1, {1, 2, 3, 4, 5}}, {0, 3, {}},  {3, 3, {1}}, {3, 7, {1}}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " points, step " << c.step);
        std::vector<CPoint> points;
        for (int i = 1; i <= c.n; ++i) points.emplace_back(i, 0);
        ThinOutPoints(&points, c.step);
        std::vector<int> kept;
        for (CPoint p : points) kept.push_back(p.x);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(HolesOnSplitLines, FoldTakesTheNearerEnd) {
    struct CCase {
        int d, length, folded;
    };
    const CCase cases[] = {{30, 100, 30}, {50, 100, 50}, {70, 100, 30}, {100, 100, 0}, {130, 100, 30},
                           {260, 100, 40}, {51, 101, 50}, {7, 0, 0},    {7, -5, 0}};
    for (const CCase& c : cases) EXPECT_EQ(FoldDistance(c.d, c.length), c.folded) << c.d << " on " << c.length;
}

class HoleSplitTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_source = Line({0, 30000});
        // The parts: 0-8000, 8000-9000 (no hole), 9000-30000.
        m_parts = {Line({0, 8000}), Line({8000, 9000}), Line({9000, 30000})};
    }
    void TearDown() override { delete m_style; }
    CGDPLine* Line(std::initializer_list<int> xs) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (int x : xs) nodes.AddTail(Node(AddPiecePoint(m_piece, x, 0), NODE_CORNER));
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        return line;
    }
    static CGDPPoint* End(CGDPLine* line, bool first) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        return (first ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
    }
    // Holes 5000 in from both ends: three of them in sizes 0 and 1 (5000,
    // 15000, 25000), two in size 2 (5000, 25000), the last one hidden without
    // showLast; the row is in sizes 0 and 1.
    template <class TRow>
    TRow* AddRow(bool fromStart, int showLast) {
        auto* row = new TRow(m_piece);
        CHoleRowParams p;
        p.anchor = m_source;
        p.counts = {3, 3, 2};
        p.startPoint = End(m_source, fromStart);
        p.direction = fromStart ? 1 : 0;
        p.firstDistances = {5000, 5000, 5000};
        p.endPoint = End(m_source, !fromStart);
        p.lastDistances = {5000, 5000, 5000};
        p.showFirst = 1;
        p.showLast = showLast;
        p.groupSize = 1;
        p.groupSpacings = {0, 0, 0};
        row->SetParams(p);
        row->RegisterWithElements();
        m_piece->AddPrimitive(row);
        m_piece->AddToSize(0, row);
        m_piece->AddToSize(1, row);
        return row;
    }

    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    CGDPLine* m_source = nullptr;
    std::vector<CGDPLine*> m_parts;
};

TEST_F(HoleSplitTest, MeasureCountsAndFoldsPerPartAndSize) {
    CGDrillHole* row = AddRow<CGDrillHole>(true, 1);
    CHoleSplitMeasure m;
    MeasureHolesOnPieces(row, m_parts, &m);
    using V = std::vector<int>;
    // The first part of the line (length 8000): the hole at 5000 is 3000 from the nearer end.
    EXPECT_EQ(m.counts[0], (V{1, 1, 1}));
    EXPECT_EQ(m.starts[0], (V{3000, 3000, 3000}));
    EXPECT_EQ(m.ends[0], (V{0, 0, 0}));
    EXPECT_EQ(m.counts[1], (V{0, 0, 0}));
    // The third part of the line (length 21000): 15000 and 25000, or 25000 alone (16000 folds to 5000).
    EXPECT_EQ(m.counts[2], (V{2, 2, 1}));
    EXPECT_EQ(m.starts[2], (V{6000, 6000, 5000}));
    EXPECT_EQ(m.ends[2], (V{5000, 5000, 0}));
}

TEST_F(HoleSplitTest, SplitRowsTakeTheirPartsEndsFlagsSizesAndExtras) {
    struct CCase {
        bool fromStart;
        int showLast;
        std::vector<int> lastCounts, lastFromStart;
    };
    // Without showLast the source's last hole (25000) is hidden: 15000 alone
    // is left on the third part, none in size 2. Numbered from the other end,
    // every hole shows.
    const CCase cases[] = {{true, 0, {1, 1, 0}, {6000, 6000, 0}}, {false, 1, {2, 2, 1}, {6000, 6000, 5000}}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.fromStart);
        const bool fromStart = c.fromStart;
        std::vector<CGPPrimitive*> drills, buttons;
        CGButtonHole* button = AddRow<CGButtonHole>(fromStart, c.showLast);
        button->SetExtraValue(1);
        SplitDrillHoleOverLines(AddRow<CGDrillHole>(fromStart, c.showLast), m_parts, &drills);
        SplitButtonHoleOverLines(button, m_parts, &buttons);
        ASSERT_EQ(drills.size(), 2u);
        ASSERT_EQ(buttons.size(), 2u);
        for (const auto& rows : {drills, buttons}) {
            CHoleRowParams first, last;
            static_cast<CGHoleRow*>(rows[0])->GetParams(&first);
            static_cast<CGHoleRow*>(rows[1])->GetParams(&last);
            EXPECT_EQ(first.anchor, m_parts[0]);
            EXPECT_EQ(last.anchor, m_parts[2]);
            EXPECT_EQ(last.counts, c.lastCounts);
            EXPECT_EQ(last.direction, fromStart ? 1 : 0);
            EXPECT_EQ(last.startPoint, End(m_parts[2], fromStart));
            EXPECT_EQ(last.endPoint, End(m_parts[2], !fromStart));
            // The distance from the part's start goes with the source's first end.
            EXPECT_EQ((fromStart ? last.firstDistances : last.lastDistances), c.lastFromStart);
            // Outer ends keep the source's flags, cut ends show.
            EXPECT_EQ(first.showFirst, 1);
            EXPECT_EQ(first.showLast, 1);
            EXPECT_EQ(last.showFirst, 1);
            EXPECT_EQ(last.showLast, c.showLast);
            for (CGPPrimitive* row : rows) {
                EXPECT_TRUE(m_piece->IsInSize(1, row));
                EXPECT_FALSE(m_piece->IsInSize(2, row));
            }
        }
        EXPECT_EQ(static_cast<CGButtonHole*>(buttons[1])->GetExtraValue(), 1);
        EXPECT_EQ(drills[0]->GetKind(), PK_DRILL_HOLE);
    }
}

}  // namespace
