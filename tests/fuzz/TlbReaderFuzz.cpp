// libFuzzer target over the craft picture library reader: any bytes are read
// whole or refused; a library read writes again in the current layout and
// reads back to the same records, and every stored point and font places
// without fault.
#include "model/file/CraftLibraryFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CCraftLibrary lib;
    if (ReadCraftLibrary(data, size, &lib) != ECraftLibraryRead::kRead) return 0;
    for (const CCraftLibElement& e : lib.elements) {
        PlaceCraftPoint(lib, 100, CPoint(5000, -3000), e.position);
        PlaceCraftFont(lib, 10000, e.font);
        for (const CCraftLibSegment& seg : e.segments)
            for (const CPoint& p : seg.points) PlaceCraftPoint(lib, 10000, CPoint(0, 0), p);
    }
    const std::vector<BYTE> bytes = WriteCraftLibrary(lib);
    CCraftLibrary again;
    if (ReadCraftLibrary(bytes.data(), bytes.size(), &again) != ECraftLibraryRead::kRead) std::abort();
    if (again.elements != lib.elements || again.bounds != lib.bounds || again.previews != lib.previews) std::abort();
    return 0;
}
