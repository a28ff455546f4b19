// Building the curves' outlines of many sizes at once: what a save, the copy
// for a backup or the view's first frame after an open needs when a read left
// every curve unbuilt. Each curve and size is still built once, by whoever
// needs it first; this only lets that first user build the sizes it needs on
// several threads, a piece at a time on one thread, so that every curve
// builds its sizes in the same order as a plain walk and ends with the same
// state.
#pragma once

#include <functional>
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
