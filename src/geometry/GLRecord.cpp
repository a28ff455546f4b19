#include "geometry/GLRecord.h"

#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// The record of the CGLRecording alive on this thread.
thread_local CGLFrameRecord* g_Recording = nullptr;

// How far past its vertices a primitive can light pixels beyond half its
// line width or point size: a smoothed edge's fringe, a wide line's square
// ends reaching out by half the width along a diagonal, a pixel's own extent.
constexpr float kReach = 3.0f;

// A line strip or other primitive of n points given as x, y pairs, drawn as
// one vertex array.
void DrawArray(GLenum mode, const GLdouble* xy, std::size_t n) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_DOUBLE, 0, xy);
    glDrawArrays(mode, 0, static_cast<GLsizei>(n));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// A 64-bit finaliser: every bit of the result depends on every bit of v.
std::uint64_t Mix(std::uint64_t v) {
    v ^= v >> 30;
    v *= 0xBF58476D1CE4E5B9u;
    v ^= v >> 27;
    v *= 0x94D049BB133111EBu;
    v ^= v >> 31;
    return v;
}

// A coordinate as the renderer's own conversion gives it, infinite past
// the float range.
GLfloat ToFloat(double v) {
    constexpr double kMax = std::numeric_limits<GLfloat>::max();
    constexpr GLfloat kInf = std::numeric_limits<GLfloat>::infinity();
    if (v > kMax) return kInf;
    if (v < -kMax) return -kInf;
    return static_cast<GLfloat>(v);
}

}  // namespace

void SetGLPixelProjection(int w, int h) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, w - 0.5, h - 0.5, -0.5, -1.0, 1.0);
    glViewport(0, 0, w, h);
}

// ---- State ------------------------------------------------------------------------

SGLDrawState SGLDrawState::OfCurrentContext() {
    SGLDrawState s;
    s.lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    s.pointSmooth = glIsEnabled(GL_POINT_SMOOTH);
    s.stipple = glIsEnabled(GL_LINE_STIPPLE);
    GLint v = 1;
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &v);
    s.stippleFactor = v;
    v = 0xFFFF;
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &v);
    s.stipplePattern = static_cast<GLushort>(v);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    GLfloat c[4] = {1, 1, 1, 1};
    glGetFloatv(GL_CURRENT_COLOR, c);
    for (int i = 0; i < 3; ++i) s.colour[i] = static_cast<GLubyte>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    GLint modes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    s.polygonFront = static_cast<GLenum>(modes[0]);
    return s;
}

namespace {
void SetCap(GLenum cap, bool on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}
}  // namespace

void SGLDrawState::Apply() const {
    SetCap(GL_LINE_SMOOTH, lineSmooth);
    SetCap(GL_POINT_SMOOTH, pointSmooth);
    SetCap(GL_LINE_STIPPLE, stipple);
    glLineStipple(stippleFactor, stipplePattern);
    glLineWidth(lineWidth);
    glPointSize(pointSize);
    glColor3ub(colour[0], colour[1], colour[2]);
    glPolygonMode(GL_FRONT, polygonFront);
}

void SGLDrawState::ApplyOver(const SGLDrawState& was) const {
    if (lineSmooth != was.lineSmooth) SetCap(GL_LINE_SMOOTH, lineSmooth);
    if (pointSmooth != was.pointSmooth) SetCap(GL_POINT_SMOOTH, pointSmooth);
    if (stipple != was.stipple) SetCap(GL_LINE_STIPPLE, stipple);
    if (stippleFactor != was.stippleFactor || stipplePattern != was.stipplePattern)
        glLineStipple(stippleFactor, stipplePattern);
    if (lineWidth != was.lineWidth) glLineWidth(lineWidth);
    if (pointSize != was.pointSize) glPointSize(pointSize);
    if (!std::equal(colour, colour + 3, was.colour)) glColor3ub(colour[0], colour[1], colour[2]);
    if (polygonFront != was.polygonFront) glPolygonMode(GL_FRONT, polygonFront);
}

// ---- The record -----------------------------------------------------------------------

// An open or closed stream: what the drawing threads may read, and who reads.
struct CGLFrameRecord::SStream {
    std::mutex mutex;
    std::condition_variable changed;
    // The primitives published and where the lists stood then.
    std::size_t published = 0;
    std::size_t vertices = 0;  // the frame's vertices recorded by then
    const SPrimitive* primitives = nullptr;
    const SGLDrawState* states = nullptr;
    GLfloat* const* blocks = nullptr;
    bool closed = false;
    // Threads drawing from the lists now, and threads waiting for more.
    int drawing = 0;
    int waiting = 0;
    // Lists that grew while a thread drew from them (primitives, states, the
    // blocks' places): the drawing threads may still read them, so they go
    // only once no thread draws.
    std::vector<std::shared_ptr<void>> retired;
};

namespace {
// Published this many primitives at a time: the drawing threads wake a few
// hundred times a frame, and start on the first primitives at once.
constexpr std::size_t kPublishEvery = 256;
}  // namespace

CGLFrameRecord::CGLFrameRecord() = default;
CGLFrameRecord::~CGLFrameRecord() { CloseStream(); }

void CGLFrameRecord::OpenStream() {
    m_stream = std::make_unique<SStream>();
    Publish();
}

void CGLFrameRecord::Publish() {
    if (!m_stream) return;
    bool wake = false;
    {
        const std::lock_guard lock(m_stream->mutex);
        m_stream->published = m_primitives.size();
        m_stream->vertices = ExpectedVertices();
        m_stream->primitives = m_primitives.data();
        m_stream->states = m_states.data();
        m_stream->blocks = m_blocks.data();
        wake = m_stream->waiting > 0;
    }
    // A wake-up is a system call: only for threads that wait.
    if (wake) m_stream->changed.notify_all();
}

void CGLFrameRecord::CloseStream() {
    if (!m_stream) return;
    {
        const std::lock_guard lock(m_stream->mutex);
        if (m_stream->closed) return;
    }
    Publish();
    {
        const std::lock_guard lock(m_stream->mutex);
        m_stream->closed = true;
    }
    m_stream->changed.notify_all();
}

template <class T>
void CGLFrameRecord::GrowGuarded(std::vector<T>& list, const T& value) {
    if (!m_stream || list.size() < list.capacity()) {
        list.push_back(value);
        return;
    }
    // The list moves to a larger one, copied while the drawing threads go on
    // reading the old one (nothing recorded changes once written), which is
    // kept until no thread draws from it. Waiting for the drawing threads
    // instead held the recording up at every growth, while a thread drew all
    // it had been given: most of a large first frame.
    std::vector<T> larger;
    larger.reserve(std::max<std::size_t>(2 * list.capacity(), 1024));
    larger.assign(list.begin(), list.end());
    larger.push_back(value);
    std::vector<std::shared_ptr<void>> released;
    {
        const std::lock_guard lock(m_stream->mutex);
        list.swap(larger);
        m_stream->primitives = m_primitives.data();
        m_stream->states = m_states.data();
        m_stream->blocks = m_blocks.data();
        if (m_stream->drawing == 0) released.swap(m_stream->retired);
        else m_stream->retired.push_back(std::make_shared<std::vector<T>>(std::move(larger)));
    }
    // Freed outside the lock: the old list (now in `larger`, where no thread
    // drew) and those retired before, which no thread draws from any more.
}

void CGLFrameRecord::Clear() {
    // No thread may draw from a stream any more: its lists are emptied.
    m_stream.reset();
    m_states.clear();
    m_primitives.clear();
    // The runs become the room of the next recording; those of the frame
    // before that this one did not take go.
    if (!m_runs.empty()) {
        m_spare.clear();
        for (SRun& run : m_runs) m_spare.push_back(std::move(run));
        m_runs.clear();
    }
    m_blocks.clear();
    m_write = nullptr;
    // A record cleared again (Start clears) keeps what the frame before held.
    if (m_vertices) m_before = m_vertices;
    m_end = m_runEnd = m_first = m_vertices = 0;
    m_inPrimitive = false;
    m_full = false;
    m_gaveVertices = false;
}

void CGLFrameRecord::Release() {
    Clear();
    std::vector<SGLDrawState>().swap(m_states);
    std::vector<SPrimitive>().swap(m_primitives);
    std::vector<SRun>().swap(m_spare);
    std::vector<GLfloat*>().swap(m_blocks);
    m_before = 0;
}

void CGLFrameRecord::GiveVerticesTo(CGLFrameRecord& other) {
    if (&other == this) return;
    // A stream is closed and drawn by now: no thread reads the vertices.
    m_stream.reset();
    for (std::vector<SRun>* runs : {&m_runs, &m_spare}) {
        for (SRun& run : *runs) other.m_spare.push_back(std::move(run));
        runs->clear();
    }
    std::vector<GLfloat*>().swap(m_blocks);
    m_write = nullptr;
    m_gaveVertices = true;
    other.m_before = m_vertices;
}

std::size_t CGLFrameRecord::HeldBytes() const {
    std::size_t blocks = 0;
    for (const std::vector<SRun>* runs : {&m_runs, &m_spare})
        for (const SRun& run : *runs) blocks += run.blocks;
    return m_states.capacity() * sizeof(SGLDrawState) + m_primitives.capacity() * sizeof(SPrimitive) +
           m_blocks.capacity() * sizeof(GLfloat*) + blocks * kBlockVertices * 2 * sizeof(GLfloat);
}

CGLFrameRecord::SRun CGLFrameRecord::TakeRun(std::size_t blocks) {
    // The smallest run of the frame before that is large enough.
    auto best = m_spare.end();
    for (auto it = m_spare.begin(); it != m_spare.end(); ++it)
        if (it->blocks >= blocks && (best == m_spare.end() || it->blocks < best->blocks)) best = it;
    if (best != m_spare.end()) {
        SRun run = std::move(*best);
        m_spare.erase(best);
        return run;
    }
    // Not value-initialised: a page is touched only once a vertex is written in it.
    SRun run;
    run.xy.reset(new GLfloat[blocks * kBlockVertices * 2]);
    run.blocks = blocks;
    return run;
}

bool CGLFrameRecord::MakeRoom() {
    // A primitive's vertices are counted in 32 bits: past four billion
    // vertices (32 GB of them) a record takes no more.
    constexpr std::size_t kMostBlocks = (std::size_t{1} << 32) >> kBlockShift;
    const std::size_t n = m_end - m_first;  // the open primitive's vertices so far
    const std::size_t want = std::max<std::size_t>(1, (2 * n + kBlockVertices - 1) / kBlockVertices);
    // A primitive that began its run and fills it: the run held only it,
    // which no thread has seen, and a larger one takes its place.
    const std::size_t lastRun = m_runs.empty() ? 0 : m_runEnd - m_runs.back().blocks * kBlockVertices;
    const bool alone = n > 0 && !m_runs.empty() && m_first == lastRun;
    const std::size_t firstBlock = alone ? lastRun >> kBlockShift : m_blocks.size();
    if (m_full || firstBlock + want > kMostBlocks) {
        m_full = true;
        return false;
    }
    SRun run = TakeRun(want);
    if (firstBlock + run.blocks > kMostBlocks) {
        m_spare.push_back(std::move(run));
        m_full = true;
        return false;
    }
    if (n > 0) std::memcpy(run.xy.get(), VertexAt(m_first), 2 * n * sizeof(GLfloat));
    GLfloat* const xy = run.xy.get();
    const std::size_t blocks = run.blocks;
    std::size_t placed = 0;
    if (alone) {
        // Its blocks' places change in the list: no thread reads them, as
        // none holds a primitive in them.
        placed = m_runs.back().blocks;
        for (std::size_t b = 0; b < placed; ++b) m_blocks[firstBlock + b] = xy + 2 * b * kBlockVertices;
        m_spare.push_back(std::move(m_runs.back()));
        m_runs.back() = std::move(run);
    } else {
        m_runs.push_back(std::move(run));
    }
    for (std::size_t b = placed; b < blocks; ++b) GrowGuarded(m_blocks, xy + 2 * b * kBlockVertices);
    m_first = firstBlock << kBlockShift;
    m_end = m_first + n;
    m_runEnd = m_first + blocks * kBlockVertices;
    m_write = xy + 2 * n;
    return true;
}

void CGLFrameRecord::Start(const SGLDrawState& state) {
    Clear();
    m_start = m_now = state;
}

void CGLFrameRecord::Begin(GLenum mode) {
    m_mode = mode;
    m_first = m_end;
    m_inPrimitive = true;
}

void CGLFrameRecord::Vertex(double x, double y) {
    if (!m_inPrimitive) return;
    if (m_end == m_runEnd && !MakeRoom()) return;
    // The renderer takes a vertex as floats whichever way it is given.
    m_write[0] = ToFloat(x);
    m_write[1] = ToFloat(y);
    m_write += 2;
    ++m_end;
}

void CGLFrameRecord::End(bool asArray) {
    if (!m_inPrimitive) return;
    m_inPrimitive = false;
    const std::size_t count = m_end - m_first;
    if (count == 0) return;
    // A primitive that did not find room for all its vertices is not drawn.
    constexpr std::size_t kMostVertices = std::numeric_limits<std::uint32_t>::max();
    if (m_full || m_first + count > kMostVertices) {
        m_end = m_first;
        m_write -= 2 * count;
        return;
    }
    // A colour given between glBegin and the first vertex holds for the whole
    // primitive, as the drawing gives one colour a primitive.
    if (m_states.empty() || !(m_states.back() == m_now)) GrowGuarded(m_states, m_now);
    static_assert(sizeof(SPrimitive) == 40);
    SPrimitive p;
    p.mode = static_cast<std::uint16_t>(m_mode);
    p.asArray = asArray;
    p.state = static_cast<std::uint32_t>(m_states.size() - 1);
    p.first = static_cast<std::uint32_t>(m_first);
    p.count = static_cast<std::uint32_t>(count);
    double l = std::numeric_limits<double>::infinity(), t = l, r = -l, b = -l;
    const GLfloat* xy = VertexAt(m_first);
    // The digest: four lanes a vertex each in turn, each step a bijection of
    // the lane for a given vertex, mixed at the end.
    std::uint64_t lanes[4] = {0x243F6A8885A308D3u, 0x13198A2E03707344u, 0xA4093822299F31D0u, 0x082EFA98EC4E6C89u};
    for (std::size_t i = 0; i < 2 * count; i += 2) {
        const double x = xy[i], y = xy[i + 1];
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
        std::uint32_t bits[2];
        std::memcpy(bits, xy + i, sizeof bits);
        std::uint64_t& lane = lanes[(i / 2) & 3];
        lane = (lane ^ (static_cast<std::uint64_t>(bits[1]) << 32 | bits[0])) * 0x9E3779B97F4A7C15u;
        lane ^= lane >> 29;
    }
    p.digest = Mix(Mix(Mix(Mix(count) ^ lanes[0]) ^ lanes[1]) ^ lanes[2]) ^ lanes[3];
    p.digest = Mix(p.digest);
    const bool lines = m_mode == GL_LINES || m_mode == GL_LINE_STRIP || m_mode == GL_LINE_LOOP;
    const bool points = m_mode == GL_POINTS;
    const double grow = (lines ? m_now.lineWidth / 2.0 : points ? m_now.pointSize / 2.0 : 0.0) + kReach;
    // Bounds beyond the float range meet every tile.
    auto bound = [](double v) {
        return static_cast<float>(std::clamp(v, -1e30, 1e30));
    };
    p.left = bound(l - grow);
    p.right = bound(r + grow);
    p.top = bound(t - grow);
    p.bottom = bound(b + grow);
    GrowGuarded(m_primitives, p);
    m_vertices += count;
    if (m_stream && m_primitives.size() - m_stream->published >= kPublishEvery) Publish();
}

namespace {
// The fence calls (OpenGL 3.2), looked up once: the same in every context.
struct SFenceCalls {
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;
    SFenceCalls() {
        fenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(Proc("glFenceSync"));
        clientWaitSync = reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(Proc("glClientWaitSync"));
        deleteSync = reinterpret_cast<PFNGLDELETESYNCPROC>(Proc("glDeleteSync"));
        if (!fenceSync || !clientWaitSync || !deleteSync) fenceSync = nullptr;
    }
    static void (*Proc(const char* name))() { return glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)); }
};
const SFenceCalls& FenceCalls() {
    static const SFenceCalls calls;
    return calls;
}
}  // namespace

struct CGLFrameRecord::SPace {
    std::size_t handed = 0;
    std::size_t every = kFinishEvery;
    GLsync mark = nullptr;  // the end of the run before
    SPace() = default;
    // The frame's vertices as far as the drawing knows them (a stream's grow).
    void FrameHas(std::size_t vertices) {
        if (vertices > kFinishFinerPast) every = kFinishEveryLarge;
    }
    SPace(const SPace&) = delete;
    SPace& operator=(const SPace&) = delete;
    ~SPace() {
        if (mark) FenceCalls().deleteSync(mark);
    }
    void Handed(std::size_t vertices) {
        handed += vertices;
        if (handed < every) return;
        handed = 0;
        const SFenceCalls& calls = FenceCalls();
        GLsync next = calls.fenceSync ? calls.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
        glFlush();
        if (mark) {
            calls.clientWaitSync(mark, 0, GL_TIMEOUT_IGNORED);
            calls.deleteSync(mark);
        } else if (!next) {
            glFinish();
        }
        mark = next;
    }
};

std::size_t CGLFrameRecord::DrawRange(const SPrimitive* primitives, const SGLDrawState* states,
                                      GLfloat* const* blocks, std::size_t from, std::size_t to, const STile* tile,
                                      SGLDrawState& now, SPace& pace) {
    // One call a primitive, the state set only where it changes: the
    // renderer joins the vertices of consecutive glBegin/glEnd primitives
    // under one state into one draw of its own, which measured faster than
    // handing it runs of them as client arrays in one multiple draw.
    std::size_t drawn = 0;
    for (std::size_t k = from; k < to; ++k) {
        const SPrimitive& p = primitives[k];
        if (tile && (p.right < tile->left - 0.5f || p.left > tile->right + 0.5f || p.bottom < tile->top - 0.5f ||
                     p.top > tile->bottom + 0.5f))
            continue;
        const SGLDrawState& s = states[p.state];
        if (!(s == now)) {
            s.ApplyOver(now);
            now = s;
        }
        const GLfloat* v = VertexIn(blocks, p.first);
        if (p.asArray) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(2, GL_FLOAT, 0, v);
            glDrawArrays(p.mode, 0, static_cast<GLsizei>(p.count));
            glDisableClientState(GL_VERTEX_ARRAY);
        } else {
            glBegin(p.mode);
            for (std::size_t i = 0; i < p.count; ++i) glVertex2f(v[2 * i], v[2 * i + 1]);
            glEnd();
        }
        ++drawn;
        pace.Handed(p.count);
    }
    return drawn;
}

std::size_t CGLFrameRecord::Draw(const STile* tile) const {
    if (m_gaveVertices) return 0;
    SGLDrawState now = m_start;
    SPace pace;
    pace.FrameHas(ExpectedVertices());
    const std::size_t drawn =
        DrawRange(m_primitives.data(), m_states.data(), m_blocks.data(), 0, m_primitives.size(), tile, now, pace);
    // The context is left as the drawing in one context leaves it.
    if (!(m_now == now)) m_now.ApplyOver(now);
    return drawn;
}

std::size_t CGLFrameRecord::DrawStream(const STile* tile) const {
    if (!m_stream) return Draw(tile);
    SStream& stream = *m_stream;
    SGLDrawState now = m_start;
    SPace pace;
    std::size_t next = 0, drawn = 0;
    for (;;) {
        const SPrimitive* primitives = nullptr;
        const SGLDrawState* states = nullptr;
        GLfloat* const* blocks = nullptr;
        std::size_t to = 0, vertices = 0;
        {
            std::unique_lock lock(stream.mutex);
            const auto ready = [&] { return stream.published > next || stream.closed; };
            if (!ready()) {
                ++stream.waiting;
                stream.changed.wait(lock, ready);
                --stream.waiting;
            }
            if (stream.published == next) break;  // closed, and all of it drawn
            ++stream.drawing;
            primitives = stream.primitives;
            states = stream.states;
            blocks = stream.blocks;
            to = stream.published;
            vertices = stream.vertices;
        }
        pace.FrameHas(vertices);
        drawn += DrawRange(primitives, states, blocks, next, to, tile, now, pace);
        next = to;
        const std::lock_guard lock(stream.mutex);
        --stream.drawing;
    }
    // Closed: the state the recording ended in is final (seen under the lock).
    if (!(m_now == now)) m_now.ApplyOver(now);
    return drawn;
}

bool CGLFrameRecord::SameAs(const SPrimitive& p, const CGLFrameRecord& other, const SPrimitive& q) const {
    if (p.mode != q.mode || p.asArray != q.asArray || p.count != q.count || p.digest != q.digest) return false;
    if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom) return false;
    return m_states[p.state] == other.m_states[q.state];
}

bool CGLFrameRecord::Damage(const CGLFrameRecord& was, const CGLFrameRecord& now, int w, int h, STile* damage) {
    // Each primitive holds the whole state it is drawn under: where the
    // records start does not change their pixels. The two lists are walked
    // together; where they part, they meet again at the nearest pair of
    // places from which kRun primitives (or the ends) agree, and the ones
    // passed over on either side differ. Any such matching in order is exact:
    // outside the bounds of the differing ones a pixel gets the same
    // primitives in the same order from both.
    constexpr std::size_t kRun = 3, kLook = 96;
    const std::vector<SPrimitive>& a = was.m_primitives;
    const std::vector<SPrimitive>& b = now.m_primitives;
    const std::size_t na = a.size(), nb = b.size();
    float l = std::numeric_limits<float>::infinity(), t = l, r = -l, bottom = -l;
    bool any = false;
    auto mark = [&](const SPrimitive& p) {
        l = std::min(l, p.left);
        t = std::min(t, p.top);
        r = std::max(r, p.right);
        bottom = std::max(bottom, p.bottom);
        any = true;
    };
    // Pixels whose centres the bounds reach, inside the frame; none when the
    // differing primitives lie outside it.
    auto pixel = [](float v, int hi, bool up) {
        const double p = up ? std::ceil(static_cast<double>(v)) : std::floor(static_cast<double>(v));
        return static_cast<int>(std::clamp(p, -1.0, static_cast<double>(hi) + 1.0));
    };
    auto tile = [&] {
        return STile{std::max(0, pixel(l, w, false)), std::max(0, pixel(t, h, false)),
                     std::min(w - 1, pixel(r, w, true)), std::min(h - 1, pixel(bottom, h, true))};
    };
    // Past half the frame the caller draws it whole: no need to look further.
    auto most = [&] { return 2 * tile().Pixels() > static_cast<long long>(w) * h; };
    auto same = [&](std::size_t x, std::size_t y) { return was.SameAs(a[x], now, b[y]); };
    auto agreeFrom = [&](std::size_t x, std::size_t y) {
        for (std::size_t k = 0; k < kRun; ++k) {
            if (x + k == na || y + k == nb) return x + k == na && y + k == nb;
            if (!same(x + k, y + k)) return false;
        }
        return true;
    };
    std::size_t i = 0, j = 0;
    while (i < na || j < nb) {
        if (i < na && j < nb && same(i, j)) {
            ++i;
            ++j;
            continue;
        }
        bool met = false;
        for (std::size_t d = 1; d <= kLook && !met; ++d)
            for (std::size_t x = 0; x <= d && !met; ++x) {
                const std::size_t y = d - x;
                if (i + x > na || j + y > nb || !agreeFrom(i + x, j + y)) continue;
                for (std::size_t k = i; k < i + x; ++k) mark(a[k]);
                for (std::size_t k = j; k < j + y; ++k) mark(b[k]);
                i += x;
                j += y;
                met = true;
            }
        if (!met) {
            for (; i < na; ++i) mark(a[i]);
            for (; j < nb; ++j) mark(b[j]);
        }
        if (most()) {
            *damage = STile{0, 0, w - 1, h - 1};
            return true;
        }
    }
    if (!any) return false;
    *damage = tile();
    return true;
}

void CGLFrameRecord::Swap(CGLFrameRecord& other) noexcept {
    std::swap(m_stream, other.m_stream);
    std::swap(m_start, other.m_start);
    std::swap(m_now, other.m_now);
    m_states.swap(other.m_states);
    m_primitives.swap(other.m_primitives);
    m_runs.swap(other.m_runs);
    m_spare.swap(other.m_spare);
    m_blocks.swap(other.m_blocks);
    std::swap(m_write, other.m_write);
    std::swap(m_end, other.m_end);
    std::swap(m_runEnd, other.m_runEnd);
    std::swap(m_vertices, other.m_vertices);
    std::swap(m_before, other.m_before);
    std::swap(m_mode, other.m_mode);
    std::swap(m_first, other.m_first);
    std::swap(m_inPrimitive, other.m_inPrimitive);
    std::swap(m_full, other.m_full);
    std::swap(m_gaveVertices, other.m_gaveVertices);
}

CGLRecording::CGLRecording(CGLFrameRecord& record) : m_previous(g_Recording) {
    record.Start(SGLDrawState::OfCurrentContext());
    g_Recording = &record;
}

CGLRecording::~CGLRecording() { g_Recording = m_previous; }

// ---- The drawing's calls ---------------------------------------------------------------

namespace gldraw {

namespace {
bool* RecordedCap(SGLDrawState& s, GLenum cap) {
    switch (cap) {
        case GL_LINE_SMOOTH: return &s.lineSmooth;
        case GL_POINT_SMOOTH: return &s.pointSmooth;
        case GL_LINE_STIPPLE: return &s.stipple;
        default: return nullptr;
    }
}
}  // namespace

// Capabilities the record does not hold go to the context itself.
void Enable(GLenum cap) {
    if (g_Recording)
        if (bool* on = RecordedCap(g_Recording->State(), cap)) {
            *on = true;
            return;
        }
    glEnable(cap);
}

void Disable(GLenum cap) {
    if (g_Recording)
        if (bool* on = RecordedCap(g_Recording->State(), cap)) {
            *on = false;
            return;
        }
    glDisable(cap);
}

bool IsEnabled(GLenum cap) {
    if (g_Recording)
        if (bool* on = RecordedCap(g_Recording->State(), cap)) return *on;
    return glIsEnabled(cap);
}

void LineWidth(GLfloat width) {
    if (g_Recording) g_Recording->State().lineWidth = width;
    else glLineWidth(width);
}

void PointSize(GLfloat size) {
    if (g_Recording) g_Recording->State().pointSize = size;
    else glPointSize(size);
}

void LineStipple(GLint factor, GLushort pattern) {
    if (g_Recording) {
        g_Recording->State().stippleFactor = factor;
        g_Recording->State().stipplePattern = pattern;
    } else {
        glLineStipple(factor, pattern);
    }
}

void Colour(GLubyte r, GLubyte g, GLubyte b) {
    if (g_Recording) {
        GLubyte* c = g_Recording->State().colour;
        c[0] = r;
        c[1] = g;
        c[2] = b;
    } else {
        glColor3ub(r, g, b);
    }
}

void PolygonMode(GLenum face, GLenum mode) {
    if (g_Recording) {
        if (face == GL_FRONT || face == GL_FRONT_AND_BACK) g_Recording->State().polygonFront = mode;
    } else {
        glPolygonMode(face, mode);
    }
}

void Begin(GLenum mode) {
    if (g_Recording) g_Recording->Begin(mode);
    else glBegin(mode);
}

void Vertex(double x, double y) {
    if (g_Recording) g_Recording->Vertex(x, y);
    else glVertex2d(x, y);
}

void End() {
    if (g_Recording) g_Recording->End(false);
    else glEnd();
}

void LineStripArray(const GLdouble* xy, std::size_t n) {
    if (g_Recording) {
        g_Recording->Begin(GL_LINE_STRIP);
        for (std::size_t i = 0; i < n; ++i) g_Recording->Vertex(xy[2 * i], xy[2 * i + 1]);
        g_Recording->End(true);
        return;
    }
    DrawArray(GL_LINE_STRIP, xy, n);
}

}  // namespace gldraw
