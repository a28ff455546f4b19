// CTDistancePoint (command ID_TOOL_DISTANCE_POINT): grades one grade point of a piece by its
// distance from a reference line, as for a shoulder slope. Two points (or one
// grain line) give the line, the third click the grade point; the distance
// dialog shows its distance from the line per size, and OK puts the point at
// the typed distance in every size, optionally keeping the segment from its
// previous or next grade point in the base size's direction.
#pragma once

#include "model/pick/SelItem.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <memory>
#include <vector>

class CGDPPoint;
class CGPattern;
class ISlopeDistanceDialog;

constexpr int IDC_CURSOR_DISTANCE_POINT = 671;

class CTDistancePoint : public CTKSTool {
public:
    CTDistancePoint();
    ~CTDistancePoint() override;

    void Reset() override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick ? 1 : 0; }
    void Draw(CDC* dc) override;

    // The graded point's distance from the line through the two reference
    // points in every size (from the first one where they coincide).
    static std::vector<int> FillDistances(const CGDPPoint* first, const CGDPPoint* second, const CGDPPoint* point,
                                          int sizes);
    // The point at the distance from the line r1-r2 on the side of p (from r1
    // where they coincide).
    static CPoint AtDistance(CPoint r1, CPoint r2, CPoint p, int distance);

    CSelItem m_First, m_Second;
    CGPattern* m_pPiece = nullptr;
    std::unique_ptr<ISlopeDistanceDialog> m_pDialog;
    int m_bDialogOpen = 0;
    CGDCtrlPoint* m_pPrevNode = nullptr;
    CGDCtrlPoint* m_pNextNode = nullptr;
    CGPCtrlPoint* m_pPrevCtrl = nullptr;
    CGPCtrlPoint* m_pNextCtrl = nullptr;

private:
    // One pick pass with the filter; 1 when it found something.
    int PickPass(UINT flags, CPoint pt, int detail, int kinds);
    // A design point pick made the pick of its control point or node.
    void AsCtrlPointPick();
    bool AtReference(CPoint p) const;
    static void FillItem(const CPickInfo& pick, CSelItem* item);
    void FindNeighbours(const CPickInfo& pick);
    // The neighbour's design point for the dialog's choice; null for none.
    CGDPPoint* Neighbour(int mode) const;
    CPoint PiecePointOf(CPoint screen) const;
    CPoint m_ptMouse{0, 0};
};
