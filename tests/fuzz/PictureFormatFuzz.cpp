// libFuzzer target over one picture reader (the format code comes from the
// build: VL_FUZZ_PICTURE_TYPE): any bytes give a whole picture within the cap
// or a refusal with its reason and no pixels. Inputs declaring pictures of
// more than a million pixels are left out: they are refused or painted by the
// same code as small ones, only slower (picture_bound_fuzz takes them).
#include "PictureFuzzApp.h"
#include "platform/Picture.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }

bool DeclaresTooMuch(const uint8_t* data, size_t size) {
    constexpr long long kFuzzPixels = 1 << 20;
    if (VL_FUZZ_PICTURE_TYPE == PICTURE_WMF && size >= 24 && Le32(data) == 1) {
        // An emf's inclusive bounds.
        const long long w =
            static_cast<long long>(static_cast<int32_t>(Le32(data + 16))) - static_cast<int32_t>(Le32(data + 8)) + 1;
        const long long h =
            static_cast<long long>(static_cast<int32_t>(Le32(data + 20))) - static_cast<int32_t>(Le32(data + 12)) + 1;
        return w > 0 && h > 0 && (w > kFuzzPixels || h > kFuzzPixels || w * h > kFuzzPixels);
    }
    if (VL_FUZZ_PICTURE_TYPE == PICTURE_WMF && size >= 22 && Le32(data) == 0x9AC6CDD7) {
        // A placeable wmf's frame at 96 pixels an inch.
        const auto s16 = [data](int at) { return static_cast<int16_t>(data[at] | data[at + 1] << 8); };
        const int inch = data[14] | data[15] << 8;
        if (inch == 0) return false;
        const long long w = std::llabs(static_cast<long long>(s16(10)) - s16(6)) * 96 / inch;
        const long long h = std::llabs(static_cast<long long>(s16(12)) - s16(8)) * 96 / inch;
        return w * h > kFuzzPixels;
    }
    return false;
}

// A wbmp's width and height: after its type and header bytes, two numbers
// of seven bits a byte, the high bit saying another follows.
bool WbmpTooMuch(const uint8_t* data, size_t size) {
    size_t at = 2;
    long long sides[2] = {0, 0};
    for (long long& side : sides) {
        for (int i = 0; i < 5 && at < size; ++i) {
            side = side << 7 | (data[at] & 0x7F);
            if (!(data[at++] & 0x80)) break;
        }
    }
    return sides[0] > (1 << 20) || sides[1] > (1 << 20) || sides[0] * sides[1] > (1 << 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (DeclaresTooMuch(data, size)) return 0;
    // The emf target takes enhanced metafiles only (their header record),
    // the wmf target everything else.
    if (VL_FUZZ_PICTURE_TYPE == PICTURE_WMF) {
        const bool emf = size >= 44 && Le32(data) == 1 && Le32(data + 40) == 0x464D4520;
        if (emf != (VL_FUZZ_EMF != 0)) return 0;
    }
    int type = VL_FUZZ_PICTURE_TYPE;
    // One target serves the icon and wbmp readers: the first byte chooses.
    if (type == PICTURE_ICO) {
        if (size == 0) return 0;
        type = data[0] & 1 ? PICTURE_WBMP : PICTURE_ICO;
        ++data, --size;
        if (type == PICTURE_WBMP && WbmpTooMuch(data, size)) return 0;
    }
    const CPictureFile picture = CPictureFile::FromBytes(data, size, type);
    const CReadResult& result = picture.GetResult();
    const long long w = picture.GetWidth(), h = picture.GetHeight();
    if (picture.IsValid()) {
        if (result.code != 1 || result.messageId != 0 || w * h > kMaxPicturePixels) std::abort();
        if (picture.Pixels().Pixels().size() != static_cast<size_t>(w * h)) std::abort();
        if (picture.GetSkippedRecords() < 0) std::abort();
    } else {
        if (w != 0 || h != 0 || result.code != 0 || !picture.Pixels().Pixels().empty()) std::abort();
        const UINT id = result.messageId;
        if (id != IDS_PICTURE_DAMAGED && id != IDS_PICTURE_TOO_LARGE && id != IDS_PICTURE_UNKNOWN_FORMAT &&
            id != IDS_PICTURE_KIND_NOT_READ && id != IDS_PICTURE_TOO_MUCH_DRAWING)
            std::abort();
    }
    // Whatever the picture, its records painted no more than the bound.
    if (picture.GetDrawingWork() < 0 || picture.GetDrawingWork() > kMaxDrawingWork) std::abort();
    return 0;
}
