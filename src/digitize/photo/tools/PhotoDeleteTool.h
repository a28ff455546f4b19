// The photo window's delete tool: a click on a line or a point mark deletes
// it; a drag with the left button deletes every line with a point in the
// rectangle and every point mark inside it, under one undo entry. A
// structure drawing's lines and marks, or a pattern drawing's inner lines
// and point marks (piece outlines stay).
#pragma once

#include "digitize/photo/OPRTools.h"

#include <vector>

class COPRDeleteTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    void Reset() override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    void Draw(CDC& dc, int sx, int sy) override;

    int m_bDragging = 0;
    CPoint m_DragStart, m_DragEnd;
    std::vector<COPRPick> m_Selection;

private:
    void SelectInRectangle();
    void DeleteSelection();
};
