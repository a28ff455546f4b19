// A full frame of the design view drawn as screen tiles on several threads.
// A software renderer (Mesa's llvmpipe) spends most of a frame in its draw
// pipeline on the thread that calls it, and that part runs on one core per
// context: each worker has an OpenGL context of its own, on a display
// connection of its own (the renderer lets the scenes of the contexts of one
// connection through one at a time), and draws a recorded frame
// (GLRecord.h) into a framebuffer of the whole view's size, with the
// view's viewport and projection, under a scissor of its tile (a band of rows),
// drawing only the primitives that can touch the band. A shifted viewport would
// be cheaper but the renderer does not rasterize a moved picture the same, so
// every worker draws the picture where the view draws it. Each band is read
// back into one image, which becomes the view's kept frame. The workers start
// when the view is made (Warm: each opens its display and context, makes a
// framebuffer of the view's size and draws a first, empty frame on its own
// thread), or else on the first frame, and sleep between frames.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CGLFrameRecord;

class CTiledGlFrame {
public:
    // The most tiles a frame is cut into.
    static constexpr int kMaxTiles = 8;
    // One band a worker: more bands even out the workers' loads, but a strip
    // reaching over a cut is drawn whole in each band it meets, which cost
    // more than the evening out saved (measured on the view's bench).
    static constexpr int kBandsPerTile = 1;
    // The most tiles the view cuts a frame into by itself. Each worker's
    // renderer has rasterizer threads of its own (as many as the cores) and
    // kept about 130 MB of scenes and buffers (before a record's drawing let
    // it finish every few thousand vertices); on eight cores four workers
    // drew a frame as fast as eight or faster, with less time on all threads
    // and half the memory (measured on the view's bench).
    static constexpr int kDefaultTiles = 4;
    // As many tiles as the process has cores, at most kDefaultTiles; one (on
    // up to two cores) draws the frame in the view's own context as before.
    static int DefaultTiles();
    // Whether the current context draws on the CPU (Mesa's llvmpipe, softpipe
    // or swrast): only there does a frame wait on the drawing thread's core.
    // A hardware driver draws the frame itself, where bands would only add
    // contexts and read-backs.
    static bool IsSoftwareRenderer();

    // bandsPerTile: the frame is cut into that many bands a worker, taken in
    // turn, so that a worker with a light band takes another.
    explicit CTiledGlFrame(int tiles = DefaultTiles(), int bandsPerTile = kBandsPerTile);
    ~CTiledGlFrame();
    CTiledGlFrame(const CTiledGlFrame&) = delete;
    CTiledGlFrame& operator=(const CTiledGlFrame&) = delete;

    int Tiles() const { return m_nTiles; }
    // Starts the workers now, off the calling thread: each makes its display
    // connection, context and a w x h framebuffer and draws an empty frame
    // into it, so that the first frame the view draws finds them ready
    // rather than waiting for all of that. Returns at once.
    void Warm(int w, int h);
    // Waits until every started worker is ready for a frame (or failed);
    // false when none was started or one failed.
    bool WaitUntilReady();
    // False once a worker could not make its context or framebuffer: the
    // view then draws every frame in its own context.
    bool IsUsable() const { return m_nTiles > 1 && !m_bFailed; }

    // Draws the record as tiles into a w x h frame cleared to `clear` (RGBA,
    // as glClearColor takes it) and joins them into `rgba`: w * h * 4 bytes,
    // rows bottom-up as OpenGL reads them. Called on the GUI thread. False
    // when the frame could not be drawn so (the caller draws it itself).
    bool Draw(const CGLFrameRecord& record, int w, int h, const std::array<float, 4>& clear,
              std::vector<unsigned char>& rgba);
    // The same while the record is made: `recordFrame` records the frame into
    // `record` (started, a CGLRecording alive) on the calling thread, and the
    // workers draw their bands from it as it comes (GLRecord.h's stream), so
    // the frame takes about as long as the longer of the two instead of their
    // sum. The record is complete on return, also when false is returned.
    bool DrawWhileRecorded(CGLFrameRecord& record, int w, int h, const std::array<float, 4>& clear,
                           std::vector<unsigned char>& rgba, const std::function<void()>& recordFrame);
    // Primitives each tile drew in the last frame.
    const std::vector<std::size_t>& DrawnPerTile() const { return m_drawn; }
    // Milliseconds each tile took in the last frame, its read-back included.
    const std::vector<double>& MsPerTile() const { return m_ms; }
    const std::vector<double>& CpuMsPerTile() const { return m_cpuMs; }

private:
    struct SJob {
        const CGLFrameRecord* record = nullptr;
        int w = 0, h = 0;
        std::array<float, 4> clear{};
        unsigned char* rgba = nullptr;
    };
    bool Start();
    // Hands the workers a frame, and waits until they have drawn it.
    void Hand(const CGLFrameRecord& record, int w, int h, const std::array<float, 4>& clear,
              std::vector<unsigned char>& rgba);
    bool WaitForBands();
    void Run(int index);

    int m_nTiles;
    int m_nBands;
    std::atomic<int> m_nextBand{0};
    bool m_bStarted = false;
    bool m_bFailed = false;
    int m_nWarmWidth = 0, m_nWarmHeight = 0;
    int m_nReady = 0;  // workers ready for a frame (or failed), under m_mutex
    bool m_bMadeFailed = false;
    std::vector<std::thread> m_threads;
    std::vector<std::size_t> m_drawn;
    std::vector<double> m_ms, m_cpuMs;

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    SJob m_job;
    unsigned long long m_nGeneration = 0;
    int m_nDone = 0;
    bool m_bJobFailed = false;
    bool m_bStop = false;
};
