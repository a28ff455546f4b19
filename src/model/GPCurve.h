// CGPCurve and CGPCtrlPoint as far as the model needs them now: the curve
// primitive behind the closed outlines of a piece (borders, inner borders and
// their seam-line copies) and its control point, which owns the seam-allowance,
// stitch-line and grade-label records. The curve queries the length records
// and seam extensions use are virtual here; the piece curves give them shape.
#pragma once

#include "model/GPPrimitive.h"
#include "platform/Lists.h"

class CGDPPoint;
class CGSeamAllowance;
class CGSeamParam;
class CGGradeDataLabel;
class CGPCurve;

// Ownership: the point owns its three records and deletes them with itself; it
// never owns its design points.
class CGPCtrlPoint : public CObject {
public:
    CGPCtrlPoint() = default;
    explicit CGPCtrlPoint(CGPCurve* curve) : m_pCurve(curve) {}
    ~CGPCtrlPoint() override;
    CGPCtrlPoint(const CGPCtrlPoint&) = delete;
    CGPCtrlPoint& operator=(const CGPCtrlPoint&) = delete;

    CGPCurve* GetCurve() const { return m_pCurve; }

    CGPCurve* m_pCurve = nullptr;
    int m_nType = 0;  // every creator sets it
    CGDPPoint* m_pPoint = nullptr;
    CGDPPoint* m_pStartTangent = nullptr;
    CGDPPoint* m_pEndTangent = nullptr;
    int m_bGrading = 0;
    int m_nFlagA = 1;
    int m_nFlagB = 0;
    CGSeamAllowance* m_pSeam = nullptr;
    CGSeamParam* m_pStitch = nullptr;
    CGGradeDataLabel* m_pGradeLabel = nullptr;
    int m_nPointIndex = -1, m_nStartTangentIndex = -1, m_nEndTangentIndex = -1;
};

class CGPCurve : public CGPPrimitive {
public:
    CGPCurve(int kind, CGPattern* owner) : CGPPrimitive(kind, owner) {}

    // The curve's polyline in a size (the caller's list is emptied first).
    virtual void GetPolyline(int size, CPointList* out);
    // Its outline with seam allowance; the polyline when it has none.
    virtual void GetSeamPolyline(int size, CPointList* out);
    virtual int HasSeamAllowance() const { return 0; }
    // TRUE when some seam record has a negative width and none a positive one.
    virtual int HasInwardSeam() const { return 0; }
    // The extension in a size that a record linked to the given record of this
    // curve receives; 0 when the linked point is not on the outline.
    virtual int ComputeLinkedExtension(int size, CGSeamAllowance* linked);
};
