// Building the curves' outlines of many sizes at once: what a save, the copy
// for a backup or the view's first frame after an open needs when a read left
// every curve unbuilt. Each curve and size is still built once, by whoever
// needs it first; this only lets that first user build the sizes it needs on
// several threads, a piece at a time on one thread, so that every curve
// builds its sizes in the same order as a plain walk and ends with the same
// state.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CGPattern;
class CGStyle;

struct COutlineBuildScope {
    // Sizes wanted (size indices); empty means every size of the style.
    std::vector<int> sizes;
    // Pieces wanted; empty means every piece.
    std::function<bool(const CGPattern*)> wanted;
};

// Called on the calling thread with the pieces built so far and the pieces to
// build in all; the first call comes when the work starts.
using COutlineBuildProgress = std::function<void(int done, int total)>;

// A seam corner of the piece linked to a control point of another piece: its
// outlines read that piece's curve and darts while building.
bool FollowsOtherPiece(const CGPattern* piece);

// The number of (curve, size) pairs of the scope still to build.
int CountUnbuiltOutlines(const CGStyle& style, const COutlineBuildScope& scope);

// Builds every curve of the scope's pieces in the scope's sizes that is not
// built yet. Pieces whose seam corners follow a curve of another piece are
// built on the calling thread after the others, and design lines of the style
// are built first, so no two threads ever touch the same object. threads 0
// chooses from the machine (one thread for a small build).
void BuildOutlines(CGStyle& style, const COutlineBuildScope& scope, const COutlineBuildProgress& progress = {},
                   int threads = 0);

// The same build done ahead of a caller that goes on meanwhile (the view's
// first frame after an open, which records its fills and drafting while the
// pieces are built): worker threads build the scope's pieces in the style's
// order, first in the sizes `first` only (what the caller needs first, the
// filled base size), then, once the caller has called ReleaseRest, in every
// scope size, each piece followed by `after` on the thread that built it.
// Before ReleaseRest the caller touches a piece only after WaitFirst for it;
// after it, only after Wait for it. While the rest is built no two threads
// touch one piece, and until ReleaseRest no worker touches a piece the
// caller may. A caller that waits builds meanwhile. Where that cannot hold
// (a piece whose seam follows another piece, a curve two pieces hold) or the
// build is small, nothing is done ahead: the constructor builds the scope
// whole as BuildOutlines does, and `after` is never called (IsAhead false).
// A failure on a worker stops the others and is thrown by the next wait.
// The destructor waits for the workers, building what is left.
class COutlineBuildAhead {
public:
    using CAfter = std::function<void(CGPattern*)>;
    COutlineBuildAhead(CGStyle& style, const COutlineBuildScope& scope, std::vector<int> first, CAfter after,
                       int threads = 0);
    ~COutlineBuildAhead();
    COutlineBuildAhead(const COutlineBuildAhead&) = delete;
    COutlineBuildAhead& operator=(const COutlineBuildAhead&) = delete;

    bool IsAhead() const { return m_bAhead; }
    // The piece built in the first sizes.
    void WaitFirst(const CGPattern* piece);
    // Lets the workers build the rest (each piece after its first sizes).
    void ReleaseRest();
    // The piece built in every scope size and `after` run for it (releases
    // the rest first if the caller has not).
    void Wait(const CGPattern* piece);
    void WaitAll();

private:
    struct SShared;
    void Work();
    // Runs a job taken; false when it failed (the failure kept for the waits).
    bool RunJob(std::size_t job);
    // Until the job is done, taking jobs that can start meanwhile.
    void WaitForJob(std::size_t job);
    std::vector<CGPattern*> m_pieces;
    std::vector<int> m_first, m_sizes;
    CAfter m_after;
    bool m_bAhead = false;
    std::unique_ptr<SShared> m_shared;
    std::vector<std::thread> m_workers;
};
