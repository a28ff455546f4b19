// The two meshes of a camera picture's locating frame: the source mesh, the
// grid of marks as photographed with its inner points interpolated from the
// four sides, and the target mesh, the same grid squared into an
// axis-parallel rectangle of the photographed |AB| by |AD|. Both have
// nAB x nBC cells of four points (upper left, upper right, lower right,
// lower left), row by row from AB to DC, each row from AD to BC; the
// conversion maps each vertex from its source cell into the target cell of
// the same index.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class COPRWnd;

// A camera picture's locating frame: the corners A (top left), B, C, D, the
// photographed corners kept when the target mesh squares them, the mark
// centres in frame order (A along the top to B, down the right side, C back
// along the bottom to D, up the left side), the pixels per millimetre and
// the two meshes. The window holds one; a recognition builds its own and
// the window takes it over when the run is published.
struct COPRFrame {
    CPoint a, b, c, d;
    CPoint savedA, savedB, savedC, savedD;
    CPointList marks;
    double pixelsPerMMX = 0, pixelsPerMMY = 0;
    CPointListArray source, target;
};

// The frame's settings, copied when a recognition is asked for.
struct COPRFrameSettings {
    int nAB = 4, nBC = 4;
    double distAB = 1000, distBC = 1000;
    bool useLocatingPoints = false;
    CPointList points;
    // The settings now (config.dat's values within their bounds).
    static COPRFrameSettings Current();
};

// |A.x - B.x| / AB and |A.y - D.y| / BC.
void FramePixelsPerMM(const COPRFrame& frame, const COPRFrameSettings& settings, double& x, double& y);
// The frame laid on a user's points, (nBC + 1) rows of nAB + 1 points from
// the top, each from the left: corners, marks and source cells.
void SetFrameFromPoints(COPRFrame& frame, const CPointList& points, int nAB, int nBC);

// A computed coordinate as a pixel: truncated towards zero, NaN and values
// beyond the int range as RoundClamp takes them.
int PixelTrunc(double v);

// Appends the source cells; false (nothing appended) when a side of the
// frame has no extent to interpolate along.
bool BuildSourceMesh(COPRWnd& wnd);
bool BuildSourceMesh(COPRFrame& frame, int nAB, int nBC);
// Saves the photographed corners, squares the window's corners and appends
// the target cells.
void BuildTargetMesh(COPRWnd& wnd);
void BuildTargetMesh(COPRFrame& frame, int nAB, int nBC);

// The inner grid points of the photographed and of the squared frame, row by
// row; false when a side has no extent (the photographed form only).
bool SourceGridPoints(const COPRFrame& frame, int nAB, int nBC, const CPointList& left, const CPointList& right,
                      const CPointList& top, const CPointList& bottom, CPointList& inner);
void TargetGridPoints(int nAB, int nBC, const CPointList& left, const CPointList& right, const CPointList& top,
                      const CPointList& bottom, CPointList& inner);
// Appends the cells spanned by the corners, the side lists and the inner
// points (consumed) to mesh.
void BuildMeshCells(CPoint a, CPoint b, CPoint c, CPoint d, int nBC, const CPointList& left,
                    const CPointList& right, const CPointList& top, const CPointList& bottom, CPointList inner,
                    CPointListArray& mesh);
