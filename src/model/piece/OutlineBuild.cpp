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
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Below this many curve sizes to build, threads cost more than they save.
constexpr int kMinParallelBuilds = 64;
constexpr int kMaxBuildThreads = 8;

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
        for (int s : sizes)
            if (s < line->GetSizeSlotCount() && line->IsChanged(s)) line->BuildSizePolyline(s, &scratch);
    }
}

}  // namespace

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
        if (n == 0) continue;
        builds += n;
        (FollowsOtherPiece(piece) ? serial : parallel).push_back(piece);
    }
    const int total = static_cast<int>(parallel.size() + serial.size());
    if (total == 0) return;
    if (progress) progress(0, total);

    if (threads <= 0) {
        threads = static_cast<int>(std::min<unsigned>(std::thread::hardware_concurrency(), kMaxBuildThreads));
        if (builds < kMinParallelBuilds) threads = 1;
    }
    threads = std::min(threads, static_cast<int>(parallel.size()));
    if (threads > 1) BuildStyleLines(style, sizes);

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
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            next.store(parallel.size());
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    // The calling thread works too, and reports between its pieces.
    int told = 0;
    try {
        for (std::size_t i; (i = next.fetch_add(1)) < parallel.size();) {
            BuildPiece(parallel[i], sizes);
            told = done.fetch_add(1) + 1;
            if (progress) progress(told, total);
        }
    } catch (...) {
        next.store(parallel.size());
        for (std::thread& w : workers) w.join();
        throw;
    }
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
