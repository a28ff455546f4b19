// Stroke fonts on small hand-made font files: the shape codes, the text
// layout in the two fonts, the extents, and damaged files refused by name.
#include "output/StrokeFont.h"

#include "StrokeFontFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct CShapeRecorder : CShapeSink {
    void MoveTo(CPoint p) override { m_calls += "M" + Pt(p) + " "; }
    void LineTo(CPoint p) override { m_calls += "L" + Pt(p) + " "; }
    void Arc(const CRect& box, CPoint a, CPoint b) override {
        m_calls += "A" + Pt(CPoint(box.left, box.top)) + "-" + Pt(CPoint(box.right, box.bottom)) + ":" + Pt(a) + ">" +
                   Pt(b) + " ";
    }
    void SetGlyphFlag(bool on) override { m_calls += on ? "[ " : "] "; }
    static std::string Pt(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    std::string m_calls;
};

// A + B = 40, H = 20, a font height of 40: d = 20 font units a plot unit.
CStrokeText Fonts(const std::vector<CTestGlyph>& single, const std::vector<CTestGlyph>& wide = {}) {
    CStrokeText t;
    std::string error;
    EXPECT_TRUE(t.m_single.ReadSingleByte(SingleByteFont(30, 10, 8, single), "english.fnt", &error)) << error;
    EXPECT_TRUE(t.m_double.ReadDoubleByte(DoubleByteFont(50, 20, wide), "HZ_GB.fnt", &error)) << error;
    return t;
}

std::string Draw(const CStrokeText& t, std::string_view text, double escapement = 0, int x = 1000, int y = 1000) {
    CShapeRecorder r;
    t.TextOut(x, y, text, 40, escapement, r);
    return r.m_calls;
}

TEST(StrokeFont, ShapeCodes) {
    struct Case {
        const char* name;
        std::string program;
        double escapement;
        const char* calls;
    };
    const Case cases[] = {
        {"a vector of 1 along 0", "\x10", 0, "[ M1000,1040 L1001,1040 ] "},
        {"the same at 90 degrees", "\x10", 900 * 3.1415927 / 1800, "[ M1040,1000 L1040,999 ] "},
        {"pen up moves, pen down draws", std::string("\x02\x20\x01\x24", 4), 0,
         "[ M1000,1040 M1002,1040 L1002,1038 ] "},
        {"14 skips the next drawing code, not the pen code", std::string("\x0E\x01\x10\x10", 4), 0,
         "[ M1000,1040 L1001,1040 ] "},
        {"3 and 4 take an operand and scale nothing; 5, 6, 7, 13 are one byte",
         std::string("\x03\x10\x04\x02\x05\x06\x07\x0D\x10", 9), 0, "[ M1000,1040 L1001,1040 ] "},
        {"8 and 9 draw by offsets", std::string("\x08\x02\xFE\x09\x01\x00\x00\x02\x00\x00", 10), 0,
         "[ M1000,1040 L1002,1042 L1003,1042 L1003,1040 ] "},
        // Radius 2, octants from 0 through 2 counter-clockwise: centre (-2, 0)
        // from the pen, the current point afterwards (-2, 2).
        {"an octant arc", std::string("\x0A\x02\x02\x10", 4), 0,
         "[ M1000,1040 A996,1038-1000,1042:1000,1040>998,1038 M998,1038 L999,1038 ] "},
        {"a bulge of 0 draws the chord", std::string("\x0C\x04\x00\x00", 4), 0, "[ M1000,1040 L1004,1040 ] "},
        {"code 9 without its terminator ends the glyph", std::string("\x10\x09\x01\x01", 4), 0,
         "[ M1000,1040 L1001,1040 L1002,1039 ] "},
        {"code 11 cut short ends the glyph", std::string("\x10\x0B\x00\x00\x00", 5), 0, "[ M1000,1040 L1001,1040 ] "},
    };
    for (const Case& c : cases) {
        // The single-byte multiplier is H = 20 = d: one font unit of the
        // program is one plot unit.
        const CStrokeText t = Fonts({{'A', c.program, 3}});
        EXPECT_EQ(Draw(t, "A", c.escapement), c.calls) << c.name;
    }
}

TEST(StrokeFont, TextInTwoFonts) {
    const CStrokeText t = Fonts({{'A', "\x10", 2}, {'B', "\x40", 1}}, {{0xB0A1, "\x30", 0}});
    // A advances 2 x H = 40 common units, 2 plot units; the Chinese character
    // draws with the multiplier A + B and advances W x (A + B) = 2000, 100
    // plot units; B comes after both.
    EXPECT_EQ(Draw(t, "A\xB0\xA1" "B"), "[ M1000,1040 L1001,1040 ] M1002,1040 L1008,1040 [ M1102,1040 L1106,1040 ] ");
    // A lead byte at the very end is a single-byte character (here without glyph).
    EXPECT_EQ(Draw(t, "A\xB0"), "[ M1000,1040 L1001,1040 ] ");
    // Characters without glyph advance by the first entry's width.
    EXPECT_EQ(Draw(t, "zB"), "[ M1002,1040 L1006,1040 ] ");
}

TEST(StrokeFont, Extents) {
    const CStrokeText t = Fonts({{'A', "\x10", 2}, {'B', "\x10", 3}, {'C', "\x10", 4}});
    struct Case {
        std::string text;
        int lines;
        CSize size;
    };
    // Height 40: a common unit is 40 / 800 plot units; the pitch (A + B + G) / (A + B) x 40 = 48.
    const Case cases[] = {
        {"AB\r\nC", 2, CSize(5, 96)},
        {"AB\r\n", 1, CSize(5, 48)},
        {"", 0, CSize(0, 0)},
        {"C\n\nA", 2, CSize(4, 96)},  // a line end takes one following CR or LF with it
        {"\xB0\xA1", 1, CSize(100, 48)},
    };
    for (const Case& c : cases) {
        int lines = -1;
        EXPECT_EQ(t.GetTextExtent(c.text, 40, &lines), c.size) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(StrokeFont, DamagedFilesAreRefusedByName) {
    struct Case {
        const char* name;
        std::string bytes;
        bool doubleByte;
    };
    std::string countPastEnd = SingleByteFont(30, 10, 8, {{'A', "\x10", 2}});
    countPastEnd[6] = 2;  // two records, room for one
    std::string offsetPastEnd = SingleByteFont(30, 10, 8, {{'A', "\x10", 2}});
    offsetPastEnd[16] = static_cast<char>(0xF0);
    std::string lengthPastEnd = DoubleByteFont(50, 20, {{0xB0A1, "\x10", 0}});
    lengthPastEnd[10] = 9;
    const Case cases[] = {
        {"too short for its header", "\x01\x02", false},
        {"a count beyond the file", countPastEnd, false},
        {"an offset beyond the file", offsetPastEnd, false},
        {"a glyph running past the end", lengthPastEnd, true},
        {"a count of 4 billion", std::string("\x01\x00\x01\x00\xFF\xFF\xFF\xFF", 8), true},
    };
    for (const Case& c : cases) {
        CStrokeFont f;
        std::string error;
        const bool ok = c.doubleByte ? f.ReadDoubleByte(c.bytes, "HZ_GB.fnt", &error)
                                     : f.ReadSingleByte(c.bytes, "english.fnt", &error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(error.find(c.doubleByte ? "HZ_GB.fnt" : "english.fnt"), std::string::npos) << c.name;
    }
    // An index out of order is sorted on load.
    CStrokeFont f;
    std::string error;
    ASSERT_TRUE(f.ReadSingleByte(SingleByteFont(30, 10, 8, {{'C', "\x10", 4}, {'A', "\x20", 2}}), "english.fnt", &error));
    ASSERT_NE(f.Find('A'), nullptr);
    EXPECT_EQ(f.Program(*f.Find('A')), "\x20");
    EXPECT_EQ(f.Find('B'), nullptr);
}

}  // namespace
