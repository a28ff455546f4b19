// CTplPointCurveVertex: a defining point that belongs to one curve. It lies at
// its drafted position at the base size; in every other size the curve says
// where it is (the drafted position when the curve cannot). The curve is not
// among its references, and the curve does not mark it dirty: the point
// keeps its other sizes dirty so that it follows the curve on every request.
#pragma once

#include "template/points/TplPoint.h"

class CTplCurve;

class CTplPointCurveVertex : public CTplPoint {
public:
    CTplPointCurveVertex(CTplStyle* style, WORD color) : CTplPoint(38, style, color) {}
    CTplPointCurveVertex(CTplStyle* style, WORD color, int x, int y) : CTplPoint(38, style, color), m_ptDrafted(x, y) {}

    void SetDraftedPosition(int x, int y);
    CPoint GetDraftedPosition() const { return m_ptDrafted; }
    void SetCurve(CTplCurve* curve) { m_pCurve = curve; }
    CTplCurve* GetCurve() const { return m_pCurve; }

    int ComputePosition(int size, int& x, int& y) override;
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    CTplElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CPoint m_ptDrafted;
    CTplCurve* m_pCurve = nullptr;
    int m_nIdxCurve = -1;
};
