// An OpenGL 1.1-compatible context for tests of drawing code, with the state
// the design view sets: one unit per pixel, pixel centres on integers, y down,
// line and point smoothing and alpha blending on. It renders into an
// off-screen framebuffer of a given size; pixels are read back top-down.
// Needs an X display (test.sh runs the GL tests under xvfb-run).
#pragma once

#include "platform/Types.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

class CGlTestContext {
public:
    CGlTestContext();
    ~CGlTestContext();
    // Makes the context current with a framebuffer of width x height and the
    // view state applied; false (with the reason in Error()) when impossible.
    // Called again, it keeps the context and remakes the framebuffer when the
    // size changes.
    bool Create(int width, int height);
    // The design view's state: viewport, half-pixel orthographic projection
    // with y down, identity model-view, smoothing and blending.
    void ApplyViewState();
    void Clear(COLORREF colour);
    // The framebuffer, top row first, as RGBA.
    QImage ReadPixels() const;
    COLORREF PixelAt(int x, int y) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const char* Error() const { return m_error; }

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    int m_width = 0;
    int m_height = 0;
    const char* m_error = "";
};

// The bold DejaVu Sans font of the OpenGL text tests, height in model units.
LOGFONT GlTestFont(int height);

// GoogleTest fixture: the program's one context, current with a framebuffer
// of kWidth x kHeight pixels and the view state applied afresh for each test.
class CGlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static CGlTestContext& Shared();
    void SetUp() override;
    CGlTestContext& m_gl = Shared();
};
