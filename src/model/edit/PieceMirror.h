// CPieceMirror: the reflection of design points, design lines and whole pieces
// about a straight line. A reflected piece stays consistent: every object whose
// data runs along a curve, has a left and a right, a start and an end or an
// angle is turned with it. The operations change the model in place; they push
// no undo entry and draw nothing.
#pragma once

#include "platform/Types.h"

#include <vector>

class CGDart;
class CGDPLine;
class CGDPPoint;
class CGPattern;
class CGPCtrlPoint;
class CGPCurve;
class CGPatternText;
class CGPPrimitive;

// One stitch-line half of a control point while its curve is turned round:
// taken before the reversal, written back after it (see ReverseStitchRecords).
struct CMirrorSeamItem {
    void Clear() { *this = CMirrorSeamItem{}; }

    CGPCtrlPoint* ctrlPoint = nullptr;
    // A forward half of length 0 runs to this point (the next control point
    // with a stitch record, wrapping; ctrlPoint itself when it is the only
    // one); null for a forward half with a length and for a backward half.
    CGPCtrlPoint* endCtrlPoint = nullptr;
    int straightType = 0;
    int curveType = 0;
    int valueA = 0, valueB = 0, valueC = 0, valueD = 0, valueE = 0;
    // A forward half's length as it is; a backward half's negated.
    int signedLength = 0;
    int startExtend = 0;
    int endExtend = 0;
};

// The stitch records of points, given in curve order before a reversal, moved
// so that they describe the same stitch lines once the order is reversed (the
// caller reverses it).
void ReverseStitchRecords(const std::vector<CGPCtrlPoint*>& points);

// A notch position along the stretch between its two reference points, for
// the same notch on the turned curve with the two points exchanged.
double MirroredNotchRatio(double ratio);

// One call's worth of state: the axis and the points already reflected in
// every size, so that a point shared by several lines or elements moves once.
// Make a fresh one for every operation.
class CPieceMirror {
public:
    // The whole piece about S-E in every size (nothing for S = E).
    void MirrorPattern(CGPattern* piece, CPoint start, CPoint end);
    // The whole piece about its own points A and B, each size about their
    // positions in that size; A and B stay where they are.
    void MirrorPatternAboutPoints(CGPattern* piece, CGDPPoint* a, CGDPPoint* b);
    // size -1: every size (once per point and call); else that size alone.
    void MirrorDesignPoint(CGDPPoint* point, CPoint start, CPoint end, int size);
    void MirrorDesignLine(CGDPLine* line, CPoint start, CPoint end);
    // The curve's order reversed with its control data: opening point types,
    // seam widths and corner sides, stitch records.
    static void MirrorCurve(CGPCurve* curve);

    bool WasMirrored(const CGDPPoint* point) const;

private:
    void TurnText(CGPatternText* text, bool toOtherCorner);
    void MirrorItem(CGPPrimitive* primitive);
    void MirrorDart(CGDart* dart);
    void TurnDartLine(CGDPLine* line, CGDPPoint* legStart, CGDPPoint* legEnd, CGDPPoint* tip);
    void MirrorTextsAndPoints(CGPattern* piece, const CGDPPoint* keepA, const CGDPPoint* keepB, bool perSize,
                              CGDPPoint* a, CGDPPoint* b);
    void FinishPiece(CGPattern* piece, int curveMask);
    bool FirstTurn(const void* what);

    CPoint m_start;
    CPoint m_end;
    std::vector<CGDPPoint*> m_mirrored;
    // A dart and its seam-line copy share their lines and points: each of
    // them turns about the dart's middle once.
    std::vector<const void*> m_turned;
};
