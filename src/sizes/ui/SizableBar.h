// CSizableBar: a floating bar the user resizes by dragging its right edge, its
// bottom edge or its bottom-right corner; the bar then keeps the dragged size.
// A drag shows a tracking frame (a rubber band) over the bar's window and
// stops at 150 pixels of width and height, the mouse held at the limit. A bar
// that does not float (a child in another window's layout) shows only the
// arrow and cannot be resized this way.
//
// The bands and the limits are plain functions so that they read (and test)
// without a window.
#pragma once

#include "platform/Types.h"

#include <QWidget>


// What a press in the bar's client area starts: no drag, the right edge, the
// bottom edge or the corner.
enum ESizableBand { SIZABLE_NONE = 0, SIZABLE_RIGHT = 2, SIZABLE_BOTTOM = 3, SIZABLE_CORNER = 5 };
// A dragged frame is never narrower or lower than this.
constexpr int kSizableBarMinExtent = 150;
// The tracking frame's thickness in pixels.
constexpr int kSizableTrackThickness = 4;

// The band under a client point of a client rectangle (the corner wins over
// both edges).
int SizableBarBand(const CRect& client, CPoint point);
// One mouse move of a drag in `band`: the tracked frame's right and bottom
// edges follow the point by as much as it moved since `*last`, each only
// while the frame stays wider (higher) than the least extent; `*last` takes
// the accepted coordinates. False when a limit held the point back.
bool SizableDragStep(int band, CPoint point, CRect* track, CPoint* last);

class CSizableBar : public QWidget {
public:
    CSizableBar(QWidget* parent, Qt::WindowFlags flags);
    ~CSizableBar() override;

    // The size the bar lays itself out at: the given fixed size until the
    // first resize, the dragged size after it.
    CSize CalcDynamicLayout(CSize fixed);
    CSize GetKeptSize() const { return m_sizeKept; }
    int GetSizeMode() const { return m_nSizeMode; }
    bool IsFloating() const { return isWindow(); }
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

public:
    // The tracking frame's window while a drag shows it; null before the first.
    QWidget* GetTrackFrame() const { return m_pTrack; }

private:
    void ShowTrack();

    int m_nSizeMode = SIZABLE_NONE;
    CRect m_rcTrack;           // the frame being tracked, screen coordinates
    CPoint m_ptLast{0, 0};     // last accepted mouse point, client coordinates
    CSize m_sizeKept{0, 0};    // (0, 0) until first needed
    QWidget* m_pTrack = nullptr;  // the tracking frame, a window of its own
};
