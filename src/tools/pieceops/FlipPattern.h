// The flip command: a click mirrors one whole piece where it lies, top to
// bottom (the mode it starts in) or left to right, about the line of the
// work area through the middle of the piece's outline as it is shown. The
// command's tool only routes: it hands every event to the flip of its mode,
// found in the tool catalog by class, and Shift switches the mode (once per
// press; the mode lasts for the program run). A piece placed only on the left
// or only on the right asks first. One undo entry per flip.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGPattern;

constexpr UINT kPromptFlipPattern = 40099;
constexpr UINT kAskFlipPattern = 22020;
constexpr int kCursorHFlipPattern = 884;
constexpr int kCursorVFlipPattern = 882;
inline constexpr const char* kHFlipPatternClass = "CTHFlipPattern";
inline constexpr const char* kVFlipPatternClass = "CTVFlipPattern";

// The two points of the flip axis in the piece's coordinates: through the
// middle of the work-area box of the piece's border in the size, across the
// whole box, upright (vertical false: left and right change places) or level
// (vertical true). Both (0, 0) without a piece or without a border there.
void GetPieceFlipAxis(bool vertical, int size, CGPattern* piece, CPoint* a, CPoint* b);

// What the two flips share; they differ only in the axis and the cursor.
class CTPieceFlip : public CTKSTool {
public:
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override { return 0; }
    int CanUndoStep() override { return 0; }
    void Draw(CDC*) override {}

    CPoint m_ptLastMouse{0, 0};

protected:
    CTPieceFlip(bool vertical, int cursor);

private:
    bool m_bVertical;
    int m_nCursor;
};

// Left and right change places (the axis is upright).
class CTHFlipPattern : public CTPieceFlip {
public:
    CTHFlipPattern() : CTPieceFlip(false, kCursorHFlipPattern) { CTKSTool::Reset(); }
    static void GetFlipAxis(int size, CGPattern* piece, CPoint* a, CPoint* b) {
        GetPieceFlipAxis(false, size, piece, a, b);
    }
};

// Top and bottom change places (the axis is level).
class CTVFlipPattern : public CTPieceFlip {
public:
    CTVFlipPattern() : CTPieceFlip(true, kCursorVFlipPattern) { CTKSTool::Reset(); }
    static void GetFlipAxis(int size, CGPattern* piece, CPoint* a, CPoint* b) {
        GetPieceFlipAxis(true, size, piece, a, b);
    }
};

class CTFlipPattern : public CTKSTool {
public:
    CTFlipPattern() { Reset(); }

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The flip the events go to; null until the first mouse move.
    CTKSTool* SubTool() const { return m_pHelper; }

    // 1: top to bottom, 0: left to right. Kept across activations.
    int m_nFlipMode = 1;
    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;
    CPoint m_ptLastMouse{0, 0};

private:
    // Links the flip of the current mode (the link is one-way: the flip's
    // Finish does not reset this tool).
    void LinkSubTool();
};
