// The seam corner pictures, drawn once in memory. The piece lies below and
// to the left of the corner; side 1 runs along the top to the corner, side 2
// down from it. The allowance lines lie 6 pixels outside, and the join drawn
// between them shows the corner type. End pictures are the start pictures
// mirrored, so that side 1 comes in from the other hand.
#include "widgets/CornerPictures.h"

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kPiece = RGB(0, 0, 0);
constexpr COLORREF kSeam = RGB(0, 0, 255);
constexpr COLORREF kMark = RGB(192, 0, 0);

void Line(CPixelImage& image, CPoint a, CPoint b, COLORREF colour) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (CPoint p = a;;) {
        image.SetPixel(p.x, p.y, colour);
        if (p == b) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

void Chain(CPixelImage& image, const std::vector<CPoint>& points, COLORREF colour) {
    for (std::size_t i = 1; i < points.size(); ++i) Line(image, points[i - 1], points[i], colour);
}

// A digit 0 to 9 in a 3 x 5 cell.
void Digit(CPixelImage& image, int digit, CPoint at) {
    static constexpr const char* kGlyphs[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"##.", "..#", ".#.", "#..", "###"},
        {"##.", "..#", ".#.", "..#", "##."}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "##.", "..#", "##."},
        {".##", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "##."}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            if (kGlyphs[digit][y][x] == '#') image.SetPixel(at.x + x, at.y + y, kMark);
}

// The join of the allowance lines for each corner type: points from the end
// of side 1's allowance (18, 8) to the start of side 2's (24, 14).
const std::vector<CPoint>& Join(int type) {
    static const std::array<std::vector<CPoint>, kCornerTypeCount> joins = {{
        {{18, 8}, {24, 8}, {24, 14}},            // 1 mitre: the lines meet in their crossing
        {{18, 8}, {21, 5}, {24, 14}},            // 2 hem at the end: side 2 folded back
        {{18, 8}, {27, 11}, {24, 14}},           // 3 hem at the start: side 1 folded back
        {{18, 8}, {18, 3}, {24, 3}, {24, 14}},   // 4 square at the end
        {{18, 8}, {29, 8}, {29, 14}, {24, 14}},  // 5 square at the start
        {{18, 8}, {18, 2}, {27, 2}, {24, 14}},   // 6 extended square at the end
        {{18, 8}, {30, 8}, {30, 17}, {24, 14}},  // 7 extended square at the start
        {{18, 8}, {21, 8}, {21, 5}, {24, 5}, {24, 14}},      // 8 stepped at the end
        {{18, 8}, {24, 8}, {27, 8}, {27, 11}, {24, 11}, {24, 14}},  // 9 stepped at the start
        {{18, 8}, {18, 14}, {24, 14}},           // 10 perpendicular at the corner
        {{18, 8}, {24, 8}, {24, 14}, {18, 14}, {18, 8}},  // 11 edge lines: both extended
        {{18, 8}, {22, 8}, {24, 10}, {24, 14}},  // 12 cut on the bisector
        {{18, 8}, {20, 5}, {27, 12}, {24, 14}},  // 13 cut by reflection
    }};
    return joins[static_cast<std::size_t>(type - 1)];
}

CPixelImage DrawCorner(int type, bool atEnd) {
    CPixelImage image(kCornerPictureSize, kCornerPictureSize, RGB(255, 255, 255));
    Chain(image, {{1, 14}, {18, 14}, {18, 31}}, kPiece);
    Line(image, {1, 8}, {18, 8}, kSeam);
    Line(image, {24, 14}, {24, 31}, kSeam);
    Chain(image, Join(type), kSeam);
    Digit(image, 1, {6, 17});
    Digit(image, 2, {12, 22});
    if (!atEnd) return image;
    CPixelImage mirrored(kCornerPictureSize, kCornerPictureSize);
    for (int y = 0; y < kCornerPictureSize; ++y)
        for (int x = 0; x < kCornerPictureSize; ++x)
            mirrored.SetPixel(kCornerPictureSize - 1 - x, y, image.GetPixel(x, y));
    // The marks stay with their sides and read the right way round.
    mirrored.FillRect(CRect(23, 17, 26, 22), RGB(255, 255, 255));
    mirrored.FillRect(CRect(17, 22, 20, 27), RGB(255, 255, 255));
    Digit(mirrored, 1, {23, 17});
    Digit(mirrored, 2, {17, 22});
    return mirrored;
}

}  // namespace

const CPixelImage& NumberedCornerPicture(UINT id, int number) {
    static std::map<std::pair<UINT, int>, CPixelImage> numbered;
    const auto key = std::make_pair(id, number);
    if (auto it = numbered.find(key); it != numbered.end()) return it->second;
    CPixelImage picture = CornerPicture(id);
    if (picture.GetWidth() == kCornerPictureSize && number >= 0 && number <= 99) {
        const std::string digits = std::to_string(number);
        const int width = 4 * static_cast<int>(digits.size()) - 1;
        // In the top corner the allowance leaves free: the left one at the
        // start of a seam, the right one at its end.
        const int left = id - IDB_CORNER_FIRST < static_cast<UINT>(kCornerTypeCount) ? 1 : kCornerPictureSize - 1 - width;
        for (std::size_t i = 0; i < digits.size(); ++i)
            Digit(picture, digits[i] - '0', {left + 4 * static_cast<int>(i), 1});
    }
    return numbered.emplace(key, std::move(picture)).first->second;
}

const CPixelImage& CornerPicture(UINT id) {
    static const std::vector<CPixelImage> pictures = [] {
        std::vector<CPixelImage> all;
        for (int end = 0; end < 2; ++end)
            for (int type = 1; type <= kCornerTypeCount; ++type) all.push_back(DrawCorner(type, end != 0));
        return all;
    }();
    static const CPixelImage none;
    if (id < IDB_CORNER_FIRST || id > IDB_CORNER_LAST) return none;
    return pictures[id - IDB_CORNER_FIRST];
}
