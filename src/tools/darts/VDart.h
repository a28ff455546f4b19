// The V-dart tool (command ID_TOOL_VDART): it only picks. Its hover shows a border
// control point, a point on a border, an assistant curve of a piece or an
// existing V-dart; a left click hands the operation to the piece variant
// CTVDart_P when that variant's own pick finds something, a right click on an
// assistant curve or a V-dart to the dart adjust tool CTModifyDart. Both are
// found in the tool catalog by class ("Not available yet" while unbuilt);
// from then on every event goes through this tool to the one engaged.
#pragma once

#include "model/piece/GPCurve.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/adjust/ModifyClasses.h"

#include <vector>

constexpr int kVDartCursor = 602;
constexpr UINT kPromptVDart = 40072;
inline constexpr const char* kVDartPieceClass = "CTVDart_P";

class CTVDart : public CTKSTool {
public:
    CTVDart();

    // Takes back every undo entry pushed for an unfinished operation, lets
    // the engaged tool go.
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override;
    // Typed values and Enter go to the engaged tool, whose clicks read them.
    int OnEnterDown() override;
    int OnEnterUp() override;
    int OnDigitDown(char digit) override;
    int OnCharDown(char c) override;
    int OnPlusDown() override;
    int OnMinusDown() override;
    int OnBackspaceDown() override;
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

    // The tool every event goes to, null while this one picks by itself.
    CTKSTool* Delegate() const { return GetHelper(); }
    // Engages a tool (the smoothing tool after a dart is made), or none.
    void SetDelegate(CTKSTool* tool) { SetHelper(tool); }

    // The nodes run the other way (tangent points swapped).
    static void ReverseLineNodes(CGDPLine* line);
    // A copy of the line in its owner (piece or drafting) on new points at
    // the same positions in every size; null for no line.
    static CGDPLine* CopyLine(CGDPLine* line);

    // ---- shared with the piece variant.
    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    // Undo entries pushed for the unfinished operation; Reset takes them back.
    int m_nUndoCount = 0;

protected:
    // The hover's pick passes; 1 when one found something.
    int Hover(UINT flags, CPoint pt);
    // One pick pass with its filter; a miss clears the pick.
    int PickPass(UINT flags, CPoint pt, int kinds, int detail, int elementKinds, int pieceKinds, int size,
                 CGPattern* piece);
};

class CGVDart;
struct CVDartParams;
class CVDartDlg;

// The V-dart put into a piece's border: at a border point with a clicked
// apex, along an assistant line from the border (its centre line or one of
// its legs), or between two border control points with a clicked direction.
// The dialog (811) gives W and D per size; OK builds the legs in every size,
// cuts the border at the opening, makes the dart and a mark at the middle of
// its opening, and hands the dart to the smoothing tool. One undo entry,
// pushed before the first change and rolled back on every way out.
class CTVDart_P : public CTVDart {
public:
    static constexpr const char* kClassName = "CTVDart_P";
    CTVDart_P();

    void Reset() override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT, CPoint) override { return 0; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    void Finish() override {}
    int UndoStep() override { return 1; }
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    void Draw(CDC* dc) override;

    void ConfirmDart();
    int BuildLegs();
    int BuildLegsAlongLine(const std::vector<int>& sizes, CGDPLine* line, int legMode, const std::vector<int>& widths);
    static void MapLegLine(int size, CPoint apex, CPoint oldEnd, CPoint newEnd, CGDPLine* leg);
    static void MirrorLegInterior(int size, CPoint apex, CPoint mirror, CGDPLine* leg);
    CGDPLine* BuildCentreLine(const std::vector<int>& sizes);
    void AddRaise(const std::vector<int>& sizes);
    CGVDart* CreateVDart();
    // X moved onto the border's normal at P (the polyline closed), the
    // normal taken from the border d either side of P.
    static bool AimAlongNormal(const CPointList& border, CPoint p, CPoint* x, int u, double d);
    // The far end of a leg of width w from P for leg mode 1 or 2, on the
    // circle about the apex Q through P; false when there is none.
    static bool LegEndAlongLine(CPoint p, CPoint q, int w, int legMode, CPoint* end);
    int CutBorderAtDart(int size, CGVDart* dart);
    // 1 when the line's ends lie on the two points in the size (either way
    // round) within the tolerance.
    static int LineJoinsPoints(int size, const CGDPLine* line, const CGDPPoint* a, const CGDPPoint* b, double t);
    // Assistant curves lying on the new dart's legs go.
    void RemoveLegAssistantCurves();
    // The picked line's border end on the border in every size, moved there
    // (from the base size, graded along the border) when it lies within
    // 0.5 mm; 0 when it cannot be.
    int SnapLineEndToBorder(CGDPLine* line, CGDPPoint* end);
    static void CollapseZeroSizes(CGVDart* dart, const std::vector<int>& widths, const std::vector<int>& depths);
    void AddOpeningMark();
    void CreateDartOnCtrlPoints();
    CPoint PickPosInSize(int size, const CPickInfo& pick) const;
    void DrawDartPreview(CDC* dc);
    // The sizes whose element list holds the border.
    std::vector<int> BorderSizes() const;

    CGDPLine* m_pCentreLine = nullptr;
    CGDPLine* m_pLegA = nullptr;
    CGDPLine* m_pLegB = nullptr;
    CGPCurve* m_pBorder = nullptr;
    CPickInfo m_First, m_Second;
    CPoint m_ptDart{0, 0}, m_ptApex{0, 0};
    std::vector<int> m_Widths, m_Depths;
    int m_nLegMode = 0, m_nHandling = 0, m_nOverlap = 1, m_bRaise = 0;
    int m_bPreview = 0;
    CPointList m_BorderPoly;
    CVDartDlg* m_pDialog = nullptr;
    CGVDart* m_pNewDart = nullptr;

private:
    // The border rebuilt segment by segment about the opening: the parts of
    // the two cut segments outside it refitted, the segments within it gone.
    // 0 (nothing changed) for ends off its segments or an opening the cut
    // cannot make.
    int CutSegmentsAtOpening(int size, CVDartParams& params);
    void TakeBorder(CGPCurve* border, CGPattern* piece, int size);
    // The made dart's finish: the picked line's curve goes, the choices are
    // remembered, the opening mark, then the smoothing tool takes over.
    void FinishDart();
};
