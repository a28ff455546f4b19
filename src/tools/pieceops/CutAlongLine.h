// Cutting a piece along one of its design lines, from one border control
// point (the line's first node) to another (its last): the border from the
// last point forward to the first, closed by the line, stays; what falls
// outside is deleted, turned into lines or re-anchored.
#pragma once

#include "platform/Lists.h"

#include <vector>

#include "model/edit/NodeEditing.h"  // ReverseDesignLine: the same line run the other way

class CGPattern;
class CGPCurve;
class CGDPLine;
class CGCraftPicture;
class CGQuiltLines;
class CGPCtrlPoint;
class CGPPrimitive;

// True when the piece was cut. Every check that can refuse the cut (no
// border, a single border segment that is not a polygon, line ends that are
// not segment ends of the border) runs before the first change, so a refused
// cut leaves the piece as it was. No undo entry is pushed.
bool CutPieceAlongLine(CGPattern* piece, CGDPLine* line);
// Border points within 0.1 mm of their neighbour are removed, keeping the one
// the line uses or that carries more; dart and pleat openings stay.
void MergeCloseBorderPoints(CGPCurve* border, const CGDPLine* line);
// Stitch runs on the stretch from P forward to G (the part the cut drops):
// the first record's run that ends there is carried to end at P, the last
// record's run that starts there to start at G.
void CarryPointParamsToCutEnds(CGPCurve* border, CGPCtrlPoint* p, CGPCtrlPoint* g);
// A design line (with dependants, none a dart or pleat) at the cut: parts
// inside the outline (of the size) become lines of their own whose ends on
// the cut follow it in every size; a line wholly outside, its ends more than
// 1 mm from the outline, is deleted with what depends on it.
void TrimDesignLineAtCut(int size, CGDPLine* line, CGDPLine* cut, const CPointList& outline);
// The picture's parts the cut polyline runs across keep their first piece
// inside the outline (splines refitted), the others stay when their middle is
// inside; a picture left without parts goes.
void ClipCraftPicture(CGCraftPicture* picture, const CPointList& cut, const CPointList& outline);
// The piece's quiltings follow the cut (the border still holds its old
// points, `next` are its new ones): ranges on the old border end on the new
// one or become it whole, ranges along the cut run on the border, ranges
// outside go; reference points the cut drops are copied and brought inside.
void TrimQuiltingAtCut(int size, CGPCurve* border, const std::vector<CGPCtrlPoint*>& next, CGDPLine* cut,
                       const CPointList& outline);
// Whether the polyline lies at least partly inside the outline (u: units per mm).
bool PolylineInsideOutline(int u, const CPointList& polyline, CPointList outline);
// With what depends on it: a quilting only loses the ranges along the line
// (and goes when none is left), a length record on it goes. A line of the
// drafting area goes from the style (hidden while drafting elements use it).
void DeleteDesignLineWithDependants(CGDPLine* line);
void RemoveLineFromQuiltingBoundary(CGQuiltLines* quilt, const CGDPLine* line);
// A drill hole or buttonhole row placed along a design line becomes single
// holes on points of their own at the row's positions, each listed in the
// sizes the row listed and had that hole in; the row goes.
void SplitLineHoles(CGPPrimitive* row);
// Drill holes and buttonholes on a design point leave the sizes whose
// outline (one per size) the point lies outside of; one left in no size goes.
void PrunePointHoles(CGPattern* piece, const std::vector<CPointList>& outlines);
