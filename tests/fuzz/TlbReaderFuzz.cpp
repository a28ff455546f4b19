// libFuzzer target over the craft picture library reader: any bytes are read
// whole or refused; a library read writes again in the current layout and
// reads back, and from then on writing and reading change nothing (the first
// pass may replace characters the file's text encoding cannot hold). Every
// stored point and font places without fault. The thumbnail's head reader
// runs on the same bytes.
#include "model/file/CraftLibraryFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

CCraftLibrary WrittenAndRead(const CCraftLibrary& lib) {
    const std::vector<BYTE> bytes = WriteCraftLibrary(lib);
    CCraftLibrary again;
    if (ReadCraftLibrary(bytes.data(), bytes.size(), &again) != ECraftLibraryRead::kRead) std::abort();
    return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The thumbnail's head reader takes any bytes too; where the whole file
    // reads, it sees the same outlines.
    std::vector<std::vector<CPoint>> head;
    const int headRead = ReadCraftPreviewHead(data, size, &head);
    CCraftLibrary lib;
    if (ReadCraftLibrary(data, size, &lib) != ECraftLibraryRead::kRead) return 0;
    if (head != lib.previews) std::abort();
    bool everyOutlineHasAPoint = true;
    for (const std::vector<CPoint>& outline : head) everyOutlineHasAPoint = everyOutlineHasAPoint && !outline.empty();
    if (headRead != (everyOutlineHasAPoint ? 1 : 0)) std::abort();
    for (const CCraftLibElement& e : lib.elements) {
        PlaceCraftPoint(lib, 100, CPoint(5000, -3000), e.position);
        PlaceCraftFont(lib, 10000, e.font);
        for (const CCraftLibSegment& seg : e.segments)
            for (const CPoint& p : seg.points) PlaceCraftPoint(lib, 10000, CPoint(0, 0), p);
    }
    const CCraftLibrary once = WrittenAndRead(lib);
    if (once.elements.size() != lib.elements.size() || once.bounds != lib.bounds || once.previews != lib.previews)
        std::abort();
    const CCraftLibrary twice = WrittenAndRead(once);
    if (twice.elements != once.elements) std::abort();
    return 0;
}
