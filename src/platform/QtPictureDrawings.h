// The drawings among the picture formats, painted at their own size onto a
// picture by the program's own player of their drawing records onto a
// QPainter (a wmf's records turned into an emf's). Both refuse a picture whose size exceeds
// kMaxDrawnPicturePixels or whose records ask more painting than
// kMaxDrawingWork, tell the painting they did in *work, and leave the output
// untouched unless it played.
#pragma once

#include "platform/Dc.h"
#include "platform/Picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

// The flag the drawings played on this thread stop at while the scope
// lives (the picture decoder's worker sets one for each picture, raised
// when no window waits for it any more or the program ends).
class CDrawingCancelScope {
public:
    explicit CDrawingCancelScope(const std::atomic<bool>* cancelled);
    ~CDrawingCancelScope();
    CDrawingCancelScope(const CDrawingCancelScope&) = delete;
    CDrawingCancelScope& operator=(const CDrawingCancelScope&) = delete;

private:
    const std::atomic<bool>* m_previous;
};
// Whether the drawing played on this thread is no longer wanted.
bool DrawingCancelled();

// The painting both players have done against kMaxDrawingWork. Only what is
// painted counts: the call that would pass the bound is not made, and once
// past it nothing more is. A drawing no longer wanted stops as one past it.
struct SDrawingWork {
    double work = 0;
    bool over = false;
    bool Spend(double pixels) {
        const double cost = std::max(1.0, std::isfinite(pixels) ? pixels : static_cast<double>(kMaxDrawingWork) + 1);
        if (over || work + cost > static_cast<double>(kMaxDrawingWork) || DrawingCancelled()) over = true;
        else work += cost;
        return !over;
    }
};

// Whether the bytes start as an enhanced metafile (its header record).
bool IsEmfData(const BYTE* data, std::size_t size);

// An enhanced metafile: the header gives the picture's bounds in device
// pixels; the records up to the end-of-file record draw on white. Records
// the player does not know are passed over and counted in *skipped.
PictureRead PlayEmf(const BYTE* data, std::size_t size, CPixelImage* out, int* skipped, long long* work);

// A Windows metafile (with or without the placeable header), at 96 pixels
// an inch; records passed over counted as an emf's.
PictureRead PlayWmf(const BYTE* data, std::size_t size, CPixelImage* out, int* skipped, long long* work);
