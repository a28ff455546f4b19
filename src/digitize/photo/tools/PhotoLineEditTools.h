// The photo window's modify-line tool and its two vertex editors. The tool
// owns no data: its first click on a line, a piece outline or an inner
// contour hands every further event to the editor of that kind until the
// editor resets (a click off the item commits the edit; a tool change drops
// what was not committed). An editor works on a copy of the item's vertices:
// a click on a vertex picks it up and the next click puts it down, a click
// between vertices inserts one (not within 6 screen pixels of a neighbour),
// the right button deletes a vertex (with Shift flips its kind), Delete away
// from a vertex deletes the whole item, and a line is divided evenly by
// typing its number of parts (2-9, 10, 12-19; a "1" waits for a second
// digit). Each edit pushes the window's undo once before its first change.
#pragma once

#include "digitize/photo/OPRTools.h"

class COPRModifyLineTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    void Reset() override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnRButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    void OnDigit(char digit) override;
    void Draw(CDC& dc, int sx, int sy) override;
};

// The editor of lines (open) and, closed, of outlines and inner contours.
class COPRVertexEditTool : public COPRTool {
public:
    COPRVertexEditTool(COPRWnd* wnd, bool closed) : COPRTool(wnd), m_bClosed(closed) {}
    void Reset() override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT, int, int) override { return 1; }
    int OnRButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    void OnDigit(char digit) override;
    void Draw(CDC& dc, int sx, int sy) override;
    // Takes the picked item's vertices (and its polyline) as the working copy.
    void Begin(const COPRPick& pick);

    COPRVertexList m_Vertices;
    COPRPick m_EditedPick;
    COPRPick m_MovePick;
    int m_bMoving = 0;
    int m_bUndoSaved = 0;
    int m_bPendingOne = 0;
    CPointList m_Polyline;

protected:
    // The pick kind this editor edits (a line, or an outline or contour).
    bool Accepts(int kind) const;
    void PushUndoOnce();
    // Removes the vertex picked; the whole item when too few remain.
    void DeleteVertex();
    // Writes the working copy back, or removes the item when too few
    // vertices are left (an outline takes its piece with it).
    void Commit();
    int MinVertices() const { return m_bClosed ? 3 : 2; }

    bool m_bClosed;
};

class COPRLineEditTool : public COPRVertexEditTool {
public:
    explicit COPRLineEditTool(COPRWnd* wnd) : COPRVertexEditTool(wnd, false) {}
};

class COPROutlineEditTool : public COPRVertexEditTool {
public:
    explicit COPROutlineEditTool(COPRWnd* wnd) : COPRVertexEditTool(wnd, true) {}
    void OnDigit(char) override {}
};
