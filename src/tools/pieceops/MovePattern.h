// The move-piece tool: a click picks a piece up at a point of it, the piece
// follows the pointer with that point snapping to the points of the other
// pieces (base size first) or, failing those, to drafting points, and a
// second click puts it down. Ctrl moves without snapping to pieces.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGPattern;

constexpr int kCursorMovePattern = 2238;
constexpr int kCursorMovePatternHolding = 585;

class CTMovePattern : public CTKSTool {
public:
    CTMovePattern() { CTKSTool::Reset(); }
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_movingPiece != nullptr; }
    void Draw(CDC* dc) override;

    // After the view changed scale or origin: the held piece point comes
    // back under the cursor's client point, from which the moves go on.
    void KeepGrabUnderCursor(CPoint cursor);

    CGPattern* m_movingPiece = nullptr;
    CDPoint m_lastScreenPoint{0.0, 0.0};
    // The held point in piece coordinates.
    CPoint m_ptGrab{0, 0};

private:
    // Where the held point goes: a snapped point of another piece or of the
    // drafting, else the pointer.
    CDPoint Target(UINT flags, CPoint pt);
};
