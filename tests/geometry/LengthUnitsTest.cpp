// Length and area text, typed lengths and unit names. Every table runs twice:
// in the "C" locale and under a comma-decimal locale, as the program runs with
// the process locale that Qt sets.
#include "geometry/LengthUnits.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using LengthUnitsTest = CCommaLocaleTest;

TEST_P(LengthUnitsTest, CommaLocaleIsActiveInTheCommaRun) {
    if (!GetParam()) GTEST_SKIP();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    if (std::string(buf) != "1,5") GTEST_SKIP() << "no comma-decimal C locale installed";
    EXPECT_EQ(std::string(buf), "1,5");
}

TEST_P(LengthUnitsTest, LengthTextTable) {
    struct Case {
        int length, unit, precision;
        const char* text;
    };
    const Case cases[] = {
        {12346, 2, 1, "12"},      {12346, 2, 10, "12.3"},   {12346, 2, 100, "12.35"},
        {12346, 2, 1000, "12.346"}, {12346, 3, 1, "123"},   {12346, 3, 10, "123.5"},
        {12346, 3, 100, "123.46"}, {12346, 4, 100, "3.7"},  {12346, 4, 1000, "3.704"},
        {12346, 1, 100, "4.86"},  {12346, 1, 1000, "4.861"}, {12346, 0, 2, "5"},
        {12346, 0, 4, "4\"3/4"},  {12346, 0, 8, "4\"7/8"},  {12346, 0, 64, "4\"55/64"},
        {-12346, 0, 8, "-4\"7/8"}, {1234, 2, 1000, "1.234"}, {1234, 2, 10, "1.2"},
        {1250, 3, 100, "12.5"},   {1200, 3, 100, "12"},     {12000, 3, 1, "120"},
        {0, 0, 8, "0"},           {0, 1, 100, "0"},         {0, 2, 10000, "0"},
        {0, 3, 1, "0"},           {0, 4, 1000, "0"},        {-1000, 3, 10, "-10"},
        {12346, 2, 5, ""},        {12346, 5, 100, ""},      {12346, -1, 100, ""},
        {12346, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " unit " << c.unit << " precision " << c.precision);
        EXPECT_EQ(LengthToText(c.length, 100, c.unit, c.precision), c.text);
    }
}

TEST_P(LengthUnitsTest, FractionInchText) {
    struct Case {
        double inches;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {3.375, 8, "3\"3/8"}, {0.25, 8, "1/4"}, {-0.375, 8, "-3/8"}, {-3.375, 8, "-3\"3/8"},
        {2.96, 8, "3"},       {0.03, 8, "0"},   {2.99, 16, "3"},     {-0.99, 16, "-1"},
        {0.5, 1, "1"},        {0.49, 1, "0"},   {-2.96, 8, "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 1 unit per 1/1000 inch: u = 1000 / 25.4 is not whole, so use 254 units per mm
        // and lengths of inches * 6451.6 units rounded.
        const int length = static_cast<int>(c.inches * 254 * 25.4 + (c.inches < 0 ? -0.5 : 0.5));
        EXPECT_EQ(InchToText(length, 254, 0, c.precision), c.text);
    }
    // Any code but 1 gives the fraction form.
    EXPECT_EQ(InchToText(12346, 100, 7, 8), "4\"7/8");
}

TEST_P(LengthUnitsTest, AreaText) {
    EXPECT_EQ(AreaToText(1000000.0, 100, 2, 100), "1");
    EXPECT_EQ(AreaToText(1000000.0, 100, 3, 100), "100");
    EXPECT_EQ(AreaToText(1000000.0, 100, 5, 100), "");
    // 645.16 mm^2 (6451600 square units) is one square inch.
    EXPECT_EQ(AreaToText(6451600.0, 100, 1, 100), "1");
}

TEST_P(LengthUnitsTest, ParseInchTextTable) {
    struct Case {
        const char* text;
        int option, denominator;
        double inches;
    };
    const Case cases[] = {
        {"3\"3/8", 0, 8, 3.375},
        {"3'3/8", 0, 8, 3.375},
        {"3.3/8", 0, 8, 3.375},
        {"3/8", 0, 8, 0.375},
        {"-3\"3/8", 0, 8, -3.375},
        {"+3\"3/8", 0, 8, 3.375},
        {"3.5", 0, 8, 3.5},
        {"5\"", 0, 8, 5},
        {"5'", 0, 8, 5},
        {"3.5", 1, 8, 3.625},
        {"3\"5", 1, 8, 3.625},
        {"12", 1, 8, 12},
        {"1 3/8", 0, 8, 1.625},  // the blank is no separator
        {"1'3/8", 0, 8, 1.375},
        {" - 1 ' 3 / 8 ", 0, 8, -1.375},
        {"3/0", 0, 8, 0},
        {"abc", 0, 8, 0},
        {"3'3/", 0, 8, 0},
        {"3'3/x", 0, 8, 0},
        {"3'x", 0, 8, 0},
        {"3'3/8x", 0, 8, 0},
        {"3x", 0, 8, 0},
        {"", 0, 8, 0},
        {"-", 0, 8, 0},
        {"+-3", 0, 8, 0},
        {"3\"5", 1, 0, 0},  // no default denominator to count in
        // Digits too long for an int are refused, not wrapped.
        {"99999999999999999999", 0, 8, 0},
        {"3'99999999999/8", 0, 8, 0},
        {"3/99999999999", 0, 8, 0},
        // As decimals, long digit runs are fine.
        {"3.12345678901234", 0, 8, 3.12345678901234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseInchText(c.text, c.option, c.denominator), c.inches);
    }
}

TEST_P(LengthUnitsTest, ParseFractionTextTable) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {"1.2.3", 1.2}, {"1.5/2", 0.75}, {"-3/4", -0.75}, {"+2", 2},
        {" 1 / 4 ", 0.25}, {"", 0}, {"-", 0}, {".5", 0}, {"1/0", 0}, {"1/", 0},
        {"1/2x", 0}, {"1x", 0}, {"1e5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseFractionText(c.text), c.value);
    }
}

TEST_P(LengthUnitsTest, TextToLengthTable) {
    struct Case {
        const char* text;
        int unit, option, precision;
        int length;
    };
    const Case cases[] = {
        {"12.34", 2, 0, 100, 12340},
        {"  12.345cm", 2, 0, 100, 12345},  // leading blanks; reading stops at "c"
        {"12,5", 3, 0, 100, 1200},         // a comma is no decimal point
        {"1.5", 3, 0, 100, 150},
        {"1e2", 3, 0, 100, 10000},
        {"3", 4, 0, 100, 10000},
        {"1", 1, 0, 100, 2540},
        {"1\"1/2", 0, 0, 8, 3810},
        {"1\"4", 0, 1, 8, 3810},
        {"abc", 3, 0, 100, 0},
        {"", 2, 0, 100, 0},
        {"nan", 3, 0, 100, 0},
        {"1e300", 3, 0, 100, 2147483646},
        {"-1e300", 3, 0, 100, -2147483647},
        {"5", 9, 0, 100, 0},
        // A fraction is a number in fractional inches only (a zero
        // denominator reads 0 there); decimal inches, centimetres,
        // millimetres and cun read the number before the "/".
        {"1/0", 0, 0, 8, 0},
        {"1/2", 0, 0, 8, 1270},
        {"1/2", 1, 0, 100, 2540},
        {"12/", 1, 0, 100, 30480},
        {"1/0", 1, 0, 100, 2540},
        {"1.5/2", 2, 0, 100, 1500},
        {"1/0", 2, 0, 100, 1000},
        {"1/2", 3, 0, 100, 100},
        {"1/0", 3, 0, 100, 100},
        {" 1 / 0 ", 3, 0, 100, 100},
        {"1/2", 4, 0, 100, 3333},
        {"-3/8", 4, 0, 100, -10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToLength(c.text, 100, c.unit, c.option, c.precision), c.length);
    }
    EXPECT_EQ(TextToLength("5", 0, 3, 0, 100), 0);
    EXPECT_EQ(ReadLeadingNumber("  -2.5e1xyz"), -25.0);
}

TEST_P(LengthUnitsTest, RoundTripsThroughText) {
    for (int unit = 1; unit <= 4; ++unit) {
        for (int length : {0, 1, 99, 12346, -777, 2000000}) {
            SCOPED_TRACE(testing::Message() << unit << " " << length);
            const std::string text = LengthToText(length, 100, unit, 10000);
            const int back = TextToLength(text, 100, unit, 0, 10000);
            EXPECT_LE(std::abs(back - length), 1);
        }
    }
}

TEST_P(LengthUnitsTest, UnitSuffixes) {
    EXPECT_EQ(UnitSuffixText(0), "in.");
    EXPECT_EQ(UnitSuffixText(1), "in.");
    EXPECT_EQ(UnitSuffixText(2), "cm");
    EXPECT_EQ(UnitSuffixText(3), "mm");
    EXPECT_EQ(UnitSuffixText(4), "\xE5\xAF\xB8");  // 寸
    EXPECT_EQ(UnitSuffixText(5), "");
}

INSTANTIATE_TEST_SUITE_P(Locales, LengthUnitsTest, testing::Values(false, true), CommaLocaleName);

}  // namespace
