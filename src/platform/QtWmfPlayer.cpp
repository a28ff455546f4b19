// Windows metafiles through libwmf: its player scans the records for the
// picture's bounds and plays them onto a true-colour image of its gd layer,
// from which the pixels are copied. libwmf frees what it allocated on its
// API object when that is destroyed, a damaged file's leftovers too, but not
// the image of its gd layer, which the caller owns and which is freed here
// as the layer's own gd allocated it (plain malloc).
#include "platform/QtPictureDrawings.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kWmfDotsPerInch = 96.0;

// The gd layer's true-colour pixel: 7 bits of transparency (0 opaque), then RGB.
COLORREF GdPixelOnWhite(int p) {
    const unsigned transparency = (static_cast<unsigned>(p) >> 24) & 0x7F;
    const unsigned a = 255 - (transparency * 255 + 63) / 127;
    auto mix = [a](unsigned c) { return static_cast<BYTE>((c * a + 255 * (255 - a) + 127) / 255); };
    return RGB(mix((p >> 16) & 0xFF), mix((p >> 8) & 0xFF), mix(p & 0xFF));
}

// The true-colour image the gd layer made: its pixel block, its row table,
// the scratch lists of its polygons and line styles, the image itself.
void FreeGdImage(void* image) {
    auto* im = static_cast<gdImage*>(image);
    if (!im) return;
    if (im->_tpixels) {
        std::free(im->_tpixels);
    } else if (im->tpixels) {
        for (int y = 0; y < im->sy; ++y) std::free(im->tpixels[y]);
    }
    std::free(im->tpixels);
    if (im->pixels)
        for (int y = 0; y < im->sy; ++y) std::free(im->pixels[y]);
    std::free(im->pixels);
    std::free(im->polyInts);
    std::free(im->style);
    std::free(im);
}

class CWmfApi {
public:
    CWmfApi() {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None && m_api) {
            wmf_api_destroy(m_api);
            m_api = nullptr;
        }
    }
    ~CWmfApi() {
        if (!m_api) return;
        void* image = WMF_GD_GetData(m_api)->gd_image;
        wmf_api_destroy(m_api);
        FreeGdImage(image);
    }
    CWmfApi(const CWmfApi&) = delete;
    CWmfApi& operator=(const CWmfApi&) = delete;
    wmfAPI* Get() const { return m_api; }

private:
    wmfAPI* m_api = nullptr;
};

// libwmf takes the header's largest record size and object count as they
// stand and allocates by them: checked here first against the file, with
// every record walked to the end-of-file record, none longer than the
// header's largest nor than the bytes left. Its gd layer draws a pen or a
// font by its size in pixels, at a cost that grows with its square: pens and
// fonts larger than the smallest extent the file sets (its frame, its window
// extents), which cover the whole picture anyway, are cut down to it in the
// copy handed to libwmf.
bool WmfCheckedCopy(const BYTE* data, std::size_t size, std::vector<BYTE>* copy) {
    auto u16 = [data](std::size_t at) { return static_cast<std::size_t>(data[at] | (data[at + 1] << 8)); };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    constexpr std::size_t kPlaceable = 22, kHeader = 18;
    constexpr std::size_t kSetWindowExt = 0x020C, kCreatePen = 0x02FA, kCreateFont = 0x02FB;
    if (size < kHeader) return false;
    const bool placeable = u32(0) == 0x9AC6CDD7u;
    std::size_t at = placeable ? kPlaceable : 0;
    if (size < at || size - at < kHeader) return false;
    const std::size_t type = u16(at), headerWords = u16(at + 2), largest = u32(at + 12);
    if ((type != 1 && type != 2) || headerWords != 9) return false;
    at += kHeader;
    if (largest > (size - at) / 2) return false;
    int extent = placeable ? std::max(1, std::min(std::abs(s16(10) - s16(6)), std::abs(s16(12) - s16(8)))) : 32767;
    std::vector<std::size_t> sized;  // the pens' and fonts' records
    // libwmf goes on past an end-of-file record of an odd size: the walk
    // goes on too while the records stay whole, and libwmf gets no more.
    bool ended = false;
    while (size - at >= 6) {
        const std::size_t words = u32(at), function = u16(at + 4);
        if (words < 3 || words > largest || words > (size - at) / 2) {
            if (!ended) return false;
            break;
        }
        if (function == kSetWindowExt && words >= 5)
            extent = std::max(1, std::min({extent, std::abs(s16(at + 6)), std::abs(s16(at + 8))}));
        if ((function == kCreatePen || function == kCreateFont) && words >= 5) sized.push_back(at);
        ended = ended || function == 0;
        at += words * 2;
    }
    if (!ended) return false;
    copy->assign(data, data + at);
    for (std::size_t record : sized) {
        // A pen's width is its second parameter, a font's height its first.
        // A negative font height is the characters' own (the sign stays); a
        // negative pen width libwmf takes for a huge one, so pens get its size.
        const bool pen = u16(record + 4) == kCreatePen;
        const std::size_t param = record + (pen ? 8 : 6);
        const int value = s16(param);
        if (std::abs(value) <= extent && (!pen || value >= 0)) continue;
        const int cut = std::min(std::abs(value), extent) * (value < 0 && !pen ? -1 : 1);
        (*copy)[param] = static_cast<BYTE>(cut & 0xFF);
        (*copy)[param + 1] = static_cast<BYTE>((cut >> 8) & 0xFF);
    }
    return true;
}

}  // namespace

PictureRead PlayWmf(const BYTE* data, std::size_t size, CPixelImage* out, long long* work) {
    *work = 0;
    if (size < 18 || size > static_cast<std::size_t>(kMaxPictureFileBytes)) return PictureRead::kDamaged;
    std::vector<BYTE> bytes;
    if (!WmfCheckedCopy(data, size, &bytes)) return PictureRead::kDamaged;
    CWmfApi holder;
    wmfAPI* api = holder.Get();
    if (!api) return PictureRead::kDamaged;
    if (wmf_mem_open(api, bytes.data(), static_cast<long>(bytes.size())) != wmf_E_None) return PictureRead::kDamaged;
    wmfD_Rect bbox{};
    if (wmf_scan(api, 0, &bbox) != wmf_E_None) return PictureRead::kDamaged;
    unsigned int width = 0, height = 0;
    if (wmf_display_size(api, &width, &height, kWmfDotsPerInch, kWmfDotsPerInch) != wmf_E_None)
        return PictureRead::kDamaged;
    if (!std::isfinite(bbox.TL.x) || !std::isfinite(bbox.TL.y) || !std::isfinite(bbox.BR.x) ||
        !std::isfinite(bbox.BR.y))
        return PictureRead::kDamaged;
    if (const PictureRead allowed = CheckPictureSize(width, height, kMaxDrawnPicturePixels);
        allowed != PictureRead::kRead)
        return allowed;
    // The scan's box holds only what is drawn; a placeable file's own frame
    // is the picture's (its margins included), as the display size says.
    // The player's coordinates are points, the frame's the file's units.
    // A frame turned inside out is no picture's (libwmf then works through
    // coordinates far outside the image).
    const wmfFile file = api->File;
    if (file && file->placeable && file->pmh) {
        const wmfPlaceableMetaHeader& frame = *file->pmh;
        if (frame.Inch == 0 || frame.Right <= frame.Left || frame.Bottom <= frame.Top) return PictureRead::kDamaged;
        const float points = 72.0f / frame.Inch;
        bbox.TL.x = frame.Left * points;
        bbox.TL.y = frame.Top * points;
        bbox.BR.x = frame.Right * points;
        bbox.BR.y = frame.Bottom * points;
    }
    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    device->width = width;
    device->height = height;
    device->bbox = bbox;
    if (wmf_play(api, 0, &bbox) != wmf_E_None || !device->gd_image) return PictureRead::kDamaged;
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels) return PictureRead::kDamaged;
    CPixelImage image(static_cast<int>(width), static_cast<int>(height));
    COLORREF* bits = image.Bits();
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) bits[i] = GdPixelOnWhite(pixels[i]);
    *out = std::move(image);
    return PictureRead::kRead;
}
