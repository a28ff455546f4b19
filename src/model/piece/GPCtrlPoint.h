// CGPCtrlPoint: a control point of a piece curve: a design point of the piece
// (one position per size), the point type that shapes the outline through it,
// two optional tangent points, the grading flag and three owned records (seam
// allowance, stitch lines, grade label), with its stored body and copies.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CMarkRun;

class CArchive;
class CDC;
class CPlacement;
class CViewTransform;
class CGDPPoint;
class CGDPPrimitive;
class CGPCurve;
class CGSeamAllowance;
class CGSeamParam;
class CGGradeDataLabel;
using CGDPPrimitiveList = CList<CGDPPrimitive*>;

// Point types.
enum : int {
    CPT_STRAIGHT = 1,
    CPT_CURVE = 2,
    CPT_FREE_CURVE = 4,  // older files; ClearType4Points makes them type 2
    CPT_ARC = 8,
    CPT_CORNER = 16,
    CPT_OPENING_FIRST = 32,   // first point of a dart or pleat opening
    CPT_OPENING_SECOND = 64,  // second point of it
};
// The types of the points an outline bends through.
constexpr int CPT_MASK_CURVED = CPT_CURVE | CPT_FREE_CURVE | CPT_ARC;
// The types whose points a pick always takes, whatever the grading display says.
constexpr int CPT_MASK_ALWAYS_PICKED = CPT_STRAIGHT | CPT_CORNER | CPT_OPENING_FIRST | CPT_OPENING_SECOND;

// Ownership: the point owns its three records and deletes them with itself; it
// never owns its design points. After Load or CopyFrom it holds indices until
// ResolveRefs runs in its piece.
class CGPCtrlPoint : public CObject {
public:
    CGPCtrlPoint() = default;
    explicit CGPCtrlPoint(CGPCurve* curve) : m_pCurve(curve) {}
    ~CGPCtrlPoint() override;
    CGPCtrlPoint(const CGPCtrlPoint&) = delete;
    CGPCtrlPoint& operator=(const CGPCtrlPoint&) = delete;

    CGPCurve* GetCurve() const { return m_pCurve; }

    // The stored body; reading follows the version of the style being read.
    int Load(CArchive& ar);
    int Store(CArchive& ar);
    // Copies a point of another piece by indices (ResolveRefs binds them).
    void CopyFrom(const CGPCtrlPoint* other);
    // A new point for another curve of the same piece, with its design points
    // cloned; the seam record loses its link.
    CGPCtrlPoint* Clone(CGPCurve* curve, CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) const;
    void ResolveRefs();

    // The mark in the piece drawing, and the larger outline tools highlight with.
    void Draw(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
              const CViewTransform& view) const;
    void DrawHighlight(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                       const CViewTransform& view) const;
    // Draw's mark without the label, added to a run of marks of its colour.
    void AddMark(CMarkRun& run, int size, const CPlacement& placement, const CViewTransform& view) const;
    // Whether Draw in this size also draws the grade label (base size only).
    bool DrawsLabel(int size) const;

    CGPCurve* m_pCurve = nullptr;
    int m_nType = 0;  // every creator sets it
    CGDPPoint* m_pPoint = nullptr;
    CGDPPoint* m_pStartTangent = nullptr;
    CGDPPoint* m_pEndTangent = nullptr;
    int m_bGrading = 0;
    int m_nFlagA = 1;  // copied and stored only
    int m_nFlagB = 0;  // the section mode bits of a grading point (ElementUpdate.h)
    CGSeamAllowance* m_pSeam = nullptr;
    CGSeamParam* m_pStitch = nullptr;
    CGGradeDataLabel* m_pGradeLabel = nullptr;
    int m_nPointIndex = -1, m_nStartTangentIndex = -1, m_nEndTangentIndex = -1;

private:
    void DrawLabel(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                   const CViewTransform& view) const;
};
