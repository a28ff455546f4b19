// The region scissors on the tool harness: clicks inside the areas of the
// drafting (handed over by the scissors tool on a Shift press), the union's
// boundary, the piece it cuts and what ends the mode.
#include "ScissorsFixture.h"

#include "geometry/Distances.h"

#include <cmath>

namespace {

class RegionScissors : public ScissorsHarness {
protected:
    CGDPLine* Segment(CPoint a, CPoint b) { return Line({Point(a), Point(b)}); }
    // Four lines round a w x h rectangle at (x, y).
    void Rect(int x, int y, int w, int h) {
        Segment({x, y}, {x + w, y});
        Segment({x + w, y}, {x + w, y + h});
        Segment({x + w, y + h}, {x, y + h});
        Segment({x, y + h}, {x, y});
    }
    // Shift-clicks in the scissors tool, one after the other.
    void ClickIn(std::initializer_list<CPoint> points) {
        for (CPoint p : points) Click(m_scissors, p, MK_SHIFT);
    }
    double ContourArea() const {
        const CPointList& outline = m_regions.m_ContourOutline;
        return outline.IsEmpty() ? 0.0 : std::fabs(PolygonSignedArea(outline));
    }
    bool RegionModeOn() const { return m_scissors.GetHelper() == &m_regions; }

};

// The areas chosen and the boundary they make; with none left the mode ends.
TEST_F(RegionScissors, RegionCases) {
    const struct {
        const char* what;
        std::function<void()> draw;
        std::vector<CPoint> clicks;
        double area;  // 0: nothing chosen, the mode ended
    } cases[] = {
        {"one area", [this] { Rect(0, 0, 4000, 2000); }, {{2000, 1000}}, 8.0e6},
        {"one area twice", [this] { Rect(0, 0, 4000, 2000); }, {{2000, 1000}, {2000, 1000}}, 0.0},
        {"two adjacent areas: their union",
         [this] {
             Rect(0, 0, 4000, 2000);
             Rect(4000, 0, 4000, 2000);
         },
         {{2000, 1000}, {6000, 1000}}, 16.0e6},
        {"touching at a point: the larger side",
         [this] {
             Rect(0, 0, 2000, 2000);
             Rect(2000, 2000, 3000, 3000);
         },
         {{1000, 1000}, {3500, 3500}}, 9.0e6},
        {"far apart: the one with the lowest point",
         [this] {
             Rect(0, 0, 2000, 2000);
             Rect(10000, -1000, 1000, 1000);
         },
         {{1000, 1000}, {10500, -500}}, 1.0e6},
        {"nearer a neighbour's line than its own",
         [this] {
             Rect(0, 0, 4000, 2000);
             Rect(4000, 0, 400, 2000);
         },
         {{4200, 1000}, {3950, 1000}}, 8.8e6},
        {"an open area", [this] { Segment({0, 0}, {4000, 0}); }, {{2000, 1000}}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delete m_style;
        m_style = MakeToolStyle(kScale);
        m_doc.m_pStyle = m_bytes.m_pStyle = m_style;
        m_scissors.Deactivate();
        m_scissors.Activate();
        c.draw();
        for (CPoint p : c.clicks) Click(m_scissors, p, MK_SHIFT);
        if (c.area == 0.0) {
            EXPECT_FALSE(RegionModeOn());
            EXPECT_TRUE(m_regions.m_Regions.empty());
        } else {
            EXPECT_TRUE(RegionModeOn());
            EXPECT_NEAR(ContourArea(), c.area, c.area * 1e-3);
        }
    }
}

// A right click makes one piece of the union, one undo entry holding the
// bytes of before, and hands the scissors to the completion with it.
TEST_F(RegionScissors, RightClickCutsOnePiece) {
    Rect(0, 0, 4000, 2000);
    Rect(4000, 0, 4000, 2000);
    const std::vector<BYTE> before = Bytes();
    ClickIn({{2000, 1000}, {6000, 1000}});
    EXPECT_TRUE(m_bytes.m_entries.empty());
    RightClick(m_scissors, {6000, 1000});
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    POSITION pos = m_style->GetFirstPatternPosition();
    CGPattern* piece = m_style->GetNextPattern(pos);
    CPointList border;
    static_cast<CGPCurve*>(piece->GetPrimitiveAt(0))->GetPolyline(1, &border);
    EXPECT_NEAR(std::fabs(PolygonSignedArea(border)), 16.0e6, 16.0e6 * 1e-3);
    EXPECT_EQ(m_scissors.GetHelper(), &m_completion);
}

// Esc and the undo step take regions back and end the mode without touching
// the style; hidden drafting gives no region; a line drawn while the scissors
// stay current splits the area at the next press.
TEST_F(RegionScissors, EscapeHiddenDraftingAndTheNetworkAfterAnEdit) {
    Rect(0, 0, 4000, 2000);
    Rect(4000, 0, 4000, 2000);
    const std::vector<BYTE> before = Bytes();
    ClickIn({{2000, 1000}, {6000, 1000}});
    EXPECT_EQ(m_scissors.UndoStep(), 1);
    EXPECT_NEAR(ContourArea(), 8.0e6, 8.0e3);
    m_scissors.Cancel();
    EXPECT_FALSE(RegionModeOn());
    EXPECT_EQ(Bytes(), before);

    g_ShowDrafting = 0;
    ClickIn({{2000, 1000}});
    EXPECT_FALSE(RegionModeOn());
    g_ShowDrafting = 1;

    ClickIn({{2000, 1000}});
    EXPECT_NEAR(ContourArea(), 8.0e6, 8.0e3);
    m_scissors.Cancel();
    Segment({2000, 0}, {2000, 2000});
    ClickIn({{1000, 1000}});
    EXPECT_NEAR(ContourArea(), 4.0e6, 4.0e3);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// Two closed walks of equal area round the click: the leftmost turns go
// round the square, the rightmost turns also out along a spur (a part there
// and one back) at its lower right corner and round. Of the tie, the walk of
// rightmost turns is taken.
TEST_F(RegionScissors, WalkTieTakesTheRightmostWalk) {
    auto part = [](CPoint a, CPoint b) {
        CLineRef ref;
        ref.m_Polyline.AddTail(a);
        ref.m_Polyline.AddTail(b);
        return ref;
    };
    const CContourParts network = {part({0, 0}, {4000, 0}),        part({4000, 0}, {4000, 4000}),
                                   part({4000, 4000}, {0, 4000}),  part({0, 4000}, {0, 0}),
                                   part({4000, 0}, {5000, -1000}), part({5000, -1000}, {4000, 0})};
    CContourParts region;
    CTScissors_P::FindRegionAt({2000, 1000}, network, &region);
    std::vector<CPoint> ends;
    for (const CLineRef& r : region) ends.push_back(r.m_Polyline.GetTail());
    EXPECT_EQ(ends, (std::vector<CPoint>{{4000, 0}, {5000, -1000}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}}));
}

}  // namespace
