// Plot order optimisation: thinning, text runs, equal pens, joins, small
// crossing paths folded into outlines, nearest order and the output, read
// back through a driver that records its calls.
#include "output/PlotOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CCallRecorder : CPlotDriver {
    CCallRecorder() : CPlotDriver(m_null, nullptr) {}
    bool IsSinglePen() const override { return m_bSinglePen; }
    double GetUnitsPerMM() const override { return 40.0; }
    void SelectPen(int pen, int lineType, double, double) override {
        m_calls += "P" + std::to_string(pen) + "/" + std::to_string(lineType) + " ";
    }
    void SelectKnife(int pen, int, double, double) override { m_calls += "K" + std::to_string(pen) + " "; }
    void SetPenColor(int pen, COLORREF) override { m_calls += "C" + std::to_string(pen) + " "; }
    void MoveTo(int x, int y) override { m_calls += "M" + std::to_string(x) + "," + std::to_string(y) + " "; }
    void LineTo(int x, int y) override { m_calls += "L" + std::to_string(x) + "," + std::to_string(y) + " "; }
    CNullPlotOutput m_null;
    bool m_bSinglePen = false;
    std::string m_calls;
};

CStrokePath Path(std::vector<CPoint> points, int kind = 1) {
    CStrokePath p;
    p.strokeKind = kind;
    p.points = std::move(points);
    return p;
}

CStrokeGroup Group(int pen, std::vector<CStrokePath> paths, int tool = 0, int lineType = 0) {
    CStrokeGroup g;
    g.pen = {pen, lineType, 0.35, 3.0, tool};
    g.paths = std::move(paths);
    return g;
}

std::string FlushCalls(std::vector<CStrokeGroup> groups, bool singlePen = false, int quality = 4) {
    CCallRecorder d;
    d.m_bSinglePen = singlePen;
    CPlotOrderSettings s;
    s.unitsPerMM = 40;
    s.quality = quality;
    s.singlePen = singlePen;
    PlotOrder::Flush(groups, s, d);
    return d.m_calls;
}

TEST(PlotOrder, Thinning) {
    using PlotOrder::SimplifyPath;
    // Quality 0 at 40 units a millimetre: 20 units.
    EXPECT_EQ(SimplifyPath({{0, 0}, {50, 10}, {100, -10}, {150, 0}}, 20, 40),
              (std::vector<CPoint>{{0, 0}, {150, 0}}));
    EXPECT_EQ(SimplifyPath({{0, 0}, {50, 25}, {100, 0}}, 20, 40), (std::vector<CPoint>{{0, 0}, {50, 25}, {100, 0}}));
    // A segment over 5 mm keeps both its ends, whatever the tolerance.
    EXPECT_EQ(SimplifyPath({{0, 0}, {10, 0}, {300, 0}, {310, 0}}, 1000, 40),
              (std::vector<CPoint>{{0, 0}, {10, 0}, {300, 0}, {310, 0}}));
    EXPECT_EQ(SimplifyPath({{0, 0}, {1, 1}}, 20, 40), (std::vector<CPoint>{{0, 0}, {1, 1}}));
    // Through the flush: quality 0 thins ordinary strokes, never a text's.
    EXPECT_EQ(FlushCalls({Group(1, {Path({{0, 0}, {50, 10}, {150, 0}})})}, false, 0), "P1/0 M0,0 L150,0 ");
    EXPECT_EQ(FlushCalls({Group(1, {Path({{0, 0}, {50, 10}, {150, 0}}, 0)})}, false, 0),
              "P1/0 M0,0 L50,10 L150,0 ");
}

TEST(PlotOrder, JoinsPathsThatMeet) {
    // The second's start on the first's end.
    EXPECT_EQ(FlushCalls({Group(1, {Path({{10, 10}, {20, 10}}), Path({{20, 10}, {30, 10}})})}),
              "P1/0 M10,10 L20,10 L30,10 ");
    // Both start at one point: the later one turned round in front.
    EXPECT_EQ(FlushCalls({Group(1, {Path({{0, 0}, {10, 0}}), Path({{0, 0}, {0, 10}})})}),
              "P1/0 M0,10 L0,0 L10,0 ");
}

TEST(PlotOrder, FoldsANotchIntoTheOutlineItCrosses) {
    const std::vector<CPoint> outline = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}};
    EXPECT_EQ(FlushCalls({Group(1, {Path(outline), Path({{2000, -100}, {2000, 100}})})}),
              "P1/0 M0,0 L2000,0 L2000,-100 L2000,100 L2000,0 L4000,0 L4000,4000 L0,4000 L0,0 ");
    // A notch that touches no outline stays a path of its own.
    EXPECT_EQ(FlushCalls({Group(1, {Path(outline), Path({{2000, 4100}, {2000, 4300}})})}),
              "P1/0 M0,0 L4000,0 L4000,4000 L0,4000 L0,0 M2000,4100 L2000,4300 ");
}

TEST(PlotOrder, GroupsOfOnePenMerge) {
    const auto a = Path({{0, 0}, {10, 0}});
    const auto b = Path({{0, 100}, {10, 100}});
    const auto c = Path({{0, 50}, {10, 50}});
    EXPECT_EQ(FlushCalls({Group(3, {a}), Group(2, {c}), Group(3, {b})}), "P3/0 M0,0 L10,0 M10,100 L0,100 P2/0 M0,50 L10,50 ");
    // A single pen: only the line type and the dash count.
    EXPECT_EQ(FlushCalls({Group(3, {a}), Group(2, {c}), Group(3, {b})}, true),
              "P3/0 M0,0 L10,0 M10,50 L0,50 M0,100 L10,100 ");
    // A knife group never takes a pen's strokes; knife groups keep their order.
    const auto far = Path({{0, 900}, {10, 900}});
    EXPECT_EQ(FlushCalls({Group(1, {far, a}, 1), Group(1, {b}, 0)}, true),
              "K1 M0,900 L10,900 M0,0 L10,0 P1/0 M0,100 L10,100 ");
}

TEST(PlotOrder, NearestOrder) {
    // Equally far from (0, 0): the first queued goes first, as it stands.
    EXPECT_EQ(FlushCalls({Group(1, {Path({{100, 0}, {200, 0}}), Path({{50, 50}, {50, 150}})})}),
              "P1/0 M100,0 L200,0 M50,50 L50,150 ");
    // An open path nearer by its end is turned round; a closed one starts at its nearest point.
    EXPECT_EQ(FlushCalls({Group(1, {Path({{500, 0}, {10, 0}}),
                                     Path({{300, 300}, {400, 300}, {400, 400}, {300, 300}})})}),
              "P1/0 M10,0 L500,0 M400,300 L400,400 L300,300 L400,300 ");
    // A text run keeps its direction and its strokes together.
    EXPECT_EQ(FlushCalls({Group(1, {Path({{900, 0}, {0, 0}}, 0), Path({{5, 5}, {6, 6}}, 0), Path({{800, 0}, {850, 0}})})}),
              "P1/0 M800,0 L850,0 M900,0 L0,0 M5,5 L6,6 ");
}

TEST(PlotOrder, Intersections) {
    CPoint x;
    EXPECT_TRUE(PlotOrder::IntersectSegments({0, 0}, {10, 10}, {0, 10}, {10, 0}, &x));
    EXPECT_EQ(x, CPoint(5, 5));
    EXPECT_FALSE(PlotOrder::IntersectSegments({0, 0}, {10, 0}, {0, 5}, {10, 5}, &x));   // parallel
    EXPECT_FALSE(PlotOrder::IntersectSegments({0, 0}, {0, 0}, {0, 5}, {10, 5}, &x));    // no length
    EXPECT_FALSE(PlotOrder::IntersectSegments({0, 0}, {4, 4}, {6, 0}, {10, -4}, &x));   // apart
    EXPECT_DOUBLE_EQ(PlotOrder::PointSegmentDistance({5, 3}, {0, 0}, {10, 0}), 3.0);
    EXPECT_DOUBLE_EQ(PlotOrder::PointSegmentDistance({-3, 4}, {0, 0}, {10, 0}), 5.0);  // beyond the end
}

}  // namespace
