// Node editing services the tools share on design lines: corner and curve
// toggles, reversal, merging of coincident nodes and deleting a line with what
// rests on it.
#pragma once

#include "model/GDPLine.h"

class CGPattern;
class CGStyle;

// 1 when the node changed; with pushUndo an undo entry goes first.
int ToggleNodeCorner(CGDCtrlPoint* node, CGDPLine* line, int pushUndo);
// 1 when the node just before or after it (no wrap) is an arc node.
int HasArcNeighbourNode(const CGDCtrlPoint* node, const CGDCtrlPointList& nodes);
void ReverseDesignLine(CGDPLine* line);
// The one of two coincident nodes to give up: arc nodes, then corners, then
// grading nodes are kept.
CGDCtrlPoint* NodeToDrop(CGDCtrlPoint* a, CGDCtrlPoint* b);
// 1 when neighbouring nodes closer than tolerance in that size were merged.
int MergeCloseLineNodes(int size, CGDPLine* line, double tolerance);
// Every design line of the piece (a negative tolerance is 0.1 mm); lines left
// with fewer than two nodes are deleted with what rests on them.
void MergeCloseNodesInPattern(CGPattern* pattern, double tolerance);
void MergeCloseNodesInStyle(CGStyle* style, double tolerance);
// Deletes the length records measuring the line, the primitives resting on it
// (assistant curves, drill holes, buttonholes, pleats, darts) and the line.
void DeleteLineWithDependants(CGDPLine* line);
