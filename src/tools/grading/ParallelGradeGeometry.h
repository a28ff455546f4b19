// Parallel grading: in every size but the base size a picked segment of a
// border, inner border or assistant curve becomes a parallel copy of its
// base-size shape at that size's distance; the neighbouring segments are
// trimmed or extended until the ends meet again, the segments' design points
// are placed on the new shapes, and assistant curves whose ends sit on a
// changed border segment follow it. The base size never changes.
#pragma once

#include "platform/Lists.h"

#include <vector>

class CGAssistantCurve;
class CGDCtrlPoint;
class CGPCtrlPoint;
class CGPCurve;
class CGPPrimitive;

// One segment of a graded border (control points) or assistant curve (nodes
// of its line), in outline order.
struct CParallelGradeSegment {
    CGPCurve* m_pBorder = nullptr;
    std::vector<CGPCtrlPoint*> m_CtrlPoints;
    CGAssistantCurve* m_pCurve = nullptr;
    std::vector<CGDCtrlPoint*> m_Nodes;
    // The shape in every size.
    std::vector<CPointList> m_Polylines;
    // The distance in every size (model units); positive towards the side the
    // direction of travel turned by -90 degrees points to.
    std::vector<int> m_Distances;
    int m_nType = -1;
    // 1 when the segment is offset; 0 for a border segment only trimmed or extended.
    int m_bGraded = 0;
};
using CParallelGradeSegments = std::vector<CParallelGradeSegment>;

// The primitive (a border, inner border or assistant curve) cut into its
// segments, each with its shape built in every size and distances 0; a
// border's segments ungraded, a curve's graded.
void SplitIntoSegments(CGPPrimitive* primitive, CParallelGradeSegments* out);
// The segment's shape in a size, built from its control points or nodes
// (the closed kinds closed).
void BuildSegmentShape(const CParallelGradeSegment& segment, int size, CPointList* out);

// Makes the end of a meet the start of b (u units a millimetre): at their
// crossing nearest a's end, else where a's end continued straight meets b (or
// b's start continued backwards meets a), else where both continuations meet
// ahead of both ends. 1 when it changed them; ends within 0.1 mm stay.
int JoinSegmentEnds(CPointList& a, CPointList& b, int u);
// Places the segment's design points on its shapes in every size but the base.
void UpdateSegmentPoints(const CParallelGradeSegment& segment);

void GradeBorder(CGPCurve* border, CParallelGradeSegments& segments);
void GradeCurve(CGAssistantCurve* curve, CParallelGradeSegments& segments);
// The other assistant curves whose first or last node sits on a changed
// segment of the border are graded along the border.
void ReattachCurveEnds(CGPCurve* border, const CParallelGradeSegments& segments,
                       const std::vector<CGAssistantCurve*>& graded);
