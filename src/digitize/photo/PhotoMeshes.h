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

// A computed coordinate as a pixel: truncated towards zero, NaN and values
// beyond the int range as RoundClamp takes them.
int PixelTrunc(double v);

// Appends the source cells; false (nothing appended) when a side of the
// frame has no extent to interpolate along.
bool BuildSourceMesh(COPRWnd& wnd);
// Saves the photographed corners, squares the window's corners and appends
// the target cells.
void BuildTargetMesh(COPRWnd& wnd);

// The inner grid points of the photographed and of the squared frame, row by
// row; false when a side has no extent (the photographed form only).
bool SourceGridPoints(const COPRWnd& wnd, int nAB, int nBC, const CPointList& left, const CPointList& right,
                      const CPointList& top, const CPointList& bottom, CPointList& inner);
void TargetGridPoints(int nAB, int nBC, const CPointList& left, const CPointList& right, const CPointList& top,
                      const CPointList& bottom, CPointList& inner);
// Appends the cells spanned by the corners, the side lists and the inner
// points (consumed) to mesh.
void BuildMeshCells(CPoint a, CPoint b, CPoint c, CPoint d, int nBC, const CPointList& left,
                    const CPointList& right, const CPointList& top, const CPointList& bottom, CPointList inner,
                    CPointListArray& mesh);
