// The scissors tool: picked drafting lines (clicked, or caught in a box) are
// searched for their largest closed contour, which the view shows filled; a
// right click makes it a piece with border, grain line, remembered fabrics,
// an optional seam allowance and a place in the work area covering the
// contour, the picked lines inside it carried along as assistant lines. The
// tool then hands its input to the piece-completion tool with the new piece.
//
// The scissors variants (region, completion, piece lines, traced contour)
// derive from it and are reached by class through the tool catalog: a press
// on a point, a crossing or a piece line, Shift with nothing picked, or a
// right click with nothing picked hands the input over to one of them.
#pragma once

#include "model/piece/GPieceFabric.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/cutting/ContourSearch.h"

#include <vector>

class CTScissors_R : public CTKSTool {
public:
    CTScissors_R();

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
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
    // The filled contour, drawn by the view right after the pieces' fills
    // (inside the kept picture): a sub-tool's when one runs.
    virtual void DrawContourFill(CDC* dc);

    // The contour of the picked lines, rebuilt from them.
    void FindContour();
    // The piece from the contour (mode 1), or an inner border added to
    // m_LastPiece (mode 2); null when nothing was made. Flags: the mouse's
    // (the middle button switches the piece-information question on).
    // pushUndo 0: the caller has pushed the step's one entry already.
    CGPattern* MakePiece(UINT flags, int mode, int pushUndo = 1);
    // The picked lines that are no source of the contour, clipped to it,
    // become assistant lines of the piece (through the completion tool).
    void AddInnerLines(CGPattern* piece);
    // The completion tool takes over with the piece as its target.
    void ContinueWithCompletion(CGPattern* piece);
    // The piece-information dialog on m_LastPiece while asking is on: OK
    // keeps asking and remembers the piece's fabrics for the next cut,
    // Cancel stops asking.
    void AskPieceInfo();
    static int IsContourLine(const CGDPLine* line, const CContourParts& parts);
    // Every shown piece leaves the work area (show-one-piece mode).
    static void UpdateShownPatterns(CGStyle* style);

    std::vector<CGDPLine*> m_PickedLines;
    CContourParts m_ContourParts;
    CContourParts m_WorkParts;
    CPointList m_ContourOutline;
    CGPieceFabricList m_PieceFabrics;
    CGPattern* m_LastPiece = nullptr;
    int m_MergeSameLine = 1;

protected:
    // Reset, then the input handed to the view's tool of that class; 0 and
    // "Not available yet" when it is not built.
    int HandOverPress(const char* className, UINT flags, CPoint pt);
    int HandOverTo(CTKSTool* tool);
    // The piece-information dialog (132), modal: 1 for OK, 0 for Cancel, -1
    // when it could not open.
    virtual int RunPieceInfoDialog(CGPattern* piece);
    // The contour changed: the kept picture of the view is redrawn.
    void ContourChanged(const CPointList& before);
    // Whether this object is the completion tool the view keeps.
    bool IsCompletionWorker() const;
};
