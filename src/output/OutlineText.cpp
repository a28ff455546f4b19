// Outline text through fontconfig and FreeType.
#include "output/OutlineText.h"

#include "platform/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H


#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Glyphs are collected and simplified in a cell 1000 units high, then scaled to the font height.
// The tolerance is in cell units too: at a height of 200 it amounts to one output unit.
constexpr double kCellHeight = 1000.0;
constexpr double kSimplifyTolerance = 5.0;

// |(P.y - a.y) q.x + (a.x - P.x) q.y + (a.y P.x - a.x P.y)| / |P - a|: the
// distance of q from the line through a and P (from a when they coincide).
double PointLineDistance(CPoint q, CPoint a, CPoint p) {
    // Coordinates become double before they are subtracted or multiplied, since int products could
    // overflow.
    const double len = std::hypot(double(p.x) - a.x, double(p.y) - a.y);
    if (len == 0) return std::hypot(double(q.x) - a.x, double(q.y) - a.y);
    return std::fabs((double(p.y) - a.y) * q.x + (double(a.x) - p.x) * q.y + (double(a.y) * p.x - double(a.x) * p.y)) /
           len;
}

// Keeps the first point as anchor; a candidate is dropped while it and every
// point dropped since the anchor stay within the tolerance of the line from
// the anchor to the next point. The last candidate is always kept.
void Simplify(std::vector<CPoint>* points) {
    const std::vector<CPoint>& in = *points;
    if (in.size() < 3) return;
    std::vector<CPoint> out{in[0]}, dropped;
    CPoint anchor = in[0], candidate = in[1];
    for (std::size_t i = 2; i < in.size(); ++i) {
        const CPoint p = in[i];
        bool within = PointLineDistance(candidate, anchor, p) <= kSimplifyTolerance;
        // The dropped points are tested again because on a slow curve each new candidate may lie
        // close to the line while earlier ones have drifted away from it.
        for (std::size_t k = 0; within && k < dropped.size(); ++k)
            within = PointLineDistance(dropped[k], anchor, p) <= kSimplifyTolerance;
        if (within) {
            dropped.push_back(candidate);
        } else {
            // A kept candidate becomes the next anchor. From (0,0), (10,3), (20,0) the middle
            // point is 3 off the line and goes; at (10,8) it would stay and start a new line.
            out.push_back(candidate);
            anchor = candidate;
            dropped.clear();
        }
        candidate = p;
    }
    // Keeping the last point preserves the closing point of a contour.
    out.push_back(candidate);
    *points = std::move(out);
}

// Removes only neighbouring repeats, so a closing point equal to the first survives: a, b, b, a
// becomes a, b, a. A contour that has shrunk to one place is left with a single point.
void DropRepeats(std::vector<CPoint>* points) {
    std::vector<CPoint> out;
    for (const CPoint& p : *points)
        if (out.empty() || out.back() != p) out.push_back(p);
    *points = std::move(out);
}

// The character of a code of the code page (one byte or lead and trail), 0
// when the code page has none.
char32_t DecodeCode(unsigned code, const char* codePage) {
    char in[2];
    std::size_t length = 0;
    // Codes above 0xFF are split with the lead byte first: 0x8140 becomes the bytes 81 and 40.
    if (code > 0xFF) in[length++] = static_cast<char>(code >> 8);
    in[length++] = static_cast<char>(code & 0xFF);
    return CodePageCharacter(std::string_view(in, length), codePage);
}

// Character set 0x80 is Shift-JIS and takes precedence over the code page name. Otherwise codePage
// must not be null, and names other than GBK and BIG5 are read one byte per character.
bool IsLeadByte(unsigned char c, const LOGFONT& font, const char* codePage) {
    if (font.lfCharSet == 0x80) return c >= 0x81 && c <= 0x9F;
    const bool doubleByte = std::strcmp(codePage, "GBK") == 0 || std::strcmp(codePage, "BIG5") == 0;
    return doubleByte && c >= 0x81 && c <= 0xFE;
}

// One face kept open for the process: plots use few faces, one at a time.
class COutlineFace {
public:
    ~COutlineFace() { Close(); }

    // The returned face stays owned by this object and is valid until another family is opened.
    // The cache compares the requested name, not the name of the font that was matched. A failed
    // open leaves no face, so the next call tries again.
    FT_Face Open(const std::string& family) {
        if (m_face && family == m_strFamily) return m_face;
        Close();
        if (!m_library && FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return nullptr;
        }
        std::string file;
        int index = 0;
        if (!Match(family, &file, &index)) return nullptr;
        // Bitmap-only faces are refused, since there would be no outline to walk.
        if (FT_New_Face(m_library, file.c_str(), index, &m_face) != 0 || !FT_IS_SCALABLE(m_face)) {
            if (m_face) FT_Done_Face(m_face);
            m_face = nullptr;
            return nullptr;
        }
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;  // ascender less descender: the cell
        // FreeType sizes are in 1/64 units, so 1000 is passed as 64000. The width stays zero,
        // which makes it follow the height's scale.
        request.height = static_cast<FT_Long>(kCellHeight * 64);
        if (FT_Request_Size(m_face, &request) != 0) {
            Close();
            return nullptr;
        }
        m_strFamily = family;
        return m_face;
    }

private:
    // Fontconfig picks the closest installed font, so an unknown family can still yield a file.
    // The index selects a face within a font collection.
    static bool Match(const std::string& family, std::string* file, int* index) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.empty() ? "sans" : family.c_str()));
        if (!pattern) return false;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return false;
        FcChar8* path = nullptr;
        const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
        // The path belongs to the match, so it is copied before the match is destroyed.
        if (found) *file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
        FcPatternDestroy(match);
        return found;
    }

    void Close() {
        // The face is released before its library, because closing the library frees the faces it
        // still holds.
        if (m_face) FT_Done_Face(m_face);
        m_face = nullptr;
        m_strFamily.clear();
        if (m_library) FT_Done_FreeType(m_library);
        m_library = nullptr;
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    std::string m_strFamily;
};

// Walks a glyph's outline into contours of cell coordinates: x from the
// pen, y down from the cell's top.
struct COutlineWalk {
    std::vector<CGlyphContour>* contours;
    double px = 0, top = 0;
    double x = 0, y = 0;  // the current point, font coordinates

    // FreeType's y runs upward, so it is subtracted from top: with top 1000, a height of 200 lands
    // at y = 800. px stays unrounded, which keeps rounding errors from adding up along the text.
    CPoint Cell(double fx, double fy) const { return CPoint(RoundOutline(px + fx), RoundOutline(top - fy)); }
    void Add(double fx, double fy) {
        x = fx;
        y = fy;
        contours->back().points.push_back(Cell(fx, fy));
    }
    static double F(FT_Pos v) { return static_cast<double>(v) / 64.0; }

    // FreeType calls these static functions with the walk as user data; returning 0 lets the
    // decomposition go on.
    static int MoveTo(const FT_Vector* to, void* user) {
        auto* w = static_cast<COutlineWalk*>(user);
        w->contours->emplace_back();
        w->Add(F(to->x), F(to->y));
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user) {
        static_cast<COutlineWalk*>(user)->Add(F(to->x), F(to->y));
        return 0;
    }
    static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
        auto* w = static_cast<COutlineWalk*>(user);
        // The control points are rounded to cell units before flattening. The flattened points
        // bypass Add, so the current point has to be set by hand afterwards for the next segment.
        const CPoint p0 = w->Cell(w->x, w->y), p1 = w->Cell(F(c->x), F(c->y)), p2 = w->Cell(F(to->x), F(to->y));
        for (const CPoint& p : FlattenQSpline(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y)) w->contours->back().points.push_back(p);
        w->x = F(to->x);
        w->y = F(to->y);
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* w = static_cast<COutlineWalk*>(user);
        // The start is saved because each Add overwrites the current point. Six equal steps
        // follow, the last landing exactly on the end point.
        const double x0 = w->x, y0 = w->y;
        for (int k = 1; k <= 6; ++k) {
            const double t = k / 6.0, s = 1 - t;
            w->Add(s * s * s * x0 + 3 * s * s * t * F(c1->x) + 3 * s * t * t * F(c2->x) + t * t * t * F(to->x),
                   s * s * s * y0 + 3 * s * s * t * F(c1->y) + 3 * s * t * t * F(c2->y) + t * t * t * F(to->y));
        }
        return 0;
    }
};

// Appends one glyph's closed contours and moves *px on by its advance. A blank glyph adds no
// contours but still advances. On failure *px is unchanged, though a partial outline may remain,
// which Build clears.
bool AddGlyph(FT_Face face, char32_t ch, double* px, std::vector<CGlyphContour>* contours) {
    // A character the font lacks draws its missing-glyph shape, as the
    // platform's outlines do; only a glyph that cannot be loaded fails.
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // Hinting would distort the shape to fit a pixel grid, and an embedded bitmap would fail the
    // outline test below.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline_Funcs funcs{};
    funcs.move_to = COutlineWalk::MoveTo;
    funcs.line_to = COutlineWalk::LineTo;
    funcs.conic_to = COutlineWalk::ConicTo;
    funcs.cubic_to = COutlineWalk::CubicTo;
    const std::size_t first = contours->size();
    COutlineWalk walk{contours, *px, COutlineWalk::F(face->size->metrics.ascender - face->size->metrics.descender)};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk) != 0) return false;
    for (std::size_t i = first; i < contours->size(); ++i) {
        auto& points = (*contours)[i].points;
        if (!points.empty()) points.push_back(points.front());
    }
    std::erase_if(*contours, [](const CGlyphContour& c) { return c.points.empty(); });
    *px += COutlineWalk::F(face->glyph->advance.x);
    for (CGlyphContour& c : *contours) Simplify(&c.points);
    return true;
}

}  // namespace

int RoundOutline(double value) {
    // Written as a negated range test so that NaN fails it too; such values give 1. Others round
    // half away from zero: 2.5 to 3, -2.5 to -3.
    if (!(value <= 5e75 && value >= -5e75)) return 1;
    const double r = value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
    // The clamps come before the cast, which is undefined for a double outside the range of int.
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

std::vector<CPoint> FlattenQSpline(double x0, double y0, double x1, double y1, double x2, double y2) {
    std::vector<CPoint> points;
    for (double t = 0; t <= 1; t += 1.0 / 6) {
        const double s = 1 - t;
        points.push_back(CPoint(RoundOutline(s * s * x0 + 2 * t * s * x1 + t * t * x2),
                                RoundOutline(s * s * y0 + 2 * t * s * y1 + t * t * y2)));
    }
    // Adding 1/6 repeatedly may not reach exactly 1, so the end point is added explicitly and
    // DropRepeats removes it if the loop already gave it. For (0,0), (50,100), (100,0) the middle
    // step gives (50,50).
    points.push_back(CPoint(RoundOutline(x2), RoundOutline(y2)));
    DropRepeats(&points);
    return points;
}

bool OutlineTextReverses(std::string_view locale) { return locale.starts_with("ar_SY"); }

std::string ReverseCharacters(std::string_view utf8) {
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t next = NextCharPos(utf8, at);
        // Whole characters are moved, so the bytes inside a multi-byte character keep their order.
        characters.push_back(utf8.substr(at, next - at));
        at = next;
    }
    std::string out;
    out.reserve(utf8.size());
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) out += *it;
    return out;
}

// Returns false with no contours if the font or any glyph fails; empty text succeeds with none
// once the face is open.
bool CGlyphOutlineText::Build(int x, int y, std::string_view text, const LOGFONT& font, const char* codePage,
                              std::vector<CGlyphContour>* contours) {
    contours->clear();
    // Integer division snaps the origin to multiples of 4, toward zero: 10 becomes 8 and -7
    // becomes -4.
    x = x / 4 * 4;
    y = y / 4 * 4;
    static std::mutex mutex;
    static COutlineFace face;
    // The lock is held to the end because all calls share one face, whose glyph slot each load
    // overwrites.
    std::lock_guard lock(mutex);
    FT_Face ft = face.Open(font.FaceName());
    if (!ft) return false;
    // lfEscapement is in tenths of a degree, counter-clockwise; the minus sign allows for y
    // running down. 900 gives a quarter turn.
    const double theta = -font.lfEscapement * 3.1415927 / 1800;
    // A negative height scales like a positive one: -250 gives 0.25.
    const double s = std::fabs(font.lfHeight / kCellHeight);
    double px = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        if (IsLeadByte(c, font, codePage)) {
            if (i + 1 >= text.size()) {
                // Shift-JIS keeps a lead byte at the end as a code of its own.
                if (font.lfCharSet != 0x80) break;
                code = c * 256u;
            } else {
                code = c * 256u + static_cast<unsigned char>(text[++i]);
            }
        }
        const char32_t ch = code < 0x80 ? static_cast<char32_t>(code)
                                        : DecodeCode(code, font.lfCharSet == 0x80 ? "SHIFT_JIS" : codePage);
        if (!AddGlyph(ft, ch, &px, contours)) {
            contours->clear();
            return false;
        }
    }
    const double cs = std::cos(theta), sn = std::sin(theta);
    for (CGlyphContour& contour : *contours) {
        for (CPoint& p : contour.points) {
            // Scaling and turning are done in double and rounded once. The origin is added
            // afterwards, so the text turns about (x, y).
            const double u = p.x * s, v = p.y * s;
            p = theta != 0 ? CPoint(RoundOutline(u * cs - v * sn), RoundOutline(u * sn + v * cs))
                           : CPoint(RoundOutline(u), RoundOutline(v));
            p.x += x;
            p.y += y;
        }
        // Scaling down can put neighbouring points on the same spot.
        DropRepeats(&contour.points);
    }
    return true;
}
