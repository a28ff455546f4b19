// Point sub-kind 48: where a common tangent of two arcs or circles (curve
// sub-kinds 3, 4, 7, 8; an arc counts as its whole circle) touches the first.
// Equal side flags ask for an outer tangent, different ones for a crossing
// tangent where the circles lie apart (else the outer one). Without both
// circles, or without a real tangent, the point keeps its position and
// answers 0.
#pragma once

#include "template/points/TplPointRefs.h"

class CTplCurve;

class CTplPointCircleTangent : public CTplPointConstruction {
public:
    CTplPointCircleTangent(CTplStyle* style, WORD color) : CTplPointConstruction(48, style, color) {}

    void SetCircles(CTplCurve* first, CTplCurve* second, int side1, int side2);
    // The circle of an arc or circle of the four round kinds; 0 for any other curve.
    static int GetCircle(int size, CTplCurve* curve, CPoint& centre, int& radius);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnCurve(const CTplElement* curve) const override;
    int IsOnLine(const CTplElement* line) const override;
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;

protected:
    std::vector<SReference> References() override { return {{&m_pCircle1, &m_nIdxCircle1}, {&m_pCircle2, &m_nIdxCircle2}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplCurve* m_pCircle1 = nullptr;
    CTplCurve* m_pCircle2 = nullptr;
    int m_nSide1 = 1;
    int m_nSide2 = 1;
    int m_nIdxCircle1 = -1;
    int m_nIdxCircle2 = -1;
};
