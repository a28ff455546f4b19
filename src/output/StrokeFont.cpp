// Stroke fonts: reading the font files and running the shape programs.
#include "output/StrokeFont.h"

#include "geometry/GeomConst.h"
#include "output/PlotDriver.h"
#include "output/ThaiShapes.h"
#include "platform/AppFolders.h"
#include "platform/ResourceStrings.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

// Half away from zero, clamped to int, as the drivers round.
int RoundHalfAway(double v) { return CPlotDriver::Round(v); }

// Reads two bytes with the low one first, so 34 12 (hex) gives 0x1234. There is no range check
// here: the caller must already know that at + 1 is inside b.
unsigned Get16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// The high half is widened to 32 bits before the shift, so a set top bit can't overflow a signed
// int. Needs four readable bytes from at.
std::uint32_t Get32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(Get16(b, at)) | static_cast<std::uint32_t>(Get16(b, at + 2)) << 16;
}

// The damaged text is for a file that was read but whose size, counts or ranges don't fit; the
// missing text is for one that can't be opened or fails while being read.
constexpr UINT IDS_PLOT_FONT_DAMAGED = 47308;  // %1 the file
constexpr UINT IDS_PLOT_FONT_MISSING = 48600;  // %1 the file

std::string Damaged(const std::string& name) { return FormatResString(IDS_PLOT_FONT_DAMAGED, {name}); }

// The end of a shape vector of direction 0 to 15 and length n.
void ShapeVector(int direction, long long n, double* u, double* v) {
    // Each entry is a step in halves of the length: 2 is the full length n, 1 is half of it, 0 is
    // none. Direction 1 is {2, 1}, so n = 72 moves 72 across and 36 up; direction 2 is {2, 2} and
    // moves 72 both ways, so diagonals are longer than n.
    static const int kDx[16] = {2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2};
    static const int kDy[16] = {0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1};
    // Integer halving: an odd n loses its half unit, the same way for both signs, so opposite
    // directions cancel exactly.
    const long long h = n / 2;
    auto step = [n, h](int k) { return k == 2 ? n : k == 1 ? h : k == 0 ? 0 : k == -1 ? -h : -n; };
    *u += static_cast<double>(step(kDx[direction]));
    *v += static_cast<double>(step(kDy[direction]));
}

// The circle through (0, 0), a and b: false when they are on one line.
bool CircleThrough3(double ax, double ay, double bx, double by, double* cx, double* cy, double* r) {
    const double d = 2 * (ax * by - ay * bx);
    // d is twice the cross product of a and b. It is zero when both points lie on one line with
    // the origin, and the divisions below would then give no usable centre.
    if (std::fabs(d) < 1e-12) return false;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    *cx = (by * a2 - ay * b2) / d;
    *cy = (ax * b2 - bx * a2) / d;
    *r = std::hypot(*cx, *cy);
    return true;
}

// Runs the codes of one program; the pen, the current point and the skip
// flag live here.
class CShapeRun {
public:
    // Keeps references to the frame and the sink and only a view of the program, so all three must
    // outlive the run. DrawShape uses the object as a temporary within one statement. u is the
    // pen's offset along the line; v starts at 0.
    CShapeRun(std::string_view program, int m, const CShapeFrame& frame, CShapeSink& sink, double u)
        : m_program(program), m_nM(m), m_frame(frame), m_sink(sink), m_dU(u) {}

    void Run() {
        // The sink is placed at the glyph's start first, because the pen begins down and the first
        // code may already draw from there.
        m_sink.MoveTo(m_frame.ToPlot(m_dU, m_dV));
        while (m_nAt < m_program.size()) {
            const int code = Byte();
            if (!Code(code)) return;  // an operand past the end: the glyph ends
        }
    }

private:
    // Byte and Signed advance without a check. Run's loop condition covers the code byte itself;
    // operands must be covered by a call to Has first.
    int Byte() { return static_cast<unsigned char>(m_program[m_nAt++]); }
    int Signed() { return static_cast<signed char>(m_program[m_nAt++]); }
    // The subtraction is unsigned but can't wrap, since m_nAt never passes the program's size as
    // long as reads are checked.
    bool Has(std::size_t n) const { return m_program.size() - m_nAt >= n; }

    // The current point is kept in unrounded glyph units and only the plotted point is rounded, so
    // rounding doesn't build up over a chain of vectors.
    void DrawTo(double u, double v) {
        m_dU = u;
        m_dV = v;
        const CPoint p = m_frame.ToPlot(u, v);
        if (m_bDown)
            m_sink.LineTo(p);
        else
            m_sink.MoveTo(p);
    }

    // An arc about (cu, cv) from direction a to direction b (radians),
    // clockwise or not; the current point ends at its end.
    void ArcAbout(double cu, double cv, double radius, double a, double b, bool clockwise) {
        // Both ends are rounded as offsets from the centre. OctantArc rounds the centre's offset
        // by the same rule, so an arc without a start offset begins exactly at the current point.
        const double su = cu + RoundHalfAway(radius * std::cos(a)), sv = cv + RoundHalfAway(radius * std::sin(a));
        const double fu = cu + RoundHalfAway(radius * std::cos(b)), fv = cv + RoundHalfAway(radius * std::sin(b));
        ArcThrough(cu, cv, radius, su, sv, fu, fv, clockwise);
    }

    void ArcThrough(double cu, double cv, double radius, double su, double sv, double fu, double fv, bool clockwise) {
        // The current point moves to the arc's end before anything is drawn, so the next code goes
        // on from there whichever way the arc was handed to the sink.
        m_dU = fu;
        m_dV = fv;
        const CPoint c = m_frame.ToPlot(cu, cv), s = m_frame.ToPlot(su, sv), f = m_frame.ToPlot(fu, fv);
        // Turning the frame doesn't change a circle, so the radius is only scaled, and the box
        // around the turned centre stays upright.
        const int rho = RoundHalfAway(radius / m_frame.unitsPerPlot);
        const CRect box(c.x - rho, c.y - rho, c.x + rho, c.y + rho);
        // The sink gets its ends in anticlockwise order. A clockwise arc from s to f covers the
        // same points as an anticlockwise one from f to s, so the ends are swapped.
        if (clockwise)
            m_sink.Arc(box, f, s);
        else
            m_sink.Arc(box, s, f);
        // After a swapped arc the sink's own position could be the start, s; moving to f brings it
        // back in line with the current point.
        m_sink.MoveTo(f);
    }

    bool Code(int code) {
        // Taken before the switch because a skipped code must still read its operands; otherwise
        // the next operand byte would be run as a code. Only the drawing and the move are left
        // out.
        const bool skip = m_bSkip;
        switch (code) {
        case 0: return true;
        case 1: m_bDown = true; return true;
        case 2: m_bDown = false; return true;
        case 14: m_bSkip = true; return true;
        case 5:
        case 6:
        case 7:
        case 13: return true;
        case 3:
        case 4:
            if (!Has(1)) return false;
            ++m_nAt;
            break;
        case 8: {
            if (!Has(2)) return false;
            // Offsets are signed bytes, -128 to 127, in font units; m_nM brings them to the units
            // of the pen offset.
            const int dx = Signed(), dy = Signed();
            if (!skip) DrawTo(m_dU + double(m_nM) * dx, m_dV + double(m_nM) * dy);
            break;
        }
        case 9:
            // Pairs run until (0, 0). If the program stops before that pair, the glyph ends there
            // and the vectors already drawn stay. When skipped, the whole chain up to its (0, 0)
            // is read past, not just the first pair.
            for (;;) {
                if (!Has(2)) return false;
                const int dx = Signed(), dy = Signed();
                if (dx == 0 && dy == 0) break;
                if (!skip) DrawTo(m_dU + double(m_nM) * dx, m_dV + double(m_nM) * dy);
            }
            break;
        case 10: {
            if (!Has(2)) return false;
            const int r = Byte(), octants = Byte();
            if (!skip) OctantArc(double(r) * m_nM, octants, 0, 0);
            break;
        }
        case 11: {
            if (!Has(5)) return false;
            // The radius takes two bytes, high first, unlike the numbers in the file's header:
            // high 1 and low 44 make 300.
            const int startOffset = Byte(), endOffset = Byte(), high = Byte(), low = Byte(), octants = Byte();
            if (!skip) OctantArc(double(high * 256 + low) * m_nM, octants, startOffset, endOffset);
            break;
        }
        case 12: {
            if (!Has(3)) return false;
            const int dx = Signed(), dy = Signed(), bulge = Signed();
            if (!skip) BulgeArc(double(m_nM) * dx, double(m_nM) * dy, bulge);
            break;
        }
        default:
            if (!skip) {
                double u = m_dU, v = m_dV;
                // The low four bits are the direction and the high four the length. Code 0x42 with
                // a multiplier of 24 has direction 2 and length 4 x 24 = 96, so it goes 96 across
                // and 96 up.
                ShapeVector(code & 15, static_cast<long long>(code >> 4) * m_nM, &u, &v);
                DrawTo(u, v);
            }
            break;
        }
        // Reached only by codes that draw or carry operands. The pen codes and the others that
        // return from the switch leave a pending skip in place for the code after them.
        m_bSkip = false;
        return true;
    }

    // Codes 10 and 11: the centre lies back from the current point along the
    // start octant's direction. A fractional arc starts `startOffset`/256 of
    // an octant anticlockwise from its start octant, whichever way it runs,
    // and ends `endOffset`/256 of an octant past the last octant boundary it
    // crosses.
    void OctantArc(double radius, int octantByte, int startOffset, int endOffset) {
        const bool clockwise = (octantByte & 0x80) != 0;
        // Bit 7 is the sense, bits 4 to 6 the start octant and bits 0 to 2 the number of octants.
        // 0x12 starts at 45 degrees and runs two octants anticlockwise to 135; 0x92 runs clockwise
        // from 45 to -45.
        const int s = (octantByte & 0x70) >> 4, c = octantByte & 7;
        const double octant = kPi / 4, k = s * octant, sense = clockwise ? -1.0 : 1.0;
        // The current point lies on the circle at angle k, so the centre is found by going back
        // one radius along that angle.
        const double cu = m_dU - RoundHalfAway(radius * std::cos(k));
        const double cv = m_dV - RoundHalfAway(radius * std::sin(k));
        const double start = k + startOffset * octant / 256;
        double end = k + sense * c * octant;
        // With an end offset the last octant is only partly covered, so one octant fewer is
        // counted in full. For 0x12 and an end offset of 128 the end is 45 + 45 + 22.5 = 112.5
        // degrees.
        if (endOffset != 0 && c > 0) end = k + sense * ((c - 1) * octant + endOffset * octant / 256);
        ArcAbout(cu, cv, radius, start, end, clockwise);
    }

    // Code 12: an arc over the chord (du, dv) whose height is |bulge| / 127
    // of half the chord; a bulge of 0 or an empty chord draws the chord.
    void BulgeArc(double du, double dv, int bulge) {
        const double chord = std::hypot(du, dv);
        const bool clockwise = bulge < 0;
        double cu = 0, cv = 0, radius = 0;
        bool circle = bulge != 0 && chord > 0;
        if (circle) {
            // For a chord of 254 and a bulge of 127 the height is 127, half the chord, which gives
            // a half circle. Smaller bulges give flatter arcs.
            const double sagitta = std::abs(bulge) * chord / 127 / 2;
            // A unit normal to the chord: to the right of its direction for an anticlockwise arc,
            // to the left for a clockwise one. For the chord (254, 0) and a bulge of 127 the arc's
            // middle is (127, -127), and the circle has centre (127, 0) and radius 127.
            const double nu = clockwise ? -dv / chord : dv / chord, nv = clockwise ? du / chord : -du / chord;
            circle = CircleThrough3(du / 2 + sagitta * nu, dv / 2 + sagitta * nv, du, dv, &cu, &cv, &radius);
        }
        // Also taken when the three points are too nearly in line for a circle, so a very short or
        // flat arc still reaches its end as a straight line.
        if (!circle) {
            DrawTo(m_dU + du, m_dV + dv);
            return;
        }
        // The centre was found relative to the chord's start, so the current point is added to it
        // and to the end.
        ArcThrough(m_dU + RoundHalfAway(cu), m_dV + RoundHalfAway(cv), radius, m_dU, m_dV, m_dU + RoundHalfAway(du),
                   m_dV + RoundHalfAway(dv), clockwise);
    }

    std::string_view m_program;
    std::size_t m_nAt = 0;
    int m_nM;
    const CShapeFrame& m_frame;
    CShapeSink& m_sink;
    double m_dU;
    double m_dV = 0;
    bool m_bDown = true;
    bool m_bSkip = false;
};

// Splits text into characters: a byte of 0x80 or over with a byte after it
// starts a double-byte character.
template <class F>
void ForEachCharacter(std::string_view text, F f) {
    // f also gets the address of i, so a callback can take in further bytes, as GetTextExtent does
    // for a line end of two bytes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A byte of 0x80 or over at the very end has no partner and is passed on as a single-byte
        // character.
        if (c >= 0x80 && i + 1 < text.size()) {
            f(true, c * 256u + static_cast<unsigned char>(text[i + 1]), &i);
            ++i;
        } else {
            f(false, c, &i);
        }
    }
}


// A null result tells the callers that the byte isn't in the Thai table and has to be looked up in
// the single-byte font.
const CThaiChar* FindThaiChar(unsigned char code) {
    for (const CThaiChar& c : kThaiChars)
        if (c.code == code) return &c;
    return nullptr;
}

// Marks take no width: the pen stays where it is and the measure leaves them out.
bool ThaiMark(const CThaiChar& c) { return c.kind == 1 || c.kind == 2; }

// The shape that sits lower and to the left of the others, and the one that
// advances by less than a character.
constexpr int kThaiShapeLowered = 78;
constexpr int kThaiShapeNarrow = 103;

// A CR or LF ends a line; a CR LF or LF CR pair ends one.
bool EndsLine(std::string_view text, std::size_t* i) {
    if (text[*i] != '\r' && text[*i] != '\n') return false;
    if (*i + 1 < text.size() && (text[*i + 1] == '\r' || text[*i + 1] == '\n')) ++*i;
    return true;
}

// Widths of lines added up character by character: the widest line and the
// number of lines (a last line counts when it holds a character).
class CLineMeasure {
public:
    // The flag is kept apart from the width, so a line holding only characters of zero advance
    // still counts as a line.
    void Add(double w) {
        m_dWidth += w;
        m_bHasCharacters = true;
    }
    void EndLine() {
        m_dMax = std::max(m_dMax, m_dWidth);
        ++m_nLines;
        m_dWidth = 0;
        m_bHasCharacters = false;
    }
    // "ab" followed by a line end counts one line, "ab", a line end and "cd" count two, and empty
    // text counts none. Widest includes the last line only after this call.
    int Finish() {
        m_dMax = std::max(m_dMax, m_dWidth);
        return m_nLines + (m_bHasCharacters ? 1 : 0);
    }
    double Widest() const { return m_dMax; }

private:
    double m_dWidth = 0, m_dMax = 0;
    int m_nLines = 0;
    bool m_bHasCharacters = false;
};

// Ends the measure and hands out the number of lines.
int Finish(CLineMeasure& measure, int* lines) {
    const int count = measure.Finish();
    if (lines) *lines = count;
    return count;
}

}  // namespace

// ---- reading -------------------------------------------------------------------------

bool CStrokeFont::ReadIndex(std::size_t at, std::uint32_t count, std::size_t recordSize, const std::string& name,
                            std::string* error) {
    // The count is bounded by the bytes that are left for records.
    if (count > (m_bytes.size() - at) / recordSize) {
        *error = Damaged(name);
        return false;
    }
    // The callers make sure the header fits, so at is within the bytes. The count test above also
    // keeps a bad count from reserving a huge index.
    m_index.clear();
    m_index.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i, at += recordSize) {
        CStrokeGlyph g;
        g.code = static_cast<std::uint16_t>(Get16(m_bytes, at));
        g.length = static_cast<std::uint16_t>(Get16(m_bytes, at + 2));
        // Ten-byte records carry an advance between length and offset. Eight-byte records have
        // none, because the double-byte font uses the one width m_nW for its characters.
        if (recordSize == 10) {
            g.advance = static_cast<std::uint16_t>(Get16(m_bytes, at + 4));
            g.offset = Get32(m_bytes, at + 6);
        } else {
            g.offset = Get32(m_bytes, at + 4);
        }
        // Offsets count from the start of the file, not from the end of the index. The offset is
        // tested first, so the subtraction after it can't wrap.
        if (g.offset > m_bytes.size() || g.length > m_bytes.size() - g.offset) {
            *error = Damaged(name);
            return false;
        }
        m_index.push_back(g);
    }
    // Sorted on load, so the search holds whatever order the file has; of
    // equal codes the first in the file wins.
    std::stable_sort(m_index.begin(), m_index.end(),
                     [](const CStrokeGlyph& a, const CStrokeGlyph& b) { return a.code < b.code; });
    return true;
}

bool CStrokeFont::ReadSingleByte(std::string bytes, const std::string& name, std::string* error) {
    m_bytes = std::move(bytes);
    // The header is ten bytes: A, B and G in two bytes each, then the record count in four. The
    // records follow at once, so a file with two glyphs has at least 30 bytes.
    if (m_bytes.size() < 10) {
        *error = Damaged(name);
        return false;
    }
    m_nA = static_cast<int>(Get16(m_bytes, 0));
    m_nB = static_cast<int>(Get16(m_bytes, 2));
    m_nG = static_cast<int>(Get16(m_bytes, 4));
    return ReadIndex(10, Get32(m_bytes, 6), 10, name, error);
}

bool CStrokeFont::ReadDoubleByte(std::string bytes, const std::string& name, std::string* error) {
    m_bytes = std::move(bytes);
    // Here the header is eight bytes: W and H in two bytes each, then the count in four, followed
    // by eight-byte records.
    if (m_bytes.size() < 8) {
        *error = Damaged(name);
        return false;
    }
    m_nW = static_cast<int>(Get16(m_bytes, 0));
    m_nH = static_cast<int>(Get16(m_bytes, 2));
    return ReadIndex(8, Get32(m_bytes, 4), 8, name, error);
}

// A binary search that relies on the order ReadIndex set up. Null means the font lacks the code.
// The pointer is into m_index and is good only until the font is read again.
const CStrokeGlyph* CStrokeFont::Find(unsigned code) const {
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), code,
                                     [](const CStrokeGlyph& g, unsigned c) { return g.code < c; });
    return it != m_index.end() && it->code == code ? &*it : nullptr;
}

// A view into the font's own bytes, valid as long as the font keeps them. ReadIndex has checked
// the range, so substr can't throw for a glyph of this font.
std::string_view CStrokeFont::Program(const CStrokeGlyph& glyph) const {
    return std::string_view(m_bytes).substr(glyph.offset, glyph.length);
}

bool ReadThaiFont(const std::string& bytes, const std::string& name, std::vector<CThaiGlyph>* glyphs,
                  std::string* error) {
    glyphs->clear();
    if (bytes.size() < 30) {
        *error = Damaged(name);
        return false;
    }
    // The number of shapes stands at byte 28 and the index starts at 30, each entry a shape number
    // and a length in two bytes each.
    const std::size_t count = Get16(bytes, 28);
    std::size_t at = 30;
    if (count > (bytes.size() - at) / 4) {
        *error = Damaged(name);
        return false;
    }
    // The index holds no offsets: the data lie back to back behind it in index order. Two shapes
    // of lengths 10 and 6 have their data at 38 and 48, so one wrong length would shift every
    // later shape.
    std::size_t data = at + 4 * count;
    glyphs->reserve(count);
    for (std::size_t i = 0; i < count; ++i, at += 4) {
        CThaiGlyph g;
        g.shape = static_cast<std::uint16_t>(Get16(bytes, at));
        const std::size_t length = Get16(bytes, at + 2);
        if (length > bytes.size() - data) {
            // The shapes read so far are dropped, so a failed read leaves an empty list and not
            // part of a font.
            glyphs->clear();
            *error = Damaged(name);
            return false;
        }
        // The data are copied, so the glyphs don't depend on the caller's buffer.
        g.data = bytes.substr(data, length);
        data += length;
        glyphs->push_back(std::move(g));
    }
    return true;
}

// ---- drawing ----------------------------------------------------------------------------

CPoint CShapeFrame::ToPlot(double u, double v) const {
    // The sine and cosine are kept between calls and worked out again only when the angle's bits
    // change. m_bTurned covers the first call, when no angle has been stored yet.
    const auto bits = std::bit_cast<std::uint64_t>(angle);
    if (!m_bTurned || bits != m_nTurnedBits) {
        m_dCos = std::cos(angle);
        m_dSin = std::sin(angle);
        m_nTurnedBits = bits;
        m_bTurned = true;
    }
    const double c = m_dCos, s = m_dSin;
    // (ox, oy) is the top of the em at the glyph line's start, and the text turns about it. With
    // angle 0 a point at v = em lands on oy and one at v = 0 a font height below it. unitsPerPlot
    // must not be 0, which the text methods check before drawing.
    return CPoint(ox + RoundHalfAway((u * c - (v - em) * s) / unitsPerPlot),
                  oy - RoundHalfAway((u * s + (v - em) * c) / unitsPerPlot));
}

void DrawShape(std::string_view program, long long penOffset, int multiplier, const CShapeFrame& frame,
               CShapeSink& sink) {
    // An empty program sends nothing to the sink, not even the opening move.
    if (program.empty()) return;
    CShapeRun(program, multiplier, frame, sink, static_cast<double>(penOffset)).Run();
}

void CStrokeText::TextOut(int x, int y, std::string_view text, int fontHeight, double escapement,
                          CShapeSink& sink) const {
    if (m_bThai) {
        TextOutThai(x, y, text, fontHeight, escapement, sink);
        return;
    }
    // The two fonts have different ems, A + B and H. Multiplying single-byte units by H and
    // double-byte units by A + B puts both on an em of (A + B) x H. With A + B = 20 and H = 24 the
    // em is 480, and a single-byte advance of 10 becomes 240, half an em. The product can exceed
    // 32 bits, hence long long.
    const long long ab = static_cast<long long>(m_single.m_nA) + m_single.m_nB;
    const long long h = m_double.m_nH;
    CShapeFrame frame;
    frame.ox = x;
    frame.oy = y;
    frame.em = static_cast<double>(ab * h);
    frame.unitsPerPlot = fontHeight > 0 ? frame.em / fontHeight : 0;
    frame.angle = escapement;
    // Without an em or a height nothing can be drawn; the pen still advances.
    const bool drawable = frame.em > 0 && frame.unitsPerPlot > 0;
    long long pen = 0;  // in common units: (A + B) x H a font height
    ForEachCharacter(text, [&](bool wide, unsigned code, std::size_t*) {
        const CStrokeFont& font = wide ? m_double : m_single;
        const CStrokeGlyph* g = font.Find(code);
        if (g && g->length == 0) g = nullptr;
        if (wide) {
            // The multiplier is the other font's em: ab for double-byte glyphs here, h for
            // single-byte ones below. Exchanging them would scale the glyphs wrongly against the
            // pen.
            if (g && drawable) DrawShape(font.Program(*g), pen, static_cast<int>(ab), frame, sink);
            pen += m_double.m_nW * ab;
            return;
        }
        if (g && drawable) {
            // The flag is up only while a single-byte glyph is drawn, so it must come down again
            // before the next character, which may be a double-byte one.
            sink.SetGlyphFlag(true);
            DrawShape(font.Program(*g), pen, static_cast<int>(h), frame, sink);
            sink.SetGlyphFlag(false);
        }
        pen += (g ? g->advance : m_single.DefaultAdvance()) * h;
    });
}

CSize CStrokeText::GetTextExtent(std::string_view text, int height, int* lines) const {
    if (m_bThai) return GetTextExtentThai(text, height, lines);
    const double ab = static_cast<double>(m_single.m_nA) + m_single.m_nB;
    const double h = m_double.m_nH;
    CLineMeasure measure;
    ForEachCharacter(text, [&](bool wide, unsigned code, std::size_t* i) {
        if (wide) {
            measure.Add(m_double.m_nW * ab);
        } else if (EndsLine(text, i)) {
            measure.EndLine();
        } else {
            const CStrokeGlyph* g = m_single.Find(code);
            measure.Add((g ? g->advance : m_single.DefaultAdvance()) * h);
        }
    });
    // Widths are summed in the common units and scaled once per text, so rounding doesn't grow
    // with its length. With an em of 480, a widest line of 960 and a height of 40 the width is 80.
    const int count = Finish(measure, lines);
    const int lineW = ab * h > 0 ? RoundHalfAway(measure.Widest() * (height / (ab * h))) : 0;
    return CSize(lineW, LinePitch(height) * count);
}

// The distance from line to line is the font height plus the gap G in the same scale: A + B = 20,
// G = 5 and a height of 40 give 50. Without an em it is 0, and so is the height of any text.
int CStrokeText::LinePitch(int height) const {
    const double ab = static_cast<double>(m_single.m_nA) + m_single.m_nB;
    return ab > 0 ? RoundHalfAway((ab + m_single.m_nG) * (height / ab)) : 0;
}

const CThaiGlyph* CStrokeText::FindThaiShape(int shape) const {
    for (const CThaiGlyph& g : m_thai)
        if (g.shape == shape) return &g;
    return nullptr;
}

void CStrokeText::TextOutThai(int x, int y, std::string_view text, int fontHeight, double escapement,
                              CShapeSink& sink) const {
    // Thai text takes only H from the double-byte font. It still sets the common em, so an H of 0
    // leaves nothing to draw.
    const long long h = m_double.m_nH;
    const long long e = (static_cast<long long>(m_single.m_nA) + m_single.m_nB) * h;
    CShapeFrame latin;
    latin.ox = x;
    latin.oy = y;
    latin.em = static_cast<double>(e);
    latin.unitsPerPlot = fontHeight > 0 ? latin.em / fontHeight : 0;
    latin.angle = escapement;
    // Two frames share origin and angle but have their own em and scale, so that both kinds of
    // glyph come out at the same font height.
    CShapeFrame thai = latin;
    thai.em = kThaiEm;
    thai.unitsPerPlot = fontHeight > 0 ? double(kThaiEm) / fontHeight : 0;
    const bool drawable = latin.em > 0 && fontHeight > 0;
    long long pen = 0;
    // Every byte is a character of its own here; high bytes are not paired as in ForEachCharacter.
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        const CThaiChar* c = FindThaiChar(code);
        if (!c) {
            const CStrokeGlyph* g = m_single.Find(code);
            if (g && g->length == 0) g = nullptr;
            if (g && drawable) DrawShape(m_single.Program(*g), pen, static_cast<int>(h), latin, sink);
            pen += (g ? g->advance : m_single.DefaultAdvance()) * h;
            continue;
        }
        if (const CThaiGlyph* g = FindThaiShape(c->shape); g && drawable) {
            // The data begin with the shape's name, up to its zero.
            const std::size_t zero = g->data.find('\0');
            const std::string_view program = zero == std::string::npos
                                                 ? std::string_view()
                                                 : std::string_view(g->data).substr(zero + 1);
            CShapeFrame at = thai;
            // The origin is in plot units, so the shift follows the font height: a height of 60
            // moves the shape 15 to the left and 10 down. It is made on a copy, so the next
            // characters keep the normal origin.
            if (c->shape == kThaiShapeLowered) {
                at.ox = x - fontHeight / 4;
                at.oy = y + fontHeight / 6;
            }
            // The pen runs in the Latin common units and is converted to the Thai em: 240 of 480
            // becomes half of kThaiEm. e can't be 0 here because drawable has been tested. The
            // multiplier is 1 since the program is already in Thai units.
            DrawShape(program, pen * kThaiEm / e, 1, at, sink);
        }
        if (ThaiMark(*c)) continue;
        // The advance goes the other way, from Thai units to the common ones, so Thai and Latin
        // characters share one pen.
        const double step = static_cast<double>(e) / kThaiEm * kThaiAdvance;
        pen += RoundHalfAway(c->shape == kThaiShapeNarrow ? step * 2 / 5 : step);
    }
}

CSize CStrokeText::GetTextExtentThai(std::string_view text, int height, int* lines) const {
    const double ab = static_cast<double>(m_single.m_nA) + m_single.m_nB;
    // Unlike GetTextExtent, each character's width is rounded to plot units before it is added, so
    // the widest line is already a whole number and needs no scaling at the end.
    CLineMeasure measure;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (const CThaiChar* c = FindThaiChar(code)) {
            if (!ThaiMark(*c))
                measure.Add(c->shape == kThaiShapeNarrow ? RoundHalfAway(kThaiAdvance * 2 / 5 * double(height) / kThaiEm)
                                                          : RoundHalfAway(kThaiAdvance * double(height) / kThaiEm));
        } else if (EndsLine(text, &i)) {
            measure.EndLine();
        } else {
            const CStrokeGlyph* g = m_single.Find(code);
            const double advance = g ? g->advance : m_single.DefaultAdvance();
            measure.Add(ab > 0 ? RoundHalfAway(advance * height / ab) : 0);
        }
    }
    const int count = Finish(measure, lines);
    return CSize(static_cast<int>(measure.Widest()), LinePitch(height) * count);
}

// ---- the fonts of a plot ----------------------------------------------------------------

const char* DoubleByteFontName(int script) { return script == 2 ? "HZ_BIG5.fnt" : "HZ_GB.fnt"; }

// Script 4, Thai, is a single-byte code page, which matches the byte-by-byte drawing of Thai text.
// Any script other than 2 and 4 falls back to GBK.
const char* TextCodePage(int script) { return script == 2 ? "BIG5" : script == 4 ? "CP874" : "GBK"; }

namespace {

// A font file beyond this is not one of ours: it is refused unread.
constexpr long kMaxFontBytes = 64L << 20;

// The path of a font file: the data root's copy, else the program folder's.
std::string FontPath(const std::string& name) {
    // Only a regular file in the data root takes precedence; a folder of that name is passed over.
    // The program folder's copy isn't looked for here, so if it is absent too, ReadFontFile
    // reports that path. The name is appended directly, so both folders must end in a separator.
    struct stat st {};
    const std::string inRoot = GetDataRoot() + name;
    return ::stat(inRoot.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? inRoot : GetProgramFolder() + name;
}

// What tells a file apart from its earlier versions: path, size and time.
std::string FileIdentity(const std::string& path) {
    struct stat st {};
    // A missing file gets an identity of its own, so the cache key changes as soon as the file
    // appears or goes.
    if (::stat(path.c_str(), &st) != 0) return path + "|missing";
    return path + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

bool ReadFontFile(const std::string& path, std::string* bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = FormatResString(IDS_PLOT_FONT_MISSING, {path});
        return false;
    }
    bytes->clear();
    char buffer[65536];
    bool ok = true;
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        // Tested before the append, so the buffer never grows beyond kMaxFontBytes. Such a file is
        // reported as damaged, not as missing.
        if (bytes->size() + n > static_cast<std::size_t>(kMaxFontBytes)) {
            ok = false;
            break;
        }
        bytes->append(buffer, n);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells a complete
    // file from one cut short.
    if (std::ferror(f)) {
        std::fclose(f);
        *error = FormatResString(IDS_PLOT_FONT_MISSING, {path});
        return false;
    }
    std::fclose(f);
    if (!ok) *error = Damaged(path);
    return ok;
}

}  // namespace

std::shared_ptr<const CStrokeText> LoadStrokeFonts(int script, std::string* error) {
    const bool thai = script == 4;
    const std::string single = FontPath("english.fnt");
    const std::string wide = FontPath(DoubleByteFontName(script));
    const std::string thaiPath = thai ? FontPath("thai.fnt") : std::string();
    // The key is taken before the files are read. If one is replaced in between, the stored key is
    // the old one, and the next call sees a difference and loads again.
    std::string key = FileIdentity(single) + "\n" + FileIdentity(wide);
    if (thai) key += "\n" + FileIdentity(thaiPath);

    static std::mutex mutex;
    static std::map<int, std::pair<std::string, std::shared_ptr<const CStrokeText>>> cache;
    // Held during loading too, so threads asking at the same time wait and then share one set
    // instead of each reading the files.
    std::lock_guard lock(mutex);
    auto& slot = cache[script];
    if (slot.second && slot.first == key) return slot.second;
    // Only the cache's share is released; a plot still holding the old fonts keeps them. If
    // loading fails below, the slot stays empty and the next call tries again.
    slot.second.reset();

    auto fonts = std::make_shared<CStrokeText>();
    std::string bytes;
    if (!ReadFontFile(single, &bytes, error) || !fonts->m_single.ReadSingleByte(std::move(bytes), single, error))
        return nullptr;
    if (!ReadFontFile(wide, &bytes, error) || !fonts->m_double.ReadDoubleByte(std::move(bytes), wide, error))
        return nullptr;
    if (thai) {
        if (!ReadFontFile(thaiPath, &bytes, error) || !ReadThaiFont(bytes, thaiPath, &fonts->m_thai, error))
            return nullptr;
        fonts->m_bThai = true;
    }
    // Stored only once every file has been read, so the cache never hands out a partly loaded set.
    slot = {key, fonts};
    return fonts;
}
