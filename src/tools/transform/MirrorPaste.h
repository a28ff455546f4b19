// The mirror tool: two clicks draw an axis (on the drafting area or on a
// piece; the T-square holds it on screen directions), then design points and
// lines, or borders, point marks and assistant curves of the axis piece, and
// whole pieces are chosen and mirrored about it. In copy mode (the first)
// mirrored copies are added; in move mode the result takes the place of what
// was chosen. Shift switches, once per press; the mode lasts.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;
class CGPointMark;

class CTMirrorPaste : public CTKSTool {
public:
    CTMirrorPaste();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The point of a piece (or the drafting area for null) in drafting
    // coordinates, and back.
    static CPoint PieceToDraftPoint(const CGPattern* piece, CPoint p);
    static CPoint DraftToPiecePoint(const CGPattern* piece, CPoint p);
    // The candidate on the nearest of the horizontal, vertical and two
    // diagonal lines through the axis start, as seen on screen.
    CPoint SnapToTSquare(CPoint start, CPoint p) const;

    CGPattern* m_pAxisPiece = nullptr;
    int m_nPickSize = -1;
    CPoint m_ptAxisStart{0, 0};
    CPoint m_ptAxisEnd{0, 0};
    CPointList m_AxisPolyline;  // drafting coordinates
    int m_bTSquare = 1;
    std::vector<CGDPPrimitive*> m_selElements;
    std::vector<CPointList> m_elementPreviews;
    std::vector<CGPattern*> m_selPieces;
    std::vector<CPointList> m_piecePreviews;
    std::vector<CGPPrimitive*> m_selPieceElements;
    std::vector<CPointList> m_pieceElementPreviews;
    CPoint m_ptButtonDown{0, 0};
    CPoint m_ptButtonUp{0, 0};
    int m_copyMode = 1;
    int m_bShiftHeld = 0;

private:
    int PickForStep(UINT flags, CPoint pt);
    bool TakeAxisPoint(UINT flags, CPoint pt, CPoint* out);
    void ToggleElement(CGDPPrimitive* element);
    void TogglePiece(CGPattern* piece);
    void TogglePieceElement(CGPPrimitive* primitive);
    void ApplyDraftSelection();
    void ApplyPieceElementSelection();
    void FlipPieces();
    CGDPPoint* CopyDesignPoint(CGPattern* piece, CGDPPoint* point);
    CGDPLine* CopyDesignLine(CGPattern* piece, CGDPLine* line);
    CGAssistantCurve* CopyAssistantCurve(CGPattern* piece, CGAssistantCurve* curve);
    CGPointMark* CopyPointMark(CGPattern* piece, CGPointMark* mark);
    CGAssistantCurve* BorderToAssistantCurve(CGPattern* piece, CGPCurve* border);
    CPoint m_ptLastMouse{0, 0};
};
