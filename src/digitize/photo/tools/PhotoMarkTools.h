// Three mark tools of the photo window. The notch tool adds a notch where
// the outline is clicked, turns one by a click on it and a second click
// towards the new direction, and deletes one. The point tool adds a point mark
// inside a piece (a pattern drawing) or anywhere (a structure drawing),
// picks one up and puts it down elsewhere, and deletes one. The grain line
// tool draws a piece's grain line by two clicks inside it, moves it by a
// drag of two clicks, and deletes it. Every change pushes the window's undo
// first, moves and deletions too (else the next Undo would also take back
// the change before).
#pragma once

#include "digitize/photo/OPRTools.h"

// A mark tool: a click places or moves, the right button deletes as Delete.
class COPRMarkTool : public COPRTool {
public:
    using COPRTool::COPRTool;
    int OnRButtonDown(UINT, int, int) override { return OnDelete(); }
};

class COPRPointTool : public COPRMarkTool {
public:
    using COPRMarkTool::COPRMarkTool;
    void Reset() override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    void Draw(CDC& dc, int sx, int sy) override;

    COPRPick m_MovePick;
    int m_bMoving = 0;
};

class COPRGrainLineTool : public COPRMarkTool {
public:
    using COPRMarkTool::COPRMarkTool;
    void Reset() override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    void Draw(CDC& dc, int sx, int sy) override;

    CPoint m_Start;
    int m_nPiece = 0;
    int m_nState = 0;
    int m_bMoving = 0;
};

class COPRNotchTool : public COPRMarkTool {
public:
    using COPRMarkTool::COPRMarkTool;
    void Reset() override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnDelete() override;
    void Draw(CDC& dc, int sx, int sy) override;

    int m_bMoving = 0;
    COPRPick m_MovePick;
};
