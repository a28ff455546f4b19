// The points where a straight line through a point meets a curve or a line:
// perpendicular to a direction (39), at a stored angle (40; 41 vertical, 42
// horizontal, whatever the file held), parallel to a turned direction (43),
// and a curve's tangent at a point of it meeting a second curve (44) or the
// unbounded line of a line element (45).
//
// 39, 43 and 44 meet a closed curve on its closing segment too; 40-42 do not.
// 39 always places a point (on the continued nearer end chord, else at that
// end); in graded sizes without a crossing 40-43 take the base size's
// crossing and 44, 45 the base size's position, with result 0. A point that
// writes nothing keeps its cached position. Angle labels show the negated
// angle without trailing zeros, whatever the locale.
#pragma once

#include "legacy/entities/OldCurveCrossings.h"

class COldPointParallelCurve : public COldPointOnCurves {
public:
    COldPointParallelCurve(COldStyle* style, WORD color);
    COldPointParallelCurve(COldStyle* style, WORD color, COldPoint* origin, COldPoint* from, COldPoint* to,
                           COldCurve* curve, int crossing);
    // The whole definition, in the constructor's order; setting works the point out again.
    void SetDefinition(COldPoint* origin, COldPoint* from, COldPoint* to, COldCurve* curve, int crossing);
    void GetDefinition(COldPoint*& origin, COldPoint*& from, COldPoint*& to, COldCurve*& curve, int& crossing) const;
    int Load(CArchive& ar) override { return LoadColourAlways(ar); }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnCurve(const COldCurve* curve) const override { return RefIs(3, curve); }
    int IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const override;

protected:
    int LabelReference() const override { return -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nCrossing = 1;
};

// The frame of 40, 41 and 42 (never made by itself: its own record reads nothing).
class COldPointAngleCurve : public COldPointOnCurves {
public:
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double a) { m_dAngle = a, MarkDirty(-1); }
    // 41 and 42 keep their fixed angle whatever is given.
    void SetDefinition(COldPoint* origin, double angle, COldCurve* curve, int crossing);
    void GetDefinition(COldPoint*& origin, double& angle, COldCurve*& curve, int& crossing) const;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnCurve(const COldCurve* curve) const override { return RefIs(1, curve); }
    int GetLabelAngleText(const COldLabel* label, std::string& text, CPoint& centre, CPoint& arm1,
                          CPoint& arm2) const override;
    // The label's angle: no size is marked dirty.
    void SetLabelAngle(int, double angle) override { m_dAngle = angle; }
    double GetLabelAngle(int) const override { return m_dAngle; }

protected:
    COldPointAngleCurve(COldStyle* style, WORD color, int subKind, double angle, int labelled);
    int LabelReference() const override { return GetLabelCount() ? 0 : -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    // The crossings of the line through the origin's position at `through`
    // with the curve's polyline at `at`.
    int Cross(int through, int at, int& x, int& y) const;
    double m_dAngle;
    int m_nCrossing = 1;
};

class COldPointAngleCurve40 : public COldPointAngleCurve {
public:
    COldPointAngleCurve40(COldStyle* style, WORD color) : COldPointAngleCurve(style, color, 40, 0.0, 1) {}
    COldPointAngleCurve40(COldStyle* style, WORD color, COldPoint* origin, double angle, COldCurve* curve, int crossing)
        : COldPointAngleCurve(style, color, 40, angle, 1) {
        SetDefinition(origin, angle, curve, crossing);
    }
};
class COldPointAngleCurve41 : public COldPointAngleCurve {
public:
    COldPointAngleCurve41(COldStyle* style, WORD color) : COldPointAngleCurve(style, color, 41, 90.0, 0) {}
    COldPointAngleCurve41(COldStyle* style, WORD color, COldPoint* origin, COldCurve* curve, int crossing)
        : COldPointAngleCurve41(style, color) {
        SetDefinition(origin, 90.0, curve, crossing);
    }
};
class COldPointAngleCurve42 : public COldPointAngleCurve {
public:
    COldPointAngleCurve42(COldStyle* style, WORD color) : COldPointAngleCurve(style, color, 42, 0.0, 0) {}
    COldPointAngleCurve42(COldStyle* style, WORD color, COldPoint* origin, COldCurve* curve, int crossing)
        : COldPointAngleCurve42(style, color) {
        SetDefinition(origin, 0.0, curve, crossing);
    }
};

class COldPointRotDirCurve : public COldPointOnCurves {
public:
    COldPointRotDirCurve(COldStyle* style, WORD color);
    COldPointRotDirCurve(COldStyle* style, WORD color, COldPoint* origin, COldPoint* pivot, COldPoint* direction,
                         double angle, COldCurve* curve, int crossing);
    void SetDefinition(COldPoint* origin, COldPoint* pivot, COldPoint* direction, double angle, COldCurve* curve,
                       int crossing);
    void GetDefinition(COldPoint*& origin, COldPoint*& pivot, COldPoint*& direction, double& angle, COldCurve*& curve,
                       int& crossing) const;
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double a) { m_dAngle = a; }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnCurve(const COldCurve* curve) const override { return RefIs(3, curve); }
    int GetLabelAngleText(const COldLabel* label, std::string& text, CPoint& centre, CPoint& arm1,
                          CPoint& arm2) const override;
    void SetLabelAngle(int, double angle) override { m_dAngle = angle; }
    double GetLabelAngle(int) const override { return m_dAngle; }

protected:
    void CopyValues(const COldPointBuilt& other) override;

private:
    double m_dAngle = 0.0;
    int m_nCrossing = 1;
};

class COldPointCurvePoint44 : public COldPointOnCurves {
public:
    COldPointCurvePoint44(COldStyle* style, WORD color);
    COldPointCurvePoint44(COldStyle* style, WORD color, COldCurve* curve, COldPoint* touch, COldCurve* target,
                          int crossing);
    void SetDefinition(COldCurve* curve, COldPoint* touch, COldCurve* target, int crossing);
    void GetDefinition(COldCurve*& curve, COldPoint*& touch, COldCurve*& target, int& crossing) const;
    int Load(CArchive& ar) override { return LoadColourAlways(ar); }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnCurve(const COldCurve* curve) const override { return RefIs(2, curve); }
    int IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const override;

protected:
    int LabelReference() const override { return -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nCrossing = 1;
};

class COldPointCurvePoint45 : public COldPointOnCurves {
public:
    COldPointCurvePoint45(COldStyle* style, WORD color);
    COldPointCurvePoint45(COldStyle* style, WORD color, COldCurve* curve, COldPoint* touch, COldLine* line);
    void SetDefinition(COldCurve* curve, COldPoint* touch, COldLine* line);
    void GetDefinition(COldCurve*& curve, COldPoint*& touch, COldLine*& line) const;
    int Load(CArchive& ar) override { return LoadColourAlways(ar); }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override { return RefIs(2, line); }
    int IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const override;

protected:
    int LabelReference() const override { return -1; }
};
