// The set square: a straight line from a base point perpendicular or parallel
// to a reference line. The reference is a straight two-point line clicked as
// a whole, or two points (also by one drag from the first to the second).
// The base point lies on the reference (snapped, at a typed distance from its
// nearer end, or placed with the point-position dialog) or anywhere; the end
// follows the cursor along the perpendicular or the parallel through the base,
// whichever the cursor is nearer to, snaps to the foot on the reference and
// to crossings with other lines, and takes a typed or dialog length. On a
// piece the line is an assistant curve whose points are placed in every size
// from that size's reference.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGDPPoint;

constexpr int kCursorSetSquare = 583;

class CTSetsqure : public CTKSTool {
public:
    CTSetsqure();

    void Reset() override;
    // Enter at the base-on-reference and free-end steps acts as a click where the cursor rests.
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    // The second reference point by releasing a drag from the first.
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // On a piece: the new line's points placed in every size but the working
    // one from that size's reference points.
    void GradeNewLine(CGDPPoint* base, CGDPPoint* end);
    // The base point keeps its fraction along the reference in every other size.
    void GradeBaseOnReference(const std::vector<CPoint>& refStart, const std::vector<CPoint>& refEnd, int size,
                              CGDPPoint* base);

    CPoint m_ptRefStart{0, 0};
    CPoint m_ptRefEnd{0, 0};
    CPickInfo m_RefStartPick;  // the first reference point, or the whole line
    CPickInfo m_RefEndPick;    // the second reference point; cleared for a whole line
    CPickInfo m_BasePick;
    CPickInfo m_EndPick;
    int m_bBaseOnRef = 0;
    int m_nEndSnap = 0;  // 0 free, 1 the foot on the reference, 2 a crossing with another line
    int m_bPerpendicular = 1;
    int m_bLengthDlgOpen = 0;

protected:
    // The point-position dialog for a base on the reference, the length
    // dialog for a free end; IDOK or IDCANCEL.
    virtual int RunBasePositionDialog(CPoint nearEnd);
    virtual int RunEndLengthDialog(CPoint start, CPoint end);

private:
    CGPattern* RefPiece() const { return m_RefStartPick.m_pPiece; }
    int RefSize() const { return m_RefStartPick.m_nSize; }
    CPoint ToFrame(CPoint pt) const;
    double Tolerance() const;
    // The reference end nearer to a point (the first on a tie).
    CPoint NearerRefEnd(CPoint p) const;
    // The ends of a picked line that is straight and has two points, in the pick's size.
    static bool StraightLineEnds(const CPickInfo& pick, CPoint* start, CPoint* end);
    // The pick filter of the steps after the first: the reference's piece and size.
    void FilterToReference();
    int PickReference(UINT flags, CPoint pt);
    int PickSecondReference(UINT flags, CPoint pt);
    int PickBase(UINT flags, CPoint pt);
    int PickEnd(UINT flags, CPoint pt);
    void ClickBase(UINT flags, CPoint pt);
    void ClickEnd();
    void TakeSecondReference();
};
