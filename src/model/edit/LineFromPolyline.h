// Building a design line of its own from a stretch of an existing one: nodes
// of the kind of the segments the stretch lies on, the reference line's points
// reused wherever the stretch passes a node of it.
#pragma once

#include "model/elements/GDPLine.h"
#include "platform/Lists.h"

class CGPattern;

// The new line in the owner of the reference line (on a piece also wrapped in
// a new assistant curve in every size), or NULL for no reference line or fewer
// than two distinct points. The polyline, in size s, loses repeated points.
// keepNoHistory goes to the key-point fitting unchanged.
CGDPLine* CreateLineFromPolyline(int s, CGDPLine* reference, CPointList& polyline, int keepNoHistory);
// The look of a line taken from another: its line type, decoration and width.
void TakeLineLook(CGDPLine* line, const CGDPLine& from);
// The nodes of one piece of the stretch lying on one reference segment of the
// given type; new points go to the piece, or without one to the style of the
// segment's points.
void BuildPieceNodes(int s, CGPattern* piece, CPointList& samples, int segmentType,
                     const CGDCtrlPointList& segmentNodes, CGDCtrlPointList* out, int keepNoHistory);
