// The seam-line / cut-line exchange of a piece: a border drafted on the sewing
// line becomes its cut line, the former border kept beside it as a seam-line
// copy with every seam and stitch record; later exchanges swap the two curves
// again without computing anything. The frame's exchange command drives it
// through CPieceSeamExchange; it has no command of its own.
#pragma once

#include "exchange/ASTMExporter.h"
#include "model/piece/GPCurve.h"
#include "tools/FrameToolServices.h"
#include "tools/TKSTool.h"

#include <vector>

class CGSeamLineBase;
class CGDPPoint;
class CGNotch;
class CGNotchBase;

class CTSeamToBorder : public CTKSTool, public CPieceSeamExchange {
public:
    void Reset() override;
    // The piece's border, or (for a piece with inner borders) the borders of
    // the control points picked with the select tool while it is current.
    // One undo entry before the first change; none when nothing changes.
    void ExchangePiece(CGPattern* piece) override;
    // One border: a first exchange without a seam line, else a repeated one.
    void ExchangeBorder(CGPattern* piece, CGPCurve* border, CGSeamLineBase* seam, int isOuter);

    // ---- curve helpers, on the piece that owns the curve.
    // A new border (outer) or inner border, not yet in the piece, whose
    // control points are copies on copied design points.
    CGPCurve* CloneBorder(CGPCurve* border, int isOuter);
    // A seam-line copy of the curve tied to the partner border, in every size;
    // its control points share the curve's design points and take its records.
    CGSeamLineBase* MakeSeamLine(CGPCurve* curve, int flag, CGPCurve* partner);
    // The border a seam-line copy turns back into, in every size.
    CGPCurve* MakeBorderFromSeamLine(CGSeamLineBase* seam);
    // Forgets the records the curve's points hand on, so deleting it keeps them.
    static void DetachRecords(CGPCurve* curve);
    static void RemoveSeamRecords(CGPCurve* curve);
    static void RebuildSizes(CGPPrimitive* primitive, int size);
    // The cut outline's vertices become the curve's control points in every size.
    void BuildCutLine(CGPCurve* cut);
    static void RetargetQuiltLines(CGPattern* piece, CGPCurve* oldCurve, CGPCurve* newCurve);
    // Re-seats the symmetry axis on the border's control points, or removes it.
    static void ReattachSymmetryAxis(CGPattern* piece);

    CGDPPoint* CopyDesignPoint(CGPattern* piece, CGDPPoint* point);
    CGPCtrlPoint* CopyCtrlPoint(CGPattern* piece, CGPCtrlPoint* point, int shared, CGPCurve* owner);

    // ---- notches following the exchanged border.
    // The notch's lines on the old border's cut outline in every size, read
    // before the exchange changes the border.
    struct CNotchLines {
        CGNotch* notch = nullptr;
        std::vector<std::vector<std::pair<CPoint, CPoint>>> lines;  // per size: base, tip
    };
    std::vector<CNotchLines> CollectBorderNotches(CGPattern* piece, CGPCurve* border);
    // A notch of the cut line where the old notch's lines meet it, measured
    // again in every size, and its seam-line counterpart on the kept sewing
    // line with the old placement.
    void FitNotch(CGPCurve* cut, const CNotchLines& old, CGSeamLineBase* seam);
    // The repeated exchange: every notch of one curve is made again on the
    // curve that takes its role, with the same placement, and the pairs linked.
    void RebuildNotches(CGPattern* piece, CGPCurve* oldBorder, CGSeamLineBase* oldSeam, CGPCurve* newBorder,
                        CGSeamLineBase* newSeam, int flag);
    // The counter-clockwise angle in degrees, 0 to 360, from the outline's
    // bisector at the line's base to the line.
    static double NotchAngleOnCurve(const CPointList& outline, CPoint base, CPoint tip, int unitsPerMM);
    // Of the candidates, the pair whose shorter arc on the base polyline is
    // the longest; that arc's start and end.
    static std::pair<CGPCtrlPoint*, CGPCtrlPoint*> PickWidestPair(CGPCurve* curve,
                                                                 const std::vector<CGPCtrlPoint*>& candidates);

    // Neighbouring control points on one position in the size: the curve
    // point, else the non-grading corner, else the later one goes.
    static void RemoveDuplicatePoints(CCtrlPointList* points, int size);

private:
    void PlaceCutLineVertices(int size, CCtrlPointList* points, const CExportVertexArray& vertices);
    // A new control point of the cut line on a new white design point placed
    // at the same position in every size.
    CGPCtrlPoint* NewCutPoint(CGPattern* piece, CGPCurve* cut, CPoint at);
    // `to` takes shared copies of `from`'s control points and joins the piece in every size.
    void InstallSharedCopy(CGPattern* piece, CGPCurve* from, CGPCurve* to);

    CGPCurve* m_pBorder = nullptr;
    CGSeamLineBase* m_pSeamLine = nullptr;
    std::vector<CGPPrimitive*> m_OldItems;
    std::vector<CGPPrimitive*> m_NewItems;
    std::vector<CGDPPoint*> m_OldPoints;
    std::vector<CGDPPoint*> m_NewPoints;
};

// Enters CTSeamToBorder in the tool catalog under its class name.
void RegisterSeamExchangeTool();
