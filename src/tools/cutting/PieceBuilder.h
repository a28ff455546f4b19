// The piece builder of the scissors tools: control points of a piece curve
// made from the parts of a contour (a whole source line keeps its nodes, a
// piece of one is refitted by its segment's type), and the new piece with its
// border, grain line, fabrics, seam allowance and place in the work area.
// Stateless: the scissors variants and the other tools that make pieces share it.
#pragma once

#include "model/piece/GPCurve.h"
#include "model/piece/GPieceFabric.h"
#include "tools/cutting/ContourSearch.h"

class CGStyle;
class CGPattern;
class CGDPPoint;
class CGDCtrlPoint;

namespace piece {

// A drafting node as the builder reads it: the builder never changes the
// nodes of the source line, so a reversed run is a reversed list of these.
struct CNodeView {
    int m_nType = 0;
    CGDPPoint* m_pPoint = nullptr;
    CGDPPoint* m_pFirstTangent = nullptr;
    CGDPPoint* m_pSecondTangent = nullptr;
};
using CNodeViews = std::vector<CNodeView>;

CNodeViews ViewsOf(const CGDCtrlPointList& nodes);
// The order reversed and each node's tangents swapped.
void ReverseNodes(CNodeViews& nodes);

// A new hidden design point of the piece, in the new-line colour, placed in
// every size at the point's base-size position; null for a null argument.
CGDPPoint* CopyPointToPiece(const CGDPPoint* point, CGPattern* piece);

// New control points of the curve: one per node (design and tangent points
// copied into the curve's piece), or one per point of a polyline by a segment type.
void CtrlPointsFromNodes(const CNodeViews& nodes, CGPCurve* curve, CCtrlPointList* out);
void CtrlPointsFromPolyline(CGPCurve* curve, CPointList points, int type, CCtrlPointList* out);
// The control points of one contour part (u: units per millimetre).
void MakeCtrlPoints(const CLineRef& part, CGPCurve* curve, CCtrlPointList* out, int unitsPerMM);
// The lists joined at their shared ends (the duplicate deleted, its tangents
// kept), a closing duplicate of the first point dropped.
void JoinCtrlPoints(std::vector<CCtrlPointList>& lists, CCtrlPointList* out, int unitsPerMM);
// Neighbours closer than 0.1 mm become one point.
void MergeCloseCtrlPoints(CCtrlPointList& points, int unitsPerMM);
// The new design points placed in the other sizes as the part's source is:
// along a piece line or a piece's line, else at the base-size position.
void GradeNewPoints(int size, const CLineRef& part, const CCtrlPointList& points);

}  // namespace piece

// What a cut asks of the builder.
struct CPieceCut {
    // 1: a new piece with a border; 2: an inner border added to m_pTarget.
    int m_nMode = 1;
    CGPattern* m_pTarget = nullptr;
    // The fabrics remembered from the last piece-information dialog; their
    // per-size counts are set to the default count.
    CGPieceFabricList* m_pFabrics = nullptr;
    // Merge neighbouring parts of one source line into one.
    bool m_bMergeSameLine = true;
    // Pushes the one undo entry of the cut, before the style changes.
    void (*m_pSaveUndo)(void* context) = nullptr;
    void* m_pUndoContext = nullptr;
};

// The piece (or the target with its new inner border) made from a closed
// contour; null, nothing changed and no undo entry when the parts do not
// close or give fewer than three control points.
CGPattern* MakePieceFromContour(CGStyle* style, CContourParts parts, const CPieceCut& cut);

// Every shown piece of the style (the current one for null) leaves the work
// area, its placement kept.
void UpdateShownPatterns(CGStyle* style);
