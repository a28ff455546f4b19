// A frame's OpenGL drawing kept as a list of its own: the drawing of
// ViewDraw.h and MarkerText.h, while a CGLRecording lives on the calling
// thread, goes into a CGLFrameRecord instead of the current context, and the
// record is drawn later into any context whose viewport and projection are the
// view's (one unit a pixel, pixel centres on integers, y down). A software
// renderer spends most of a frame on the thread that calls it, so a frame drawn
// as screen tiles on several threads, each context under a scissor of its tile,
// draws only the primitives that can touch its tile: every primitive keeps its
// bounds in pixels. Each primitive is drawn whole and in the frame's order, with
// the state it was recorded under, so every pixel gets what a frame drawn in one
// context gives it. The vertices are kept as the floats the renderer takes.
// A record can also be drawn while it is being made (a stream): the recording
// thread publishes what it has recorded every few hundred primitives, and the
// tile threads draw it as it comes, so that the bands are drawn alongside the
// recording instead of after it.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The view's projection in the current context over a w x h viewport: one
// unit a pixel, y down, integer coordinates on pixel centres. Every context
// that draws the view's frame (the view's own, the tile workers') takes this
// one, so that their pixels agree. Leaves the matrix mode at GL_PROJECTION.
void SetGLPixelProjection(int w, int h);

// The state the recorded drawing changes; the rest (blending, the matrices)
// is the drawing context's own and the same in every context that draws it.
struct SGLDrawState {
    bool lineSmooth = false;
    bool pointSmooth = false;
    bool stipple = false;
    GLint stippleFactor = 1;
    GLushort stipplePattern = 0xFFFF;
    GLfloat lineWidth = 1.0f;
    GLfloat pointSize = 1.0f;
    GLubyte colour[3] = {255, 255, 255};
    GLenum polygonFront = GL_FILL;
    bool operator==(const SGLDrawState&) const = default;

    // The state of the context current on the calling thread.
    static SGLDrawState OfCurrentContext();
    // Makes the current context's state this one: all of it, or only what
    // differs from `was`.
    void Apply() const;
    void ApplyOver(const SGLDrawState& was) const;
};

class CGLFrameRecord {
public:
    // A tile of the view in pixels, y down, both ends included.
    struct STile {
        int left = 0, top = 0, right = -1, bottom = -1;
        // The pixels it covers, none when empty.
        long long Pixels() const {
            const long long w = static_cast<long long>(right) - left + 1, h = static_cast<long long>(bottom) - top + 1;
            return w > 0 && h > 0 ? w * h : 0;
        }
    };

    void Clear();
    // Cleared, its memory handed back: Clear keeps the capacity for the next
    // frame, which for a large style's frames is tens of megabytes.
    void Release();
    // The bytes its lists hold, in use or kept for the next frame.
    std::size_t HeldBytes() const;
    bool IsEmpty() const { return m_primitives.empty(); }
    std::size_t Primitives() const { return m_primitives.size(); }
    std::size_t Vertices() const { return m_vertices; }
    // The state in force when the record started, and when it ended (as the
    // drawing in one context would have left it).
    const SGLDrawState& StartState() const { return m_start; }
    const SGLDrawState& EndState() const { return m_now; }

    // A software renderer keeps what it is handed (several hundred bytes a
    // line segment, its scenes of binned primitives) until it has drawn it,
    // and takes it in faster than its own threads draw it: a band of a large
    // style's frame (a million vertices) held 70-85 MB a context at its
    // height. Draw and DrawStream mark the end of every this many vertices
    // handed (a fence) and, at each mark, wait until the renderer has drawn
    // up to the mark before, so that it holds about two such runs (a few
    // megabytes) while it still draws one run as the next is handed; a
    // context without fences finishes at each mark. In a frame past
    // kFinishFinerPast vertices (a stream: recorded so far, or in the frame
    // recorded before in the record's room, or ExpectVertices) the runs are kFinishEveryLarge:
    // with four band workers each holding two runs' scenes, a large style's
    // frame kept tens of megabytes in them; smaller frames keep the longer
    // runs, whose waits cost them nothing.
    static constexpr std::size_t kFinishEvery = 16384;
    static constexpr std::size_t kFinishEveryLarge = 4096;
    static constexpr std::size_t kFinishFinerPast = 2u << 20;

    // Draws the primitives into the current context: every one (tile null) or
    // those whose bounds, grown by their line width or point size and the
    // smoothing's reach, meet the tile. The context starts in StartState();
    // the caller sets the scissor. Returns how many primitives were drawn.
    std::size_t Draw(const STile* tile = nullptr) const;

    // The stream: opened on the recording thread after Start (the record
    // empty, its state taken), closed when the recording is complete. While
    // it is open the recording thread publishes what it has recorded as it
    // goes; the vertices stay where they were written (blocks, below), and a
    // list of primitives or states that grows moves to a larger one, the old
    // one kept until no thread draws from it, so the recording never waits
    // for a drawing.
    // DrawStream (any thread, a context of its own) draws as Draw does, the
    // published primitives as they come, and returns when the stream is
    // closed and all of it is drawn; on a record with no stream open it is
    // Draw. Closing is idempotent; the destructor closes an open stream.
    void OpenStream();
    // The caller's estimate of the frame's vertices, for the stream's pacing
    // (kFinishEvery) before the recording reaches them.
    void ExpectVertices(std::size_t vertices) { m_before = std::max(m_before, vertices); }
    std::size_t ExpectedVertices() const { return std::max(m_vertices, m_before); }
    void CloseStream();
    std::size_t DrawStream(const STile* tile = nullptr) const;
    bool IsStreaming() const { return m_stream != nullptr; }

    // Where two records of a frame differ: the primitives of each that the
    // other has not in the same order (the same mode, state and vertices), as
    // the tile of pixels their bounds cover, clipped to the w x h frame (empty
    // where only primitives outside it differ; the whole frame once they
    // cover more than half of it). False when the records draw the same.
    // Vertices are told apart by a 64-bit digest of each primitive's (its
    // vertices' bits, taken as it is recorded) with its count and bounds, so
    // that a record kept only to be compared need not hold its vertices.
    static bool Damage(const CGLFrameRecord& was, const CGLFrameRecord& now, int w, int h, STile* damage);
    void Swap(CGLFrameRecord& other) noexcept;
    // The record keeps what Damage compares (its primitives, their states
    // and digests) and hands the room of its vertices to `other`, whose next
    // recording takes it instead of new memory: a frame kept only to be
    // compared with the next one then holds a few bytes a primitive instead
    // of eight a vertex. Drawn afterwards, the record draws nothing. Like
    // Clear, only once no thread draws from the record's stream.
    void GiveVerticesTo(CGLFrameRecord& other);
    bool HoldsVertices() const { return !m_gaveVertices; }

    // Recording (GLRecording below).
    void Start(const SGLDrawState& state);
    void Begin(GLenum mode);
    void Vertex(double x, double y);
    void End(bool asArray);
    SGLDrawState& State() { return m_now; }

    CGLFrameRecord();
    ~CGLFrameRecord();
    CGLFrameRecord(const CGLFrameRecord&) = delete;
    CGLFrameRecord& operator=(const CGLFrameRecord&) = delete;

private:
    struct SPrimitive;
    struct SStream;
    bool SameAs(const SPrimitive& p, const CGLFrameRecord& other, const SPrimitive& q) const;
    // What a drawing has handed the renderer since it let it catch up (kFinishEvery).
    struct SPace;
    // Draws primitives [from, to) of the lists given, `now` the context's
    // state before and after.
    static std::size_t DrawRange(const SPrimitive* primitives, const SGLDrawState* states,
                                 GLfloat* const* blocks, std::size_t from, std::size_t to, const STile* tile,
                                 SGLDrawState& now, SPace& pace);
    // A value added to a list; past its capacity while a stream is open the
    // list moves, the old one retired while a thread may still read it.
    template <class T>
    void GrowGuarded(std::vector<T>& list, const T& value);
    void Publish();
    // 40 bytes: a large style's frame holds tens of thousands of them.
    struct SPrimitive {
        std::uint16_t mode = GL_POINTS;
        bool asArray = false;
        std::uint32_t state = 0;
        std::uint32_t first = 0, count = 0;  // vertices (x, y pairs) from index `first`
        float left = 0, top = 0, right = 0, bottom = 0;
        std::uint64_t digest = 0;  // of the vertices' bits
    };

    // The vertices are kept in blocks of kBlockVertices that never move once
    // written, so that the stream's threads read them while the record grows
    // and the record holds what it recorded and less than a block more. (A
    // list that doubled as it grew held up to three times its vertices while
    // a frame was drawn as it was recorded: the larger list, the one it was
    // copied from and those before, kept until no thread drew from them.) A
    // vertex's index names its block (index >> kBlockShift) and its place in
    // it. A run is one allocation of one or more consecutive blocks; a
    // primitive's vertices lie in one run, as the renderer takes them from
    // one array: one that reaches the end of its run moves, before any thread
    // sees it, to the start of a fresh run, of blocks enough for twice its
    // vertices so far.
    static constexpr unsigned kBlockShift = 16;
    static constexpr std::size_t kBlockVertices = std::size_t{1} << kBlockShift;
    struct SRun {
        std::unique_ptr<GLfloat[]> xy;
        std::size_t blocks = 0;
    };
    static const GLfloat* VertexIn(GLfloat* const* blocks, std::size_t index) {
        return blocks[index >> kBlockShift] + 2 * (index & (kBlockVertices - 1));
    }
    const GLfloat* VertexAt(std::size_t index) const { return VertexIn(m_blocks.data(), index); }
    // Room for the vertex at m_end: a run taken on; false past the most
    // vertices a record holds.
    bool MakeRoom();
    SRun TakeRun(std::size_t blocks);

    SGLDrawState m_start, m_now;
    std::vector<SGLDrawState> m_states;
    std::vector<SPrimitive> m_primitives;
    // The runs of this record in order, and those of the frame before not
    // taken again yet (its room, kept by Clear).
    std::vector<SRun> m_runs, m_spare;
    // Each block's first vertex, a block a run's part.
    std::vector<GLfloat*> m_blocks;
    GLfloat* m_write = nullptr;  // where the vertex of index m_end goes
    std::size_t m_end = 0, m_runEnd = 0;
    std::size_t m_vertices = 0;  // in primitives recorded
    // The vertices of the frame recorded before in this record's room (a
    // Clear, GiveVerticesTo): a stream's drawing paces itself by it before
    // the frame's own count is known.
    std::size_t m_before = 0;
    GLenum m_mode = GL_POINTS;
    std::size_t m_first = 0;  // the open primitive's first vertex
    bool m_inPrimitive = false;
    bool m_full = false;  // no room for more vertices
    bool m_gaveVertices = false;
    std::unique_ptr<SStream> m_stream;
};

// While it lives, the drawing of ViewDraw.h and MarkerText.h on the calling
// thread goes into the record (emptied first, its state taken from the
// context current now) rather than into the context. Recordings do not nest.
class CGLRecording {
public:
    explicit CGLRecording(CGLFrameRecord& record);
    ~CGLRecording();
    CGLRecording(const CGLRecording&) = delete;
    CGLRecording& operator=(const CGLRecording&) = delete;

private:
    CGLFrameRecord* m_previous;
};

// The OpenGL calls the drawing makes, each going to the record of a
// CGLRecording alive on the calling thread, else to the current context.
namespace gldraw {
void Enable(GLenum cap);
void Disable(GLenum cap);
bool IsEnabled(GLenum cap);
void LineWidth(GLfloat width);
void PointSize(GLfloat size);
void LineStipple(GLint factor, GLushort pattern);
void Colour(GLubyte r, GLubyte g, GLubyte b);
void PolygonMode(GLenum face, GLenum mode);
void Begin(GLenum mode);
void Vertex(double x, double y);
void End();
// A line strip of n points given as x, y pairs, drawn as one vertex array.
void LineStripArray(const GLdouble* xy, std::size_t n);
}  // namespace gldraw
