// The curve interface's neutral answers and the control point's records.
#include "model/GPCurve.h"

#include "model/GGradeDataLabel.h"
#include "model/GSeamAllowance.h"
#include "model/GSeamParam.h"

CGPCtrlPoint::~CGPCtrlPoint() {
    delete m_pSeam;
    delete m_pStitch;
    delete m_pGradeLabel;
}

void CGPCurve::GetPolyline(int, CPointList* out) { out->RemoveAll(); }

void CGPCurve::GetSeamPolyline(int size, CPointList* out) { GetPolyline(size, out); }

int CGPCurve::ComputeLinkedExtension(int, CGSeamAllowance*) { return 0; }
