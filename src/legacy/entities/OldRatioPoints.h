// The offset point (2) and the four ratio points (3 between two points, 4 on
// a line from one of its ends, 5 on a curve from an end, 35 on the part of a
// curve between two of its points).
//
// The offset point stands at two formula offsets from its reference point
// (the vertical one taken negative); without a reference it stands at the
// offsets from the origin with result 0. Its reference's position is worked
// out without GetPosition's range check, under the same evaluation guard.
// Files up to version 100 store the offsets as plain integers, no colour and
// no labels.
//
// A ratio is n of m parts (mode nonzero; 0 when n > m, n < 0 or m <= 0) or a
// stored fraction (mode 0, not limited to 0..1); every record carries all
// four values. The curve kinds of files before 109 derive their direction
// from the curve's stored point order (a curve without one, or none
// resolved: 1).
#pragma once

#include "legacy/entities/OldBuiltPoint.h"

class COldLine;
class COldCurve;

// The stored control-point indices of a curve through points, else null.
const std::vector<int>* OldStoredIndicesOf(const COldElement* curve);

class COldPointOffset : public COldPointBuilt {
public:
    enum : int { kHorizontal = 0, kVertical = 1 };
    COldPointOffset(COldStyle* style, WORD color);
    COldPointOffset(COldStyle* style, WORD color, COldPoint* reference, const COldFormula& dx, const COldFormula& dy);

    // Up to version 100 the older form of plain integers.
    int Load(CArchive& ar) override;
    int ComputePosition(int size, int& x, int& y) const override;
    void GetLabelLengthText(const COldLabel* label, std::string& text, CPoint& e, CPoint& f) const override;
    void ShiftFormulas(int dx, int dy) override;

protected:
    void Record(COldRecordWalk& walk) override;
};

// The ratio kinds' shared values.
class COldPointRatioBase : public COldPointBuilt {
public:
    void SetParts(int m, int n);
    void SetFraction(double fraction);
    int GetPartCount() const { return m_nParts; }
    int GetPartsTaken() const { return m_nTaken; }
    double GetFraction() const { return m_dFraction; }
    int GetRatioMode() const { return m_nMode; }
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int d) { m_nDirection = d, DefinitionChanged(); }
    // The ratio in every size.
    double Ratio() const;

protected:
    using COldPointBuilt::COldPointBuilt;
    // Two references, the ratio's four values, the label (3, 4).
    void Record(COldRecordWalk& walk) override;
    void RecordRatio(COldRecordWalk& walk);
    // The curve kinds: the flag from 109, the curve, its points, the ratio.
    void RecordOnCurve(COldRecordWalk& walk);
    void CopyValues(const COldPointBuilt& other) override;
    // Files before 109: 1 when the point's (first) index heads the curve's list.
    void DeriveFromFirst(int pointRef);

    int m_nParts = 0;
    int m_nTaken = 0;
    double m_dFraction = 0.0;
    int m_nMode = 0;
    int m_nDirection = 1;
};

class COldPointRatio : public COldPointRatioBase {
public:
    COldPointRatio(COldStyle* style, WORD color);
    // From the definition: n of m parts from a to b (mode 1), or a fraction (mode 0).
    COldPointRatio(COldStyle* style, WORD color, COldPoint* a, COldPoint* b, int m, int n);
    COldPointRatio(COldStyle* style, WORD color, COldPoint* a, COldPoint* b, double fraction);
    int ComputePosition(int size, int& x, int& y) const override;
    int LiesOnLine(const COldLine* line) const override;
    void GetLabelRatioGeometry(const COldLabel* label, int& count, CPoint& e, CPoint& f) const override;

protected:
    int LabelsMayShow() const override { return m_nMode != 0; }
};

class COldPointLineRatio : public COldPointRatioBase {
public:
    COldPointLineRatio(COldStyle* style, WORD color);
    // From the definition: along the line from its end point `from`.
    COldPointLineRatio(COldStyle* style, WORD color, COldLine* line, COldPoint* from, int m, int n);
    COldPointLineRatio(COldStyle* style, WORD color, COldLine* line, COldPoint* from, double fraction);
    int ComputePosition(int size, int& x, int& y) const override;
    int LiesOnLine(const COldLine* line) const override;
    void GetLabelRatioGeometry(const COldLabel* label, int& count, CPoint& e, CPoint& f) const override;

protected:
    int LabelReference() const override { return 1; }
    int LabelsMayShow() const override { return m_nMode != 0; }
};

class COldPointCurveRatio : public COldPointRatioBase {
public:
    COldPointCurveRatio(COldStyle* style, WORD color);
    // From the definition: along the curve from `from` in the direction.
    COldPointCurveRatio(COldStyle* style, WORD color, COldCurve* curve, COldPoint* from, int direction, int m, int n);
    COldPointCurveRatio(COldStyle* style, WORD color, COldCurve* curve, COldPoint* from, int direction,
                        double fraction);
    int ComputePosition(int size, int& x, int& y) const override;
    int LiesOnCurve(const COldCurve* curve) const override;
    void DeriveDirection() override { DeriveFromFirst(1); }

protected:
    void Record(COldRecordWalk& walk) override { RecordOnCurve(walk); }
    int LabelReference() const override { return -1; }
};

class COldPointCurveRatioEx : public COldPointRatioBase {
public:
    COldPointCurveRatioEx(COldStyle* style, WORD color);
    // From the definition: along the part of the curve from a to b in the direction.
    COldPointCurveRatioEx(COldStyle* style, WORD color, COldCurve* curve, COldPoint* a, COldPoint* b, int direction,
                          int m, int n);
    COldPointCurveRatioEx(COldStyle* style, WORD color, COldCurve* curve, COldPoint* a, COldPoint* b, int direction,
                          double fraction);
    int ComputePosition(int size, int& x, int& y) const override;
    int LiesOnCurve(const COldCurve* curve) const override;
    // 0 when point 1 comes first in the curve's list, else 1.
    void DeriveDirection() override;

protected:
    void Record(COldRecordWalk& walk) override { RecordOnCurve(walk); }
    int LabelReference() const override { return -1; }
};

// Walking the curve's stored list from its head: 0 when first is met before
// second, else 1 (also for a curve without a list).
int OldOrderDirection(const COldElement* curve, int first, int second);
// 1 when index heads the curve's stored list (also for a curve without one), else 0.
int OldHeadDirection(const COldElement* curve, int index);
