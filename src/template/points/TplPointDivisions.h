// The points that divide a span: at a ratio of it (sub-kinds 3 and 4 on a
// segment or a line, 5 and 35 along a curve) or at a formula distance along
// it (6 and 7 on a segment or a line, 8 and 36 along a curve). A ratio does
// not grade; the point grades because its span does. The straight kinds
// carry a label (equal parts for 3 and 4, the distance for 6 and 7), the
// curve distances a label along the curve.
#pragma once

#include "template/points/TplPointFormulas.h"

#include <string>

class CTplLine;
class CTplCurve;

// The ratio shared by sub-kinds 3, 4, 5 and 35: n of m equal parts, or a
// plain fraction with no limit.
class CTplPointRatioBase : public CTplPointFormulas {
public:
    using CTplPointFormulas::CTplPointFormulas;

    // 0.0 for n of m parts unless m > 0 and 0 <= n <= m.
    double GetRatio() const;
    int UsesParts() const { return m_bUseParts; }
    int GetParts() const { return m_nParts; }
    int GetPart() const { return m_nPart; }
    double GetFraction() const { return m_dFraction; }
    void SetParts(int parts, int part);
    // A fraction hides the label of the equal parts.
    void SetFraction(double fraction);

protected:
    std::vector<CTplFormula*> Formulas() override { return {}; }
    void LoadRatio(CArchive& ar);
    void StoreRatio(CArchive& ar) const;
    void CopyRatio(const CTplPointRatioBase& from);

    int m_nParts = 0;
    int m_nPart = 0;
    double m_dFraction = 0.0;
    int m_bUseParts = 0;
};

// Sub-kinds 3 and 4 label their equal parts while the ratio is in parts.
class CTplPointRatioLabelled : public CTplPointRatioBase {
public:
    CTplPointRatioLabelled(int subKind, CTplStyle* style, WORD color);

    const CTplLabel& GetLabel() const { return m_label; }
    void SetLabel(const CTplLabel& label);
    void ShowLabels(int show) override;
    void GetLabelSpan(const CTplLabel* label, int& parts, CPoint& from, CPoint& to) override;
    // Equal parts have no text to hit.
    int HitTestLabel(int, int, CTplLabel**) override { return 0; }

protected:
    std::vector<CTplLabel*> Labels() override { return {&m_label}; }
    // The reference the ratio is measured from, and the span's ends at the base size.
    virtual CTplPoint* SpanStart() const = 0;
    virtual void SpanEnds(CPoint& from, CPoint& to) = 0;

    CTplLabel m_label;
};

class CTplPointRatio : public CTplPointRatioLabelled {
public:
    CTplPointRatio(CTplStyle* style, WORD color) : CTplPointRatioLabelled(3, style, color) {}

    void SetReferences(CTplPoint* from, CTplPoint* to);
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnLine(const CTplElement* line) const override;

protected:
    std::vector<SReference> References() override { return {{&m_pFrom, &m_nIdxFrom}, {&m_pTo, &m_nIdxTo}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    CTplPoint* SpanStart() const override { return m_pFrom; }
    void SpanEnds(CPoint& from, CPoint& to) override;

private:
    CTplPoint* m_pFrom = nullptr;
    CTplPoint* m_pTo = nullptr;
    int m_nIdxFrom = -1;
    int m_nIdxTo = -1;
};

class CTplPointLineRatio : public CTplPointRatioLabelled {
public:
    CTplPointLineRatio(CTplStyle* style, WORD color) : CTplPointRatioLabelled(4, style, color) {}

    void SetReferences(CTplLine* line, CTplPoint* fromEnd);
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnLine(const CTplElement* line) const override;

protected:
    std::vector<SReference> References() override { return {{&m_pLine, &m_nIdxLine}, {&m_pFromEnd, &m_nIdxFromEnd}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    CTplPoint* SpanStart() const override { return m_pFromEnd; }
    void SpanEnds(CPoint& from, CPoint& to) override;

private:
    CTplLine* m_pLine = nullptr;
    CTplPoint* m_pFromEnd = nullptr;
    int m_nIdxLine = -1;
    int m_nIdxFromEnd = -1;
};

// Sub-kinds 5 and 35: along a curve; the direction chooses the way round a
// closed one. No label.
class CTplPointCurveRatio : public CTplPointRatioBase {
public:
    CTplPointCurveRatio(CTplStyle* style, WORD color) : CTplPointCurveRatio(5, style, color) {}

    void SetReferences(CTplCurve* curve, CTplPoint* from, int direction);
    int GetDirection() const { return m_nDirection; }
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnCurve(const CTplElement* curve) const override;
    void ConvertOldDirection() override;

protected:
    CTplPointCurveRatio(int subKind, CTplStyle* style, WORD color) : CTplPointRatioBase(subKind, style, color) {}
    std::vector<SReference> References() override { return {{&m_pCurve, &m_nIdxCurve}, {&m_pFrom, &m_nIdxFrom}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    void LoadReferences(CArchive& ar);

    CTplCurve* m_pCurve = nullptr;
    CTplPoint* m_pFrom = nullptr;
    // Files that store none get theirs from the conversion.
    int m_nDirection = 1;
    int m_nIdxCurve = -1;
    int m_nIdxFrom = -1;
};

class CTplPointCurveRatioEx : public CTplPointCurveRatio {
public:
    CTplPointCurveRatioEx(CTplStyle* style, WORD color) : CTplPointCurveRatio(35, style, color) {}

    void SetTo(CTplPoint* to);
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ConvertOldDirection() override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pCurve, &m_nIdxCurve}, {&m_pFrom, &m_nIdxFrom}, {&m_pTo, &m_nIdxTo}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pTo = nullptr;
    int m_nIdxTo = -1;
};

// Sub-kinds 6, 7, 8 and 36: the formula distance and its label.
class CTplPointDistanceBase : public CTplPointFormulas {
public:
    CTplPointDistanceBase(int subKind, CTplStyle* style, WORD color);

    CTplFormula GetFormula() const { return m_formula; }
    void SetFormula(const CTplFormula& formula);
    const CTplLabel& GetLabel() const { return m_label; }
    void SetLabel(const CTplLabel& label);

    void ShowLabels(int show) override;
    void SetLabelFormula(const CTplLabel* label, CTplFormula formula) override;
    CTplFormula GetLabelFormula(const CTplLabel* label) const override;

protected:
    std::vector<CTplFormula*> Formulas() override { return {&m_formula}; }
    std::vector<CTplLabel*> Labels() override { return {&m_label}; }
    // The reference the distance starts from; the curve kinds also need their curve shown.
    virtual CTplPoint* DistanceStart() const = 0;
    virtual int CurveShown() const { return 1; }
    std::string LabelText() const;
    void LoadFormulaAndLabel(CArchive& ar, int withLabel);
    // The formula and the label, whatever the version.
    void StoreFormulaAndLabel(CArchive& ar) const;
    // A copy's formula and label from a point of another style.
    void CopyFormulaAndLabel(const CTplPointDistanceBase& from);
    void CopyDistance(const CTplPointDistanceBase& from);

    CTplFormula m_formula;
    CTplLabel m_label;
};

class CTplPointDistance : public CTplPointDistanceBase {
public:
    CTplPointDistance(CTplStyle* style, WORD color) : CTplPointDistanceBase(6, style, color) {}

    void SetReferences(CTplPoint* from, CTplPoint* toward);
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnLine(const CTplElement* line) const override;
    void GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to) override;

protected:
    std::vector<SReference> References() override { return {{&m_pFrom, &m_nIdxFrom}, {&m_pToward, &m_nIdxToward}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    CTplPoint* DistanceStart() const override { return m_pFrom; }

private:
    CTplPoint* m_pFrom = nullptr;
    CTplPoint* m_pToward = nullptr;
    int m_nIdxFrom = -1;
    int m_nIdxToward = -1;
};

class CTplPointLineDistance : public CTplPointDistanceBase {
public:
    CTplPointLineDistance(CTplStyle* style, WORD color) : CTplPointDistanceBase(7, style, color) {}

    void SetReferences(CTplLine* line, CTplPoint* fromEnd);
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnLine(const CTplElement* line) const override;
    void GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to) override;

protected:
    std::vector<SReference> References() override { return {{&m_pLine, &m_nIdxLine}, {&m_pFromEnd, &m_nIdxFromEnd}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    CTplPoint* DistanceStart() const override { return m_pFromEnd; }

private:
    CTplLine* m_pLine = nullptr;
    CTplPoint* m_pFromEnd = nullptr;
    int m_nIdxLine = -1;
    int m_nIdxFromEnd = -1;
};

class CTplPointCurveDistance : public CTplPointDistanceBase {
public:
    CTplPointCurveDistance(CTplStyle* style, WORD color) : CTplPointCurveDistance(8, style, color) {}

    void SetReferences(CTplCurve* curve, CTplPoint* from, int direction);
    int GetDirection() const { return m_nDirection; }
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    int IsOnCurve(const CTplElement* curve) const override;
    void GetLabelPath(const CTplLabel* label, std::string& text, CPointList& path) override;
    void ConvertOldDirection() override;

protected:
    CTplPointCurveDistance(int subKind, CTplStyle* style, WORD color)
        : CTplPointDistanceBase(subKind, style, color) {
        m_label.InitKind4(style, this);
    }
    std::vector<SReference> References() override { return {{&m_pCurve, &m_nIdxCurve}, {&m_pFrom, &m_nIdxFrom}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    CTplPoint* DistanceStart() const override { return m_pFrom; }
    int CurveShown() const override;
    void LoadDirection(CArchive& ar);

    CTplCurve* m_pCurve = nullptr;
    CTplPoint* m_pFrom = nullptr;
    int m_nDirection = 1;
    int m_nIdxCurve = -1;
    int m_nIdxFrom = -1;
};

// As 8, with a second point on the curve that fixed the way in old files.
class CTplPointCurveDistanceEx : public CTplPointCurveDistance {
public:
    CTplPointCurveDistanceEx(CTplStyle* style, WORD color) : CTplPointCurveDistance(36, style, color) {}

    void SetToward(CTplPoint* toward);
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void ConvertOldDirection() override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pCurve, &m_nIdxCurve}, {&m_pFrom, &m_nIdxFrom}, {&m_pToward, &m_nIdxToward}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pToward = nullptr;
    int m_nIdxToward = -1;
};
