// Laser templates on pieces: a slot of a given width that the cutter cuts
// along a stretch of a border, an inner border or an assistant line,
// lengthened straight on at both ends. A click on a segment takes the whole
// segment (a whole assistant line), two control points or nodes of one
// border or line take the stretch between them (also as one drag); the
// dialog then asks for the width and the two lengths. A right click on an
// existing template edits its values. The model changes only when the
// dialog is confirmed, after one undo entry.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

class CGDCtrlPoint;
class CGDPLine;
class CGLaserTemplate;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;

class CTLaserTemplate : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTLaserTemplate";

    CTLaserTemplate();
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // ---- state.
    CGPattern* m_pPiece = nullptr;
    CGPCurve* m_pPathCurve = nullptr;
    CGPCtrlPoint* m_pPathStartPoint = nullptr;
    CGPCtrlPoint* m_pPathEndPoint = nullptr;
    CGDPLine* m_pPathLine = nullptr;
    CGDCtrlPoint* m_pPathStartNode = nullptr;
    CGDCtrlPoint* m_pPathEndNode = nullptr;
    int m_bDialogOpen = 0;
    CPoint m_ptMouse{0, 0};

private:
    // The path under the cursor (a control point or node first, else a
    // segment) on the shown pieces in the base size; 1 when found.
    int PickPathInPieces(UINT flags, CPoint pt);
    int PickPathInPiece(CGPattern* piece, CPoint at);
    // An existing template under the cursor.
    int PickTemplateInPieces(UINT flags, CPoint pt);
    int PickTemplateInPiece(CGPattern* piece, CPoint at);
    // The end candidate of step 1 on the path's own curve or line.
    void PickPathEnd(CPoint pt);
    // Whether picks are possible at all: pieces and the base size shown, no Ctrl.
    bool CanPick(UINT flags) const;
    void EditTemplate(CGLaserTemplate* laser);
    double Tolerance() const;
};
