// Label templates of a piece: every code, the literal and unknown-code rules,
// size names listed together, shrinkage texts.
#include "ModelFixtures.h"
#include "model/edit/PatternLabels.h"
#include "settings/Settings.h"

#include "common/CommaLocale.h"

#include <ctime>

namespace {

// Checks how ExpandLabelText replaces the ampersand codes in a label and how ShrinkageText writes
// a factor as a percentage. SetUp fills one style of three sizes and one piece with known texts,
// shrinkages and fabric counts, and X passes that piece, a size index and the stubbed measures to
// the expansion. Units and the joining of size names come from globals, so a test sets them before
// it expands a text.
class PatternLabels : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        g_LengthUnit = 3;  // mm
        g_LengthPrecision = 10;
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_style->GetSize(0)->SetName("S");
        m_style->GetSize(1)->SetName("M");
        m_style->GetSize(2)->SetName("L");
        m_style->SetOrderNo("A-17");
        m_style->SetStyleName("Shirt");
        m_style->SetCustomer("Kesta");
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_piece->m_strName = "Front";
        m_piece->m_strDescription = "left front";
        m_piece->m_strCode = "F1";
        m_piece->m_dShrinkageX = 0.025;
        m_piece->m_dShrinkageY = 0.0;
        // A new piece already carries one unnamed fabric; left in, it would add its count to &N.
        m_piece->GetFabrics().RemoveAll();
        CArray<int> main, lining;
        // One count per size: the default size 2 reads 3 and 1, so &M lists both fabrics and &N
        // gives their sum, 4.
        for (int c : {2, 2, 3}) main.Add(c);
        for (int c : {1, 1, 1}) lining.Add(c);
        m_piece->GetFabrics().AddTail(CGPieceFabric("Main", main));
        m_piece->GetFabrics().AddTail(CGPieceFabric("Lining", lining));
        // 12 345.6 mm² net, 20 000 mm² cut; perimeters 456.7 and 600 mm.
        m_measures.area = [](int, int cut) { return cut ? 20000.0 * 100 * 100 : 12345.6 * 100 * 100; };
        // Lengths are in hundredths of a millimetre, so 45670 reads as 456.7; areas carry the
        // factor 100 twice.
        m_measures.perimeter = [](int, int cut) { return cut ? 60000.0 : 45670.0; };
    }
    void TearDown() override { delete m_style; }
    std::string X(const std::string& text, int size = 2) { return ExpandLabelText(m_piece, size, text, m_measures); }

    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    CLabelMeasures m_measures;
};

TEST_F(PatternLabels, EveryCode) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0; month and day get no leading zero.
    const std::string today = std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
                              std::to_string(local.tm_mday);
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"&A", X("&A")},  // checked apart below: the area text of the unit
        {"&C", "left front"},
        {"&D", "F1"},
        {"&G", "456.7"},
        {"&H", "600"},
        {"&M", "Main X 3 + Lining X 1"},
        {"&N", "4"},
        {"&O", "A-17"},
        {"&P", "Front"},
        {"&p", "Front"},
        {"&R", today},
        {"&S", "L"},
        {"&T", "Shirt"},
        {"&U", "Kesta"},
        {"&X", "2.5%"},
        {"&Y", "0%"},
        {"&S cm", "L cm"},
        {"x&S", "xL"},
        {"Cut &N of &P", "Cut 4 of Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(X(c.text), c.expected);
    }
    EXPECT_NE(X("&A"), X("&E"));
    // Only the digits are matched, which leaves the decimals and the unit text open.
    EXPECT_NE(X("&A").find("12345"), std::string::npos);
    EXPECT_NE(X("&E").find("20000"), std::string::npos);
}

TEST_F(PatternLabels, LiteralTextAndOtherLetters) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An ampersand at the end, a doubled one or one before an unknown letter stays as typed. In
    // "&Q&P" the scan goes on after the unknown pair, so &P is still replaced.
    const Case cases[] = {
        {"", ""}, {"ABC", "ABC"}, {"A&", "A&"}, {"&", "&"}, {"&&", "&&"}, {"&Q&P", "&QFront"}, {"&B&F&I&Z", "&B&F&I&Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(X(c.text), c.expected);
    }
}

TEST_F(PatternLabels, SizeNamesTogetherOnlyForTheLabelledSize) {
    g_GrainLineAllSizeNames = 1;
    // The joined list needs both the flag and a size index equal to g_LabelSize; size 0 therefore
    // keeps its own name.
    g_LabelSize = 1;
    EXPECT_EQ(X("&S", 1), "S,M,L");
    EXPECT_EQ(X("&S", 0), "S");
    m_style->GetSize(2)->SetShown(0);
    EXPECT_EQ(X("&S", 1), "S,M");
    // No size index equals -1, so size 1 falls back to "M" although the flag is still set.
    g_LabelSize = -1;
    EXPECT_EQ(X("&S", 1), "M");
}

// The percentage keeps its decimal point under a decimal-comma locale too.
class ShrinkageTextTest : public CCommaLocaleTest {};

TEST_P(ShrinkageTextTest, Percentages) {
    EXPECT_EQ(ShrinkageText(0.02), "2%");
    EXPECT_EQ(ShrinkageText(0.125), "12.5%");
    EXPECT_EQ(ShrinkageText(0.0), "0%");
    EXPECT_EQ(ShrinkageText(-0.015), "-1.5%");
}

INSTANTIATE_TEST_SUITE_P(Locales, ShrinkageTextTest, testing::Bool(), CommaLocaleName);

}  // namespace
