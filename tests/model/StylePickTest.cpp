// Picks over the drafting area: points against lines, the tolerance, hidden
// reference lines, crossings in list order, the nearest design point.
#include "ModelFixtures.h"
#include "model/GDPRefLine.h"
#include "model/StylePick.h"
#include "model/PlotJob.h"

namespace {

class StylePick : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
    }
    void TearDown() override { delete m_style; }
    CGDPLine* Line(CPoint a, CPoint b) {
        auto* line = new CGDPLine(m_style, 0, 1);
        m_style->AddCtrlPoint(line);
        CGDCtrlPointList nodes;
        nodes.AddTail(Node(AddGradedPoint(m_style, a.x, 0, a.y), NODE_CORNER));
        nodes.AddTail(Node(AddGradedPoint(m_style, b.x, 0, b.y), NODE_CORNER));
        line->SetNodes(nodes);
        return line;
    }
    CGStyle* m_style = nullptr;
};

TEST_F(StylePick, NearerLineBeatsPointAndToleranceLimitsBoth) {
    CGDPPoint* p = AddGradedPoint(m_style, 0, 0, 50);  // t/2 from (0, 0) with t = 100
    CGDPLine* l = Line(CPoint(-1000, 25), CPoint(1000, 25));  // t/4
    CGDPPrimitive* e = nullptr;
    CPoint at;
    double d = 0;
    ASSERT_TRUE(PickElement(m_style, 0, 0, 100.0, -1, &e, &at, &d));
    EXPECT_EQ(e, l);
    ASSERT_TRUE(PickElement(m_style, 0, 0, 100.0, DP_POINT, &e, &at, &d));
    EXPECT_EQ(e, p);
    EXPECT_FALSE(PickElement(m_style, 5000, 5000, 100.0, -1, &e, &at, &d));
}

TEST_F(StylePick, CrossingsInListOrder) {
    CGDPLine* a = Line(CPoint(-1000, 0), CPoint(1000, 0));
    CGDPLine* b = Line(CPoint(0, -1000), CPoint(0, 1000));
    Line(CPoint(-1000, -1000), CPoint(1000, 1000));
    CGDPLine *first = nullptr, *second = nullptr;
    CPoint at;
    double d = 0;
    ASSERT_TRUE(PickLineCrossing(m_style, 10, 10, 100.0, &first, &second, &at, &d));
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_EQ(at, CPoint(0, 0));
    CGDPLine* other = nullptr;
    ASSERT_TRUE(PickCrossingOnLine(m_style, b, 10, 10, 100.0, &other, &at, &d));
    EXPECT_EQ(other, a);
    EXPECT_FALSE(PickLineCrossing(m_style, 600, -300, 100.0, &first, &second, &at, &d));
}

TEST_F(StylePick, NearestDesignPointAndOutput) {
    CGDPLine* l = Line(CPoint(0, 0), CPoint(1000, 0));
    CGDPPrimitive *e = nullptr, *picked = nullptr;
    double d = 0;
    ASSERT_TRUE(PickDesignPoint(m_style, 990, 5, 50.0, &e, &picked, &d));
    EXPECT_NE(picked, nullptr);
    CRecordingPlotJob job;
    PlotDesign(m_style, &job, 1.0, 0, 0);
    EXPECT_EQ(job.m_polylines.size(), 1u);
    l->SetVisible(0);
    CRecordingPlotJob none;
    PlotDesign(m_style, &none, 1.0, 0, 0);
    EXPECT_TRUE(none.m_polylines.empty());
}

}  // namespace

namespace {

TEST_F(StylePick, SectionBetweenCrossings) {
    CGDPLine* l = Line(CPoint(0, 0), CPoint(1000, 0));
    CPoint foot;
    CPointList section;
    double before = 0, after = 0;
    // Crossed by nothing: the whole line.
    ASSERT_TRUE(GetLineSectionAt(m_style, l, 300, 5, 20.0, &foot, &section, &before, &after));
    EXPECT_EQ(foot, CPoint(300, 0));
    EXPECT_EQ(section.GetCount(), 3);
    EXPECT_DOUBLE_EQ(before, 300.0);
    EXPECT_DOUBLE_EQ(after, 700.0);
    // Crossed at 200 and, twice within 3 units, at 600: one section 200..600.
    Line(CPoint(200, -100), CPoint(200, 100));
    auto* v = new CGDPLine(m_style, 0, 1);
    m_style->AddCtrlPoint(v);
    CGDCtrlPointList nodes;
    for (CPoint p : {CPoint(600, -100), CPoint(600, 100), CPoint(603, -100)})
        nodes.AddTail(Node(AddGradedPoint(m_style, p.x, 0, p.y), NODE_CORNER));
    v->SetNodes(nodes);
    ASSERT_TRUE(GetLineSectionAt(m_style, l, 300, 5, 20.0, &foot, &section, &before, &after));
    EXPECT_EQ(section.GetHead(), CPoint(200, 0));
    EXPECT_EQ(section.GetTail(), CPoint(600, 0));
    EXPECT_DOUBLE_EQ(before, 100.0);
    EXPECT_DOUBLE_EQ(after, 300.0);
    EXPECT_FALSE(GetLineSectionAt(m_style, l, 300, 500, 20.0, &foot, &section, &before, &after));
}

}  // namespace
