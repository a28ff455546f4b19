// Reference editing services the tools share: moving the references of drill
// holes, buttonholes, assistant curves and length records from one design line
// to another and onto the nodes of a line or the control points of a curve, and
// picking the single hole, buttonhole or drawn notch nearest a point.
#pragma once

#include "model/kinds/GNotchBase.h"

class CGButtonHole;
class CGDPLine;
class CGDrillHole;
class CGLengthRecord;

// A drill hole or buttonhole anchored on the old element, or an assistant
// curve wrapping it, moves to the new one; the holes' further references then
// snap onto the new line's nodes. Other kinds are left alone.
void ReplacePrimitiveLine(CGPPrimitive* primitive, CGDPPrimitive* oldElement, CGDPPrimitive* newElement);
// A row on a design line whose start or end point is not on the line takes the
// point of the line's node nearest to it in the base size instead.
void SnapButtonholeRefsToNodes(CGButtonHole* buttonhole);
void SnapDrillRefsToNodes(CGDrillHole* hole);
// The notch's reference points (the second only when placed by ratio) become
// the design points of the nearest control points of its curve in the base
// size, and the notch is placed again with its own values.
void SnapNotchRefsToCtrlPoints(CGNotchBase* notch);
// The record's items measured along the old line measure along the new one and
// their ends snap onto its nodes.
void ReplaceLengthItemLine(CGLengthRecord* record, CGDPLine* oldLine, CGDPLine* newLine);
// The ends of every item measured along a design line (or a curve) become the
// points of its nearest nodes (control points) in the base size.
void SnapLengthItemsToNodes(CGLengthRecord* record);

// 1 when the buttonhole sits on a point (index 0) or a line (index of the
// nearest buttonhole of that size, -1 when it has none); else 0 and index -1.
int NearestButtonholeIndex(int size, int x, int y, CGButtonHole* buttonhole, int* index);
// The same for a drill hole; a row on a line with no hole gives index 0.
int NearestDrillHoleIndex(int size, int x, int y, CGDrillHole* hole, int* index);
// 0 when the notch has exactly one drawn notch in the size (index 0 and that
// notch out); else 1, and the last drawn notch whose extent holds (x, y) is
// handed out (the outputs stay as they are when none does).
int PickNotchGeometry(int size, int x, int y, CGNotchBase* notch, int* index, CGNotchGeometry* geometry);
