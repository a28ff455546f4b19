// Splitting texts into lines and trimming number texts and line breaks.
#include "geometry/TextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The count and the line getter must split alike, so each row checks both. A pair such as CR LF or
// LF LF is one break, so CR LF CR LF leaves one empty line between. A final break opens no further
// line.
TEST(TextLinesTest, CountAndGetLines) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one letter", "a", {"a"}},
        {"one letter, CR LF", "a\r\n", {"a"}},
        {"one letter, LF", "a\n", {"a"}},
        {"CR LF between", "ab\r\ncde", {"ab", "cde"}},
        {"LF LF is one break", "ab\n\ncd", {"ab", "cd"}},
        {"LF CR is one break", "ab\n\rcd", {"ab", "cd"}},
        {"a third break starts another", "ab\r\n\r\ncd", {"ab", "", "cd"}},
        {"leading break", "\nab", {"", "ab"}},
        {"multi-byte text", "\xE8\xA2\x96\xE5\xAD\x90\rx", {"\xE8\xA2\x96\xE5\xAD\x90", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountTextLines(c.text), static_cast<int>(c.lines.size()));
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(GetTextLine(c.text, static_cast<int>(i)), c.lines[i]);
        // An index past either end gives an empty string, so the result alone can't tell a missing
        // line from an empty one.
        EXPECT_EQ(GetTextLine(c.text, static_cast<int>(c.lines.size())), "");
        EXPECT_EQ(GetTextLine(c.text, -1), "");
    }
}

TEST(TextLinesTest, TrimZerosAndBreaks) {
    // Zeros go only after a decimal point, and the point goes with them when no decimals remain:
    // "2.000" becomes "2", but "100" stays.
    const std::pair<std::string, std::string> zeros[] = {
        {"1.500", "1.5"}, {"2.000", "2"}, {"100", "100"}, {"0.0", "0"}, {"10", "10"}, {"", ""}, {"-0.50", "-0.5"},
    };
    for (const auto& [in, out] : zeros) {
        SCOPED_TRACE(in);
        std::string s = in;
        TrimTrailingZeros(s);
        EXPECT_EQ(s, out);
    }
    // Trimming stops at the first other character, even a space, so inner breaks stay.
    EXPECT_EQ(TrimLeadingNewlines("\r\n\nab\n c\r"), "ab\n c\r");
    EXPECT_EQ(TrimTrailingNewlines("\r\n ab\n c\r\n\n"), "\r\n ab\n c");
    EXPECT_EQ(TrimLeadingNewlines("\r\n\r"), "");
    EXPECT_EQ(TrimTrailingNewlines(""), "");
}

}  // namespace
