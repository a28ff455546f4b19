// The photo window's result into the style: the locating correction of a
// camera picture, cell by cell through the perspective transform of each
// locating cell onto its ideal one, then pieces (pattern drawing) or drafting
// lines and points (structure drawing) in model units.
#pragma once

#include "digitize/photo/OPRData.h"

#include <vector>

class CGDPLine;
class CGDPPoint;
class CGDPPrimitive;
class CGPattern;
class CGStyle;
class COPRWnd;

// h0..h7 of the cell's perspective transform u = (h0 x + h1 y + h2) / w,
// v = (h3 x + h4 y + h5) / w, w = h6 x + h7 y + 1, which maps every point of
// the cell, not only its corners. 0 when a cell has fewer than 4 points or
// its equations have no pivot.
int ComputeCellTransform(const CPointList& source, const CPointList& target, double h[8]);
void BuildCellEquations(const int pts[16], double m[9][9]);
int SolveCellEquations(double m[9][9], double h[8]);
// The mapped point truncated; u and v exact. A w of 0 maps to (0, 0).
void MapByCellTransform(const double h[8], int x, int y, CPoint& out, double& u, double& v);
void CorrectVerticesInCell(CPointList cell, const double h[8], COPRVertexListArray& lists);
// Sets X, Y from x, y, then moves what lies in a cell (the first cell wins).
void ApplyLocatingCorrection(const CPointListArray& sourceMesh, const CPointListArray& targetMesh,
                             COPRVertexListArray& lists);

// One conversion: the points made so far, shared by every later position
// within 0.1 mm.
struct CPhotoConversion {
    CGStyle* style = nullptr;
    double sx = 1, sy = 1;  // model units per picture pixel
    CPoint offset;
    std::vector<CGDPPoint*> points;
};

CGDPPoint* FindOrCreateDesignPoint(CPhotoConversion& c, double X, double Y, CGPattern* owner);
CGDPLine* MakeDesignLineFromVertices(CPhotoConversion& c, COPRVertexList vertices, CGPattern* owner);
// Piece i of the window from its outline (4 vertices or more). A notch whose
// distance along the border would pass the design file's range is left out
// and counted in *notchesLeftOut (may be null).
CGPattern* MakePieceFromOutline(COPRWnd& wnd, CGStyle& style, double sx, double sy, int i,
                                int* notchesLeftOut = nullptr);
void MakeDraftingFromLines(COPRWnd& wnd, CGStyle& style, double sx, double sy);

// The confirm command's conversion: correction, scale, pieces or drafting.
// The caller pushes the document's undo entry first. Returns the number of
// outlines or lines converted; a scale that is not finite or not above 0
// converts nothing and says so, as does a point past the design file's range;
// notches whose distance along a border would pass it are left out and named
// by piece in one warning. The window's items are cleared either way.
int ConvertPhotoResult(COPRWnd& wnd, CGStyle& style, std::vector<CGPattern*>* madePieces);
