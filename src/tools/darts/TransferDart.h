// Moving a dart in a drafted block: the user picks the lines that turn, the
// line along which the new dart opens, the side of the dart that closes (or
// first its apex as a key point) and the other side. Everything between the
// closing side and the new dart line turns about the apex, wholly, by a share
// given in a dialog (Ctrl at the last click), or split over several equal
// darts (a count typed before the last click). One undo entry for the change.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/darts/TransferDartDlg.h"
#include "tools/TKSTool.h"
#include "tools/darts/DElement.h"

#include <vector>

class CTTransferDart : public CTKSTool, public CTransferDartOwner {
public:
    CTTransferDart();

    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    int OnConfirm() override;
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

    // The intelligent pen's entry: its selected drafting lines turn, the
    // clicked line is the new dart line; the tool waits for the closing side.
    void StartFromPen(const std::vector<CGDPLine*>& transferLines, CGDPLine* newDartLine, int workSize);

    // ---- the computation (TransferDartCompute.cpp).
    // From the picks to the dart elements; false (and the tool reset) when
    // no transfer can be made of them.
    bool Compute();
    // The preview: a fresh copy of the elements turned so that the closing
    // side's outer end moves to the target.
    void ApplyTargetPoint(CPoint target) override;
    void RedrawPreview() override { RedrawToolGraphics(); }

    // ---- state.
    std::vector<CGDPLine*> m_TransferLines;
    std::vector<CGDPLine*> m_ChainLines;
    // An entry is null for a dart line of an equal split.
    std::vector<CGDPLine*> m_NewDartLines;
    std::vector<CPointList> m_TransferPolys;
    std::vector<CPointList> m_NewDartPolys;
    std::vector<CPointList> m_ChainPolys;
    int m_nWorkSize = -1;
    int m_nEqualCount = 0;
    CPoint m_ptApex{0, 0};
    CGDPLine* m_pStartSide = nullptr;
    CGDPLine* m_pEndSide = nullptr;
    CPointList m_StartPoly;
    CPointList m_EndPoly;
    int m_bFullTransfer = 1;
    int m_bApexPicked = 0;
    int m_bMoveDartTip = 1;
    std::vector<CTDElement> m_Elements;
    std::vector<CTDElement> m_Preview;
    double m_dFitTol = -1.0;
    double m_dMatchTol = -1.0;
    double m_dDartSin = 0.0;
    double m_dDartCos = 0.0;

private:
    void SetFilter();
    CGDPLine* PickedLine() const;
    CPointList WorkPolyline(CGDPLine* line) const;
    void ToggleLine(std::vector<CGDPLine*>& lines, std::vector<CPointList>& polys, CGDPLine* line);
    void AddBoxed(std::vector<CGDPLine*>& lines, std::vector<CPointList>& polys);
    void SetStartSide(CGDPLine* line);
    // The typed count taken at the end side's click while none is set.
    void TakeTypedCount();
    // The count read from the typed text (its size; 1 and above 100 give no
    // split), the text emptied.
    void SetCountFromTyped();
    // The other side of the dart, picked at the last step: the transfer runs.
    // A right click keeps the moved leg's shape (keepTip).
    bool PickEndSide(UINT flags, bool keepTip);
    void Transfer(UINT flags);
    void RerunMove(UINT flags);
    int RunDialog();

    // Computation steps.
    bool BuildOutlineChain();
    std::vector<int> WalkOutline(CPoint s, CPoint e, bool positive, CPointList* walk) const;
    int ChooseNextLine(const CPointList& walk, const std::vector<int>& collected, bool positive) const;
    double ChainArea(const std::vector<int>& lines, CPoint s) const;
    bool BuildDartElements();
    bool BuildDartElement(int chainIndex, int dartIndex, CTDElement* element);
    struct CPiece {
        CPointList curve, keys;
        int type = SEG_STRAIGHT;
    };
    bool RefitPiece(CGDPLine* line, const CPointList& poly, CPiece* piece) const;
    void RefitByKind(CGDPLine* line, int kind, const CPointList& poly, const CPointList& keys, CPiece* piece) const;
    bool SplitAndRefit(CGDPLine* line, const CPointList& poly, std::vector<CPiece>* pieces) const;
    std::vector<CPiece> PiecesOf(CGDPLine* line, const CPointList& poly) const;
    bool DistributeTransferLine(CPointList& poly, CGDPLine* line);
    bool IsOnMovingSide(const CPointList& part, CPoint a, CPoint b) const;
    void OrientSides();
    int Units() const;

    CPoint m_ptCursor{0, 0};
    CPickInfo m_Hover;
};
