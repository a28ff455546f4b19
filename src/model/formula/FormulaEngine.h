// TFormula: the size-dependent number of the drafting formats, one engine for
// every style family that stores it (drafting templates, the oldest design
// files): signed terms over measurement rows and dimensions, a constant, a
// factor, a divisor and an offset, rounded to model units. A value type,
// copied with its owner style.
//
// The family is a traits class naming its style, measurement, dimension and
// element types and how to reach them:
//   static Measure* MeasureAt(const Style*, int); static int MeasureIndex(const Style*, const Measure*);
//   static Dimension* DimensionAt(const Style*, int); static int DimensionIndex(const Style*, const Dimension*);
//   static int BaseSize(const Style*); static int Scale(const Style*);
//   static double MeasureValue(const Measure*, int size); static double DimensionValue(const Dimension*, int size);
//   static std::string MeasureName(const Measure*); static std::string DimensionName(const Dimension*);
//   static int DimensionMeasures(const Dimension*, const Element*);
#pragma once

#include "geometry/LengthUnits.h"
#include "platform/Archive.h"
#include "platform/NumberText.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace formula_engine {

inline bool Significant(double v) { return std::fabs(v) > DBL_MIN; }

// The stored constant of some writers when no constant was typed: "4321".
constexpr int kUnsetConstant = 0x31323334;
// Sign, measurement, dimension, mode, two doubles.
constexpr unsigned long long kTermBytes = 4 * 4 + 2 * 8;

}  // namespace formula_engine

template <class Traits>
class TFormulaTerm {
public:
    using Measure = typename Traits::Measure;
    using Dimension = typename Traits::Dimension;
    using Element = typename Traits::Element;

    // A term of one row or one dimension (the other reference none); a
    // negative numerator or denominator turns positive and flips the sign.
    void SetMeasureTerm(int add, Measure* m, int multiply, double numerator, double denominator) {
        Set(add, m, nullptr, multiply, numerator, denominator);
    }
    void SetDimensionTerm(int add, Dimension* d, int multiply, double numerator, double denominator) {
        Set(add, nullptr, d, multiply, numerator, denominator);
    }
    // The parts a formula editor shows: the sign, the row's or dimension's
    // name (empty for none), the mode and the ratio's text (the numerator,
    // then "/" and the denominator unless that reads "0", "1" or nothing).
    void GetParts(int& add, std::string& name, int& multiply, std::string& value) const {
        add = m_bAdd;
        name = m_pMeasure ? Traits::MeasureName(m_pMeasure) : m_pDimension ? Traits::DimensionName(m_pDimension) : "";
        multiply = m_bMultiply;
        value = TrimmedFixedText(m_dNumerator);
        if (m_dDenominator != 1.0) {
            const std::string d = TrimmedFixedText(m_dDenominator);
            if (!d.empty() && d != "0" && d != "1") value += "/" + d;
        }
    }

    // The signed value at a size, unrounded.
    double GetValue(int size) const {
        double v = 0.0;
        if (m_pMeasure) {
            v = Traits::MeasureValue(m_pMeasure, size);
        } else if (m_pDimension) {
            v = Traits::DimensionValue(m_pDimension, size);
        }
        double r = m_dNumerator;
        if (formula_engine::Significant(m_dDenominator)) r /= m_dDenominator;
        if (m_bMultiply) {
            v *= r;
        } else if (formula_engine::Significant(r)) {
            v /= r;
        }
        return m_bAdd ? v : -v;
    }
    std::string GetText(int withPlus) const {
        std::string text = !m_bAdd ? "-" : (withPlus ? "+" : "");
        if (m_pMeasure) text += Traits::MeasureName(m_pMeasure);
        if (m_pDimension) text += Traits::DimensionName(m_pDimension);
        if (!m_pMeasure && !m_pDimension) return text;
        const double first = m_bMultiply ? m_dNumerator : m_dDenominator;
        const double second = m_bMultiply ? m_dDenominator : m_dNumerator;
        for (const auto& [value, op] : {std::pair{first, "*"}, std::pair{second, "/"}}) {
            const std::string f = TrimmedFixedText(value);
            if (!f.empty() && f != "0" && f != "1") {
                text += op;
                text += f;
            }
        }
        return text;
    }
    int ReplaceMeasure(Measure* oldMeasure, Measure* newMeasure) {
        if (!m_pMeasure || m_pMeasure != oldMeasure) return 0;
        m_pMeasure = newMeasure;
        return 1;
    }
    int ReplaceDimension(Dimension* oldDimension, Dimension* newDimension) {
        if (!m_pDimension || m_pDimension != oldDimension) return 0;
        m_pDimension = newDimension;
        return 1;
    }
    int DependsOnElement(const Element* e) const {
        return m_pDimension && Traits::DimensionMeasures(m_pDimension, e) ? 1 : 0;
    }
    // Modes compare as set or not; signs and fractions by value (as they add
    // to 1.0), references by identity.
    bool operator==(const TFormulaTerm& other) const {
        if ((m_bAdd == 0) != (other.m_bAdd == 0) || (m_bMultiply == 0) != (other.m_bMultiply == 0)) return false;
        return m_bAdd + 1.0 == other.m_bAdd + 1.0 && m_dNumerator + 1.0 == other.m_dNumerator + 1.0 &&
               m_dDenominator + 1.0 == other.m_dDenominator + 1.0 && m_pMeasure == other.m_pMeasure &&
               m_pDimension == other.m_pDimension;
    }
    bool operator!=(const TFormulaTerm& other) const { return !(*this == other); }

private:
    void Set(int add, Measure* m, Dimension* d, int multiply, double numerator, double denominator) {
        m_bAdd = add;
        m_pMeasure = m;
        m_pDimension = d;
        m_bMultiply = multiply;
        m_dNumerator = numerator;
        m_dDenominator = denominator;
        if (m_dNumerator < 0.0) {
            m_dNumerator = -m_dNumerator;
            m_bAdd = m_bAdd ? 0 : 1;
        }
        if (m_dDenominator < 0.0) {
            m_dDenominator = -m_dDenominator;
            m_bAdd = m_bAdd ? 0 : 1;
        }
    }

public:

    int m_bAdd = 0;
    Measure* m_pMeasure = nullptr;
    Dimension* m_pDimension = nullptr;
    int m_bMultiply = 1;
    double m_dNumerator = 1.0;
    double m_dDenominator = 1.0;
};

template <class Traits>
class TFormula {
public:
    using Style = typename Traits::Style;
    using Measure = typename Traits::Measure;
    using Dimension = typename Traits::Dimension;
    using Element = typename Traits::Element;
    using Term = TFormulaTerm<Traits>;
    using TermList = std::vector<Term>;

    TFormula() = default;
    explicit TFormula(Style* style) : m_pStyle(style) {}
    TFormula(const TFormula& other) { *this = other; }
    TFormula& operator=(const TFormula& other) {
        if (this != &other)
            SetAll(other.m_pStyle, other.m_lstTerms, other.m_nConstant, other.m_dDivisor, other.m_dFactor,
                   other.m_nOffset);
        return *this;
    }
    virtual ~TFormula() = default;

    void Reset(Style* style) { SetAll(style, {}, 0, 1.0, 1.0, 0); }
    void SetAll(Style* style, const TermList& terms, int constant, double divisor, double factor, int offset) {
        m_pStyle = style;
        m_lstTerms = terms;
        m_nConstant = constant;
        m_dDivisor = divisor;
        m_dFactor = factor;
        m_nOffset = offset;
    }
    void GetAll(Style*& style, TermList& terms, int& constant, double& divisor, double& factor, int& offset) const {
        style = m_pStyle;
        terms = m_lstTerms;
        constant = m_nConstant;
        divisor = m_dDivisor;
        factor = m_dFactor;
        offset = m_nOffset;
    }
    void SetStyle(Style* style) { m_pStyle = style; }
    Style* GetStyle() const { return m_pStyle; }

    int UsesMeasure(const Measure* m) const {
        for (const Term& t : m_lstTerms)
            if (t.m_pMeasure && t.m_pMeasure == m) return 1;
        return 0;
    }
    int UsesDimension(const Dimension* d) const {
        for (const Term& t : m_lstTerms)
            if (t.m_pDimension && t.m_pDimension == d) return 1;
        return 0;
    }
    int DependsOnElement(const Element* e) const {
        for (const Term& t : m_lstTerms)
            if (t.DependsOnElement(e)) return 1;
        return 0;
    }
    int ReplaceMeasure(Measure* oldMeasure, Measure* newMeasure) {
        int changed = 0;
        for (Term& t : m_lstTerms) changed |= t.ReplaceMeasure(oldMeasure, newMeasure);
        return changed;
    }
    int ReplaceDimension(Dimension* oldDimension, Dimension* newDimension) {
        int changed = 0;
        for (Term& t : m_lstTerms) changed |= t.ReplaceDimension(oldDimension, newDimension);
        return changed;
    }

    int Evaluate(int size) const {
        double sum = 0.0;
        for (const Term& t : m_lstTerms) sum = t.GetValue(size) + sum;
        sum = static_cast<double>(m_nConstant) + sum;
        if (formula_engine::Significant(m_dFactor)) sum *= m_dFactor;
        if (formula_engine::Significant(m_dDivisor)) sum /= m_dDivisor;
        sum = static_cast<double>(m_nOffset) + sum;
        return RoundClamp(sum);
    }
    // The value at the base size becomes the offset; no terms remain.
    void Freeze() {
        const int v = Evaluate(m_pStyle ? Traits::BaseSize(m_pStyle) : 0);
        SetAll(m_pStyle, {}, 0, 1.0, 1.0, v);
    }
    std::string GetExpressionText(int unit, int precision) const {
        const int scale = m_pStyle ? Traits::Scale(m_pStyle) : 1;
        std::string text;
        for (std::size_t i = 0; i < m_lstTerms.size(); ++i) text += m_lstTerms[i].GetText(i > 0 ? 1 : 0);
        if (m_nConstant != 0) {
            if (m_nConstant > 0 && !text.empty()) text += "+";
            text += LengthToText(m_nConstant, scale, unit, precision);
        }
        using formula_engine::Significant;
        const bool scaled =
            (Significant(m_dFactor) || Significant(m_dDivisor)) && (m_dFactor != 1.0 || m_dDivisor != 1.0);
        const bool compound = m_lstTerms.size() >= 2 || (m_lstTerms.size() == 1 && m_nConstant != 0);
        if (scaled && compound) {
            text.insert(text.begin(), '(');
            text.push_back(')');
        }
        for (const auto& [value, op] : {std::pair{m_dFactor, "*"}, std::pair{m_dDivisor, "/"}}) {
            if (!Significant(value)) continue;
            const std::string f = TrimmedFixedText(std::fabs(value));
            if (f != "0" && f != "1" && !f.empty() && !text.empty()) {
                text += op;
                text += f;
            }
        }
        if (m_nOffset != 0) {
            if (m_nOffset > 0 && !text.empty()) text += "+";
            text += LengthToText(m_nOffset, scale, unit, precision);
        }
        return text;
    }
    // The expression and, when it is more than a number, "=" and its value at
    // the base size.
    std::string GetText(int unit, int precision) const {
        std::string text = GetExpressionText(unit, precision);
        if (!m_lstTerms.empty() || m_dDivisor != 1.0 || m_dFactor != 1.0) {
            const int scale = m_pStyle ? Traits::Scale(m_pStyle) : 1;
            text.push_back('=');
            text += LengthToText(Evaluate(m_pStyle ? Traits::BaseSize(m_pStyle) : 0), scale, unit, precision);
        }
        return text;
    }

    // The term count is bounded by the bytes left before anything is made;
    // indices resolve into the owner style's rows (none outside them). The
    // terms read follow those the formula holds.
    virtual int Load(CArchive& ar) {
        int count = 0;
        ar >> count;
        if (count > 0) ar.CheckCount(count, formula_engine::kTermBytes);
        TermList terms;
        for (int i = 0; i < count; ++i) {
            Term t;
            int measure = -1;
            int dimension = -1;
            ar >> t.m_bAdd >> measure >> dimension >> t.m_bMultiply >> t.m_dNumerator >> t.m_dDenominator;
            t.m_pMeasure = m_pStyle ? Traits::MeasureAt(m_pStyle, measure) : nullptr;
            t.m_pDimension = m_pStyle ? Traits::DimensionAt(m_pStyle, dimension) : nullptr;
            terms.push_back(t);
        }
        // Appended: callers reset the formula first.
        m_lstTerms.insert(m_lstTerms.end(), terms.begin(), terms.end());
        ar >> m_nConstant >> m_dDivisor >> m_dFactor >> m_nOffset;
        if (m_nConstant == formula_engine::kUnsetConstant) m_nConstant = 0;
        return 1;
    }
    virtual int Store(CArchive& ar) const {
        ar << static_cast<int>(m_lstTerms.size());
        for (const Term& t : m_lstTerms) {
            const int measure = m_pStyle ? Traits::MeasureIndex(m_pStyle, t.m_pMeasure) : -1;
            const int dimension = m_pStyle ? Traits::DimensionIndex(m_pStyle, t.m_pDimension) : -1;
            ar << t.m_bAdd << measure << dimension << t.m_bMultiply << t.m_dNumerator << t.m_dDenominator;
        }
        ar << m_nConstant << m_dDivisor << m_dFactor << m_nOffset;
        return 1;
    }
    // The numbers and terms of a formula of another style, each term's row
    // (else its dimension) taken by its index in the source style.
    virtual void CopyFromOtherStyle(TFormula source) {
        m_nConstant = source.m_nConstant;
        m_dDivisor = source.m_dDivisor;
        m_dFactor = source.m_dFactor;
        m_nOffset = source.m_nOffset;
        for (const Term& t : source.m_lstTerms) {
            Term copy = t;
            copy.m_pMeasure = nullptr;
            copy.m_pDimension = nullptr;
            if (t.m_pMeasure) {
                const int index = source.m_pStyle ? Traits::MeasureIndex(source.m_pStyle, t.m_pMeasure) : -1;
                copy.m_pMeasure = m_pStyle ? Traits::MeasureAt(m_pStyle, index) : nullptr;
            } else if (t.m_pDimension) {
                const int index = source.m_pStyle ? Traits::DimensionIndex(source.m_pStyle, t.m_pDimension) : -1;
                copy.m_pDimension = m_pStyle ? Traits::DimensionAt(m_pStyle, index) : nullptr;
            }
            m_lstTerms.push_back(copy);
        }
    }

    const TermList& Terms() const { return m_lstTerms; }
    int GetConstant() const { return m_nConstant; }
    double GetDivisor() const { return m_dDivisor; }
    double GetFactor() const { return m_dFactor; }
    int GetOffset() const { return m_nOffset; }

private:
    Style* m_pStyle = nullptr;
    TermList m_lstTerms;
    int m_nConstant = 0;
    double m_dDivisor = 1.0;
    double m_dFactor = 1.0;
    int m_nOffset = 0;
};
