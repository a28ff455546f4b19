// CTplFormula: the size-dependent number of a drafting template: signed terms
// over measurements and dimensions, a constant, a factor, a divisor and an
// offset, rounded to model units. A value type, copied with its owner.
#pragma once

#include <string>
#include <vector>

class CArchive;
class CTplStyle;
class CTplMeasure;
class CTplDimension;
class CTplElement;

class CTplFormulaTerm {
public:
    // The signed value at a size, unrounded.
    double GetValue(int size) const;
    std::string GetText(int withPlus) const;
    int ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure);
    int ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension);
    int DependsOnElement(const CTplElement* e) const;
    // Modes compare as set or not; signs and fractions by value (as they add
    // to 1.0), references by identity.
    bool operator==(const CTplFormulaTerm& other) const;
    bool operator!=(const CTplFormulaTerm& other) const { return !(*this == other); }

    int m_bAdd = 0;
    CTplMeasure* m_pMeasure = nullptr;
    CTplDimension* m_pDimension = nullptr;
    int m_bMultiply = 1;
    double m_dNumerator = 1.0;
    double m_dDenominator = 1.0;
};

using CTplTermList = std::vector<CTplFormulaTerm>;

class CTplFormula {
public:
    CTplFormula() = default;
    explicit CTplFormula(CTplStyle* style) : m_pStyle(style) {}
    CTplFormula(const CTplFormula& other) { *this = other; }
    CTplFormula& operator=(const CTplFormula& other);
    virtual ~CTplFormula() = default;

    void Reset(CTplStyle* style);
    void SetAll(CTplStyle* style, const CTplTermList& terms, int constant, double divisor, double factor, int offset);
    void GetAll(CTplStyle*& style, CTplTermList& terms, int& constant, double& divisor, double& factor, int& offset) const;
    void SetStyle(CTplStyle* style) { m_pStyle = style; }
    CTplStyle* GetStyle() const { return m_pStyle; }

    int UsesMeasure(const CTplMeasure* m) const;
    int UsesDimension(const CTplDimension* d) const;
    int DependsOnElement(const CTplElement* e) const;
    int ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure);
    int ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension);

    int Evaluate(int size) const;
    void Freeze();
    std::string GetExpressionText(int unit, int precision) const;
    std::string GetText(int unit, int precision) const;

    // The term count is bounded by the bytes left before anything is made.
    virtual int Load(CArchive& ar);
    virtual int Store(CArchive& ar) const;
    virtual void CopyFromOtherStyle(CTplFormula source);

    const CTplTermList& Terms() const { return m_lstTerms; }
    int GetConstant() const { return m_nConstant; }
    double GetDivisor() const { return m_dDivisor; }
    double GetFactor() const { return m_dFactor; }
    int GetOffset() const { return m_nOffset; }

private:
    CTplStyle* m_pStyle = nullptr;
    CTplTermList m_lstTerms;
    int m_nConstant = 0;
    double m_dDivisor = 1.0;
    double m_dFactor = 1.0;
    int m_nOffset = 0;
};
