// A scope in which a curve marked changed marks its own piece only, and the
// one pass that marks the other pieces' linked curves afterwards.
#pragma once

#include <vector>

class CGPattern;
class CGStyle;

// While one lives on a thread, CGPCurve::SetModified there leaves out its
// walk through every other piece of the style for curves whose seams link to
// the marked one. For code that builds pieces no seam links to yet, as the
// imports do: at every one of a border's many marks that walk made an import
// of many pieces quadratic (10,000 blocks with seam recognition took minutes).
class CPieceLocalCurveMarks {
public:
    CPieceLocalCurveMarks();
    ~CPieceLocalCurveMarks();
    CPieceLocalCurveMarks(const CPieceLocalCurveMarks&) = delete;
    CPieceLocalCurveMarks& operator=(const CPieceLocalCurveMarks&) = delete;
    static bool Active();
};

// After the curves of these pieces were marked changed inside such a scope:
// every curve of another piece whose seam links to one of them is marked
// changed in every size, and so on along the links, as the marks' own walks
// would have done; one walk through the style per step along the links
// instead of one per mark.
void MarkSeamLinkedCurves(CGStyle* style, const std::vector<CGPattern*>& pieces);
