// vl-fontgen: makes the stroke fonts the plot output draws texts with.
//
//   vl-fontgen english <simplex .jhf> <out>        "english.fnt"
//   vl-fontgen double <outline font> GB2312|BIG5 <out>  "HZ_GB.fnt", "HZ_BIG5.fnt"
//   vl-fontgen thai <outline font> <out>            "thai.fnt"
//
// Glyphs are shape programs of pen-up moves and pen-down runs, each written
// as offset lists (code 9, pairs of signed bytes up to the pair 0, 0). The
// single-byte font takes the Hershey simplex strokes as they are; the
// double-byte and Thai fonts take the outlines of an outline font through
// FreeType, curves flattened in six steps, the contours drawn as closed runs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <iconv.h>

#include "output/ThaiShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pt {
    int x = 0, y = 0;
    bool operator==(const Pt&) const = default;
};
using Run = std::vector<Pt>;

// The single-byte font: A above the baseline, B below it, G between lines,
// H the double-byte em (and the single-byte multiplier), W its advance.
constexpr int kA = 25, kB = 7, kG = 8;
constexpr int kH = 100, kW = 100;
// The Thai font's em, in its own units.
constexpr int kThaiEm = 48;

void Put(std::string* s, unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Offsets from `from` to `to`, each coordinate within a signed byte and no
// pair 0, 0 (that ends the list).
void PutOffsets(std::string* program, Pt from, Pt to) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int steps = std::max((std::abs(dx) + 126) / 127, (std::abs(dy) + 126) / 127);
    int doneX = 0, doneY = 0;
    for (int k = 1; k <= steps; ++k) {
        const int x = dx * k / steps, y = dy * k / steps;
        program->push_back(static_cast<char>(static_cast<signed char>(x - doneX)));
        program->push_back(static_cast<char>(static_cast<signed char>(y - doneY)));
        doneX = x;
        doneY = y;
    }
}

// A glyph's program: the pen starts down at (0, 0).
std::string Program(const std::vector<Run>& runs) {
    std::string p;
    Pt at;
    p.push_back(2);
    for (const Run& run : runs) {
        if (run.size() < 2) continue;
        if (!(run[0] == at)) {
            p.push_back(9);
            PutOffsets(&p, at, run[0]);
            p.append(2, '\0');
        }
        p.push_back(1);
        p.push_back(9);
        for (std::size_t i = 1; i < run.size(); ++i) PutOffsets(&p, run[i - 1], run[i]);
        p.append(2, '\0');
        p.push_back(2);
        at = run.back();
    }
    return p.size() > 1 ? p : std::string();
}

// Drops repeated points and points that lie within `tolerance` of the line
// through their neighbours kept (the ends always stay).
Run Simplify(const Run& in, double tolerance) {
    Run r;
    for (const Pt& p : in)
        if (r.empty() || !(r.back() == p)) r.push_back(p);
    if (r.size() < 3) return r;
    std::vector<bool> keep(r.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, r.size() - 1}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        double worst = -1;
        std::size_t at = a;
        const double ex = r[b].x - r[a].x, ey = r[b].y - r[a].y, len = std::hypot(ex, ey);
        for (std::size_t i = a + 1; i < b; ++i) {
            const double px = r[i].x - r[a].x, py = r[i].y - r[a].y;
            const double d = len > 0 ? std::fabs(px * ey - py * ex) / len : std::hypot(px, py);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            spans.push_back({a, at});
            spans.push_back({at, b});
        }
    }
    Run out;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (keep[i]) out.push_back(r[i]);
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "vl-fontgen: cannot write " << path << "\n";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

struct Glyph {
    unsigned code = 0;
    std::string program;
    unsigned advance = 0;
};

// Index records of 10 bytes (with advance) or 8, then the programs.
std::string FontFile(std::string header, const std::vector<Glyph>& glyphs, bool withAdvance) {
    const std::size_t record = withAdvance ? 10 : 8;
    Put(&header, static_cast<unsigned>(glyphs.size()), 4);
    std::size_t offset = header.size() + record * glyphs.size();
    std::string index, data;
    for (const Glyph& g : glyphs) {
        Put(&index, g.code, 2);
        Put(&index, static_cast<unsigned>(g.program.size()), 2);
        if (withAdvance) Put(&index, g.advance, 2);
        Put(&index, static_cast<unsigned>(offset), 4);
        offset += g.program.size();
        data += g.program;
    }
    return header + index + data;
}

// ---- the single-byte font from Hershey simplex strokes --------------------------

int English(const char* jhf, const char* out) {
    std::ifstream in(jhf);
    if (!in) {
        std::cerr << "vl-fontgen: cannot read " << jhf << "\n";
        return 1;
    }
    // Records may wrap over lines: the line ends are not part of them.
    std::string all, line;
    std::vector<Glyph> glyphs;
    while (std::getline(in, line)) all += line;
    std::size_t at = 0;
    for (unsigned code = 32; code < 127 && at + 8 <= all.size(); ++code) {
        const int count = std::atoi(all.substr(at + 5, 3).c_str());
        at += 8;
        if (count < 1 || at + 2 * static_cast<std::size_t>(count) > all.size()) {
            std::cerr << "vl-fontgen: " << jhf << " is not a Hershey font\n";
            return 1;
        }
        const int left = all[at] - 'R', right = all[at + 1] - 'R';
        std::vector<Run> runs(1);
        for (int i = 1; i < count; ++i) {
            const char cx = all[at + 2 * i], cy = all[at + 2 * i + 1];
            if (cx == ' ' && cy == 'R') {
                runs.emplace_back();
                continue;
            }
            // Hershey y grows downwards with the baseline at 9.
            runs.back().push_back({cx - 'R' - left, kB + 9 - (cy - 'R')});
        }
        at += 2 * static_cast<std::size_t>(count);
        glyphs.push_back({code, Program(runs), static_cast<unsigned>(right - left)});
    }
    std::string header;
    Put(&header, kA, 2);
    Put(&header, kB, 2);
    Put(&header, kG, 2);
    return WriteFile(out, FontFile(header, glyphs, true)) ? 0 : 1;
}

// ---- outline fonts through FreeType ------------------------------------------------

// The contours of a glyph in font units, curves in six steps.
struct Outline {
    std::vector<std::vector<std::pair<double, double>>> contours;
    double x = 0, y = 0;

    static int MoveTo(const FT_Vector* to, void* user) {
        auto* o = static_cast<Outline*>(user);
        o->contours.emplace_back();
        o->Add(to->x, to->y);
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user) {
        static_cast<Outline*>(user)->Add(to->x, to->y);
        return 0;
    }
    static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
        auto* o = static_cast<Outline*>(user);
        const double x0 = o->x, y0 = o->y;
        for (int k = 1; k <= 6; ++k) {
            const double t = k / 6.0, s = 1 - t;
            o->Add(s * s * x0 + 2 * s * t * c->x + t * t * to->x, s * s * y0 + 2 * s * t * c->y + t * t * to->y);
        }
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* o = static_cast<Outline*>(user);
        const double x0 = o->x, y0 = o->y;
        for (int k = 1; k <= 6; ++k) {
            const double t = k / 6.0, s = 1 - t;
            o->Add(s * s * s * x0 + 3 * s * s * t * c1->x + 3 * s * t * t * c2->x + t * t * t * to->x,
                   s * s * s * y0 + 3 * s * s * t * c1->y + 3 * s * t * t * c2->y + t * t * t * to->y);
        }
        return 0;
    }
    void Add(double px, double py) {
        x = px;
        y = py;
        if (contours.empty()) contours.emplace_back();
        contours.back().push_back({px, py});
    }
};

class OutlineFont {
public:
    explicit OutlineFont(const char* path) {
        if (FT_Init_FreeType(&m_library) != 0) return;
        if (FT_New_Face(m_library, path, 0, &m_face) != 0) m_face = nullptr;
    }
    ~OutlineFont() {
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    bool Ok() const { return m_face && FT_IS_SCALABLE(m_face); }

    // The glyph of a character as closed runs: x scaled by `scale` and moved
    // by `shiftX`, y scaled and lifted so that the font's descender is 0.
    // False when the font has no glyph for it.
    bool Runs(char32_t ch, double scale, double shiftX, double tolerance, std::vector<Run>* runs) const {
        runs->clear();
        const FT_UInt index = FT_Get_Char_Index(m_face, ch);
        if (index == 0 || FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
        if (m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        FT_Outline_Funcs funcs{};
        funcs.move_to = Outline::MoveTo;
        funcs.line_to = Outline::LineTo;
        funcs.conic_to = Outline::ConicTo;
        funcs.cubic_to = Outline::CubicTo;
        Outline outline;
        if (FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &outline) != 0) return false;
        for (const auto& contour : outline.contours) {
            Run run;
            for (const auto& [x, y] : contour)
                run.push_back({static_cast<int>(std::lround(x * scale + shiftX)),
                               static_cast<int>(std::lround((y - m_face->descender) * scale))});
            if (!run.empty()) run.push_back(run.front());
            run = Simplify(run, tolerance);
            if (run.size() >= 2) runs->push_back(std::move(run));
        }
        return true;
    }
    double Advance() const { return static_cast<double>(m_face->glyph->advance.x); }
    double Height() const { return static_cast<double>(m_face->ascender) - m_face->descender; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// The character of a code of a legacy code page, or 0 when it has none.
class Decoder {
public:
    explicit Decoder(const char* charset) : m_cd(iconv_open("UTF-32LE", charset)) {}
    ~Decoder() {
        if (Ok()) iconv_close(m_cd);
    }
    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    char32_t operator()(const std::string& bytes) const {
        char in[4] = {}, out[8] = {};
        std::memcpy(in, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof in));
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = bytes.size(), outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
            outLeft != 4)
            return 0;
        return static_cast<char32_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                                     static_cast<unsigned char>(out[2]) << 16 |
                                     static_cast<unsigned char>(out[3]) << 24);
    }

private:
    iconv_t m_cd;
};

// A glyph that reaches out of its cell (a few go beyond the font's ascender
// or descender) shrinks about the cell's centre until it fits.
void FitInCell(std::vector<Run>* runs, int width, int height) {
    const double cx = width / 2.0, cy = height / 2.0;
    double f = 1.0;
    for (const Run& run : *runs)
        for (const Pt& p : run) {
            if (p.x < 0) f = std::min(f, cx / (cx - p.x));
            if (p.x > width) f = std::min(f, cx / (p.x - cx));
            if (p.y < 0) f = std::min(f, cy / (cy - p.y));
            if (p.y > height) f = std::min(f, cy / (p.y - cy));
        }
    if (f >= 1.0) return;
    for (Run& run : *runs) {
        for (Pt& p : run)
            p = {static_cast<int>(std::floor(cx + (p.x - cx) * f + 0.5)),
                 static_cast<int>(std::floor(cy + (p.y - cy) * f + 0.5))};
        run = Simplify(run, 0);
    }
}

int Double(const char* fontPath, const char* charset, const char* out) {
    const OutlineFont font(fontPath);
    const Decoder decode(charset);
    if (!font.Ok() || !decode.Ok()) {
        std::cerr << "vl-fontgen: cannot use " << fontPath << " with " << charset << "\n";
        return 1;
    }
    const bool big5 = std::strcmp(charset, "BIG5") == 0;
    const double scale = kH / font.Height();
    std::vector<Glyph> glyphs;
    std::vector<Run> runs;
    for (unsigned lead = 0xA1; lead <= (big5 ? 0xF9u : 0xF7u); ++lead) {
        for (unsigned trail = big5 ? 0x40 : 0xA1; trail <= 0xFE; ++trail) {
            if (big5 && trail > 0x7E && trail < 0xA1) continue;
            const char32_t ch = decode(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            if (ch == 0 || !font.Runs(ch, scale, 0, 0.6, &runs)) continue;
            // Centred in the advance every character of this font has.
            const int shift = static_cast<int>(std::lround((kW - font.Advance() * scale) / 2));
            for (Run& run : runs)
                for (Pt& p : run) p.x += shift;
            FitInCell(&runs, kW, kH);
            std::string program = Program(runs);
            if (program.size() > 0xFFFF) program.clear();
            glyphs.push_back({lead * 256 + trail, std::move(program), 0});
        }
    }
    std::string header;
    Put(&header, kW, 2);
    Put(&header, kH, 2);
    return WriteFile(out, FontFile(header, glyphs, false)) ? 0 : 1;
}

// ---- the Thai font ----------------------------------------------------------------

int Thai(const char* fontPath, const char* out) {
    const OutlineFont font(fontPath);
    const Decoder decode("CP874");
    if (!font.Ok() || !decode.Ok()) {
        std::cerr << "vl-fontgen: cannot use " << fontPath << "\n";
        return 1;
    }
    const double scale = kThaiEm / font.Height();
    std::vector<std::pair<unsigned, std::string>> shapes;
    std::vector<Run> runs;
    for (const CThaiChar& s : kThaiChars) {
        if (s.shape == 0) continue;
        const char32_t ch = decode(std::string(1, static_cast<char>(s.code)));
        if (ch == 0 || !font.Runs(ch, scale, 0, 0.3, &runs)) continue;
        char name[16];
        std::snprintf(name, sizeof name, "TH%02X", s.code);
        std::string data = name + std::string(1, '\0') + Program(runs);
        if (data.size() > 0xFFFF) continue;
        shapes.push_back({s.shape, std::move(data)});
    }
    // A header of 28 bytes that readers skip, the count, the records, the data.
    std::string file = "VL stroke shapes 1.0\r\n\x1A";
    file.resize(28, '\0');
    Put(&file, static_cast<unsigned>(shapes.size()), 2);
    for (const auto& [shape, data] : shapes) {
        Put(&file, shape, 2);
        Put(&file, static_cast<unsigned>(data.size()), 2);
    }
    for (const auto& shape : shapes) file += shape.second;
    return WriteFile(out, file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind == "english" && argc == 4) return English(argv[2], argv[3]);
    if (kind == "double" && argc == 5) return Double(argv[2], argv[3], argv[4]);
    if (kind == "thai" && argc == 4) return Thai(argv[2], argv[3]);
    std::cerr << "usage: vl-fontgen english <simplex.jhf> <out>\n"
                 "       vl-fontgen double <font> GB2312|BIG5 <out>\n"
                 "       vl-fontgen thai <font> <out>\n";
    return 2;
}
