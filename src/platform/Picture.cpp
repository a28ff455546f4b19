/*
 * Maps file names to format codes, checks picture sizes, draws decoded pictures and lays out the
 * text of a refusal. FitPictureRect supplies the geometry, and FitPicturePixels fills a rectangle
 * of that size by averaging source pixels. PictureReasonExtent and DrawPictureReason share one
 * wrapping routine and one line height, so for the same width and font the measured lines are the
 * ones drawn.
 */
#include "platform/Picture.h"

#include "platform/Rounding.h"
#include "platform/SysColors.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

int PictureTypeFromName(const std::string& name) {
    if (name.empty()) return PICTURE_NONE;
    // The extension of the file's own name: a dot in a folder name is not one.
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.find_last_of('.');
    // In "a.b/c" the last dot (1) comes before the last slash (3), so the file itself has no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return PICTURE_BY_CONTENT;
    std::string ext = name.substr(dot + 1);
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const struct {
        const char* ext;
        int type;
    } kTypes[] = {{"bmp", PICTURE_BMP},  {"gif", PICTURE_GIF},  {"jpg", PICTURE_JPEG}, {"jpeg", PICTURE_JPEG},
                  {"png", PICTURE_PNG},  {"ico", PICTURE_ICO},  {"tiff", PICTURE_TIFF}, {"tif", PICTURE_TIFF},
                  {"tga", PICTURE_TGA},  {"pcx", PICTURE_PCX},  {"wbmp", PICTURE_WBMP}, {"wmf", PICTURE_WMF},
                  {"emf", PICTURE_WMF},  {"jp2", PICTURE_JP2},  {"j2k", PICTURE_JP2},  {"jpc", PICTURE_JPC},
                  {"j2c", PICTURE_JPC},  {"pgx", PICTURE_PGX},  {"pnm", PICTURE_PNM},  {"pgm", PICTURE_PNM},
                  {"ppm", PICTURE_PNM},  {"ras", PICTURE_RAS}};
    for (const auto& t : kTypes)
        if (ext == t.ext) return t.type;
    return PICTURE_BY_CONTENT;
}

bool PictureSizeAllowed(long long width, long long height, long long cap) {
    // Dividing the cap avoids overflow in width * height and gives the same answer. With a cap of
    // 40,000,000 and a height of 5000 the limit is 8000, so 8000 passes and 8001 does not. The
    // height test must come first, as it also guards the division.
    return width > 0 && height > 0 && width <= cap && height <= cap && width <= cap / height;
}

PictureRead CheckPictureSize(long long width, long long height, long long cap) {
    if (width <= 0 || height <= 0) return PictureRead::kDamaged;
    return PictureSizeAllowed(width, height, cap) ? PictureRead::kRead : PictureRead::kTooLarge;
}

void CPictureFile::Draw(CDC& dc, int x, int y, int cx, int cy) const {
    DrawPart(dc, x, y, cx, cy, 0, 0, GetWidth(), GetHeight());
}

void CPictureFile::DrawPart(CDC& dc, int x, int y, int cx, int cy, int sx, int sy, int sw, int sh) const {
    if (!IsValid() || cx <= 0 || cy <= 0 || sw <= 0 || sh <= 0) return;
    dc.StretchBlt(x, y, cx, cy, m_image, sx, sy, sw, sh, SRCCOPY);
}

CRect FitPictureRect(int W, int H, const CRect& box) {
    const int w = box.Width(), h = box.Height();
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return CRect();
    // The larger ratio belongs to the side that fills the box. A 400 x 200 picture in a 100 x 100
    // box has a = 4 and b = 2, so it becomes 100 x 50 and starts 25 below the box's top.
    const double a = static_cast<double>(W) / w, b = static_cast<double>(H) / h;
    int cx, cy;
    if (a > b) {
        cx = w;
        cy = RoundClamp(H / a);
    } else {
        cy = h;
        cx = RoundClamp(W / b);
    }
    const int x = box.left + (w - cx) / 2, y = box.top + (h - cy) / 2;
    return CRect(x, y, x + cx, y + cy);
}

CPixelImage FitPicturePixels(const CPixelImage& source, int boxWidth, int boxHeight) {
    const int W = source.GetWidth(), H = source.GetHeight();
    const CRect fit = FitPictureRect(W, H, CRect(0, 0, boxWidth, boxHeight));
    if (fit.IsRectEmpty()) return CPixelImage();
    // Pictures are never enlarged here: one that already fits comes back at its own size, which
    // can be smaller than the box.
    if (fit.Width() >= W && fit.Height() >= H) return source;
    const int w = std::max(1, fit.Width()), h = std::max(1, fit.Height());
    CPixelImage out(w, h);
    for (int y = 0; y < h; ++y) {
        // Each output row averages the source rows from y0 up to but not including y1. Shrinking 5
        // rows to 2 gives rows 0-1 and then 2-4, with no gap or overlap. The product is taken in
        // long long so that large sides cannot overflow int.
        const int y0 = static_cast<int>(static_cast<long long>(y) * H / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * H / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * W / w);
            // Each span holds at least one column, as y1 ensures for rows, so n is never zero in
            // the divisions below.
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * W / w));
            unsigned long long r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const COLORREF c = source.GetPixel(sx, sy);
                    r += GetRValue(c), g += GetGValue(c), b += GetBValue(c), ++n;
                }
            out.SetPixel(x, y, RGB(static_cast<BYTE>(r / n), static_cast<BYTE>(g / n), static_cast<BYTE>(b / n)));
        }
    }
    return out;
}

namespace {

// The reason's words wrapped to lines no wider than the width where they can
// be (a piece wider than it stands on a line of its own).
std::vector<std::string> WrapPictureReason(CDC& dc, const std::string& reason, int width) {
    // The pieces a line may break between: a run of ASCII other than blanks,
    // or one character of more bytes; whether a blank comes before each.
    std::vector<std::pair<std::string, bool>> pieces;
    // Remembers blanks until the next piece, so a run of spaces, tabs or line ends counts as one
    // blank, and line breaks in the reason are not kept.
    bool blank = false;
    for (std::size_t i = 0; i < reason.size();) {
        const unsigned char c = static_cast<unsigned char>(reason[i]);
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            blank = true;
            ++i;
            continue;
        }
        // Starting one past i guarantees progress on any byte. An ASCII run then extends to the
        // next blank or non-ASCII byte; a UTF-8 character takes its continuation bytes (10xxxxxx),
        // so it is never split.
        std::size_t end = i + 1;
        if (c < 0x80) {
            while (end < reason.size() && static_cast<unsigned char>(reason[end]) < 0x80 &&
                   !std::isspace(static_cast<unsigned char>(reason[end])))
                ++end;
        } else {
            while (end < reason.size() && (static_cast<unsigned char>(reason[end]) & 0xC0) == 0x80) ++end;
        }
        pieces.emplace_back(reason.substr(i, end - i), blank);
        blank = false;
        i = end;
    }
    std::vector<std::string> lines;
    for (const auto& [piece, afterBlank] : pieces) {
        if (!lines.empty()) {
            // The blank is measured with the piece, and is dropped when the piece starts a new
            // line instead.
            const std::string longer = lines.back() + (afterBlank ? " " : "") + piece;
            if (dc.GetTextExtent(longer).cx <= width) {
                lines.back() = longer;
                continue;
            }
        }
        lines.push_back(piece);
    }
    return lines;
}

// "Ag" reaches both above and below the baseline. The minimum of 1 matters because
// DrawPictureReason divides by this height.
int ReasonLineHeight(CDC& dc) { return std::max(1, static_cast<int>(dc.GetTextExtent("Ag").cy)); }

}  // namespace

CSize PictureReasonExtent(CDC& dc, const std::string& reason, int width) {
    if (reason.empty()) return {};
    const std::vector<std::string> lines = WrapPictureReason(dc, reason, width);
    // The result can be wider than the width asked for, since a piece too wide for it still gets a
    // line of its own.
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
    return CSize(widest, static_cast<int>(lines.size()) * ReasonLineHeight(dc));
}

void DrawPictureReason(CDC& dc, const std::string& reason, const CRect& box) {
    if (reason.empty() || box.Width() <= 0 || box.Height() <= 0) return;
    const std::vector<std::string> lines = WrapPictureReason(dc, reason, box.Width());
    const int lineHeight = ReasonLineHeight(dc);
    const int shown = std::max(1, std::min(static_cast<int>(lines.size()), box.Height() / lineHeight));
    // With three lines of height 20 in a box 50 high, two are shown and start 5 below its top. A
    // box lower than one line starts the text at its top edge, not above it.
    int top = box.top + std::max(0, (box.Height() - shown * lineHeight) / 2);
    // The context belongs to the caller, so its background mode and text colour are kept here and
    // put back after the last line.
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF colour = dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    for (int i = 0; i < shown; ++i, top += lineHeight)
        dc.DrawText(lines[static_cast<std::size_t>(i)], CRect(box.left, top, box.right, top + lineHeight), DT_CENTER);
    dc.SetTextColor(colour);
    dc.SetBkMode(mode);
}
