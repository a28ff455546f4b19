// The records of photo digitizing, in picture pixels (x right, y down): a
// vertex of a recognised line, the editable vertex list, the hit record of
// the editing tools, and the drawing geometry derived from them.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

struct COPRVertex {
    int x = 0, y = 0;
    // The position after the locating correction of a camera picture.
    double X = 0, Y = 0;
    // 0 a corner (straight runs end, curved runs begin and end), else a knot.
    int kind = 0;
    int corrected = 0;
    // Kept by the clean-up; becomes the grading flag of the point made from it.
    int fixed = 0;
    CPoint Point() const { return CPoint(x, y); }
    bool operator==(const COPRVertex&) const = default;
};

// In line order; an outline or inner contour is closed implicitly.
using COPRVertexList = CList<COPRVertex>;
using COPRVertexListArray = CArray<COPRVertexList>;
using COPRDoubleList = CList<double>;

// What a tool's mouse move hit.
enum : int {
    OPR_PICK_NOTHING = 0,
    OPR_PICK_OUTLINE = 1,
    OPR_PICK_LINE = 2,
    OPR_PICK_GRAIN = 3,
    OPR_PICK_POINT = 4,
    OPR_PICK_NOTCH = 5,
    OPR_PICK_CONTOUR = 6,
};

struct COPRPick {
    int kind = OPR_PICK_NOTHING;
    int inside = 0;
    CPoint point;
    int piece = 0;
    int item = 0;
    int vertex = -1;
    int segmentStart = -1;
    int segmentEnd = -1;
    // The position, piece and item stay.
    void Clear() {
        kind = inside = 0;
        vertex = segmentStart = segmentEnd = -1;
    }
    bool operator==(const COPRPick&) const = default;
};

// One undo or redo state of the window's editable data; polylines and notch
// marks are rebuilt from it.
struct COPRSnapshot {
    COPRVertexListArray lineVertices;
    COPRVertexListArray outlineVertices;
    CPointListArray grainLines;
    CPointListArray pointMarks;
    CPointListArray notchPositions;
    CArray<COPRDoubleList> notchAngles;
    CArray<COPRVertexListArray> innerContourVertices;
    CArray<COPRVertexListArray> innerLineVertices;
};

// The polyline of a vertex list: corners joined straight, each run of knots a
// spline from the corner before it to the corner after it; no repeated points.
void BuildPolyline(const COPRVertexList& vertices, int closed, CPointList& out);
// The point 30 pixels from the notch along the outline's bisector at it,
// turned by the angle (degrees).
void NotchDirection(const CPointList& outline, double angle, const CPoint& position, CPoint& direction);
// The outline's normal point at a notch position (h: the position on the
// outline), and the notch angle in degrees (0 to 360) that points from the
// position towards the cursor.
CPoint NotchNormalPoint(const CPointList& outline, const CPoint& position, CPoint& h);
double NotchAngleTowards(const CPointList& outline, const CPoint& position, const CPoint& cursor);
// The four points of a drawn notch: the cross stroke q1-q2, then d and p.
void BuildNotchMark(const CPoint& direction, const CPoint& position, CPointList& out);
// The arrow heads of a grain line a-b: at each end the point a sixth of the
// line towards the other end turned 45 degrees either way about that end, as
// three points (turned one way, the end, turned the other way).
void BuildGrainArrowHeads(const CPoint& a, const CPoint& b, CPointList& atA, CPointList& atB);
// One vertex per point (the first and last of each list fixed) and back.
void PointListsToVertexLists(const CPointListArray& in, COPRVertexListArray& out);
void VertexListsToPointLists(const COPRVertexListArray& in, CPointListArray& out);
