// Drill holes, buttonholes and craft pictures drawn through OpenGL (no device
// context), read back from a context with the design view's state. Needs the
// X display of test.sh.
#include "GlPieceFixture.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDrillHole.h"

#include <GL/gl.h>

namespace {

using GlHoleTest = GlPieceTest;

// At 100 units a pixel from the model point (-2000, -2000) a model point
// (x, y) lies at pixel ((x + 2000) / 100, (y + 2000) / 100).
TEST_F(GlHoleTest, HolesButtonholesAndPicturesDrawInTheView) {
    auto* hole = new CGDrillHole(m_piece, AddPiecePoint(m_piece, 1000, 1000), CGDrillAttr{0, 500, 0, 0, 0});
    auto* button = new CGButtonHole(m_piece, AddPiecePoint(m_piece, 6000, 1000),
                                    CGButtonHoleAttr(6, 0.0, 2000, 0, 0, 0, 0));
    auto* picture = new CGCraftPicture(m_piece);
    CPointList line;
    line.AddTail(CPoint(1000, 5000));
    line.AddTail(CPoint(6000, 5000));
    CGPicturePartList parts;
    parts.AddTail(new CGPicturePart(picture, PICTURE_POLYLINE, 0, 1, line, 0, 0));
    picture->SetParts(parts);
    for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{hole, button, picture}) {
        m_piece->AddPrimitive(p);
        p->DrawWithColor(nullptr, CPlacement(), 0, kPieceColour, CViewTransform(100.0, CPoint(-2000, -2000)));
    }
    glFinish();
    EXPECT_TRUE(LitNear(35, 30)) << "the hole's circle, 5 px about its centre";
    EXPECT_TRUE(LitNear(30, 30)) << "its cross";
    EXPECT_FALSE(Lit(33, 33)) << "inside the circle, off the cross";
    EXPECT_TRUE(LitNear(90, 30)) << "the buttonhole's slit";
    EXPECT_FALSE(Lit(90, 35));
    EXPECT_TRUE(LitNear(50, 70)) << "the picture's line";
    EXPECT_FALSE(Lit(50, 60));
}

}  // namespace
