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

#include <array>
#include <vector>

class CGSeamLineBase;
class CGDPPoint;
class CGNotch;
class CGNotchBase;
class CGBorderDart;
class CGDPLine;
class CGDCtrlPoint;
class CGPleat;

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
    // Inserts curve points into the cut line's curved stretches where the
    // spline through its points strays from the old border's cut outline, so
    // the new border runs where the drawn cut line ran.
    void RefitCutLineSegments(CGPCurve* oldBorder, CGPCurve* cut);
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
    // ---- darts following the exchanged border.
    struct COldDart {
        CGBorderDart* dart = nullptr;
        std::vector<bool> found;                       // per size: the legs meet the cut outline
        std::vector<std::pair<CPoint, CPoint>> legs;  // per size: where they meet it
    };
    // The V and tapered darts of the border with their legs' meetings with
    // the cut outline in every size, read before the exchange changes anything.
    std::vector<COldDart> CollectBorderDarts(CGPattern* piece, CGPCurve* border);
    // A copy of the dart on the cut line whose leg points move to where the
    // old legs meet it, in every size, the cut line keeping a corner where a
    // leg point stood; and its seam-line counterpart with the old placement.
    void FitDart(CGPCurve* cut, const COldDart& old, CGSeamLineBase* seam);
    // Where a point of the item meets the cut line away from the point's own
    // place at the start (before) or end of a segment of its control point,
    // a corner stays at that place; false when nothing is added.
    static bool KeepCornerAt(CGPCurve* cut, CGDPPoint* point, CPoint meet, bool before);
    CGDPLine* CopyDesignLine(CGPattern* piece, CGDPLine* line);
    CGDCtrlPoint* CopyLineNode(CGPattern* piece, const CGDCtrlPoint* node);

    // ---- knife and box pleats following the exchanged border.
    struct COldPleat {
        CGPleat* pleat = nullptr;
        std::vector<bool> found;                   // per size: the pleat has its folds
        std::vector<std::array<CPoint, 4>> folds;  // per size: P1 to P4 on the cut outline
        std::vector<CPointList> lines;             // per size: the first pleat line, cut to its depth
    };
    // The pleats opening on the border (through pleats back to it too) with
    // their folds' meetings with the cut outline in every size.
    std::vector<COldPleat> CollectBorderPleats(CGPattern* piece, CGPCurve* border);
    // A copy of the pleat on the cut line whose fold points move to where the
    // folds met the old cut outline, in every size, its depths measured again
    // from there; and its seam-line counterpart with the old placement.
    void FitPleat(CGPCurve* cut, const COldPleat& old, CGSeamLineBase* seam);
    // The two fold points of one pleat end on the cut line: a corner kept
    // where the cut line's own points stood, or opening points (first, then
    // second along the line) where the cut line has none for them.
    static void FitFoldPair(CGPCurve* cut, CGDPPoint* first, CGDPPoint* second, CPoint firstMeet, CPoint secondMeet);
    // 1 when b lies ahead of a along the closed outline (the way from a to b
    // forwards is not the longer one); outlines of 3 points or fewer give 1.
    static int IsForwardOnCurve(const CPointList& outline, CPoint a, CPoint b, int unitsPerMM);
    // The length along the line from its end nearest to the shape line's near
    // end up to the shape line's other end located on it.
    static int PleatDepthOnLine(const CPointList& line, const CPointList& shape, int unitsPerMM);
    static CGPleat* PleatCounterpart(const CGPleat* item, CGPCurve* curve, bool toSeamLine);

    // ---- a dart or pleat opened on a border that keeps a seam-line copy.
    // A V dart or a one-sided knife pleat just made on the border: the copy
    // opens where the item's sides meet it in every size (inside the border
    // on their way in, outside carried on outwards), as the exchange opens
    // the cut line for a pleat, drops what it ran through inside the opening,
    // and takes the item's seam-line counterpart on the two new points, the
    // two linked. False, and nothing done, without a copy or where a side
    // meets it nowhere in the base size.
    static bool OpenSeamLineCopy(CGPPrimitive* item);

    // ---- the repeated exchange: every item of one curve is made again on
    // the curve that takes its role, with the same placement, and the pairs linked.
    // Notches, the V and tapered darts and the knife and box pleats that
    // sit on one curve follow an exchange.
    static bool IsFollowingItem(const CGPPrimitive* item);
    // The border item and its seam-line counterpart name each other.
    static void LinkCounterparts(CGPPrimitive* borderItem, CGPPrimitive* seamItem, int flag);
    // The seam-line items of m_pSeamLine with their sources, then the border
    // items of m_pBorder without a counterpart.
    void CollectEdgeItems(CGPattern* piece, std::vector<CGPPrimitive*>* oldItems,
                          std::vector<CGPPrimitive*>* newItems);
    void RebuildEdgeItems(CGPCurve* newBorder, CGSeamLineBase* newSeam, const std::vector<CGPPrimitive*>& oldItems,
                          const std::vector<CGPPrimitive*>& newItems, int flag);
    // The item's counterpart on the curve with the same placement, joined to
    // the piece: a seam-line item for a border item, and the other way round.
    static CGPPrimitive* MakeCounterpart(CGPPrimitive* item, CGPCurve* curve);
    // The target placed on the curve as the source is placed: references,
    // mode, per-size values, counts and attributes.
    static void PlaceNotchLike(CGNotchBase* target, const CGNotchBase* source, CGPCurve* curve);
    // Marked changed in every size, built when first read.
    static void AddItemToPiece(CGPattern* piece, CGPPrimitive* item);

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
    // Base positions of the segment's points in order; the outline is made to
    // pass through each of them.
    static std::vector<CPoint> CollectSegmentPoints(const std::vector<CGPCtrlPoint*>& segment, int base,
                                                    CPointList* outline);
    // New curve points between each pair of the segment's neighbouring points
    // at the key points lying between them in the working list.
    void InsertSegmentPoints(CGPCurve* oldBorder, CGPCurve* cut, const std::vector<CGPCtrlPoint*>& segment,
                             const CPointList& keys, CCtrlPointList* points);
    // A refit point's places in the other sizes: graded along the cut line and
    // laid onto the old border's cut outline of each size.
    static void PlaceNewPointPerSize(CGPCurve* oldBorder, CGPCurve* cut, CGDPPoint* point);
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
