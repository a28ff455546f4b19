// The point constructions at a distance and an angle, and at right angles:
// sub-kinds 15-17 (a formula distance from a point in a stored direction; 16
// and 17 never show the angle label), 18 (in the direction of two points
// turned by a stored angle), 19 (the foot of a perpendicular), 21 (a crossing
// of a line with a circle of formula radius) and 22 (the corner of a
// horizontal and a vertical line through two points).
#pragma once

#include "template/points/TplPointFormulas.h"

#include <string>

class CTplLine;

class CTplPointPolar : public CTplPointFormulas {
public:
    CTplPointPolar(int subKind, CTplStyle* style, WORD color);

    void SetConstruction(CTplPoint* reference, const CTplFormula& distance, double angle);
    double GetAngle() const { return m_dAngle; }
    const CTplLabel& GetDistanceLabel() const { return m_labelDistance; }
    const CTplLabel& GetAngleLabel() const { return m_labelAngle; }

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ShowLabels(int show) override;
    void SetLabelFormula(const CTplLabel* label, CTplFormula formula) override;
    void SetLabelValue(const CTplLabel* label, double value) override;
    CTplFormula GetLabelFormula(const CTplLabel*) const override { return m_distance; }
    double GetLabelValue(const CTplLabel*) const override { return m_dAngle; }
    void GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to) override;
    void GetLabelAngle(const CTplLabel* label, std::string& text, CPoint& vertex, CPoint& zero, CPoint& at,
                       int& positive) override;

protected:
    std::vector<SReference> References() override { return {{&m_pReference, &m_nIdxReference}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    std::vector<CTplFormula*> Formulas() override { return {&m_distance}; }
    std::vector<CTplLabel*> Labels() override { return {&m_labelDistance, &m_labelAngle}; }
    // The head, references, distance, angle and labels of a point of another style.
    void CopyPolar(const CTplPointPolar& from);
    // Where the angle is counted from: +x, or sub-kind 18's direction.
    virtual CPoint ZeroDirection(const CPoint& vertex, int base);

    CTplPoint* m_pReference = nullptr;
    CTplFormula m_distance;
    double m_dAngle = 0.0;
    CTplLabel m_labelDistance;
    CTplLabel m_labelAngle;
    int m_nIdxReference = -1;
};

class CTplPointPolarDir : public CTplPointPolar {
public:
    CTplPointPolarDir(CTplStyle* style, WORD color) : CTplPointPolar(18, style, color) {}

    void SetDirection(CTplPoint* first, CTplPoint* second);
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override { return {{&m_pReference, &m_nIdxReference}, {&m_pDirection1, &m_nIdxDirection1}, {&m_pDirection2, &m_nIdxDirection2}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    CPoint ZeroDirection(const CPoint& vertex, int base) override;

private:
    CTplPoint* m_pDirection1 = nullptr;
    CTplPoint* m_pDirection2 = nullptr;
    int m_nIdxDirection1 = -1;
    int m_nIdxDirection2 = -1;
};

class CTplPointFoot : public CTplPointConstruction {
public:
    CTplPointFoot(CTplStyle* style, WORD color) : CTplPointConstruction(19, style, color) {}
    CTplPointFoot(CTplStyle* style, WORD color, CTplPoint* point, CTplPoint* line1, CTplPoint* line2);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnLine(const CTplElement* line) const override;

protected:
    std::vector<SReference> References() override { return {{&m_pPoint, &m_nIdxPoint}, {&m_pLine1, &m_nIdxLine1}, {&m_pLine2, &m_nIdxLine2}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pPoint = nullptr;
    CTplPoint* m_pLine1 = nullptr;
    CTplPoint* m_pLine2 = nullptr;
    int m_nIdxPoint = -1;
    int m_nIdxLine1 = -1;
    int m_nIdxLine2 = -1;
};

class CTplPointLineCircle : public CTplPointFormulas {
public:
    CTplPointLineCircle(CTplStyle* style, WORD color);
    CTplPointLineCircle(CTplStyle* style, WORD color, CTplPoint* centre, CTplLine* line, const CTplFormula& radius,
                        int choice);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ShowLabels(int show) override;
    void SetLabelFormula(const CTplLabel* label, CTplFormula formula) override;
    CTplFormula GetLabelFormula(const CTplLabel*) const override { return m_radius; }
    void GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to) override;
    int IsOnLine(const CTplElement* line) const override;

protected:
    std::vector<SReference> References() override { return {{&m_pCentre, &m_nIdxCentre}, {&m_pLine, &m_nIdxLine}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    std::vector<CTplFormula*> Formulas() override { return {&m_radius}; }
    std::vector<CTplLabel*> Labels() override { return {&m_labelDistance}; }

private:
    CTplPoint* m_pCentre = nullptr;
    CTplLine* m_pLine = nullptr;
    CTplFormula m_radius;
    int m_nChoice = 1;
    CTplLabel m_labelDistance;
    int m_nIdxCentre = -1;
    int m_nIdxLine = -1;
};

class CTplPointCorner : public CTplPointConstruction {
public:
    CTplPointCorner(CTplStyle* style, WORD color) : CTplPointConstruction(22, style, color) {}
    // A non-zero flag: the horizontal line through its point; 0 the vertical one.
    CTplPointCorner(CTplStyle* style, WORD color, CTplPoint* first, int firstFlag, CTplPoint* second, int secondFlag);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override { return {{&m_pFirst, &m_nIdxFirst}, {&m_pSecond, &m_nIdxSecond}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pFirst = nullptr;
    int m_nFirstFlag = 0;
    CTplPoint* m_pSecond = nullptr;
    int m_nSecondFlag = 0;
    int m_nIdxFirst = -1;
    int m_nIdxSecond = -1;
};

// The three polar sub-kinds share record, computation and labels.
class CTplPointPolar15 : public CTplPointPolar {
public:
    CTplPointPolar15(CTplStyle* style, WORD color) : CTplPointPolar(15, style, color) {}
};
class CTplPointPolar16 : public CTplPointPolar {
public:
    CTplPointPolar16(CTplStyle* style, WORD color) : CTplPointPolar(16, style, color) {}
};
class CTplPointPolar17 : public CTplPointPolar {
public:
    CTplPointPolar17(CTplStyle* style, WORD color) : CTplPointPolar(17, style, color) {}
};
