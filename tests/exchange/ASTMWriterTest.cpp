// The AAMA/ASTM line writer: numbers from single precision in the C locale,
// the negated zero of y, one line per value, closed polylines, notch records
// and block names.
#include "common/CommaLocale.h"
#include "exchange/ASTMWriter.h"

#include <gtest/gtest.h>

namespace {

class ASTMNumberTest : public CCommaLocaleTest {};

TEST_P(ASTMNumberTest, FileUnits) {
    struct Case {
        int unitsPerMM;
        bool inch;
        double x, y;
        const char *fx, *fy;
    };
    const Case cases[] = {
        {100, false, 0, 0, "0.0000", "-0.0000"},
        {100, false, 1000, 1000, "10.0000", "-10.0000"},
        {100, false, -1000, -1000, "-10.0000", "10.0000"},
        {100, true, 2540, -2540, "1.0000", "1.0000"},
        {10, false, 1, 3, "0.1000", "-0.3000"},
        // Printed from single precision: 1/3 mm is 0.33333334 as a float.
        {3, false, 1, 1, "0.3333", "-0.3333"},
        {100, false, 123456789, 0, "1234567.8750", "-0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fx);
        const CASTMUnits units(c.unitsPerMM, c.inch);
        EXPECT_EQ(FormatFixed4(units.X(c.x)), c.fx);
        EXPECT_EQ(FormatFixed4(units.Y(c.y)), c.fy);
    }
    EXPECT_EQ(FormatFixed2(-1.0, 10), "     -1.00");
    EXPECT_EQ(FormatFixed2(12345.678, 9), " 12345.68");
}

INSTANTIATE_TEST_SUITE_P(Locales, ASTMNumberTest, testing::Bool());

// Texts stay one line: control characters, and what the 7-bit step makes of
// GBK lead bytes 0x8A (LF) and 0x8D (CR), become blanks.
TEST(ASTMTextTest, OneLinePerValue) {
    struct Case {
        std::string in;
        bool sevenBit;
        std::string out;
    };
    const Case cases[] = {
        {"a\nb\r\tc", false, "a b  c"},
        {"前", false, "\xC7\xB0"},
        {"前", true, "\x47\x30"},
        {"\xE7\xAE\x80", false, "\xBC\xF2"},  // 简, GBK BC F2
        {"臂", true, "\x31\x5B"},             // GBK B1 DB
        {"厘", true, std::string("\x40", 1) + "\x65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FileText(c.in, c.sevenBit), c.out);
    }
    // Every GBK lead byte of 0x80 to 0x9F turns into a control byte when made
    // 7-bit; none may reach the file.
    const std::string seven = FileText("亖丂亗乄", true);
    for (char c : seven) EXPECT_GE(static_cast<unsigned char>(c), 32u);
    EXPECT_EQ(FileTextCut("前片abc", false, 5), "\xC7\xB0\xC6\xAC" "a");
    EXPECT_EQ(FileTextCut("前片abc", false, 3), "\xC7\xB0");
    EXPECT_EQ(FileSizeName("S M L"), "S_M_L");
}

TEST(ASTMWriterTest, Entities) {
    std::string out;
    CASTMWriter w(&out, false);
    const CFilePoint square[] = {{0, 0}, {1, 0}, {1, 1}};
    w.Polyline(14, square, 3, true);
    const CFilePoint closedAlready[] = {{0, 0}, {1, 0}, {0, 0}};
    w.Polyline(8, closedAlready, 3, true);
    w.Polyline(8, square, 3, false);
    w.NotchPoint(4, {1, 2}, 0.5f, 0.25f, 45.0);
    w.NotchPoint(82, {1, 2}, 0.5f, 0.25f, -90.0);
    std::string expected;
    auto pair = [&](const char* code, const char* value) { expected += std::string(code) + "\r\n" + value + "\r\n"; };
    auto vertex = [&](const char* layer, const char* x, const char* y) {
        pair("  0", "VERTEX");
        pair("  8", layer);
        pair(" 10", x);
        pair(" 20", y);
    };
    pair("  0", "POLYLINE"), pair("  8", "14"), pair(" 66", "1"), pair(" 70", "1");
    vertex("14", "0.0000", "0.0000"), vertex("14", "1.0000", "0.0000"), vertex("14", "1.0000", "1.0000");
    vertex("14", "0.0000", "0.0000");
    pair("  0", "SEQEND");
    pair("  0", "POLYLINE"), pair("  8", "8"), pair(" 66", "1"), pair(" 70", "1");
    vertex("8", "0.0000", "0.0000"), vertex("8", "1.0000", "0.0000"), vertex("8", "0.0000", "0.0000");
    pair("  0", "SEQEND");
    pair("  0", "POLYLINE"), pair("  8", "8"), pair(" 66", "1"), pair(" 70", "0");
    vertex("8", "0.0000", "0.0000"), vertex("8", "1.0000", "0.0000"), vertex("8", "1.0000", "1.0000");
    pair("  0", "SEQEND");
    pair("  0", "POINT"), pair("  8", "4"), pair(" 10", "1.0000"), pair(" 20", "2.0000"), pair(" 30", "0.5000");
    pair(" 50", "45.0000");
    pair("  0", "POINT"), pair("  8", "82"), pair(" 10", "1.0000"), pair(" 20", "2.0000"), pair(" 30", "0.5000");
    pair(" 39", "0.2500"), pair(" 50", "-90.0000");
    EXPECT_EQ(out, expected);
}

// Names that readers refuse become "_", and every name stays unique without
// regard to case.
TEST(ASTMWriterTest, BlockNames) {
    CASTMBlockNames names;
    EXPECT_EQ(names.Make("Front_M1"), "Front_M1");
    EXPECT_EQ(names.Make("a<b>c/d\\e\"f:g;h?i*j|k,l=m`n"), "a_b_c_d_e_f_g_h_i_j_k_l_m_n");
    EXPECT_EQ(names.Make("Front/M1"), "Front_M1_2");
    EXPECT_EQ(names.Make("front_m1"), "front_m1_3");
    EXPECT_EQ(names.Make(""), "_");
    EXPECT_EQ(names.Make("\xC7\xB0"), "\xC7\xB0");
}

}  // namespace
