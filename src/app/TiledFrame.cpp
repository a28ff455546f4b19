#include "app/TiledFrame.h"

#include "geometry/GLRecord.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string_view>

#include <sched.h>

namespace {

// A worker's context on a display connection of its own. The software
// renderer keeps one rasterizer per display connection and lets one
// context's scene through at a time: contexts sharing the GUI's connection
// would wait on each other. It draws into a framebuffer object of the view's
// size with an RGBA texture of 8 bits a channel, as the view's own frame is
// (a pixel buffer drawn into directly blends a few edge pixels differently).
class CGlxTarget {
public:
    CGlxTarget() = default;
    CGlxTarget(const CGlxTarget&) = delete;
    CGlxTarget& operator=(const CGlxTarget&) = delete;
    ~CGlxTarget() {
        if (!m_display) return;
        if (m_bCurrent) {
            DropFramebuffer();
            glXMakeContextCurrent(m_display, None, None, nullptr);
        }
        if (m_buffer) glXDestroyPbuffer(m_display, m_buffer);
        if (m_context) glXDestroyContext(m_display, m_context);
        XCloseDisplay(m_display);
    }
    bool Open() {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) return false;
        const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                                  GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(m_display, DefaultScreen(m_display), attributes, &count);
        if (!configs) return false;
        const GLXFBConfig config = count > 0 ? configs[0] : nullptr;
        XFree(configs);
        if (!config) return false;
        const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        m_buffer = glXCreatePbuffer(m_display, config, size);
        m_context = glXCreateNewContext(m_display, config, GLX_RGBA_TYPE, nullptr, True);
        if (!m_buffer || !m_context || !glXMakeContextCurrent(m_display, m_buffer, m_buffer, m_context)) return false;
        m_bCurrent = true;
        m_genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(Proc("glGenFramebuffers"));
        m_bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(Proc("glBindFramebuffer"));
        m_framebufferTexture2D = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(Proc("glFramebufferTexture2D"));
        m_checkFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(Proc("glCheckFramebufferStatus"));
        m_deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(Proc("glDeleteFramebuffers"));
        return m_genFramebuffers && m_bindFramebuffer && m_framebufferTexture2D && m_checkFramebufferStatus &&
               m_deleteFramebuffers;
    }
    // A framebuffer of w x h pixels bound for drawing and reading.
    bool Bind(int w, int h) {
        if (m_framebuffer && w == m_nWidth && h == m_nHeight) return true;
        DropFramebuffer();
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        m_genFramebuffers(1, &m_framebuffer);
        m_bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        m_framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        if (m_checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            DropFramebuffer();
            return false;
        }
        m_nWidth = w;
        m_nHeight = h;
        return true;
    }

private:
    static void (*Proc(const char* name))() {
        return glXGetProcAddress(reinterpret_cast<const GLubyte*>(name));
    }
    void DropFramebuffer() {
        if (m_framebuffer) {
            m_bindFramebuffer(GL_FRAMEBUFFER, 0);
            m_deleteFramebuffers(1, &m_framebuffer);
        }
        if (m_texture) glDeleteTextures(1, &m_texture);
        m_framebuffer = m_texture = 0;
        m_nWidth = m_nHeight = 0;
    }

    Display* m_display = nullptr;
    GLXContext m_context = nullptr;
    GLXPbuffer m_buffer = 0;
    bool m_bCurrent = false;
    PFNGLGENFRAMEBUFFERSPROC m_genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC m_bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC m_framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC m_checkFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC m_deleteFramebuffers = nullptr;
    GLuint m_framebuffer = 0, m_texture = 0;
    int m_nWidth = 0, m_nHeight = 0;
};

// The state the view draws its frame under (DesignViewDrawing.cpp): one unit a
// pixel, pixel centres on integers, y down; blending for the smoothed edges.
void SetViewState(int w, int h) {
    SetGLPixelProjection(w, h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// A first frame of the kinds of primitive the view draws, under its state:
// plain, smoothed and stippled lines, wide lines, smoothed points and filled
// polygons, blended. The software renderer makes the code for each such
// state when it first meets it, which a real first frame would wait for.
void WarmDraw(int w, int h) {
    SetViewState(w, h);
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(0, 0, 0, 1);
    glLineStipple(1, 0xAAAA);
    for (int form = 0; form < 8; ++form) {
        if (form & 1) glEnable(GL_LINE_SMOOTH);
        else glDisable(GL_LINE_SMOOTH);
        if (form & 2) glEnable(GL_LINE_STIPPLE);
        else glDisable(GL_LINE_STIPPLE);
        glLineWidth(form & 4 ? 2.0f : 1.0f);
        glBegin(GL_LINE_STRIP);
        glVertex2f(1.0f, 1.0f + form);
        glVertex2f(w * 0.5f, h * 0.5f);
        glVertex2f(w - 2.0f, 2.0f + form);
        glEnd();
    }
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1.0f);
    for (const bool smooth : {false, true}) {
        if (smooth) glEnable(GL_POINT_SMOOTH);
        glPointSize(smooth ? 5.0f : 1.0f);
        glBegin(GL_POINTS);
        glVertex2f(w * 0.25f, h * 0.25f);
        glEnd();
    }
    glDisable(GL_POINT_SMOOTH);
    glPointSize(1.0f);
    glColor4f(0.5f, 0.5f, 1.0f, 0.5f);
    glBegin(GL_TRIANGLES);
    glVertex2f(2.0f, h - 2.0f);
    glVertex2f(w * 0.5f, 2.0f);
    glVertex2f(w - 2.0f, h - 2.0f);
    glEnd();
    glFinish();
    // The state a new context starts with, for the frames that follow.
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
}

}  // namespace

bool CTiledGlFrame::IsSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string_view renderer(name);
    for (const std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string_view::npos) return true;
    return false;
}

int CTiledGlFrame::DefaultTiles() {
    // The cores this process may run on (a process pinned to two gets two).
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
    // On two cores the renderer's own threads already fill both: tiles there
    // take as long as one context does (measured), with more threads and memory.
    if (cores <= 2) return 1;
    return std::min(cores, kDefaultTiles);
}

CTiledGlFrame::CTiledGlFrame(int tiles, int bandsPerTile)
    : m_nTiles(std::clamp(tiles, 1, kMaxTiles)), m_nBands(m_nTiles * std::clamp(bandsPerTile, 1, 8)) {}

CTiledGlFrame::~CTiledGlFrame() {
    {
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

bool CTiledGlFrame::Start() {
    if (m_bStarted) return !m_bFailed;
    m_bStarted = true;
    m_drawn.assign(static_cast<std::size_t>(m_nTiles), 0);
    m_ms.assign(static_cast<std::size_t>(m_nTiles), 0.0);
    m_cpuMs.assign(static_cast<std::size_t>(m_nTiles), 0.0);
    for (int i = 0; i < m_nTiles; ++i) m_threads.emplace_back([this, i] { Run(i); });
    return true;
}

void CTiledGlFrame::Warm(int w, int h) {
    if (m_bStarted || m_nTiles < 2) return;
    {
        const std::lock_guard lock(m_mutex);
        m_nWarmWidth = std::max(w, 0);
        m_nWarmHeight = std::max(h, 0);
    }
    Start();
}

bool CTiledGlFrame::WaitUntilReady() {
    if (!m_bStarted) return false;
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_nReady == m_nTiles; });
    if (m_bMadeFailed) m_bFailed = true;
    return !m_bFailed;
}

void CTiledGlFrame::Hand(const CGLFrameRecord& record, int w, int h, const std::array<float, 4>& clear,
                         std::vector<unsigned char>& rgba) {
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::lock_guard lock(m_mutex);
    m_job = {&record, w, h, clear, rgba.data()};
    m_nDone = 0;
    m_nextBand = 0;
    m_bJobFailed = false;
    ++m_nGeneration;
    m_wake.notify_all();
}

bool CTiledGlFrame::WaitForBands() {
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_nDone == m_nTiles; });
    m_job = SJob();
    if (m_bJobFailed) m_bFailed = true;
    return !m_bJobFailed;
}

bool CTiledGlFrame::Draw(const CGLFrameRecord& record, int w, int h, const std::array<float, 4>& clear,
                         std::vector<unsigned char>& rgba) {
    if (w <= 0 || h <= 0 || !Start()) return false;
    Hand(record, w, h, clear, rgba);
    return WaitForBands();
}

bool CTiledGlFrame::DrawWhileRecorded(CGLFrameRecord& record, int w, int h, const std::array<float, 4>& clear,
                                      std::vector<unsigned char>& rgba, const std::function<void()>& recordFrame) {
    if (w <= 0 || h <= 0 || !Start()) {
        recordFrame();
        return false;
    }
    record.OpenStream();
    Hand(record, w, h, clear, rgba);
    try {
        recordFrame();
    } catch (...) {
        // The workers finish what was recorded before the record goes.
        record.CloseStream();
        WaitForBands();
        throw;
    }
    record.CloseStream();
    return WaitForBands();
}

void CTiledGlFrame::Run(int index) {
    CGlxTarget target;
    bool made = target.Open();
    int warmW = 0, warmH = 0;
    {
        const std::lock_guard lock(m_mutex);
        warmW = m_nWarmWidth;
        warmH = m_nWarmHeight;
    }
    if (made && warmW > 0 && warmH > 0) {
        // The first frame's framebuffer, and a first draw into it that starts
        // the renderer's own threads: what a first frame would wait for.
        made = target.Bind(warmW, warmH);
        if (made) {
            WarmDraw(warmW, warmH);
            made = glGetError() == GL_NO_ERROR;
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        if (!made) m_bMadeFailed = true;
        ++m_nReady;
    }
    m_finished.notify_all();
    unsigned long long seen = 0;
    for (;;) {
        SJob job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_bStop || m_nGeneration != seen; });
            if (m_bStop) break;
            seen = m_nGeneration;
            job = m_job;
        }
        bool ok = made;
        std::size_t drawn = 0;
        const auto started = std::chrono::steady_clock::now();
        timespec cpu0{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        // Bands of rows, y down, both ends included, taken in turn by the
        // workers as they finish the one before; none when the view is lower
        // than the count of bands.
        for (int band = m_nextBand.fetch_add(1); ok && band < m_nBands; band = m_nextBand.fetch_add(1)) {
            const int top = job.h * band / m_nBands;
            const int bottom = job.h * (band + 1) / m_nBands - 1;
            if (bottom < top) continue;
            ok = target.Bind(job.w, job.h);
            if (!ok) break;
            while (glGetError() != GL_NO_ERROR) {
            }
            SetViewState(job.w, job.h);
            const int glY = job.h - 1 - bottom, rows = bottom - top + 1;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, glY, job.w, rows);
            glClearColor(job.clear[0], job.clear[1], job.clear[2], job.clear[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            job.record->StartState().Apply();
            const CGLFrameRecord::STile tile{0, top, job.w - 1, bottom};
            drawn += job.record->DrawStream(&tile);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, glY, job.w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                         job.rgba + static_cast<std::size_t>(glY) * static_cast<std::size_t>(job.w) * 4);
            glDisable(GL_SCISSOR_TEST);
            ok = glGetError() == GL_NO_ERROR;
        }
        {
            const std::lock_guard lock(m_mutex);
            m_drawn[static_cast<std::size_t>(index)] = drawn;
            timespec cpu1{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
            m_cpuMs[static_cast<std::size_t>(index)] = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1e3 +
                                                        static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
            m_ms[static_cast<std::size_t>(index)] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            if (!ok) m_bJobFailed = true;
            ++m_nDone;
        }
        m_finished.notify_all();
    }
}
