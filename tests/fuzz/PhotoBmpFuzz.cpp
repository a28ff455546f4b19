// libFuzzer target over the photo window's BMP reader: any bytes load or are
// refused with the image unchanged; a loaded picture reads every pixel, tells
// its colour kind, expands and copies without fault, and its display colours
// match its pixels.
#include "digitize/photo/OPRImage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Pictures of millions of pixels are allowed but make a run slow without
    // reaching other code: inputs declaring more are left out.
    if (size >= 26) {
        const int64_t w = static_cast<int32_t>(data[18] | data[19] << 8 | data[20] << 16 | uint32_t(data[21]) << 24);
        const int64_t h = static_cast<int32_t>(data[22] | data[23] << 8 | data[24] << 16 | uint32_t(data[25]) << 24);
        if (w * (h < 0 ? -h : h) > (1 << 20)) return 0;
    }
    COPRImage image;
    image.Create(3, 2, 24);
    const int loaded = image.LoadBytes(data, size);
    if (!loaded) {
        if (image.GetWidth() != 3 || image.GetHeight() != 2 || image.GetBitCount() != 24) std::abort();
        return 0;
    }
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0) std::abort();
    const CPixelImage& colours = image.Colours();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (colours.GetPixel(x, y) != image.GetPixel(x, y)) std::abort();
    const int kind = ClassifyPicture(image);
    if (kind < 0 || kind > 4) std::abort();
    COPRImage display;
    if (kind >= OPR_KIND_GREY || image.GetBitCount() == 8)
        CopyPicture(display, image, 0, 0);
    else
        ExpandTo8Bits(display, image);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (display.GetPixel(x, y) != image.GetPixel(x, y)) std::abort();
    return 0;
}
