// The test OpenGL context: a compatibility-profile context on an off-screen
// surface, rendering into a framebuffer object.
#include "common/GlFixture.h"

#include "common/QtTestApp.h"

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QSurfaceFormat>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <cstring>
#include <vector>

// Renders test drawings into a framebuffer object of a chosen size and hands the pixels back in
// window order, top row first. Create has to succeed before anything is drawn or read, because the
// other GL calls act on whichever context is current. It ends in ApplyViewState, so drawing starts
// from known state. CGlFixture runs it before each test on one shared context.
CGlTestContext::CGlTestContext() = default;

// Deleting the framebuffer needs its context current, so that comes first. The surface goes last
// because the context was made current on it.
CGlTestContext::~CGlTestContext() {
    if (m_context && m_surface) m_context->makeCurrent(m_surface.get());
    m_fbo.reset();
    if (m_context) m_context->doneCurrent();
    m_context.reset();
    m_surface.reset();
}

// The context is stored only once it has been created, so after a failure the next call starts
// again from the surface. The pixels of a reused framebuffer are not cleared here; a test that
// needs a plain background calls Clear.
bool CGlTestContext::Create(int width, int height) {
    if (!m_context) {
        EnsureQtApplication();
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        format.setDepthBufferSize(24);
        m_surface = std::make_unique<QOffscreenSurface>();
        m_surface->setFormat(format);
        m_surface->create();
        if (!m_surface->isValid()) {
            m_error = "no off-screen surface (is DISPLAY set? run under xvfb-run)";
            return false;
        }
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(format);
        if (!context->create()) {
            m_error = "no OpenGL context";
            return false;
        }
        m_context = std::move(context);
    }
    if (!m_context->makeCurrent(m_surface.get())) {
        m_error = "the OpenGL context cannot be made current";
        return false;
    }
    // A failed rebuild leaves m_fbo null, so the next call tries again even at an unchanged size.
    if (!m_fbo || m_width != width || m_height != height) {
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fboFormat.setInternalTextureFormat(GL_RGBA8);
        m_fbo.reset();
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, fboFormat);
        if (!m_fbo->isValid()) {
            m_error = "no framebuffer object";
            m_fbo.reset();
            return false;
        }
        m_width = width;
        m_height = height;
    }
    // Bound on every call, since a test may have bound another framebuffer in between.
    if (!m_fbo->bind()) {
        m_error = "the framebuffer object cannot be bound";
        return false;
    }
    ApplyViewState();
    return true;
}

// With a width of 160, x = 0 lands at window x 0.5, the centre of the first column. With a height
// of 120, y = 0 lands at window y 119.5, the centre of the top row.
void CGlTestContext::ApplyViewState() {
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Left -0.5, right w - 0.5, bottom h - 0.5, top -0.5: integer coordinates
    // are pixel centres and y grows downwards.
    glOrtho(-0.5, m_width - 0.5, m_height - 0.5, -0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // What an earlier test may have left behind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1.0f);
    glPointSize(1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4ub(255, 255, 255, 255);
}

void CGlTestContext::Clear(COLORREF colour) {
    glClearColor(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Before a successful Create both sizes are 0 and the image comes back null.
QImage CGlTestContext::ReadPixels() const {
    QImage image(m_width, m_height, QImage::Format_RGBA8888);
    if (m_width <= 0 || m_height <= 0) return image;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(m_width) * m_height * 4);
    glFinish();
    // Rows are packed without padding, the stride the copy below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    // OpenGL's rows run bottom-up.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(y), buffer.data() + static_cast<std::size_t>(m_height - 1 - y) * m_width * 4,
                    static_cast<std::size_t>(m_width) * 4);
    return image;
}

// A point outside the framebuffer gives 0, the same value as a black pixel. Alpha is dropped.
COLORREF CGlTestContext::PixelAt(int x, int y) const {
    unsigned char rgba[4] = {};
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return RGB(rgba[0], rgba[1], rgba[2]);
}

LOGFONT GlTestFont(int height) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = FW_BOLD;
    f.SetFaceName("DejaVu Sans");
    return f;
}

CGlTestContext& CGlFixture::Shared() {
    // Made once per program (a context costs a good part of a second under the
    // sanitizers) and kept to the end, after which the process goes.
    static CGlTestContext* shared = new CGlTestContext;
    return *shared;
}

// A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without a
// context.
void CGlFixture::SetUp() { ASSERT_TRUE(m_gl.Create(kWidth, kHeight)) << m_gl.Error(); }
