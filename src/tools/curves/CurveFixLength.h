// The fixed-length adjust tool: a click on a drafting line, an assistant line
// of a piece or a stretch of a border takes a working copy of it; a click on
// one of its nodes takes that node's point, which then follows the mouse while
// the line keeps the length it had (the other inner points move towards or
// away from the chord); the next click drops it. The working copy belongs to
// the tool: it shares the line's points but never enters the style or a
// piece, so no save, undo entry or pick sees it.
#pragma once

#include "settings/CommandIds.h"
#include "tools/KeepLength.h"
#include "tools/TKSTool.h"

#include <vector>

constexpr int kCursorCurveFixLength = 836;

class CTCurveFixLength : public CTKSTool {
public:
    CTCurveFixLength();
    ~CTCurveFixLength() override;

    void Reset() override;
    // A tool switch while a point moves takes the move back.
    void Deactivate() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override { return 1; }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 || m_pWorkLine ? 1 : 0; }

    // The working copy of the pick's line (or border stretch); null for any
    // other pick.
    CGDPLine* MakeWorkLine(const CPickInfo& pick);
    // A node of the working copy under the cursor becomes the pick (kind 2).
    int PickNode(UINT flags, int x, int y);

    CGDPLine* m_pWorkLine = nullptr;
    CGPattern* m_pPiece = nullptr;  // the working copy's piece; null in the drafting area
    int m_nSize = -1;
    CGDPPoint* m_pMovePoint = nullptr;
    double m_dLength = 0.0;
    std::vector<CGDPPoint*> m_InnerPoints;
    CKeepLengthOrigins m_Origins;

private:
    // The style the move's entry was pushed on.
    CGStyle* m_pMoveStyle = nullptr;
    void DeleteWorkLine();
    // The moved point and the inner points updated through their owner.
    void UpdateMoved();
    // Ends the use: a point being moved goes back with its entry.
    void GiveUp();
};
