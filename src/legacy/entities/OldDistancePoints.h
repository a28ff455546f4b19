// The distance points: at a formula distance from a first point towards a
// second (6, each offset coordinate rounded on its own; coincident points
// give the first), along a line from one of its ends (7), or along a curve
// from a start point in a stored direction (8; 36 also names a toward point,
// which only decides the direction of files before 109 but must resolve).
// Curve kinds of files before 109 derive their direction: 8 is 1 when its
// start point heads the curve's stored list; 36 is 0 when the toward point
// comes first, else 1; a curve without a list gives 1.
#pragma once

#include "legacy/entities/OldBuiltPoint.h"

class COldLine;
class COldCurve;

class COldPointDistanceBase : public COldPointBuilt {
public:
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int d) { m_nDirection = d, DefinitionChanged(); }
    void GetLabelLengthText(const COldLabel* label, std::string& text, CPoint& e, CPoint& f) const override;

protected:
    using COldPointBuilt::COldPointBuilt;
    // Two references, the distance, the label (6, 7).
    void Record(COldRecordWalk& walk) override;
    void CopyValues(const COldPointBuilt& other) override;

    int m_nDirection = 1;
};

class COldPointDistance : public COldPointDistanceBase {
public:
    COldPointDistance(COldStyle* style, WORD color);
    // From the definition: the distance from `from` towards `toward`.
    COldPointDistance(COldStyle* style, WORD color, COldPoint* from, COldPoint* toward, COldFormula distance);
    int ComputePosition(int size, int& x, int& y) const override;
    int LiesOnLine(const COldLine* line) const override;
};

class COldPointLineDistance : public COldPointDistanceBase {
public:
    COldPointLineDistance(COldStyle* style, WORD color);
    // From the definition: along the line from its end point `from`.
    COldPointLineDistance(COldStyle* style, WORD color, COldLine* line, COldPoint* from, COldFormula distance);
    int ComputePosition(int size, int& x, int& y) const override;
    int LiesOnLine(const COldLine* line) const override { return RefIs(0, line); }

protected:
    int LabelReference() const override { return 1; }
};

// Along a curve from its start point (8); the toward point's kind (36) adds
// one reference after the start point and derives its direction otherwise.
class COldPointCurveDistance : public COldPointDistanceBase {
public:
    COldPointCurveDistance(COldStyle* style, WORD color);
    // From the definition: along the curve from `start` in the direction.
    COldPointCurveDistance(COldStyle* style, WORD color, COldCurve* curve, COldPoint* start, int direction,
                           COldFormula distance);
    int ComputePosition(int size, int& x, int& y) const override;
    int LiesOnCurve(const COldCurve* curve) const override;
    void DeriveDirection() override;
    void GetLabelCurveText(const COldLabel* label, std::string& text, CPointList& poly) const override;

protected:
    COldPointCurveDistance(COldStyle* style, WORD color, int subKind, std::initializer_list<int> refKinds);
    // The flag from 109, the curve and its points, the distance, the label above 101.
    void Record(COldRecordWalk& walk) override;
    int LabelReference() const override { return 1; }
    // Shown only while the curve is visible.
    int LabelsMayShow() const override;
};

class COldPointCurveDistanceEx : public COldPointCurveDistance {
public:
    COldPointCurveDistanceEx(COldStyle* style, WORD color);
    // From the definition: along the curve from `start` in the direction (`toward` named only).
    COldPointCurveDistanceEx(COldStyle* style, WORD color, COldCurve* curve, COldPoint* start, COldPoint* toward,
                             int direction, COldFormula distance);
    // 0 when the toward point comes first in the curve's list, else 1.
    void DeriveDirection() override;
};
