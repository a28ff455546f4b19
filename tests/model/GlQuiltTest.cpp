// Quilting lines and a laser template drawn through OpenGL (no device
// context), read back from a context with the design view's state. Needs
// the X display of test.sh.
#include "GlPieceFixture.h"
#include "model/kinds/GLaserTemplate.h"
#include "model/kinds/GQuiltLines.h"

#include <GL/gl.h>

namespace {

class GlQuiltTest : public GlPieceTest {
protected:
    CGCurveRangeList Ring(std::initializer_list<CPoint> corners) {
        std::vector<CGDPPoint*> points;
        for (CPoint p : corners) points.push_back(AddPiecePoint(m_piece, p.x, p.y));
        CGCurveRangeList ranges;
        for (std::size_t i = 0; i < points.size(); ++i)
            ranges.push_back(new CGCurveRange(nullptr, nullptr, points[i], points[(i + 1) % points.size()]));
        return ranges;
    }
};

// At 100 units a pixel from (-2000, -2000) a model point (x, y) lies at
// pixel ((x + 2000) / 100, (y + 2000) / 100). Quilting of (0, 0)-(8000, 4000)
// every 10 mm from y = 2000: rows at pixels 30, 40 and 50; a 4 mm slot along
// y = 8000 from x = 1000 to 7000: its sides at rows 98 and 102.
TEST_F(GlQuiltTest, QuiltingAndSlotDrawInTheView) {
    CQuiltParams v;
    v.straightPattern = 1;
    v.ref1 = AddPiecePoint(m_piece, 0, 2000);
    v.ref2 = AddPiecePoint(m_piece, 4000, 2000);
    v.spacing = 1000;
    auto* quilt = new CGQuiltLines(m_piece);
    quilt->SetParams(v, Ring({{0, 0}, {8000, 0}, {8000, 4000}, {0, 4000}}));
    quilt->SetModified(-1);
    auto* slot = new CGLaserTemplate(m_piece);
    slot->SetParams({new CGCurveRange(nullptr, nullptr, AddPiecePoint(m_piece, 1000, 8000),
                                      AddPiecePoint(m_piece, 7000, 8000))},
                    400, 0, 0);
    const CViewTransform view(100.0, CPoint(-2000, -2000));
    for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{quilt, slot}) {
        m_piece->AddPrimitive(p);
        p->DrawWithColor(nullptr, CPlacement(), 0, kPieceColour, view);
    }
    glFinish();
    for (int row : {30, 40, 50}) EXPECT_TRUE(LitNear(60, row)) << row;
    EXPECT_FALSE(Lit(60, 35)) << "between two lines";
    EXPECT_FALSE(Lit(60, 20)) << "on the edge: no line";
    EXPECT_TRUE(LitNear(60, 98));
    EXPECT_TRUE(LitNear(60, 102));
    EXPECT_FALSE(Lit(60, 100)) << "inside the slot";
    EXPECT_TRUE(LitNear(30, 100)) << "its end";
}

}  // namespace
