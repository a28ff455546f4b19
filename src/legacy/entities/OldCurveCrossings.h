// The points where two circles cross (10), where a line meets a curve (11),
// where two curves cross (12), at a distance along a curve's tangent (37) and
// where a common tangent of two circles touches the first (48); and the frame
// these and the ray points share (a point whose parametric flag an open
// spline cleared keeps its stored positions away from the base size).
//
// Where a graded size has no answer, 10, 11 and 12 take the base size's with
// result 0. 48 needs two arcs or circles and a real tangent: without them it
// writes nothing and answers 0.
#pragma once

#include "legacy/entities/OldBuiltPoint.h"

struct CCurveTangent;
class COldLine;

class COldPointOnCurves : public COldPointBuilt {
protected:
    using COldPointBuilt::COldPointBuilt;
    // Not parametric and away from the base size: the stored position, the
    // size clean (1); else 0.
    int StoredAwayFromBase(int size, int& x, int& y) const;
    // The full polyline of a curve at a size, closed by its first point when
    // asked and the curve is closed: 1 when built.
    static int CurvePolyline(const COldCurve* curve, int size, int closeIt, CPointList& out);
    // The tangent of a curve at a point's position (the style's scale).
    int TangentOf(const COldCurve* curve, const COldPoint* touch, int size, CCurveTangent& out) const;
};

class COldPointCircleCircle : public COldPointOnCurves {
public:
    COldPointCircleCircle(COldStyle* style, WORD color);
    COldPointCircleCircle(COldStyle* style, WORD color, COldPoint* centre1, COldFormula radius1, COldPoint* centre2,
                          COldFormula radius2, int choice);
    // The whole definition, in the constructor's order; setting works the point out again.
    void SetDefinition(COldPoint* centre1, COldFormula radius1, COldPoint* centre2, COldFormula radius2, int choice);
    void GetDefinition(COldPoint*& centre1, COldFormula& radius1, COldPoint*& centre2, COldFormula& radius2,
                       int& choice) const;
    int GetChoice() const { return m_nChoice; }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;

protected:
    int LabelReference() const override { return -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nChoice = 0;
};

class COldPointLineCurve : public COldPointOnCurves {
public:
    COldPointLineCurve(COldStyle* style, WORD color);
    COldPointLineCurve(COldStyle* style, WORD color, COldLine* line, COldCurve* curve, int crossing);
    void SetDefinition(COldLine* line, COldCurve* curve, int crossing);
    void GetDefinition(COldLine*& line, COldCurve*& curve, int& crossing) const;
    int GetCrossing() const { return m_nCrossing; }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override { return RefIs(0, line); }
    int LiesOnCurve(const COldCurve* curve) const override { return RefIs(1, curve); }
    int IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const override;
    int IsDisplayed() const override;

protected:
    int LabelReference() const override { return -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nCrossing = 1;
};

class COldPointCurveCurve : public COldPointOnCurves {
public:
    COldPointCurveCurve(COldStyle* style, WORD color);
    COldPointCurveCurve(COldStyle* style, WORD color, COldCurve* first, COldCurve* second, int crossing);
    void SetDefinition(COldCurve* first, COldCurve* second, int crossing);
    void GetDefinition(COldCurve*& first, COldCurve*& second, int& crossing) const;
    int GetCrossing() const { return m_nCrossing; }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnCurve(const COldCurve* curve) const override { return RefIs(0, curve) || RefIs(1, curve); }
    int IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const override;
    int IsDisplayed() const override;

protected:
    int LabelReference() const override { return -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    // The crossings of both polylines at a size: 1 when both were built.
    int Crossings(int size, CPointList& out) const;
    int m_nCrossing = 1;
};

class COldPointCurveChord : public COldPointOnCurves {
public:
    COldPointCurveChord(COldStyle* style, WORD color);
    COldPointCurveChord(COldStyle* style, WORD color, COldCurve* curve, COldPoint* touch, int side,
                        COldFormula distance);
    void SetDefinition(COldCurve* curve, COldPoint* touch, int side, COldFormula distance);
    void GetDefinition(COldCurve*& curve, COldPoint*& touch, int& side, COldFormula& distance) const;
    int GetSide() const { return m_nSide; }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    void GetLabelLengthText(const COldLabel* label, std::string& text, CPoint& from, CPoint& to) const override;

protected:
    int LabelReference() const override { return 1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nSide = 1;
};

class COldPointCircleTangent : public COldPointOnCurves {
public:
    COldPointCircleTangent(COldStyle* style, WORD color);
    COldPointCircleTangent(COldStyle* style, WORD color, COldCurve* circle1, COldCurve* circle2, int side1, int side2);
    void SetDefinition(COldCurve* circle1, COldCurve* circle2, int side1, int side2);
    void GetDefinition(COldCurve*& circle1, COldCurve*& circle2, int& side1, int& side2) const;
    int Load(CArchive& ar) override { return LoadColourAlways(ar); }
    int ComputePosition(int size, int& x, int& y) const override;
    void Record(COldRecordWalk& walk) override;
    int LiesOnLine(const COldLine* line) const override;
    int LiesOnCurve(const COldCurve* curve) const override { return RefIs(0, curve); }
    int IsIntersectionOf(const COldElement* a, const COldElement* b, int x, int y) const override;

protected:
    int LabelReference() const override { return -1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nSide1 = 1;
    int m_nSide2 = 1;
};

// The circle of an arc or circle (sub-kinds 3, 4, 7, 8) at a size: 1 and
// its centre and whole-unit radius; 0 for another curve or none.
int OldCircleOf(const COldCurve* curve, int size, CPoint& centre, int& radius);
