// Node editing services the tools share on design lines and piece curves:
// corner and curve toggles, reversal, merging of coincident nodes and deleting
// a line with what rests on it.
#pragma once

#include "model/elements/GDPLine.h"
#include "model/piece/GPCurve.h"

#include <cmath>
#include <cstddef>
#include <vector>

class CGPattern;
class CGStyle;

// 1 when the node changed; with pushUndo an undo entry goes first.
int ToggleNodeCorner(CGDCtrlPoint* node, CGDPLine* line, int pushUndo);
// 1 when the node just before or after it (no wrap) is an arc node.
int HasArcNeighbourNode(const CGDCtrlPoint* node, const CGDCtrlPointList& nodes);
void ReverseDesignLine(CGDPLine* line);
// 1 when the control point changed between curve point (2) and straight point
// (any other type becomes 2); dart and pleat opening points never change, nor
// points beside an arc point of a curve of several segments. The piece then
// updates the curve in every size.
int ToggleCtrlPointCorner(CGPCtrlPoint* point, int pushUndo);
// 1 when the control point before or after it (wrapping) is an arc point.
int HasArcNeighbourCtrlPoint(const CGPCtrlPoint* point, const CCtrlPointList& points);
// The control points in reverse order, each with its tangents swapped and
// the stitch lines they carry kept along the new order.
void ReverseCurve(CGPCurve* curve);
// The one of two coincident nodes to give up: arc nodes, then corners, then
// grading nodes are kept.
CGDCtrlPoint* NodeToDrop(CGDCtrlPoint* a, CGDCtrlPoint* b);
// 1 when neighbouring nodes closer than tolerance in that size were merged.
int MergeCloseLineNodes(int size, CGDPLine* line, double tolerance);
// The one of two coincident control points to give up: points with seam or
// stitch records, opening and arc points, grading points, then corners are
// kept.
CGPCtrlPoint* CtrlPointToDrop(CGPCtrlPoint* a, CGPCtrlPoint* b);
// 1 when neighbouring control points closer than tolerance were merged.
int MergeCloseCurvePoints(int size, CGPCurve* curve, double tolerance);
// Every design line of the piece (a negative tolerance is 0.1 mm); lines left
// with fewer than two nodes are deleted with what rests on them; then the
// borders and inner borders once.
void MergeCloseNodesInPattern(CGPattern* pattern, double tolerance);
// The drafting area's lines the same way, then every piece; no style means
// the document's current one.
void MergeCloseNodesInStyle(CGStyle* style, double tolerance);
// Deletes the length records measuring the line, the primitives resting on it
// (assistant curves, drill holes, buttonholes, pleats, darts) and the line.
void DeleteLineWithDependants(CGDPLine* line);

// Walks neighbouring pairs of nodes or control points and drops one of each
// pair closer than the tolerance in that size, the walk going on with the kept
// one; redirect hands every reference to the dropped point to the kept point.
template <class T, class Drop, class Redirect>
bool MergeCloseRun(std::vector<T*>& items, int size, double tol, Drop drop, Redirect redirect) {
    bool merged = false;
    for (std::size_t i = 0; i + 1 < items.size();) {
        T *a = items[i], *b = items[i + 1];
        if (!a->m_pPoint || !b->m_pPoint || size < 0 || size >= a->m_pPoint->GetPosCount() ||
            size >= b->m_pPoint->GetPosCount()) {
            ++i;
            continue;
        }
        const double dx = b->m_pPoint->GetPos(size).x - static_cast<double>(a->m_pPoint->GetPos(size).x);
        const double dy = b->m_pPoint->GetPos(size).y - static_cast<double>(a->m_pPoint->GetPos(size).y);
        if (!(std::abs(dx) < tol && std::abs(dy) < tol && dx * dx + dy * dy < tol * tol)) {
            ++i;
            continue;
        }
        T* dropped = drop(a, b);
        T* kept = dropped == a ? b : a;
        if (dropped->m_pPoint != kept->m_pPoint) redirect(dropped->m_pPoint, kept->m_pPoint);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(dropped == a ? i : i + 1));
        merged = true;
    }
    return merged;
}
