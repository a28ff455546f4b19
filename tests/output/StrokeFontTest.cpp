// Stroke fonts on small hand-made font files: the shape codes, the text
// layout in the two fonts, the extents, and damaged files refused by name.
#include "output/StrokeFont.h"

#include "StrokeFontFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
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
        // Radius 100 from the octant at 90 degrees, half an octant on: the
        // centre (0, -100) from the pen; either way round the arc starts at
        // 112.5 degrees, (-38, -8), and runs one octant, clockwise to 45
        // degrees, anticlockwise to 135.
        {"a fractional arc clockwise starts past its octant anticlockwise",
         std::string("\x0B\x80\x00\x00\x64\xA1\x10", 7), 0,
         "[ M1000,1040 A900,1040-1100,1240:1071,1069>962,1048 M1071,1069 L1072,1069 ] "},
        {"a fractional arc anticlockwise starts there too", std::string("\x0B\x80\x00\x00\x64\x21\x10", 7), 0,
         "[ M1000,1040 A900,1040-1100,1240:962,1048>929,1069 M929,1069 L930,1069 ] "},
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

// Thai at a font height of 48: one Thai font unit is one plot unit, the
// Thai advance E / 48 x 24 = 400 common units is 24 plot units.
CStrokeText ThaiFonts() {
    CStrokeText t = Fonts({{'A', "\x10", 2}});
    std::string error;
    EXPECT_TRUE(ReadThaiFont(ThaiFont({{44, std::string("KO\0\x10", 4)},
                                       {106, std::string("MAIEK\0\x10", 7)},
                                       {78, std::string("\0\x10", 2)},
                                       {103, std::string("E", 1)},   // a name without zero: no glyph
                                       {99, std::string("AE\0", 3)}}),  // only a name
                             "thai.fnt", &t.m_thai, &error))
        << error;
    t.m_bThai = true;
    return t;
}

TEST(StrokeFont, ThaiCharactersMarksAndWidths) {
    const CStrokeText t = ThaiFonts();
    struct Case {
        const char* name;
        std::string text;
        const char* calls;
    };
    const Case cases[] = {
        {"a mark does not advance", "\xC1\xE8\xC1", "M1000,1048 L1001,1048 M1024,1048 L1025,1048 M1024,1048 L1025,1048 "},
        {"0xE0 advances by 2/5 of the Thai advance", "\xE0\xC1", "M1009,1048 L1010,1048 "},
        {"0xEC sits a quarter left and a sixth lower", "\xEC", "M988,1056 L989,1056 "},
        {"shapes without program or missing advance only", "\xE1\xA1\xC1", "M1048,1048 L1049,1048 "},
        // Other bytes are the single-byte font's, without the glyph flag.
        {"latin among Thai", "A\xC1", "M1000,1048 L1001,1048 M1002,1048 L1003,1048 "},
    };
    for (const Case& c : cases) {
        CShapeRecorder r;
        t.TextOut(1000, 1000, c.text, 48, 0, r);
        EXPECT_EQ(r.m_calls, c.calls) << c.name;
    }
    // Every character's width rounded on its own; the pitch 48 x 48 / 40.
    int lines = 0;
    EXPECT_EQ(t.GetTextExtent("\xC1\xE8\xE0", 48, &lines), CSize(33, 58));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(t.GetTextExtent("A\r\n\xC1", 48, &lines), CSize(24, 116));
    EXPECT_EQ(lines, 2);
}

TEST(StrokeFont, DamagedThaiFontsAreRefusedByName) {
    std::string countPastEnd = ThaiFont({{44, std::string("KO\0\x10", 4)}});
    countPastEnd[28] = 3;
    std::string blockPastEnd = ThaiFont({{44, std::string("KO\0\x10", 4)}});
    blockPastEnd[32] = 40;
    for (const std::string& bytes : {std::string("short"), countPastEnd, blockPastEnd}) {
        std::vector<CThaiGlyph> glyphs;
        std::string error;
        EXPECT_FALSE(ReadThaiFont(bytes, "thai.fnt", &glyphs, &error));
        EXPECT_NE(error.find("thai.fnt"), std::string::npos);
        EXPECT_TRUE(glyphs.empty());
    }
}

// Where a glyph's strokes reach.
struct CBoundsSink : CShapeSink {
    void MoveTo(CPoint) override {}
    void LineTo(CPoint p) override {
        box = CRect(std::min<int>(box.left, p.x), std::min<int>(box.top, p.y), std::max<int>(box.right, p.x),
                    std::max<int>(box.bottom, p.y));
        ++strokes;
    }
    void Arc(const CRect&, CPoint, CPoint) override { ++arcs; }
    CRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int strokes = 0, arcs = 0;
};

// The fonts the build makes: every character of the code pages with its
// strokes inside its cell (a character of height 100 at (0, 0) fills x 0
// to 100 and y 0 to 100), and the Thai shapes.
TEST(StrokeFont, ShippedFontsCoverTheirCodePages) {
    struct Case {
        int script;
        const char* sample;  // in the script's code page
        std::size_t least;   // characters with strokes
    };
    const Case cases[] = {{1, "\xBB\xE6\xCD\xBC", 6763}, {2, "\xC3\xB8\xB9\xCF", 13053}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        const auto fonts = LoadStrokeFonts(c.script, &error);
        ASSERT_NE(fonts, nullptr) << error;
        EXPECT_EQ(LoadStrokeFonts(c.script, &error), fonts);  // read once
        std::size_t drawn = 0;
        CBoundsSink all;
        for (const CStrokeGlyph& g : fonts->m_double.Index()) {
            if (g.length == 0) continue;
            ++drawn;
            const std::string text{static_cast<char>(g.code >> 8), static_cast<char>(g.code & 0xFF)};
            fonts->TextOut(0, 0, text, 100, 0, all);
        }
        EXPECT_GE(drawn, c.least);
        EXPECT_EQ(all.arcs, 0);
        EXPECT_GE(all.box.left, 0);
        EXPECT_LE(all.box.right, 100);
        EXPECT_GE(all.box.top, 0);
        EXPECT_LE(all.box.bottom, 100);
        CBoundsSink sample;
        fonts->TextOut(0, 0, c.sample, 100, 0, sample);
        EXPECT_GT(sample.strokes, 20);
        EXPECT_GT(sample.box.right, 150);  // two characters side by side
        int lines = 0;
        EXPECT_EQ(fonts->GetTextExtent(c.sample, 100, &lines).cx, 200);
    }
    std::string error;
    const auto fonts = LoadStrokeFonts(4, &error);
    ASSERT_NE(fonts, nullptr) << error;
    // The printable ASCII with advances; letters and digits drawn.
    for (unsigned code = 32; code < 127; ++code) {
        const CStrokeGlyph* g = fonts->m_single.Find(code);
        ASSERT_NE(g, nullptr) << code;
        EXPECT_GT(g->advance, 0) << code;
        if (std::isalnum(static_cast<int>(code))) {
            EXPECT_GT(g->length, 0) << code;
        }
    }
    // 67 Thai characters, two of them without shape.
    EXPECT_EQ(fonts->m_thai.size(), 65u);
    CBoundsSink thai;
    fonts->TextOut(0, 0, "\xA1\xD2\xE8", 48, 0, thai);
    EXPECT_GT(thai.strokes, 10);
    EXPECT_LE(thai.box.right, 48);
}

}  // namespace
