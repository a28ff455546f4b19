// The points placed with a drafting curve: on the curve where a perpendicular
// through a point crosses it (sub-kind 39), where a line through a point at
// an angle or along a turned direction crosses it (40-43), along a circle by
// an arc length (46), where the tangent of a curve at a touch point meets
// another curve (44) or a line (45) or reaches a distance (37), and the
// linked points that are never computed (23-25). None has a point head.
#pragma once

#include "template/TplFormula.h"
#include "template/elements/TplLabel.h"
#include "template/points/TplPointFormulas.h"

// Declarations are enough here, since the two classes appear only behind pointers.
class CTplCurve;
class CTplLine;

// The direction is given by two points of which only the difference counts: moving both by the
// same amount leaves the crossing line where it is.
class CTplPointPerpCurve : public CTplPointConstruction {
public:
    // Leaves the references null, as needed before Load. Until they are filled in,
    // ConstructPosition returns 0.
    CTplPointPerpCurve(CTplStyle* style, WORD color) : CTplPointConstruction(39, style, color) {}
    CTplPointPerpCurve(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom, CTplPoint* dirTo,
                       CTplCurve* curve, int occurrence);

    int IsOnCurve(const CTplElement* curve) const override;
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    // Each pair joins a pointer with the index read for it from a file. A new reference has to be
    // added here as well as in Load and Store.
    std::vector<SReference> References() override {
        return {{&m_pThrough, &m_nIdxThrough}, {&m_pDirFrom, &m_nIdxDirFrom}, {&m_pDirTo, &m_nIdxDirTo},
                {&m_pCurve, &m_nIdxCurve}};
    }
    // Returns 1 both for a true crossing and for the substitute on a miss. It returns 0 when a
    // reference is missing or the curve has no points.
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pThrough = nullptr;
    CTplPoint* m_pDirFrom = nullptr;
    CTplPoint* m_pDirTo = nullptr;
    CTplCurve* m_pCurve = nullptr;
    // Chooses among several crossings of the same line with the curve, counted along the polyline.
    int m_nOccurrence = 1;
    // The indices are filled by Load. Store does not use them but works them out afresh from the
    // pointers.
    int m_nIdxThrough = -1;
    int m_nIdxDirFrom = -1;
    int m_nIdxDirTo = -1;
    int m_nIdxCurve = -1;
};

// Sub-kinds 40, 41 and 42; never made itself.
class CTplPointAngleCurve : public CTplPointFormulas {
public:
    // The derived class supplies its kind and starting angle. References stay null until
    // SetConstruction or a load fills them.
    CTplPointAngleCurve(int subKind, CTplStyle* style, WORD color, double angle)
        : CTplPointFormulas(subKind, style, color), m_dAngle(angle) {}

    // Replaces the whole construction and recomputes. For kinds 41 and 42 the angle passed must be
    // 90 or 0 respectively: their records do not hold it, so another value would not survive
    // saving and loading.
    void SetConstruction(CTplPoint* through, double angle, CTplCurve* curve, int occurrence);
    double GetAngle() const { return m_dAngle; }
    int IsOnCurve(const CTplElement* curve) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override { return {{&m_pThrough, &m_nIdxThrough}, {&m_pCurve, &m_nIdxCurve}}; }
    // The angle is a plain number and not a formula, so there is nothing to list.
    std::vector<CTplFormula*> Formulas() override { return {}; }
    // Returns 1 only when this size has the crossing itself. With 0, x and y may hold the base
    // size's crossing instead.
    int ConstructPosition(int size, int& x, int& y) override;
    int LoadFixedAngle(CArchive& ar);
    int StoreFixedAngle(CArchive& ar) const;
    // Expects a new object of the same kind, fills it from this one and returns the same pointer.
    CTplElement* CloneInto(CTplPointAngleCurve* copy) const;

    CTplPoint* m_pThrough = nullptr;
    // In degrees from the x axis. Only kind 40 offers a label through which it can be changed.
    double m_dAngle = 0.0;
    CTplCurve* m_pCurve = nullptr;
    int m_nOccurrence = 1;
    int m_nIdxThrough = -1;
    int m_nIdxCurve = -1;
};

// The kind with a free angle: it stores the angle, shows it in a label and accepts a new value
// through that label.
class CTplPointAngleCurve40 : public CTplPointAngleCurve {
public:
    CTplPointAngleCurve40(CTplStyle* style, WORD color);
    CTplPointAngleCurve40(CTplStyle* style, WORD color, CTplPoint* through, double angle, CTplCurve* curve,
                          int occurrence);

    CTplLabel& GetLabel() { return m_label; }
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ShowLabels(int show) override;
    void SetLabelValue(const CTplLabel* label, double value) override;
    // There is just one label, so the argument is not looked at.
    double GetLabelValue(const CTplLabel*) const override { return m_dAngle; }
    void GetLabelAngle(const CTplLabel* label, std::string& text, CPoint& a, CPoint& b, CPoint& c, int& flag) override;

protected:
    // Returns the address of a member, which is valid only as long as the point exists.
    std::vector<CTplLabel*> Labels() override { return {&m_label}; }

private:
    CTplLabel m_label;
};

// 90 degrees: parallel to the y axis.
class CTplPointAngleCurve41 : public CTplPointAngleCurve {
public:
    CTplPointAngleCurve41(CTplStyle* style, WORD color) : CTplPointAngleCurve(41, style, color, 90.0) {}
    // The new object already has its 90 degrees; CloneInto then passes on this object's angle
    // together with the references.
    CTplElement* Clone() const override { return CloneInto(new CTplPointAngleCurve41(GetStyle(), GetColor())); }
    int Load(CArchive& ar) override { return LoadFixedAngle(ar); }
    int Store(CArchive& ar) const override { return StoreFixedAngle(ar); }
};

// 0 degrees: parallel to the x axis.
class CTplPointAngleCurve42 : public CTplPointAngleCurve {
public:
    CTplPointAngleCurve42(CTplStyle* style, WORD color) : CTplPointAngleCurve(42, style, color, 0.0) {}
    // Making the object here and not in the base keeps the copy's class and kind the same as the
    // original's.
    CTplElement* Clone() const override { return CloneInto(new CTplPointAngleCurve42(GetStyle(), GetColor())); }
    int Load(CArchive& ar) override { return LoadFixedAngle(ar); }
    int Store(CArchive& ar) const override { return StoreFixedAngle(ar); }
};

// The line runs parallel to the direction dirFrom to dirTo, turned by the angle: 0 keeps it
// parallel, 90 makes it perpendicular. Unlike kind 39, a line that misses the curve is a failure
// here, and the curve is not extended.
class CTplPointRotDirCurve : public CTplPointFormulas {
public:
    // Sets up the label but leaves the references null; the longer constructor delegates to this
    // one.
    CTplPointRotDirCurve(CTplStyle* style, WORD color);
    CTplPointRotDirCurve(CTplStyle* style, WORD color, CTplPoint* through, CTplPoint* dirFrom, CTplPoint* dirTo,
                         double angle, CTplCurve* curve, int occurrence);

    CTplLabel& GetLabel() { return m_label; }
    int IsOnCurve(const CTplElement* curve) const override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ShowLabels(int show) override;
    void SetLabelValue(const CTplLabel* label, double value) override;
    double GetLabelValue(const CTplLabel*) const override { return m_dAngle; }
    void GetLabelAngle(const CTplLabel* label, std::string& text, CPoint& a, CPoint& b, CPoint& c, int& flag) override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pThrough, &m_nIdxThrough}, {&m_pDirFrom, &m_nIdxDirFrom}, {&m_pDirTo, &m_nIdxDirTo},
                {&m_pCurve, &m_nIdxCurve}};
    }
    std::vector<CTplFormula*> Formulas() override { return {}; }
    std::vector<CTplLabel*> Labels() override { return {&m_label}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pThrough = nullptr;
    CTplPoint* m_pDirFrom = nullptr;
    CTplPoint* m_pDirTo = nullptr;
    // In degrees, counted from the direction between the two points and not from the x axis.
    double m_dAngle = 0.0;
    CTplCurve* m_pCurve = nullptr;
    int m_nOccurrence = 1;
    CTplLabel m_label;
    int m_nIdxThrough = -1;
    int m_nIdxDirFrom = -1;
    int m_nIdxDirTo = -1;
    int m_nIdxCurve = -1;
};

// Sub-kinds 46 and 37: a length formula, shown by a distance label from a
// reference point of the construction to the point.
class CTplPointFormulaDistance : public CTplPointFormulas {
public:
    CTplPointFormulaDistance(int subKind, CTplStyle* style, WORD color);

    CTplLabel& GetLabel() { return m_label; }
    void ShowLabels(int show) override;
    void SetLabelFormula(const CTplLabel* label, CTplFormula formula) override;
    CTplFormula GetLabelFormula(const CTplLabel* label) const override;
    void GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to) override;

protected:
    // Where the label's line starts.
    virtual CTplPoint* LabelFrom() const = 0;
    // Hands out the formula itself and not a copy, so changes made through the pointer take effect
    // in this point.
    std::vector<CTplFormula*> Formulas() override { return {&m_formula}; }
    std::vector<CTplLabel*> Labels() override { return {&m_label}; }
    // The formula's and the label's records, and their copy from another style.
    void LoadFormulaAndLabel(CArchive& ar);
    // Must write in the order in which LoadFormulaAndLabel reads: the formula, then the label.
    void StoreFormulaAndLabel(CArchive& ar) const;
    void CopyFormulaAndLabel(const CTplPointFormulaDistance& from);

    // Evaluated anew for the size being computed, so the length may differ between sizes.
    CTplFormula m_formula;
    CTplLabel m_label;
};

// The start point fixes both the radius and the angle at which the arc begins. Lengths over one
// lap are reduced by whole laps, so the point ends where the rest of the length leads.
class CTplPointArcDistance : public CTplPointFormulaDistance {
public:
    CTplPointArcDistance(CTplStyle* style, WORD color);
    // sweep 1 walks towards decreasing direction angles, 0 towards increasing ones.
    CTplPointArcDistance(CTplStyle* style, WORD color, CTplPoint* centre, CTplPoint* start, const CTplFormula& length,
                         int sweep);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pCentre, &m_nIdxCentre}, {&m_pArcStart, &m_nIdxArcStart}};
    }
    // The label's line is straight from the arc's start to the point, although the length it shows
    // is measured along the arc.
    CTplPoint* LabelFrom() const override { return m_pArcStart; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pCentre = nullptr;
    CTplPoint* m_pArcStart = nullptr;
    // Any value other than 0 counts as 1 when the angle's sign is chosen.
    int m_nSweep = 1;
    int m_nIdxCentre = -1;
    int m_nIdxArcStart = -1;
};

// The tangent of a curve at a touch point on it, which sub-kinds 44, 45 and
// 37 share (geometry/PointConstructions.h).
using CTplTangent = CCurveTangent;

// 1 with the tangent; 0 when there is none (R off the curve, or both samples
// at R): the point then sits on R.
int TangentAt(CTplCurve* curve, CTplPoint* touch, int size, CTplTangent& out);

// Works with two curves: one gives the tangent at the touch point, and the other is cut by it.
// IsOnCurve answers yes for the second one only.
class CTplPointCurvePoint44 : public CTplPointConstruction {
public:
    CTplPointCurvePoint44(CTplStyle* style, WORD color) : CTplPointConstruction(44, style, color) {}
    CTplPointCurvePoint44(CTplStyle* style, WORD color, CTplCurve* tangentCurve, CTplPoint* touch, CTplCurve* curve,
                          int occurrence);

    int IsOnCurve(const CTplElement* curve) const override;
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pTangentCurve, &m_nIdxTangentCurve}, {&m_pTouchPoint, &m_nIdxTouchPoint}, {&m_pCurve, &m_nIdxCurve}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplCurve* m_pTangentCurve = nullptr;
    CTplPoint* m_pTouchPoint = nullptr;
    CTplCurve* m_pCurve = nullptr;
    // A tangent can cut the other curve several times, so the choice is kept with the construction
    // and stored.
    int m_nOccurrence = 1;
    int m_nIdxTangentCurve = -1;
    int m_nIdxTouchPoint = -1;
    int m_nIdxCurve = -1;
};

// The line is treated as endless, so the point may lie beyond its drawn ends. IsOnLine still
// answers yes, as it compares only the reference.
class CTplPointCurvePoint45 : public CTplPointConstruction {
public:
    CTplPointCurvePoint45(CTplStyle* style, WORD color) : CTplPointConstruction(45, style, color) {}
    CTplPointCurvePoint45(CTplStyle* style, WORD color, CTplCurve* tangentCurve, CTplPoint* touch, CTplLine* line);

    int IsOnLine(const CTplElement* line) const override;
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pTangentCurve, &m_nIdxTangentCurve}, {&m_pTouchPoint, &m_nIdxTouchPoint}, {&m_pLine, &m_nIdxLine}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplCurve* m_pTangentCurve = nullptr;
    CTplPoint* m_pTouchPoint = nullptr;
    CTplLine* m_pLine = nullptr;
    int m_nIdxTangentCurve = -1;
    int m_nIdxTouchPoint = -1;
    int m_nIdxLine = -1;
};

// Takes the two places on the tangent at the formula's distance from the touch point and keeps the
// one on the wanted side. A negative distance changes the side.
class CTplPointTangentDistance : public CTplPointFormulaDistance {
public:
    CTplPointTangentDistance(CTplStyle* style, WORD color);
    // forward 1: ahead of the touch point in the curve's direction, 0 behind it.
    CTplPointTangentDistance(CTplStyle* style, WORD color, CTplCurve* tangentCurve, CTplPoint* touch, int forward,
                             const CTplFormula& distance);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pTangentCurve, &m_nIdxTangentCurve}, {&m_pTouchPoint, &m_nIdxTouchPoint}};
    }
    CTplPoint* LabelFrom() const override { return m_pTouchPoint; }
    // Returns 0 only when a reference is missing. Without a tangent, or without a hit, the point
    // is put on the touch point and the result is 1.
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplCurve* m_pTangentCurve = nullptr;
    CTplPoint* m_pTouchPoint = nullptr;
    // Nonzero means ahead. It is written to the file as it stands, between the indices and the
    // formula.
    int m_bForward = 1;
    int m_nIdxTangentCurve = -1;
    int m_nIdxTouchPoint = -1;
};

// Sub-kinds 23, 24 and 25: linked to two elements of any kind and never
// computed; a curve through them may store places for them in other sizes.
class CTplPointLinked : public CTplPointConstruction {
public:
    // The kind comes from the caller, since this one class stands for several kinds. Neither
    // constructor starts a recomputation.
    CTplPointLinked(int subKind, CTplStyle* style, WORD color) : CTplPointConstruction(subKind, style, color) {}
    CTplPointLinked(int subKind, CTplStyle* style, WORD color, CTplElement* first, CTplElement* second,
                    int occurrence);

    // No position, nothing cleared: result 0 and the cached place stays.
    int ComputePosition(int size, int& x, int& y) override;
    int IsFixed() const override { return 0; }
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;
    // With 0 from the hit test and both picks, and empty drawing methods below, the point can be
    // neither seen nor picked.
    int HitTest(int, int, double, int, CPoint*, double*) override { return 0; }
    int PickHandle(int, int, double, int, CTplElement**, double*) override { return 0; }
    int PickDefiningPoint(int, int, double, int, CTplElement**, double*) override { return 0; }
    void Draw(int, CDC*, const CViewTransform&) override {}
    void Plot(int, CPlotJob*, const CViewTransform&) override {}
    void DrawHighlight(int, CDC*, const CViewTransform&) override {}
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override { return {{&m_pFirst, &m_nIdxFirst}, {&m_pSecond, &m_nIdxSecond}}; }
    // ComputePosition already answers 0 by itself; this gives the same answer to a direct call.
    int ConstructPosition(int, int&, int&) override { return 0; }

private:
    // Typed as general elements and not as points, because the links may lead to any kind.
    CTplElement* m_pFirst = nullptr;
    CTplElement* m_pSecond = nullptr;
    // Carried through Load, Store, Clone and CopyFrom, but not used in any computation of this
    // class. It starts at 0, not at 1 as in the computed kinds.
    int m_nOccurrence = 0;
    int m_nIdxFirst = -1;
    int m_nIdxSecond = -1;
};
