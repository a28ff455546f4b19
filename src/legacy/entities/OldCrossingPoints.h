// The points where two straight constructions meet: two lines (9), the foot
// of a perpendicular (19), a line and a circle of formula radius (21), a
// horizontal and a vertical through two points (22), a line and the
// perpendicular through a point to a direction (28), a line and the line
// through a point at an angle (29; 30 at 90 degrees, 31 at 0), and a line and
// the parallel through a point to a turned direction (32).
//
// Where the meeting fails in a graded size, 9, 21 and 28 take the base size's
// answer with result 0; 21 at the base size without a meeting stands at the
// line's first end point with result 1. Angle texts are the negated angle in
// fixed notation without trailing zeros, whatever the locale.
#pragma once

#include "legacy/entities/OldBuiltPoint.h"

class COldLine;

class COldPointLineLine : public COldPointBuilt {
public:
    COldPointLineLine(COldStyle* style, WORD color);
    // The definition constructors take every reference and value in record order.
    COldPointLineLine(COldStyle* style, WORD color, COldLine* a, COldLine* b);
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override;
    int IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const override;
    int IsDisplayed() const override;

protected:
    int LabelReference() const override { return -1; }
};

class COldPointFoot : public COldPointBuilt {
public:
    COldPointFoot(COldStyle* style, WORD color);
    COldPointFoot(COldStyle* style, WORD color, COldPoint* p, COldPoint* a, COldPoint* b);
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override;

protected:
    int LabelReference() const override { return -1; }
};

class COldPointLineCircle : public COldPointBuilt {
public:
    COldPointLineCircle(COldStyle* style, WORD color);
    COldPointLineCircle(COldStyle* style, WORD color, COldPoint* centre, COldLine* line, COldFormula radius,
                        int choice);
    int GetChoice() const { return m_nChoice; }
    void SetChoice(int choice) { m_nChoice = choice, DefinitionChanged(); }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override { return RefIs(1, line); }
    void GetLabelLengthText(const COldLabel* label, std::string& text, CPoint& e, CPoint& f) const override;

protected:
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nChoice = 1;
};

class COldPointCorner : public COldPointBuilt {
public:
    COldPointCorner(COldStyle* style, WORD color);
    COldPointCorner(COldStyle* style, WORD color, COldPoint* a, int horizontalA, COldPoint* b, int horizontalB);
    // Whether the line through each point runs horizontally (else vertically).
    void GetDirections(int& horizontalA, int& horizontalB) const { horizontalA = m_bHorizontalA, horizontalB = m_bHorizontalB; }
    void SetDirections(int horizontalA, int horizontalB) {
        m_bHorizontalA = horizontalA, m_bHorizontalB = horizontalB, DefinitionChanged();
    }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;

protected:
    int LabelReference() const override { return -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_bHorizontalA = 0;
    int m_bHorizontalB = 0;
};

class COldPointParallelLine : public COldPointBuilt {
public:
    COldPointParallelLine(COldStyle* style, WORD color);
    COldPointParallelLine(COldStyle* style, WORD color, COldPoint* p, COldPoint* d1, COldPoint* d2, COldLine* line);
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override { return RefIs(3, line); }

protected:
    int LabelReference() const override { return -1; }

private:
    // Steps 1-4 at one size of positions: 1 and the meeting, or 0.
    int Meet(int size, CPoint& out) const;
};

// The angle kinds' shared frame (never made by itself: its own record reads nothing).
class COldPointAngleLine : public COldPointBuilt {
public:
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double a) { m_dAngle = a, DefinitionChanged(); }
    // The frame itself reads and writes nothing.
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override { return RefIs(1, line); }
    int GetLabelAngleText(const COldLabel* label, std::string& text, CPoint& centre, CPoint& arm1,
                          CPoint& arm2) const override;
    void SetLabelAngle(int, double angle) override { SetAngle(angle); }
    double GetLabelAngle(int) const override { return m_dAngle; }

protected:
    COldPointAngleLine(COldStyle* style, WORD color, int subKind, double angle, int labelled);
    int LabelReference() const override { return GetLabelCount() ? 0 : -1; }
    void CopyValues(const COldPointBuilt& other) override;

    double m_dAngle;
};

class COldPointAngleLine29 : public COldPointAngleLine {
public:
    COldPointAngleLine29(COldStyle* style, WORD color) : COldPointAngleLine(style, color, 29, 0.0, 1) {}
    COldPointAngleLine29(COldStyle* style, WORD color, double angle, COldPoint* p, COldLine* line);
};
class COldPointAngleLine30 : public COldPointAngleLine {
public:
    COldPointAngleLine30(COldStyle* style, WORD color) : COldPointAngleLine(style, color, 30, 90.0, 0) {}
    COldPointAngleLine30(COldStyle* style, WORD color, COldPoint* p, COldLine* line);
};
class COldPointAngleLine31 : public COldPointAngleLine {
public:
    COldPointAngleLine31(COldStyle* style, WORD color) : COldPointAngleLine(style, color, 31, 0.0, 0) {}
    COldPointAngleLine31(COldStyle* style, WORD color, COldPoint* p, COldLine* line);
};

class COldPointRotDirLine : public COldPointBuilt {
public:
    COldPointRotDirLine(COldStyle* style, WORD color);
    COldPointRotDirLine(COldStyle* style, WORD color, double angle, COldPoint* p, COldPoint* d1, COldPoint* d2,
                        COldLine* line);
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double a) { m_dAngle = a, DefinitionChanged(); }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override { return RefIs(3, line); }
    int GetLabelAngleText(const COldLabel* label, std::string& text, CPoint& centre, CPoint& arm1,
                          CPoint& arm2) const override;
    void SetLabelAngle(int, double angle) override { SetAngle(angle); }
    double GetLabelAngle(int) const override { return m_dAngle; }

protected:
    void CopyValues(const COldPointBuilt& other) override;

private:
    double m_dAngle = 0.0;
};

// The negated angle as a label shows it: fixed notation, no trailing zeros.
std::string OldAngleText(double angle);
