// A scope in which a curve marked changed marks its own piece only.
#pragma once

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
