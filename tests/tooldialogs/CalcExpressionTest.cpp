// The calculator's arithmetic: precedence, signs, the forms that fail, inch
// fractions in the fraction unit only, names, a trailing point, a division
// by zero, and the "B" key over a double-byte character.
#include "tooldialogs/CalcExpression.h"

#include "geometry/LengthUnits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>

namespace {

// Builds the unit and the name table an expression is evaluated with. The map is static, so the
// lambda uses it without a capture and stays valid after this function returns. An unknown name
// returns false and leaves the value alone.
CCalcContext Context(int unit) {
    CCalcContext context;
    context.m_nUnit = unit;
    static const std::map<std::string, double> names{{"袖长", 58.5}, {"Waist 2", 70.0}};
    context.m_lookup = [](const std::string& name, double* value) {
        auto it = names.find(name);
        if (it == names.end()) return false;
        *value = it->second;
        return true;
    };
    return context;
}

// Equal operators group from the left, so 8/4/2 is 1 and not 4. Names may hold a space and a
// digit: Waist 2 is 70, and divided by 7 gives 10. In the fraction unit 5"3/8 is 5 + 0.375. An
// opening bracket is accepted at the start but not after an operator, so (1+2)*3 gives 9 while
// 2*(1+2) fails.
TEST(CalcExpression, EvaluatesOrFailsAsTheTableSays) {
    struct Case {
        const char* expression;
        int unit;
        bool ok;
        double value;
    } cases[] = {
        {"1+2*3", 2, true, 7},
        {"10-4-3", 2, true, 3},
        {"8/4/2", 2, true, 1},
        {"-3+5", 2, true, 2},
        {"(-3)*2", 2, true, -6},
        {"(1+2)*3", 2, true, 9},
        {"+4", 2, true, 4},
        {"  12.5  ", 3, true, 12.5},
        {"12.", 2, true, 12},
        {".5*4", 2, true, 2},
        {"袖长*2", 2, true, 117},
        {"Waist 2 /7", 2, true, 10},
        {"5\"3/8", kUnitInchFraction, true, 5.375},
        {"5'3/8+1", kUnitInchFraction, true, 6.375},
        // The forms that fail.
        {"2*(1+2)", 2, false, 0},
        {"2*-3", 2, false, 0},
        {"1 + 2", 2, false, 0},
        {"1+", 2, false, 0},
        {"", 2, false, 0},
        {"()", 2, false, 0},
        {"(1", 2, false, 0},
        {"1)", 2, false, 0},
        {".", 2, false, 0},
        {"1/0", 2, false, 0},
        {"1/(0)", 2, false, 0},
        {"abc", 2, false, 0},
        {"1,5", 2, false, 0},
        {"5\"3/8", kUnitInchDecimal, false, 0},
        {"5\"3", kUnitInchFraction, false, 0},
        {"5\"3/0", kUnitInchFraction, false, 0},
        {"5\"3/", kUnitInchFraction, false, 0},
        {"1e400*1e400", 2, false, 0},
    };
    // A decimal comma in the process locale changes nothing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // No row expects -1, so finding it afterwards shows that a failed evaluation left the
        // caller's value untouched.
        double value = -1.0;
        EXPECT_EQ(EvaluateCalcExpression(c.expression, Context(c.unit), &value), c.ok);
        if (c.ok) EXPECT_DOUBLE_EQ(value, c.value);
        else EXPECT_EQ(value, -1.0);
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(CalcExpression, TokensKeepTheirKindsAndValues) {
    std::vector<CCalcToken> tokens;
    // The name is looked up while tokenizing: its token equals a plain number token of 58.5, and
    // the name itself is gone.
    ASSERT_TRUE(TokenizeCalcExpression("(2.5+袖长)", Context(2), &tokens));
    EXPECT_EQ(tokens, (std::vector<CCalcToken>{CCalcToken(CALC_OPEN), CCalcToken(2.5), CCalcToken(CALC_PLUS),
                                               CCalcToken(58.5), CCalcToken(CALC_CLOSE)}));
    // An int argument is taken as a kind, not a number, and 9 and 1 both end as CALC_NONE. A
    // numeric token needs a double, such as the 2.5 above.
    EXPECT_EQ(CCalcToken(9).m_nKind, CALC_NONE);
    EXPECT_EQ(CCalcToken(1).m_nKind, CALC_NONE);
}

// Positions count bytes, not characters. In the first row the caret at 5 follows two one-byte
// characters and a three-byte one, so one backspace moves it to 2. A caret of 9 in a two-byte text
// acts as 2 and ends at 1.
TEST(CalcExpression, BackspaceRemovesWholeCharactersOrTheSelection) {
    struct Case {
        std::string text;
        int start, end;
        std::string expected;
        int caret;
    } cases[] = {
        {"2*袖", 5, 5, "2*", 2},   // the whole three-byte character
        {"袖长+1", 6, 6, "袖+1", 3},
        {"12+3", 2, 2, "1+3", 1},
        {"12+3", 0, 0, "12+3", 0},
        {"12+3", 1, 3, "13", 1},  // a selection goes alone
        {"12", 9, 9, "1", 1},     // a caret past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that the caret is written even when nothing is removed, as in the
        // row with the caret at 0.
        int caret = -1;
        EXPECT_EQ(CalcBackspace(c.text, c.start, c.end, &caret), c.expected);
        EXPECT_EQ(caret, c.caret);
    }
}

}  // namespace
