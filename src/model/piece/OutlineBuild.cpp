// Building many curves' outlines at once on worker threads (OutlineBuild.h).
#include "model/piece/OutlineBuild.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

// Below this many curve sizes to build, threads cost more than they save.
constexpr int kMinParallelBuilds = 64;
// Caps only the count chosen from the machine. A caller's own thread count may exceed it and is
// limited by the number of pieces alone.
constexpr int kMaxBuildThreads = 8;

// The result is ascending, without duplicates and within the style's sizes: with 5 sizes, {3, 9,
// 1, 3} gives {1, 3}. A list holding only invalid indices gives no sizes at all, unlike an empty
// list, which gives every size.
std::vector<int> ScopeSizes(const CGStyle& style, const COutlineBuildScope& scope) {
    const int count = style.GetSizeCount();
    std::vector<int> sizes;
    if (scope.sizes.empty()) {
        for (int s = 0; s < count; ++s) sizes.push_back(s);
    } else {
        for (int s : scope.sizes)
            if (s >= 0 && s < count && std::find(sizes.begin(), sizes.end(), s) == sizes.end()) sizes.push_back(s);
        std::sort(sizes.begin(), sizes.end());
    }
    return sizes;
}

// Primitives for which OutlineCurve gives null are skipped, so counting, building and the link
// checks all see the same curves.
template <class F>
void ForEachCurve(const CGPattern* piece, F f) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (CGPCurve* curve = OutlineCurve(piece->GetNextPrimitive(pos))) f(curve);
}

int UnbuiltInPiece(const CGPattern* piece, const std::vector<int>& sizes) {
    int n = 0;
    ForEachCurve(piece, [&](CGPCurve* curve) {
        for (int s : sizes) n += curve->NeedsBuild(s) ? 1 : 0;
    });
    return n;
}

// Every curve in size order, as a plain walk over the piece builds them.
void BuildPiece(const CGPattern* piece, const std::vector<int>& sizes) {
    ForEachCurve(piece, [&](CGPCurve* curve) {
        for (int s : sizes) curve->EnsureRebuilt(s);
    });
}

}  // namespace

// A link within the piece does not count, since one thread builds the whole piece. Neither does a
// link whose record has no owner or whose owner has no curve. The corner type is not looked at, so
// any other link to a foreign curve sends the piece to the serial path.
bool FollowsOtherPiece(const CGPattern* piece) {
    bool other = false;
    ForEachCurve(piece, [&](CGPCurve* curve) {
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos && !other;) {
            const CGPCtrlPoint* p = curve->GetNextCtrlPoint(pos);
            const CGSeamAllowance* seam = p->m_pSeam;
            if (!seam || !seam->m_pLink) continue;
            const CGPCtrlPoint* linked = seam->m_pLink->m_pOwner;
            const CGPCurve* linkedCurve = linked ? linked->GetCurve() : nullptr;
            if (linkedCurve && linkedCurve->GetPattern() != piece) other = true;
        }
    });
    return other;
}

namespace {

// Darts and pleats fold along design lines, which may be the style's own and
// then shared between pieces: their sizes are built here, once, beforehand.
void BuildStyleLines(const CGStyle& style, const std::vector<int>& sizes) {
    for (POSITION pos = style.GetFirstCtrlPointPosition(); pos;) {
        auto* line = dynamic_cast<CGDPLine*>(style.GetNextCtrlPoint(pos));
        if (!line) continue;
        CPointList scratch;
        // The polyline in scratch is thrown away; the call is made for the state it leaves in the
        // line. The slot count is tested first, so IsChanged is never asked about a size the line
        // has no slot for.
        for (int s : sizes)
            if (s < line->GetSizeSlotCount() && line->IsChanged(s)) line->BuildSizePolyline(s, &scratch);
    }
}

}  // namespace

// Uses the same sizes and piece filter as BuildOutlines, so 0 here means that BuildOutlines would
// return without a progress call.
int CountUnbuiltOutlines(const CGStyle& style, const COutlineBuildScope& scope) {
    const std::vector<int> sizes = ScopeSizes(style, scope);
    int n = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style.GetNextPattern(pos);
        if (!scope.wanted || scope.wanted(piece)) n += UnbuiltInPiece(piece, sizes);
    }
    return n;
}

void BuildOutlines(CGStyle& style, const COutlineBuildScope& scope, const COutlineBuildProgress& progress,
                   int threads) {
    const std::vector<int> sizes = ScopeSizes(style, scope);
    std::vector<const CGPattern*> parallel, serial;
    int builds = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style.GetNextPattern(pos);
        if (scope.wanted && !scope.wanted(piece)) continue;
        const int n = UnbuiltInPiece(piece, sizes);
        // Pieces with nothing left to build are dropped here, so the progress total counts only
        // pieces with work.
        if (n == 0) continue;
        builds += n;
        (FollowsOtherPiece(piece) ? serial : parallel).push_back(piece);
    }
    const int total = static_cast<int>(parallel.size() + serial.size());
    if (total == 0) return;
    if (progress) progress(0, total);

    // hardware_concurrency may return 0; the count then stays 0, no worker starts and the calling
    // thread builds everything. With 16 cores, 200 builds and 3 parallel pieces the count goes
    // from 8 to 3: two workers and the caller.
    if (threads <= 0) {
        threads = static_cast<int>(std::min<unsigned>(std::thread::hardware_concurrency(), kMaxBuildThreads));
        if (builds < kMinParallelBuilds) threads = 1;
    }
    threads = std::min(threads, static_cast<int>(parallel.size()));
    if (threads > 1) BuildStyleLines(style, sizes);

    // The shared cursor into parallel: fetch_add hands each index to exactly one thread, so no
    // piece is built twice.
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < parallel.size();) {
                BuildPiece(parallel[i], sizes);
                done.fetch_add(1);
            }
        } catch (...) {
            // An exception leaving a thread function would end the program, so the first one is
            // kept for the calling thread. Moving the cursor to the end stops the others from
            // taking more pieces; those already taken are still finished.
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            next.store(parallel.size());
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    // The calling thread works too, and reports between its pieces.
    int told = 0;
    // progress runs inside this try as well. If it throws, the workers must be joined before the
    // stack unwinds, because they use these locals by reference and destroying a joinable thread
    // ends the program.
    try {
        for (std::size_t i; (i = next.fetch_add(1)) < parallel.size();) {
            BuildPiece(parallel[i], sizes);
            // The count includes the workers' pieces, so reported values rise but may jump, say
            // from 1 to 4.
            told = done.fetch_add(1) + 1;
            if (progress) progress(told, total);
        }
    } catch (...) {
        next.store(parallel.size());
        for (std::thread& w : workers) w.join();
        throw;
    }
    // After the joins failure and every built outline can be read without the lock. A worker's
    // failure is thrown before any serial piece is started.
    for (std::thread& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
    int d = done.load();
    // The workers may have finished the last pieces after the calling thread's.
    if (progress && d > told) progress(d, total);
    for (const CGPattern* piece : serial) {
        BuildPiece(piece, sizes);
        if (progress) progress(++d, total);
    }
}

// ---- Built ahead of a caller ------------------------------------------------------------

// Job i < N builds piece i in the first sizes, job N + i in every scope size
// (after job i) and runs `after`; the workers take them in that order, the
// second half only once released.
struct COutlineBuildAhead::SShared {
    std::mutex mutex;
    std::condition_variable changed;
    // The mutex guards next, limit, done, failure and stop. Jobs below next are taken, those from
    // next up to limit may be taken. index is filled before the workers start and only read
    // afterwards.
    std::size_t next = 0, limit = 0;
    std::vector<char> done;
    std::exception_ptr failure;
    bool stop = false;
    std::unordered_map<const CGPattern*, std::size_t> index;
};

namespace {

// Whether two pieces hold one curve: they could not be built apart.
bool PiecesShareACurve(const std::vector<CGPattern*>& pieces) {
    std::vector<const CGPCurve*> curves;
    for (const CGPattern* piece : pieces) ForEachCurve(piece, [&](CGPCurve* curve) { curves.push_back(curve); });
    // Sorting by address brings equal pointers together. A curve listed twice by a single piece
    // counts too.
    std::sort(curves.begin(), curves.end());
    return std::adjacent_find(curves.begin(), curves.end()) != curves.end();
}

}  // namespace

COutlineBuildAhead::COutlineBuildAhead(CGStyle& style, const COutlineBuildScope& scope, std::vector<int> first,
                                       CAfter after, int threads)
    : m_sizes(ScopeSizes(style, scope)), m_after(std::move(after)) {
    COutlineBuildScope firstScope;
    firstScope.sizes = std::move(first);
    // An empty list must stay empty here, because ScopeSizes would turn it into every size.
    m_first = firstScope.sizes.empty() ? std::vector<int>() : ScopeSizes(style, firstScope);
    int builds = 0;
    bool follows = false;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style.GetNextPattern(pos);
        if (scope.wanted && !scope.wanted(piece)) continue;
        // Pieces that are already built are kept as well, since `after` has to run for each wanted
        // piece.
        m_pieces.push_back(piece);
        builds += UnbuiltInPiece(piece, m_sizes);
        follows = follows || FollowsOtherPiece(piece);
    }
    int workers = threads > 0 ? threads
                              : static_cast<int>(std::min<unsigned>(std::thread::hardware_concurrency(), kMaxBuildThreads));
    workers = std::min(workers, static_cast<int>(m_pieces.size()));
    // Here the small-build limit holds even for an explicit thread count. The fallback passes on
    // the original threads value, so 0 still lets BuildOutlines choose.
    if (builds < kMinParallelBuilds || workers < 2 || follows || PiecesShareACurve(m_pieces)) {
        m_pieces.clear();
        BuildOutlines(style, scope, {}, threads);
        return;
    }
    m_bAhead = true;
    // The base size too: the frame draws the drafting in it meanwhile, and a
    // line built there writes its changed marks beside those the workers read.
    std::vector<int> lines = m_sizes;
    for (int s : m_first)
        if (std::find(lines.begin(), lines.end(), s) == lines.end()) lines.push_back(s);
    if (const int base = style.GetBaseSizeIndex();
        base >= 0 && std::find(lines.begin(), lines.end(), base) == lines.end())
        lines.push_back(base);
    // The first sizes need not be in the scope: scope {1, 2}, first {4} and base 3 give lines {1,
    // 2, 3, 4}.
    std::sort(lines.begin(), lines.end());
    BuildStyleLines(style, lines);
    m_shared = std::make_unique<SShared>();
    const std::size_t n = m_pieces.size();
    // With 3 pieces, jobs 0 to 2 build the first sizes and jobs 3 to 5 the rest, so job 4
    // completes piece 1.
    m_shared->done.assign(2 * n, 0);
    for (std::size_t i = 0; i < n; ++i) m_shared->index.emplace(m_pieces[i], i);
    if (m_first.empty()) {
        // Nothing wanted first: the whole build starts at once.
        std::fill(m_shared->done.begin(), m_shared->done.begin() + static_cast<std::ptrdiff_t>(n), 1);
        m_shared->next = n;
        m_shared->limit = 2 * n;
    } else {
        m_shared->limit = n;
    }
    // Must come last: the workers read the pieces, the size lists and the shared state set up
    // above.
    for (int t = 0; t < workers; ++t) m_workers.emplace_back([this] { Work(); });
}

COutlineBuildAhead::~COutlineBuildAhead() {
    if (!m_bAhead) return;
    {
        const std::lock_guard lock(m_shared->mutex);
        // Unwinding: the caller's frame is lost, so is the rest of the build.
        if (std::uncaught_exceptions() > 0) m_shared->stop = true;
        // Without raising the limit, workers waiting for ReleaseRest would never wake and the
        // joins would hang. Nothing is thrown from here, so a caller that must learn of a failure
        // has to call a wait first.
        m_shared->limit = m_shared->done.size();
    }
    m_shared->changed.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

// Called without the mutex held, as it locks it itself. `after` can run on several threads at
// once, for different pieces.
bool COutlineBuildAhead::RunJob(std::size_t job) {
    SShared& shared = *m_shared;
    const std::size_t n = m_pieces.size();
    try {
        CGPattern* piece = m_pieces[job % n];
        BuildPiece(piece, job < n ? m_first : m_sizes);
        if (job >= n && m_after) m_after(piece);
    } catch (...) {
        {
            const std::lock_guard lock(shared.mutex);
            if (!shared.failure) shared.failure = std::current_exception();
            shared.stop = true;
        }
        shared.changed.notify_all();
        return false;
    }
    {
        const std::lock_guard lock(shared.mutex);
        // Set only after `after` has returned, and under the lock, so a thread that sees the mark
        // also sees the finished piece.
        shared.done[job] = 1;
    }
    shared.changed.notify_all();
    return true;
}

void COutlineBuildAhead::Work() {
    SShared& shared = *m_shared;
    const std::size_t n = m_pieces.size();
    for (;;) {
        std::size_t job = 0;
        {
            std::unique_lock lock(shared.mutex);
            // The last condition lets idle workers leave once every job is taken.
            shared.changed.wait(lock, [&] { return shared.stop || shared.next < shared.limit || shared.next >= 2 * n; });
            if (shared.stop || shared.next >= 2 * n) return;
            // Jobs are taken in rising order, so job - n already has a taker and the wait below
            // cannot be for a job nobody runs.
            job = shared.next++;
            // A piece's rest after its first sizes, which a worker took before.
            if (job >= n) shared.changed.wait(lock, [&] { return shared.stop || shared.done[job - n] != 0; });
            if (shared.stop) return;
        }
        if (!RunJob(job)) return;
    }
}

void COutlineBuildAhead::WaitForJob(std::size_t job) {
    SShared& shared = *m_shared;
    const std::size_t n = m_pieces.size();
    std::unique_lock lock(shared.mutex);
    while (shared.done[job] == 0 && !shared.failure && !shared.stop) {
        // The waiting caller takes the next job itself where it can start.
        const std::size_t next = shared.next;
        // Takes only a job that can start at once, which may belong to another piece. With 3
        // pieces and next at 4, job 4 is taken only if job 1 is done; otherwise the caller sleeps
        // until something changes.
        if (next < shared.limit && next < 2 * n && (next < n || shared.done[next - n] != 0)) {
            shared.next = next + 1;
            lock.unlock();
            // The result can be ignored: a failure is recorded in the shared state and ends the
            // loop.
            RunJob(next);
            lock.lock();
            continue;
        }
        shared.changed.wait(lock);
    }
    // The failure is not cleared, so every later wait throws it again, even for a piece that was
    // finished.
    if (shared.failure) std::rethrow_exception(shared.failure);
}

void COutlineBuildAhead::WaitFirst(const CGPattern* piece) {
    if (!m_bAhead) return;
    const auto at = m_shared->index.find(piece);
    if (at != m_shared->index.end()) WaitForJob(at->second);
}

void COutlineBuildAhead::ReleaseRest() {
    if (!m_bAhead) return;
    {
        const std::lock_guard lock(m_shared->mutex);
        if (m_shared->limit == m_shared->done.size()) return;
        m_shared->limit = m_shared->done.size();
    }
    m_shared->changed.notify_all();
}

void COutlineBuildAhead::Wait(const CGPattern* piece) {
    if (!m_bAhead) return;
    // The piece's second job lies beyond the limit until the release, so waiting for it first
    // would never end.
    ReleaseRest();
    const auto at = m_shared->index.find(piece);
    if (at != m_shared->index.end()) WaitForJob(m_pieces.size() + at->second);
}

void COutlineBuildAhead::WaitAll() {
    if (!m_bAhead) return;
    ReleaseRest();
    // The second half is enough, since each of its jobs starts only after the same piece's first
    // job.
    for (std::size_t job = m_pieces.size(); job < m_shared->done.size(); ++job) WaitForJob(job);
}
