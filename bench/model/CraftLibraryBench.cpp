// Reading a craft picture library of 10,000 elements (target under 50 ms):
// texts, points and lines of four-point segments in the current layout, read
// whole into records as an import does before it makes anything.
#include "model/file/CraftLibraryFile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

CCraftLibrary BigLibrary() {
    CCraftLibrary lib;
    lib.bounds = CRect(0, 0, 100000, 100000);
    for (int i = 0; i < 10000; ++i) {
        CCraftLibElement e;
        const CPoint at((i * 37) % 100000, (i * 53) % 100000);
        switch (i % 10) {
        case 0:
            e.kind = CCraftLibElement::kText;
            e.position = at;
            e.text = "Logo " + std::to_string(i);
            e.font.lfHeight = -300;
            e.font.SetFaceName("Arial");
            break;
        case 1:
        case 2:
            e.kind = CCraftLibElement::kPoint;
            e.position = at;
            break;
        default:
            e.kind = CCraftLibElement::kLine;
            for (int s = 0; s < 3; ++s)
                e.segments.push_back({2, {at, CPoint(at.x + 100, at.y + 50 * s), CPoint(at.x + 200, at.y), CPoint(at.x + 300, at.y + 10)}});
            break;
        }
        lib.elements.push_back(std::move(e));
    }
    return lib;
}

void BM_CraftLibraryRead(benchmark::State& state) {
    const std::vector<BYTE> bytes = WriteCraftLibrary(BigLibrary());
    for (auto _ : state) {
        CCraftLibrary lib;
        if (ReadCraftLibrary(bytes.data(), bytes.size(), &lib) != ECraftLibraryRead::kRead) {
            state.SkipWithError("the library did not read");
            return;
        }
        benchmark::DoNotOptimize(lib.elements.size());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_CraftLibraryRead)->Unit(benchmark::kMillisecond);

}  // namespace
