// GB18030 conversion, character stepping, byte-limited cutting, trimming and
// case-blind comparison.
#include "platform/Text.h"
#include "platform/Types.h"

#include <gtest/gtest.h>

namespace {

// Table-driven checks run text through the conversions between UTF-8, UTF-16 and GB18030 and
// through the helpers that step, cut, trim and compare it. Inputs are spelled as bytes where the
// encoding matters, so damaged sequences can be tested as well as sound ones. This constant is
// U+FFFD in UTF-8, the character that stands in the output for undecodable input. Utf8Of builds
// single characters for the round trip over the code points.
const std::string kFFFD = "\xEF\xBF\xBD";

std::string Utf8Of(char32_t cp) {
    std::u16string units;
    // Code points from 0x10000 up need a surrogate pair. For U+1F600 the offset is 0xF600: its
    // upper bits give 0xD800 + 0x3D = 0xD83D, its lower ten 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
        units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        units += static_cast<char16_t>(cp);
    }
    return Utf16ToUtf8(units);
}

}  // namespace

TEST(TextTest, GbkBytesOfChineseText) {
    EXPECT_EQ(Utf8ToGbk("中文 ABC"), "\xD6\xD0\xCE\xC4 ABC");
    EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE\xC4 ABC"), "中文 ABC");
    EXPECT_EQ(Utf8ToGbk("基码"), "\xBB\xF9\xC2\xEB");
    // Outside GBK: GB18030's four-byte codes, so nothing is lost.
    EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80"), "\x94\x39\xFC\x36");  // U+1F600
    EXPECT_EQ(GbkToUtf8("\x94\x39\xFC\x36"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToGbk(""), "");
}

TEST(TextTest, EveryCharacterSurvivesTheRoundTrip) {
    // Every code point but the surrogates and the private-use area, in one text.
    std::string all;
    for (char32_t cp = 1; cp < 0x110000; ++cp) {
        if ((cp >= 0xD800 && cp < 0xE000) || (cp >= 0xE000 && cp < 0xF900)) continue;
        all += Utf8Of(cp);
    }
    std::string back = GbkToUtf8(Utf8ToGbk(all));
    // The text is over four megabytes, so sizes are compared first and the contents through
    // EXPECT_TRUE, which does not print both strings on a failure.
    ASSERT_EQ(back.size(), all.size());
    EXPECT_TRUE(back == all);
}

TEST(TextTest, InvalidBytesDecodeToReplacementCharacters) {
    struct Case { const char* name; std::string gbk; std::string utf8; };
    // Literals such as "A\xFF" "B" are split because a hex escape would otherwise take the
    // following B as another digit.
    const Case cases[] = {
        {"byte 0xFF", "A\xFF" "B", "A" + kFFFD + "B"},
        {"byte 0x80", "\x80", kFFFD},
        {"lead byte cut by the end", "AB\xD6", "AB" + kFFFD},
        {"four-byte code cut by the end", "\x81\x30", kFFFD},
        {"bad trail byte", "\xD6\x7F" "C", kFFFD + "\x7F" "C"},
        {"good after bad", "\xFF\xD6\xD0", kFFFD + "中"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bad trail byte is not swallowed: D6 7F gives one replacement and then 7F itself. A
        // four-byte code cut after two bytes gives one replacement for both.
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    }
}

TEST(TextTest, CodePagesDecodeCharacterByCharacterWithTheBytesEachTook) {
    // A metafile's one-byte text with its advances a byte: each character
    // must say how many bytes (and advances) it took.
    using Chars = std::vector<std::pair<char32_t, std::size_t>>;
    // Each result is flattened to a pair of character and byte count, so whole lists can be
    // compared with ==.
    auto decode = [](std::string_view bytes, const char* charset) {
        Chars out;
        for (const SCodePageChar& c : DecodeCodePage(bytes, charset)) out.emplace_back(c.ch, c.bytes);
        return out;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* charset;
        Chars chars;
    } cases[] = {
        {"GBK among ASCII", "A\xD6\xD0" "B", FontCharsetCodePage(134), {{'A', 1}, {U'中', 2}, {'B', 1}}},
        {"a four-byte code", "\x94\x39\xFC\x36", FontCharsetCodePage(1), {{U'\U0001F600', 4}}},
        {"a lead byte cut by the end", "\xD6", FontCharsetCodePage(134), {{0xFFFD, 1}}},
        {"a byte beginning no character", "\xFF" "A", "GB18030", {{0xFFFD, 1}, {'A', 1}}},
        {"Windows-1252", "\x80\xE9", FontCharsetCodePage(0), {{U'€', 1}, {U'é', 1}}},
        {"Big5", "\xA4\xA4", FontCharsetCodePage(136), {{U'中', 2}}},
        {"the symbol set, each byte its own code", "\xE9", FontCharsetCodePage(2), {{0xE9, 1}}},
        {"a charset iconv lacks reads as Latin-1", "\xE9", "NO-SUCH-CHARSET", {{0xE9, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts add up to the input length, as in A, 中, B with 1 + 2 + 1 = 4 bytes, which
        // lets a caller walk a list of per-byte advances alongside.
        EXPECT_EQ(decode(c.bytes, c.charset), c.chars);
    }
}

TEST(TextTest, InvalidUtf8IsWrittenAsReplacementCharacter) {
    const std::string gbFFFD = "\x84\x31\xA4\x37";
    EXPECT_EQ(Utf8ToGbk("a\xC3"), "a" + gbFFFD);            // cut sequence
    // Each of the three bytes is replaced separately, whereas the cut sequence above has only one
    // byte to replace.
    EXPECT_EQ(Utf8ToGbk("\xED\xA0\x80" "b"), gbFFFD + gbFFFD + gbFFFD + "b");  // a surrogate
    EXPECT_EQ(Utf8ToGbk("\xC0\xAF"), gbFFFD + gbFFFD);      // overlong '/'
    EXPECT_EQ(GbkToUtf8(gbFFFD), kFFFD);
}

TEST(TextTest, Utf16WithUnpairedSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"A\u4E2D"), "A中");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    // A high surrogate without its partner is replaced alone; the unit after it is kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'x'}), kFFFD + "x");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00}), kFFFD);
}

TEST(TextTest, NextCharPosStepsOverWholeCharacters) {
    struct Case { const char* name; std::string text; std::size_t pos; std::size_t next; };
    const Case cases[] = {
        {"ascii", "ab", 0, 1},
        {"two bytes", "\xC3\xA9x", 0, 2},
        {"three bytes", "中x", 0, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0, 4},
        {"stray continuation byte", "\x80\x80", 0, 1},
        {"cut sequence", "\xE4\xB8", 0, 1},
        {"at the end", "ab", 2, 2},
        {"past the end", "ab", 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the text the step is at least one byte, even on damaged input, so a loop over it
        // ends. At or past the end the result is the text's size, as with 7 giving 2.
        EXPECT_EQ(NextCharPos(c.text, c.pos), c.next);
    }
}

TEST(TextTest, TruncationEndsOnCharacterBoundaries) {
    struct Case { const char* name; std::string text; std::size_t limit; std::string utf8Cut; std::string gbkCut; };
    const Case cases[] = {
        {"fits", "ab中", 10, "ab中", "ab中"},
        {"ascii cut", "abcdef", 3, "abc", "abc"},
        // UTF-8: 中 takes 3 bytes; GB18030: 2.
        {"inside the second character", "中文", 4, "中", "中文"},
        {"inside the first character", "中文", 2, "", "中"},
        {"one byte limit", "中", 1, "", ""},
        {"zero limit", "abc", 0, "", ""},
        // U+1F600: 4 bytes in both; U+00A9 (c) is 2 in UTF-8 and 4 in GB18030.
        {"four-byte character", "\xF0\x9F\x98\x80" "a", 3, "", ""},
        {"latin outside gbk", "\xC2\xA9" "a", 3, "\xC2\xA9" "a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TruncateUtf8(c.text, c.limit), c.utf8Cut);
        // Both results are UTF-8, but here the limit counts GB18030 bytes. With limit 4, 中文 needs
        // 2 + 2 and stays whole, while the UTF-8 cut has room for only one character of 3.
        EXPECT_EQ(TruncateForGbk(c.text, c.limit), c.gbkCut);
        EXPECT_LE(Utf8ToGbk(TruncateForGbk(c.text, c.limit)).size(), c.limit);
    }
}

TEST(TextTest, FaceNameIsCutToThirtyOneBytes) {
    LOGFONT font;
    std::string name(10, 'x');
    for (int i = 0; i < 10; ++i) name += "宋";  // 10 + 30 bytes
    font.SetFaceName(name);
    // Seven characters of 3 bytes make 10 + 21 = 31; an eighth would need 34, and it is dropped
    // whole rather than split.
    EXPECT_EQ(font.FaceName(), std::string(10, 'x') + "宋宋宋宋宋宋宋");  // 31 bytes
    font.SetFaceName("Arial");
    // A shorter name must leave nothing of the longer one behind it.
    EXPECT_EQ(font.FaceName(), "Arial");
}

TEST(TextTest, TrimCharsAndEqualNoCase) {
    struct TrimCase { const char* name; std::string text; std::string blanks; std::string want; };
    const TrimCase trims[] = {
        {"both ends", " \tab c\t ", " \t", "ab c"},
        {"only blanks", " \t \t", " \t", ""},
        {"empty", "", " \t", ""},
        {"line end kept when not a blank", " a\r\n", " \t", "a\r\n"},
        {"line end trimmed when a blank", " a\r\n", " \t\r\n", "a"},
        {"nothing to trim", "a b", " ", "a b"},
    };
    for (const TrimCase& c : trims) {
        SCOPED_TRACE(c.name);
        // Only the characters in the given set are trimmed, and only at the ends, so the space
        // inside "ab c" stays.
        EXPECT_EQ(TrimChars(c.text, c.blanks), c.want);
    }

    struct CaseCase { const char* a; const char* b; bool equal; };
    const CaseCase cases[] = {
        {"Ctrl", "cTRL", true}, {"Ctrl", "Ctr", false}, {"", "", true},
        // Only ASCII letters fold: '[' and '{' differ by the same bit as 'A' and 'a'.
        {"[", "{", false}, {"中", "中", true}, {"a1", "A1", true},
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal);
    }
}
