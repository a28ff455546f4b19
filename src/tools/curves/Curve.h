// The line tool: draws a design line point by point, straight through corner
// points and smooth through runs of curve points, in the drafting area or on a
// piece (where it becomes an assistant curve); a single point becomes a shown
// point or a point mark. Straight-segment mode holds the second point to the
// eight 45-degree directions and takes a typed length.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;
class CGPattern;
class CGStyle;

class CTCurve : public CTKSTool {
public:
    CTCurve();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonDblClk(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    void MoveToPoint(int dx, int dy) override;

    // Rebuilds the rubber band from the placed points and the current pick.
    void BuildPreview();

    CPointList m_Preview;
    std::vector<CPickInfo> m_Picks;
    std::vector<int> m_PointTypes;  // 1 curve point, 0 corner point
    int m_bStraightMode = 0;
    int m_bClickedSinceShift = 0;
    int m_bLengthDlgOpen = 0;
    int m_bOffsetDlgOpen = 0;
    int m_bShiftDown = 0;

protected:
    // The length dialog (164) and the length-and-angle dialog (886); IDOK or IDCANCEL.
    virtual int RunLengthDialog(CPoint start, CPoint end);
    virtual int RunLengthAngleDialog(CSize offset);

private:
    CGPattern* FirstPiece() const { return m_Picks.empty() ? nullptr : m_Picks.front().m_pPiece; }
    // A point of a pick carried into the first point's frame.
    CPoint InFirstFrame(const CPickInfo& pick) const;
    int StraightMove(CPoint pt);
    void FillTexts(CPoint pt);
    // Two points placed as corners, the second from the pick; then Finish.
    void FinishStraight(const CPickInfo& second);
    // The offset dialog's answer: the second point at the first plus it.
    CSize m_szDialogOffset{0, 0};
};

// The view's line tool started inside the owner to draw a line on the piece
// from the first pick (fresh state, owner-linked, the pick its first point,
// picks held to the piece in the base size), given the click's move; null
// when the view has no line tool.
CTCurve* StartNestedLineTool(CTKSTool* owner, const CPickInfo& first, CGPattern* piece, UINT flags, CPoint pt);
// What a nested line tool handed back, untyped, when it is an assistant
// curve of a piece of the style; else null.
CGAssistantCurve* HandedAssistantCurve(CGStyle* style, void* result);
