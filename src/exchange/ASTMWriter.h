// The line writer of the AAMA/ASTM DXF file and its grade-rule file: pairs of
// a group-code line and a value line, each ending in CR LF, numbers in the C
// locale whatever the process locale, texts in GB18030. The writer fills a
// byte string; the exporter hands each piece's string on to the file as it is
// joined (the targets are replaced only when both files are complete).
#pragma once

#include <cmath>
#include <set>
#include <string>
#include <string_view>

// Model coordinates, lengths and grade deltas the file's readers take: within
// ±2^28 units.
inline constexpr double kASTMMaxModelValue = 268435456.0;

// Thrown by CASTMUnits for a value a reader would refuse (a seam or an
// unfolded half pushed past the model's edge, a delta between far sizes): the
// export stops before anything is written.
struct CASTMValueOutOfRange {};

// Model coordinates to file units: x / D and -(y / D), lengths / D, each
// rounded to single precision as the format stores it.
class CASTMUnits {
public:
    CASTMUnits() = default;
    CASTMUnits(int unitsPerMM, bool inch);

    double Divisor() const { return m_dDivisor; }
    bool IsInch() const { return m_bInch; }
    float X(double x) const { return static_cast<float>(Storable(x) / m_dDivisor); }
    // The model's y runs down, the file's up; a y of 0 gives the negated zero.
    float Y(double y) const { return static_cast<float>(-(Storable(y) / m_dDivisor)); }
    float Length(double d) const { return static_cast<float>(Storable(d) / m_dDivisor); }
    // The height of the format's labels (piece name, size, rule numbers, the
    // header); a piece text is written at its own height.
    float TextHeight() const { return m_bInch ? 0.14f : 3.0f; }
    float LineStep() const { return m_bInch ? 0.16f : 4.0f; }
    // Where the units texts and the first INSERT stand.
    float RightColumn() const { return m_bInch ? 5.0f : 127.0f; }

private:
    static double Storable(double v) {
        if (!(std::fabs(v) <= kASTMMaxModelValue)) throw CASTMValueOutOfRange{};
        return v;
    }

    double m_dDivisor = 1.0;
    bool m_bInch = false;
};

// A point in file units.
struct CFilePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// "%.4f" of the value, in the C locale.
std::string FormatFixed4(double value);
// "%<width>.2f" of the value, in the C locale.
std::string FormatFixed2(double value, int width);

// A text as the file carries it: GB18030 bytes; with sevenBit every byte above
// 127 loses 128. Every byte below 32 (line breaks of a description, or what
// the 7-bit step made of GBK bytes 0x80 to 0x9F) becomes a blank, so that each
// value stays one line.
std::string FileText(std::string_view utf8, bool sevenBit);
// The same cut to maxBytes bytes on a character boundary of the UTF-8 text.
std::string FileTextCut(std::string_view utf8, bool sevenBit, std::size_t maxBytes);
// A size name as the file writes it: a blank would split the size list of a
// reader, so blanks become "_".
std::string FileSizeName(std::string_view utf8);

class CASTMWriter {
public:
    CASTMWriter(std::string* out, bool sevenBit) : m_pOut(out), m_bSevenBit(sevenBit) {}

    bool IsSevenBit() const { return m_bSevenBit; }
    // One line; the line end is added.
    void Line(std::string_view bytes);
    // A group-code line (written as given: "  8", " 10", "  50") and its value.
    void Pair(std::string_view code, std::string_view value);
    void Real(std::string_view code, float value) { Pair(code, FormatFixed4(value)); }
    void Int(std::string_view code, int value) { Pair(code, std::to_string(value)); }
    // A text value in the file's encoding.
    void Text(std::string_view code, std::string_view utf8) { Pair(code, FileText(utf8, m_bSevenBit)); }

    // Section heads and ends.
    void BeginSection(std::string_view name);
    void EndSection();

    // Entities (the layer as a number).
    void Point(int layer, CFilePoint p);
    // A notch POINT: depth and width in file units, direction in degrees
    // (printed from double precision); type I (layer 4) has no width group.
    void NotchPoint(int layer, CFilePoint p, float depth, float width, double degrees);
    // The hole POINT with its diameter in group 30.
    void HolePoint(int layer, CFilePoint p, float diameter);
    void LineEntity(int layer, CFilePoint a, CFilePoint b);
    // A closed polyline whose last point differs from its first repeats the
    // first point at its end.
    void Polyline(int layer, const CFilePoint* points, std::size_t count, bool closed);
    // The model form has "  50" for its angle (degrees), the file-coordinate
    // form " 50". The text is taken as bytes already in the file's encoding.
    void TextEntity(int layer, CFilePoint p, float height, std::string_view fileText, bool modelForm,
                    double degrees = 0.0);
    // Returns where the rule number's digits begin in the output.
    std::size_t RuleText(int layer, CFilePoint p, float height, int rule);
    void NotchLink(CFilePoint from, CFilePoint to, float height, int notchLayer);
    void Insert(std::string_view blockName, CFilePoint p);

private:
    std::string* m_pOut;
    bool m_bSevenBit;
};

// Block names: the file's bytes of the name with the characters that DXF
// readers refuse in a name (< > / \ " : ; ? * | , = `) turned into "_", and
// unique within the file without regard to case (a repeat gets "_2", "_3" ...).
// The text with the characters a block name refuses as "_".
std::string BlockNameCharacters(std::string_view text);

class CASTMBlockNames {
public:
    std::string Make(std::string_view fileBytes);

private:
    std::set<std::string> m_used;  // upper-cased
};
