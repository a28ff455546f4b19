// Stroke fonts for plotted text: the single-byte font ("english.fnt") and a
// double-byte Chinese font ("HZ_GB.fnt", "HZ_BIG5.fnt"), each an index of
// glyphs whose data are shape programs (the shape-definition codes: vectors,
// offsets, octant, fractional and bulge arcs). A font file is read whole and
// kept in memory; it is outside input: every count is bounded by the bytes
// left, every glyph lies inside the file, and every operand a program reads
// is checked (a program cut short ends its glyph).
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CStrokeGlyph {
    std::uint16_t code = 0;
    std::uint16_t length = 0;
    std::uint16_t advance = 0;  // single-byte fonts only
    std::uint32_t offset = 0;
};

class CStrokeFont {
public:
    // "english.fnt": A, B, G, n, then n records of code, length, advance and
    // offset. False, with a message naming `name`, for bytes that are not one.
    bool ReadSingleByte(std::string bytes, const std::string& name, std::string* error);
    // The double-byte fonts: W, H, n, then n records of code, length, offset.
    bool ReadDoubleByte(std::string bytes, const std::string& name, std::string* error);

    // Binary search over the codes; null without an entry.
    const CStrokeGlyph* Find(unsigned code) const;
    std::string_view Program(const CStrokeGlyph& glyph) const;
    bool Empty() const { return m_index.empty(); }
    const std::vector<CStrokeGlyph>& Index() const { return m_index; }
    // The advance of a character without glyph: the first entry's, 0 when
    // the index is empty.
    int DefaultAdvance() const { return m_index.empty() ? 0 : m_index.front().advance; }

    int m_nA = 0, m_nB = 0, m_nG = 0;  // single-byte: A + B the em, G the line gap
    int m_nW = 0, m_nH = 0;            // double-byte: the advance, the em

private:
    bool ReadIndex(std::size_t at, std::uint32_t count, std::size_t recordSize, const std::string& name,
                   std::string* error);

    std::string m_bytes;
    std::vector<CStrokeGlyph> m_index;
};

// Where a shape program draws, in plot coordinates.
class CShapeSink {
public:
    virtual ~CShapeSink() = default;
    virtual void MoveTo(CPoint p) = 0;
    virtual void LineTo(CPoint p) = 0;
    // An arc of the circle in `box`, from `first` to `second` as the plot
    // job's Arc runs.
    virtual void Arc(const CRect& box, CPoint first, CPoint second) = 0;
    // Set while a single-byte glyph draws (pen plotters join its sharper turns).
    virtual void SetGlyphFlag(bool) {}
};

// How font units map to plot coordinates: em font units are one font height,
// `unitsPerPlot` font units one plot unit, turned by `angle` about the origin.
struct CShapeFrame {
    int ox = 0, oy = 0;
    double em = 1.0;
    double unitsPerPlot = 1.0;
    double angle = 0.0;
    CPoint ToPlot(double u, double v) const;

private:
    // The cosine and sine of the angle (by its bits) they were worked out
    // for: a glyph's points share them.
    mutable bool m_bTurned = false;
    mutable std::uint64_t m_nTurnedBits = 0;
    mutable double m_dCos = 1.0, m_dSin = 0.0;
};

// Runs one shape program with the pen starting at (penOffset, 0) and offsets
// and radii scaled by `multiplier`.
void DrawShape(std::string_view program, long long penOffset, int multiplier, const CShapeFrame& frame,
               CShapeSink& sink);

// One shape of the Thai font: its number and its data (a zero-terminated
// name, then the shape program).
struct CThaiGlyph {
    std::uint16_t shape = 0;
    std::string data;
};

// The Thai font, in the layout of a compiled shape file: a 28-byte header,
// the count at 28, count records of shape number and length, then the data
// blocks one after another. False, with a message naming `name`, for bytes
// that are not one.
bool ReadThaiFont(const std::string& bytes, const std::string& name, std::vector<CThaiGlyph>* glyphs,
                  std::string* error);

// The text of a plot in the stroke fonts. Without Thai, bytes of 0x80 and
// over start a double-byte character when a byte follows; with Thai every
// byte is one character, of the Thai table or of the single-byte font.
class CStrokeText {
public:
    CStrokeFont m_single;
    CStrokeFont m_double;
    std::vector<CThaiGlyph> m_thai;
    bool m_bThai = false;

    void TextOut(int x, int y, std::string_view text, int fontHeight, double escapement, CShapeSink& sink) const;
    // Width of the widest line and line pitch times lines, in plot units.
    CSize GetTextExtent(std::string_view text, int height, int* lines) const;

    // The Thai em and advance, in Thai font units.
    static constexpr int kThaiEm = 48;
    static constexpr int kThaiAdvance = 24;

private:
    void TextOutThai(int x, int y, std::string_view text, int fontHeight, double escapement, CShapeSink& sink) const;
    CSize GetTextExtentThai(std::string_view text, int height, int* lines) const;
    const CThaiGlyph* FindThaiShape(int shape) const;
    int LinePitch(int height) const;
};

// The file names of the stroke fonts a script group plots with: 2
// traditional Chinese, 4 Thai (with "thai.fnt"), any other simplified Chinese.
const char* DoubleByteFontName(int script);
// The code page plotted texts are converted into for the script group.
const char* TextCodePage(int script);

// The stroke fonts of a script group, each file taken from the data root, else
// from the program folder. Read once and shared while the files stay as they
// are; null, with a message naming the file, when one is missing or damaged.
std::shared_ptr<const CStrokeText> LoadStrokeFonts(int script, std::string* error);
