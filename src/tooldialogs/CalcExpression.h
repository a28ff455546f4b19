// The calculator's arithmetic: an expression of numbers, inch fractions and
// names of the style's lengths is split into tokens and evaluated by
// operator precedence with one stack. Numbers are read in the C locale; a
// division by zero, like any other invalid form, fails. Without Qt and
// without the style: names are looked up through the caller's function.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Token kinds.
enum : int {
    CALC_NONE = 0,
    CALC_NUMBER = 1,
    CALC_PLUS = 2,
    CALC_MINUS = 3,
    CALC_TIMES = 4,
    CALC_DIVIDE = 5,
    CALC_OPEN = 6,
    CALC_CLOSE = 7,
};

class CCalcToken {
public:
    CCalcToken() = default;
    // An operator kind; any kind outside 2..7 is none.
    explicit CCalcToken(int kind) : m_nKind(kind >= CALC_PLUS && kind <= CALC_CLOSE ? kind : CALC_NONE) {}
    explicit CCalcToken(double value) : m_nKind(CALC_NUMBER), m_dValue(value) {}
    bool operator==(const CCalcToken&) const = default;

    int m_nKind = CALC_NONE;
    double m_dValue = 0.0;
};

// How numbers are read: the length unit (inch fractions only in unit 0), and
// for those the fraction option and default denominator; names give their
// value in the unit through the lookup (false for an unknown name).
struct CCalcContext {
    int m_nUnit = 3;
    int m_nFractionOption = 0;
    int m_nDefaultDenominator = 16;
    std::function<bool(const std::string& name, double* value)> m_lookup;
};

// False for a character or form the expression may not hold.
bool TokenizeCalcExpression(const std::string& expression, const CCalcContext& context, std::vector<CCalcToken>* out);
// False for tokens that do not form an expression, and for a result that is no finite number.
bool ParseCalcTokens(const std::vector<CCalcToken>& tokens, double* value);
bool EvaluateCalcExpression(const std::string& expression, const CCalcContext& context, double* value);

// The "B" key: the selection goes, or with none the whole character (all the
// bytes of a UTF-8 sequence) before the caret; the caret ends where the
// removed text began. Positions are byte offsets.
std::string CalcBackspace(const std::string& text, int selectionStart, int selectionEnd, int* caret);
