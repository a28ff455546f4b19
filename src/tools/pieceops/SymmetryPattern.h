// The piece symmetry tool: the user names a fold axis on a piece's border (one
// border segment, or two control points) and the piece becomes symmetric about
// it, either keeping one half with the axis recorded (linked) or with a
// mirrored copy joined on (unlinked). Shift switches the mode; Delete on a
// piece's recorded axis cancels its linked symmetry.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <functional>

class CGPattern;
class CGPCtrlPoint;

constexpr int kCursorSymmetryLinked = 867;
constexpr int kCursorSymmetryUnlinked = 868;

enum class ESymmetryResult {
    Done,
    // Nothing changed: not two points of one border, or a picked segment
    // whose ends are not neighbours.
    NotAnEdge,
    // Nothing changed: an unlinked symmetry's edge is under 5 mm.
    EdgeTooShort,
    // The mirrored copy could not be joined on, or a chord's half could not
    // be cut; the style is half changed and the caller takes its entry back.
    JoinRefused,
};

// Makes the piece of A symmetric about A-B: a border edge, or a chord through
// the piece (two points not neighbours), when the larger half replaces it.
// beforeChange is called once right before the first change (not when a
// check fails first); result gets the symmetric piece.
ESymmetryResult ApplyPieceSymmetry(CGPCtrlPoint* a, CGPCtrlPoint* b, bool bySegment, bool linked,
                                   const std::function<void()>& beforeChange, CGPattern** result = nullptr);
// A piece kept as a half with its axis recorded made whole: a mirrored copy
// joined on along the axis edge, the axis cleared. False when the axis is not
// an edge of its border or the join is refused (a copy may then be left in
// the style: callers working on a temporary piece remove what they added).
bool UnfoldSymmetricPiece(CGPattern* piece);
// Removes the piece's recorded axis: the half stays, without seam allowance
// along the former axis edge. False when the piece has no axis on its border.
bool CancelPieceSymmetry(CGPattern* piece, const std::function<void()>& beforeChange);

class CTSymmetryPattern : public CTKSTool {
public:
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_pFirst || m_bSegmentPicked; }
    void Draw(CDC* dc) override;

    // Lasts for the program run: a reset keeps it.
    int m_bLinked = 1;

private:
    void Apply();

    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;
    int m_bDeleteHeld = 0;
    int m_bDeleteReleased = 1;
    CGPattern* m_pPiece = nullptr;
    CPickInfo m_Segment;
    int m_bSegmentPicked = 0;
    CGPCtrlPoint* m_pFirst = nullptr;
    CGPCtrlPoint* m_pSecond = nullptr;
    CPoint m_ptMouse{0, 0};
};
