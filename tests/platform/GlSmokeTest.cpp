// The OpenGL test context: clears, draws in the view's pixel coordinates and
// reads the pixels back top-down.
#include "common/GlFixture.h"

#include <GL/gl.h>

using CGlContextTest = CGlFixture;

TEST_F(CGlContextTest, ClearsDrawsALineAndReadsPixelsBackTopDown) {
    m_gl.Clear(RGB(0, 0, 64));
    EXPECT_EQ(m_gl.PixelAt(0, 0), RGB(0, 0, 64));
    EXPECT_EQ(m_gl.PixelAt(kWidth - 1, kHeight - 1), RGB(0, 0, 64));

    // A horizontal line on the pixel row y = 10 (pixel centres are integers).
    glColor3ub(255, 0, 0);
    glLineWidth(1.0f);
    glBegin(GL_LINE_STRIP);
    glVertex2d(20, 10);
    glVertex2d(100, 10);
    glEnd();
    // A point near the top-left corner, without smoothing: exactly one pixel.
    glDisable(GL_POINT_SMOOTH);
    glPointSize(1.0f);
    glColor3ub(0, 255, 0);
    glBegin(GL_POINTS);
    glVertex2d(5, 3);
    glEnd();
    glEnable(GL_POINT_SMOOTH);

    const QImage image = m_gl.ReadPixels();
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    EXPECT_GE(at(60, 10).red(), 200);  // y grows downwards: row 10 from the top
    EXPECT_EQ(at(60, 10).blue() < 40, true);
    EXPECT_EQ(at(60, 12), QColor(0, 0, 64));
    EXPECT_EQ(at(60, kHeight - 1 - 10), QColor(0, 0, 64));
    EXPECT_EQ(at(5, 3), QColor(0, 255, 0));
    EXPECT_EQ(at(6, 3), QColor(0, 0, 64));
    EXPECT_EQ(at(5, 4), QColor(0, 0, 64));
    EXPECT_EQ(m_gl.PixelAt(5, 3), RGB(0, 255, 0));

    // The view state is on: smoothing and source-alpha blending.
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
}
