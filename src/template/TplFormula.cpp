#include "template/TplFormula.h"

#include "platform/NumberText.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"

#include "geometry/LengthUnits.h"
#include "geometry/TextMeasure.h"
#include "platform/Archive.h"
#include "platform/Rounding.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// "%f", then trailing zeros and a trailing point cut.
std::string FormulaNumberText(double v) {
    return TrimmedFixedText(v);
}

bool Significant(double v) { return std::fabs(v) > DBL_MIN; }

// The stored constant of some writers when no constant was typed: "4321".
constexpr int kUnsetConstant = 0x31323334;
// Sign, measurement, dimension, mode, two doubles.
constexpr unsigned long long kTermBytes = 4 * 4 + 2 * 8;

}  // namespace

double CTplFormulaTerm::GetValue(int size) const {
    double v = 0.0;
    if (m_pMeasure) {
        v = m_pMeasure->GetValue(size);
    } else if (m_pDimension) {
        v = m_pDimension->GetValue(size);
    }
    double r = m_dNumerator;
    if (Significant(m_dDenominator)) r /= m_dDenominator;
    if (m_bMultiply) {
        v *= r;
    } else if (Significant(r)) {
        v /= r;
    }
    return m_bAdd ? v : -v;
}

std::string CTplFormulaTerm::GetText(int withPlus) const {
    std::string text = !m_bAdd ? "-" : (withPlus ? "+" : "");
    if (m_pMeasure) text += m_pMeasure->GetName();
    if (m_pDimension) text += m_pDimension->GetName();
    if (!m_pMeasure && !m_pDimension) return text;
    const double first = m_bMultiply ? m_dNumerator : m_dDenominator;
    const double second = m_bMultiply ? m_dDenominator : m_dNumerator;
    for (const auto& [value, op] : {std::pair{first, "*"}, std::pair{second, "/"}}) {
        const std::string f = FormulaNumberText(value);
        if (!f.empty() && f != "0" && f != "1") {
            text += op;
            text += f;
        }
    }
    return text;
}

int CTplFormulaTerm::ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure) {
    if (!m_pMeasure || m_pMeasure != oldMeasure) return 0;
    m_pMeasure = newMeasure;
    return 1;
}

int CTplFormulaTerm::ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension) {
    if (!m_pDimension || m_pDimension != oldDimension) return 0;
    m_pDimension = newDimension;
    return 1;
}

int CTplFormulaTerm::DependsOnElement(const CTplElement* e) const {
    return m_pDimension && m_pDimension->Measures(e) ? 1 : 0;
}

bool CTplFormulaTerm::operator==(const CTplFormulaTerm& other) const {
    if ((m_bAdd == 0) != (other.m_bAdd == 0) || (m_bMultiply == 0) != (other.m_bMultiply == 0)) return false;
    return m_bAdd + 1.0 == other.m_bAdd + 1.0 && m_dNumerator + 1.0 == other.m_dNumerator + 1.0 &&
           m_dDenominator + 1.0 == other.m_dDenominator + 1.0 && m_pMeasure == other.m_pMeasure &&
           m_pDimension == other.m_pDimension;
}

CTplFormula& CTplFormula::operator=(const CTplFormula& other) {
    if (this != &other)
        SetAll(other.m_pStyle, other.m_lstTerms, other.m_nConstant, other.m_dDivisor, other.m_dFactor, other.m_nOffset);
    return *this;
}

void CTplFormula::Reset(CTplStyle* style) { SetAll(style, {}, 0, 1.0, 1.0, 0); }

void CTplFormula::SetAll(CTplStyle* style, const CTplTermList& terms, int constant, double divisor, double factor,
                         int offset) {
    m_pStyle = style;
    m_lstTerms = terms;
    m_nConstant = constant;
    m_dDivisor = divisor;
    m_dFactor = factor;
    m_nOffset = offset;
}

void CTplFormula::GetAll(CTplStyle*& style, CTplTermList& terms, int& constant, double& divisor, double& factor,
                         int& offset) const {
    style = m_pStyle;
    terms = m_lstTerms;
    constant = m_nConstant;
    divisor = m_dDivisor;
    factor = m_dFactor;
    offset = m_nOffset;
}

int CTplFormula::UsesMeasure(const CTplMeasure* m) const {
    for (const CTplFormulaTerm& t : m_lstTerms)
        if (t.m_pMeasure && t.m_pMeasure == m) return 1;
    return 0;
}

int CTplFormula::UsesDimension(const CTplDimension* d) const {
    for (const CTplFormulaTerm& t : m_lstTerms)
        if (t.m_pDimension && t.m_pDimension == d) return 1;
    return 0;
}

int CTplFormula::DependsOnElement(const CTplElement* e) const {
    for (const CTplFormulaTerm& t : m_lstTerms)
        if (t.DependsOnElement(e)) return 1;
    return 0;
}

int CTplFormula::ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure) {
    int changed = 0;
    for (CTplFormulaTerm& t : m_lstTerms) changed |= t.ReplaceMeasure(oldMeasure, newMeasure);
    return changed;
}

int CTplFormula::ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension) {
    int changed = 0;
    for (CTplFormulaTerm& t : m_lstTerms) changed |= t.ReplaceDimension(oldDimension, newDimension);
    return changed;
}

int CTplFormula::Evaluate(int size) const {
    double sum = 0.0;
    for (const CTplFormulaTerm& t : m_lstTerms) sum = t.GetValue(size) + sum;
    sum = static_cast<double>(m_nConstant) + sum;
    if (Significant(m_dFactor)) sum *= m_dFactor;
    if (Significant(m_dDivisor)) sum /= m_dDivisor;
    sum = static_cast<double>(m_nOffset) + sum;
    return RoundClamp(sum);
}

void CTplFormula::Freeze() {
    const int v = m_pStyle ? Evaluate(m_pStyle->GetBaseSizeIndex()) : Evaluate(0);
    SetAll(m_pStyle, {}, 0, 1.0, 1.0, v);
}

std::string CTplFormula::GetExpressionText(int unit, int precision) const {
    const int scale = m_pStyle ? m_pStyle->GetScale() : 1;
    std::string text;
    for (std::size_t i = 0; i < m_lstTerms.size(); ++i) text += m_lstTerms[i].GetText(i > 0 ? 1 : 0);
    if (m_nConstant != 0) {
        if (m_nConstant > 0 && !text.empty()) text += "+";
        text += LengthToText(m_nConstant, scale, unit, precision);
    }
    const bool scaled = (Significant(m_dFactor) || Significant(m_dDivisor)) && (m_dFactor != 1.0 || m_dDivisor != 1.0);
    const bool compound = m_lstTerms.size() >= 2 || (m_lstTerms.size() == 1 && m_nConstant != 0);
    if (scaled && compound) {
        text.insert(text.begin(), '(');
        text.push_back(')');
    }
    for (const auto& [value, op] : {std::pair{m_dFactor, "*"}, std::pair{m_dDivisor, "/"}}) {
        if (!Significant(value)) continue;
        const std::string f = FormulaNumberText(std::fabs(value));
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

std::string CTplFormula::GetText(int unit, int precision) const {
    std::string text = GetExpressionText(unit, precision);
    if (!m_lstTerms.empty() || m_dDivisor != 1.0 || m_dFactor != 1.0) {
        const int scale = m_pStyle ? m_pStyle->GetScale() : 1;
        text.push_back('=');
        text += LengthToText(Evaluate(m_pStyle ? m_pStyle->GetBaseSizeIndex() : 0), scale, unit, precision);
    }
    return text;
}

int CTplFormula::Load(CArchive& ar) {
    int count = 0;
    ar >> count;
    if (count > 0) ar.CheckCount(count, kTermBytes);
    CTplTermList terms;
    for (int i = 0; i < count; ++i) {
        CTplFormulaTerm t;
        int measure = -1;
        int dimension = -1;
        ar >> t.m_bAdd >> measure >> dimension >> t.m_bMultiply >> t.m_dNumerator >> t.m_dDenominator;
        t.m_pMeasure = m_pStyle ? m_pStyle->GetMeasureAt(measure) : nullptr;
        t.m_pDimension = m_pStyle ? m_pStyle->GetDimensionAt(dimension) : nullptr;
        terms.push_back(t);
    }
    m_lstTerms = std::move(terms);
    ar >> m_nConstant >> m_dDivisor >> m_dFactor >> m_nOffset;
    if (m_nConstant == kUnsetConstant) m_nConstant = 0;
    return 1;
}

int CTplFormula::Store(CArchive& ar) const {
    ar << static_cast<int>(m_lstTerms.size());
    for (const CTplFormulaTerm& t : m_lstTerms) {
        const int measure = m_pStyle ? m_pStyle->GetMeasureIndex(t.m_pMeasure) : -1;
        const int dimension = m_pStyle ? m_pStyle->GetDimensionIndex(t.m_pDimension) : -1;
        ar << t.m_bAdd << measure << dimension << t.m_bMultiply << t.m_dNumerator << t.m_dDenominator;
    }
    ar << m_nConstant << m_dDivisor << m_dFactor << m_nOffset;
    return 1;
}

void CTplFormula::CopyFromOtherStyle(CTplFormula source) {
    m_nConstant = source.m_nConstant;
    m_dDivisor = source.m_dDivisor;
    m_dFactor = source.m_dFactor;
    m_nOffset = source.m_nOffset;
    for (const CTplFormulaTerm& t : source.m_lstTerms) {
        CTplFormulaTerm copy = t;
        copy.m_pMeasure = nullptr;
        copy.m_pDimension = nullptr;
        if (t.m_pMeasure) {
            const int index = source.m_pStyle ? source.m_pStyle->GetMeasureIndex(t.m_pMeasure) : -1;
            copy.m_pMeasure = m_pStyle ? m_pStyle->GetMeasureAt(index) : nullptr;
        } else if (t.m_pDimension) {
            const int index = source.m_pStyle ? source.m_pStyle->GetDimensionIndex(t.m_pDimension) : -1;
            copy.m_pDimension = m_pStyle ? m_pStyle->GetDimensionAt(index) : nullptr;
        }
        m_lstTerms.push_back(copy);
    }
}
