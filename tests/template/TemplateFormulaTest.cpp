// Drafting formulas: value, expression text, freezing, replacing and the stored record.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplFormula.h"
#include "template/TplSizes.h"

#include "geometry/LengthUnits.h"

#include "common/CommaLocale.h"

namespace {

using TemplateFormulaTest = TemplateTest;

struct CFormulaStyle {
    CTplStyle style;
    CTplMeasure* b;
    CTplMeasure* w;
    CFormulaStyle() {
        style.AddSize(0, "S", 1, 1);
        style.AddSize(1, "M", 1, 1);
        style.SetBaseSizeIndex(1);
        b = style.AddMeasure("B");
        w = style.AddMeasure("W");
        b->SetValue(0, 800);
        b->SetValue(1, 1000);
        w->SetValue(0, 600);
        w->SetValue(1, 700);
    }
    CTplFormulaTerm Term(CTplMeasure* m, int add = 1) const {
        CTplFormulaTerm t;
        t.m_bAdd = add;
        t.m_pMeasure = m;
        return t;
    }
    CTplFormula Make(const CTplTermList& terms, int constant, double divisor, double factor, int offset) {
        CTplFormula f(&style);
        f.SetAll(&style, terms, constant, divisor, factor, offset);
        return f;
    }
};

TEST_F(TemplateFormulaTest, ValuesAndTexts) {
    CFormulaStyle s;
    const std::string offsetText = LengthToText(100, 100, kUnitMm, 10);
    struct Case {
        const char* name;
        CTplFormula f;
        int size0;
        std::string expression;
        bool equals;
    } cases[] = {
        {"reset", s.Make({}, 0, 1.0, 1.0, 0), 0, "", false},
        {"offset only", s.Make({}, 0, 1.0, 1.0, 100), 100, offsetText, false},
        {"two terms halved", s.Make({s.Term(s.b), s.Term(s.w)}, 0, 1.0, 0.5, 0), 700, "(B+W)*0.5", true},
        {"quarter plus", s.Make({s.Term(s.b)}, 0, 4.0, 1.0, 100), 300, "B/4+" + offsetText, true},
        {"factor -2", s.Make({s.Term(s.b)}, 0, 1.0, -2.0, 0), -1600, "B*2", true},
        {"factor 2 no brackets", s.Make({s.Term(s.b)}, 0, 1.0, 2.0, 0), 1600, "B*2", true},
        {"term and constant", s.Make({s.Term(s.b)}, 100, 1.0, 2.0, 0), 1800, "(B+" + offsetText + ")*2", true},
        {"factor 0 skipped", s.Make({s.Term(s.b)}, 0, 0.0, 0.0, 0), 800, "B", true},
        {"nearly one", s.Make({s.Term(s.b)}, 0, 1.0, 1.0000004, 0), 800, "B", true},
        {"minus term", s.Make({s.Term(s.b), s.Term(s.w, 0)}, 0, 1.0, 1.0, 0), 200, "B-W", true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.f.Evaluate(0), c.size0);
        EXPECT_EQ(c.f.GetExpressionText(kUnitMm, 10), c.expression);
        const std::string text = c.f.GetText(kUnitMm, 10);
        EXPECT_EQ(text.find('=') != std::string::npos, c.equals) << text;
    }
}

// A factor or divisor is written with a decimal point under any process
// locale, and a whole one is left out, as in the "C" locale.
class TemplateFormulaLocaleTest : public CCommaLocaleTest {};

TEST_P(TemplateFormulaLocaleTest, NumbersKeepTheDecimalPoint) {
    SetDefaultSettings();
    SetTemplateDefaults();
    CFormulaStyle s;
    EXPECT_EQ(s.Make({s.Term(s.b)}, 0, 1.0, 1.5, 0).GetExpressionText(kUnitMm, 10), "B*1.5");
    EXPECT_EQ(s.Make({s.Term(s.b)}, 0, 2.5, 1.0, 0).GetExpressionText(kUnitMm, 10), "B/2.5");
    EXPECT_EQ(s.Make({s.Term(s.b)}, 0, 1.0, 1.0, 0).GetExpressionText(kUnitMm, 10), "B");
    CTplFormulaTerm t = s.Term(s.w);
    t.m_bMultiply = 1;
    t.m_dNumerator = 0.25;
    t.m_dDenominator = 1.0;
    EXPECT_EQ(t.GetText(0), "W*0.25");
}

INSTANTIATE_TEST_SUITE_P(Locales, TemplateFormulaLocaleTest, testing::Bool(), CommaLocaleName);

TEST_F(TemplateFormulaTest, FreezeAndReplace) {
    CFormulaStyle s;
    CTplFormula f = s.Make({s.Term(s.b), s.Term(s.b)}, 68, 2.0, 1.0, 200);
    EXPECT_EQ(f.Evaluate(1), 1234);
    EXPECT_EQ(f.ReplaceMeasure(s.w, s.b), 0);
    EXPECT_EQ(f.ReplaceMeasure(s.b, s.w), 1);
    EXPECT_EQ(f.Terms()[0].m_pMeasure, s.w);
    EXPECT_EQ(f.Terms()[1].m_pMeasure, s.w);
    f.ReplaceMeasure(s.w, s.b);
    f.Freeze();
    EXPECT_EQ(f.GetOffset(), 1234);
    EXPECT_EQ(f.GetConstant(), 0);
    EXPECT_TRUE(f.Terms().empty());
    EXPECT_EQ(f.Evaluate(0), 1234);
}

TEST_F(TemplateFormulaTest, StoredRecord) {
    CFormulaStyle s;
    struct Case {
        int constant;
        int read;
    } cases[] = {{0x31323334, 0}, {-25, -25}, {0x31323335, 0x31323335}};
    for (const Case& c : cases) {
        CTksBytes bytes;
        bytes.I32(2);
        bytes.I32(1).I32(0).I32(-1).I32(1).F64(1.0).F64(2.0);
        bytes.I32(0).I32(9).I32(7).I32(0).F64(3.0).F64(1.0);
        bytes.I32(c.constant).F64(1.0).F64(1.0).I32(0);
        CMemFile file(bytes.bytes);
        CArchive ar(&file, CArchive::load);
        CTplFormula f(&s.style);
        EXPECT_EQ(f.Load(ar), 1);
        EXPECT_EQ(f.GetConstant(), c.read);
        ASSERT_EQ(f.Terms().size(), 2u);
        EXPECT_EQ(f.Terms()[0].m_pMeasure, s.b);
        EXPECT_EQ(f.Terms()[1].m_pMeasure, nullptr);
        EXPECT_EQ(f.Terms()[1].m_pDimension, nullptr);
        // B / 2, minus nothing divided by 3.
        EXPECT_EQ(f.Evaluate(1), 500 + c.read);
        EXPECT_EQ(f.Terms()[0].GetText(0), "B/2");
    }
}

}  // namespace

TEST_F(TemplateFormulaTest, TermValueTextAndEquality) {
    CFormulaStyle s;
    s.w->SetValue(1, 400);
    struct Case {
        const char* name;
        int add;
        CTplMeasure* measure;
        int multiply;
        double numerator;
        double denominator;
        double value;
        const char* text;
        const char* textWithPlus;
    } cases[] = {
        {"default", 0, nullptr, 1, 1.0, 1.0, 0.0, "-", "-"},
        {"a quarter", 1, s.w, 1, 1.0, 4.0, 100.0, "W/4", "+W/4"},
        {"divided by a quarter", 1, s.w, 0, 1.0, 4.0, 1600.0, "W*4", "+W*4"},
        {"half", 1, s.w, 1, 0.5, 1.0, 200.0, "W*0.5", "+W*0.5"},
        {"twice, subtracted", 0, s.w, 1, 2.0, 1.0, -800.0, "-W*2", "-W*2"},
        // A zero denominator leaves the numerator as the fraction.
        {"zero denominator", 1, s.w, 1, 3.0, 0.0, 1200.0, "W*3", "+W*3"},
        // A zero fraction does not divide.
        {"zero fraction", 1, s.w, 0, 0.0, 1.0, 400.0, "W", "+W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTplFormulaTerm t;
        t.m_bAdd = c.add;
        t.m_pMeasure = c.measure;
        t.m_bMultiply = c.multiply;
        t.m_dNumerator = c.numerator;
        t.m_dDenominator = c.denominator;
        EXPECT_DOUBLE_EQ(t.GetValue(1), c.value);
        EXPECT_EQ(t.GetText(0), c.text);
        EXPECT_EQ(t.GetText(1), c.textWithPlus);
        CTplFormulaTerm same = t;
        EXPECT_TRUE(same == t);
        EXPECT_FALSE(same != t);
    }
    CTplFormulaTerm a = s.Term(s.w);
    CTplFormulaTerm b = a;
    b.m_bAdd = 2;  // both add, yet the values differ
    EXPECT_FALSE(a == b);
    b = a;
    b.m_bMultiply = 2;  // modes compare as set or not
    EXPECT_TRUE(a == b);
    b.m_bMultiply = 0;
    EXPECT_FALSE(a == b);
    b = a;
    b.m_pMeasure = s.b;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_dDenominator = 1.0 + 1e-9;
    EXPECT_FALSE(a == b);
}
