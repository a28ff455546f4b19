// Drawing of design points and reference lines through a recording device
// context: the dot of a point, and a reference line clipped to the view.
#include "ModelFixtures.h"

#include "geometry/ViewDraw.h"
#include "model/elements/GDPRefLine.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <memory>

namespace {

class DrawTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"A", "A"}, 1));
        m_savedClient = g_ViewClientRect;
        g_ViewClientRect = CRect(0, 0, 799, 599);
    }
    void TearDown() override { g_ViewClientRect = m_savedClient; }
    std::string Calls(const CRecordingDC& dc) {
        std::string s;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::Ellipse || call.kind == SDCCall::EKind::Polyline) s += call.ToString() + ";";
        return s;
    }
    std::unique_ptr<CGStyle> m_style;
    CRect m_savedClient;
};

TEST_F(DrawTest, PointDrawsItsDotInItsColour) {
    CGDPPoint p(m_style.get(), RGB(255, 0, 0), 1);
    p.SetPos(0, 100, 200);
    CRecordingDC dc;
    p.Draw(0, &dc, CViewTransform(2.0, {0, 0}));
    EXPECT_EQ(Calls(dc), "Ellipse 48,98,53,103;");
    bool red = false;
    for (const SDCCall& call : dc.GetCalls())
        if (call.kind == SDCCall::EKind::SelectBrush && call.colour == RGB(255, 0, 0)) red = true;
    EXPECT_TRUE(red);
    CRecordingDC placed;
    // Turned a quarter about (0, 0).
    p.DrawPlaced(0, &placed, CPlacement({}, {0, 0}, 1.0, 0.0), RGB(0, 0, 255), CViewTransform(2.0, {0, 0}));
    EXPECT_EQ(Calls(placed), "Ellipse -102,48,-97,53;");
    p.SetVisible(0);
    CRecordingDC hidden;
    p.Draw(0, &hidden, CViewTransform(2.0, {0, 0}));
    EXPECT_TRUE(hidden.GetCalls().empty());
}

TEST_F(DrawTest, ReferenceLinesAreClippedToTheView) {
    CGDPRefLine line(m_style.get(), 0, 1);
    line.SetAxisLine(CGDPRefLine::REF_HORIZONTAL, 0, 300);
    CRecordingDC dc;
    line.Draw(0, &dc, CViewTransform(1.0, {0, 0}));  // not the base size: nothing
    EXPECT_TRUE(line.IsOffView());
    EXPECT_TRUE(Calls(dc).empty());
    line.Draw(1, &dc, CViewTransform(1.0, {0, 0}));
    EXPECT_FALSE(line.IsOffView());
    CPoint begin, end;
    line.GetVisibleEnds(&begin, &end);
    EXPECT_EQ(begin, CPoint(0, 300));
    EXPECT_EQ(end, CPoint(799, 300));
    double d = 0;
    EXPECT_TRUE(line.HitTest(400, 303, 5.0, 0, nullptr, &d));
    EXPECT_DOUBLE_EQ(d, 3.0);

    line.SetAxisLine(CGDPRefLine::REF_HORIZONTAL, 0, 5000);  // below the view
    line.Draw(1, &dc, CViewTransform(1.0, {0, 0}));
    EXPECT_TRUE(line.IsOffView());
    EXPECT_FALSE(line.HitTest(400, 5000, 5.0, 0, nullptr, &d));

    // Through the top-left corner at 45 degrees: the crossing with the left
    // edge and the one with the top edge are the same corner, so the segment
    // ends at the bottom edge (the right edge is crossed below the view).
    line.SetAngleLine(0, 0, std::atan2(1.0, 1.0));
    line.Draw(1, &dc, CViewTransform(1.0, {0, 0}));
    EXPECT_FALSE(line.IsOffView());
    line.GetVisibleEnds(&begin, &end);
    EXPECT_EQ(begin, CPoint(0, 0));
    EXPECT_EQ(end, CPoint(599, 599));
}

}  // namespace
