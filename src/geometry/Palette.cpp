// The colour palette, built once on first use.
#include "geometry/Palette.h"

#include <array>

namespace {

struct CRgb {
    BYTE r, g, b;
};

// The sixteen fixed colours a palette display reserves: eight dark ones and
// the grey at its start, eight bright ones at its end.
constexpr CRgb kFirstEight[8] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                 {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192}};
constexpr CRgb kLastEight[8] = {{128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The cube's channel levels: 32 (t + 1) + 64 would make the top step 256,
// which a byte cannot hold; the ramps end at 255, and so does the cube.
constexpr int kCubeLevels[6] = {96, 128, 160, 192, 224, 255};

std::array<COLORREF, 256> BuildPalette() {
    std::array<COLORREF, 256> table{};
    const auto put = [&](int i, int r, int g, int b) { table[static_cast<std::size_t>(i)] = RGB(r, g, b); };
    for (int i = 0; i < 8; ++i) {
        put(i, kFirstEight[i].r, kFirstEight[i].g, kFirstEight[i].b);
        put(8 + i, kLastEight[i].r, kLastEight[i].g, kLastEight[i].b);
        put(248 + i, kLastEight[i].r, kLastEight[i].g, kLastEight[i].b);
    }
    // Ramps 16-71: which channels each of the seven runs lights.
    constexpr int kRampChannels[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (int ramp = 0; ramp < 7; ++ramp)
        for (int k = 1; k <= 8; ++k) {
            const int v = 32 * k - 1;
            const int* c = kRampChannels[ramp];
            put(16 + 8 * ramp + (k - 1), c[0] * v, c[1] * v, c[2] * v);
        }
    int next = 72;
    for (int r = 0; r < 6 && next < 248; ++r)
        for (int g = 0; g < 6 && next < 248; ++g)
            for (int b = 0; b < 6 && next < 248; ++b) {
                if (r == g && g == b) continue;  // the greys have their ramp
                put(next++, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
            }
    return table;
}

}  // namespace

COLORREF GetPaletteColor(int index) {
    static const std::array<COLORREF, 256> palette = BuildPalette();
    if (index < 0 || index > 255) return RGB(0, 0, 0);
    return palette[static_cast<std::size_t>(index)];
}
