// The photo window's locating-point tool: for a camera picture whose frame
// marks the user places by hand. The user clicks the (divisions AB + 1) x
// (divisions BC + 1) grid points in any order (a click within 10 pixels both
// ways of a placed point adds none), may pick one up by a click and put it
// down by the next, deletes the one under the cursor with Delete (away from
// every point, Delete and Undo take back the last one placed), and confirms
// with the right button: the points are ordered into rows of the grid from
// the top left and become the recognition's locating points. Without a
// division either way nothing is confirmed. The dialog's status line says
// how many points are placed and what to do next.
#pragma once

#include "digitize/photo/OPRTools.h"

class COPRLocatingPointTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    void Reset() override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT, int, int) override { return 1; }
    int OnRButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    int UndoStep() override;
    int HasUndoSteps() override { return m_Points.IsEmpty() ? 0 : 1; }
    void Draw(CDC& dc, int sx, int sy) override;
    // The status line's prompt for the points placed so far.
    void Prompt() const;

    CPointList m_Points;
    int m_nHover = -1;
    int m_nDragged = -1;
    int m_bDragging = 0;
    CPoint m_Cursor;
};

// The points in rows of the grid of g x h divisions, each row from the
// left, rows from the top: each cell of the grown extent takes the point
// inside it nearest its centre (or the nearest of all when none lies in
// it). False when g or h is below 1 or the count is not (g + 1) x (h + 1).
bool ArrangeLocatingPoints(const CPointList& points, int g, int h, CPointList& out);
