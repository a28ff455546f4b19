// Points at a formula distance from another point: in a stored direction
// (15, 16, 17; 16 and 17 never show their angle label), in the direction
// between two points turned by a stored angle (18), or along an arc about a
// centre (46). Each shows its distance, the polar kinds also their angle.
//
// 18 without its direction points, or whose first direction point gives no
// position, writes nothing and answers 0. 46 whose start lies on its centre
// writes nothing and answers 0; an arc length beyond a thousand turns is
// reduced by a remainder; in a graded size without its references 46 stands
// at its base size's position.
#pragma once

#include "legacy/entities/OldBuiltPoint.h"

#include <utility>

class COldPointPolarBase : public COldPointBuilt {
public:
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double a) { m_dAngle = a, MarkDirty(-1); }
    void GetFormulaAndAngle(COldFormula& distance, double& angle) const {
        distance = GetFormula(0);
        angle = m_dAngle;
    }
    void SetFormulaAndAngle(const COldFormula& distance, double angle) {
        m_dAngle = angle;
        SetFormula(0, distance);
    }
    // The labels become copies of the given ones, still this point's.
    void SetDistanceLabel(const COldLabel& label) { GetLabel(0).Assign(label); }
    void SetAngleLabel(const COldLabel& label) { GetLabel(1).Assign(label); }
    void GetLabelLengthText(const COldLabel* label, std::string& text, CPoint& from, CPoint& to) const override;
    int GetLabelAngleText(const COldLabel* label, std::string& text, CPoint& centre, CPoint& arm1,
                          CPoint& arm2) const override;
    void SetLabelAngle(int label, double angle) override;
    double GetLabelAngle(int) const override { return m_dAngle; }
    COldFormula GetLabelFormula(int) const override { return GetFormula(0); }

protected:
    COldPointPolarBase(COldStyle* style, WORD color, int subKind, std::initializer_list<int> refs);
    void CopyValues(const COldPointBuilt& other) override;
    // The first arm of the angle label at the base size, from the origin.
    virtual CPoint AngleArm(const CPoint& origin) const = 0;

    double m_dAngle = 0.0;
};

class COldPointPolar : public COldPointPolarBase {
public:
    // The whole definition, in the constructor's order; setting works the point out again.
    void SetDefinition(COldPoint* origin, COldFormula distance, double angle);
    void GetDefinition(COldPoint*& origin, COldFormula& distance, double& angle) const {
        origin = Ref(0), distance = GetFormula(0), angle = m_dAngle;
    }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    void UpdateLabels(int show) override;

protected:
    COldPointPolar(COldStyle* style, WORD color, int subKind) : COldPointPolarBase(style, color, subKind, {kPoint}) {}
    CPoint AngleArm(const CPoint& origin) const override;
};

class COldPointPolar15 : public COldPointPolar {
public:
    COldPointPolar15(COldStyle* style, WORD color) : COldPointPolar(style, color, 15) {}
    COldPointPolar15(COldStyle* style, WORD color, COldPoint* origin, COldFormula distance, double angle)
        : COldPointPolar15(style, color) {
        SetDefinition(origin, std::move(distance), angle);
    }
};
class COldPointPolar16 : public COldPointPolar {
public:
    COldPointPolar16(COldStyle* style, WORD color) : COldPointPolar(style, color, 16) {}
    COldPointPolar16(COldStyle* style, WORD color, COldPoint* origin, COldFormula distance, double angle)
        : COldPointPolar16(style, color) {
        SetDefinition(origin, std::move(distance), angle);
    }
};
class COldPointPolar17 : public COldPointPolar {
public:
    COldPointPolar17(COldStyle* style, WORD color) : COldPointPolar(style, color, 17) {}
    COldPointPolar17(COldStyle* style, WORD color, COldPoint* origin, COldFormula distance, double angle)
        : COldPointPolar17(style, color) {
        SetDefinition(origin, std::move(distance), angle);
    }
};

// References: origin, direction points A and B.
class COldPointPolarDir : public COldPointPolarBase {
public:
    COldPointPolarDir(COldStyle* style, WORD color) : COldPointPolarBase(style, color, 18, {kPoint, kPoint, kPoint}) {}
    COldPointPolarDir(COldStyle* style, WORD color, COldPoint* origin, COldFormula distance, COldPoint* a, COldPoint* b,
                      double angle)
        : COldPointPolarDir(style, color) {
        SetDefinition(origin, std::move(distance), a, b, angle);
    }
    void SetDefinition(COldPoint* origin, COldFormula distance, COldPoint* a, COldPoint* b, double angle) {
        Formula(0) = std::move(distance);
        m_dAngle = angle;
        Define({origin, a, b});
    }
    void GetDefinition(COldPoint*& origin, COldFormula& distance, COldPoint*& a, COldPoint*& b, double& angle) const {
        origin = Ref(0), distance = GetFormula(0), a = Ref(1), b = Ref(2), angle = m_dAngle;
    }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint AngleArm(const CPoint& origin) const override;
};

// References: centre, start point.
class COldPointArcDistance : public COldPointBuilt {
public:
    COldPointArcDistance(COldStyle* style, WORD color);
    COldPointArcDistance(COldStyle* style, WORD color, COldPoint* centre, COldPoint* start, int direction,
                         COldFormula length);
    void SetDefinition(COldPoint* centre, COldPoint* start, int direction, COldFormula length);
    void GetDefinition(COldPoint*& centre, COldPoint*& start, int& direction, COldFormula& length) const {
        centre = Ref(0), start = Ref(1), direction = m_nDirection, length = GetFormula(0);
    }
    int GetDirection() const { return m_nDirection; }
    void SetDistanceLabel(const COldLabel& label) { GetLabel(0).Assign(label); }
    int Load(CArchive& ar) override { return LoadColourAlways(ar); }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    void GetLabelLengthText(const COldLabel* label, std::string& text, CPoint& from, CPoint& to) const override;
    // The signed turn at a size (radians; 0 without a radius).
    double GetSweepAngle(int size) const;

protected:
    int LabelReference() const override { return 1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    // The arc length reduced to at most one turn of the circle of radius r.
    static double Reduced(double length, double r);
    int m_nDirection = 1;
};
