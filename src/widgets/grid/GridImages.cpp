/*
 * Draws the check boxes and expand glyphs from lines and fills scaled to the target rectangle,
 * with no bitmaps loaded. GridCheckImage picks the id for a value and style, and DrawGridImage
 * turns an id into a framed box with a mark on it.
 */
#include "widgets/grid/GridImages.h"

#include "platform/Dc.h"

namespace {

constexpr COLORREF kImageFrame = RGB(28, 81, 128);
constexpr COLORREF kImageMark = RGB(33, 161, 33);
constexpr COLORREF kImageBox = RGB(255, 255, 255);
constexpr COLORREF kImageHighlightBox = RGB(255, 240, 160);

void ImageLines(CDC* dc, COLORREF colour, int width, const CPoint* points, int count) {
    CPen pen(PS_SOLID, width, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(points, count);
    dc->SelectObject(old);
}

void BoxWithFrame(CDC* dc, const CRect& r, COLORREF fill) {
    dc->FillSolidRect(r, fill);
    // GDI rectangles leave out right and bottom, so the last pixels lie at right - 1 and bottom -
    // 1. Polyline does not close a figure; the fifth point does.
    const CPoint frame[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                            {r.left, r.top}};
    ImageLines(dc, kImageFrame, 1, frame, 5);
}

}  // namespace

UINT GridCheckImage(int value, bool highlighted) {
    if (highlighted) return value ? IDB_GRID_CHECK_HI_ON : IDB_GRID_CHECK_HI_OFF;
    return value ? IDB_GRID_CHECK_ON : IDB_GRID_CHECK_OFF;
}

void DrawGridImage(CDC* dc, UINT id, const CRect& r) {
    if (!dc || r.IsRectEmpty()) return;
    const int w = r.Width(), h = r.Height();
    switch (id) {
    case IDB_GRID_CHECK_OFF:
    case IDB_GRID_CHECK_ON:
    case IDB_GRID_CHECK_HI_OFF:
    case IDB_GRID_CHECK_HI_ON: {
        const bool hi = id == IDB_GRID_CHECK_HI_OFF || id == IDB_GRID_CHECK_HI_ON;
        BoxWithFrame(dc, r, hi ? kImageHighlightBox : kImageBox);
        if (id == IDB_GRID_CHECK_ON || id == IDB_GRID_CHECK_HI_ON) {
            // In a 13-pixel box at the origin the tick runs (3, 6), (5, 9), (9, 3).
            const CPoint tick[] = {{r.left + w / 4, r.top + h / 2},
                                   {r.left + w * 5 / 12, r.top + h * 3 / 4},
                                   {r.left + w * 3 / 4, r.top + h / 4}};
            ImageLines(dc, kImageMark, 2, tick, 3);
        }
        break;
    }
    case IDB_GRID_EXPANDED:
    case IDB_GRID_COLLAPSED: {
        BoxWithFrame(dc, r, kImageBox);
        const int cx = r.left + w / 2, cy = r.top + h / 2;
        // The last point of a polyline is not painted: in a 13-pixel box the bar covers pixels 2
        // to 10, centred on 6.
        const CPoint bar[] = {{r.left + 2, cy}, {r.right - 2, cy}};
        ImageLines(dc, RGB(0, 0, 0), 1, bar, 2);
        if (id == IDB_GRID_COLLAPSED) {
            const CPoint post[] = {{cx, r.top + 2}, {cx, r.bottom - 2}};
            ImageLines(dc, RGB(0, 0, 0), 1, post, 2);
        }
        break;
    }
    default:
        break;
    }
}
